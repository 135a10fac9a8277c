/*
 * Keeps timers, text sizes and windows in plain memory, where a test can set and read them. Each
 * Timer lists itself with its backend while it lives, which is how ExpireTimers finds it, so the
 * backend must outlive its timers. Timers and windows belong to the caller; the backend keeps bare
 * pointers.
 */
#include "FakeBackend.h"

#include <algorithm>

FakeBackend::Timer::Timer(FakeBackend& backend, std::function<void()> expiredCallback)
    : expired(std::move(expiredCallback)), backend_(backend)
{
    backend_.timers_.push_back(this);
}

FakeBackend::Timer::~Timer()
{
    std::erase(backend_.timers_, this);
}

bool FakeBackend::Timer::Start(unsigned intervalMs)
{
    // A refused start changes nothing, not even for a timer that is already running.
    if (!backend_.timersAvailable)
        return false;
    running = true;
    interval = intervalMs;
    ++starts;
    return true;
}

void FakeBackend::Timer::Stop()
{
    running = false;
}

std::unique_ptr<TNativeTimer> FakeBackend::CreateTimer(std::function<void()> expired)
{
    return std::make_unique<Timer>(*this, std::move(expired));
}

TSize FakeBackend::MeasureText(const TFont& font, std::string_view text)
{
    int width = 0;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80)
            width += font.Height / 2;
        else if (byte >= 0xC0) // the first byte of a multi-byte character
            width += font.Height;
    }
    return {width * textWidthPercent / 100, font.Height};
}

std::unique_ptr<TNativeWindow> FakeBackend::CreateNativeWindow(TForm&)
{
    auto window = std::make_unique<Window>();
    window_ = window.get();
    return window;
}

void FakeBackend::RunLoop()
{
    if (loop)
        loop();
}

void FakeBackend::ExpireTimers()
{
    // A handler may stop and restart its own timer; each running one expires once.
    std::vector<Timer*> due;
    for (Timer* timer : timers_) {
        if (timer->running)
            due.push_back(timer);
    }
    for (Timer* timer : due) {
        // Asked again, as an earlier handler in this round may have stopped it.
        if (timer->running)
            timer->expired();
    }
}
