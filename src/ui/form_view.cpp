/*
 * Mirrors a Form's control list as Qt widgets, menus and timers, and routes user events back to
 * the form. The constructor builds one Qt object per control and keys it by control name in
 * widgets_; a parent must come before its children in the list, because lookups only find controls
 * already built. Events go through Dispatch, which runs the form's handler, reports any exception
 * through the host, then runs Sync to copy the form's state onto every widget, and emits ResultSet
 * once the form has a result. The syncing_ flag marks changes made by Sync itself, so the signals
 * they raise are not dispatched back to the form. PaintBoxWidget draws the form's bitmaps and
 * forwards mouse and key events through the same Dispatch.
 */
#include "ui/form_view.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QKeyEvent>
#include <QClipboard>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QHeaderView>
#include <QTableWidget>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>

#include "main_form/tool_tips.h"

namespace ztmca {
namespace {

// Colour keeps red in the low byte, then green, then blue: 0x0000FF is pure red and 0xFF0000 is
// pure blue.
QColor ToQColor(Colour c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

QString Text(const std::string& s) { return QString::fromStdString(s); }

// The toolkit's "&" marks an accelerator in menus and buttons; labels show the text as it is.
QIcon Swatch(Colour c) {
    // An 8 by 8 filled square, matching the icon size set on colour boxes.
    QPixmap pixmap(8, 8);
    pixmap.fill(ToQColor(c));
    return QIcon(pixmap);
}

QImage ImageOf(const Bitmap& b) {
    // The image wraps the bitmap's pixels without copying them, at four bytes per pixel with no
    // row padding. It is valid only while the bitmap lives, so callers that keep it call copy().
    return QImage(reinterpret_cast<const uchar*>(b.Data()), b.Width(), b.Height(), b.Width() * 4,
                  QImage::Format_RGBX8888);
}

}  // namespace

FormView::FormView(Form& form, FormHost& host, QWidget* container, QMenuBar* menuBar)
    : QObject(container), form_(form), host_(host), container_(container), menuBar_(menuBar) {
    for (const Control& c : form_.Controls()) Build(c, ParentWidgetFor(c));
    // Build creates the objects but sets no geometry or state; this first Sync places and fills
    // them.
    Sync();
}

QObject* FormView::Widget(const std::string& name) const {
    const auto it = widgets_.find(name);
    // An unknown name gives nullptr, which every caller treats as no such widget.
    return it == widgets_.end() ? nullptr : it->second.data();
}

QWidget* FormView::ParentWidgetFor(const Control& c) const {
    // Top-level controls sit directly on the container. A parent that is not a widget, such as a
    // timer, or is not built yet gives nullptr.
    if (c.Parent.empty()) return container_;
    return qobject_cast<QWidget*>(Widget(c.Parent));
}

void FormView::Build(const Control& c, QWidget* parentWidget) {
    const std::string name = c.Name;
    const QString objectName = Text(name);
    QObject* made = nullptr;
    switch (c.Kind) {
        case ControlKind::Menu: {
            // Menus are built only when there is a menu bar. Dialogs pass none, so their menus are
            // skipped, and their items then find no parent menu and are skipped too.
            if (!menuBar_) return;
            QMenu* menu = menuBar_->addMenu(Text(c.Text));
            menu->setObjectName(objectName);
            menu->menuAction()->setObjectName(objectName + QStringLiteral("Action"));
            made = menu;
            break;
        }
        case ControlKind::MenuItem: {
            auto* menu = qobject_cast<QMenu*>(Widget(c.Parent));
            if (!menu) return;
            QAction* action = menu->addAction(Text(c.Text));
            // The outer lambda copies name, so it stays valid after c is gone. The inner one
            // captures by reference only for the synchronous call inside Dispatch.
            QObject::connect(action, &QAction::triggered, this, [this, name] { Dispatch([&] { form_.Click(name); }); });
            made = action;
            break;
        }
        case ControlKind::Separator: {
            auto* menu = qobject_cast<QMenu*>(Widget(c.Parent));
            if (!menu) return;
            made = menu->addSeparator();
            break;
        }
        case ControlKind::GroupBox:
            made = new QGroupBox(Text(c.Text), parentWidget);
            break;
        case ControlKind::Panel: {
            auto* frame = new QFrame(parentWidget);
            frame->setFrameStyle(QFrame::Panel | QFrame::Raised);
            made = frame;
            break;
        }
        case ControlKind::PageControl: {
            auto* tabs = new QTabWidget(parentWidget);
            // Narrow tabs, so that the three captions of a page control fit its width.
            tabs->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 2px 4px; }"));
            tabs->setUsesScrollButtons(false);
            // Tab changes made while syncing_ is set, by Sync or by addTab, are ignored, so only
            // the user's tab switches reach SelectItem.
            QObject::connect(tabs, &QTabWidget::currentChanged, this, [this, name](int index) {
                if (!syncing_) Dispatch([&] { form_.SelectItem(name, index); });
            });
            made = tabs;
            break;
        }
        case ControlKind::TabSheet: {
            auto* tabs = qobject_cast<QTabWidget*>(Widget(c.Parent));
            if (!tabs) return;
            // The page is created without a parent; addTab reparents it into the tab widget.
            auto* page = new QWidget();
            // Adding the first page makes it current and raises currentChanged. The flag keeps
            // that signal from reaching the form during construction.
            syncing_ = true;
            tabs->addTab(page, Text(c.Text));
            syncing_ = false;
            made = page;
            break;
        }
        case ControlKind::Button: {
            auto* button = new QPushButton(Text(c.Text), parentWidget);
            // No button becomes default just by taking focus; only the one the design marks
            // Default answers Enter.
            button->setAutoDefault(false);
            button->setDefault(c.Default);
            QObject::connect(button, &QPushButton::clicked, this, [this, name] { Dispatch([&] { form_.Click(name); }); });
            made = button;
            break;
        }
        case ControlKind::CheckBox: {
            auto* box = new QCheckBox(Text(c.Text), parentWidget);
            QObject::connect(box, &QCheckBox::clicked, this, [this, name] { Dispatch([&] { form_.Click(name); }); });
            made = box;
            break;
        }
        case ControlKind::RadioButton: {
            auto* radio = new QRadioButton(Text(c.Text), parentWidget);
            radio->setAutoExclusive(false);  // the form decides which one is checked
            QObject::connect(radio, &QRadioButton::clicked, this, [this, name] { Dispatch([&] { form_.Click(name); }); });
            made = radio;
            break;
        }
        case ControlKind::RadioGroup: {
            auto* group = new QGroupBox(Text(c.Text), parentWidget);
            auto* layout = new QVBoxLayout(group);
            layout->setContentsMargins(8, 2, 4, 2);
            layout->setSpacing(0);
            for (std::size_t i = 0; i < c.Items.size(); ++i) {
                auto* radio = new QRadioButton(Text(c.Items[i]), group);
                // Each radio is named "<group>_0", "<group>_1" and so on, so it can be found by
                // name. Only the group itself goes into widgets_.
                radio->setObjectName(objectName + QStringLiteral("_%1").arg(i));
                radio->setAutoExclusive(false);
                layout->addWidget(radio);
                const int index = static_cast<int>(i);
                // A click reports only the index. Which radio is checked is set back by Sync from
                // ItemIndex.
                QObject::connect(radio, &QRadioButton::clicked, this,
                                 [this, name, index] { Dispatch([&] { form_.SelectItem(name, index); }); });
            }
            made = group;
            break;
        }
        case ControlKind::Edit: {
            auto* edit = new QLineEdit(parentWidget);
            // textEdited fires only for typing, not for setText, so Sync's updates do not come
            // back as input.
            QObject::connect(edit, &QLineEdit::textEdited, this, [this, name](const QString& text) {
                Dispatch([&] { form_.EnterText(name, text.toStdString()); });
            });
            // editingFinished also fires when Sync moves the focus to another field; the check
            // keeps that from counting as the user leaving this one.
            QObject::connect(edit, &QLineEdit::editingFinished, this, [this, name] {
                if (!syncing_) Dispatch([&] { form_.Leave(name); });
            });
            made = edit;
            break;
        }
        case ControlKind::Label:
            made = new QLabel(Text(c.Text), parentWidget);
            break;
        case ControlKind::ComboBox:
        case ControlKind::ColorBox: {
            auto* combo = new QComboBox(parentWidget);
            combo->setMaxVisibleItems(16);
            // The design's colour lists are narrow: a small swatch, a slim arrow and little air
            // leave room for the whole colour name.
            if (c.Kind == ControlKind::ColorBox) {
                combo->setIconSize(QSize(8, 8));
                combo->setStyleSheet(QStringLiteral("QComboBox { padding: 0px 1px 0px 2px; }"
                                                    "QComboBox::drop-down { width: 11px; }"));
            }
            // activated fires only on the user's choice, not on setCurrentIndex from Sync, so no
            // syncing_ check is needed here.
            QObject::connect(combo, &QComboBox::activated, this,
                             [this, name](int index) { Dispatch([&] { form_.SelectItem(name, index); }); });
            made = combo;
            break;
        }
        case ControlKind::PaintBox:
            made = new PaintBoxWidget(*this, name, parentWidget);
            break;
        case ControlKind::Grid: {
            auto* table = new QTableWidget(parentWidget);
            table->setEditTriggers(QAbstractItemView::NoEditTriggers);
            table->setSelectionBehavior(QAbstractItemView::SelectRows);
            table->setSelectionMode(QAbstractItemView::SingleSelection);
            table->verticalHeader()->setVisible(false);
            table->horizontalHeader()->setStretchLastSection(true);
            // Only the new row is taken from the signal. Row changes made by Sync's setCurrentCell
            // are filtered out by syncing_.
            QObject::connect(table, &QTableWidget::currentCellChanged, this, [this, name](int row) {
                if (!syncing_) Dispatch([&] { form_.SelectItem(name, row); });
            });
            made = table;
            break;
        }
        case ControlKind::Image: {
            auto* label = new QLabel(parentWidget);
            // copy() detaches the pixmap from the form's bitmap. A control with no canvas shows an
            // empty label.
            if (const Bitmap* b = form_.Canvas(name)) label->setPixmap(QPixmap::fromImage(ImageOf(*b).copy()));
            made = label;
            break;
        }
        case ControlKind::Timer: {
            // The timer is owned by the view, not by a widget, and stays stopped until SyncControl
            // starts it when the control is enabled.
            auto* timer = new QTimer(this);
            timer->setInterval(c.Interval);
            // The interval restarts when a tick ends: a tick that blocked longer than the interval
            // must not be followed at once by the next.
            QObject::connect(timer, &QTimer::timeout, this, [this, name, timer] {
                Dispatch([&] { form_.TimerTick(name); });
                // isActive is false when the tick disabled the timer and Sync stopped it;
                // restarting it then would revive it, so the restart is skipped.
                if (timer->isActive()) timer->start();
            });
            timers_[name] = timer;
            made = timer;
            break;
        }
    }
    if (!made) return;
    made->setObjectName(objectName);
    // The tip comes from a table keyed by the form's class and the control name. Actions, menus,
    // widgets and tabs each receive it in their own way below.
    const std::string_view tip = ToolTipFor(form_.ClassName(), name);
    const QString tipText = QString::fromUtf8(tip.data(), static_cast<qsizetype>(tip.size()));
    if (auto* action = qobject_cast<QAction*>(made)) action->setToolTip(tipText);
    if (auto* menu = qobject_cast<QMenu*>(made)) {
        menu->setToolTipsVisible(true);
        menu->menuAction()->setToolTip(tipText);
    }
    if (auto* w = qobject_cast<QWidget*>(made)) w->setToolTip(tipText);
    if (c.Kind == ControlKind::TabSheet)
        if (auto* tabs = qobject_cast<QTabWidget*>(Widget(c.Parent))) tabs->setTabToolTip(tabs->indexOf(static_cast<QWidget*>(made)), tipText);
    // A click leaves the keyboard focus where it was (Tab still reaches the control), so the
    // arrow keys keep moving the cursor after a button or a radio button was clicked.
    if (auto* button = qobject_cast<QAbstractButton*>(made)) button->setFocusPolicy(Qt::TabFocus);
    // This also reaches the radios inside a radio group, which are children of the group box
    // rather than the made object itself.
    for (QAbstractButton* radio : made->findChildren<QAbstractButton*>()) radio->setFocusPolicy(Qt::TabFocus);
    // Controls that returned early above never get here, so Widget and SyncControl treat them as
    // absent.
    widgets_[name] = made;
    // A child created after its parent is visible stays hidden until shown. A tab page's
    // visibility belongs to its tab widget.
    if (auto* w = qobject_cast<QWidget*>(made); w && c.Kind != ControlKind::TabSheet) w->show();
}

void FormView::Dispatch(const std::function<void()>& event) {
    ++depth_;
    try {
        // A handler's exception ends the event: the form keeps whatever state it had reached, the
        // host shows the message, and Sync still runs.
        event();
    } catch (const std::exception& e) {
        host_.ShowError(e.what());
    } catch (...) {
        // Exceptions not derived from std::exception carry no message, so the host gets none.
        host_.ShowError("");
    }
    --depth_;
    Sync();
    // Handlers draw into the paint boxes' pictures; show them.
    for (const Control& c : form_.Controls())
        if (c.Kind == ControlKind::PaintBox)
            if (auto* w = qobject_cast<QWidget*>(Widget(c.Name))) w->update();
    // This is emitted after every event while Result stays set, not only when it changes;
    // FormDialog closes on the first one.
    if (form_.Result != ModalResult::None) emit ResultSet();
}

void FormView::SetAnchorShift(int shift) {
    // Top-level right-anchored controls move by this many pixels, and resyncing applies the shift
    // at once.
    anchorShift_ = shift;
    Sync();
}

void FormView::StopTimers() {
    // Sync does not restart any timer while this flag is set, even one whose control is enabled.
    timersStopped_ = true;
    for (auto& [name, timer] : timers_) timer->stop();
}

void FormView::Sync() {
    // A Sync started from within Sync returns at once, so widget signals raised by its own updates
    // cannot recurse.
    if (syncing_) return;
    syncing_ = true;
    for (const Control& c : form_.Controls()) SyncControl(c);
    for (const Control& c : form_.Controls())
        if (c.SlideRight > 0) SlideClear(c);
    // The field the form asks to select, such as one a set-up dialog refused, gets the focus with
    // its whole text selected for retyping.
    if (auto* field = qobject_cast<QLineEdit*>(Widget(form_.TakeSelectedField()))) {
        field->setFocus(Qt::OtherFocusReason);
        field->selectAll();
    }
    syncing_ = false;
    emit Synced();
}

void FormView::SyncControl(const Control& c) {
    QObject* object = Widget(c.Name);
    if (!object) return;
    const QString text = Text(c.Text);

    if (c.Kind == ControlKind::Timer) {
        QTimer* timer = timers_[c.Name];
        // Timers follow Enabled, but none start once StopTimers has run.
        if (c.Enabled && !timersStopped_ && !timer->isActive()) timer->start();
        if (!c.Enabled && timer->isActive()) timer->stop();
        return;
    }
    if (auto* action = qobject_cast<QAction*>(object)) {
        // Only menu items take their text from the form; separators keep none.
        if (c.Kind == ControlKind::MenuItem && action->text() != text) action->setText(text);
        // Checkable is set first, because a non-checkable action does not keep a checked state.
        if (action->isCheckable() != c.Checkable) action->setCheckable(c.Checkable);
        if (c.Checkable && action->isChecked() != c.Checked) action->setChecked(c.Checked);
        action->setEnabled(c.Enabled);
        action->setVisible(c.Visible);
        return;
    }
    if (auto* menu = qobject_cast<QMenu*>(object)) {
        menu->setEnabled(c.Enabled);
        return;
    }
    if (c.Kind == ControlKind::TabSheet) {
        auto* tabs = qobject_cast<QTabWidget*>(Widget(c.Parent));
        auto* page = qobject_cast<QWidget*>(object);
        if (!tabs || !page) return;
        const int index = tabs->indexOf(page);
        if (tabs->tabText(index) != text) tabs->setTabText(index, text);
        tabs->setTabEnabled(index, c.Enabled);
        tabs->setTabVisible(index, c.Visible);
        // A highlighted page shows its tab caption in blue; otherwise the palette's normal text
        // colour is used.
        tabs->tabBar()->setTabTextColor(index, c.Highlighted ? QColor(Qt::blue) : tabs->palette().color(QPalette::WindowText));
        return;
    }

    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget) return;
    int left = c.Left;
    // Only top-level right-anchored controls shift: with anchorShift_ at 40, a control at Left 300
    // is placed at 340.
    if (c.AnchorRight && c.Parent.empty()) left += anchorShift_;
    QRect geometry(left, c.Top, c.Width, c.Height);
    if (auto* label = qobject_cast<QLabel*>(widget); label && c.Kind == ControlKind::Label) {
        // Labels grow with their text, as the design's auto-size labels do.
        if (label->text() != text) label->setText(text);
        const QSize hint = label->sizeHint();
        // A label never shrinks below the design: a Width of 50 with a 72-pixel text hint gives
        // 72.
        geometry.setSize(QSize(std::max(c.Width, hint.width()), std::max(c.Height, hint.height())));
    }
    if (widget->geometry() != geometry) widget->setGeometry(geometry);
    if (widget->isEnabled() != c.Enabled) widget->setEnabled(c.Enabled);
    // isVisibleTo the parent compares the control's own flag, so a window not yet shown does not
    // make every control look hidden.
    if (widget->isVisibleTo(widget->parentWidget()) != c.Visible) widget->setVisible(c.Visible);
    // Colour boxes keep the default palette; their colours live in the swatches.
    if (c.Color != kDefaultColour && c.Kind != ControlKind::ColorBox) {
        QPalette palette = widget->palette();
        // Edits colour their text area (Base). Other widgets colour their background, which shows
        // only with autoFillBackground.
        const QPalette::ColorRole role = c.Kind == ControlKind::Edit ? QPalette::Base : QPalette::Window;
        if (palette.color(role) != ToQColor(c.Color)) {
            palette.setColor(role, ToQColor(c.Color));
            widget->setPalette(palette);
            widget->setAutoFillBackground(c.Kind != ControlKind::Edit);
        }
    }

