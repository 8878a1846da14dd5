// The resource library: the DLL that holds the program's dialogs, menus, bitmaps and strings by number.
// Library n is "res<n>.dll" in the program folder; the program starts with library 2.
#pragma once
#include <windows.h>

class TModule;

enum { NV_DEFAULT_RESOURCE_LIBRARY = 2 };

// Loads library n in place of the current one; false (the current one stays) when it cannot be loaded.
bool LoadResourceModule(int number);
// The menu command that switches libraries: the same, by the number the menu gives.
BOOL SwitchNewResource(int number);
void FreeResourceModule();
// The loaded library, loading the default one on first use; null when none can be loaded.
HINSTANCE GetResHInstance();
TModule* GetResModule();
int GetResLibraryNumber();
// Copies string id into buffer (size characters, terminated); 0 when the library has no such string.
int GetResString(int id, char* buffer, int size = 256);
// The menu bar of the resource library's main menu.
HMENU CreateNVMenu();
// The main window's accelerator table of the loaded library; null when it has none.
HACCEL NVLoadAccelerators();
// Checks the loaded library's item among the library-switch items (0x2400 + n) anywhere in the menu
// and unchecks the others.
void MarkResourceLibraryInMenu(HMENU menu);

// The folder the resource libraries are looked for in: the program folder unless set (tests set it).
void NVSetResourceFolder(const char* folder);
const char* NVGetResourceFolder();
