#pragma once

#include "WebKeyMap.h"
#include "components/backend/AnnouncementSlots.h"
#include "components/backend/NativeWindow.h"

#include <emscripten/html5.h>

#include <string>
#include <vector>

class TControl;
class TForm;

// A form as DOM in the page: a box of the client size, with labels as text and buttons as <button>s
// at the design's places in CSS pixels. Every key goes to the form, which applies the focus and
// dialog-key rules; the browser keeps only its own shortcuts.
class WebWindow : public TNativeWindow {
public:
    explicit WebWindow(TForm& form);
    ~WebWindow() override;

    void Show() override;
    void Hide() override;
    void ControlChanged(TControl& control) override;
    void Announce(const std::string& said) override;
    void FocusChanged() override;
    // Once the page's colours are resolved, and again whenever the user's change.
    void MakeTextReadable();

private:
    // The part's place in the page, -1 for none.
    int IndexOf(const TControl* control) const;
    void Update(int index);
    bool BrowserKeepsDefault(const EmscriptenKeyboardEvent& event, bool fromButton) const;

    static EM_BOOL OnKeyDown(int type, const EmscriptenKeyboardEvent* event, void* self);
    static EM_BOOL OnKeyUp(int type, const EmscriptenKeyboardEvent* event, void* self);
    static EM_BOOL OnFocus(int type, const EmscriptenFocusEvent* event, void* self);

    TForm& form_;
    WebKeyMap keys_;
    std::vector<TControl*> parts_; // WindowParts, in the page's order
    AnnouncementSlots announcements_;
};
