// Quantifying brass against copper and zinc standards measured in the same run on the simulated
// instrument, through the menus and dialogs an operator uses.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>

#include "link/simulated/simulated_transport.h"
#include "screenshot.h"
#include "ui/tform1.h"
#include "window_fixture.h"

namespace ztmca {
namespace {

using testing::AnswerNextDialog;

// Chooses a file in the next file dialog; then, if given, answers the dialog that follows it.
void ChooseFile(const QString& path, const QString& firstFilter, std::function<void(QWidget*)> then = {}) {
    // `then` is queued from inside the file dialog's answer, so its zero timer fires in the next
    // modal loop that runs after the file dialog is accepted. If it were queued alongside the
    // first answer, it would fire inside the file dialog itself.
    AnswerNextDialog([=](QWidget* dialog) {
        if (then) AnswerNextDialog(then);
        auto* files = qobject_cast<QFileDialog*>(dialog);
        ASSERT_NE(files, nullptr);
        EXPECT_EQ(files->nameFilters().value(0), firstFilter);
        files->selectFile(path);
        QMetaObject::invokeMethod(files, "accept");
    });
}

class QuantWindow {
public:
    // Sets the preset real time to 3 in the set-up dialog that Button10 opens. The answer is
    // queued before the press because that dialog blocks until it is answered.
    QuantWindow() : window(makeMainWindow(MakeSimulatedTransport("cu"))) {
        window->show();
        Press("McaOpen");
        AnswerNextDialog([](QWidget* dialog) {
            auto* preset = dialog->findChild<QLineEdit*>(QStringLiteral("PresetRT"));
            preset->selectAll();
            QTest::keyClicks(preset, QStringLiteral("3"));
            QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("OkButton")), Qt::LeftButton);
        });
        Press("Button10");
    }
    template <class W = QWidget>
    W* Find(const char* name) const {
        return window->findChild<W*>(QString::fromLatin1(name));
    }
    void Press(const char* name) const { QTest::mouseClick(Find(name), Qt::LeftButton); }
    void Type(const char* name, const char* text) const {
        auto* edit = Find<QLineEdit>(name);
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromUtf8(text));
    }
    // Unlike Trigger in the peaks tests, this one does not run pending events afterwards.
    void Trigger(const char* action) const { Find<QAction>(action)->trigger(); }
    MainForm& Model() const { return static_cast<TForm1*>(window.get())->Model(); }

    // Measures the simulated source for the preset time from an empty memory.
    void Measure(const char* source) const {
        Trigger(source);
        // Choosing the source comes first; clearing then ensures the earlier spectrum does not add
        // to the new counts.
        Press("McaClear");
        Press("McaStart");
        auto* timer = Find<QTimer>("Timer1");
        EXPECT_TRUE(timer->isActive());
        // Timer1 must be running once Start is pressed. The test then waits up to 15 s for it to
        // stop at the preset time.
        QTRY_VERIFY_WITH_TIMEOUT(!timer->isActive(), 15000);
    }
    // Sets ROI r on the ROI page and makes it a standard.
    void AddStandard(int r, const char* element, const char* low, const char* high) const {
        auto* pages = Find<QTabWidget>("AXFM");
        // Tab index 2 is the ROI page, and it is opened by clicking the centre of its tab.
        QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {}, pages->tabBar()->tabRect(2).center());
        auto* list = Find<QComboBox>("ROINoSelect");
        list->setCurrentIndex(r);
        // In Qt, setCurrentIndex does not emit activated, so the signal is emitted by hand to run
        // the form's handler for the chosen ROI.
        emit list->activated(r);
        Type("EditROILow", low);
        Type("EditROIHigh", high);
        Type("Element", element);
        // Pressing the checkbox toggles it, so it is pressed only while unchecked.
        if (!Find<QCheckBox>("ROIOnCheck")->isChecked()) Press("ROIOnCheck");
        // The action's text carries the ROI number, which shows that the chosen ROI reached the
        // form.
        EXPECT_EQ(Find<QAction>("AddStd")->text(), QStringLiteral("Add Standard from ROI # %1").arg(r));
        Trigger("AddStd");
    }

    std::unique_ptr<QMainWindow> window;
};

