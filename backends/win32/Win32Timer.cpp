/*
 * Ties a SetTimer timer and its entry in live_ to the object's life: listed when made, stopped and
 * unlisted when destroyed, so live_ must outlive it.
 */
#include "Win32Timer.h"

#include <algorithm>

Win32Timer::Win32Timer(HWND window, std::vector<Win32Timer*>& live, std::function<void()> expired)
    : window_(window), live_(live), expired_(std::move(expired))
{
    live_.push_back(this);
}

Win32Timer::~Win32Timer()
{
    Stop();
    std::erase(live_, this);
}

bool Win32Timer::Start(unsigned intervalMs)
{
    running_ = SetTimer(window_, reinterpret_cast<UINT_PTR>(this), intervalMs, nullptr) != 0;
    return running_;
}

void Win32Timer::Stop()
{
    if (running_)
        KillTimer(window_, reinterpret_cast<UINT_PTR>(this));
    running_ = false;
}
