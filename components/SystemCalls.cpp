/*
 * Both calls need a live Application, whose backend does the work.
 */
#include "SystemCalls.h"

#include "TApplication.h"

std::uint32_t GetTickCount()
{
    return Application->Backend().TickCount();
}

bool MessageBeep(std::uint32_t type)
{
    Application->Backend().Beep(type);
    return true;
}
