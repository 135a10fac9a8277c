#pragma once

#include "Win32Dpi.h"
#include "components/Types.h"

#include <windows.h>

#include <vector>

// The design's fonts as GDI fonts at the display's density, made once each and deleted with this:
// a window that moves to another density keeps valid fonts until it has taken the new ones.
class Win32Fonts {
public:
    Win32Fonts() = default;
    Win32Fonts(const Win32Fonts&) = delete;
    Win32Fonts& operator=(const Win32Fonts&) = delete;
    ~Win32Fonts();

    // The density that Font makes its fonts for, and that measured text is converted from.
    Win32Dpi Dpi() const { return dpi_; }
    void SetDpi(Win32Dpi dpi) { dpi_ = dpi; }
    HFONT Font(const TFont& font);

private:
    struct Entry {
        TFont design;
        Win32Dpi dpi;
        HFONT font;
    };
    Win32Dpi dpi_;
    std::vector<Entry> entries_;
};
