// What the palettes need of the application around them: the global environment (the main frame,
// made active again after a palette click, and the palette switches) and the settings file.
#pragma once
#include <windows.h>
#include "engine/common/envcells.h"
#include "engine/common/files.h"

inline GlobalEnv* PaletteGlobalEnv() { return gGlobalEnv; }
inline HWND PaletteMainFrame() { return gGlobalEnv ? gGlobalEnv->mainFrame : nullptr; }
inline const char* PaletteProfileName() { return GetInitProfileName(); }
