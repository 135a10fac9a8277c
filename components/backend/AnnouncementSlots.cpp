/*
 * Add fills the slots as a ring, so the 33rd announcement overwrites the first; Text judges age on
 * reading, so expired text stays stored until then.
 */
#include "AnnouncementSlots.h"

#include <utility>

std::size_t AnnouncementSlots::Add(std::string said, std::uint32_t now)
{
    const std::size_t slot = next_;
    next_ = (next_ + 1) % kSlots;
    slots_[slot] = {std::move(said), now};
    return slot;
}

std::string AnnouncementSlots::Text(std::size_t slot, std::uint32_t now) const
{
    // Unsigned: the clock wraps every 49.7 days.
    if (slot >= kSlots || now - slots_[slot].announcedAt >= kReadableMs)
        return {};
    return slots_[slot].said;
}
