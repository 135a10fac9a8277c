#pragma once

#include <windows.h>

// A function of a system DLL looked up at run time, or nullptr where this Windows (or Wine) lacks
// it or `module` is null: a static import of it would stop the program loading there.
template <typename FunctionPointer>
FunctionPointer SystemFunction(HMODULE module, const char* name)
{
    const FARPROC found = module ? GetProcAddress(module, name) : nullptr;
    // Through the generic function pointer type, which the compiler accepts as a cast's middle.
    return reinterpret_cast<FunctionPointer>(reinterpret_cast<void (*)()>(found));
}
