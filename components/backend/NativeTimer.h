#pragma once

// A system timer, owned by one TTimer. Expiries are delivered on the main thread, through the
// callback given to TBackend::CreateTimer, about every interval until Stop: late by as much as
// the thread is busy, with no catching up on expiries missed.
class TNativeTimer {
public:
    virtual ~TNativeTimer() = default;

    // Starts a fresh interval, dropping any running one: the first expiry comes one full
    // interval from now. Returns false when the system has no timer to give.
    virtual bool Start(unsigned intervalMs) = 0;

    // No expiry is delivered after this returns. Stopping a stopped timer does nothing.
    virtual void Stop() = 0;
};
