// Measures the drill, the Xlib floor and the peers side by side in one X session, interleaved:
// start-up to the first complete paint (read off the screen), memory, idle CPU and wake-ups,
// key-to-screen latency and tick cadence. It reports; it asserts nothing.
#include "../../tests/e2e/XSession.h"

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Fractions are kept: 1500 microseconds give 1.5.
double Milliseconds(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// The screen, or part of it, read through MIT-SHM: fast enough to poll every millisecond.
class ScreenReader {
public:
    ScreenReader(Display* display, int x, int y, int width, int height) : display_(display), x_(x), y_(y)
    {
        // The image is made without data first, because the size of the segment depends on the
        // bytes_per_line that Xlib works out for it.
        image_ = XShmCreateImage(display, DefaultVisual(display, 0), static_cast<unsigned>(DefaultDepth(display, 0)),
                                 ZPixmap, nullptr, &shm_, static_cast<unsigned>(width), static_cast<unsigned>(height));
        shm_.shmid =
            shmget(IPC_PRIVATE, static_cast<std::size_t>(image_->bytes_per_line * image_->height), IPC_CREAT | 0600);
        // Image and segment share one address, so what the server writes into the segment is at
        // once the image's pixels.
        shm_.shmaddr = image_->data = static_cast<char*>(shmat(shm_.shmid, nullptr, 0));
        shm_.readOnly = False;
        XShmAttach(display, &shm_);
        // The server must have attached before the segment is marked for removal below. Once
        // marked, it disappears when both sides have detached, even if this program is killed.
        XSync(display, False);
        shmctl(shm_.shmid, IPC_RMID, nullptr);
    }
    ~ScreenReader()
    {
        // The server lets go first. XDestroyImage frees only the image structure of a shared
        // image, so the mapping is undone separately afterwards.
        XShmDetach(display_, &shm_);
        XDestroyImage(image_);
        shmdt(shm_.shmaddr);
    }
    // Reduces the region's current pixels to one number, so that a change shows as a different
    // hash and no earlier picture has to be kept. Equal hashes are taken for equal pictures.
    std::uint64_t Hash()
    {
        // Waits for the server's reply, so the pixels are complete when the loop reads them.
        XShmGetImage(display_, DefaultRootWindow(display_), image_, x_, y_, AllPlanes);
        const auto* words = reinterpret_cast<const std::uint64_t*>(image_->data);
        // Whole 64-bit words are read: 100 by 16 pixels at 4 bytes each are 6400 bytes, or 800
        // words.
        const std::size_t count = static_cast<std::size_t>(image_->bytes_per_line * image_->height) / 8;
        std::uint64_t hash = 1469598103934665603ull;
        // The multiplication after each XOR makes a word's position count as well as its value;
        // unsigned overflow simply wraps.
        for (std::size_t i = 0; i < count; ++i)
            hash = (hash ^ words[i]) * 1099511628211ull;
        return hash;
    }

private:
    Display* display_;
    int x_, y_;
    XImage* image_;
    XShmSegmentInfo shm_{};
};

struct Program {
    std::string name;
    // Split at white space in main, with no shell in between, so no argument can contain a space.
    // execvp looks up the first word on PATH.
    std::vector<std::string> command;
    std::string home; // empty: the caller's
    bool drill = false; // has START, a band and a clock: keys and ticks are measured
};

// One program's figures from one round. A startup of 0 means that no settled picture was found,
// and runWakeups stays empty unless a run was watched.
struct Sample {
    double startup = 0, rssMb = 0, pssMb = 0, idleCpuMs = 0, idleWakeups = 0;
    std::optional<double> runWakeups;
    std::vector<double> tickIntervals, latencies;
};

pid_t Start(const Program& program)
{
    const pid_t pid = fork();
    if (pid == 0) {
        // Puts the child in a process group numbered by its own pid, so that Measure's kill(-pid)
        // also reaches processes it starts.
        setpgid(0, 0);
        if (!program.home.empty())
            setenv("HOME", program.home.c_str(), 1);
        // The pointers borrow from program.command, which outlives the exec; the list must end
        // with a null pointer.
        std::vector<char*> argv;
        for (const std::string& part : program.command)
            argv.push_back(const_cast<char*>(part.c_str()));
        argv.push_back(nullptr);
        freopen("/dev/null", "w", stderr);
        execvp(argv[0], argv.data());
        // Reached only when execvp fails. _exit skips the exit handlers and stdio buffers copied
        // from the parent.
        _exit(127);
    }
    return pid;
}

// Gives the kernel's memory totals in kB. The keys keep their colon, hence "Rss:" in Measure, and
// the map is empty if the file cannot be read.
std::map<std::string, long> Rollup(pid_t pid)
{
    std::map<std::string, long> values;
    std::ifstream in("/proc/" + std::to_string(pid) + "/smaps_rollup");
    std::string key;
    long value = 0;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        // The heading line begins with an address range and has no number after it, so it fails
        // here and is dropped.
        if (fields >> key >> value)
            values[key] = value;
    }
    return values;
}

