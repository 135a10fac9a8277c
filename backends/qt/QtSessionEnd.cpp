#include "QtSessionEnd.h"

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int signalledEnd = -1; // the socket's end that the handler writes to

void OnSessionSignal(int)
{
    const char byte = 0;
    [[maybe_unused]] const auto written = write(signalledEnd, &byte, 1);
}

} // namespace

QtSessionEnd::SocketPair::SocketPair()
{
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
        ends[0] = ends[1] = -1;
}

QtSessionEnd::SocketPair::~SocketPair()
{
    for (const int end : ends) {
        if (end >= 0)
            close(end);
    }
}

QtSessionEnd::QtSessionEnd(std::function<void()> ended)
{
    if (socket_.ends[0] < 0)
        return;
    notifier_.emplace(socket_.ends[0], QSocketNotifier::Read);
    // Read, or the notifier would fire again at every pass of the loop until it ends.
    QObject::connect(&*notifier_, &QSocketNotifier::activated, [this, ended = std::move(ended)] {
        char byte = 0;
        [[maybe_unused]] const auto read = ::read(socket_.ends[0], &byte, 1);
        ended();
    });
    signalledEnd = socket_.ends[1];
    std::signal(SIGTERM, OnSessionSignal);
    std::signal(SIGHUP, OnSessionSignal);
}

QtSessionEnd::~QtSessionEnd()
{
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGHUP, SIG_DFL);
    signalledEnd = -1;
}
