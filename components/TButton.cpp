/*
 * Turns Enter, Space and mouse clicks into OnClick, all through Click, which ignores a disabled
 * button.
 */
#include "TButton.h"

TButton::TButton(TForm& parent) : TWinControl(parent) {}

void TButton::Click()
{
    if (Enabled() && OnClick)
        OnClick(*this);
}

bool TButton::DialogKey(Word key, TShiftState shift)
{
    if (key != vk::Return || !shift.Empty() || !default_ || !Enabled())
        return false;
    Click();
    return true;
}

void TButton::KeyDown(Word key, TShiftState)
{
    if (key == vk::Space)
        spaceDown_ = true;
}

void TButton::KeyUp(Word key, TShiftState)
{
    if (key != vk::Space || !spaceDown_)
        return;
    spaceDown_ = false;
    Click();
}

void TButton::FocusLost()
{
    // Losing focus between press and release cancels the click.
    spaceDown_ = false;
}
