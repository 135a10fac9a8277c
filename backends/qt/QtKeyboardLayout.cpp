#include "QtKeyboardLayout.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <qpa/qplatformnativeinterface.h>

#include <xcb/xcb.h>
#include <xkbcommon/xkbcommon-x11.h>

namespace {

// XKB's event kinds that bring a new keymap (xcb/xkb.h cannot be included from C++).
constexpr std::uint8_t kNewKeyboardNotify = 0;
constexpr std::uint8_t kMapNotify = 1;

} // namespace

QtKeyboardLayout::QtKeyboardLayout()
{
    if (QGuiApplication::platformName() == QLatin1String("wayland")) {
        auto* display = static_cast<wl_display*>(
            QGuiApplication::platformNativeInterface()->nativeResourceForIntegration("wl_display"));
        wayland_ = std::make_unique<QtWaylandKeyboard>(display);
    }
}

void QtKeyboardLayout::ReadX11Keymap()
{
    if (wayland_ || connection_)
        return;
    const auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return;
    // Qt has set XKB up on its connection already; this only tells where its events start.
    std::uint16_t major = 0, minor = 0;
    std::uint8_t firstError = 0;
    if (!xkb_x11_setup_xkb_extension(x11->connection(), XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                                     XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, &major, &minor, &xkbFirstEvent_,
                                     &firstError))
        return;
    connection_ = x11->connection();
    ReadKeymap();
    QCoreApplication::instance()->installNativeEventFilter(this);
}

QtKeyboardLayout::~QtKeyboardLayout()
{
    if (connection_)
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

const LetterKeys& QtKeyboardLayout::LetterKeysFor(const QKeyEvent& event) const
{
    if (wayland_)
        return wayland_->Letters();
    if (connection_) {
        // The core key event's state carries the keyboard group in bits 13 and 14.
        const std::size_t group = (event.nativeModifiers() >> 13) & 3;
        return x11Layouts_[group % x11Layouts_.size()];
    }
    // No keymap to read (Qt's other platforms): a key that gives a letter that is not Latin
    // tells that the layout has none.
    static const LetterKeys kLatin{};
    static const LetterKeys kOther = UsLetterPlaces();
    const int key = event.key();
    const bool otherLetter = key < 0x10000 && QChar(key).isLetter() && !(key >= Qt::Key_A && key <= Qt::Key_Z);
    return otherLetter ? kOther : kLatin;
}

void QtKeyboardLayout::ReadKeymap()
{
    xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    const std::int32_t device = xkb_x11_get_core_keyboard_device_id(connection_);
    xkb_keymap* keymap = context && device >= 0
        ? xkb_x11_keymap_new_from_device(context, connection_, device, XKB_KEYMAP_COMPILE_NO_FLAGS)
        : nullptr;
    x11Layouts_ = LetterKeysOfEachLayout(keymap);
    xkb_keymap_unref(keymap);
    xkb_context_unref(context);
}

bool QtKeyboardLayout::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) != xkbFirstEvent_)
        return false;
    // The XKB extension's events share one type; the second byte tells which.
    const std::uint8_t xkbType = event->pad0;
    if (xkbType == kNewKeyboardNotify || xkbType == kMapNotify)
        ReadKeymap();
    return false;
}
