/*
 * Makes a repeating timer from one-shot browser timeouts, with the pending one's id in timeout_.
 */
#include "WebTimer.h"

#include <emscripten/eventloop.h>

#include <utility>

WebTimer::WebTimer(std::function<void()> expired) : expired_(std::move(expired)) {}

WebTimer::~WebTimer()
{
    Stop();
}

bool WebTimer::Start(unsigned intervalMs)
{
    Stop();
    interval_ = intervalMs;
    timeout_ = emscripten_set_timeout(&WebTimer::Expired, intervalMs, this);
    return true;
}

void WebTimer::Stop()
{
    if (timeout_ == 0)
        return;
    emscripten_clear_timeout(timeout_);
    timeout_ = 0;
}

void WebTimer::Expired(void* self)
{
    auto& timer = *static_cast<WebTimer*>(self);
    // The id stays in timeout_ while the handler runs: Stop leaves 0 there and Start a new id, so
    // either differs from fired.
    const long fired = timer.timeout_;
    timer.expired_();
    // Stopped, or started afresh, by the handler: it has decided.
    if (timer.timeout_ == fired)
        timer.timeout_ = emscripten_set_timeout(&WebTimer::Expired, timer.interval_, self);
}
