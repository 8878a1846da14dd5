/* Numbers of the resource library's menus, accelerator tables, dialogs, bitmaps and strings that the
   engine itself needs by name. Shared by the .rc files and the C++ code. */
#pragma once

#define IDM_NVMAINMENU 1
