// What the palettes need of the application around them: the main frame (made active again after a
// palette click) and the switches of the global environment.
#pragma once
#include <windows.h>
#include "engine/common/records.h"

// The main frame window; null before it exists.
HWND PaletteMainFrame();
// The global environment; null before the engine made it.
GlobalEnv* PaletteGlobalEnv();
// The settings file.
const char* PaletteProfileName();
