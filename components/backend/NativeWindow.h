#pragma once

#include <string>

class TControl;

// A form's window on the platform. The backend creates it hidden, filled from the form and its
// controls, and reports raw input to the form (TForm::Handle...). The form is the truth: this
// only mirrors it.
class TNativeWindow {
public:
    virtual ~TNativeWindow() = default;

    virtual void Show() = 0;
    virtual void Hide() = 0;

    // The control's caption, size or enabled state changed: show the new state before returning.
    virtual void ControlChanged(TControl& control) = 0;

    // Has screen readers say `said` once, as a notification of the window's: one notification on
    // each path the platform's readers take, never two for one text on the same path. A reader
    // that reads the text after its notification finds it as AnnouncementSlots keeps it (a slot
    // of its own, for AnnouncementSlots::kReadableMs); then the window shows no trace of it.
    virtual void Announce(const std::string& said) = 0;

    // The form moved its focus (TForm::ActiveControl, nullptr for the window itself); the
    // platform's keyboard focus and focus cue follow.
    virtual void FocusChanged() = 0;
};
