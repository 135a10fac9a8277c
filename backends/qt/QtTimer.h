#pragma once

#include "components/backend/NativeTimer.h"

#include <QTimer>

#include <functional>

// A precise QTimer: the default coarse one may fire up to 5 % early.
class QtTimer : public TNativeTimer {
public:
    explicit QtTimer(std::function<void()> expired);

    bool Start(unsigned intervalMs) override;
    void Stop() override;

    const QTimer& Timer() const { return timer_; }

private:
    QTimer timer_;
};