    if (c.Kind == ControlKind::PaintBox) {
        // A Hint set by the form overrides the static tip table, and because it is resynced, the
        // tip can change while the form runs.
        const std::string_view tip = c.Hint.empty() ? ToolTipFor(form_.ClassName(), c.Name) : std::string_view(c.Hint);
        const QString tipText = QString::fromUtf8(tip.data(), static_cast<qsizetype>(tip.size()));
        if (widget->toolTip() != tipText) widget->setToolTip(tipText);
    }

    switch (c.Kind) {
        case ControlKind::GroupBox:
            if (auto* g = qobject_cast<QGroupBox*>(widget); g->title() != text) g->setTitle(text);
            break;
        case ControlKind::Button:
        case ControlKind::CheckBox:
        case ControlKind::RadioButton: {
            auto* button = qobject_cast<QAbstractButton*>(widget);
            if (button->text() != text) button->setText(text);
            // Push buttons have no checked state; check boxes and radio buttons follow Checked.
            if (c.Kind != ControlKind::Button && button->isChecked() != c.Checked) button->setChecked(c.Checked);
            break;
        }
        case ControlKind::RadioGroup: {
            auto* group = qobject_cast<QGroupBox*>(widget);
            if (group->title() != text) group->setTitle(text);
            const auto radios = group->findChildren<QRadioButton*>(QString(), Qt::FindDirectChildrenOnly);
            for (int i = 0; i < radios.size(); ++i)
                if (radios[i]->isChecked() != (i == c.ItemIndex)) radios[i]->setChecked(i == c.ItemIndex);
            break;
        }
        case ControlKind::Edit: {
            auto* edit = qobject_cast<QLineEdit*>(widget);
            // The text is replaced only when it differs, so a field being typed in keeps its
            // cursor and selection.
            if (edit->text() != text) {
                edit->setText(text);
                // A box narrower than its text shows the beginning, not the end.
                if (!edit->hasFocus()) edit->setCursorPosition(0);
            }
            if (edit->isReadOnly() != c.ReadOnly) edit->setReadOnly(c.ReadOnly);
            break;
        }
        case ControlKind::Grid: {
            auto* table = qobject_cast<QTableWidget*>(widget);
            const int columns = static_cast<int>(c.Items.size());
            if (table->columnCount() != columns) table->setColumnCount(columns);
            for (int j = 0; j < columns; ++j) {
                const QString title = Text(c.Items[static_cast<std::size_t>(j)]);
                if (!table->horizontalHeaderItem(j) || table->horizontalHeaderItem(j)->text() != title)
                    table->setHorizontalHeaderItem(j, new QTableWidgetItem(title));
            }
            const int rows = static_cast<int>(c.Cells.size());
            // changed records any change to the row count or to a cell, so column widths are
            // recomputed only then, not on every sync.
            bool changed = table->rowCount() != rows;
            if (changed) table->setRowCount(rows);
            for (int i = 0; i < rows; ++i) {
                const auto& row = c.Cells[static_cast<std::size_t>(i)];
                for (int j = 0; j < columns; ++j) {
                    // Rows shorter than the header are padded with empty cells.
                    const QString cell = j < static_cast<int>(row.size()) ? Text(row[static_cast<std::size_t>(j)]) : QString();
                    QTableWidgetItem* item = table->item(i, j);
                    if (item && item->text() == cell) continue;
                    if (!item)
                        table->setItem(i, j, new QTableWidgetItem(cell));
                    else
                        item->setText(cell);
                    changed = true;
                }
            }
            if (changed) table->resizeColumnsToContents();
            // An ItemIndex of -1 clears the current cell; any other row selects that row's first
            // column.
            if (table->currentRow() != c.ItemIndex) table->setCurrentCell(c.ItemIndex, c.ItemIndex < 0 ? -1 : 0);
            break;
        }
        case ControlKind::ComboBox:
        case ControlKind::ColorBox: {
            auto* combo = qobject_cast<QComboBox*>(widget);
            bool same = combo->count() == static_cast<int>(c.Items.size());
            // The item list is rebuilt only when some text differs, so an open list and its
            // selection are not reset on every sync.
            for (int i = 0; same && i < combo->count(); ++i) same = combo->itemText(i) == Text(c.Items[i]);
            if (!same) {
                combo->clear();
                for (std::size_t i = 0; i < c.Items.size(); ++i) {
                    if (c.Kind == ControlKind::ColorBox && i < c.ItemColours.size())
                        combo->addItem(Swatch(c.ItemColours[i]), Text(c.Items[i]));
                    else
                        combo->addItem(Text(c.Items[i]));
                }
            }
            // An index of -1 leaves the box with no selection.
            if (combo->currentIndex() != c.ItemIndex) combo->setCurrentIndex(c.ItemIndex);
            break;
        }
        case ControlKind::PageControl: {
            auto* tabs = qobject_cast<QTabWidget*>(widget);
            // A negative ItemIndex leaves the current page as it is.
            if (c.ItemIndex >= 0 && tabs->currentIndex() != c.ItemIndex) tabs->setCurrentIndex(c.ItemIndex);
            break;
        }
        default:
            break;
    }
}

