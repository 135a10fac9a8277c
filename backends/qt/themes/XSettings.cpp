#include "XSettings.h"

#include <optional>

namespace {

// Reads the property front to back in the byte order its first byte names.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::size_t Left() const { return bytes_.size() - at_; }
    bool Has(std::size_t count) const { return Left() >= count; }
    void SetBigEndian(bool big) { big_ = big; }

    std::optional<std::uint32_t> Card(std::size_t size)
    {
        if (!Has(size))
            return std::nullopt;
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < size; ++i) {
            const std::uint32_t byte = bytes_[at_ + (big_ ? i : size - 1 - i)];
            value = value << 8 | byte;
        }
        at_ += size;
        return value;
    }
    // `length` bytes, then the padding to a multiple of four. The length is held against what is
    // left before it is rounded up, which would wrap where size_t has 32 bits.
    std::optional<std::string> Text(std::uint32_t length)
    {
        if (length > Left())
            return std::nullopt;
        std::string text(reinterpret_cast<const char*>(bytes_.data() + at_), length);
        at_ += length;
        if (!Skip((4 - length % 4) % 4))
            return std::nullopt;
        return text;
    }
    bool Skip(std::size_t count)
    {
        if (!Has(count))
            return false;
        at_ += count;
        return true;
    }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
    bool big_ = false;
};

enum Type : std::uint32_t { kInteger = 0, kString = 1, kColor = 2 };
enum ByteOrder : std::uint32_t { kLsbFirst = 0, kMsbFirst = 1 }; // Xlib's

} // namespace

std::map<std::string, std::string> XSettingsStrings(std::span<const std::uint8_t> property)
{
    std::map<std::string, std::string> strings;
    Reader reader(property);
    const auto order = reader.Card(1);
    if (!order || (*order != kLsbFirst && *order != kMsbFirst))
        return strings;
    reader.SetBigEndian(*order == kMsbFirst);
    if (!reader.Skip(3 + 4)) // padding, serial
        return strings;
    const auto count = reader.Card(4);
    for (std::uint32_t i = 0; count && i < *count; ++i) {
        const auto type = reader.Card(1);
        if (!type || !reader.Skip(1))
            break;
        const auto nameLength = reader.Card(2);
        const auto name = nameLength ? reader.Text(*nameLength) : std::nullopt;
        if (!name || !reader.Skip(4)) // last-change serial
            break;
        if (*type == kString) {
            const auto length = reader.Card(4);
            const auto value = length ? reader.Text(*length) : std::nullopt;
            if (!value)
                break;
            strings[*name] = *value;
        } else if (*type == kInteger || *type == kColor) {
            if (!reader.Skip(*type == kInteger ? 4 : 8))
                break;
        } else {
            break; // a type of unknown size
        }
    }
    return strings;
}
