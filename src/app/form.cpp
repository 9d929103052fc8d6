/*
 * Keeps the form's controls in a vector in design order, with a name-to-position map for lookup,
 * and its handlers in a map keyed by control name and event. Operator actions such as Click,
 * EnterText, SelectItem and TimerTick first check that the control is enabled and change its
 * state, then reach Fire. The Set functions change state and fire only for the kinds the toolkit
 * would fire for. Events of the whole form, such as wheel, resize and close, are keyed by the
 * form's own name. Fire is virtual, so a derived form can intercept every handler call.
 */
#include "app/form.h"

#include <cstdio>
#include <stdexcept>
#include <utility>

namespace ztmca {

// host_ is a reference, so the host must outlive the form.
Form::Form(FormHost& host, std::string name, std::string className, std::string caption, int clientWidth,
           int clientHeight)
    : Caption(std::move(caption)),
      ClientWidth(clientWidth),
      ClientHeight(clientHeight),
      host_(host),
      name_(std::move(name)),
      className_(std::move(className)) {}

// index_ compares with std::less<>, so a string_view is looked up without building a std::string.
bool Form::Has(std::string_view name) const { return index_.find(name) != index_.end(); }

Control& Form::operator[](std::string_view name) {
    const auto it = index_.find(name);
    if (it == index_.end()) throw std::out_of_range("no control named " + std::string(name));
    // The reference stays valid only until the next Add, because push_back may reallocate
    // controls_.
    return controls_[it->second];
}

const Control& Form::operator[](std::string_view name) const {
    const auto it = index_.find(name);
    if (it == index_.end()) throw std::out_of_range("no control named " + std::string(name));
    return controls_[it->second];
}

// This is a linear scan, so children come back in design order; the pointers share the same limit
// as references after an Add.
std::vector<const Control*> Form::Children(std::string_view parent) const {
    std::vector<const Control*> out;
    for (const Control& c : controls_)
        if (c.Parent == parent) out.push_back(&c);
    return out;
}

Control& Form::Add(ControlKind kind, std::string name, std::string parent, std::string text, int left, int top,
                   int width, int height) {
    // The duplicate check comes before any change, so index_ and controls_ stay in step.
    if (Has(name)) throw std::logic_error("duplicate control " + name);
    Control c;
    c.Kind = kind;
    c.Name = std::move(name);
    c.Parent = std::move(parent);
    c.Text = std::move(text);
    c.Left = left;
    c.Top = top;
    c.Width = width;
    c.Height = height;
    // The index recorded is the position the control is about to take: the first control gets 0,
    // the second 1.
    index_.emplace(c.Name, controls_.size());
    controls_.push_back(std::move(c));
    return controls_.back();
}

// Each name and event pair holds one handler; binding again replaces the earlier one.
void Form::On(std::string_view name, Event event, Handler handler) {
    handlers_[HandlerKey{std::string(name), event}] = std::move(handler);
}

void Form::On(std::string_view name, Event event, std::function<void()> handler) {
    // Adapts a handler that takes no arguments by ignoring the EventArgs.
    On(name, event, Handler([h = std::move(handler)](const EventArgs&) { h(); }));
}

void Form::Fire(std::string_view name, Event event, const EventArgs& args) {
    // The transparent HandlerLess lets a view key find a stored key without copying the name. A
    // pair with no handler bound does nothing.
    const auto it = handlers_.find(HandlerKeyView{name, event});
    if (it != handlers_.end()) it->second(args);
}

void Form::UncheckSiblings(const Control& radio) {
    // Only radio buttons with the same Parent are cleared, and the button itself is skipped by
    // address. Their Checked is set directly, so none of their handlers run.
    for (Control& c : controls_)
        if (&c != &radio && c.Kind == ControlKind::RadioButton && c.Parent == radio.Parent) c.Checked = false;
}

void Form::Click(std::string_view name) {
    Control& c = (*this)[name];
    if (!c.Enabled) return;
    switch (c.Kind) {
        case ControlKind::CheckBox:
            // SetChecked always sees a change here and fires Click itself, so returning avoids
            // running the handler twice.
            SetChecked(name, !c.Checked);
            return;
        case ControlKind::RadioButton:
            if (!c.Checked) {
                SetChecked(name, true);
                return;
            }
            // An already-checked radio button changes nothing but still reaches Fire below, so its
            // handler runs again.
            break;
        case ControlKind::MenuItem:
            if (c.Checkable) c.Checked = !c.Checked;
            break;
        default:
            break;
    }
    Fire(name, Event::Click);
}

void Form::EnterText(std::string_view name, std::string_view text) {
    Control& c = (*this)[name];
    // SetText fires Change only for an edit box and only when the text differs.
    if (!c.Enabled || c.ReadOnly) return;
    SetText(name, text);
}

void Form::SelectItem(std::string_view name, int index) {
    Control& c = (*this)[name];
    if (!c.Enabled) return;
    if (c.Kind == ControlKind::ColorBox) {
        // An index outside the colour list is ignored, and no event fires.
        if (index < 0 || index >= static_cast<int>(c.ItemColours.size())) return;
        c.ItemIndex = index;
        c.Color = c.ItemColours[index];
        Fire(name, Event::Change);
        return;
    }
    if (c.Kind == ControlKind::RadioGroup) {
        // This fires Click, not Change, and only when the index differs.
        SetItemIndex(name, index);
        return;
    }
    c.ItemIndex = index;
    // For other kinds, Change fires even when the index is unchanged.
    Fire(name, Event::Change);
}

void Form::MouseDown(std::string_view name, MouseButton button, int x, int y, bool shift, bool ctrl) {
    EventArgs args;
    args.Button = button;
    args.X = x;
    args.Y = y;
    args.Shift = shift;
    args.Ctrl = ctrl;
    // Only MouseDown carries Shift and Ctrl. The other pointer events leave them false.
    Fire(name, Event::MouseDown, args);
}

// A move always reports the left button.
void Form::MouseMove(std::string_view name, int x, int y) { FirePointer(name, Event::MouseMove, MouseButton::Left, x, y); }

void Form::MouseUp(std::string_view name, MouseButton button, int x, int y) {
    FirePointer(name, Event::MouseUp, button, x, y);
}

void Form::DoubleClick(std::string_view name, MouseButton button, int x, int y) {
    FirePointer(name, Event::DoubleClick, button, x, y);
}

void Form::FirePointer(std::string_view name, Event event, MouseButton button, int x, int y) {
    EventArgs args;
    args.Button = button;
    args.X = x;
    args.Y = y;
    Fire(name, event, args);
}

// Handlers for form-level events must be bound under the form's name (name_).
void Form::MouseWheel(bool down) { Fire(name_, down ? Event::MouseWheelDown : Event::MouseWheelUp); }

void Form::Resize(WindowState previous) {
    EventArgs args;
    args.Previous = previous;
    Fire(name_, Event::Resize, args);
}

void Form::Paint(std::string_view name) { Fire(name, Event::Paint); }

void Form::TimerTick(std::string_view name) {
    // An unknown name throws here, before the Enabled check.
    if ((*this)[name].Enabled) Fire(name, Event::Timer);
}

void Form::Close() { Fire(name_, Event::Close); }

void Form::Leave(std::string_view name) { Fire(name, Event::Exit); }

void Form::SetChecked(std::string_view name, bool checked) {
    Control& c = (*this)[name];
    // Enabled is not checked, so handlers can change disabled controls. No change means no
    // handler.
    if (c.Checked == checked) return;
    c.Checked = checked;
    if (checked && c.Kind == ControlKind::RadioButton) UncheckSiblings(c);
    // A radio button that loses its check runs no handler; one that gains it does.
    if (c.Kind == ControlKind::RadioButton && !checked) return;
    Fire(name, Event::Click);
}

// Sets Checked even when it is already set, and fires nothing.
void Form::CheckWithoutHandler(std::string_view name) {
    Control& c = (*this)[name];
    c.Checked = true;
    if (c.Kind == ControlKind::RadioButton) UncheckSiblings(c);
}

void Form::SetText(std::string_view name, std::string_view text) {
    Control& c = (*this)[name];
    if (c.Text == text) return;
    c.Text.assign(text);
    if (c.Kind == ControlKind::Edit) Fire(name, Event::Change);
}

// The longest int64 takes 20 characters with its sign, leaving 27 for the suffix before snprintf
// cuts it short. For example, 512 with "ch" gives "512ch".
void Form::SetNumber(std::string_view name, std::int64_t value, const char* suffix) {
    char text[48];
    std::snprintf(text, sizeof text, "%lld%s", static_cast<long long>(value), suffix);
    SetText(name, text);
}

void Form::SetItemIndex(std::string_view name, int index) {
    Control& c = (*this)[name];
    if (c.ItemIndex == index) return;
    c.ItemIndex = index;
    // Only a radio group runs a handler; other kinds just store the index.
    if (c.Kind == ControlKind::RadioGroup) Fire(name, Event::Click);
}

void Form::SetColour(std::string_view name, Colour colour) {
    Control& c = (*this)[name];
    c.Color = colour;
    // ItemIndex becomes the first item of that colour, or -1 when no item has it. No event fires.
    c.ItemIndex = -1;
    for (std::size_t i = 0; i < c.ItemColours.size(); ++i) {
        if (c.ItemColours[i] == colour) {
            c.ItemIndex = static_cast<int>(i);
            return;
        }
    }
}

// The base form has no pictures; derived forms override this.
const Bitmap* Form::Canvas(std::string_view) const { return nullptr; }

void Form::SayWhy(std::string_view why) {
    why_.assign(why);
    // WhySaid receives the stored copy, which stays valid after the caller's view goes.
    WhySaid(why_);
}

void Form::SelectField(std::string_view name) { selectedField_.assign(name); }

// Taking the name clears it, so each selection is handed out once; it is empty when none is
// pending.
std::string Form::TakeSelectedField() { return std::exchange(selectedField_, {}); }

}  // namespace ztmca