// CPU time in clock ticks and context switches over all threads: each switch away is a sleep
// ended or cut short, so their count is the wake-ups.
std::pair<long, long> CpuAndSwitches(pid_t pid)
{
    // Both sums are running totals of the threads alive now, so a caller takes the difference
    // between two calls.
    long cpu = 0, switches = 0;
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    if (DIR* dir = opendir(tasks.c_str())) {
        while (dirent* entry = readdir(dir)) {
            if (entry->d_name[0] == '.')
                continue;
            const std::string task = tasks + "/" + entry->d_name;
            std::ifstream stat(task + "/stat");
            std::string content((std::istreambuf_iterator<char>(stat)), {});
            // The thread's name stands in parentheses and may itself contain spaces or a
            // parenthesis. Searching for the last one and skipping two characters lands on field
            // 3, where the loop starts to count; fields 14 and 15 are user and system time.
            std::istringstream after(content.substr(content.rfind(')') + 2));
            std::string field;
            for (int i = 3; i <= 15 && after >> field; ++i) {
                if (i == 14 || i == 15)
                    cpu += std::stol(field);
            }
            std::ifstream status(task + "/status");
            std::string line;
            while (std::getline(status, line)) {
                if (line.rfind("voluntary_ctxt_switches:", 0) == 0 || line.rfind("nonvoluntary_ctxt_switches:", 0) == 0)
                    switches += std::stol(line.substr(line.find(':') + 1));
            }
        }
        closedir(dir);
    }
    return {cpu, switches};
}

void Tap(Display* display, KeySym keysym)
{
    const KeyCode key = XKeysymToKeycode(display, keysym);
    XTestFakeKeyEvent(display, key, True, CurrentTime);
    XTestFakeKeyEvent(display, key, False, CurrentTime);
    // Sends the events off without waiting for an answer, so no round trip is added to the
    // latency.
    XFlush(display);
}

// Time from a key event to the first change of `region`.
std::optional<double> KeyToScreen(Display* display, ScreenReader& region, KeySym key)
{
    // The picture must be taken before the key is sent, or a fast repaint would already be in it.
    const std::uint64_t before = region.Hash();
    const auto sent = Clock::now();
    Tap(display, key);
    // Polls without sleeping, so the resolution is one read of the region. A key that changes
    // nothing within a second gives no value.
    while (Clock::now() - sent < 1s) {
        if (region.Hash() != before)
            return Milliseconds(Clock::now() - sent);
    }
    return std::nullopt;
}

