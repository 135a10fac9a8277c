#include "Win32InputContext.h"

#include <imm.h>

void DetachInputContext(HWND window)
{
    // IACE_CHILDREN leaves the window itself out. The contexts taken are the system's defaults,
    // which it keeps.
    ImmAssociateContext(window, nullptr);
    ImmAssociateContextEx(window, nullptr, IACE_CHILDREN);
}
