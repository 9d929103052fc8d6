// The picture check of every window: main window in both layouts and both colour schemes, both
// set-up dialogs and the About box. A caption or read-out cut by its control, or text drawn over
// text, fails.
#include <gtest/gtest.h>

#include <QAction>
#include <set>
#include <string>

#include "picture_check.h"
#include "screenshot.h"
#include "window_fixture.h"

namespace ztmca {
namespace {

using testing::PictureFaults;
using testing::WindowFixture;

std::string Unexpected(const std::vector<std::string>& faults) {
    std::string out;
    for (const std::string& f : faults) out += "\n  " + f;
    return out;
}

TEST(PictureCheck, MainWindowInBothLayoutsAndBothSchemes) {
    WindowFixture w;
    for (const Qt::WindowState state : {Qt::WindowNoState, Qt::WindowMaximized}) {
        w.window->setWindowState(state);
        QApplication::processEvents();
        for (int scheme = 0; scheme < 2; ++scheme) {
            const QString name = QStringLiteral("check_%1_%2").arg(state == Qt::WindowNoState ? "normal" : "large").arg(scheme);
            testing::SaveShot(w.window.get(), name);
            EXPECT_EQ(Unexpected(PictureFaults(w.window.get())), "") << name.toStdString();
            w.Press("Button2");
            QApplication::processEvents();
        }
    }
}

// After any change of layout the window is as freshly laid out: the same picture as a new
// window's in that layout, and no text over text.
TEST(PictureCheck, MaximiseAndRestoreLeaveTheWindowAsFreshlyLaidOut) {
    WindowFixture fresh, changed;
    const auto settle = [](WindowFixture& w, Qt::WindowState state) {
        w.window->setWindowState(state);
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
    };
    settle(fresh, Qt::WindowNoState);
    const QImage normal = testing::Shot(fresh.window.get());
    testing::SaveShot(fresh.window.get(), QStringLiteral("fresh_normal"));
    settle(fresh, Qt::WindowMaximized);
    const QImage large = testing::Shot(fresh.window.get());
    for (const Qt::WindowState state : {Qt::WindowMaximized, Qt::WindowNoState, Qt::WindowMaximized, Qt::WindowNoState}) {
        settle(changed, state);
        const bool isLarge = state == Qt::WindowMaximized;
        const QString name = QStringLiteral("relaid_%1").arg(isLarge ? "large" : "normal");
        testing::SaveShot(changed.window.get(), name);
        EXPECT_EQ(Unexpected(PictureFaults(changed.window.get())), "") << name.toStdString();
        EXPECT_TRUE(testing::Shot(changed.window.get()) == (isLarge ? large : normal)) << name.toStdString();
    }
}

TEST(PictureCheck, SetUpDialogsAndAbout) {
    WindowFixture w;
    w.Press("McaOpen");
    const auto check = [](const char* name) {
        testing::AnswerNextDialog([name](QWidget* dialog) {
            testing::SaveShot(dialog, QString::fromLatin1(name));
            EXPECT_EQ(Unexpected(PictureFaults(dialog)), "") << name;
            dialog->close();
        });
    };
    check("check_pha_setup");
    w.Press("Button10");
    check("check_mcs_setup");
    w.Press("Button7");
    check("check_about");
    w.Find<QAction>("About1")->trigger();
}

}  // namespace
}  // namespace ztmca
