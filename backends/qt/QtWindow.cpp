#include "QtWindow.h"

#include "QtAnnouncementAccessible.h"
#include "QtColors.h"
#include "QtFonts.h"
#include "QtKeyboardLayout.h"
#include "QtLabelAccessible.h"
#include "components/TButton.h"
#include "components/TForm.h"
#include "components/SystemCalls.h"
#include "components/TLabel.h"

#include <QCloseEvent>
#include <QPainter>
#include <QPushButton>
#include <QWindow>

#include <algorithm>

namespace {

// A fixed dialog frame whose caption has a close box only. As a dialog without a parent, Qt makes
// it transient for the application's hidden leader window, which the window managers that read
// the type or the owner take for a dialog's frame.
constexpr Qt::WindowFlags kFrame =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
constexpr Qt::WindowStates kRefusedStates = Qt::WindowMaximized | Qt::WindowFullScreen;

} // namespace

QtWindow::QtWindow(TForm& form, QtFonts& fonts, QtKeyboardLayout& keyboard)
    : QWidget(nullptr, kFrame), form_(form), fonts_(fonts), keyboard_(keyboard)
{
    setWindowTitle(QString::fromStdString(form.Caption()));
    setFixedSize(form.ClientWidth(), form.ClientHeight());
    move(form.Left(), form.Top());
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setAttribute(Qt::WA_OpaquePaintEvent); // paintEvent fills every pixel
    installEventFilter(this);
    for (TControl* control : form.Controls()) {
        if (auto* button = dynamic_cast<TButton*>(control))
            AddButton(*button);
    }
    AddAccessibles();
    // QWidget adds a window menu to every caption with a close box; the native window, made now
    // and so before it is mapped, gets the frame as it is.
    create();
    windowHandle()->setFlags(kFrame);
}

QtWindow::~QtWindow()
{
    for (const QAccessible::Id id : registered_)
        QAccessible::deleteAccessibleInterface(id);
}

// Made with the window, so that its first announcement already has somewhere to go, whether or
// not a screen reader has looked inside yet.
void QtWindow::AddAccessibles()
{
    for (const TControl* control : form_.Controls()) {
        const auto button =
            std::find_if(buttons_.begin(), buttons_.end(), [&](const Button& b) { return b.control == control; });
        if (button != buttons_.end()) {
            accessibleChildren_.push_back(QAccessible::queryAccessibleInterface(button->widget));
        } else if (const auto* label = dynamic_cast<const TLabel*>(control)) {
            auto* accessible = new QtLabelAccessible(*label, *this);
            Register(accessible);
            labelAccessibles_.push_back({label, accessible});
            accessibleChildren_.push_back(accessible);
        }
    }
    for (std::size_t slot = 0; slot < AnnouncementSlots::kSlots; ++slot) {
        auto* announcement = new QtAnnouncementAccessible(*this, announcementSlots_, slot);
        Register(announcement);
        announcements_.push_back(announcement);
        accessibleChildren_.push_back(announcement);
    }
}

void QtWindow::Register(QAccessibleInterface* accessible)
{
    registered_.push_back(QAccessible::registerAccessibleInterface(accessible));
}

void QtWindow::AddButton(TButton& button)
{
    auto* widget = new QPushButton(this);
    // The form decides who has the focus; Qt must not move it on a click or a Tab.
    widget->setFocusPolicy(Qt::NoFocus);
    // Not Qt's default button: its look would hide the focus, which the styles draw the same way.
    widget->setAutoDefault(false);
    widget->setAttribute(Qt::WA_InputMethodEnabled, false);
    widget->installEventFilter(this);
    connect(widget, &QPushButton::clicked, this, [this, &button] { form_.HandleMouseClick(button); });
    buttons_.push_back({&button, widget});
    SyncButton(buttons_.back());
    MakeCaptionReadable(buttons_.back());
}

// The style draws the caption from the palette, whichever source it came from: the desktop's
// theme, the GTK theme read or Qt's own.
void QtWindow::MakeCaptionReadable(const Button& button)
{
    button.widget->setPalette(ReadableButtonText(palette()));
}

void QtWindow::SyncButton(const Button& button)
{
    button.widget->setText(QString::fromStdString(button.control->Caption()));
    button.widget->setFont(fonts_.Font(button.control->Font()));
    button.widget->setGeometry(button.control->Left(), button.control->Top(), button.control->Width(),
                               button.control->Height());
    button.widget->setEnabled(button.control->Enabled());
}

void QtWindow::Show()
{
    show();
    activateWindow();
}

void QtWindow::Hide()
{
    hide();
}

