#include "shell/cmdroute.h"

NVRouteResult NVClassifyCommand(unsigned id, bool hasControl, bool toDocument, bool debugWindow) {
    id &= 0xFFFF;
    if ((id & 0xF000) == 0x5000) return {NVRoute::AppFile};
    if (id >= NV_ID_RECENT_FIRST && id <= NV_ID_RECENT_LAST) return {NVRoute::RecentFile};
    if (id >= NV_ID_WINDOW_FIRST && id <= NV_ID_WINDOW_LAST) return {NVRoute::WindowMenu};
    if (!toDocument) {
        // Without a document only the framework's own commands and the debug window remain.
        if (id <= NV_ID_LAST_COMMAND || hasControl) return {NVRoute::Framework};
        return {debugWindow ? NVRoute::DebugWindow : NVRoute::Nothing};
    }
    if (id >= NV_ID_FONT_FIRST && id <= NV_ID_FONT_LAST)
        return {NVRoute::Pending, NV_CMD_FONT_MENU, static_cast<short>(id)};
    if (id >= NV_ID_SIZE_FIRST && id <= NV_ID_SIZE_LAST)
        return {NVRoute::Pending, NV_CMD_SIZE_MENU, static_cast<short>(id)};
    if (id >= NV_ID_RESLIB_FIRST && id <= NV_ID_RESLIB_LAST)
        return {NVRoute::SwitchResource, static_cast<short>(id - NV_ID_RESLIB_FIRST)};
    if (id <= NV_ID_LAST_COMMAND) return {NVRoute::Pending, static_cast<short>(id)};
    if (hasControl) return {NVRoute::Framework};
    return {NVRoute::DocSysCommand};
}
