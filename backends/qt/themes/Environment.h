#pragma once

#include <string>

// The environment variable `name`'s value, "" when it is not set.
std::string Environment(const char* name);
