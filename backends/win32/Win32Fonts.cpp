#include "Win32Fonts.h"

#include "Win32Text.h"

Win32Fonts::~Win32Fonts()
{
    for (const Entry& entry : entries_)
        DeleteObject(entry.font);
}

HFONT Win32Fonts::Font(const TFont& font, Win32Dpi dpi)
{
    // A face is made for one density.
    for (const Entry& entry : entries_) {
        if (entry.dpi == dpi && entry.design.SameFace(font))
            return entry.font;
    }
    const BYTE charset = font.Charset == TFontCharset::ShiftJis ? SHIFTJIS_CHARSET : DEFAULT_CHARSET;
    // Where the named face is missing, GDI picks by pitch and family.
    const BYTE pitch = font.Pitch == TFontPitch::Fixed ? FIXED_PITCH | FF_MODERN
        : font.Pitch == TFontPitch::Variable           ? VARIABLE_PITCH | FF_SWISS
                                                       : DEFAULT_PITCH | FF_DONTCARE;
    // A negative height asks for the character height, internal leading not included: the
    // design's heights are pixels, scaled once.
    const HFONT created =
        CreateFontW(-dpi.Scale(font.Height), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, charset, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, pitch, Wide(font.Name).c_str());
    entries_.push_back({font, dpi, created});
    return created;
}
