#pragma once

#include "Backend.h"

#include <memory>

// The backend this build was made for. Raises Exception when the platform cannot be reached
// (no display).
std::unique_ptr<TBackend> CreatePlatformBackend(int& argc, char** argv);