// Moves a control right by at most SlideRight pixels, until it is kGap pixels clear of the nearest
// label on its left.
void FormView::SlideClear(const Control& c) {
    auto* widget = qobject_cast<QWidget*>(Widget(c.Name));
    // Hidden controls are not moved.
    if (!widget || !c.Visible) return;
    // The nearest visible label on its left on the same line; the one that runs into it.
    const Control* neighbour = nullptr;
    for (const Control& other : form_.Controls())
        if (other.Kind == ControlKind::Label && other.Visible && other.Parent == c.Parent && other.Top == c.Top &&
            other.Left < c.Left && (!neighbour || other.Left > neighbour->Left))
            neighbour = &other;
    if (!neighbour) return;
    const auto* left = qobject_cast<QLabel*>(Widget(neighbour->Name));
    if (!left) return;
    constexpr int kGap = 2;
    // With the label at x 10 and 60 pixels wide, and the control at 68: 10 + 60 + 2 - 68 = 4, so
    // the control moves to 72, or by less if SlideRight is smaller.
    const int needed = left->x() + left->sizeHint().width() + kGap - widget->x();
    if (needed > 0) widget->move(widget->x() + std::min(needed, c.SlideRight), widget->y());
}

PaintBoxWidget::PaintBoxWidget(FormView& view, std::string name, QWidget* parent)
    : QWidget(parent), view_(view), name_(std::move(name)) {
    // Qt does not clear the background before paintEvent; the canvas is drawn over it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // A click on the plot takes the keyboard from a list or box, so the arrow keys move the cursor.
    setFocusPolicy(Qt::ClickFocus);
}

