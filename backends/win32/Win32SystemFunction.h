#pragma once

#include <windows.h>

// A function of a loaded system DLL looked up at run time, or nullptr where this Windows (or
// Wine) lacks it: a static import of it would stop the program loading there.
template <typename Function>
Function* SystemFunction(const wchar_t* module, const char* name)
{
    const HMODULE handle = GetModuleHandleW(module);
    const FARPROC found = handle ? GetProcAddress(handle, name) : nullptr;
    // Through the generic function pointer type, which the compiler accepts as a cast's middle.
    return reinterpret_cast<Function*>(reinterpret_cast<void (*)()>(found));
}
