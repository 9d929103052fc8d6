#include "ui/tform1.h"

#include <QAction>
#include <QApplication>
#include <QAbstractItemView>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <QWheelEvent>
#include <QWindowStateChangeEvent>
#include <utility>

#include "ui/simulation_menu.h"
#include "ui/window_font.h"

namespace ztmca {
namespace {

WindowState StateOf(Qt::WindowStates states) {
    if (states & Qt::WindowMinimized) return WindowState::Minimized;
    if (states & (Qt::WindowMaximized | Qt::WindowFullScreen)) return WindowState::Maximized;
    return WindowState::Normal;
}

}  // namespace

TForm1::TForm1(std::unique_ptr<UsbTransport> transport, QWidget* parent)
    : QMainWindow(parent), transport_(std::move(transport)) {
    setObjectName(QStringLiteral("Form1"));
    host_.SetMainWindow(this);
    form_ = std::make_unique<MainForm>(host_, *transport_);
    form_->Setup.CreateStartupForms();

    client_ = new QWidget(this);
    client_->setObjectName(QStringLiteral("Form1Client"));
    menuBar()->setObjectName(QStringLiteral("MainMenu1"));
    setCentralWidget(client_);
    view_ = new FormView(*form_, host_, client_, menuBar());
    // The windows of the "&Analysis" menu and this one show each other's changes.
    connect(view_, &FormView::Synced, this, [this] { host_.SyncModeless(); });
    host_.SetMainSync([this] {
        view_->Sync();
        if (auto* plot = qobject_cast<QWidget*>(view_->Widget("PaintBox1"))) plot->update();
    });
    ApplyWindowFont(*client_);
    AddSimulationMenu(*menuBar(), *transport_);
    BuildStatusBar();
    host_.SetMainRefresh([this] { view_->Sync(); });
    // The keys themselves: some platform themes bind no standard key for quitting.
    const std::pair<const char*, QKeySequence> shortcuts[] = {{"Read1", QKeySequence(Qt::CTRL | Qt::Key_O)},
                                                              {"Write1", QKeySequence(Qt::CTRL | Qt::Key_S)},
                                                              {"Exit1", QKeySequence(Qt::CTRL | Qt::Key_Q)}};
    for (const auto& [name, keys] : shortcuts)
        if (auto* action = qobject_cast<QAction*>(view_->Widget(name))) action->setShortcut(keys);
    // "PlotLpt" sits on a page that may not be shown; its key works whichever page is.
    auto* plot = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_P), this);
    plot->setObjectName(QStringLiteral("PlotLptShortcut"));
    connect(plot, &QShortcut::activated, this, [this] {
        const Control& c = form_->operator[](ctl::PlotLpt);
        if (c.Enabled) view_->Dispatch([this] { form_->Click(ctl::PlotLpt); });
    });
    client_->setMinimumSize(form_->ClientWidth, form_->ClientHeight);
    setWindowTitle(QString::fromStdString(form_->Caption));
    setMaximumSize(form_->MaxWidth, form_->MaxHeight + statusBar()->sizeHint().height());
    resize(DesignSize());
    if (const QScreen* screen = QApplication::primaryScreen()) {
        QRect frame(QPoint(0, 0), DesignSize());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    QApplication::instance()->installEventFilter(this);
    // The window's first resize event, which the form counts as its start.
    view_->Dispatch([this] { form_->Resize(WindowState::Normal); });
    FollowLayoutRequest();
    connect(view_, &FormView::Synced, this, [this] { QTimer::singleShot(0, this, &TForm1::FollowLayoutRequest); });
}

TForm1::~TForm1() {
    // The view goes before the form: a text box that loses the focus while the widgets are torn
    // down must not reach a form that is gone.
    QApplication::instance()->removeEventFilter(this);
    delete view_;
}

QSize TForm1::DesignSize() const {
    return QSize(form_->ClientWidth,
                 form_->ClientHeight + menuBar()->sizeHint().height() + statusBar()->sizeHint().height());
}

void TForm1::BuildStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar"));
    bar->setSizeGripEnabled(false);
    const auto add = [bar](const char* name, int stretch) {
        auto* label = new QLabel(bar);
        label->setObjectName(QString::fromLatin1(name));
        bar->addWidget(label, stretch);
        return label;
    };
    statusInstrument_ = add("StatusInstrument", 0);
    statusState_ = add("StatusState", 0);
    statusProgress_ = add("StatusProgress", 1);
    statusFile_ = add("StatusFile", 1);
    connect(view_, &FormView::Synced, this, &TForm1::ShowStatus);
    ShowStatus();
}

