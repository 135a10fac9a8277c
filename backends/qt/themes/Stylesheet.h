#pragma once

#include "CssColor.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

// What a GTK 3 theme's stylesheet says of its colours, with every sheet it imports, read in GTK's
// order: a later definition wins.
struct Stylesheet {
    // The stylesheet of GTK's own that it imports last, by its place among GTK's resources
    // ("Adwaita/gtk-contained-dark.css"), or "".
    std::string gtkStylesheet;
    // Each name's last valid value, as written: GTK looks the names in it up only when the colour
    // is used, so a name may be defined after a use.
    std::map<std::string, std::string> definitions;
};

// The text of the stylesheet at an absolute URL (file:///… or resource:///…), nothing when there
// is none.
using StylesheetLookup = std::function<std::optional<std::string>(const std::string& url)>;

// Reads the stylesheet `css`, found at the absolute URL `url`, into `sheet`: its @define-color
// rules, and the sheets its @import rules name, relative to `url` or absolute, through `lookup`.
void ReadStylesheet(std::string_view css, const std::string& url, const StylesheetLookup& lookup, Stylesheet& sheet);

// The colour that `sheet` defines as `name`, its references followed; nothing when it is not
// defined, refers to what is not, or to itself.
std::optional<CssColor> DefinedColor(const Stylesheet& sheet, const std::string& name);
