/*
 * Makes the markup-writing backend this program's platform, ignoring the arguments.
 */
#include "components/backend/PlatformBackend.h"

#include "WebMarkupBackend.h"

std::unique_ptr<TBackend> CreatePlatformBackend(int&, char**)
{
    return std::make_unique<WebMarkupBackend>();
}