void TForm1::ShowStatus() {
    const StatusTexts& texts = form_->Comforts.Status().Texts();
    // An empty part gives its width to the others, so a long reason shows whole beside "Idle";
    // the tooltip holds it too, for a text longer than the bar.
    const auto show = [](QLabel* label, const std::string& text) {
        const QString q = QString::fromStdString(text);
        label->setVisible(!q.isEmpty());
        if (label->text() == q) return;
        label->setText(q);
        label->setToolTip(q);
    };
    show(statusInstrument_, texts.Instrument);
    show(statusState_, texts.State);
    show(statusProgress_, texts.Progress);
    show(statusFile_, texts.File);
    if (form_->Comforts.PruneDue()) QTimer::singleShot(0, this, [this] { form_->Comforts.PruneIfDue(); });
}

bool TForm1::CursorKeyPressed(const QKeyEvent* event) {
    // Text boxes and lists keep their own arrow keys.
    const QWidget* focus = QApplication::focusWidget();
    if (qobject_cast<const QLineEdit*>(focus) || qobject_cast<const QComboBox*>(focus) ||
        qobject_cast<const QAbstractItemView*>(focus))
        return false;
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (mods != Qt::NoModifier && mods != Qt::ShiftModifier) return false;
    CursorKey key;
    switch (event->key()) {
        case Qt::Key_Left: key = CursorKey::Left; break;
        case Qt::Key_Right: key = CursorKey::Right; break;
        case Qt::Key_Home: key = CursorKey::Home; break;
        case Qt::Key_End: key = CursorKey::End; break;
        default: return false;
    }
    const bool shift = mods == Qt::ShiftModifier;
    view_->Dispatch([&] { form_->CursorKeyDown(key, shift); });
    return true;
}

void TForm1::closeEvent(QCloseEvent* event) {
    // An unsaved spectrum or a running acquisition is asked about first.
    if (!form_->MayClose()) {
        event->ignore();
        return;
    }
    // Closing ends the program with no further word to the instrument: no poll tick either.
    QMainWindow::closeEvent(event);
    if (!event->isAccepted()) return;
    view_->StopTimers();
    form_->Remembering.Save();
}

void TForm1::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange) return;
    const auto* change = static_cast<QWindowStateChangeEvent*>(event);
    const WindowState previous = StateOf(change->oldState());
    const WindowState now = StateOf(windowState());
    // A minimized window keeps its layout; nothing of it is seen until it comes back.
    if (previous == now || now == WindowState::Minimized) return;
    // The form picks its layout by the state the window leaves. Coming back from minimized, the
    // window may return maximized or normal whatever the layout in force: name the state whose
    // leaving selects the layout of the state the window returns to.
    WindowState leaving = previous;
    const bool large = now == WindowState::Maximized;
    if (previous == WindowState::Minimized && form_->View.LargeLayout() != large)
        leaving = large ? WindowState::Normal : WindowState::Maximized;
    view_->Dispatch([&] { form_->Resize(leaving); });
    UpdateAnchors();
}

void TForm1::UpdateAnchors() {
    // Right-anchored controls follow the right edge; beside the large plot they never stand
    // over it, also on a screen too small for the whole maximized window.
    const int besideLargePlot = 1050 + 8 - 536;
    int shift = std::max(0, client_->width() - form_->ClientWidth);
    if (form_->View.LargeLayout()) shift = std::max(shift, besideLargePlot);
    view_->SetAnchorShift(shift);
}

void TForm1::FollowLayoutRequest() {
    const std::optional<bool> large = form_->Remembering.TakeLayoutRequest();
    if (!large) return;
    setWindowState(*large ? windowState() | Qt::WindowMaximized : windowState() & ~Qt::WindowMaximized);
}

void TForm1::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    // A fixed border: the normal window keeps its design size; only maximizing makes it larger.
    // A window manager may send the maximized size before the new state, so the state is looked
    // at once the events of this change have arrived.
    QTimer::singleShot(0, this, [this] {
        if (StateOf(windowState()) == WindowState::Normal && size() != DesignSize()) resize(DesignSize());
    });
    UpdateAnchors();
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == this && CursorKeyPressed(static_cast<QKeyEvent*>(event)))
        return true;
    // The form's wheel events take the wheel over any of its controls, the plot included; the
    // toolkit would hand a wheel sent to a control to that control alone.
    if (event->type() != QEvent::Wheel || !watched->isWidgetType() || static_cast<QWidget*>(watched)->window() != this)
        return QMainWindow::eventFilter(watched, event);
    const int delta = static_cast<QWheelEvent*>(event)->angleDelta().y();
    if (delta != 0) view_->Dispatch([&] { form_->MouseWheel(delta < 0); });
    return true;
}

void TForm1::mousePressEvent(QMouseEvent* event) {
    MouseButton button = MouseButton::Left;
    if (event->button() == Qt::RightButton) button = MouseButton::Right;
    if (event->button() == Qt::MiddleButton) button = MouseButton::Middle;
    const QPoint p = client_->mapFrom(this, event->position().toPoint());
    view_->Dispatch([&] { form_->MouseDown(form_->Name(), button, p.x(), p.y()); });
}

}  // namespace ztmca
