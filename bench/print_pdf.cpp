// The whole report page of an 8192-channel view as a PDF at the printer's high resolution (A4):
// drawing, PDF encoding and the safe write of the file, per page.
#include <benchmark/benchmark.h>

#include <QFileInfo>
#include <QPrinter>
#include <QTemporaryDir>
#include <cmath>

#include "print/report_plot.h"
#include "ui/qt_print_job.h"

namespace {

using namespace ztmca;

void BM_ReportPdfPage(benchmark::State& state) {
    static ReportInput input;
    input.Spectrum.MemorySize = kMaxChannels;
    for (int ch = 0; ch < kMaxChannels; ++ch)
        input.Spectrum.Counts[static_cast<std::size_t>(ch)] =
            100 + static_cast<std::int32_t>(100000 * std::exp(-0.5 * std::pow((ch - 4000) / 30.0, 2)));
    input.DispStartCh = 0;
    input.DispEndCh = kMaxChannels - 1;
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    QTemporaryDir dir;
    const std::string path = dir.filePath(QStringLiteral("report.pdf")).toStdString();
    std::string error;
    for (auto _ : state) {
        auto job = QtPrintJob::IntoPdf(path, printer, QStringLiteral("bench"), error);
        DrawReportPlot(job->Canvas(), input);
        if (!job->End(error)) state.SkipWithError(error.c_str());
    }
    state.counters["bytes"] = static_cast<double>(QFileInfo(QString::fromStdString(path)).size());
    state.counters["dpi"] = printer.resolution();
}
BENCHMARK(BM_ReportPdfPage)->Unit(benchmark::kMillisecond);

}  // namespace
