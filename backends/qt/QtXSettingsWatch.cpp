#include "QtXSettingsWatch.h"

#include "themes/XSettings.h"

#include <cstdlib>
#include <span>
#include <vector>

namespace {

xcb_atom_t Atom(xcb_connection_t* connection, xcb_intern_atom_cookie_t cookie)
{
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    return reply ? reply->atom : XCB_NONE;
}

xcb_intern_atom_cookie_t Intern(xcb_connection_t* connection, const std::string& name)
{
    // The 0 has the server create a missing atom, so the watch can wait for a manager that has not
    // started yet.
    return xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.c_str());
}

} // namespace

QtXSettingsWatch::QtXSettingsWatch(const std::string& display, std::function<void()> changed)
    : connection_(nullptr), changed_(std::move(changed))
{
    int screenNumber = 0;
    connection_ = xcb_connect(display.empty() ? nullptr : display.c_str(), &screenNumber);
    // xcb_connect returns a connection object even on failure, so the destructor can disconnect
    // it. After an early return there is no notifier and the map stays empty.
    if (xcb_connection_has_error(connection_))
        return;
    xcb_screen_iterator_t screen = xcb_setup_roots_iterator(xcb_get_setup(connection_));
    for (int i = 0; i < screenNumber && screen.rem; ++i)
        xcb_screen_next(&screen);
    if (!screen.rem)
        return;
    const xcb_window_t root = screen.data->root;
    // The three names in one round trip.
    const auto selection = Intern(connection_, "_XSETTINGS_S" + std::to_string(screenNumber));
    const auto settings = Intern(connection_, "_XSETTINGS_SETTINGS");
    const auto manager = Intern(connection_, "MANAGER");
    // Waiting starts only after all three requests are made; fetching each reply straight away
    // would cost three round trips.
    selection_ = Atom(connection_, selection);
    settings_ = Atom(connection_, settings);
    manager_ = Atom(connection_, manager);
    // A new manager says so to the root window's structure listeners.
    const std::uint32_t rootEvents = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    // Selected before the owner is looked up, so that a manager arriving in between is still
    // reported.
    xcb_change_window_attributes(connection_, root, XCB_CW_EVENT_MASK, &rootEvents);
    FindManager();
    events_ = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(connection_), QSocketNotifier::Read);
    QObject::connect(events_.get(), &QSocketNotifier::activated, [this] { TakeEvents(); });
}

QtXSettingsWatch::~QtXSettingsWatch()
{
    // The notifier watches the connection's socket, so it goes before the socket is closed.
    events_.reset();
    xcb_disconnect(connection_);
}

std::string QtXSettingsWatch::String(const std::string& name) const
{
    const auto found = strings_.find(name);
    return found == strings_.end() ? "" : found->second;
}

void QtXSettingsWatch::FindManager()
{
    std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> reply(
        xcb_get_selection_owner_reply(connection_, xcb_get_selection_owner(connection_, selection_), nullptr),
        &std::free);
    owner_ = reply ? reply->owner : XCB_NONE;
    if (owner_ != XCB_NONE) {
        // Its settings changing, and its leaving.
        const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        // Selected before the settings are read: a change made during or after the reading then
        // brings an event and another reading.
        xcb_change_window_attributes(connection_, owner_, XCB_CW_EVENT_MASK, &events);
    }
    ReadSettings();
}

void QtXSettingsWatch::ReadSettings()
{
    // Cleared first, so that without an owner no setting of the last manager remains.
    strings_.clear();
    if (owner_ == XCB_NONE)
        return;
    std::vector<std::uint8_t> property;
    // The request counts its offset and length in units of four bytes, while offset here counts
    // bytes: 16384 units are 65536 bytes, and the second piece starts at 65536 / 4 = 16384.
    for (std::uint32_t offset = 0;;) {
        // In pieces of 64 KiB, as long as the manager wrote.
        std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
            xcb_get_property_reply(
                connection_,
                xcb_get_property(connection_, 0, owner_, settings_, XCB_GET_PROPERTY_TYPE_ANY, offset / 4, 16384),
                nullptr),
            &std::free);
        // A missing property has format 0 and ends the loop too, leaving nothing to parse.
        if (!reply || reply->format != 8)
            break;
        const auto* bytes = static_cast<const std::uint8_t*>(xcb_get_property_value(reply.get()));
        const auto length = static_cast<std::size_t>(xcb_get_property_value_length(reply.get()));
        property.insert(property.end(), bytes, bytes + length);
        offset += static_cast<std::uint32_t>(length);
        if (reply->bytes_after == 0 || length == 0)
            break;
    }
    strings_ = XSettingsStrings(property);
}

void QtXSettingsWatch::TakeEvents()
{
    // Reading the settings again may queue events without the socket showing them: look until
    // no event asks for another reading.
    for (bool changed = true; changed;) {
        changed = false;
        // The queue is emptied before anything is read again, so three changes waiting together
        // cost one reading and one callback.
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
            const std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> owned(event, &std::free);
            changed |= Concerns(*event);
        }
        if (xcb_connection_has_error(connection_)) {
            events_->setEnabled(false); // the server has gone; its socket would stay readable
            return;
        }
        if (changed) {
            // Whoever owns the settings now: the same manager, a new one, or none.
            FindManager();
            changed_();
        }
    }
}

bool QtXSettingsWatch::Concerns(const xcb_generic_event_t& event) const
{
    // The top bit marks events sent by another client, as a manager's announcement is: 161 & 0x7f
    // gives 33, the client message.
    switch (event.response_type & 0x7f) {
    case XCB_PROPERTY_NOTIFY: {
        const auto& notify = reinterpret_cast<const xcb_property_notify_event_t&>(event);
        return notify.window == owner_ && notify.atom == settings_;
    }
    case XCB_CLIENT_MESSAGE: {
        const auto& message = reinterpret_cast<const xcb_client_message_event_t&>(event);
        // The second data word names the selection taken, which tells this screen's manager from
        // that of another screen or another selection.
        return message.type == manager_ && message.data.data32[1] == selection_;
    }
    // The owner's window going away means that its selection is gone or has passed on; the new
    // lookup finds out which.
    case XCB_DESTROY_NOTIFY:
        return reinterpret_cast<const xcb_destroy_notify_event_t&>(event).window == owner_;
    }
    return false;
}
