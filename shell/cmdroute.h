// Where a menu command goes, by its identifier alone: the pure part of the application window's
// command routing, so that every range can be checked without windows.
#pragma once
#include "engine/resources/cmdids.h"

enum class NVRoute {
    AppFile,        // 0x5000-0x5FFF: the application window's own file commands
    RecentFile,     // 0x23F0-0x23FF: a recent file, named by the menu item's text
    WindowMenu,     // 32001-32032: a document entry of the Window menu
    Framework,      // the framework's handler (command map, MDI arrangement)
    DebugWindow,    // sent to the engine's debug window as a system command
    Pending,        // becomes the current document's pending command (with a sub-identifier)
    SwitchResource, // switch the resource library to number `value`
    DocSysCommand,  // a system command of the maximised document's menu
    Nothing,        // dropped: no document and no debug window to take it
};

struct NVRouteResult {
    NVRoute route;
    short command = 0;  // Pending: the command; SwitchResource: the library number
    short subId = 0;    // Pending: the Font or Size menu item of CMD_CHANGEFONT or CMD_CHANGESIZE
};

// `hasControl`: a control or notification came with the command. `toDocument`: the active MDI child
// is a document (not the debug window). `debugWindow`: the engine's debug window exists.
NVRouteResult NVClassifyCommand(unsigned id, bool hasControl, bool toDocument, bool debugWindow);