// Runs one program from start to kill: 3 seconds of watching the screen, a pause, memory, 10 idle
// seconds, then keys and ticks if it is a drill. The order matters, since the idle figures must be
// taken before any key starts a run.
Sample Measure(Display* display, XSession& session, const Program& program, int screenWidth, int screenHeight)
{
    Sample sample;
    // Parks the pointer in the far corner, away from the windows that are measured.
    XWarpPointer(display, None, DefaultRootWindow(display), 0, 0, 0, 0, screenWidth - 1, screenHeight - 1);
    XSync(display, False);
    ScreenReader screen(display, 0, 0, screenWidth, screenHeight);
    const std::uint64_t empty = screen.Hash();
    // Each entry holds the time at which a picture first appeared; only changes are added,
    // beginning with the empty screen.
    std::vector<std::pair<double, std::uint64_t>> frames{{0.0, empty}};
    const auto started = Clock::now();
    const pid_t pid = Start(program);
    while (Clock::now() - started < 3s) {
        const std::uint64_t hash = screen.Hash();
        if (hash != frames.back().second)
            frames.emplace_back(Milliseconds(Clock::now() - started), hash);
    }
    // Complete: the first frame that is among those the screen settled to in the last second
    // (a blinking caret settles to two).
    std::set<std::uint64_t> settled;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        // A picture lasts until the next one begins. With changes at 140 and 180 ms and none
        // later, the one from 140 ends at 180 and does not count, while the one from 180 lasts to
        // 3000 and is settled, so startup is 180.
        const double until = i + 1 < frames.size() ? frames[i + 1].first : 3000.0;
        if (until >= 2000.0)
            settled.insert(frames[i].second);
    }
    for (const auto& [time, hash] : frames) {
        // The empty screen is left out, so a program that shows nothing does not pass for complete
        // at 0 ms.
        if (hash != empty && settled.count(hash)) {
            sample.startup = time;
            break;
        }
    }
    std::this_thread::sleep_for(1s);
    const auto memory = Rollup(pid);
    sample.rssMb = memory.count("Rss:") ? memory.at("Rss:") / 1024.0 : 0;
    sample.pssMb = memory.count("Pss:") ? memory.at("Pss:") / 1024.0 : 0;

    const long ticksPerSecond = sysconf(_SC_CLK_TCK);
    auto [cpu0, switches0] = CpuAndSwitches(pid);
    std::this_thread::sleep_for(10s);
    auto [cpu1, switches1] = CpuAndSwitches(pid);
    // At 100 ticks per second, a difference of 3 ticks is 30 ms.
    sample.idleCpuMs = 1000.0 * static_cast<double>(cpu1 - cpu0) / static_cast<double>(ticksPerSecond);
    sample.idleWakeups = static_cast<double>(switches1 - switches0) / 10.0;

    if (program.drill) {
        const auto window = session.WaitForWindow("ホルネマ", 2s);
        if (window) {
            const XSession::Rect client = session.ClientRect(*window);
            // Both regions are placed relative to the client area, so they follow the window
            // wherever the window manager puts it.
            ScreenReader band(display, client.x + 8, client.y + 128, 320, 24);
            ScreenReader time(display, client.x + 170, client.y + 166, 100, 16);
            // The program of this name gets no Return, is sent the same letter each time, and has
            // no clock watched.
            const bool floor = program.name == "floor";
            for (int run = 0; run < 2; ++run) {
                if (!floor) {
                    Tap(display, XK_Return);
                    // Lets the repaint after Return pass, so that it is not taken for the answer
                    // to the first letter.
                    std::this_thread::sleep_for(200ms);
                }
                // The keysyms from a to z are consecutive, so two runs give at most 52 latencies.
                for (KeySym letter = XK_a; letter <= XK_z; ++letter) {
                    if (const auto latency = KeyToScreen(display, band, floor ? XK_a : letter))
                        sample.latencies.push_back(*latency);
                    // Gives the rest of a repaint time to finish before the next key's starting
                    // picture is taken.
                    std::this_thread::sleep_for(20ms);
                }
            }
            if (!floor) {
                // A further run in which no letters are typed, so changes in the clock's region
                // come from its ticks.
                Tap(display, XK_Return);
                std::this_thread::sleep_for(100ms);
                const long runSwitches0 = CpuAndSwitches(pid).second;
                std::uint64_t last = time.Hash();
                auto lastChange = Clock::now();
                const auto watch = Clock::now();
                while (Clock::now() - watch < 5s) {
                    const std::uint64_t hash = time.Hash();
                    if (hash != last) {
                        const auto now = Clock::now();
                        sample.tickIntervals.push_back(Milliseconds(now - lastChange));
                        last = hash;
                        lastChange = now;
                    }
                }
                const long runSwitches1 = CpuAndSwitches(pid).second;
                sample.runWakeups = static_cast<double>(runSwitches1 - runSwitches0) / 5.0;
                if (!sample.tickIntervals.empty())
                    sample.tickIntervals.erase(sample.tickIntervals.begin()); // from START, not from a tick
            }
        }
    }
    // The minus sign addresses the whole process group; waitpid then collects the child so that no
    // zombie remains.
    kill(-pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    // Time for the window to vanish before the next Measure takes its picture of the empty screen.
    std::this_thread::sleep_for(300ms);
    return sample;
}

