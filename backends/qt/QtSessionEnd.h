#pragma once

#include <QSocketNotifier>

#include <functional>
#include <optional>

// A logout or shutdown sends SIGTERM or SIGHUP: `ended` then runs from the event loop, as at the
// session manager's quit request. The signal handler writes to a socket that the loop watches;
// one a process, as the handlers are.
class QtSessionEnd {
public:
    explicit QtSessionEnd(std::function<void()> ended);
    ~QtSessionEnd();
    QtSessionEnd(const QtSessionEnd&) = delete;
    QtSessionEnd& operator=(const QtSessionEnd&) = delete;

private:
    // Closes both ends when it goes, after the notifier that watches one of them.
    struct SocketPair {
        SocketPair();
        ~SocketPair();
        int ends[2] = {-1, -1};
    };

    SocketPair socket_;
    std::optional<QSocketNotifier> notifier_; // none when no socket could be had
};
