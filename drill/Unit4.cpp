#include "Unit4.h"

#include "components/CheckedArithmetic.h"
#include "components/SystemCalls.h"
#include "ElapsedTime.h"

TForm1* Form1 = nullptr;

namespace {

// The counter's 32 bits as they are: a signed field that held only values below 2^31 would stop
// every run once the system had been up 24.9 days.
std::int32_t TickField(std::uint32_t tickCount)
{
    return static_cast<std::int32_t>(tickCount);
}

// Wraps like the counter, so a run that spans 2^31 or 2^32 is timed right.
std::int32_t MillisecondsBetween(std::int32_t start, std::int32_t now)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(now) - static_cast<std::uint32_t>(start));
}

// The character whose code is the low 8 bits of `code`, in UTF-8.
std::string CodeTableCharacter(std::int32_t code)
{
    const auto byte = static_cast<unsigned char>(code);
    if (byte < 0x80)
        return std::string(1, static_cast<char>(byte));
    return {static_cast<char>(0xC0 | byte >> 6), static_cast<char>(0x80 | (byte & 0x3F))};
}

} // namespace

void TForm1::FormShow(TObject&)
{
    Running = false;
}

void TForm1::Button1Click(TObject&)
{
    if (Running)
        return;
    Running = true;
    MessageBeep(0x0000FFFF);
    Button1->SetEnabled(false);
    Label2->SetCaption("00.00");
    StartTick = TickField(GetTickCount());
    TypedCount = 0;
    Label4->SetCaption("");
    Timer1->SetEnabled(true);
}

void TForm1::Timer1Timer(TObject&)
{
    Timer1->SetEnabled(false);
    NowTick = TickField(GetTickCount());
    ElapsedSeconds = SecondsFromMilliseconds(MillisecondsBetween(StartTick, NowTick));
    ElapsedText = FormatSeconds(ElapsedSeconds);
    Label2->SetCaption(ElapsedText);
    Timer1->SetEnabled(true);
}

void TForm1::FormKeyDown(TObject&, Word& Key, TShiftState)
{
    if (Key != static_cast<Word>(CheckedAdd(65, TypedCount)))
        return;
    TypedCount = CheckedAdd(TypedCount, 1);
    if (TypedCount >= 26) {
        Timer1->SetEnabled(false);
        Button1->SetEnabled(true);
        Running = false;
    }
    Label4->SetCaption(Label4->Caption() + CodeTableCharacter(CheckedAdd(64, TypedCount)));
}

void TForm1::FormClose(TObject&, TCloseAction&)
{
    Timer1->SetEnabled(false);
}
