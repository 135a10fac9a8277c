#include "TLabel.h"

#include "TApplication.h"
#include "TForm.h"

TLabel::TLabel(TForm& parent) : TControl(parent)
{
    AdjustSize();
}

void TLabel::AdjustSize()
{
    // An empty caption keeps the label one blank wide, so its background still shows.
    Resize(Application->Backend().MeasureText(Font(), Caption().empty() ? " " : Caption()));
}

void TLabel::CaptionChanged(const std::string& before)
{
    if (!Announcement)
        return;
    if (const std::string said = Announcement(before, Caption()); !said.empty())
        Parent().Announce(said);
}
