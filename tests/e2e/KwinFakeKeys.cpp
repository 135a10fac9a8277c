// Types into kwin on Wayland as a keyboard would, through kwin's fake-input protocol. Reads one
// chord a line from its standard input, Linux key codes joined by '+' ("42+49" is Shift+N):
// presses them in order, releases them in reverse, and prints "typed" once kwin has taken them.
// A line "click X Y" moves the pointer to the screen's point (X, Y) and clicks its left button.
// Runs for the whole test: kwin's virtual keyboard lives as long as this connection.
#include "fake-input-client-protocol.h"

#include <wayland-client.h>

#include <cstdint>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

org_kde_kwin_fake_input* fakeInput = nullptr;

void OnGlobal(void*, wl_registry* registry, std::uint32_t name, const char* interface, std::uint32_t version)
{
    constexpr std::uint32_t kKeyboardSince = 4;
    if (std::strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0 && version >= kKeyboardSince)
        fakeInput = static_cast<org_kde_kwin_fake_input*>(
            wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, kKeyboardSince));
}

void OnGlobalRemove(void*, wl_registry*, std::uint32_t) {}

std::vector<std::uint32_t> Chord(const std::string& line)
{
    std::vector<std::uint32_t> codes;
    std::istringstream keys(line);
    for (std::string key; std::getline(keys, key, '+');)
        codes.push_back(static_cast<std::uint32_t>(std::stoul(key)));
    return codes;
}

void Click(const std::string& line)
{
    constexpr std::uint32_t kLeftButton = 0x110; // BTN_LEFT of Linux's input codes
    std::istringstream words(line.substr(6));
    int x = 0, y = 0;
    words >> x >> y;
    org_kde_kwin_fake_input_pointer_motion_absolute(fakeInput, wl_fixed_from_int(x), wl_fixed_from_int(y));
    org_kde_kwin_fake_input_button(fakeInput, kLeftButton, WL_POINTER_BUTTON_STATE_PRESSED);
    org_kde_kwin_fake_input_button(fakeInput, kLeftButton, WL_POINTER_BUTTON_STATE_RELEASED);
}

} // namespace

int main()
{
    wl_display* display = wl_display_connect(nullptr);
    if (!display) {
        std::cerr << "kwin-fake-keys: no Wayland display\n";
        return 1;
    }
    static const wl_registry_listener kRegistryListener{OnGlobal, OnGlobalRemove};
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &kRegistryListener, nullptr);
    wl_display_roundtrip(display);
    if (!fakeInput) {
        std::cerr << "kwin-fake-keys: the compositor offers no fake keyboard\n";
        return 1;
    }
    org_kde_kwin_fake_input_authenticate(fakeInput, "horunema tests", "types a drill run");
    for (std::string line; std::getline(std::cin, line);) {
        if (line.starts_with("click ")) {
            Click(line);
        } else {
            const std::vector<std::uint32_t> chord = Chord(line);
            for (const std::uint32_t code : chord)
                org_kde_kwin_fake_input_keyboard_key(fakeInput, code, WL_KEYBOARD_KEY_STATE_PRESSED);
            for (auto code = chord.rbegin(); code != chord.rend(); ++code)
                org_kde_kwin_fake_input_keyboard_key(fakeInput, *code, WL_KEYBOARD_KEY_STATE_RELEASED);
        }
        if (wl_display_roundtrip(display) < 0) {
            std::cerr << "kwin-fake-keys: the compositor went away\n";
            return 1;
        }
        std::cout << "typed" << std::endl;
    }
    org_kde_kwin_fake_input_destroy(fakeInput);
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
}
