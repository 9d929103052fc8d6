// Captions and read-outs shown whole, in both layouts and in the set-up dialogs.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabWidget>

#include "screenshot.h"
#include "ui/tform1.h"
#include "window_fixture.h"

namespace ztmca {
namespace {

using testing::WindowFixture;

QString Caption(const QAbstractButton* b) {
    QString text = b->text();
    return text.remove(QLatin1Char('&'));
}

// The pixels a caption lacks in its widget: its text, plus for a button a clear margin to the
// edges, plus for a check box or radio button the indicator and the spacing before the text.
int Shortfall(const QWidget* w) {
    const QFontMetrics metrics = w->fontMetrics();
    const QStyle* style = w->style();
    if (const auto* label = qobject_cast<const QLabel*>(w))
        return metrics.horizontalAdvance(label->text()) - label->contentsRect().width();
    if (const auto* radio = qobject_cast<const QRadioButton*>(w))
        return style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, w) +
               style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, w) +
               metrics.horizontalAdvance(Caption(radio)) - radio->contentsRect().width();
    if (const auto* check = qobject_cast<const QCheckBox*>(w))
        return style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, w) +
               style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, w) +
               metrics.horizontalAdvance(Caption(check)) - check->contentsRect().width();
    // A list shows its longest item whole, with its colour swatch and the arrow.
    if (const auto* combo = qobject_cast<const QComboBox*>(w)) return combo->sizeHint().width() - combo->width();
    if (const auto* button = qobject_cast<const QPushButton*>(w)) {
        constexpr int kEdgeClearance = 4;  // frame and air on each side
        return metrics.horizontalAdvance(Caption(button)) + 2 * kEdgeClearance - button->contentsRect().width();
    }
    return 0;
}

// "name (lacks n px)" for every shown control whose caption does not fit.
QStringList CutCaptions(const QWidget* top) {
    QStringList cut;
    for (const QWidget* w : top->findChildren<QWidget*>()) {
        if (w->isHidden() || w->objectName().isEmpty()) continue;
        if (const auto* b = qobject_cast<const QAbstractButton*>(w); b && b->text().isEmpty()) continue;
        const int lacks = Shortfall(w);
        if (lacks > 0)
            cut << QStringLiteral("%1 (lacks %2 px, %3 %4px)")
                       .arg(w->objectName())
                       .arg(lacks)
                       .arg(QFontInfo(w->font()).family())
                       .arg(QFontInfo(w->font()).pixelSize());
    }
    return cut;
}

// The cut captions of every page of every page control, each page shown in turn.
std::string CutOnEveryPage(QWidget* window) {
    QStringList cut;
    for (QTabWidget* tabs : window->findChildren<QTabWidget*>()) {
        const int shown = tabs->currentIndex();
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            QApplication::processEvents();
            for (const QString& entry : CutCaptions(window))
                if (!cut.contains(entry)) cut << entry;
        }
        tabs->setCurrentIndex(shown);
    }
    QApplication::processEvents();
    return cut.join(QStringLiteral("; ")).toStdString();
}

TEST(WindowCaptions, EveryCaptionFitsItsControlInBothLayoutsAndInTheSetUpDialogs) {
    WindowFixture w;
    EXPECT_EQ(CutOnEveryPage(w.window.get()), "") << "normal layout";
    testing::SaveShot(w.window.get(), QStringLiteral("captions_normal"));
    w.window->setWindowState(Qt::WindowMaximized);
    QApplication::processEvents();
    EXPECT_EQ(CutOnEveryPage(w.window.get()), "") << "large layout";
    w.window->setWindowState(Qt::WindowNoState);
    QApplication::processEvents();

    w.Press("McaOpen");
    for (const char* setUp : {"Button10", "Button7"}) {
        testing::AnswerNextDialog([setUp](QWidget* dialog) {
            EXPECT_EQ(CutCaptions(dialog).join(QStringLiteral("; ")).toStdString(), "") << setUp;
            testing::SaveShot(dialog, QString::fromLatin1(setUp));
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        w.Press(setUp);
    }
}

TEST(WindowCaptions, TheWindowFontIsNotBelowSevenPoints) {
    WindowFixture w;
    const QFontInfo font(w.Find<QWidget>("Label11")->font());
    EXPECT_GE(font.pointSizeF(), 7.0);
}

TEST(WindowCaptions, EditBoxesShowTheBeginningOfTheirText) {
    WindowFixture w;
    for (const char* name : {"LoEng", "HiEng"}) {
        auto* edit = w.Find<QLineEdit>(name);
        EXPECT_EQ(edit->cursorPosition(), 0) << name;
    }
}

TEST(WindowReadouts, LongReadOutsShowWholeAndApartWithinFortyPixelsOfTheirPlaces) {
    WindowFixture w;
    MainForm& form = static_cast<TForm1*>(w.window.get())->Model();
    const char* line[] = {"Label1", "Label3", "Label5", "Label8", "Label9", "Label6", "Label7", "Label10", "Label2"};
    for (const Qt::WindowStates state : {Qt::WindowStates(Qt::WindowNoState), Qt::WindowStates(Qt::WindowMaximized)}) {
        w.window->setWindowState(state);
        QApplication::processEvents();
        form.SetText("Label1", "8191ch");
        form.SetText("Label3", "8191");
        form.SetText("Label8", "-12345.67");
        form.SetText("Label9", "keV");
        // The counts read-out follows the cursor channel at every paint.
        form.State().Memory.MainCounts[static_cast<std::size_t>(form.Display().CursorCh)] = 123456789;
        form.SetText("Label2", "8191ch");
        w.Find<QWidget>("PaintBox1")->repaint();  // the window shows the form again after a paint
        const QString where = state == Qt::WindowMaximized ? QStringLiteral("large") : QStringLiteral("normal");
        int previousRight = -1;
        for (const char* name : line) {
            const auto* label = w.Find<QLabel>(name);
            EXPECT_LE(Shortfall(label), 0) << name << " " << where.toStdString();
            EXPECT_GT(label->x(), previousRight) << name << " runs into its left neighbour, " << where.toStdString();
            EXPECT_LE(label->x() - form[name].Left, 40) << name << " " << where.toStdString();
            EXPECT_GE(label->x(), form[name].Left) << name;
            EXPECT_EQ(label->text().toStdString(), form[name].Text) << name;
            previousRight = label->x() + label->fontMetrics().horizontalAdvance(label->text());
        }
        testing::SaveShot(w.window.get(), QStringLiteral("readouts_") + where);
    }
}

}  // namespace
}  // namespace ztmca
