#pragma once
// The picture check of a window: every caption and read-out fits its control, and no text is
// drawn over another. Each finding names the control(s) and what is wrong.
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QWidget>
#include <string>
#include <vector>

namespace ztmca::testing {

struct TextBox {
    QWidget* widget;
    QString text;
    QRect rect;  // where the text is drawn, in the window's coordinates
};

inline QString ShownText(QString text) { return text.remove(QLatin1Char('&')).trimmed(); }

// The space a control leaves for its text beside frames and indicators.
inline int TextRoom(QWidget* w) {
    QStyle* style = w->style();
    if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
        const bool check = qobject_cast<QCheckBox*>(w) != nullptr;
        const int indicator = style->pixelMetric(check ? QStyle::PM_IndicatorWidth : QStyle::PM_ExclusiveIndicatorWidth, nullptr, w);
        const int spacing = style->pixelMetric(check ? QStyle::PM_CheckBoxLabelSpacing : QStyle::PM_RadioButtonLabelSpacing, nullptr, w);
        return w->width() - indicator - spacing;
    }
    if (qobject_cast<QPushButton*>(w)) return w->width() - 2 * style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, w) / 2 - 4;
    if (qobject_cast<QLineEdit*>(w)) return w->width() - 2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, w) - 2;
    return w->width();
}

// Where the style draws a group box's title, in the box's coordinates.
inline QRect GroupTitleRect(QGroupBox* g) {
    QStyleOptionGroupBox option;
    option.initFrom(g);
    option.text = g->title();
    option.lineWidth = 1;
    option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    option.textAlignment = g->alignment();
    return g->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, g);
}

// The text boxes of every visible control under root.
inline std::vector<TextBox> TextBoxes(QWidget* root) {
    std::vector<TextBox> out;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(root) || w->objectName().isEmpty()) continue;
        QString text;
        if (auto* group = qobject_cast<QGroupBox*>(w)) {
            const QString title = ShownText(group->title());
            if (title.isEmpty()) continue;
            const QRect r = GroupTitleRect(group);
            // The text itself, centred in the style's title area.
            const QFontMetrics fm = group->fontMetrics();
            const int width = std::min(fm.horizontalAdvance(title), r.width());
            const int height = std::min(fm.height(), r.height());
            const QPoint at(r.left(), r.top() + (r.height() - height) / 2);
            out.push_back({w, title, QRect(w->mapTo(root, at), QSize(width, height))});
            continue;
        }
        if (auto* label = qobject_cast<QLabel*>(w); label && label->pixmap().isNull()) text = label->text();
        else if (auto* button = qobject_cast<QAbstractButton*>(w)) text = button->text();
        else if (auto* edit = qobject_cast<QLineEdit*>(w)) text = edit->text();
        else continue;
        text = ShownText(text);
        if (text.isEmpty()) continue;
        const QFontMetrics fm = w->fontMetrics();
        const int width = std::min(fm.horizontalAdvance(text), w->width());
        const int height = std::min(fm.height(), w->height());
        int left = 0;
        if (qobject_cast<QPushButton*>(w)) left = (w->width() - width) / 2;
        else if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) left = w->width() - TextRoom(w);
        else if (auto* label = qobject_cast<QLabel*>(w); label && (label->alignment() & Qt::AlignRight)) left = w->width() - width;
        const int top = (w->height() - height) / 2;
        out.push_back({w, text, QRect(w->mapTo(root, QPoint(left, top)), QSize(width, height))});
    }
    return out;
}

// Captions and read-outs cut by their control, and texts over texts. Empty: the picture is right.
inline std::vector<std::string> PictureFaults(QWidget* root) {
    std::vector<std::string> faults;
    const std::vector<TextBox> boxes = TextBoxes(root);
    for (const TextBox& b : boxes) {
        const QFontMetrics fm = b.widget->fontMetrics();
        const int need = fm.horizontalAdvance(b.text);
        auto* group = qobject_cast<QGroupBox*>(b.widget);
        const int room = group ? b.widget->width() - 2 * GroupTitleRect(group).left() : TextRoom(b.widget);
        if (need > room || fm.height() > b.widget->height() + 2)
            faults.push_back(b.widget->objectName().toStdString() + " cuts \"" + b.text.toStdString() + "\" (" +
                             std::to_string(need) + " px in " + std::to_string(room) + ")");
    }
    for (std::size_t i = 0; i < boxes.size(); ++i)
        for (std::size_t j = i + 1; j < boxes.size(); ++j)
            if (boxes[i].rect.intersects(boxes[j].rect))
                faults.push_back(boxes[i].widget->objectName().toStdString() + " over " +
                                 boxes[j].widget->objectName().toStdString());
    return faults;
}

}  // namespace ztmca::testing
