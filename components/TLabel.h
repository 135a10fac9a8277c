#pragma once

#include "TControl.h"

#include <functional>
#include <string>

// One line of left-aligned text on an opaque background. The label sizes itself to its caption:
// its left and top edges stay, its width and height follow the text.
class TLabel : public TControl {
public:
    explicit TLabel(TForm& parent);

    // What a screen reader says when the caption changes from `before` to `after` (nothing when
    // it gives nothing), announced by the form's window. A label without one changes quietly and
    // is read on demand.
    std::function<std::string(const std::string& before, const std::string& after)> Announcement;

protected:
    void AdjustSize() override;
    void CaptionChanged(const std::string& before) override;
};
