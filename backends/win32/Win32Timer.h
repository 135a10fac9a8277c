#pragma once

#include "components/backend/NativeTimer.h"

#include <windows.h>

#include <functional>
#include <vector>

// A window timer: SetTimer on the application's hidden window, keyed by this object, so that a
// new SetTimer replaces the running one and starts a full interval. `live` lists the timers that
// exist, so that a WM_TIMER already queued for a destroyed one is dropped; KillTimer leaves a
// queued WM_TIMER behind too, so a stopped timer ignores it.
class Win32Timer : public TNativeTimer {
public:
    Win32Timer(HWND window, std::vector<Win32Timer*>& live, std::function<void()> expired);
    ~Win32Timer() override;

    bool Start(unsigned intervalMs) override;
    void Stop() override;
    void Expired()
    {
        if (running_)
            expired_();
    }

private:
    HWND window_;
    std::vector<Win32Timer*>& live_;
    std::function<void()> expired_;
    bool running_ = false;
};
