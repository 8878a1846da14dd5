/*
 * Shows the engine's message boxes, its small message window and progress bar, and the wait
 * cursor. The box functions all end in Show, which builds an NVMessage and hands it either to the
 * installed hook or to MessageBoxA; NVMessageRecorder uses that hook to record messages and answer
 * them without a box. The two popups share one window procedure and draw from text and values held
 * in globals, so setters change the global and then repaint. All this state is global and
 * unlocked, so calls are expected from one thread.
 */
#include "engine/common/messages.h"
#include "engine/common/calltrace.h"
#include "engine/common/envaccess.h"
#include "engine/common/resmodule.h"
#include "engine/resources/resids.h"
#include "framework/stacking.h"
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <string>

const char kNVMessageCaption[] = "Norvane-Studio";

namespace {
// While set, it replaces the real box, and its return value is taken as the button pressed.
NVMessageHook gHook = nullptr;
void* gHookData = nullptr;

// The top-level window the box belongs to (a box owned by a child window could stand below its
// frame), or the modal window that waits over it.
HWND OwnerFor(HWND owner) {
    // A missing or already destroyed owner is replaced by the document window.
    if (!owner || !::IsWindow(owner)) owner = NVEnvDocWindow();
    return NVDialogOwner(owner, NVEnvMainWindow());
}

// Never returns an empty text for a missing string: the fallback names the calling function and
// its number. Resource id 0 is the callers' way of asking for that fallback.
std::string LoadText(int resourceId, const char* function, int number) {
    char buf[1024];
    if (resourceId > 0 && GetResString(resourceId, buf, sizeof buf) > 0) return buf;
    // The library lacks the text: still tell the user that something happened and which message.
    std::snprintf(buf, sizeof buf, "Message %d (%s) is missing from the resource library.", number, function);
    return buf;
}

int Show(const char* function, int number, int resourceId, const std::string& text, UINT style, HWND owner,
         const char* caption = kNVMessageCaption) {
    NVMessage m;
    m.function = function;
    m.number = number;
    m.resourceId = resourceId;
    m.text = text;
    m.caption = caption ? caption : kNVMessageCaption;
    m.owner = OwnerFor(owner);
    // Without an owner no window would be disabled, so the box is made task modal to block the
    // thread's other windows.
    m.style = style | (m.owner ? 0u : MB_TASKMODAL);
    if (gHook) return gHook(m, gHookData);
    return ::MessageBoxA(m.owner, m.text.c_str(), m.caption.c_str(), m.style);
}

// Codes run from 1 to 999: another number would reach strings of other ranges.
int ShowNumbered(const char* function, int base, int code, UINT style, HWND owner) {
    // With base 0, code 12 loads string 12, while code 1200 becomes id 0 and shows "Message 1200
    // (...) is missing" instead of an unrelated string.
    int id = (code >= 1 && code <= 999) ? base + code : 0;
    return Show(function, code, id, LoadText(id, function, code), style, owner);
}
}  // namespace

void ShowPCMessage(int code, HWND owner) {
    ShowNumbered("ShowPCMessage", 0, code, MB_OK | MB_ICONINFORMATION, owner);
}

void ShowErrorMsg(int code, HWND owner) {
    ShowNumbered("ShowErrorMsg", 0, code, MB_OK | MB_ICONERROR, owner);
}

// Warnings have their own string range, so the same code gives a different text here than in
// ShowErrorMsg.
void ShowWarningMsg(int code, HWND owner) {
    ShowNumbered("ShowWarningMsg", NV_STR_WARNING_BASE, code, MB_OK | MB_ICONWARNING, owner);
}

void TellUser(int code, HWND owner) {
    ShowNumbered("TellUser", 0, code, MB_OK | MB_ICONINFORMATION, owner);
}

bool AskUser(int code, HWND owner) {
    return ShowNumbered("AskUser", 0, code, MB_YESNO | MB_ICONQUESTION, owner) == IDYES;
}

// Takes the resource id itself, without the 1 to 999 limit of the numbered calls.
void ShowAnyMessage(int id, HWND owner) {
    Show("ShowAnyMessage", id, id, LoadText(id, "ShowAnyMessage", id), MB_OK | MB_ICONINFORMATION, owner);
}

int ShowYesNoMsg(int id, HWND owner) {
    return Show("ShowYesNoMsg", id, id, LoadText(id, "ShowYesNoMsg", id), MB_YESNO | MB_ICONQUESTION, owner) == IDYES
               ? 1
               : 0;
}

void ShowStatusMsg(int status, HWND owner) {
    if (status >= 0) return;  // not a failure: nothing to tell
    // Status codes are negative and count down from the base: -5 loads string NV_STR_STATUS_BASE -
    // 5, and -150 falls outside the range and gets the fallback text.
    int id = (status >= -99 && status <= 99) ? NV_STR_STATUS_BASE + status : 0;
    Show("ShowStatusMsg", status, id, LoadText(id, "ShowStatusMsg", status), MB_OK | MB_ICONERROR, owner);
}

