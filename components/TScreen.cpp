/*
 * Forms add and remove themselves here, so the screen must outlive them all.
 */
#include "TScreen.h"

TScreen* Screen = nullptr;

TScreen::TScreen()
{
    Screen = this;
}

TScreen::~TScreen()
{
    Screen = nullptr;
}

void TScreen::AddForm(TForm& form)
{
    forms_.push_back(&form);
}

void TScreen::RemoveForm(TForm& form)
{
    std::erase(forms_, &form);
}
