/*
 * Checks overflow-checked addition and font comparison on their own, then labels and timers on a
 * form that an application creates over a fake backend. The fixture tests change a control through
 * the form and read the effect from the control or from the backend, which records what the window
 * was told, how often a native timer started and which errors were shown. Timers expire when a
 * test says so, so nothing waits on a clock. A window's record exists only once the form has been
 * shown.
 */
#include "components/CheckedArithmetic.h"
#include "components/TApplication.h"
#include "components/TForm.h"
#include "components/TLabel.h"
#include "components/TScreen.h"
#include "components/TTimer.h"
#include "support/FakeBackend.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// The expected sum is widened to 64 bits before the addition, so it cannot overflow itself. The
// rows sit on both sides of the limits: INT32_MAX + 0 still fits, INT32_MAX + 1 does not, and
// INT32_MIN + INT32_MAX is a plain -1.
TEST(CheckedAdd, RaisesOnOverflowAndAddsOtherwise)
{
    const struct {
        std::int32_t a;
        std::int32_t b;
        bool overflows;
    } rows[] = {
        {65, 25, false},       {INT32_MAX, 0, false},         {INT32_MAX, 1, true},
        {INT32_MIN, -1, true}, {INT32_MIN, INT32_MAX, false}, {-1, INT32_MIN, true},
    };
    for (const auto& row : rows) {
        if (row.overflows)
            EXPECT_THROW(CheckedAdd(row.a, row.b), EIntOverflow) << row.a << " + " << row.b;
        else
            EXPECT_EQ(CheckedAdd(row.a, row.b), std::int64_t{row.a} + row.b);
    }
}

class TestForm : public TForm {
public:
    explicit TestForm(TComponent& owner) : TForm(owner)
    {
        // The expected sizes below depend on this height: at 24 the fake backend gives a character
        // 12 pixels. The blue is there to show that the label takes its font from the form.
        SetFont({"Mono", TFontCharset::Default, 24, clBlue});
        label = Create<TLabel>();
        timer = Create<TTimer>();
    }
    TLabel* label;
    TTimer* timer;
};

class ControlsTest : public testing::Test {
protected:
    ControlsTest() { application.CreateForm(form); }

    FakeBackend& Backend() { return backend; }
    // Throws while no native timer exists, so call it only after a timer has been enabled.
    FakeBackend::Timer& NativeTimer() { return *backend.Timers().at(0); }

    // The order matters: members are destroyed in reverse, so the backend outlives the application
    // constructed with it.
    FakeBackend backend;
    TScreen screen;
    TApplication application{backend};
    TestForm* form = nullptr;
};

// A backend keeps one face for fonts that differ only in colour, and a face of its own for each
// other difference.
TEST(TFont, IsTheSameFaceWhateverItsColourAndOtherwiseNot)
{
    const TFont font{"ＭＳ ゴシック", TFontCharset::ShiftJis, 24, clWindowText, TFontPitch::Fixed};
    const struct {
        const char* name;
        TFont other;
        bool same;
    } rows[] = {
        {"itself", font, true},
        {"another colour", {"ＭＳ ゴシック", TFontCharset::ShiftJis, 24, clBlue, TFontPitch::Fixed}, true},
        {"another name", {"ＭＳ Ｐゴシック", TFontCharset::ShiftJis, 24, clWindowText, TFontPitch::Fixed}, false},
        {"another character set", {"ＭＳ ゴシック", TFontCharset::Default, 24, clWindowText, TFontPitch::Fixed}, false},
        {"another height", {"ＭＳ ゴシック", TFontCharset::ShiftJis, 12, clWindowText, TFontPitch::Fixed}, false},
        {"another pitch", {"ＭＳ ゴシック", TFontCharset::ShiftJis, 24, clWindowText, TFontPitch::Variable}, false},
    };
    for (const auto& row : rows) {
        // Asked both ways round, because the comparison has to be symmetric.
        EXPECT_EQ(font.SameFace(row.other), row.same) << row.name;
        EXPECT_EQ(row.other.SameFace(font), row.same) << row.name;
    }
}

TEST_F(ControlsTest, ALabelSizesItselfToItsCaptionAndAnEmptyOneToABlank)
{
    TLabel& label = *form->label;
    label.SetBounds(8, 128, 1, 1);
    label.SetCaption("ABC");
    EXPECT_EQ(label.Width(), 36);
    EXPECT_EQ(label.Height(), 24);
    EXPECT_EQ(label.Left(), 8);
    EXPECT_EQ(label.Top(), 128);
    // An empty caption still measures as one blank of 12 pixels, where ABC took 3 * 12 = 36.
    label.SetCaption("");
    EXPECT_EQ(label.Width(), 12);
    EXPECT_EQ(label.Font().Color, clBlue); // from the form
}

