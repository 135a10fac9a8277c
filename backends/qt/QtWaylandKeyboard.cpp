/*
 * Follows a compositor's seat to its keyboard through a chain of listeners: the registry announces
 * the seat, the seat's capabilities make or release the keyboard, and the keyboard's events
 * deliver the keymap and the group. Each listener gets the object as its data pointer, through
 * which the static callbacks reach it. Keymap and group arrive separately and are stored
 * separately; Letters() combines the latest of both on each call.
 */
#include "QtWaylandKeyboard.h"

#include <wayland-client-protocol.h>

#include <algorithm>
#include <cstring>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// The events of the seat and the keyboard that only Qt's own objects need.
void OnSeatName(void*, wl_seat*, const char*) {}
void OnGlobalRemove(void*, wl_registry*, std::uint32_t) {}
void OnEnter(void*, wl_keyboard*, std::uint32_t, wl_surface*, wl_array*) {}
void OnLeave(void*, wl_keyboard*, std::uint32_t, wl_surface*) {}
void OnKey(void*, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t) {}
void OnRepeatInfo(void*, wl_keyboard*, std::int32_t, std::int32_t) {}

void OnKeymap(void* data, wl_keyboard*, std::uint32_t format, std::int32_t fd, std::uint32_t size)
{
    static_cast<QtWaylandKeyboard*>(data)->TakeKeymap(format, fd, size);
}

void OnModifiers(void* data, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t,
                 std::uint32_t group)
{
    static_cast<QtWaylandKeyboard*>(data)->TakeGroup(group);
}

// The entries follow the order of the protocol's events. libwayland aborts on an event whose entry
// is null, hence the empty handlers.
const wl_keyboard_listener kKeyboardListener{OnKeymap, OnEnter, OnLeave, OnKey, OnModifiers, OnRepeatInfo};

// The newest seat whose events are all known here (the name came in 2, the keyboard's repeat
// rate in 4, the keyboard's release in 3).
constexpr std::uint32_t kSeatVersion = 5;

} // namespace

QtWaylandKeyboard::QtWaylandKeyboard(wl_display* display)
{
    if (!display)
        return;
    // Static because libwayland keeps the pointer to a listener, not a copy.
    static const wl_registry_listener kRegistryListener{OnGlobal, OnGlobalRemove};
    registry_ = wl_display_get_registry(display);
    wl_registry_add_listener(registry_, &kRegistryListener, this);
}

QtWaylandKeyboard::~QtWaylandKeyboard()
{
    // The keyboard goes before the seat it came from. A release tells the compositor, while a
    // destroy only frees the client's side, so the latter serves for versions without the request.
    ReleaseKeyboard();
    if (seat_) {
        if (wl_seat_get_version(seat_) >= WL_SEAT_RELEASE_SINCE_VERSION)
            wl_seat_release(seat_);
        else
            wl_seat_destroy(seat_);
    }
    if (registry_)
        wl_registry_destroy(registry_);
}

void QtWaylandKeyboard::OnGlobal(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                                 std::uint32_t version)
{
    auto* self = static_cast<QtWaylandKeyboard*>(data);
    // Qt types on the first seat, too.
    if (self->seat_ || std::strcmp(interface, wl_seat_interface.name) != 0)
        return;
    static const wl_seat_listener kSeatListener{OnCapabilities, OnSeatName};
    // Binding above the offered version is a protocol error: an offer of 3 binds 3, an offer of 9
    // binds 5.
    self->seat_ =
        static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, std::min(version, kSeatVersion)));
    wl_seat_add_listener(self->seat_, &kSeatListener, self);
}

// A headless compositor's seat gets its keyboard only when the first virtual one is made.
void QtWaylandKeyboard::OnCapabilities(void* data, wl_seat* seat, std::uint32_t capabilities)
{
    auto* self = static_cast<QtWaylandKeyboard*>(data);
    const bool hasKeyboard = capabilities & WL_SEAT_CAPABILITY_KEYBOARD;
    // Capabilities can be sent again with the keyboard still present; the one already held is then
    // kept.
    if (hasKeyboard && !self->keyboard_) {
        self->keyboard_ = wl_seat_get_keyboard(seat);
        wl_keyboard_add_listener(self->keyboard_, &kKeyboardListener, self);
    } else if (!hasKeyboard) {
        self->ReleaseKeyboard();
    }
}

void QtWaylandKeyboard::ReleaseKeyboard()
{
    if (!keyboard_)
        return;
    if (wl_keyboard_get_version(keyboard_) >= WL_KEYBOARD_RELEASE_SINCE_VERSION)
        wl_keyboard_release(keyboard_);
    else
        wl_keyboard_destroy(keyboard_);
    // Null again, so that a keyboard that comes back is taken and a second release does nothing.
    keyboard_ = nullptr;
}

// Whatever fails on the way leaves the keymap null, and the layouts are replaced all the same, so
// those of an earlier keymap do not outlive it. The xkb unref calls accept null.
void QtWaylandKeyboard::TakeKeymap(std::uint32_t format, int fd, std::uint32_t size)
{
    xkb_keymap* keymap = nullptr;
    xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    void* text = format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 && size > 0
        ? mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0)
        : MAP_FAILED;
    if (context && text != MAP_FAILED) {
        // The text ends with a NUL, which the size counts.
        const char* chars = static_cast<const char*>(text);
        // The length excludes the NUL: "abc" with its NUL has size 4 and gives 3. A text without
        // one is read up to the size and no further.
        keymap = xkb_keymap_new_from_buffer(context, chars, strnlen(chars, size), XKB_KEYMAP_FORMAT_TEXT_V1,
                                            XKB_KEYMAP_COMPILE_NO_FLAGS);
    }
    layouts_ = LetterKeysOfEachLayout(keymap);
    xkb_keymap_unref(keymap);
    xkb_context_unref(context);
    if (text != MAP_FAILED)
        munmap(text, size);
    close(fd);
}

void QtWaylandKeyboard::TakeGroup(std::uint32_t group)
{
    group_ = group;
}

const LetterKeys& QtWaylandKeyboard::Letters() const
{
    // The group is stored as sent and wrapped only here, since the number of layouts can change
    // after it: group 5 of four layouts gives index 1. The division needs at least one layout,
    // which the initial single entry provides before a keymap comes.
    return layouts_[group_ % layouts_.size()];
}
