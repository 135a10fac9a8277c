#include "WineScreenReader.h"

#include "DrillWindow.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <unistd.h>

ProbeLog::ProbeLog(const std::string& text)
{
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (line == "tree") {
            trees.emplace_back();
        } else if ((line.starts_with("child ") || line.starts_with("window ")) && !trees.empty()) {
            const std::size_t role = line.find(' ') + 1, space = line.find(' ', role);
            trees.back().push_back(
                {line.substr(0, role - 1), std::stol(line.substr(role, space - role)), line.substr(space + 1)});
        } else if (line.starts_with("live ") || line.starts_with("name ")) {
            Events& events = line.starts_with("live ") ? live : named;
            events.names.push_back(line.substr(5));
            events.treeAfter.push_back(trees.size());
        }
    }
}

WineScreenReader::~WineScreenReader()
{
    if (probe_ > 0)
        Kill(probe_);
}

bool WineScreenReader::Start()
{
    // Apart for each way of announcing: a later run would overwrite the earlier one's log.
    logFile_ =
        ArtifactPath(announcedBy_ == AnnouncedBy::LiveRegion ? "screen-reader" : "screen-reader-windows-7", ".txt");
    std::remove(logFile_.c_str());
    std::string windowsPath = "Z:" + logFile_;
    std::replace(windowsPath.begin(), windowsPath.end(), '/', '\\');
    probe_ = fork();
    if (probe_ == 0) {
        const char* run = std::getenv("HORUNEMA_WINE_RUN");
        const char* exe = std::getenv("HORUNEMA_SCREEN_READER_PROBE");
        execl(run, run, exe, windowsPath.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return XSession::PollUntil(30s, [&] { return Text().find("ready\n") != std::string::npos; });
}

std::string WineScreenReader::Text() const
{
    return ReadFile(logFile_);
}

ProbeLog WineScreenReader::Log() const
{
    return ProbeLog(Text());
}

bool WineScreenReader::Handled(std::size_t count) const
{
    constexpr std::size_t kChildren = 7; // six labels and START
    return XSession::PollUntil(10s, [&] {
        const ProbeLog log = Log();
        if (count == 0)
            return !log.trees.empty();
        const ProbeLog::Events& heard = log.By(announcedBy_);
        return heard.names.size() >= count && log.trees.size() > heard.treeAfter[count - 1] &&
            log.trees[heard.treeAfter[count - 1]].size() == kChildren;
    });
}

bool WineScreenReader::EndedCleanly()
{
    const ProcessState ended = WaitForExit(probe_, 10s);
    if (ended == kRunning)
        Kill(probe_);
    // Keeps the destructor from signalling a pid that is no longer the probe's.
    probe_ = -1;
    return ended == Exited(0);
}
