/*
 * Decides which kind of Windows to report by asking three sources in turn: a forced value, the
 * environment variable, then the system. The answer is not cached, so a change to either of the
 * first two takes effect at the next call.
 */
#include "engine/common/winkind.h"

#include <windows.h>
#include <cstring>

namespace {
// A negative value means nothing is forced; 0 cannot mean that, as it stands for NT.
int gForced = -1;

int FromEnvironment() {
    char text[16] = "";
    DWORD n = ::GetEnvironmentVariableA("NV_WINDOWS_KIND", text, sizeof text);
    // For a value too long for the buffer the call returns the size needed, which fails the second
    // test, so it counts as unset.
    return n > 0 && n < sizeof text ? NVWindowsKindFromText(text) : -1;
}
}  // namespace

int NVWindowsKindFromText(const char* text) {
    if (!text) return -1;
    if (!_stricmp(text, "nt")) return NV_WINDOWS_NT;
    if (!_stricmp(text, "95")) return NV_WINDOWS_95;
    if (!_stricmp(text, "32s") || !_stricmp(text, "win32s")) return NV_WINDOWS_32S;
    return -1;
}

NVWindowsKind GetWindowsKind() {
    if (gForced >= 0) return static_cast<NVWindowsKind>(gForced);
    int env = FromEnvironment();
    if (env >= 0) return static_cast<NVWindowsKind>(env);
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
bool IsWindowsNT() { return GetWindowsKind() == NV_WINDOWS_NT; }
bool IsWin32s() { return GetWindowsKind() == NV_WINDOWS_32S; }

void NVForceWindowsKind(int kind) { gForced = kind >= NV_WINDOWS_NT && kind <= NV_WINDOWS_32S ? kind : -1; }
