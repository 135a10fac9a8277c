#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

using Word = std::uint16_t;

// Virtual-key codes the layer itself acts on. Letter keys are their capital letter's code.
namespace vk {
inline constexpr Word Tab = 9;
inline constexpr Word Return = 13;
inline constexpr Word Space = 32;
inline constexpr Word Left = 37;
inline constexpr Word Up = 38;
inline constexpr Word Right = 39;
inline constexpr Word Down = 40;
} // namespace vk

enum class TShift : std::uint8_t { Shift = 1, Alt = 2, Ctrl = 4 };
inline constexpr TShift ssShift = TShift::Shift;
inline constexpr TShift ssAlt = TShift::Alt;
inline constexpr TShift ssCtrl = TShift::Ctrl;

// The modifier keys held when a key went down.
class TShiftState {
public:
    constexpr TShiftState() = default;
    constexpr TShiftState(std::initializer_list<TShift> keys)
    {
        for (const TShift key : keys)
            Include(key);
    }
    constexpr void Include(TShift key) { bits_ |= static_cast<std::uint8_t>(key); }
    constexpr bool Contains(TShift key) const { return (bits_ & static_cast<std::uint8_t>(key)) != 0; }
    constexpr bool Empty() const { return bits_ == 0; }

private:
    std::uint8_t bits_ = 0;
};

// The colours a design can name; a backend resolves the system ones to the desktop's.
enum class TColor { BtnFace, WindowText, White, Blue };
inline constexpr TColor clBtnFace = TColor::BtnFace;
inline constexpr TColor clWindowText = TColor::WindowText;
inline constexpr TColor clWhite = TColor::White;
inline constexpr TColor clBlue = TColor::Blue;

enum class TFontCharset { Default, ShiftJis };
// What kind of face stands in when the named one is missing.
enum class TFontPitch { Default, Fixed, Variable };

struct TFont {
    std::string Name;
    TFontCharset Charset = TFontCharset::Default;
    int Height = 12; // character height in pixels, internal leading not included
    TColor Color = clWindowText;
    TFontPitch Pitch = TFontPitch::Default;

    bool operator==(const TFont&) const = default;
    // Whether `other` is drawn with the same face: the colour is drawn, not chosen, and every
    // other field chooses.
    bool SameFace(const TFont& other) const
    {
        TFont recoloured = other;
        recoloured.Color = Color;
        return recoloured == *this;
    }
};

struct TSize {
    int Width = 0;
    int Height = 0;

    bool operator==(const TSize&) const = default;
};

enum class TCloseAction { caNone, caHide };
