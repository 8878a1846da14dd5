/*
 * Loads a resource string into a fixed buffer, fills in one value where the caller gives one, and
 * shows the result in a task-modal box whose button code goes back to the caller.
 */
#include "tools/text/textmessages.h"
#include "engine/common/common.h"

#include <cstdio>

namespace {
int Show(HWND owner, const char* text, UINT style) { return NVMessageBox(text, MB_TASKMODAL | style, owner, kNVMessageCaption); }
}  // namespace

int NVTextMessage(HWND owner, int stringId, UINT style) {
    char text[512] = "";
    GetResString(stringId, text, sizeof text);
    return Show(owner, text, style);
}

int NVTextMessageWith(HWND owner, int stringId, UINT style, const char* value) {
    char format[512] = "", text[800] = "";
    GetResString(stringId, format, sizeof format);
    // The resource string is itself the format, so its conversion must suit value's type.
    std::snprintf(text, sizeof text, format, value ? value : "");
    return Show(owner, text, style);
}

int NVTextMessageWith(HWND owner, int stringId, UINT style, int value) {
    char format[512] = "", text[800] = "";
    GetResString(stringId, format, sizeof format);
    std::snprintf(text, sizeof text, format, value);
    return Show(owner, text, style);
}
