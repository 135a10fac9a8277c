#pragma once

#include "TWinControl.h"

#include <functional>

// A push button. Clicked by the mouse, by Space released while it holds the focus, and, as the
// form's default button, by Enter wherever the focus is. A disabled button takes no clicks, no
// keys and no focus.
class TButton : public TWinControl {
public:
    explicit TButton(TForm& parent);

    bool Default() const { return default_; }
    void SetDefault(bool isDefault) { default_ = isDefault; }

    std::function<void(TObject& sender)> OnClick;

    void Click();

    bool DialogKey(Word key, TShiftState shift) override;
    void KeyDown(Word key, TShiftState shift) override;
    void KeyUp(Word key, TShiftState shift) override;
    void FocusLost() override;

private:
    bool default_ = false;
    bool spaceDown_ = false;
};
