#pragma once

#include "TComponent.h"
#include "backend/NativeTimer.h"

#include <functional>
#include <memory>

// A periodic timer, delivered on the main thread. Enabling it starts a fresh interval;
// disabling it stops it; setting a property to the value it has changes nothing.
class TTimer : public TComponent {
public:
    explicit TTimer(TComponent& owner);

    bool Enabled() const { return enabled_; }
    // When the system has no timer to give, Enabled stays true, nothing ticks, and
    // EOutOfResources is raised.
    void SetEnabled(bool enabled);

    unsigned Interval() const { return interval_; }
    void SetInterval(unsigned intervalMs);

    std::function<void(TObject& sender)> OnTimer;

private:
    void UpdateTimer();
    void Expired();

    bool enabled_ = false;
    unsigned interval_ = 1000;
    std::unique_ptr<TNativeTimer> native_;
};
