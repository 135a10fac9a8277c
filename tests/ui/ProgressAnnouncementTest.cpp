/*
 * Asks the progress label directly what it would announce for a change from one text to another;
 * no run is played and the window is never opened.
 */
#include "support/DrillScenario.h"

#include <gtest/gtest.h>

namespace {

// What a screen reader says during a run: that it started, each letter that counts, and at Z
// that it ended, with the time shown.
TEST(ProgressAnnouncement, ARunIsAnnouncedFromStartToFinish)
{
    DrillScenario s;
    // An emptied text means a start, and one more letter is read out. Only reaching Z adds the
    // closing words with the trimmed time, so the "[" after it is read alone. An unchanged or
    // shorter text says nothing.
    const struct {
        const char* before;
        const char* after;
        const char* time;
        const char* said;
    } changes[] = {
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "", "  1.20", "開始"},
        {"", "A", "00.00", "A"},
        {"ABC", "ABCD", "  0.40", "D"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXY", "ABCDEFGHIJKLMNOPQRSTUVWXYZ", "  2.50", "Z 終了。掛かった時間 2.50 秒"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXY", "ABCDEFGHIJKLMNOPQRSTUVWXYZ", "123.46", "Z 終了。掛かった時間 123.46 秒"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXY", "ABCDEFGHIJKLMNOPQRSTUVWXYZ", "      ", "Z 終了。掛かった時間  秒"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXY", "ABCDEFGHIJKLMNOPQRSTUVWXYZ", "", "Z 終了。掛かった時間  秒"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "ABCDEFGHIJKLMNOPQRSTUVWXYZ[", "  2.50", "["},
        {"ABC", "ABC", "  0.40", ""},
        {"ABC", "AB", "  0.40", ""},
    };
    for (const auto& change : changes) {
        // Set before the call, because the closing words quote this label's caption.
        s.form().Label2->SetCaption(change.time);
        EXPECT_EQ(s.form().Label4->Announcement(change.before, change.after), change.said)
            << change.after << " at \"" << change.time << "\"";
    }
    EXPECT_FALSE(s.form().Label2->Announcement) << "the time changes too often to be announced";
}

} // namespace
