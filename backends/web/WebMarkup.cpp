/*
 * Writes a form as one HTML string. WindowMarkup opens the window's div, adds a node for each
 * control that WindowParts picks, and closes with the live region. The helpers chain CSS
 * declarations into a style, and each finished style passes through Escaped once. WebWindow walks
 * the same WindowParts list by index, so the nodes must keep its order.
 */
#include "WebMarkup.h"

#include "WebColors.h"
#include "WebFonts.h"
#include "components/TButton.h"
#include "components/TForm.h"
#include "components/TLabel.h"

#include <string_view>

namespace {

// Quotes are replaced because the results also go inside double-quoted attributes, where a style
// holds font names in quotes of their own. Each character is read once, so the ampersand of an
// added entity is not escaped again.
std::string Escaped(std::string_view text)
{
    std::string escaped;
    for (const char c : text) {
        // clang-format off
        switch (c) {
        case '&': escaped += "&amp;"; break;
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        case '"': escaped += "&quot;"; break;
        default: escaped += c;
        }
        // clang-format on
    }
    return escaped;
}

std::string Px(int value)
{
    // The semicolon is part of the result, so declarations can be chained: left 12 and top 8 give
    // left:12px;top:8px; with no separator added.
    return std::to_string(value) + "px;";
}

std::string FontStyle(const TFont& font)
{
    return "font-family:" + CssFontFamily(font) + ";font-size:" + Px(font.Height);
}

std::string PlaceStyle(const TControl& control)
{
    return "left:" + Px(control.Left()) + "top:" + Px(control.Top());
}

std::string LabelMarkup(const TLabel& label)
{
    std::string markup = "<div class=\"label\"";
    if (!label.AccessibleName().empty())
        markup += " role=\"group\" aria-label=\"" + Escaped(label.AccessibleName()) + "\"";
    const TColor text = label.Font().Color;
    const TColor background = label.Color();
    std::string style = PlaceStyle(label) + "height:" + Px(label.Height()) + FontStyle(label.Font()) +
        "color:" + CssColor(text) + ";background:" + CssColor(background) + ";";
    // Colours of the design's own, not the system's, stay under forced colours too.
    if (!IsSystemColor(text) && !IsSystemColor(background))
        style += "forced-color-adjust:none;";
    return markup + " style=\"" + Escaped(style) + "\">" + Escaped(label.Caption()) + "</div>";
}

std::string ButtonMarkup(const TButton& button, bool focused)
{
    const std::string style =
        PlaceStyle(button) + "width:" + Px(button.Width()) + "height:" + Px(button.Height()) + FontStyle(button.Font());
    return std::string("<button type=\"button\"") + (button.Enabled() ? "" : " disabled") +
        (focused ? " autofocus" : "") + " style=\"" + Escaped(style) + "\">" + Escaped(button.Caption()) + "</button>";
}

} // namespace

std::vector<TControl*> WindowParts(const TForm& form)
{
    std::vector<TControl*> parts;
    for (TControl* control : form.Controls()) {
        // Other controls get no node and leave no gap: from a button, another kind and a label,
        // the button is part 0 and the label part 1.
        if (dynamic_cast<TButton*>(control) || dynamic_cast<TLabel*>(control))
            parts.push_back(control);
    }
    return parts;
}

std::string WindowMarkup(const TForm& form)
{
    const std::string style = "width:" + Px(form.ClientWidth()) + "height:" + Px(form.ClientHeight()) +
        "background:" + CssColor(form.Color()) + ";color:" + CssColor(form.Font().Color) + ";" + FontStyle(form.Font());
    // Screen readers pass every key to an application: a reader's own letter keys would otherwise
    // take the drill's. Busy until the program runs it.
    std::string markup = "<div class=\"window\" role=\"application\" aria-label=\"" + Escaped(form.Caption()) +
        "\" aria-busy=\"true\" tabindex=\"-1\" style=\"" + Escaped(style) + "\">";
    for (const TControl* part : WindowParts(form)) {
        // WindowParts lets in just buttons and labels, which is what makes the static_cast in the
        // other branch valid.
        if (const auto* button = dynamic_cast<const TButton*>(part))
            markup += ButtonMarkup(*button, button == form.ActiveControl());
        else
            markup += LabelMarkup(static_cast<const TLabel&>(*part));
    }
    return markup + "<div class=\"announcements\" role=\"status\" aria-live=\"polite\"></div></div>";
}
