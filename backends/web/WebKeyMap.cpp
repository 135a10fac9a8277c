#include "WebKeyMap.h"

#include <array>
#include <utility>

namespace {

using Name = std::pair<std::string_view, Word>;

// clang-format off
// The keys a layout does not change, by their place.
constexpr std::array<Name, 39> kNamedPlaces{{
    {"Backspace", 8}, {"Tab", 9}, {"Clear", 12}, {"NumpadClear", 12}, {"Enter", 13}, {"NumpadEnter", 13},
    {"ShiftLeft", 16}, {"ShiftRight", 16}, {"ControlLeft", 17}, {"ControlRight", 17},
    {"AltLeft", 18}, {"AltRight", 18}, {"Pause", 19}, {"CapsLock", 20}, {"Escape", 27},
    {"Space", 32}, {"PageUp", 33}, {"PageDown", 34}, {"End", 35}, {"Home", 36},
    {"ArrowLeft", 37}, {"ArrowUp", 38}, {"ArrowRight", 39}, {"ArrowDown", 40},
    {"PrintScreen", 44}, {"Insert", 45}, {"Delete", 46}, {"MetaLeft", 91}, {"MetaRight", 92},
    {"OSLeft", 91}, {"OSRight", 92}, {"ContextMenu", 93}, {"NumLock", 144}, {"ScrollLock", 145},
    {"NumpadMultiply", 106}, {"NumpadAdd", 107}, {"NumpadSubtract", 109}, {"NumpadDivide", 111},
    {"IntlBackslash", 226},
}};

// The digit and punctuation keys by their place, for the symbols they carry with Shift or on
// other layouts.
constexpr std::array<Name, 11> kSymbolPlaces{{
    {"Semicolon", 186}, {"Equal", 187}, {"Comma", 188}, {"Minus", 189}, {"Period", 190},
    {"Slash", 191}, {"Backquote", 192}, {"BracketLeft", 219}, {"Backslash", 220},
    {"BracketRight", 221}, {"Quote", 222},
}};
// clang-format on

// The punctuation of the US layout by its symbol.
std::optional<Word> Punctuation(char32_t symbol)
{
    // clang-format off
    switch (symbol) {
    case ';': return 186;
    case '=': return 187;
    case ',': return 188;
    case '-': return 189;
    case '.': return 190;
    case '/': return 191;
    case '`': return 192;
    case '[': return 219;
    case '\\': return 220;
    case ']': return 221;
    case '\'': return 222;
    default: return std::nullopt;
    }
    // clang-format on
}

template <std::size_t N>
std::optional<Word> ByName(const std::array<Name, N>& names, std::string_view name)
{
    for (const auto& [known, code] : names) {
        if (known == name)
            return code;
    }
    return std::nullopt;
}

// The one character `key` gives, or nothing when it names a key ("Enter") instead.
std::optional<char32_t> OneCharacter(std::string_view key)
{
    if (key.empty())
        return std::nullopt;
    const auto lead = static_cast<unsigned char>(key[0]);
    const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (length == 0 || key.size() != length)
        return std::nullopt;
    char32_t character = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i)
        character = (character << 6) | (static_cast<unsigned char>(key[i]) & 0x3F);
    return character;
}

// "KeyA" to "KeyZ": the letter of the US layout at that place.
std::optional<Word> LetterPlace(std::string_view code)
{
    if (code.size() != 4 || !code.starts_with("Key") || code[3] < 'A' || code[3] > 'Z')
        return std::nullopt;
    return static_cast<Word>(code[3]);
}

// A letter of the Latin script beyond A to Z: Latin-1's letters, Latin Extended-A and -B and
// Latin Extended Additional.
bool OtherLatinLetter(char32_t symbol)
{
    return (symbol >= 0xC0 && symbol <= 0x24F && symbol != 0xD7 && symbol != 0xF7) || symbol == 0xAA ||
        symbol == 0xBA || (symbol >= 0x1E00 && symbol <= 0x1EFF);
}

std::optional<Word> Keypad(std::optional<char32_t> symbol, std::string_view code)
{
    if (!code.starts_with("Numpad") || !symbol)
        return std::nullopt;
    if (*symbol >= '0' && *symbol <= '9')
        return static_cast<Word>(96 + (*symbol - '0'));
    if (*symbol == '.' || *symbol == ',')
        return 110;
    return std::nullopt;
}

std::optional<Word> FunctionKey(std::string_view code)
{
    if (code.size() < 2 || code.size() > 3 || code[0] != 'F')
        return std::nullopt;
    int number = 0;
    for (const char digit : code.substr(1)) {
        if (digit < '0' || digit > '9')
            return std::nullopt;
        number = number * 10 + (digit - '0');
    }
    if (number < 1 || number > 24)
        return std::nullopt;
    return static_cast<Word>(111 + number);
}

} // namespace

std::optional<Word> WebKeyMap::VirtualKeyCode(std::string_view key, std::string_view code)
{
    const std::optional<char32_t> symbol = OneCharacter(key);
    if (const auto keypad = Keypad(symbol, code))
        return keypad;
    // The keypad without Num Lock: its keys are named after what they do.
    if (code.starts_with("Numpad") && !symbol) {
        if (const auto named = ByName(kNamedPlaces, key))
            return named;
    }
    if (symbol && ((*symbol >= 'a' && *symbol <= 'z') || (*symbol >= 'A' && *symbol <= 'Z'))) {
        otherScript_ = false;
        return static_cast<Word>(*symbol & ~0x20);
    }
    // A Latin letter beyond A to Z (Turkish's ı and ğ, German's ö) tells a Latin layout, whose
    // letters A to Z are on other keys: on a letter's place it is no letter.
    const bool latinLetter = symbol && OtherLatinLetter(*symbol);
    if (latinLetter)
        otherScript_ = false;
    if (const auto place = LetterPlace(code)) {
        if (latinLetter)
            return std::nullopt;
        if (symbol && *symbol > 0x7F) {
            otherScript_ = true;
            return place;
        }
        // An input method's keys: what they will write is its own affair.
        if (key == "Process" || key == "Unidentified")
            return place;
        // A symbol on a letter's place: a letter of its own layout's, unless that layout is Latin,
        // where the letter is on another key (AZERTY's comma on the US M).
        if (symbol && otherScript_)
            return place;
    }
    if (symbol && *symbol >= '0' && *symbol <= '9')
        return static_cast<Word>(*symbol);
    if (symbol) {
        if (const auto punctuation = Punctuation(*symbol))
            return punctuation;
    }
    if (code.size() == 6 && code.starts_with("Digit") && code[5] >= '0' && code[5] <= '9')
        return static_cast<Word>(code[5]);
    if (const auto function = FunctionKey(code))
        return function;
    if (const auto named = ByName(kNamedPlaces, code))
        return named;
    return ByName(kSymbolPlaces, code);
}
