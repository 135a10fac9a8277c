/*
 * Pairs CoUninitialize with a successful CoInitializeEx only; S_FALSE, for COM already
 * initialized, counts as success.
 */
#include "Win32ComApartment.h"

#include <objbase.h>

Win32ComApartment::Win32ComApartment() : started_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}

Win32ComApartment::~Win32ComApartment()
{
    if (started_)
        CoUninitialize();
}
