#pragma once

#include "TComponent.h"
#include "backend/Backend.h"

#include <exception>
#include <memory>
#include <string>
#include <string_view>

class TForm;

// The program's application object: owns the forms, runs the message loop, and shows the error
// that escapes an event's handler.
class TApplication : public TComponent {
public:
    explicit TApplication(TBackend& backend); // becomes the global Application
    ~TApplication() override;

    TBackend& Backend() const { return backend_; }
    // Named after the executable; the caption of error boxes and the name desktops show.
    const std::string& Title() const { return title_; }
    // The first form created.
    TForm* MainForm() const { return mainForm_; }

    // `form` is empty until the form is built, and stays empty if building it fails.
    template <class T>
    void CreateForm(T*& form)
    {
        form = nullptr;
        T* created = Own<T>(*this);
        if (!mainForm_)
            mainForm_ = created;
        form = created;
    }

    // Shows the main form and dispatches events until Terminate; then hides every form. In a
    // browser the dispatch is the browser's and never returns here (TBackend::RunLoop).
    void Run();
    void Terminate();

    // Runs one event's handler; an error that escapes it is shown, and the loop goes on.
    template <class Handler>
    void HandleEvent(Handler&& handler)
    {
        try {
            handler();
        } catch (const std::exception& error) {
            ShowException(error);
        }
    }
    void ShowException(const std::exception& error);

    // The file name without its folder, cut at its first ".", every character but the first in
    // lower case.
    static std::string TitleFromExecutable(std::string_view path);
    // The message with "." appended, unless it ends in "." or in a character that sorts below it.
    static std::string ErrorBoxText(std::string message);

    // What a failure to start the program is captioned, and its report on standard error, for
    // when no window of ours is up to show it.
    static constexpr const char* StartUpErrorCaption = "アプリケーション エラー";
    static void ReportStartUpFailure(const std::string& message);

private:
    TBackend& backend_;
    std::string title_;
    TForm* mainForm_ = nullptr;
    bool terminated_ = false;
};

extern TApplication* Application;
