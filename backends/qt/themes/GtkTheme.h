#pragma once

#include <cstdint>
#include <string>

// What a plain GTK 3 window is painted with under a theme, as 0xRRGGBB, by the names GTK's themes
// define them with.
struct GtkThemeColors {
    std::uint32_t background; // theme_bg_color
    std::uint32_t foreground; // theme_fg_color
    std::uint32_t buttonText; // what a push button's label shows: theme_fg_color on its face
    std::uint32_t base; // theme_base_color
    std::uint32_t text; // theme_text_color
    std::uint32_t selectedBackground; // theme_selected_bg_color
    std::uint32_t selectedForeground; // theme_selected_fg_color
    std::uint32_t insensitiveForeground; // insensitive_fg_color
    bool operator==(const GtkThemeColors&) const = default;
};

// The colours of the GTK theme `name`, its dark variant when `preferDark`, found as GTK 3 finds a
// theme: built into GTK, then in the user's and the system's theme folders, and without a variant
// or as Adwaita when neither has it or the name is no plain name of a folder. Built-in themes come
// from a table, so that no GTK is loaded for them; a theme's own files, and its bundle of
// resources, are read for what they import from GTK and the colours they define. Each colour
// that stands on another is painted on it: the result is opaque.
GtkThemeColors GtkThemeColorsOf(const std::string& name, bool preferDark);
