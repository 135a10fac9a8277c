#include "TLabel.h"

#include "TApplication.h"

TLabel::TLabel(TForm& parent) : TControl(parent)
{
    AdjustSize();
}

void TLabel::AdjustSize()
{
    // An empty caption keeps the label one blank wide, so its background still shows.
    Resize(Application->Backend().MeasureText(Font(), Caption().empty() ? " " : Caption()));
}