void PaintBoxWidget::paintEvent(QPaintEvent*) {
    // A repaint from the window system runs the form's paint handler (the cursor part when
    // nothing changed), then shows the picture as it stands; a picture the last event drew is
    // only shown.
    if (!painting_) {
        // While the handler and Sync run, a nested paint event on this widget only draws the
        // picture and does not run the handler again.
        painting_ = true;
        try {
            if (!view_.Model().PictureCurrent(name_)) view_.Model().Paint(name_);
        } catch (const std::exception&) {
            // The picture keeps its last state; the next event reports what is wrong.
        }
        // Sync shows any form state the paint handler changed.
        view_.Sync();
        painting_ = false;
    }
    QPainter painter(this);
    // A paint box without a canvas draws nothing.
    if (const Bitmap* picture = view_.Model().Canvas(name_)) painter.drawImage(0, 0, ImageOf(*picture));
}

namespace {

MouseButton ButtonOf(const QMouseEvent* event) {
    if (event->button() == Qt::RightButton) return MouseButton::Right;
    if (event->button() == Qt::MiddleButton) return MouseButton::Middle;
    // Any other button counts as the left one.
    return MouseButton::Left;
}

}  // namespace

void PaintBoxWidget::mousePressEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    const Qt::KeyboardModifiers mods = event->modifiers();
    view_.Dispatch([&] {
        // Shift and Control travel only with the press; move and release carry just the position.
        view_.Model().MouseDown(name_, ButtonOf(event), p.x(), p.y(), (mods & Qt::ShiftModifier) != 0,
                                (mods & Qt::ControlModifier) != 0);
    });
}

