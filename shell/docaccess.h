// What the shell's lists and routing need of a document window, kept in one place so that only one
// file depends on the document window's class.
#pragma once
#include <windows.h>
#include "engine/common/records.h"

class TNVDocWindow;

HWND NVDocHandle(TNVDocWindow* doc);
LocalEnv* NVDocEnv(TNVDocWindow* doc);
// Makes the document's environment (and its palettes) the current ones.
void NVDocMakeCurrent(TNVDocWindow* doc);
// Deletes the window object (and so the window).
void NVDocDelete(TNVDocWindow* doc);
// Shows or hides the document's floating palettes.
void NVDocShowFloatPalettes(TNVDocWindow* doc, int show);
// The document window object of a window handle, or null.
TNVDocWindow* NVDocFromHandle(HWND handle);
