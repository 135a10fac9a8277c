// Reads arbitrary bytes as an XSETTINGS manager's property, which any client of the display may
// write, and checks what must hold of any reading.
#include "backends/qt/themes/XSettings.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>

namespace {

void Require(bool holds, const char* what)
{
    if (holds)
        return;
    std::fprintf(stderr, "xsettings_fuzzer: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> property(data, size);
    const auto strings = XSettingsStrings(property);
    std::size_t read = 0;
    for (const auto& [name, value] : strings)
        read += name.size() + value.size();
    Require(read <= size, "more was read than the property holds");
    // Cut short, a property keeps the settings that came before the cut.
    const auto front = XSettingsStrings(property.first(size / 2));
    for (const auto& [name, value] : front)
        Require(strings.contains(name), "a setting of the front is missing from the whole");
    return 0;
}
