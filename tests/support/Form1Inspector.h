/*
 * Hands out the form's fields as they are at the moment of each call, through a reference, so the
 * form must outlive the inspector.
 */
#pragma once

#include "drill/Unit4.h"

// Reads the drill's private state, which the window never shows.
class Form1Inspector {
public:
    explicit Form1Inspector(const TForm1& form) : form_(form) {}

    bool Running() const { return form_.Running; }
    std::int32_t StartTick() const { return form_.StartTick; }
    std::int32_t NowTick() const { return form_.NowTick; }
    double ElapsedSeconds() const { return form_.ElapsedSeconds; }
    // Refers to the form's own string, so it follows later changes.
    const std::string& ElapsedText() const { return form_.ElapsedText; }
    std::int32_t TypedCount() const { return form_.TypedCount; }

private:
    const TForm1& form_;
};
