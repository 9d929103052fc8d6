// Starts the program: on the instrument behind the USB bridge (also on bridges with the ids
// given by --usb-id), or with --simulate[=SOURCE] on the built-in simulated instrument.
#include <QApplication>
#include <QMessageBox>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "ftdi/ftdi_transport.h"
#include "link/simulated/simulated_transport.h"
#include "ui/app.h"
#include "ui/command_line_info.h"

int main(int argc, char* argv[]) {
    if (ztmca::HandleInfoOption(argc, argv)) return 0;
    QApplication application(argc, argv);
    std::vector<std::string> arguments;
    const QStringList qtArguments = QApplication::arguments();
    for (qsizetype i = 1; i < qtArguments.size(); ++i) arguments.push_back(qtArguments[i].toStdString());
    ztmca::RunOptions options;
    std::string error;
    if (!ztmca::ParseRunOptions(arguments, options, error)) {
        std::fprintf(stderr, "ztmca: %s\n", error.c_str());
        ztmca::PrintUsage(stderr);
        return 2;
    }
    std::unique_ptr<ztmca::UsbTransport> transport =
        options.SimulatedSource ? ztmca::MakeSimulatedTransport(*options.SimulatedSource)
                                : ztmca::MakeFtdiTransport(options.ExtraUsbIds);
    // A failure while the window is built is shown as the event handlers' failures are, then
    // the program ends.
    try {
        auto window = ztmca::makeMainWindow(std::move(transport));
        window->show();
        return application.exec();
    } catch (const std::exception& e) {
        QMessageBox::critical(nullptr, QApplication::applicationName(), QString::fromUtf8(e.what()));
    } catch (...) {
        QMessageBox::critical(nullptr, QApplication::applicationName(), QString());
    }
    return 1;
}
