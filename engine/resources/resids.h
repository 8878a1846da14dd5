/* Numbers of the resource library's menus, accelerator tables, dialogs, bitmaps and strings that the
   engine itself needs by name. Shared by the .rc files and the C++ code. */
#pragma once

#define IDM_NVMAINMENU 1

// The answer of a command or dialog that is not built yet.
#define IDS_NOT_AVAILABLE_YET 29001

// Dialog templates.
#define IDD_PREFERENCES 6200