// Shows the caller's own text, so number and resource id are 0; a null caption becomes the
// program's.
int NVMessageBox(const char* text, UINT style, HWND owner, const char* caption) {
    return Show("NVMessageBox", 0, 0, text ? text : "", style, owner, caption);
}

void NVSetMessageHook(NVMessageHook hook, void* data) {
    gHook = hook;
    gHookData = data;
}

// Remembers the hook it replaces, so recorders can be nested. They must be destroyed in reverse
// order, or the destructor puts back a hook that belongs to a recorder already gone.
NVMessageRecorder::NVMessageRecorder() : PrevHook(gHook), PrevData(gHookData) { NVSetMessageHook(&Hook, this); }

NVMessageRecorder::~NVMessageRecorder() { NVSetMessageHook(PrevHook, PrevData); }

int NVMessageRecorder::Hook(const NVMessage& m, void* data) {
    auto* self = static_cast<NVMessageRecorder*>(data);
    self->Seen.push_back(m);
    // Prepared answers are used up in order, one for each message, whatever buttons the message
    // has.
    if (!self->Answers.empty()) {
        int a = self->Answers.front();
        self->Answers.pop_front();
        return a;
    }
    // With no answer left, questions with a Yes button are answered Yes and the others OK.
    // MB_TYPEMASK strips icon and modality bits, which would otherwise spoil the comparison.
    UINT buttons = m.style & MB_TYPEMASK;
    return (buttons == MB_YESNO || buttons == MB_YESNOCANCEL) ? IDYES : IDOK;
}

// --- message window and progress bar ---

