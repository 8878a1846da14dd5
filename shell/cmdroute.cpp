/*
 * Sorts a command identifier into a route by testing ranges from top to bottom, and the first
 * match wins. It opens no window and changes no state; the caller carries out the result. The
 * Pending and SwitchResource results also carry the numbers the caller needs.
 */
#include "shell/cmdroute.h"

NVRouteResult NVClassifyCommand(unsigned id, bool hasControl, bool toDocument, bool debugWindow) {
    id &= 0xFFFF;
    if (id >= CMD_APP_FIRST && id <= CMD_APP_LAST) return {NVRoute::AppFile};
    if (id >= CMD_RECENT_FIRST && id <= CMD_RECENT_LAST) return {NVRoute::RecentFile};
    if (id >= CMD_WINDOW_FIRST && id <= CMD_WINDOW_LAST) return {NVRoute::WindowMenu};
    if (!toDocument) {
        // Without a document only the framework's own commands and the debug window remain.
        if (id <= CMD_LAST_COMMAND || hasControl) return {NVRoute::Framework};
        return {debugWindow ? NVRoute::DebugWindow : NVRoute::Nothing};
    }
    if (id >= CMD_FONT_FIRST && id <= CMD_FONT_LAST)
        return {NVRoute::Pending, CMD_CHANGEFONT, static_cast<short>(id)};
    if (id >= CMD_SIZE_FIRST && id <= CMD_SIZE_LAST)
        return {NVRoute::Pending, CMD_CHANGESIZE, static_cast<short>(id)};
    if (id >= CMD_FILLMENU_NONE && id <= CMD_FILLMENU_PATTERN_LAST)
        return {NVRoute::Pending, CMD_APPLYFILL, static_cast<short>(id)};
    // The library number is the distance from the start of the range, so CMD_RESLIB_FIRST + 2
    // gives command 2.
    if (id >= CMD_RESLIB_FIRST && id <= CMD_RESLIB_LAST)
        return {NVRoute::SwitchResource, static_cast<short>(id - CMD_RESLIB_FIRST)};
    if (id <= CMD_LAST_COMMAND) return {NVRoute::Pending, static_cast<short>(id)};
    // Only identifiers above CMD_LAST_COMMAND get here, with a document active.
    if (hasControl) return {NVRoute::Framework};
    return {NVRoute::DocSysCommand};
}
