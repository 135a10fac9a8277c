#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

// What a window has announced and still lets screen readers read: a reader reads a notification's
// text a little after it shows (later on a loaded machine), by which time the next may be due, so
// each announcement has a slot of its own. An announcement is readable for kReadableMs, or until
// its slot is taken again, whichever comes first; then it is gone.
class AnnouncementSlots {
public:
    static constexpr std::size_t kSlots = 32; // more than a run announces in kReadableMs
    static constexpr std::uint32_t kReadableMs = 15'000;

    // Stores `said`, announced at `now` (GetTickCount's clock), in the oldest slot; returns the slot.
    std::size_t Add(std::string said, std::uint32_t now);
    // What a reader reads in `slot` at `now`: empty once the announcement is gone, or never was.
    std::string Text(std::size_t slot, std::uint32_t now) const;

private:
    struct Slot {
        std::string said;
        std::uint32_t announcedAt = 0;
    };
    std::array<Slot, kSlots> slots_;
    std::size_t next_ = 0;
};
