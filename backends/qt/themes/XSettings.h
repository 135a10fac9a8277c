#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>

// The string settings in an XSETTINGS manager's _XSETTINGS_SETTINGS property, by name
// ("Net/ThemeName"); what is cut short or malformed ends the reading, keeping what came before.
std::map<std::string, std::string> XSettingsStrings(std::span<const std::uint8_t> property);
