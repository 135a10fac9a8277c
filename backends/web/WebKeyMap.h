#pragma once

#include "components/Types.h"

#include <optional>
#include <string_view>

// The virtual-key code of a key, from what a browser says of it: `key`, what it gives with the
// modifiers held, and `code`, its place on a US keyboard. A browser does not show the whole
// layout, so the layout is judged by the last letter key: a Latin letter from A to Z counts as
// itself (AZERTY, QWERTZ, Dvorak) and another Latin one (Turkish's ı) as no letter, and on a
// layout whose letters are of another script (Russian, Greek, Hebrew) the 26 US places count as
// their letters, whatever symbol the layout puts there, as do keys that an input method takes
// ("Process"). Keys with no code give nothing.
class WebKeyMap {
public:
    std::optional<Word> VirtualKeyCode(std::string_view key, std::string_view code);

private:
    bool otherScript_ = false; // the last letter key gave a letter of another script
};
