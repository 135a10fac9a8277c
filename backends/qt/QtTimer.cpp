/*
 * Calls the given function at each timeout, repeating until Stop, as the timer isn't made
 * single-shot.
 */
#include "QtTimer.h"

QtTimer::QtTimer(std::function<void()> expired)
{
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, std::move(expired));
}

bool QtTimer::Start(unsigned intervalMs)
{
    timer_.start(static_cast<int>(intervalMs));
    return timer_.isActive();
}

void QtTimer::Stop()
{
    timer_.stop();
}
