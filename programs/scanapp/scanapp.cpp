// scanapp.exe: scans from the TWAIN source in a process of its own, for systems where the program
// does not drive the source itself. Command line: -H<window> -Q<path> (window in decimal; the path
// may be quoted). It writes the scan to the path as a TIFF file and then posts message 0x465 to the
// window, whether or not the scan succeeded: the program looks for the file.
//
// Knobs for the tests (environment variables): NV_SCANAPP_NOPOST=1 ends without posting the
// message; NV_SCANAPP_NOFILE=1 posts it without writing a file.
#include <windows.h>

#include <cstdlib>
#include <string>

#include "engine/tiffimgs/tiffimgs.h"

namespace {

constexpr UINT kScanDone = 0x465;

bool Knob(const char* name) {
    char text[8] = "";
    DWORD n = ::GetEnvironmentVariableA(name, text, sizeof text);
    return n > 0 && n < sizeof text && text[0] != '0';
}

// The text of an option up to the next blank (or inside quotes, up to the closing quote).
std::string OptionValue(const char* from) {
    std::string value;
    if (*from == '"') {
        for (++from; *from && *from != '"'; ++from) value += *from;
    } else {
        for (; *from && *from != ' ' && *from != '\t'; ++from) value += *from;
    }
    return value;
}

bool ParseCommandLine(const char* line, HWND* window, std::string* path) {
    *window = nullptr;
    path->clear();
    for (const char* p = line; *p; ++p) {
        if (*p != '-' && *p != '/') continue;
        if (p[1] == 'H' || p[1] == 'h') {
            *window = reinterpret_cast<HWND>(static_cast<uintptr_t>(std::strtoul(p + 2, nullptr, 10)));
        } else if (p[1] == 'Q' || p[1] == 'q') {
            *path = OptionValue(p + 2);
            break;  // the path runs to the end: nothing after it is an option
        }
    }
    return *window && !path->empty();
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR commandLine, int) {
    HWND window = nullptr;
    std::string path;
    if (!ParseCommandLine(commandLine ? commandLine : "", &window, &path) || !::IsWindow(window)) return 2;
    int result = 0;
    if (!Knob("NV_SCANAPP_NOFILE")) {
        NVImgBitmap bitmap;
        NVIMG_L_InitBitmap(&bitmap, 0, 0, 0);
        result = NVIMG_L_TwainAcquire(window, &bitmap);
        if (result > 0) result = NVIMG_L_SaveBitmap(path.c_str(), &bitmap, NVIMG_FILE_TIFF, bitmap.bitsPerPixel, 0);
        NVIMG_L_FreeBitmap(&bitmap);
    }
    if (Knob("NV_SCANAPP_NOPOST")) return 3;
    ::PostMessageA(window, kScanDone, 0, static_cast<LPARAM>(result));
    return result > 0 ? 0 : 1;
}
