// The operator's comforts on the real widgets: status bar, keys, tooltips, remembered folders.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QRadioButton>
#include <QSettings>
#include <QShortcut>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>

#include "ui/tform1.h"
#include "screenshot.h"
#include "window_fixture.h"

namespace ztmca {
namespace {

using testing::WindowFixture;

// Casts the fixture's window to TForm1 for access to its model and view.
TForm1& Main(WindowFixture& w) { return *static_cast<TForm1*>(w.window.get()); }

TEST(WindowComfort, TheStatusBarSitsUnderTheWholeDesignInBothLayouts) {
    WindowFixture w;
    auto* bar = w.Find<QStatusBar>("StatusBar");
    ASSERT_NE(bar, nullptr);
    // A fresh window reports Idle in the status bar.
    EXPECT_EQ(w.Find<QLabel>("StatusState")->text(), QStringLiteral("Idle"));
    QWidget* client = w.window->centralWidget();
    // The central widget keeps the model's design height, and the status bar starts at or below
    // its bottom edge.
    EXPECT_EQ(client->height(), Main(w).Model().ClientHeight);
    EXPECT_GE(bar->y(), client->geometry().bottom());
    w.window->setWindowState(Qt::WindowMaximized);
    QApplication::processEvents();
    EXPECT_TRUE(bar->isVisible());
    const QWidget* label1 = w.Find<QWidget>("Label1");
    // In the maximized layout, Label1's bottom edge, mapped into window coordinates, is at or
    // above the bar's top, so the bar covers no read-out.
    EXPECT_LE(label1->mapTo(w.window.get(), QPoint(0, label1->height())).y(), bar->y());
}

TEST(WindowComfort, MenuShortcutsAndRecover) {
    WindowFixture w;
    // Read and Write use the platform's standard Open and Save keys.
    EXPECT_EQ(w.Find<QAction>("Read1")->shortcut(), QKeySequence(QKeySequence::Open));
    EXPECT_EQ(w.Find<QAction>("Write1")->shortcut(), QKeySequence(QKeySequence::Save));
    // Bound by their keys: the off-screen theme, like some desktops, has no standard quit key.
    EXPECT_EQ(w.Find<QAction>("Exit1")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    // Ctrl+P is bound by a QShortcut, not by a menu action.
    EXPECT_EQ(w.Find<QShortcut>("PlotLptShortcut")->key(), QKeySequence(Qt::CTRL | Qt::Key_P));
    EXPECT_NE(w.Find<QAction>("Recover1"), nullptr);
}

TEST(WindowComfort, ArrowsMoveTheCursorAfterAClickOnARadioButtonButNotInATextBox) {
    WindowFixture w;
    auto* cursor = w.Find<QLabel>("Label3");
    const int start = cursor->text().toInt();
    auto* wk1 = w.Find<QRadioButton>("Mem1Spec");
    QTest::mouseClick(wk1, Qt::LeftButton);
    // The radio button keeps no focus, so the arrow keys below reach the window rather than the
    // button group.
    EXPECT_FALSE(wk1->hasFocus());
    QTest::keyClick(w.window.get(), Qt::Key_Right);
    // Right moves the cursor one channel; the radio selection must not move with it.
    EXPECT_EQ(cursor->text().toInt(), start + 1);
    EXPECT_TRUE(wk1->isChecked());
    EXPECT_FALSE(w.Find<QRadioButton>("Mem2Spec")->isChecked());
    QTest::keyClick(w.window.get(), Qt::Key_Left, Qt::ShiftModifier);
    // Shift+Left moves ten channels: start + 1 − 10 = start − 9.
    EXPECT_EQ(cursor->text().toInt(), start - 9);

    auto* comment = w.Find<QLineEdit>("Edit14");
    comment->setFocus();
    // In a text box Left belongs to the edit, so the cursor channel stays at start − 9.
    QTest::keyClick(comment, Qt::Key_Left);
    EXPECT_EQ(cursor->text().toInt(), start - 9);
}

TEST(WindowComfort, AClickOnThePlotTakesTheArrowKeysFromTheColourList) {
    WindowFixture w;
    auto* misc = w.Find<QTabWidget>("MISC");
    misc->setCurrentWidget(w.Find<QWidget>("CONF"));
    auto* colours = w.Find<QComboBox>("ColorBox1");
    testing::SaveShot(misc, QStringLiteral("config_page"));
    colours->setFocus();
    QApplication::processEvents();
    // Precondition: the colour list holds focus before the plot is clicked.
    ASSERT_TRUE(colours->hasFocus());
    const int colour = colours->currentIndex();
    auto* plot = w.Find<QWidget>("PaintBox1");
    QTest::mouseClick(plot, Qt::LeftButton, {}, QPoint(plot->width() / 2, plot->height() / 2));
    auto* cursor = w.Find<QLabel>("Label3");
    const int clicked = cursor->text().toInt();
    // Right goes to whatever has focus after the click; the colour stays and the cursor moves one
    // channel right of the clicked one.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    EXPECT_EQ(colours->currentIndex(), colour);
    EXPECT_EQ(cursor->text().toInt(), clicked + 1);
}

TEST(WindowComfort, MenuItemsWithoutAnActionAreDisabledAndTheFullScaleTipsSayWhichWay) {
    WindowFixture w;
    // These menu items are disabled; Open1 is checked as enabled so the test is not passed by a
    // wholly disabled menu.
    for (const char* name : {"Utility", "DefaultVal1", "Scan1"}) EXPECT_FALSE(w.Find<QAction>(name)->isEnabled()) << name;
    EXPECT_TRUE(w.Find<QAction>("Open1")->isEnabled());
    EXPECT_TRUE(w.Find<QWidget>("VfcDn")->toolTip().contains(QStringLiteral("raise the full scale")));
    EXPECT_TRUE(w.Find<QWidget>("VfcUp")->toolTip().contains(QStringLiteral("lower the full scale")));
}

TEST(WindowComfort, EveryControlOfTheMainWindowShowsATooltip) {
    WindowFixture w;
    // Walks every control the model declares; separators and timers are skipped, and each other
    // control needs a widget or action with a one-line tooltip.
    for (const Control& c : Main(w).Model().Controls()) {
        if (c.Kind == ControlKind::Separator || c.Kind == ControlKind::Timer) continue;
        QObject* object = Main(w).View().Widget(c.Name);
        ASSERT_NE(object, nullptr) << c.Name;
        QString tip;
        if (auto* action = qobject_cast<QAction*>(object)) tip = action->toolTip();
        else if (auto* widget = qobject_cast<QWidget*>(object)) tip = widget->toolTip();
        EXPECT_FALSE(tip.isEmpty()) << c.Name;
        EXPECT_FALSE(tip.contains(QLatin1Char('\n'))) << c.Name;
    }
}

TEST(WindowComfort, TheReadDialogStartsInTheFolderUsedLastTimeAlsoAfterARestart) {
    QTemporaryDir config;
    // Points user settings at a temporary folder, so the remembered folder comes only from this
    // test and outlasts the first window.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config.path());
    QTemporaryDir spectra;
    const QString file = spectra.path() + QStringLiteral("/none.dat");
    {
        // The first window lives only in this block, so it is destroyed before the restart below.
        WindowFixture w;
        testing::AnswerNextDialog([&](QWidget* dialog) {
            auto* files = qobject_cast<QFileDialog*>(dialog);
            ASSERT_NE(files, nullptr);
            files->setDirectory(spectra.path());
            files->selectFile(file);
            files->reject();
            // A cancelled dialog remembers nothing: choose again, for real.
        });
        w.Find<QAction>("Read1")->trigger();
        // Creates the file so that the accepted second dialog names an existing file.
        QFile(file).open(QIODevice::WriteOnly);
        testing::AnswerNextDialog([&](QWidget* dialog) {
            auto* files = qobject_cast<QFileDialog*>(dialog);
            files->setDirectory(spectra.path());
            files->selectFile(file);
            // accept is invoked as a slot on the dialog.
            QMetaObject::invokeMethod(files, "accept");
        });
        w.Find<QAction>("Read1")->trigger();
    }
    // A new window reads the settings afresh, as after a restart.
    WindowFixture again;
    QString opened;
    testing::AnswerNextDialog([&](QWidget* dialog) {
        // Records the folder the dialog opened in and closes it without a choice.
        opened = qobject_cast<QFileDialog*>(dialog)->directory().absolutePath();
        dialog->close();
    });
    again.Find<QAction>("Read1")->trigger();
    EXPECT_EQ(opened, QDir(spectra.path()).absolutePath());
}

}  // namespace
}  // namespace ztmca
