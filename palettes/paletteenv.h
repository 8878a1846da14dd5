// What the palettes need of the application around them: the global environment (the main frame,
// made active again after a palette click, and the palette switches) and the settings file.
#pragma once
#include <windows.h>
#include "engine/common/records.h"

// The engine's cells and folders, as the start-up and the engine declare them.
extern GlobalEnv* gGlobalEnv;
const char* GetInitProfileName();
int SetWorkingPath(const char* folder);

inline GlobalEnv* PaletteGlobalEnv() { return gGlobalEnv; }
inline HWND PaletteMainFrame() { return gGlobalEnv ? gGlobalEnv->mainFrame : nullptr; }
inline const char* PaletteProfileName() { return GetInitProfileName(); }
