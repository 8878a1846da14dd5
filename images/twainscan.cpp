/*
 * Scans one picture into an image record by way of a temporary TIFF. TWAINSC0 reserves the file
 * name and runs a dialog that scans as soon as it is shown, in this process or, on Windows 95,
 * through scanapp.exe. One int carries the outcome back: above 0 the TIFF is ready, 0 means stop
 * without a further message, below 0 is a code for mem_error. After a good scan OpenAnyImage reads
 * the TIFF; both temporary names are deleted either way.
 */
#include "images/twainscan.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/common/common.h"
#include "engine/resources/resids.h"
#include "engine/tiffimgs/tiffimgs.h"
#include "framework/module.h"

namespace {

DWORD gScanAppTimeout = 10 * 60 * 1000;  // a person may take a while in the source's own dialog

bool Exists(const std::string& path) { return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

void Remove(const std::string& path) {
    if (!path.empty()) ::DeleteFileA(path.c_str());
}

// Compares only the first letters of the two paths. A failed call or a path too long for its
// buffer counts as a different drive.
bool TempOnWindowsDrive() {
    char temp[MAX_PATH], windows[MAX_PATH];
    DWORD t = ::GetTempPathA(sizeof temp, temp);
    UINT w = ::GetWindowsDirectoryA(windows, sizeof windows);
    return t > 0 && t < sizeof temp && w > 0 && w < sizeof windows &&
           std::tolower(static_cast<unsigned char>(temp[0])) == std::tolower(static_cast<unsigned char>(windows[0]));
}

// An unknown amount is reported as the largest number, so a failed query never makes the scan wait
// for space.
uint64_t TempFreeBytes() {
    char temp[MAX_PATH];
    DWORD t = ::GetTempPathA(sizeof temp, temp);
    ULARGE_INTEGER free{};
    if (t == 0 || t >= sizeof temp || !::GetDiskFreeSpaceExA(temp, &free, nullptr, nullptr)) return UINT64_MAX;
    return free.QuadPart;
}

// Dialog 6079: shown while the scan is acquired, which starts once the dialog is on the screen.
class TNVTwainScanDialog : public TNVGenericDialog {
public:
    TNVTwainScanDialog(TWindow* parent, const std::string& path)
        : TNVGenericDialog(parent, IDD_TWAIN_SCAN, GetUnitType(), 0, nullptr, 0, GetResModule()), Path(path) {}
    const char* GetClassName() const override { return "TNVTwainScanDialog"; }

protected:
    static constexpr UINT kStart = WM_APP + 0x65;

    void SetupWindow() override {
        // The start is posted, not called, so that setup returns and the dialog can appear before
        // the scan holds up this window procedure.
        TNVGenericDialog::SetupWindow();
        ::PostMessageA(Handle, kStart, 0, 0);
    }
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override {
        if (msg == kStart) {
            ::UpdateWindow(Handle);  // on the screen before the wait begins
            CloseWindow(IsWindows95() ? ThroughScanApp() : InProgram());
            return TRUE;
        }
        // Arrives while ThroughScanApp is still on the stack: its own message loop dispatches it
        // here, and Posted then ends that loop.
        if (msg == NV_WM_SCANAPP_DONE) {
            Posted = true;
            PostedResult = static_cast<long>(lp);
            return TRUE;
        }
        return TNVGenericDialog::WindowProc(msg, wp, lp);
    }
    // The dialog closes itself when the scan is done; the user cannot close it meanwhile.
    void CmCancel() override {}

private:
    int InProgram() {
        NVImgBitmap bitmap;
        NVIMG_L_InitBitmap(&bitmap, 0, 0, 0);
        int result = NVIMG_L_TwainAcquire(OwnerOfScan(), &bitmap);
        if (result > 0) result = NVIMG_L_SaveBitmap(Path.c_str(), &bitmap, NVIMG_FILE_TIFF, bitmap.bitsPerPixel, 0);
        NVIMG_L_FreeBitmap(&bitmap);
        return result;
    }

    HWND OwnerOfScan() const { return GetParent() ? GetParent()->GetHandle() : Handle; }

    // scanapp.exe scans in a process of its own; the program goes on drawing its windows meanwhile.
    // The wait ends when it posts its message, when it ends without posting, or after the timeout.
    int ThroughScanApp() {
        std::string program = std::string(NVGetResourceFolder()) + "\\scanapp.exe";
        std::string line = NVScanAppCommandLine(program, Handle, Path);
        STARTUPINFOA si{};
        si.cb = sizeof si;
        si.dwFlags = STARTF_USESHOWWINDOW;
        si.wShowWindow = SW_HIDE;
        PROCESS_INFORMATION pi{};
        std::vector<char> buffer(line.begin(), line.end());
        buffer.push_back('\0');
        if (!::CreateProcessA(program.c_str(), buffer.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
            ShowAnyMessage(NV_STR_SCANAPP_MISSING, Handle);
            return 0;
        }
        ::CloseHandle(pi.hThread);
        const DWORD start = ::GetTickCount();
        bool ended = false, timedOut = false;
        while (!Posted) {
            DWORD r = ::MsgWaitForMultipleObjects(1, &pi.hProcess, FALSE, 100, QS_ALLINPUT);
            MSG msg;
            while (!Posted && ::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
                if (msg.message == WM_QUIT) {
                    ::PostQuitMessage(static_cast<int>(msg.wParam));
                    timedOut = true;
                    break;
                }
                ::TranslateMessage(&msg);
                ::DispatchMessageA(&msg);
            }
            if (Posted || timedOut) break;
            if (ended) break;  // it had ended and the messages it left are taken
            // Set after the test above, so an ended process gets one more turn of the loop,
            // timeout aside, and a message still queued can set Posted.
            if (r == WAIT_OBJECT_0) ended = true;
            // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFF00 to 0x100
            // it gives 512 ms.
            if (::GetTickCount() - start > gScanAppTimeout) {
                timedOut = true;
                break;
            }
        }
        // A process that has posted is left to finish by itself, with up to 5 seconds to do so; it
        // is killed only when it has neither posted nor ended.
        if (!Posted && !ended) ::TerminateProcess(pi.hProcess, 1);
        ::WaitForSingleObject(pi.hProcess, 5000);
        ::CloseHandle(pi.hProcess);
        if (!Posted) {
            ShowAnyMessage(ended ? NV_STR_SCANAPP_ENDED : NV_STR_SCANAPP_TIMEOUT, Handle);
            return 0;
        }
        // The file decides, whatever result was posted. NVTwainWorkingFile picked a name no file
        // had, so one that exists now came from the scan.
        if (Exists(Path)) return 1;
        if (PostedResult < 0) return static_cast<int>(PostedResult);  // its own failure or cancel
        ShowAnyMessage(NV_STR_SCANAPP_NOFILE, Handle);
        return 0;
    }

    std::string Path;
    bool Posted = false;
    long PostedResult = 0;
};

}  // namespace

int NVTwainErrorMessage(long code) {
    if (code >= 0 || code == NVIMG_TWAIN_QUIET || code == NVIMG_TWAIN_CLOSED || code == NVIMG_TWAIN_CANCEL) return 0;
    if (code >= NVIMG_ERR_NO_CODECS && code <= NVIMG_ERR_OPEN) return -1;
    // Negative codes count upwards from 11100: -5 would give string 11105 if it is not caught
    // above.
    return static_cast<int>(11100 - code);
}

void mem_error(HWND owner, long code) {
    int message = NVTwainErrorMessage(code);
    if (message < 0) ShowStatusMsg(static_cast<int>(code), owner);
    else if (message > 0) ShowAnyMessage(message, owner);
}

bool NVTwainWorkingFile(std::string* path, std::string* reserved) {
    char folder[MAX_PATH];
    DWORD n = ::GetTempPathA(sizeof folder, folder);
    if (n == 0 || n >= sizeof folder) return false;
    for (int attempt = 0; attempt < 16; ++attempt) {
        char name[MAX_PATH];
        // The 0 makes Windows pick a unique name and create the empty .tmp, which holds the name
        // until it is deleted.
        if (!::GetTempFileNameA(folder, "_nv", 0, name)) return false;
        std::string tmp = name, tif = tmp;
        size_t dot = tif.rfind('.');
        if (dot == std::string::npos || tif.size() - dot != 4) {
            Remove(tmp);
            return false;
        }
        tif.replace(dot + 1, 3, "tif");
        if (!Exists(tif)) {
            *path = tif;
            *reserved = tmp;
            return true;
        }
        Remove(tmp);  // a scan of another run still lies there under that name: take another
    }
    return false;
}

std::string NVScanAppCommandLine(const std::string& program, HWND window, const std::string& path) {
    char handle[24];
    // The handle goes over as decimal digits: window 0x1A4 gives -H420. The quotes below keep
    // paths with blanks in one piece.
    std::snprintf(handle, sizeof handle, "%lu", static_cast<unsigned long>(reinterpret_cast<uintptr_t>(window)));
    return "\"" + program + "\" -H" + handle + " -Q\"" + path + "\"";
}

int NVWaitForFreeSpace(uint64_t need, const std::function<uint64_t()>& freeBytes, const std::function<void()>& tick) {
    const double wanted = 2.2 * static_cast<double>(need);
    int ticks = 0;
    // Free space is asked for once a round, before its 50 ticks. For a need of 1,000,000 bytes,
    // 2,000,000 free waits and 2,300,000 goes on; after 250 ticks the wait ends whatever is free.
    for (int round = 0; round < 5 && static_cast<double>(freeBytes()) <= wanted; ++round)
        for (int i = 0; i < 50; ++i, ++ticks) tick();
    return ticks;
}

void NVSetScanAppTimeout(DWORD ms) { gScanAppTimeout = ms; }

int TWAINSC0(TWindow* docWindow, tagNewImageRecord* image, int) {
    LocalEnv* env = CurrentEnv();
    if (!image || !env) return 0;
    std::string path, reserved;
    if (!NVTwainWorkingFile(&path, &reserved)) return 0;
    HWND owner = docWindow ? docWindow->GetHandle() : env->docWindow;
    TNVTwainScanDialog dialog(docWindow, path);
    TModule* module = GetResModule();
    int result = module ? module->ExecDialog(&dialog) : 0;
    if (gGlobalEnv && gGlobalEnv->mainFrame) ::SetForegroundWindow(gGlobalEnv->mainFrame);
    NVImgInfo info;
    if (result > 0) result = NVIMG_L_FileInfo(path.c_str(), &info);
    if (result > 0 && IsWindows95() && TempOnWindowsDrive()) {
        // Widened before multiplying, as the bit count can pass 32 bits: 10200 x 13200 at 32 bits
        // is 4,308,480,000 bits, or 538,560,000 bytes.
        const uint64_t need = uint64_t(info.width) * info.height * info.bitsPerPixel / 8;
        // Tested here first so the wait cursor shows only when there is a wait. Its outcome is not
        // checked: the file is read even if space stays short.
        if (static_cast<double>(TempFreeBytes()) <= 2.2 * static_cast<double>(need)) {
            AnimateWaitCursor(0);
            NVWaitForFreeSpace(need, TempFreeBytes, [] {
                AnimateWaitCursor(1);
                ::Sleep(100);
            });
            AnimateWaitCursor(2);
        }
    }
    int read = 0;
    if (result > 0) {
        read = OpenAnyImage(&env->viewDC, path.c_str(), image, info.bitsPerPixel <= 1 ? 0 : 1, 1, 0);
        // The pixels live in the record now: the drawing must not name the working file.
        image->fileName[0] = image->firstFileName[0] = '\0';
    } else {
        mem_error(owner, result);
    }
    // Reached after success, failure and cancel alike; a TIFF that was never written does no harm,
    // as Remove ignores a failed delete.
    Remove(path);
    Remove(reserved);
    return read;
}