// Of sorted values; with an even count, the mean of the two middle ones.
double Median(const std::vector<double>& sorted)
{
    // Needs at least one value, which Summarize makes sure of. For 1, 2, 4, 9 the middle is index
    // 2, and the result is (2 + 4) / 2 = 3.
    const std::size_t middle = sorted.size() / 2;
    return sorted.size() % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

struct Summary {
    double median = 0, min = 0, max = 0;
};

// Takes a copy, so sorting leaves the caller's order alone.
Summary Summarize(std::vector<double> values)
{
    if (values.empty())
        return {};
    std::sort(values.begin(), values.end());
    return {Median(values), values.front(), values.back()};
}

// `format` must take three doubles: median, minimum and maximum. A floorMedian of 0 means no
// ratio, which also avoids a division by zero; a median of 30 against a floor of 20 adds "(1.5×)".
std::string Cell(const std::vector<double>& values, double floorMedian, const char* format)
{
    if (values.empty())
        return "–";
    const Summary s = Summarize(values);
    char text[128];
    std::snprintf(text, sizeof text, format, s.median, s.min, s.max);
    std::string cell = text;
    if (floorMedian > 0) {
        std::snprintf(text, sizeof text, " (%.1f×)", s.median / floorMedian);
        cell += text;
    }
    return cell;
}

} // namespace

