#pragma once

#include <windows.h>

// A display's density: the design's pixels are at 96 ppi, and only the backend converts them to
// the display's. The drill and the component layer keep the design's units.
class Win32Dpi {
public:
    static constexpr UINT kDesign = USER_DEFAULT_SCREEN_DPI;

    // The density of the monitor `window` is on; the system's where Windows cannot tell per window.
    static Win32Dpi Of(HWND window);

    constexpr explicit Win32Dpi(UINT dpi = kDesign) : dpi_(dpi) {}

    UINT Value() const { return dpi_; }
    int Scale(int design) const;
    RECT Scale(const RECT& design) const;
    // Back to the design's units, for what was measured on the display.
    int Unscale(int device) const;
    // The window rectangle whose client area is `client` (in this density's pixels).
    RECT Frame(RECT client, DWORD style, DWORD exStyle) const;

    bool operator==(const Win32Dpi&) const = default;

private:
    UINT dpi_;
};
