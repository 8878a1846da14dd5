// The program's start-up and shutdown, in the order the engine libraries need.
#include "estimate/estlink.h"
#include "shell/app.h"
#include "shell/appwindow.h"
#include "shell/docwalk.h"
#include "shell/frame.h"
#include "shell/msgloop.h"
#include "shell/prefs.h"
#include "shell/engrave.h"
#include "commands/dispatch.h"
#include "commands/hdhoffset.h"
#include "commands/menustatus.h"
#include "documents/docentry.h"
#include "images/scanentry.h"
#include "patterns/patternlib.h"
#include "engine/common/common.h"
#include "engine/edit2/edit2links.h"
#include "engine/edit2/gdioutline.h"
#include "engine/edit2/formats.h"
#include "engine/editing/editinglinks.h"
#include "engine/tiffimgs/tiffimgs.h"
#include <cctype>
#include <cstdio>
#include <cstring>

// Decides whether this process may run, wires the program to its engine libraries, runs the
// application and takes everything down again. NVWinMain drives it all: it takes the instance
// guard, fills the callback pointers below, passes them on through the NVLink calls, fetches the
// shared environment pointers, and only then loads preferences and runs the application object.
// The teardown after the run is also reached when the preferences could not be set up, so it may
// not assume that an application object exists. The globals here are shared state that the rest of
// the program reads.
HINSTANCE gHInstance = nullptr;
TNorvaneApp* nvApp = nullptr;
NorvaTimer* pTimer = nullptr;
int Win95DialogsFlag = 0;
const char achPr[] = "NORVANE";
NVFontFamily* _gFontFamily = nullptr;
short _nFamilies = 0;

// The callbacks handed to the engine libraries.
int (*lpfnDispatchHDHFuncCB)(short) = nullptr;
int (*lpfnDispatchCallableCB)(short, FuncStatus*) = nullptr;
int (*lpfnProcessAppMsgCB)(MSG*) = nullptr;
int (*lpfnActiveNewPaletteToolCB)(short) = nullptr;
NVDoColorVecParamFn lpfnDoColorVecParamCB = nullptr;
NVLoadEngraveDocFn lpfnLoadEngraveDocCB = nullptr;
NVOpenNorvaFn lpfnOpenNorvaTemplateCB = nullptr;
NVOpenNorvaFn lpfnOpenPSFileCB = nullptr;  // never assigned
NVImgToReducedSizeImgFn lpfnBE_ImgToReducedSizeImg = nullptr;
NVLoadNorvaScriptFn lpfnLF_LoadBinaryNorvaScriptDrawingCB = nullptr;
NVInitializePatternLoadEnvFn lpfnInitializePatternLoadEnvCB = nullptr;
NVGetScannerInfoFn lpfnGetScannerInfoCB = nullptr;
NVChangeOrientFn lpfnChangeOrientCB = nullptr;

namespace {
const char kProgramTitle[] = "Norvane-Studio";
const char kQueueProgramClass[] = "Runwell";
const char kInstanceMutex[] = "Norvane-Studio.Instance";
// Null until this process holds the guard, so a non-null handle also means that this is the first
// instance.
HANDLE gInstanceMutex = nullptr;

// Runs at start-up and again at shutdown. The caller must hold the instance guard, because the
// wildcards would match the working files of a running instance too.
void CleanUpWorkingFiles() {
    CleanUpTempFiles("\\_nv*");
    CleanUpTempFiles("\\img*");
    CleanUpTempFiles("\\fontmap");
}

// The home drive, the working folder and the borders folder from the program's own path.
void SetProgramFolders() {
    char path[MAX_PATH];
    DWORD n = ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    // The call returns 0 on failure and the buffer size when the path was cut short; either way
    // the folders stay as they were.
    if (n == 0 || n >= MAX_PATH) return;
    // A program started from a network path ("\\server\...") has no drive letter to make current.
    if (std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':') {
        // Drives count from zero: a path starting "d:" is raised to 'D', and 'D' - 'A' gives 3.
        SetHomeDrive(std::toupper(static_cast<unsigned char>(path[0])) - 'A');
        NVSetDisk(GetHomeDrive());
    }
    // Cutting at the last backslash leaves the folder without a trailing one: "C:\Apps\prog.exe"
    // becomes "C:\Apps".
    if (char* slash = std::strrchr(path, '\\')) *slash = '\0';
    SetWorkingPath(path);
    SetBordersPath(path);
}

// True when the user wants to go on although the output queue program is running.
bool StartBesideQueueProgram() {
    if (!::FindWindowA(kQueueProgramClass, nullptr)) return true;
    char format[256] = "", text[512] = "";
    GetResString(6148, format, sizeof format);
    // The resource text is used as the format, so its placeholders must be at most two strings,
    // first the program title, then the queue program's name. Longer results are cut to 511
    // characters.
    std::snprintf(text, sizeof text, format, kProgramTitle, kQueueProgramClass);
    return NVMessageBox(text, MB_YESNO | MB_ICONEXCLAMATION | MB_TASKMODAL) != IDNO;
}
}  // namespace

