#pragma once

#include <string>

class TControl;

// A form's window on the platform. The backend creates it filled from the form and its controls
// (see TBackend::CreateNativeWindow) and reports raw input to the form (TForm::Handle...). The
// form is the truth: this only mirrors it.
class TNativeWindow {
public:
    virtual ~TNativeWindow() = default;

    // Shows the window as the program was started (minimized: at its first restore) and
    // activates it where the platform lets a program do so. The form hears of the activation
    // through HandleActivate, before this returns on some platforms, later on others.
    virtual void Show() = 0;
    virtual void Hide() = 0;

    // The control's caption, size or enabled state changed: the window holds the new state
    // before this returns. A desktop paints a label's at once; a page's is painted with the
    // browser's next frame, once the handler has returned.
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
