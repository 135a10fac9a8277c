#pragma once

#include "components/backend/AnnouncementSlots.h"
#include "components/backend/NativeWindow.h"

#include <QAccessible>
#include <QWidget>

#include <string>
#include <vector>

class QPushButton;
class QtAnnouncementAccessible;
class QtFonts;
class QtKeyboardLayout;
class QtLabelAccessible;
class TButton;
class TForm;

// A form on screen: a fixed-size top-level window with only a close button. Labels are painted
// from the form's objects; buttons are real push buttons. Every key goes to the form, which
// applies the focus and dialog-key rules; Qt's own Tab and default-button handling never see one.
class QtWindow : public QWidget, public TNativeWindow {
public:
    QtWindow(TForm& form, QtFonts& fonts, QtKeyboardLayout& keyboard);
    ~QtWindow() override;

    void Show() override;
    void Hide() override;
    void ControlChanged(TControl& control) override;
    void FocusChanged() override;
    void Announce(const std::string& said) override;

    // What a screen reader sees inside the window, in the order of the form's controls, and
    // last the notifications of what the window announces, one for each slot, each replaced by a
    // new one when its slot is given a new announcement. Made with the window.
    const std::vector<QAccessibleInterface*>& AccessibleChildren() const { return accessibleChildren_; }

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    struct Button {
        TButton* control;
        QPushButton* widget;
    };
    void AddButton(TButton& button);
    void SyncButton(const Button& button);
    void MakeCaptionReadable(const Button& button);
    bool ForwardKey(QEvent* event);
    void AddAccessibles();
    void Register(QAccessibleInterface* accessible);

    struct LabelAccessible {
        const TControl* control;
        QtLabelAccessible* accessible;
    };
    QtLabelAccessible* AccessibleOf(const TControl& control) const;

    TForm& form_;
    QtFonts& fonts_;
    QtKeyboardLayout& keyboard_;
    bool keymapRequested_ = false;
    std::vector<Button> buttons_;
    // The parts below are owned by Qt's registry, under these ids.
    std::vector<QAccessible::Id> registered_;
    std::vector<LabelAccessible> labelAccessibles_;
    AnnouncementSlots announcementSlots_;
    std::vector<QtAnnouncementAccessible*> announcements_; // one for each slot
    std::vector<QAccessibleInterface*> accessibleChildren_;
};