// Counts down from 120 until the request accepts a size. A request that takes at most 100 is
// called 21 times and yields 100; if everything down to 2 is refused, the result is 1 without a
// request for 1.
int NVAskMessageQueue(int (*request)(int)) {
    int size = 120;
    while (size > 1 && !request(size)) --size;
    return size;
}

// The first call that finds no other instance also takes the guard and keeps it; later calls in
// the same process then answer false at once.
bool NVAnotherInstanceRuns() {
    if (gInstanceMutex) return false;
    HANDLE m = ::CreateMutexA(nullptr, FALSE, kInstanceMutex);
    if (!m) return false;
    // CreateMutex succeeds for an existing name as well, and only the last error tells the cases
    // apart, so it must be read before any other system call. The extra handle is closed so that
    // this process does not keep the name alive.
    if (::GetLastError() == ERROR_ALREADY_EXISTS) {
        ::CloseHandle(m);
        return true;
    }
    gInstanceMutex = m;
    return false;
}

// May be called more than once. Closing the last handle removes the mutex name, which lets the
// next start through.
void NVReleaseInstanceGuard() {
    if (gInstanceMutex) ::CloseHandle(gInstanceMutex);
    gInstanceMutex = nullptr;
}

int NVWinMain(HINSTANCE instance, HINSTANCE prevInstance, LPSTR cmdLine, int cmdShow) {
    NVAskMessageQueue([](int n) -> int { return ::SetMessageQueue(n); });

    // One instance: a second start brings the first forward and leaves its working files alone.
    if (prevInstance || NVAnotherInstanceRuns()) {
        // The class name must match TNVMDIFrame::GetClassName. The message is posted, not sent, so
        // this process ends without waiting for the other one.
        if (HWND running = ::FindWindowA("Norvane-Studio", nullptr))
            ::PostMessageA(running, NV_MSG_ACTIVATE_OURSELF, 0, 0);
        return 0;
    }
    CleanUpWorkingFiles();
    if (!StartBesideQueueProgram()) {
        // The guard was already taken by the check above, so this early way out has to give it
        // back.
        NVReleaseInstanceGuard();
        return 0;
    }

    gHInstance = instance;
    // The NVLink calls further down pass the present values of these pointers, so each assignment
    // has to come before its link call or the engine would be given null.
    lpfnDispatchHDHFuncCB = DispatchHDHFunction;
    lpfnDispatchCallableCB = DispatchCallable;
    lpfnProcessAppMsgCB = NVProcessAppMsg;
    lpfnActiveNewPaletteToolCB = HiliteActiveNewToolPalette;
    lpfnDoColorVecParamCB = DoColorVecParam;
    lpfnLoadEngraveDocCB = NV_LoadEngraveDocCallback;
    lpfnOpenNorvaTemplateCB = OpenNorvaTemplate;
    lpfnBE_ImgToReducedSizeImg = BE_ImgToReducedSizeImg;
    lpfnLF_LoadBinaryNorvaScriptDrawingCB = LF_LoadBinaryNorvaScriptDrawing;
    lpfnInitializePatternLoadEnvCB = InitializePatternLoadEnv;

    SetProgramFolders();

    NVLinkNewToolPalette(lpfnActiveNewPaletteToolCB);
    NVLinkProcessAppMsg(lpfnProcessAppMsgCB);
    NVLinkDoColorVecParam(lpfnDoColorVecParamCB);
    NVLinkLoadEngraveDocCB(lpfnLoadEngraveDocCB);
    // The third procedure travels as a generic pointer and must be cast back to its real signature
    // before it is called.
    NVLinkCallBack(lpfnDispatchHDHFuncCB, lpfnDispatchCallableCB,
                   reinterpret_cast<NVGenericProc>(BZ_RmRedundentPtsFromPath));
    NVLinkBE_ImgToReducedSizeImg(lpfnBE_ImgToReducedSizeImg);
    NVLinkOpenNorvaCB(lpfnOpenNorvaTemplateCB, lpfnOpenPSFileCB);
    NVLinkLF_LoadBinaryNorvaScriptDrawingCB(lpfnLF_LoadBinaryNorvaScriptDrawingCB);
    NVLinkInitializePatternLoadEnvCB(lpfnInitializePatternLoadEnvCB);
    NVLinkEstimateEngine();
    // Texts of foreign drawings arrive as the letters of the system's outline fonts.
    NVSetTextOutliner(NVGdiTextOutliner);

    // These calls get the addresses of the program's own pointers. The message loop uses
    // gGlobalEnv without a null check, so this must come before the application runs.
    NVGetEnvironment(&gGlobalEnv, &_gLocalEnv);
    NVGetGetCoordInfo(&gGInfo);
    NVGetDrawScreen(&_gDrawScreen);
    NVGetPrevScreen(&_gPrevScreen);
    NVGetFuncInfo(&funcInfo);
    NVGetCurrColor(&gCurrColor, &gPanelColor);
    NVGetCursArray(&gCurAry);
    NVHookChooserPrint(ChooserPrint);

    ArrayInit();
    InitPatternGradientList();
    InitScreenStack();
    NVInitGlobals();

    Win95DialogsFlag = static_cast<int>(::GetPrivateProfileIntA(achPr, "Win95Dialogs", 0, GetInitProfileName()));

    int status = 0;
    // Each step here is a condition for the next. If one fails, the application is never created,
    // status stays 0 and control falls through to the teardown.
    if (NVInitPrefMem(&gPrefs)) {
        StuffHDHOffset();
        InitDDE16Manager();
        if (InitPrefs(gPrefs) && CheckSystemConfig()) {
            // The result is ignored on purpose of the format's rules: a missing or partly read
            // file leaves the remaining preferences at their defaults, and the program starts all
            // the same.
            LoadPreferences();
            lpfnGetScannerInfoCB = GetScannerInfo;
            lpfnChangeOrientCB = ChangeOrient;

            nvApp = new TNorvaneApp(kProgramTitle, instance, prevInstance, cmdLine, cmdShow);
            NVInitScreen();
            status = nvApp->Run();
            if (Get_gHasATM()) {
                DestroyFontTable();
                DestroyATMFontList();
            }
        }
        NVDisposePrefMem();
    }

    // The application object outlives its run so that the frame can still show a closing message.
    // The frame handle is read before NVDisposeGlobals and tested with IsWindow, since the window
    // may already be gone.
    if (nvApp) {
        HWND frame = gGlobalEnv ? gGlobalEnv->mainFrame : nullptr;
        if (frame && ::IsWindow(frame)) DisableAllMenus(::GetMenu(frame));
        InitMessageWindow(frame);
        char text[256] = "";
        GetResString(6146, text, sizeof text);
        SetMessageString(text);
    }
    // These steps answer the unconditional initialisations above and so run whether or not the
    // application did. ArrayDestroy follows the other lists, as ArrayInit came before them.
    DisposeScreenStack();
    NVDisposeGlobals();
    NVDisposeCoordMem();
    FreePatternGradientList();
    ArrayDestroy();
    FreeResourceModule();
    CleanUpWorkingFiles();
    NVDisposeDDE();
    if (nvApp) {
        DisposeMessageWindow();
        delete nvApp;
        // NVProcessAppMsg tests this pointer, so it must not keep pointing at the deleted object.
        nvApp = nullptr;
    }
    // Released last: a new start that got in earlier could have its working files swept away by
    // the clean-up above.
    NVReleaseInstanceGuard();
    return status;
}
