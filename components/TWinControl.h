#pragma once

#include "TControl.h"

// A control that can hold the keyboard focus.
class TWinControl : public TControl {
public:
    explicit TWinControl(TForm& parent);

    int TabOrder() const { return tabOrder_; }
    void SetTabOrder(int tabOrder) { tabOrder_ = tabOrder; }

    bool CanFocus() const { return Enabled(); }

    // Keys offered to every control of the form before the focused one gets its key-down.
    // Returns true when the key was acted on, which consumes it.
    virtual bool DialogKey(Word key, TShiftState shift);

    // Keys that arrive while this control holds the focus.
    virtual void KeyDown(Word key, TShiftState shift);
    virtual void KeyUp(Word key, TShiftState shift);
    virtual void FocusLost() {}

protected:
    void Disabling() override;

private:
    int tabOrder_ = 0;
};
