#pragma once

#include <windows.h>

// Takes the input context from `window` and its children. The drill reads keys, never text: an
// input method left open would turn each letter into VK_PROCESSKEY and take Return for its own.
void DetachInputContext(HWND window);