void PaintBoxWidget::mouseMoveEvent(QMouseEvent* event) {
    // Moves with no button held are not forwarded, so the form sees only drags.
    if (event->buttons() == Qt::NoButton) return;
    const QPoint p = event->position().toPoint();
    view_.Dispatch([&] { view_.Model().MouseMove(name_, p.x(), p.y()); });
}

void PaintBoxWidget::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    view_.Dispatch([&] { view_.Model().MouseUp(name_, ButtonOf(event), p.x(), p.y()); });
}

void PaintBoxWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    // A left double click is two clicks, as before; the other buttons have their own meaning.
    if (event->button() == Qt::LeftButton) {
        // The second press of a left double click goes through mousePressEvent, so the form
        // receives it as another MouseDown.
        mousePressEvent(event);
        return;
    }
    const QPoint p = event->position().toPoint();
    view_.Dispatch([&] { view_.Model().DoubleClick(name_, ButtonOf(event), p.x(), p.y()); });
}

void PaintBoxWidget::keyPressEvent(QKeyEvent* event) {
    const Bitmap* picture = view_.Model().Canvas(name_);
    // Only the Copy shortcut is handled here. Other keys, and Copy with no canvas, go to QWidget,
    // which passes them on to the parent.
    if (!event->matches(QKeySequence::Copy) || picture == nullptr) {
        QWidget::keyPressEvent(event);
        return;
    }
    // copy() gives the clipboard its own pixels, independent of the form's bitmap.
    QGuiApplication::clipboard()->setImage(ImageOf(*picture).copy());
}

}  // namespace ztmca
