/*
 * Keeps a control's bounds, text and look, and passes real changes on to its form. The setters
 * here return early on an equal value; otherwise they store it and call Changed. A new caption or
 * font runs AdjustSize first, so the form is told once, with the new size in place.
 */
#include "TControl.h"

#include "TForm.h"

#include <utility>

TControl::TControl(TForm& parent) : parent_(parent), font_(parent.Font()), color_(parent.Color())
{
    parent.AddControl(*this);
}

void TControl::SetBounds(int left, int top, int width, int height)
{
    if (left == left_ && top == top_ && width == width_ && height == height_)
        return;
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    Changed();
}

void TControl::SetCaption(const std::string& caption)
{
    if (caption == caption_)
        return;
    // The old text is kept because CaptionChanged needs both versions.
    const std::string before = std::exchange(caption_, caption);
    AdjustSize();
    Changed();
    CaptionChanged(before);
}

void TControl::MeasureAgain()
{
    const TSize before{width_, height_};
    AdjustSize();
    // A control whose size came out the same sends no notice.
    if (width_ != before.Width || height_ != before.Height)
        Changed();
}

void TControl::SetEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    if (!enabled)
        Disabling();
    enabled_ = enabled;
    Changed();
}

void TControl::SetFont(const TFont& font)
{
    if (font == font_)
        return;
    font_ = font;
    AdjustSize();
    Changed();
}

void TControl::SetColor(TColor color)
{
    if (color == color_)
        return;
    color_ = color;
    Changed();
}

void TControl::Resize(TSize size)
{
    width_ = size.Width;
    height_ = size.Height;
}

void TControl::Changed()
{
    parent_.ControlChanged(*this);
}
