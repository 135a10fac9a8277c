#include "DrillWindow.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

const char* Program()
{
    const char* program = std::getenv("HORUNEMA_PROGRAM");
    return program ? program : "horunema";
}

// The Windows build under Wine, whose X window includes the frame that Wine draws.
bool TargetIsWindows()
{
    const char* target = std::getenv("HORUNEMA_E2E_TARGET");
    return target && std::string(target) == "windows";
}

// Screenshots and standard errors go where the test command keeps them, never into the
// working folder.
std::string ArtifactPath(const std::string& name, const char* extension)
{
    const char* folder = std::getenv("HORUNEMA_ARTIFACTS");
    if (!folder || !*folder)
        throw std::runtime_error("HORUNEMA_ARTIFACTS names no folder for the screenshots and standard errors");
    return std::string(folder) + "/" + (TargetIsWindows() ? "windows-" : "") + name + extension;
}

// Runs the program with its standard error in `errorFile` and `environment` (NAME, value pairs)
// added to its environment.
pid_t Launch(const std::string& errorFile, const std::vector<std::pair<const char*, const char*>>& environment)
{
    const pid_t pid = fork();
    if (pid == 0) {
        setpgid(0, 0); // a group of its own, so that a launcher's children end with it
        const int error = open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(error, STDERR_FILENO);
        for (const auto& [name, value] : environment)
            value ? setenv(name, value, 1) : unsetenv(name);
        execl(Program(), Program(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

std::ostream& operator<<(std::ostream& out, const ProcessState& state)
{
    // clang-format off
    switch (state.how) {
    case ProcessState::How::Running: return out << "still runs";
    case ProcessState::How::Exited: return out << "exited with " << state.value;
    case ProcessState::How::Killed: return out << "was killed by signal " << state.value << " (" << strsignal(state.value) << ")";
    case ProcessState::How::Gone: return out << "is no child to wait for";
    }
    // clang-format on
    return out;
}

// Until the child ends, or `timeout`; once it has ended it is gone.
ProcessState WaitForExit(pid_t pid, std::chrono::milliseconds timeout)
{
    int status = 0;
    pid_t waited = 0;
    if (!XSession::PollUntil(timeout, [&] { return (waited = waitpid(pid, &status, WNOHANG)) != 0; }))
        return kRunning;
    if (waited < 0)
        return {ProcessState::How::Gone};
    if (WIFSIGNALED(status))
        return {ProcessState::How::Killed, WTERMSIG(status)};
    return Exited(WEXITSTATUS(status));
}

// The child and, when it leads a group of its own, whatever it started, at once.
void Kill(pid_t pid)
{
    kill(-pid, SIGKILL);
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), {}};
}