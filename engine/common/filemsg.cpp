/*
 * Looks up a resource string, expands it with printf arguments, and either returns the text or
 * hands it to NVMessageBox; both public functions share FormatV.
 */
#include "engine/common/filemsg.h"

#include <cstdarg>
#include <cstdio>

#include "engine/common/messages.h"
#include "engine/common/resmodule.h"

namespace {
std::string FormatV(int id, va_list args) {
    char format[1024];
    if (!GetResString(id, format, sizeof format)) {
        std::snprintf(format, sizeof format, "(message %d)", id);
        return format;
    }
    // Text beyond 2047 characters is cut off; the format's conversions must match the arguments
    // passed.
    char text[2048];
    std::vsnprintf(text, sizeof text, format, args);
    return text;
}
}  // namespace

std::string NVFormatResString(int id, ...) {
    va_list args;
    va_start(args, id);
    std::string s = FormatV(id, args);
    va_end(args);
    return s;
}

int NVFileMessage(UINT style, int id, ...) {
    va_list args;
    va_start(args, id);
    std::string s = FormatV(id, args);
    va_end(args);
    return NVMessageBox(s.c_str(), style);
}
