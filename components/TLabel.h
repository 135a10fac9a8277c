#pragma once

#include "TControl.h"

// One line of left-aligned text on an opaque background. The label sizes itself to its caption:
// its left and top edges stay, its width and height follow the text.
class TLabel : public TControl {
public:
    explicit TLabel(TForm& parent);

    // Whether a screen reader is told of each new caption. A label that changes many times a
    // second is better read on demand.
    bool AnnounceChanges() const { return announceChanges_; }
    void SetAnnounceChanges(bool announce) { announceChanges_ = announce; }

protected:
    void AdjustSize() override;

private:
    bool announceChanges_ = true;
};