int main(int argc, char** argv)
{
    // Usage: desktop_bench ROUNDS NAME=COMMAND[@HOME][!] ...   ("!" marks a program with START)
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s ROUNDS NAME=COMMAND[@HOME][!]...\n", argv[0]);
        return 2;
    }
    const int rounds = std::atoi(argv[1]);
    std::vector<Program> programs;
    for (int i = 2; i < argc; ++i) {
        std::string argument = argv[i];
        Program program;
        // The mark stands last, so it comes off first; otherwise it would end up in the home
        // directory or the command.
        if (argument.back() == '!') {
            program.drill = true;
            argument.pop_back();
        }
        program.name = argument.substr(0, argument.find('='));
        std::string command = argument.substr(argument.find('=') + 1);
        // The first @ ends the command, so the command itself cannot contain one.
        if (const auto at = command.find('@'); at != std::string::npos) {
            program.home = command.substr(at + 1);
            command = command.substr(0, at);
        }
        std::istringstream words(command);
        for (std::string word; words >> word;)
            program.command.push_back(word);
        programs.push_back(program);
    }

    XSession session;
    Display* display = XOpenDisplay(nullptr);
    const int width = DisplayWidth(display, 0), height = DisplayHeight(display, 0);
    session.WaitForWindowManager(5s);
    // Keyed by name: programs given the same name would share one list of samples.
    std::map<std::string, std::vector<Sample>> samples;
    // Rounds are the outer loop, so a slow drift of the machine falls on all programs alike and
    // not on the last one.
    for (int round = 0; round < rounds; ++round) {
        for (const Program& program : programs) {
            samples[program.name].push_back(Measure(display, session, program, width, height));
            std::fprintf(stderr, "round %d: %s measured\n", round + 1, program.name.c_str());
        }
    }

    // `pick` appends as many values as a sample has: one, none for a run not watched, or a whole
    // list.
    const auto column = [&](const std::string& name, auto pick) {
        std::vector<double> values;
        for (const Sample& s : samples[name])
            pick(s, values);
        return values;
    };
    // Gives 0 when no program is called "floor", and Cell then leaves the ratio out.
    const auto floorMedian = [&](auto pick) {
        const auto values = column("floor", pick);
        return values.empty() ? 0.0 : Summarize(values).median;
    };
    const auto startup = [](const Sample& s, std::vector<double>& v) { v.push_back(s.startup); };
    const auto rss = [](const Sample& s, std::vector<double>& v) { v.push_back(s.rssMb); };
    const auto pss = [](const Sample& s, std::vector<double>& v) { v.push_back(s.pssMb); };
    const auto idleCpu = [](const Sample& s, std::vector<double>& v) { v.push_back(s.idleCpuMs); };
    const auto idleWake = [](const Sample& s, std::vector<double>& v) { v.push_back(s.idleWakeups); };
    const auto runWake = [](const Sample& s, std::vector<double>& v) {
        if (s.runWakeups)
            v.push_back(*s.runWakeups);
    };
    // Latencies of all rounds go into one pool, so the median is over single keys, not over
    // rounds.
    const auto latency = [](const Sample& s, std::vector<double>& v) {
        v.insert(v.end(), s.latencies.begin(), s.latencies.end());
    };
    const auto ticks = [](const Sample& s, std::vector<double>& v) {
        v.insert(v.end(), s.tickIntervals.begin(), s.tickIntervals.end());
    };

    std::printf(
        "| program | start-up to complete paint, ms | RSS, MB | PSS, MB | idle CPU, ms / 10 s | idle wake-ups / s | "
        "wake-ups / s in a run | key to screen, ms | tick interval, ms |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|\n");
    for (const Program& program : programs) {
        const std::string& name = program.name;
        const bool isFloor = name == "floor";
        // The floor's own row passes 0 and so shows no ratio to itself. The strings behind c_str()
        // are temporaries that live until printf returns.
        std::printf("| %s | %s | %s | %s | %s | %s | %s | %s | %s |\n", name.c_str(),
                    Cell(column(name, startup), isFloor ? 0 : floorMedian(startup), "%.0f [%.0f–%.0f]").c_str(),
                    Cell(column(name, rss), isFloor ? 0 : floorMedian(rss), "%.1f [%.1f–%.1f]").c_str(),
                    Cell(column(name, pss), isFloor ? 0 : floorMedian(pss), "%.1f [%.1f–%.1f]").c_str(),
                    Cell(column(name, idleCpu), 0, "%.0f [%.0f–%.0f]").c_str(),
                    Cell(column(name, idleWake), 0, "%.1f [%.1f–%.1f]").c_str(),
                    Cell(column(name, runWake), 0, "%.1f [%.1f–%.1f]").c_str(),
                    Cell(column(name, latency), isFloor ? 0 : floorMedian(latency), "%.2f [%.2f–%.2f]").c_str(),
                    Cell(column(name, ticks), 0, "%.1f [%.1f–%.1f]").c_str());
    }
    std::printf("\n%d rounds, interleaved; median [min–max]; (×) is the ratio of medians to the floor's.\n", rounds);
    XCloseDisplay(display);
    return 0;
}
