// The pattern dialogs: the pattern editor over the document's library, and the transfer of patterns
// between that library and another library file.
#pragma once
#include <windows.h>
#include "engine/common/nvexport.h"

// The pattern editor over the current document (the pattern library's editor); always 1. OK keeps
// the library as edited and has the drawing's patterns follow it; Cancel leaves the library as it was.
int DoModifyPatternFill();
// Patterns copied between the document's library and another library (pattern.pat beside the
// program, else or with Ctrl held one the user chooses), and removed from the other one; parent owns
// the dialog. 1 when it ended with OK; Cancel leaves both libraries as they were.
NV_EXPORT int DoLoadPatternLibrary(HWND parent);
