/*
 * Sits between the native window and the controls. Raw events come in through the Handle methods,
 * and key and mouse handlers run inside the application's HandleEvent, so their errors are shown
 * there. Keys pass DialogKey before the active control or OnKeyDown sees them. Focus changes go
 * through Focus, and control changes are forwarded to the window once it exists.
 */
#include "TForm.h"

#include "TApplication.h"
#include "TButton.h"
#include "TScreen.h"

#include <algorithm>

TForm::TForm(TComponent&)
{
    Screen->AddForm(*this);
}

TForm::~TForm()
{
    // The native window mirrors the controls, so it goes before they do.
    window_.reset();
    Screen->RemoveForm(*this);
}

void TForm::SetPosition(int left, int top)
{
    left_ = left;
    top_ = top;
}

void TForm::Show()
{
    if (visible_)
        return;
    // Made on the first Show and kept through Hide, so a later Show reuses it.
    if (!window_)
        window_ = Application->Backend().CreateNativeWindow(*this);
    visible_ = true;
    if (OnShow)
        OnShow(*this);
    window_->Show();
}

void TForm::Hide()
{
    if (!visible_)
        return;
    visible_ = false;
    window_->Hide();
}

void TForm::Close()
{
    // Without a handler, or if it leaves the action alone, the close goes ahead; caNone cancels
    // it.
    TCloseAction action = TCloseAction::caHide;
    if (OnClose)
        OnClose(*this, action);
    if (action == TCloseAction::caNone)
        return;
    if (Application->MainForm() == this)
        Application->Terminate();
    else
        Hide();
}

void TForm::HandleActivate()
{
    // With no control recorded, the focus goes to the first that can take it, else the window;
    // either way the window system is told, or the window may be left with no keyboard focus.
    if (!activeControl_ && SelectNext(true))
        return;
    if (window_)
        window_->FocusChanged();
}

void TForm::HandleKeyDown(Word key, TShiftState shift)
{
    Application->HandleEvent([&] {
        if (DialogKey(key, shift))
            return;
        if (activeControl_) {
            activeControl_->KeyDown(key, shift);
        } else if (OnKeyDown) {
            // OnKeyDown takes the key by reference; a change it makes stays in this copy.
            Word handlerKey = key;
            OnKeyDown(*this, handlerKey, shift);
        }
    });
}

void TForm::HandleKeyUp(Word key, TShiftState shift)
{
    Application->HandleEvent([&] {
        if (activeControl_)
            activeControl_->KeyUp(key, shift);
    });
}

void TForm::HandleMouseClick(TButton& button)
{
    Application->HandleEvent([&] {
        // Checked before Focus, so a disabled button cannot take the focus from another control.
        if (!button.CanFocus())
            return;
        Focus(&button);
        button.Click();
    });
}

void TForm::HandleCloseRequest()
{
    Application->HandleEvent([&] { Close(); });
}

void TForm::HandleTextMetricsChanged()
{
    for (TControl* control : controls_)
        control->MeasureAgain();
}

bool TForm::DialogKey(Word key, TShiftState shift)
{
    if (key == vk::Tab) {
        if (shift.Contains(ssCtrl) || shift.Contains(ssAlt))
            return false;
        SelectNext(!shift.Contains(ssShift));
        // Tab is consumed even when no control can take the focus.
        return true;
    }
    // The four arrow codes run from 37 to 40, so one range covers them; Left and Up go backward.
    if (key >= vk::Left && key <= vk::Down) {
        // Arrows move between controls, never out of them to the window.
        if (!activeControl_)
            return false;
        SelectNext(key == vk::Right || key == vk::Down);
        return true;
    }
    // Asks controls in creation order, not tab order, and stops at the first that acts on the key.
    return std::any_of(tabOrder_.begin(), tabOrder_.end(),
                       [&](TWinControl* control) { return control->DialogKey(key, shift); });
}

bool TForm::SelectNext(bool forward)
{
    // Sorts a copy, since tabOrder_ must stay in creation order; the stable sort lets that order
    // settle equal TabOrder values.
    std::vector<TWinControl*> order = tabOrder_;
    std::stable_sort(order.begin(), order.end(),
                     [](const TWinControl* a, const TWinControl* b) { return a->TabOrder() < b->TabOrder(); });
    if (!forward)
        std::reverse(order.begin(), order.end());
    // Start after the focused control and wrap round; the focused one itself comes last.
    auto start = std::find(order.begin(), order.end(), activeControl_);
    // With A, B, C and the focus on B, this gives C, A, B; going backward, the reversed C, B, A
    // becomes A, C, B.
    if (start != order.end())
        std::rotate(order.begin(), start + 1, order.end());
    const auto next = std::find_if(order.begin(), order.end(), [](TWinControl* c) { return c->CanFocus(); });
    if (next == order.end())
        return false;
    Focus(*next);
    return true;
}

void TForm::Focus(TWinControl* control)
{
    if (control == activeControl_)
        return;
    TWinControl* previous = activeControl_;
    // Recorded before FocusLost runs, so ActiveControl already names the new holder there.
    activeControl_ = control;
    if (previous)
        previous->FocusLost();
    if (window_)
        window_->FocusChanged();
}

void TForm::ControlChanged(TControl& control)
{
    if (window_)
        window_->ControlChanged(control);
}

void TForm::Announce(const std::string& said)
{
    if (window_)
        window_->Announce(said);
}

void TForm::ControlDisabling(TWinControl& control)
{
    // The focus falls back to the window, not to the next control.
    if (activeControl_ == &control)
        Focus(nullptr);
}
