#pragma once

#include <string>
#include <string_view>

// The layer's UTF-8 and Windows' UTF-16.
std::wstring Wide(std::string_view utf8);
std::string Utf8(std::wstring_view wide);