void QtWindow::ControlChanged(TControl& control)
{
    for (const Button& button : buttons_) {
        if (button.control == &control) {
            SyncButton(button);
            return;
        }
    }
    // Left and top stay put while the width follows the caption: repaint to the right edge, now
    // rather than on a later pass of the event loop, so that a key shows as soon as it is judged.
    repaint(control.Left(), control.Top(), width() - control.Left(), control.Height());
    if (QtLabelAccessible* accessible = AccessibleOf(control))
        accessible->CaptionChanged();
}

// A label's own text events are not enough: Orca presents none for a label. Each announcement
// is a new notification in its slot: a reader that keeps the names it has read (Debian 13's Orca)
// would speak a slot's old text again, and an event telling it of the new name doubles the events
// of a fast run, of which Debian 12's Orca then drops some as a flood.
void QtWindow::Announce(const std::string& said)
{
    const std::size_t slot = announcementSlots_.Add(said, GetTickCount());
    QtAnnouncementAccessible* const old = announcements_[slot];
    auto* fresh = new QtAnnouncementAccessible(*this, announcementSlots_, slot);
    const QAccessible::Id oldId = QAccessible::uniqueId(old);
    std::replace(registered_.begin(), registered_.end(), oldId, QAccessible::registerAccessibleInterface(fresh));
    std::replace(accessibleChildren_.begin(), accessibleChildren_.end(), static_cast<QAccessibleInterface*>(old),
                 static_cast<QAccessibleInterface*>(fresh));
    announcements_[slot] = fresh;
    QAccessible::deleteAccessibleInterface(oldId);
    fresh->Announced();
}

QtLabelAccessible* QtWindow::AccessibleOf(const TControl& control) const
{
    for (const LabelAccessible& label : labelAccessibles_) {
        if (label.control == &control)
            return label.accessible;
    }
    return nullptr;
}

void QtWindow::FocusChanged()
{
    const TWinControl* active = form_.ActiveControl();
    for (const Button& button : buttons_) {
        if (button.control == active) {
            // As if by Tab, so that the style draws the focus frame whatever moved the focus,
            // also when the window becomes active only later.
            setAttribute(Qt::WA_KeyboardFocusChange);
            button.widget->setFocus(Qt::TabFocusReason);
            return;
        }
    }
    setFocus(Qt::OtherFocusReason);
}

bool QtWindow::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        form_.HandleActivate();
    return QWidget::event(event);
}

bool QtWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)
        return ForwardKey(event);
    return QWidget::eventFilter(watched, event);
}

bool QtWindow::ForwardKey(QEvent* event)
{
    const auto* key = static_cast<QKeyEvent*>(event);
    // Held keys repeat as key-downs only, as on the platform the drill was made for.
    if (event->type() == QEvent::KeyRelease && key->isAutoRepeat())
        return true;
    const auto code = VirtualKeyCode(*key, keyboard_.LetterKeysFor(*key));
    if (!code)
        return true;
    const TShiftState shift = ShiftStateOf(key->modifiers());
    if (event->type() == QEvent::KeyPress)
        form_.HandleKeyDown(*code, shift);
    else
        form_.HandleKeyUp(*code, shift);
    return true;
}

void QtWindow::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), ToQColor(form_.Color()));
    for (const TControl* control : form_.Controls()) {
        const auto* label = dynamic_cast<const TLabel*>(control);
        if (!label)
            continue;
        const QRect bounds(label->Left(), label->Top(), label->Width(), label->Height());
        if (!bounds.intersects(event->rect()))
            continue;
        const QColor background = ToQColor(label->Color());
        painter.fillRect(bounds, background);
        painter.setFont(fonts_.Font(label->Font()));
        painter.setPen(ReadableOn(ToQColor(label->Font().Color), background));
        painter.drawText(bounds.left(), bounds.top() + fonts_.Metrics(label->Font()).ascent(),
                         QString::fromStdString(label->Caption()));
    }
    // The keymap waits for the server: read from the event loop once the window is drawn as the
    // active one, so that neither its first frame nor the focus that its activation draws waits
    // for it. No key reaches the window before it is active.
    if (!keymapRequested_ && isActiveWindow()) {
        keymapRequested_ = true;
        const auto readKeymap = [this] { keyboard_.ReadX11Keymap(); };
        QMetaObject::invokeMethod(this, readKeymap, Qt::QueuedConnection);
    }
}

// The frame offers no maximize and no full screen, and the window refuses them from whoever asks:
// a window manager's own menu or key, or Qt's decoration on Wayland.
void QtWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::WindowStateChange && (windowState() & kRefusedStates))
        setWindowState(windowState() & ~kRefusedStates);
    // The application's palette changed: the desktop's colours did.
    if (event->type() == QEvent::PaletteChange) {
        for (const Button& button : buttons_)
            MakeCaptionReadable(button);
    }
    QWidget::changeEvent(event);
}

void QtWindow::closeEvent(QCloseEvent* event)
{
    // The form decides; when it closes, the program ends and hides this window itself.
    event->ignore();
    form_.HandleCloseRequest();
}
