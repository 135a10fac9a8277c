// Drives the real TForm1 on the fake backend with arbitrary event sequences and checks, after
// every event, what must always hold.
#include "support/DrillScenario.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Expected only until the first START click. A run that has started with nothing typed shows an
// empty text instead.
const std::string kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// The progress text after `typed` correct keys: the code table from 65 on, one character each.
std::string CodeTableWalk(std::int32_t typed)
{
    std::string walk;
    for (std::int32_t count = 1; count <= typed; ++count) {
        // The cast wraps at 256, so the walk starts over with a zero byte once the table is
        // through. Codes from 128 on take two UTF-8 bytes: at count 64 the byte is 128, written as
        // 0xC2 0x80.
        const auto byte = static_cast<unsigned char>(64 + count);
        if (byte < 0x80)
            walk += static_cast<char>(byte);
        else
            walk += {static_cast<char>(0xC0 | byte >> 6), static_cast<char>(0x80 | (byte & 0x3F))};
    }
    return walk;
}

bool IsTimeText(const std::string& text)
{
    // Five characters, so the length check below would turn it down.
    if (text == "00.00")
        return true;
    // An empty or all-space text gives npos here and has to be refused before text[i] is read.
    std::size_t i = text.find_first_not_of(' ');
    if (text.size() < 6 || i == std::string::npos)
        return false;
    if (text[i] == '-')
        ++i;
    const std::size_t point = text.find('.', i);
    // At least one digit before the point and exactly two after it: in "  1.20" i is 2, the point
    // is at 3, and the size is 6 = 3 + 3.
    if (point == std::string::npos || point == i || text.size() != point + 3)
        return false;
    for (std::size_t j = i; j < text.size(); ++j) {
        if (j != point && (text[j] < '0' || text[j] > '9'))
            return false;
    }
    return true;
}

void Require(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "invariant broken: %s\n", what);
        // Aborting is what makes the fuzzer keep the input as a failure.
        std::abort();
    }
}

class Reader {
public:
    Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool Empty() const { return position_ >= size_; }
    template <class T>
    T Take()
    {
        T value{};
        // position_ never passes size_, so the subtraction cannot wrap. When the data runs out in
        // the middle of a value, the bytes left over stay zero.
        const std::size_t count = std::min(sizeof value, size_ - position_);
        std::memcpy(&value, data_ + position_, count);
        position_ += count;
        return value;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t position_ = 0;
};

TShiftState ShiftFrom(std::uint8_t bits)
{
    TShiftState shift;
    if (bits & 1)
        shift.Include(ssShift);
    if (bits & 2)
        shift.Include(ssCtrl);
    if (bits & 4)
        shift.Include(ssAlt);
    return shift;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    DrillScenario s;
    s.Open();
    Reader input(data, size);
    bool started = false;
    while (!input.Empty()) {
        switch (input.Take<std::uint8_t>() % 9) {
        case 0: {
            // Taken in a statement of its own: the order in which call arguments are evaluated is
            // unspecified, and the same input must always give the same events.
            const auto key = input.Take<std::uint16_t>();
            s.KeyDown(key, ShiftFrom(input.Take<std::uint8_t>()));
            break;
        }
        case 1: {
            const auto key = input.Take<std::uint16_t>();
            s.KeyUp(key, ShiftFrom(input.Take<std::uint8_t>()));
            break;
        }
        case 2: // a letter, so that runs get somewhere
            s.Press(static_cast<Word>('A' + input.Take<std::uint8_t>() % 26));
            break;
        case 3:
            s.Tick(input.Take<std::uint32_t>());
            break;
        case 4: // the counter near 2^31 or the wrap
            // Unsigned arithmetic wraps, so the counter lands between 64 below and 191 above
            // either 2^31 or zero; 0 - 64 + 0 is 0xFFFFFFC0.
            s.Tick((input.Take<std::uint8_t>() & 1 ? 0x8000'0000u : 0u) - 64 + input.Take<std::uint8_t>());
            break;
        case 5:
            s.backend.tickCount = input.Take<std::uint32_t>();
            s.ClickStart();
            break;
        case 6:
            s.SwitchAwayAndBack();
            break;
        case 7:
            // Counts from the next start of a timer on; one already running keeps running.
            s.backend.timersAvailable = !s.backend.timersAvailable;
            break;
        case 8:
            s.Close();
            break;
        }
        // Updated before the checks, as the event just played may have been the first click.
        started = started || s.startClicks > 0;
        const Form1Inspector fields = s.Fields();
        Require(s.ProgressText() == (started ? CodeTableWalk(fields.TypedCount()) : kAlphabet),
                "progress text is the code-table walk of TypedCount");
        Require(s.StartEnabled() == !fields.Running(), "START is enabled exactly when no run is in progress");
        // One direction only: a run goes on without a timer when the backend refused to start one.
        Require(!s.TimerTicking() || fields.Running(), "the timer runs only during a run");
        Require(IsTimeText(s.TimeText()), "the time text is 00.00 or a formatted time");
        for (const auto& error : s.backend.errors)
            Require(error.text == "タイマーを取得できません.", "the only error is the missing timer");
        // Placed after the checks, so the event that ended the program is checked as well.
        if (s.backend.quitRequests > 0)
            break; // the program has ended
    }
    return 0;
}
