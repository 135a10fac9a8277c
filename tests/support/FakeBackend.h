#pragma once

#include "components/backend/Backend.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TControl;

// A working backend without a display: the test sets the tick counter, fires the timers the way
// the system would after their interval, and reads back beeps, error boxes and what the window
// was told.
class FakeBackend : public TBackend {
public:
    struct ErrorBox {
        std::string title;
        std::string text;
    };

    class Timer : public TNativeTimer {
    public:
        Timer(FakeBackend& backend, std::function<void()> expired);
        ~Timer() override;
        bool Start(unsigned intervalMs) override;
        void Stop() override;

        bool running = false;
        unsigned interval = 0;
        int starts = 0; // each start is a fresh interval
        std::function<void()> expired;

    private:
        FakeBackend& backend_;
    };

    class Window : public TNativeWindow {
    public:
        void Show() override { shown = true; }
        void Hide() override { shown = false; }
        void ControlChanged(TControl& control) override { changed.push_back(&control); }
        void FocusChanged() override { ++focusChanges; }
        void Announce(const std::string& said) override { announced.push_back(said); }

        bool shown = false;
        int focusChanges = 0;
        std::vector<TControl*> changed;
        std::vector<std::string> announced;
    };

    std::uint32_t TickCount() override { return tickCount; }
    void Beep(std::uint32_t type) override { beeps.push_back(type); }
    std::unique_ptr<TNativeTimer> CreateTimer(std::function<void()> expired) override;
    // ASCII at half the font's height, anything else at its full height, as the Japanese
    // fixed-pitch faces measure.
    TSize MeasureText(const TFont& font, std::string_view text) override;
    void ShowError(const std::string& title, const std::string& text) override { errors.push_back({title, text}); }
    std::unique_ptr<TNativeWindow> CreateNativeWindow(TForm& form) override;
    std::string ExecutablePath() override { return executablePath; }
    void RunLoop() override;
    void Quit() override { quitRequests++; }

    // One expiry of every running timer, as after one interval.
    void ExpireTimers();
    const std::vector<Timer*>& Timers() const { return timers_; }
    Window* LastWindow() const { return window_; }

    std::uint32_t tickCount = 0;
    bool timersAvailable = true;
    int textWidthPercent = 100; // as a platform measures text at another density

    std::vector<std::uint32_t> beeps;
    std::vector<ErrorBox> errors;
    std::string executablePath = "/usr/games/horunema";
    std::function<void()> loop; // what happens while RunLoop runs
    int quitRequests = 0;

private:
    std::vector<Timer*> timers_;
    Window* window_ = nullptr;
};
