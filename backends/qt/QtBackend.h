#pragma once

#include "QtDestroyedWindows.h"
#include "QtFonts.h"
#include "QtKeyboardLayout.h"
#include "QtSessionEnd.h"
#include "components/backend/Backend.h"

#include <QApplication>

#include <future>
#include <memory>
#include <vector>

// The component layer on Qt 6 Widgets.
class QtBackend : public TBackend {
public:
    QtBackend(int& argc, char** argv);

    std::uint32_t TickCount() override;
    void Beep(std::uint32_t type) override;
    std::unique_ptr<TNativeTimer> CreateTimer(std::function<void()> expired) override;
    TSize MeasureText(const TFont& font, std::string_view text) override;
    void ShowError(const std::string& title, const std::string& text) override;
    std::unique_ptr<TNativeWindow> CreateNativeWindow(TForm& form) override;
    std::string ExecutablePath() override;
    void RunLoop() override;
    void Quit() override;

private:
    // fontconfig reads its configuration and caches in about 10 ms, the longest step before the
    // window is shown: read, and the faces chosen from it, beside Qt's own start-up instead of at
    // the first face asked for.
    std::future<std::vector<QtFonts::Choice>> faceChoice_;
    QApplication application_;
    QtFonts fonts_;
    QtKeyboardLayout keyboard_;
    QtDestroyedWindows destroyedWindows_;
    QtSessionEnd sessionEnd_;
};
