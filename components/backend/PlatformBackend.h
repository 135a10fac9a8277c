#pragma once

#include "Backend.h"

#include <memory>

// The backend this build was made for. Raises Exception when the platform cannot be reached
// (no display); a platform that fails in a way it cannot recover from reports the failure as
// TApplication::ReportStartUpFailure does and ends the process with exit code 1.
std::unique_ptr<TBackend> CreatePlatformBackend(int& argc, char** argv);
