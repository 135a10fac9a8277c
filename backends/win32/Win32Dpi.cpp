/*
 * Finds a window's density and converts lengths between the design's pixels and that density's.
 * Of() picks the density, and the conversions then work from the value it stored. The per-window
 * functions are looked up once, on first use, and each has a fallback.
 */
#include "Win32Dpi.h"

#include "Win32SystemFunction.h"

namespace {

// Windows 10 1607 and later; older Windows runs the program system-aware, at the system's density.
using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
using AdjustWindowRectExForDpiFunction = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);

UINT SystemDpi()
{
    const HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? static_cast<UINT>(dpi) : Win32Dpi::kDesign;
}

} // namespace

Win32Dpi Win32Dpi::Of(HWND window)
{
    static const auto getDpiForWindow =
        SystemFunction<GetDpiForWindowFunction>(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow");
    const UINT dpi = getDpiForWindow ? getDpiForWindow(window) : 0;
    // Zero also comes back for an invalid window handle, and the system's density then serves.
    return Win32Dpi(dpi ? dpi : SystemDpi());
}

int Win32Dpi::Scale(int design) const
{
    // MulDiv rounds to the nearest through a 64-bit product: at 144 ppi, 15 gives 22.5 and so 23.
    return MulDiv(design, static_cast<int>(dpi_), static_cast<int>(kDesign));
}

RECT Win32Dpi::Scale(const RECT& design) const
{
    return {Scale(design.left), Scale(design.top), Scale(design.right), Scale(design.bottom)};
}

int Win32Dpi::Unscale(int device) const
{
    return MulDiv(device, static_cast<int>(kDesign), static_cast<int>(dpi_));
}

RECT Win32Dpi::Frame(RECT client, DWORD style, DWORD exStyle) const
{
    static const auto adjustForDpi =
        SystemFunction<AdjustWindowRectExForDpiFunction>(GetModuleHandleW(L"user32.dll"), "AdjustWindowRectExForDpi");
    // Without the function, the frame is sized for the system's density, whatever dpi_ holds.
    if (adjustForDpi)
        adjustForDpi(&client, style, FALSE, exStyle, dpi_);
    else
        AdjustWindowRectEx(&client, style, FALSE, exStyle);
    return client;
}
