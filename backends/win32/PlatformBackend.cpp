/*
 * Makes the Win32 backend this program's platform, ignoring the arguments.
 */
#include "components/backend/PlatformBackend.h"

#include "Win32Backend.h"

std::unique_ptr<TBackend> CreatePlatformBackend(int&, char**)
{
    return std::make_unique<Win32Backend>();
}
