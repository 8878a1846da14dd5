// Start-up and shutdown of the engine core: its work arrays, fill lists and globals, the engine's side
// of the link to the output queue program, the start-up logo, menu helpers, the
// debug window and the data folder.
#pragma once
#include <windows.h>

// The engine's shared work arrays; created once at start-up, destroyed at shutdown.
void ArrayInit();
void ArrayDestroy();
// The pattern and gradient fill lists.
void InitPatternGradientList();
void FreePatternGradientList();
// The engine's globals (current drawing cells and their defaults).
void NVInitGlobals();
void NVDisposeGlobals();
// Empties the point-input record at shutdown: no callbacks, flags or saved states stay.
void NVDisposeCoordMem();
// The polygon module.
void NVPolyInit();
// The engine's DDE instance for the link to the output queue program. NVDDEInstance is 0 when the
// system refused one.
void InitDDE16Manager();
void NVDisposeDDE();
DWORD NVDDEInstance();

// The start-up logo: a small window in the middle of the screen showing the program's name and one
// line of progress text (a resource string). Not shown when the program starts hidden or minimised.
void ShowStartUpLogo(int showCommand);
void ShowProgressMessage(int stringId);
void DisposeStartupLogo();
HWND NVGetStartupLogo();
// Waits ms milliseconds with the logo painted (no messages are taken from the queue).
void MySleep(int ms);

// Greys every command item of the menu and of all its popups; the popups themselves stay enabled so
// that the items enabled again afterwards can be reached.
void DisableAllMenus(HMENU menu);
// Enables every item of the menu and its popups again, but the greyed placeholders (identifier 0).
void EnableAllMenus(HMENU menu);
// Check mark on the menu item of the resource library in use (0x2400 + its number).
void UpdateResourceCheckMark();

// The engine's debug window, an optional MDI child that walks over the documents skip.
void Clear_gDebugWin();
HWND Get_gDebugWin();
void Set_gDebugWin(HWND window);
void Dispose_gDebugWin();

// The engine's data folder (the program folder unless set): into buffer, size characters.
void GetNorvaDataDirectory(char* buffer, int size = 80);
void NVSetDataDirectory(const char* folder);

// The effects library's print chooser, handed to the core at start-up.
using NVChooserPrintFn = int (*)(HWND parent);
void NVHookChooserPrint(NVChooserPrintFn chooser);
NVChooserPrintFn NVGetChooserPrint();
