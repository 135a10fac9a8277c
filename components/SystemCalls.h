#pragma once

#include <cstdint>

// Milliseconds since the system started, wrapping at 2^32.
std::uint32_t GetTickCount();

// Asks for the system's alert sound. Always succeeds.
bool MessageBeep(std::uint32_t type);
