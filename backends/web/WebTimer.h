#pragma once

#include "components/backend/NativeTimer.h"

#include <functional>

// A browser timeout, armed again after each expiry unless the handler stopped or restarted it.
class WebTimer : public TNativeTimer {
public:
    explicit WebTimer(std::function<void()> expired);
    ~WebTimer() override;

    bool Start(unsigned intervalMs) override;
    void Stop() override;

private:
    static void Expired(void* self);

    std::function<void()> expired_;
    unsigned interval_ = 0;
    long timeout_ = 0; // 0: none armed
};
