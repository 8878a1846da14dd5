// The whole start-up, run and shutdown against the engine: the calls come in the order the engine
// libraries need, the running program idles without processor time, and it ends with status 0.
#include "shell/app.h"
#include "engine/common/common.h"
#include "tests/support/testsupport.h"
#include "tests/support/dialoguser.h"
#include <gtest/gtest.h>
#include <atomic>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace {

struct ProgramRun {
    std::mutex lock;
    std::vector<std::string> calls;
    std::atomic<HWND> frame{nullptr};
    std::atomic<int> status{-99};
    std::atomic<int> fontItems{-1};
};

// Items of the Font menu, wherever it stands on the bar; -1 without one.
int FontMenuItems(HMENU bar) {
    for (int i = 0; bar && i < ::GetMenuItemCount(bar); ++i) {
        HMENU sub = ::GetSubMenu(bar, i);
        for (int k = 0; sub && k < ::GetMenuItemCount(sub); ++k) {
            char text[32] = "";
            ::GetMenuStringA(sub, static_cast<UINT>(k), text, sizeof text, MF_BYPOSITION);
            if (!std::strcmp(text, "Fo&nt") && ::GetSubMenu(sub, k)) return ::GetMenuItemCount(::GetSubMenu(sub, k));
        }
    }
    return -1;
}
ProgramRun* gRun = nullptr;

void Record(const char* name, void*) {
    std::lock_guard<std::mutex> hold(gRun->lock);
    gRun->calls.push_back(name);
    // The instance's last start-up step: the frame exists.
    if (!std::strcmp(name, "NVPolyInit") && nvApp && nvApp->GetMainWindow()) {
        HWND frame = nvApp->GetMainWindow()->GetHandle();
        gRun->fontItems = FontMenuItems(::GetMenu(frame));
        gRun->frame = frame;
    }
}

DWORD WINAPI RunProgram(void*) {
    gRun->status = NVWinMain(::GetModuleHandleA(nullptr), nullptr, const_cast<char*>(""), SW_SHOWNORMAL);
    return 0;
}

ULONGLONG CpuMs(HANDLE thread) {
    FILETIME c, e, k, u;
    ::GetThreadTimes(thread, &c, &e, &k, &u);
    auto ms = [](const FILETIME& f) { return ((ULONGLONG(f.dwHighDateTime) << 32) | f.dwLowDateTime) / 10000; };
    return ms(k) + ms(u);
}

// Positions of the names in the trace; each must come after the one before it.
void ExpectInOrder(const std::vector<std::string>& calls, const std::vector<std::string>& order) {
    size_t at = 0;
    for (const auto& name : order) {
        size_t found = at;
        while (found < calls.size() && calls[found] != name) ++found;
        ASSERT_LT(found, calls.size()) << name << " missing or out of order (after position " << at << ")";
        at = found + 1;
    }
}

TEST(StartOrder, StartsIdlesAndShutsDownInOrderWithStatusZero) {
    ProgramRun run;
    gRun = &run;
    std::string scratch = nvtest::ScratchFolder("startorder");
    NVSetPreferenceFile((scratch + "\\norvane.prf").c_str());
    NVSetCallTraceSink(Record, nullptr);
    HANDLE thread = ::CreateThread(nullptr, 0, RunProgram, nullptr, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    for (int waited = 0; !run.frame && waited < 20000; waited += 50) ::Sleep(50);
    ASSERT_NE(run.frame.load(), nullptr) << "the program did not come up";
    // Its first drawing asks for the page size.
    HWND pageSize = nvtest::WaitForDialogOf(::GetCurrentProcessId(), ::GetThreadId(thread), "Page Size", 20000);
    ASSERT_NE(pageSize, nullptr) << "the new drawing did not ask for its page size";
    ::PostMessageA(pageSize, WM_COMMAND, IDOK, 0);

    // Running with nothing to do: the program's thread sleeps. The drawing is set up first and the
    // window order looked at after the activation, which on a busy machine takes a while: the program
    // has settled once its thread used no processor time for a quarter second (one that never does
    // fails here too).
    ULONGLONG before = CpuMs(thread);
    for (int waited = 0; waited < 20000; waited += 250) {
        ::Sleep(250);
        const ULONGLONG now = CpuMs(thread);
        if (now == before) break;
        before = now;
    }
    ::Sleep(1000);
    EXPECT_LT(CpuMs(thread) - before, 50u) << "the idle program used the processor";

    ::PostMessageA(run.frame, WM_CLOSE, 0, 0);
    EXPECT_EQ(::WaitForSingleObject(thread, 20000), WAIT_OBJECT_0) << "the program did not end";
    ::CloseHandle(thread);
    NVSetCallTraceSink(nullptr, nullptr);
    NVSetPreferenceFile(nullptr);
    EXPECT_EQ(run.status.load(), 0);
    EXPECT_GT(run.fontItems.load(), 1) << "with fonts on the system the Font menu stays and lists them";

    // Every step in the engine's order; some names come more than once.
    ExpectInOrder(run.calls, {
        // Working files of an earlier run go first.
        "CleanUpTempFiles", "CleanUpTempFiles", "CleanUpTempFiles",
        // Folders, the callbacks, the shared records.
        "SetHomeDrive", "NVSetDisk", "SetWorkingPath", "SetBordersPath",
        "NVLinkNewToolPalette", "NVLinkProcessAppMsg", "NVLinkDoColorVecParam", "NVLinkLoadEngraveDocCB",
        "NVLinkCallBack", "NVLinkBE_ImgToReducedSizeImg", "NVLinkOpenNorvaCB",
        "NVLinkLF_LoadBinaryNorvaScriptDrawingCB", "NVLinkInitializePatternLoadEnvCB",
        "NVGetEnvironment", "NVGetGetCoordInfo", "NVGetDrawScreen", "NVGetPrevScreen", "NVGetFuncInfo",
        "NVGetCurrColor", "NVGetCursArray", "NVHookChooserPrint",
        "ArrayInit", "InitPatternGradientList", "InitScreenStack", "NVInitGlobals",
        // Preferences: record offsets after the memory exists and before the file is read.
        "NVInitPrefMem", "StuffHDHOffset", "InitDDE16Manager", "InitPrefs", "CheckSystemConfig",
        "LoadPreferences", "NVInitScreen",
        // The instance.
        "ShowStartUpLogo", "ShowProgressMessage", "ShowProgressMessage", "NVLoadAccelerators", "MyLoadATM",
        "ShowProgressMessage", "CreateFontList", "UpdateFontMenu", "InitFontTableInfo", "InitChildList",
        "NVPolyInit", "DisposeStartupLogo",
        // After the message loop.
        "DestroyFontTable", "DestroyATMFontList", "NVDisposePrefMem", "InitMessageWindow", "SetMessageString",
        "DisposeScreenStack", "NVDisposeGlobals", "NVDisposeCoordMem", "FreePatternGradientList",
        "ArrayDestroy", "FreeResourceModule", "CleanUpTempFiles", "CleanUpTempFiles", "CleanUpTempFiles",
        "NVDisposeDDE", "DisposeMessageWindow"});
}

}  // namespace
