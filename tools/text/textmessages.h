// The message boxes of find and replace and of the spelling check: a resource string (a format
// filled with one value where it takes one) under the program's caption.
#pragma once
#include <windows.h>

// The button pressed. style adds to MB_TASKMODAL.
int NVTextMessage(HWND owner, int stringId, UINT style);
int NVTextMessageWith(HWND owner, int stringId, UINT style, const char* value);
int NVTextMessageWith(HWND owner, int stringId, UINT style, int value);
