#include "components/TApplication.h"
#include "components/TScreen.h"
#include "components/backend/PlatformBackend.h"
#include "drill/Unit4.h"

#include <exception>
#include <memory>

int main(int argc, char** argv)
{
    std::unique_ptr<TBackend> backend;
    try {
        backend = CreatePlatformBackend(argc, argv);
        TScreen screen;
        TApplication application(*backend);
        application.CreateForm(Form1);
        application.Run();
        return 0;
    } catch (const std::exception& error) {
        // Nothing is up to show it in a window of ours: tell the terminal, and the desktop if
        // there is one.
        TApplication::ReportStartUpFailure(error.what());
        if (backend)
            backend->ShowError(TApplication::StartUpErrorCaption, TApplication::ErrorBoxText(error.what()));
        return 1;
    }
}
