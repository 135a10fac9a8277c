#pragma once

#include "Win32Dpi.h"
#include "components/Types.h"

#include <windows.h>

#include <vector>

// The design's fonts as GDI fonts at a display's density, made once for each density and deleted
// with this: a window that moves to another density keeps valid fonts until it has taken the new
// ones.
class Win32Fonts {
public:
    Win32Fonts() = default;
    Win32Fonts(const Win32Fonts&) = delete;
    Win32Fonts& operator=(const Win32Fonts&) = delete;
    ~Win32Fonts();

    HFONT Font(const TFont& font, Win32Dpi dpi);

private:
    struct Entry {
        TFont design;
        Win32Dpi dpi;
        HFONT font;
    };
    std::vector<Entry> entries_;
};
