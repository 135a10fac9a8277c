#pragma once

#include "TComponent.h"
#include "Types.h"

#include <string>

class TForm;

// A visible part of a form, placed in the form's client pixels.
class TControl : public TComponent {
public:
    explicit TControl(TForm& parent);

    TForm& Parent() const { return parent_; }

    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    void SetBounds(int left, int top, int width, int height);

    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& caption);

    // The platform now measures text otherwise (another density): a control that sizes itself
    // measures again.
    void MeasureAgain();

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);

    // Taken from the form when the control is created, as the platform's controls do.
    const TFont& Font() const { return font_; }
    void SetFont(const TFont& font);
    TColor Color() const { return color_; }
    void SetColor(TColor color);

    // What a screen reader calls the control; its caption when empty.
    const std::string& AccessibleName() const { return accessibleName_; }
    void SetAccessibleName(const std::string& name) { accessibleName_ = name; }

protected:
    // Called before Enabled turns false, so that a focused control can give its focus away.
    virtual void Disabling() {}
    // Caption or font changed: a control that sizes itself measures again.
    virtual void AdjustSize() {}
    // After the window shows the new caption; `before` is the one it replaced.
    virtual void CaptionChanged(const std::string& /*before*/) {}
    // For AdjustSize: sets the size without a change notice of its own.
    void Resize(TSize size);
    void Changed();

private:
    TForm& parent_;
    int left_ = 0;
    int top_ = 0;
    int width_ = 0;
    int height_ = 0;
    std::string caption_;
    bool enabled_ = true;
    TFont font_;
    TColor color_;
    std::string accessibleName_;
};
