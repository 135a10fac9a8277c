/*
 * Maps Enabled and Interval onto one native timer, created on first need and then reused.
 */
#include "TTimer.h"

#include "Errors.h"
#include "TApplication.h"

TTimer::TTimer(TComponent&) {}

void TTimer::SetEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    UpdateTimer();
}

void TTimer::SetInterval(unsigned intervalMs)
{
    if (intervalMs == interval_)
        return;
    interval_ = intervalMs;
    UpdateTimer();
}

void TTimer::UpdateTimer()
{
    // Stopped before anything else, so each change either begins a full new interval or, when
    // disabled or at interval 0, leaves it stopped.
    if (native_)
        native_->Stop();
    if (!enabled_ || interval_ == 0)
        return;
    if (!native_)
        native_ = Application->Backend().CreateTimer([this] { Expired(); });
    if (!native_->Start(interval_))
        throw EOutOfResources("タイマーを取得できません");
}

void TTimer::Expired()
{
    Application->HandleEvent([this] {
        if (OnTimer)
            OnTimer(*this);
    });
}
