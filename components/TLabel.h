#pragma once

#include "TControl.h"

// One line of left-aligned text on an opaque background. The label sizes itself to its caption:
// its left and top edges stay, its width and height follow the text.
class TLabel : public TControl {
public:
    explicit TLabel(TForm& parent);

protected:
    void AdjustSize() override;
};
