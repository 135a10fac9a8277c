#pragma once

#include <string>
#include <vector>

class TControl;
class TForm;

// The controls of a form that have a node in the page, in the page's order.
std::vector<TControl*> WindowParts(const TForm& form);

// A form's window as the page's HTML, as it is when first shown, its active control focused: the
// one description of the window's DOM. The build writes it into the page,
// so that the browser paints the window before the module has loaded, and WebWindow adopts it.
// Labels are left to size themselves to their text until the program measures it in the user's
// fonts.
std::string WindowMarkup(const TForm& form);
