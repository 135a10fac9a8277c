/*
 * Carries the program from its main form to its end. The constructor publishes the global through
 * which forms, labels and timers reach the backend; Run shows the main form and enters the loop,
 * and Terminate ends it.
 */
#include "TApplication.h"

#include "TForm.h"
#include "TScreen.h"

#include <cstdio>

TApplication* Application = nullptr;

TApplication::TApplication(TBackend& backend) : backend_(backend)
{
    Application = this;
    title_ = TitleFromExecutable(backend_.ExecutablePath());
}

TApplication::~TApplication()
{
    Application = nullptr;
}

void TApplication::Run()
{
    if (!mainForm_)
        return;
    mainForm_->Show();
    // An OnShow handler may already have called Terminate; the loop is then not entered.
    if (!terminated_)
        backend_.RunLoop();
    for (TForm* form : Screen->Forms())
        form->Hide();
}

void TApplication::Terminate()
{
    terminated_ = true;
    backend_.Quit();
}

void TApplication::ShowException(const std::exception& error)
{
    backend_.ShowError(title_, ErrorBoxText(error.what()));
}

std::string TApplication::TitleFromExecutable(std::string_view path)
{
    // Either separator: Windows paths may use both.
    std::string_view name = path.substr(path.find_last_of("/\\") + 1);
    // "/opt/DRILL.x.exe" gives "DRILL" here and "Drill" below; a name without a dot is kept whole.
    name = name.substr(0, name.find('.'));
    std::string title(name);
    // ASCII only: lowering bytes of a multi-byte character would break it.
    for (std::size_t i = 1; i < title.size(); ++i) {
        if (title[i] >= 'A' && title[i] <= 'Z')
            title[i] = static_cast<char>(title[i] - 'A' + 'a');
    }
    return title;
}

void TApplication::ReportStartUpFailure(const std::string& message)
{
    std::fprintf(stderr, "%s: %s\n", StartUpErrorCaption, message.c_str());
}

std::string TApplication::ErrorBoxText(std::string message)
{
    // Compared unsigned, so the bytes of Japanese text sort above "." and get one, while "!" does
    // not.
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.')
        message += '.';
    return message;
}