TEST_F(ControlsTest, ASettingThatDoesNotChangeTellsTheWindowNothing)
{
    form->Show();
    // A reference, so it sees what later calls append. The single entry comes from the first
    // SetCaption; the repeated caption and enabling an already enabled label add none.
    auto& changed = backend.LastWindow()->changed;
    form->label->SetCaption("A");
    form->label->SetCaption("A");
    form->label->SetEnabled(true);
    EXPECT_EQ(changed.size(), 1u);
}

// A window that moved to another density measures text otherwise: a label sizes itself again and
// the window hears of it; a control whose size stays tells it nothing.
TEST_F(ControlsTest, ALabelMeasuresAgainWhenTheWindowMeasuresTextOtherwise)
{
    // Set before the form is shown, so the window's list starts empty. Four characters take 48
    // pixels, and 125 percent of that is the 60 expected below.
    form->label->SetCaption("ABCD");
    form->Show();
    auto& changed = backend.LastWindow()->changed;
    form->HandleTextMetricsChanged();
    EXPECT_TRUE(changed.empty()) << "nothing measures otherwise yet";
    backend.textWidthPercent = 125;
    form->HandleTextMetricsChanged();
    EXPECT_EQ(form->label->Width(), 60);
    EXPECT_EQ(form->label->Height(), 24);
    EXPECT_EQ(changed, std::vector<TControl*>{form->label});
}

// The window hears the label's new caption first, then what it says of the change, and nothing
// for a change the label gives no words for.
TEST_F(ControlsTest, ALabelsAnnouncementReachesTheWindowAfterTheChange)
{
    form->Show();
    FakeBackend::Window& window = *backend.LastWindow();
    std::vector<std::string> seen;
    form->label->Announcement = [&](const std::string& before, const std::string& after) {
        seen.push_back(before + ">" + after);
        // Checked inside the handler because only here does the order show: the window must have
        // heard of the change before the label is asked for words.
        EXPECT_EQ(window.changed.back(), form->label);
        return after == "quiet" ? std::string() : "said " + after;
    };
    form->label->SetCaption("A");
    form->label->SetCaption("quiet");
    form->label->SetCaption("quiet");
    form->label->SetCaption("B");
    EXPECT_EQ(seen, (std::vector<std::string>{">A", "A>quiet", "quiet>B"}));
    EXPECT_EQ(window.announced, (std::vector<std::string>{"said A", "said B"}));
}

TEST_F(ControlsTest, EnablingATimerStartsAFreshIntervalAndDisablingStopsIt)
{
    TTimer& timer = *form->timer;
    int expiries = 0;
    timer.OnTimer = [&](TObject&) { ++expiries; };
    timer.SetInterval(100);
    EXPECT_TRUE(backend.Timers().empty()); // nothing is asked of the system while disabled

    timer.SetEnabled(true);
    // A repeated enable must not start the interval again, or it would put off the expiry.
    timer.SetEnabled(true);
    EXPECT_EQ(NativeTimer().starts, 1);
    EXPECT_EQ(NativeTimer().interval, 100u);
    backend.ExpireTimers();
    backend.ExpireTimers();
    EXPECT_EQ(expiries, 2);

    timer.SetEnabled(false);
    backend.ExpireTimers();
    EXPECT_EQ(expiries, 2);
    timer.SetEnabled(true);
    EXPECT_EQ(NativeTimer().starts, 2);
    timer.SetInterval(250); // a new interval restarts it
    EXPECT_EQ(NativeTimer().starts, 3);
    EXPECT_EQ(NativeTimer().interval, 250u);
}

TEST_F(ControlsTest, WithoutASystemTimerEnabledStaysTrueAndTheErrorIsRaised)
{
    TTimer& timer = *form->timer;
    backend.timersAvailable = false;
    try {
        timer.SetEnabled(true);
        // FAIL returns from the test, so the checks below run only after the error was caught.
        FAIL() << "no error raised";
    } catch (const EOutOfResources& error) {
        EXPECT_STREQ(error.what(), "タイマーを取得できません");
    }
    // The property keeps what was asked for, while the native timer shows that nothing runs.
    EXPECT_TRUE(timer.Enabled());
    EXPECT_FALSE(NativeTimer().running);
}

TEST_F(ControlsTest, AnErrorInATimerHandlerIsShownAndTheTimerGoesOn)
{
    TTimer& timer = *form->timer;
    timer.OnTimer = [](TObject&) { throw EIntOverflow(); };
    timer.SetEnabled(true);
    // The handler's exception has to end inside this call; if it escaped, the test would fail
    // before its checks.
    backend.ExpireTimers();
    EXPECT_EQ(backend.errors.size(), 1u);
    EXPECT_TRUE(NativeTimer().running);
}

} // namespace
