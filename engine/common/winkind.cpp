#include "engine/common/winkind.h"

#include <windows.h>

namespace {
int gForced = -1;
}

NVWindowsKind GetWindowsKind() {
    if (gForced >= 0) return static_cast<NVWindowsKind>(gForced);
    OSVERSIONINFOA v{};
    v.dwOSVersionInfoSize = sizeof v;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    if (!::GetVersionExA(&v)) return NV_WINDOWS_NT;
#pragma GCC diagnostic pop
    if (v.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS) return NV_WINDOWS_95;
    if (v.dwPlatformId == VER_PLATFORM_WIN32s) return NV_WINDOWS_32S;
    return NV_WINDOWS_NT;
}

bool IsWindows95() { return GetWindowsKind() == NV_WINDOWS_95; }
bool IsWin32s() { return GetWindowsKind() == NV_WINDOWS_32S; }

void NVForceWindowsKind(int kind) { gForced = kind >= NV_WINDOWS_NT && kind <= NV_WINDOWS_32S ? kind : -1; }
