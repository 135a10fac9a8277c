/*
 * Makes the web backend the program's platform, ignoring the command line.
 */
#include "components/backend/PlatformBackend.h"

#include "WebBackend.h"

std::unique_ptr<TBackend> CreatePlatformBackend(int&, char**)
{
    return std::make_unique<WebBackend>();
}
