#pragma once

#include "components/Types.h"

#include <string>

// A design's face as a CSS font family list: the face itself, what stands for it on other
// systems, and last the kind of face its pitch asks for.
std::string CssFontFamily(const TFont& font);
