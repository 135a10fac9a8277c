#pragma once

#include <xkbcommon/xkbcommon.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

// A keymap as a Wayland compositor sends it: its text with the closing NUL, in a memory file.
struct KeymapFile {
    int fd = -1;
    std::uint32_t size = 0;
};

inline KeymapFile KeymapFileOf(const std::string& text)
{
    KeymapFile file{memfd_create("keymap", MFD_CLOEXEC), static_cast<std::uint32_t>(text.size() + 1)};
    if (file.fd < 0 || write(file.fd, text.c_str(), file.size) != static_cast<ssize_t>(file.size))
        std::abort();
    return file;
}

inline KeymapFile KeymapFileOf(xkb_keymap* keymap)
{
    const std::unique_ptr<char, decltype(&std::free)> text(xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1),
                                                           &std::free);
    return KeymapFileOf(text.get());
}
