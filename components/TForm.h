#pragma once

#include "TComponent.h"
#include "Types.h"
#include "backend/NativeWindow.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class TButton;
class TControl;
class TWinControl;

// A top-level window with a fixed dialog frame, placed where its design puts it. The form keeps
// the keyboard focus itself (ActiveControl) and applies the dialog-key rules before a key reaches
// the focused control or OnKeyDown, so that every backend behaves alike.
class TForm : public TComponent {
public:
    explicit TForm(TComponent& owner);
    ~TForm() override;

    // The design: read when the window is made, and fixed from then on.
    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& caption) { caption_ = caption; }
    // The outer frame's top-left corner, in screen pixels.
    int Left() const { return left_; }
    int Top() const { return top_; }
    void SetPosition(int left, int top);
    int ClientWidth() const { return clientSize_.Width; }
    int ClientHeight() const { return clientSize_.Height; }
    void SetClientSize(int width, int height) { clientSize_ = {width, height}; }
    TColor Color() const { return color_; }
    void SetColor(TColor color) { color_ = color; }
    // Controls created afterwards start with this font.
    const TFont& Font() const { return font_; }
    void SetFont(const TFont& font) { font_ = font; }

    std::function<void(TObject& sender)> OnShow;
    std::function<void(TObject& sender, Word& key, TShiftState shift)> OnKeyDown;
    std::function<void(TObject& sender, TCloseAction& action)> OnClose;

    // In creation order, which is also the order they are painted in.
    const std::vector<TControl*>& Controls() const { return controls_; }
    // The control holding the keyboard focus; nullptr while the window itself holds it.
    TWinControl* ActiveControl() const { return activeControl_; }
    bool Visible() const { return visible_; }

    void Show();
    void Hide();
    // OnClose decides; closing the main form ends the program.
    void Close();

    // Raw events, reported by the native window.
    // Deactivation needs no event: the form keeps its ActiveControl across it.
    void HandleActivate();
    void HandleKeyDown(Word key, TShiftState shift);
    void HandleKeyUp(Word key, TShiftState shift);
    void HandleMouseClick(TButton& button);
    void HandleCloseRequest();
    // The window measures text otherwise now: at another density, when it moved to another monitor.
    void HandleTextMetricsChanged();

protected:
    template <class T>
    T* Create()
    {
        return Own<T>(*this);
    }

private:
    friend class TControl;
    friend class TLabel;
    friend class TWinControl;
    void AddControl(TControl& control) { controls_.push_back(&control); }
    void AddToTabOrder(TWinControl& control) { tabOrder_.push_back(&control); }
    void ControlChanged(TControl& control);
    void Announce(const std::string& said);
    void ControlDisabling(TWinControl& control);

    bool DialogKey(Word key, TShiftState shift);
    // Whether a control took the focus.
    bool SelectNext(bool forward);
    void Focus(TWinControl* control);

    std::string caption_;
    int left_ = 0;
    int top_ = 0;
    TSize clientSize_;
    TColor color_ = clBtnFace;
    TFont font_;
    std::vector<TControl*> controls_;
    std::vector<TWinControl*> tabOrder_;
    TWinControl* activeControl_ = nullptr;
    bool visible_ = false;
    std::unique_ptr<TNativeWindow> window_;
};
