/*
 * Joins the form's tab order on creation, ignores keys by default and reports when it is being
 * disabled.
 */
#include "TWinControl.h"

#include "TForm.h"

TWinControl::TWinControl(TForm& parent) : TControl(parent)
{
    parent.AddToTabOrder(*this);
}

bool TWinControl::DialogKey(Word, TShiftState)
{
    return false;
}

void TWinControl::KeyDown(Word, TShiftState) {}

void TWinControl::KeyUp(Word, TShiftState) {}

void TWinControl::Disabling()
{
    Parent().ControlDisabling(*this);
}
