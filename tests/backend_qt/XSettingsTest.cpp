#include "backends/qt/themes/XSettings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// An _XSETTINGS_SETTINGS property as a manager writes it, in either byte order: Xlib's MSBFirst
// or LSBFirst first.
class Property {
public:
    explicit Property(bool bigEndian, std::uint32_t count) : big_(bigEndian)
    {
        bytes_.push_back(big_ ? 1 : 0);
        bytes_.resize(4);
        Card(7, 4); // serial
        Card(count, 4);
    }
    Property& String(const std::string& name, const std::string& value)
    {
        return String(name, static_cast<std::uint32_t>(value.size()), value);
    }
    // A string whose length field says `length`, whatever follows.
    Property& String(const std::string& name, std::uint32_t length, const std::string& value)
    {
        Header(1, name);
        Card(length, 4);
        Padded(value);
        return *this;
    }
    Property& Integer(const std::string& name, std::int32_t value)
    {
        Header(0, name);
        Card(static_cast<std::uint32_t>(value), 4);
        return *this;
    }
    Property& Color(const std::string& name)
    {
        Header(2, name);
        for (int i = 0; i < 4; ++i)
            Card(0xffff, 2);
        return *this;
    }
    Property& Unknown(const std::string& name)
    {
        Header(9, name);
        Card(0, 4);
        return *this;
    }
    std::vector<std::uint8_t> Bytes(std::size_t cut = 0) const { return {bytes_.begin(), bytes_.end() - cut}; }

private:
    void Header(std::uint8_t type, const std::string& name)
    {
        bytes_.push_back(type);
        bytes_.push_back(0);
        // The length excludes the padding: "Gtk/A" is written as 5 but takes 8 bytes.
        Card(static_cast<std::uint32_t>(name.size()), 2);
        Padded(name);
        Card(3, 4); // last-change serial
    }
    void Card(std::uint32_t value, int size)
    {
        for (int i = 0; i < size; ++i) {
            // For 0x0102 in two bytes, big-endian shifts by 8 then 0 and writes 01 02;
            // little-endian shifts by 0 then 8 and writes 02 01.
            const int shift = 8 * (big_ ? size - 1 - i : i);
            bytes_.push_back(static_cast<std::uint8_t>(value >> shift));
        }
    }
    void Padded(const std::string& text)
    {
        bytes_.insert(bytes_.end(), text.begin(), text.end());
        // Rounds the whole buffer up to a multiple of 4, which pads the text correctly only
        // because it starts on such a boundary.
        bytes_.resize((bytes_.size() + 3) / 4 * 4);
    }

    bool big_;
    std::vector<std::uint8_t> bytes_;
};

TEST(XSettingsStrings, ReadsTheStringsAmongIntegersAndColoursInEitherByteOrder)
{
    for (const bool big : {false, true}) {
        const auto property = Property(big, 4)
                                  .Integer("Net/DoubleClickTime", 400)
                                  .String("Net/ThemeName", "Adwaita-dark")
                                  .Color("Gtk/Colour")
                                  .String("Gtk/FontName", "Cantarell 11")
                                  .Bytes();
        const auto strings = XSettingsStrings(property);
        EXPECT_EQ(strings.size(), 2u) << "big-endian " << big;
        EXPECT_EQ(strings.at("Net/ThemeName"), "Adwaita-dark");
        EXPECT_EQ(strings.at("Gtk/FontName"), "Cantarell 11");
    }
}

TEST(XSettingsStrings, ACutOrMalformedPropertyKeepsWhatCameBefore)
{
    const auto property = Property(false, 3).String("Net/ThemeName", "HighContrast").String("Gtk/A", "b");
    for (std::size_t cut = 1; cut <= 12; ++cut) {
        const auto strings = XSettingsStrings(property.Bytes(cut));
        EXPECT_EQ(strings.size(), 1u) << "cut by " << cut;
        EXPECT_EQ(strings.at("Net/ThemeName"), "HighContrast");
    }
    // A type of unknown size ends the reading; a count past the end is no harm.
    const auto unknown = Property(false, 9).String("A", "1").Unknown("B").String("C", "2").Bytes();
    EXPECT_EQ(XSettingsStrings(unknown), (std::map<std::string, std::string>{{"A", "1"}}));
    // A byte order that is neither.
    auto other = Property(false, 1).String("A", "1").Bytes();
    other[0] = 'l';
    EXPECT_TRUE(XSettingsStrings(other).empty());
    // A header alone, or less.
    const auto header = Property(false, 1).Bytes();
    for (std::size_t size = 0; size <= header.size(); ++size)
        EXPECT_TRUE(XSettingsStrings({header.data(), size}).empty()) << size << " bytes";
}

// Each length is held against what is left of the property before it is rounded up to the
// padding, so that no size_t, however wide, wraps.
TEST(XSettingsStrings, ALengthPastTheEndEndsTheReading)
{
    const struct {
        const char* name;
        std::uint32_t length;
    } rows[] = {
        {"one past what is left", 9}, // of the five and their padding
        {"2^31", 0x80000000}, // more than a 32-bit string holds
        {"2^32 - 4", 0xfffffffc}, // rounds up to itself
        {"2^32 - 3", 0xfffffffd}, // rounds up to 0 in 32 bits
        {"2^32 - 2", 0xfffffffe}, // to 0 too
        {"2^32 - 1", 0xffffffff}, // and to 0
    };
    for (const bool big : {false, true}) {
        for (const auto& row : rows) {
            // Five bytes of the string, three of padding, then the end.
            const auto property = Property(big, 3).String("A", "1").String("B", row.length, "hello").Bytes();
            EXPECT_EQ(XSettingsStrings(property), (std::map<std::string, std::string>{{"A", "1"}}))
                << row.name << ", big-endian " << big;
        }
    }
}

} // namespace