namespace {
const char kMessageClass[] = "NVMessageWindow";
const char kProgressClass[] = "NVProgressWindow";

HWND gMessageWnd = nullptr;
// Outlives the window: text set while none is open is shown by the next one.
std::string gMessageText;

HWND gProgressWnd = nullptr;
int gProgressValue = 0;
std::string gProgressLeft, gProgressRight, gProgressText;

void PaintMessage(HWND hwnd, HDC dc) {
    RECT r;
    ::GetClientRect(hwnd, &r);
    ::FillRect(dc, &r, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
    ::SetBkMode(dc, TRANSPARENT);
    HGDIOBJ old = ::SelectObject(dc, ::GetStockObject(DEFAULT_GUI_FONT));
    ::InflateRect(&r, -8, -4);
    ::DrawTextA(dc, gMessageText.c_str(), -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    ::SelectObject(dc, old);
}

void PaintProgress(HWND hwnd, HDC dc) {
    RECT r;
    ::GetClientRect(hwnd, &r);
    ::FillRect(dc, &r, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
    ::SetBkMode(dc, TRANSPARENT);
    HGDIOBJ old = ::SelectObject(dc, ::GetStockObject(DEFAULT_GUI_FONT));
    // The status text has the top line; below it the bar leaves 44 pixels on each side for the two
    // labels.
    RECT text = {r.left + 8, r.top + 4, r.right - 8, r.top + 22};
    ::DrawTextA(dc, gProgressText.c_str(), -1, &text, DT_LEFT | DT_SINGLELINE | DT_END_ELLIPSIS);
    RECT bar = {r.left + 44, r.top + 28, r.right - 44, r.top + 44};
    RECT labelL = {r.left + 4, bar.top, bar.left - 4, bar.bottom};
    RECT labelR = {bar.right + 4, bar.top, r.right - 4, bar.bottom};
    ::DrawTextA(dc, gProgressLeft.c_str(), -1, &labelL, DT_RIGHT | DT_SINGLELINE | DT_VCENTER);
    ::DrawTextA(dc, gProgressRight.c_str(), -1, &labelR, DT_LEFT | DT_SINGLELINE | DT_VCENTER);
    ::FrameRect(dc, &bar, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
    RECT done = bar;
    ::InflateRect(&done, -1, -1);
    // The fill lies inside the 1-pixel frame. An inner width of 200 at 25 percent gives 200 * 25 /
    // 100 = 50 pixels; multiplying first keeps the integer division from giving 0 for values below
    // 100.
    done.right = done.left + (done.right - done.left) * gProgressValue / 100;
    ::FillRect(dc, &done, reinterpret_cast<HBRUSH>(COLOR_HIGHLIGHT + 1));
    ::SelectObject(dc, old);
}

LRESULT CALLBACK PopupProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = ::BeginPaint(hwnd, &ps);
        if (hwnd == gProgressWnd) PaintProgress(hwnd, dc);
        else PaintMessage(hwnd, dc);
        ::EndPaint(hwnd, &ps);
        return 0;
    }
    return ::DefWindowProcA(hwnd, msg, wp, lp);
}

bool RegisterPopup(const char* name) {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    // Both popup classes are registered on first use and found again here afterwards.
    if (::GetClassInfoExA(::GetModuleHandleA(nullptr), name, &wc)) return true;
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = PopupProc;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszClassName = name;
    return ::RegisterClassExA(&wc) != 0;
}

// A small popup box centred over the parent (or the screen).
HWND MakePopup(const char* cls, HWND parent, int w, int h) {
    if (!RegisterPopup(cls)) return nullptr;
    RECT pr;
    // A parent whose rectangle cannot be read is treated like none, and the screen is used for
    // centring.
    if (!parent || !::GetWindowRect(parent, &pr)) {
        pr = {0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
    }
    // A parent from 100 to 900 and a width of 320 give x = 100 + (800 - 320) / 2 = 340.
    int x = pr.left + ((pr.right - pr.left) - w) / 2;
    int y = pr.top + ((pr.bottom - pr.top) - h) / 2;
    HWND hwnd = ::CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, cls, "", WS_POPUP | WS_BORDER, x, y, w, h,
                                  parent, nullptr, ::GetModuleHandleA(nullptr), nullptr);
    if (hwnd) {
        ::ShowWindow(hwnd, SW_SHOWNOACTIVATE);
        ::UpdateWindow(hwnd);
    }
    return hwnd;
}

// Repaints at once rather than when messages are next handled, so progress shows during long work.
// Without a window it does nothing, which lets the setters be called at any time.
void Refresh(HWND hwnd) {
    if (!hwnd) return;
    ::InvalidateRect(hwnd, nullptr, TRUE);
    ::UpdateWindow(hwnd);
}
}  // namespace

void InitMessageWindow(HWND parent) {
    NVTraceCall("InitMessageWindow");
    // Any earlier window is destroyed first, since its handle would be lost when the new one is
    // stored.
    DisposeMessageWindow();
    gMessageWnd = MakePopup(kMessageClass, parent, 320, 48);
}

void SetMessageString(const char* text) {
    NVTraceCall("SetMessageString");
    gMessageText = text ? text : "";
    Refresh(gMessageWnd);
}

// The pointer is into the stored string and holds only until the next SetMessageString.
const char* GetMessageString() { return gMessageText.c_str(); }

void DisposeMessageWindow() {
    NVTraceCall("DisposeMessageWindow");
    if (gMessageWnd) ::DestroyWindow(gMessageWnd);
    gMessageWnd = nullptr;
}

HWND GetMessageWindow() { return gMessageWnd; }

void InitProgressBar(HWND parent, const char* leftLabel, const char* rightLabel, const char* statusText) {
    // Has to come first: it removes an earlier bar before the handle is overwritten.
    ReleaseProgressBar();
    // Labels and value are set before the window is made, because MakePopup already shows and
    // paints it.
    gProgressLeft = leftLabel ? leftLabel : "";
    gProgressRight = rightLabel ? rightLabel : "";
    gProgressText = statusText ? statusText : "";
    gProgressValue = 0;
    gProgressWnd = MakePopup(kProgressClass, parent, 360, 54);
}

void SetProgressBar(int percent) {
    // The clamp keeps the filled part within the frame: 130 becomes 100 and -5 becomes 0.
    gProgressValue = std::clamp(percent, 0, 100);
    Refresh(gProgressWnd);
}

int GetProgressBarValue() { return gProgressValue; }

void SetProgressBarText(const char* statusText) {
    gProgressText = statusText ? statusText : "";
    Refresh(gProgressWnd);
}

void ReleaseProgressBar() {
    if (gProgressWnd) ::DestroyWindow(gProgressWnd);
    gProgressWnd = nullptr;
    gProgressValue = 0;
}

HWND GetProgressBarWindow() { return gProgressWnd; }

// --- wait cursor ---

namespace {
// Number of waits begun and not yet ended; the cursor is put back only when it returns to 0.
int gWaitDepth = 0;
HCURSOR gCursorBefore = nullptr;
int gWaitFrame = 0;
}  // namespace

// Step 0 begins a wait, 1 animates it and 2 ends it, so each 0 needs its 2. Nested waits 0, 0, 2,
// 2 take the depth through 1, 2, 1, 0, and only the last call restores the cursor.
void AnimateWaitCursor(int step) {
    switch (step) {
    case 0:
        if (gWaitDepth++ == 0) {
            // Saved only by the outermost wait and before the cursor is changed; a nested call
            // would otherwise save the hourglass as the cursor to restore.
            gCursorBefore = ::GetCursor();
            gWaitFrame = 0;
        }
        ::SetCursor(::LoadCursorA(nullptr, IDC_WAIT));
        break;
    case 1:
        if (gWaitDepth == 0) break;
        // Two shapes in turn show that the work goes on.
        gWaitFrame ^= 1;
        ::SetCursor(::LoadCursorA(nullptr, gWaitFrame ? IDC_APPSTARTING : IDC_WAIT));
        break;
    case 2:
        // An end without a begin is ignored, so the depth never goes below 0.
        if (gWaitDepth == 0) break;
        if (--gWaitDepth == 0) ::SetCursor(gCursorBefore ? gCursorBefore : ::LoadCursorA(nullptr, IDC_ARROW));
        break;
    default:
        break;
    }
}

int GetWaitCursorDepth() { return gWaitDepth; }

void Printf(const char* format, ...) {
    if (!format) return;
    char buf[1024];
    va_list ap;
    va_start(ap, format);
    // Output longer than 1023 characters is cut off, still terminated.
    std::vsnprintf(buf, sizeof buf, format, ap);
    va_end(ap);
    ::OutputDebugStringA(buf);
}
