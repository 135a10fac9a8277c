#pragma once

#include "components/Types.h"

#include <windows.h>

#include <vector>

// The design's fonts as GDI fonts, made once each and deleted with this.
class Win32Fonts {
public:
    Win32Fonts() = default;
    Win32Fonts(const Win32Fonts&) = delete;
    Win32Fonts& operator=(const Win32Fonts&) = delete;
    ~Win32Fonts();

    HFONT Font(const TFont& font);

private:
    struct Entry {
        TFont design;
        HFONT font;
    };
    std::vector<Entry> entries_;
};
