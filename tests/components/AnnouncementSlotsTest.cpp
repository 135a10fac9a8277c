#include "components/backend/AnnouncementSlots.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// An announcement is read a little after its notification, at most kReadableMs after, and the
// clock it is timed by wraps.
TEST(AnnouncementSlots, AnAnnouncementIsReadableForItsWhileThenGone)
{
    constexpr std::uint32_t kWhile = AnnouncementSlots::kReadableMs;
    const struct {
        const char* name;
        std::uint32_t announcedAt;
        std::uint32_t readAt;
        bool readable;
    } rows[] = {
        {"at once", 1000, 1000, true},
        {"just before the end of its while", 1000, 1000 + kWhile - 1, true},
        {"at the end of its while", 1000, 1000 + kWhile, false},
        {"a day later", 1000, 1000 + 86'400'000, false},
        {"across the clock's wrap", 0xFFFF'FF00, 0xFFFF'FF00 + kWhile - 1, true},
        {"after the clock's wrap, its while over", 0xFFFF'FF00, 0xFFFF'FF00 + kWhile, false},
        {"read before it was announced", 1000, 999, false},
    };
    for (const auto& row : rows) {
        AnnouncementSlots slots;
        const std::size_t slot = slots.Add("開始", row.announcedAt);
        EXPECT_EQ(slots.Text(slot, row.readAt), row.readable ? "開始" : "") << row.name;
    }
}

// A run announces fewer than kSlots in a reader's while: each keeps its own text until the slots
// come round to it again, and a slot never used or out of range reads as nothing.
TEST(AnnouncementSlots, EachAnnouncementKeepsItsSlotUntilTheSlotsComeRound)
{
    AnnouncementSlots slots;
    constexpr std::uint32_t kNow = 5000;
    EXPECT_EQ(slots.Text(0, kNow), "") << "never used";
    std::vector<std::size_t> taken;
    for (std::size_t i = 0; i < AnnouncementSlots::kSlots; ++i)
        taken.push_back(slots.Add(std::to_string(i), kNow));
    for (std::size_t i = 0; i < taken.size(); ++i)
        EXPECT_EQ(slots.Text(taken[i], kNow), std::to_string(i));
    EXPECT_EQ(std::set<std::size_t>(taken.begin(), taken.end()).size(), AnnouncementSlots::kSlots);
    const std::size_t again = slots.Add("again", kNow);
    EXPECT_EQ(again, taken.front()) << "the oldest gives way";
    EXPECT_EQ(slots.Text(again, kNow), "again");
    EXPECT_EQ(slots.Text(taken[1], kNow), "1");
    EXPECT_EQ(slots.Text(AnnouncementSlots::kSlots, kNow), "") << "out of range";
}

} // namespace
