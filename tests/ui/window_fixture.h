#pragma once
// The whole main window on a recording instrument, found by the widgets' design names.
#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string_view>
#include <thread>

#include "support/recording_transport.h"
#include "ui/app.h"

namespace ztmca::testing {

// A dialog runs modally: the answer is played from inside its own event loop, once it is shown.
inline void AnswerNextDialog(std::function<void(QWidget* dialog)> answer) {
    QTimer::singleShot(0, [answer = std::move(answer)] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        answer(dialog);
    });
}

class CountingTransport : public RecordingTransport {
public:
    int lists = 0;
    std::chrono::milliseconds statusTakes{0};  // how long the instrument takes over a status read
    bool ListDevices(std::vector<std::string>& out) override {
        ++lists;
        return RecordingTransport::ListDevices(out);
    }
    bool Write(DeviceHandle handle, const unsigned char* bytes, std::size_t count) override {
        if (std::string_view(reinterpret_cast<const char*>(bytes), count) == "$R0;")
            std::this_thread::sleep_for(statusTakes);
        return RecordingTransport::Write(handle, bytes, count);
    }
};

struct WindowFixture {
    CountingTransport* transport;
    std::unique_ptr<QMainWindow> window;

    // Each window starts as a first start unless told to open the session an earlier one left.
    explicit WindowFixture(bool restoreSession = false) {
        if (!restoreSession) QSettings(QStringLiteral("ztmca"), QStringLiteral("ztmca")).remove("Remembered/Session");
        auto t = std::make_unique<CountingTransport>();
        transport = t.get();
        window = makeMainWindow(std::move(t));
        window->show();
        QApplication::processEvents();
    }
    template <class W>
    W* Find(const char* name) const {
        return window->findChild<W*>(QString::fromLatin1(name));
    }
    void Press(const char* button) const { QTest::mouseClick(Find<QPushButton>(button), Qt::LeftButton); }
    void Type(const char* edit, const QString& text) const {
        QLineEdit* e = Find<QLineEdit>(edit);
        e->selectAll();
        QTest::keyClicks(e, text);
    }
    QString TextOf(const char* edit) const { return Find<QLineEdit>(edit)->text(); }
};

}  // namespace ztmca::testing