TEST(WindowQuant, BrassFitsAsSixtyPercentCopperAndFortyPercentZinc) {
    QTemporaryDir dir;
    QuantWindow w;
    EXPECT_NE(w.Find<QMenu>("Quant"), nullptr);
    ASSERT_NE(w.Find<QMenu>("Simulation"), nullptr);
    EXPECT_TRUE(w.Find<QAction>("Source_cu")->isChecked());

    // Pure copper and pure zinc, each saved and made a standard from its own ROI.
    w.Measure("Source_cu");
    ChooseFile(dir.filePath(QStringLiteral("cu.dat")), QStringLiteral("spectrum(*.dat)"));
    w.Trigger("Write1");
    w.AddStandard(0, "Cu", "380", "460");
    EXPECT_TRUE(w.Find<QAction>("Source_cu")->isChecked());
    w.Measure("Source_zn");
    // Choosing the zinc source clears the copper check, so only one source is checked at a time.
    EXPECT_FALSE(w.Find<QAction>("Source_cu")->isChecked());
    ChooseFile(dir.filePath(QStringLiteral("zn.dat")), QStringLiteral("spectrum(*.dat)"));
    w.Trigger("Write1");
    w.AddStandard(1, "Zn", "410", "500");

    // The table is saved from the editor; a name without extension gets ".ref".
    AnswerNextDialog([&](QWidget* editor) {
        EXPECT_EQ(editor->windowTitle(), QStringLiteral("Zovo Standard Element Editer"));
        // Queued from inside the editor's answer, this fires in the save dialog that SaveRef
        // opens. The name "cuzn" without extension is expected to come back as cuzn.ref.
        ChooseFile(dir.filePath(QStringLiteral("cuzn")), QStringLiteral("Std Reference(*.ref)"));
        QTest::mouseClick(editor->findChild<QPushButton*>(QStringLiteral("SaveRef")), Qt::LeftButton);
        QTest::mouseClick(editor->findChild<QPushButton*>(QStringLiteral("EditOk")), Qt::LeftButton);
    });
    w.Trigger("EditStd");
    ASSERT_TRUE(std::filesystem::exists(dir.filePath(QStringLiteral("cuzn.ref")).toStdString()));
    // The saved table must be exactly 2048 bytes long.
    EXPECT_EQ(std::filesystem::file_size(dir.filePath(QStringLiteral("cuzn.ref")).toStdString()), 2048u);

    // Brass: the fit asks for the table, then the editor shows the K-ratios.
    w.Measure("Source_brass");
    QString cuRow, znRow;
    // The MLSQfit action first asks for the table file and then shows the editor. The editor's
    // answer reads its K-ratio rows and leaves with Escape.
    ChooseFile(dir.filePath(QStringLiteral("cuzn.ref")), QStringLiteral("Std Reference(*.ref)"), [&](QWidget* editor) {
        cuRow = editor->findChild<QLineEdit*>(QStringLiteral("Std1Kratio"))->text();
        znRow = editor->findChild<QLineEdit*>(QStringLiteral("Std2Kratio"))->text();
        EXPECT_EQ(editor->findChild<QWidget*>(QStringLiteral("StdNo1"))->property("text").toString(), QStringLiteral("Cu"));
        testing::SaveShot(editor, QStringLiteral("standards_editor_brass"));
        QTest::keyClick(editor, Qt::Key_Escape);
    });
    w.Trigger("MLSQfit");
    const StdReferenceTable& table = w.Model().Quant.Dm().Table;
    // The brass fit must give about 60% copper and 40% zinc, each within 5 points.
    EXPECT_NEAR(table[0].KRatioPct, 60.0, 5.0) << cuRow.toStdString();
    EXPECT_NEAR(table[1].KRatioPct, 40.0, 5.0) << znRow.toStdString();
    EXPECT_GT(table[0].KRatioErrPct, 0.0f);
    EXPECT_LT(table[0].KRatioErrPct, 10.0f);
    EXPECT_TRUE(cuRow.contains(QStringLiteral("  +/-"))) << cuRow.toStdString();
    // The first nine characters of the row hold the K-ratio. The 0.006 tolerance allows text
    // rounded to two decimals, which is at most 0.005 off.
    EXPECT_NEAR(cuRow.left(9).trimmed().toDouble(), table[0].KRatioPct, 0.006);
    testing::SaveShot(w.window.get(), QStringLiteral("quant_main_window"));
}

}  // namespace
}  // namespace ztmca
