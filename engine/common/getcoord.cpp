#include "engine/common/getcoord.h"
#include "engine/common/calltrace.h"
#include "engine/common/envaccess.h"
#include "engine/common/resmodule.h"
#include "engine/common/screen.h"
#include "engine/resources/resids.h"
#include <windowsx.h>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <deque>

namespace {
NVProcessAppMsgProc gProcessAppMsg = nullptr;
NVDispatchHDHProc gDispatchHDH = nullptr;
NVDispatchCallableProc gDispatchCallable = nullptr;
NVGenericProc gRedundantPoints = nullptr;
NVActiveToolProc gActiveTool = nullptr;

NVInputScript* gScript = nullptr;

std::string gCommandText;
int gCommandTextNumber = 0;
HWND gCommandInfoBox = nullptr;

bool gReadoutPending = false;
short gReadoutCode = 0;
double gReadoutValue = 0.0;

// The mouse button as the waits see it, across calls: a drag's press is given by one wait and its
// release by the next.
enum class PressRole { NONE, FIRST, OTHER };
struct PressState {
    bool down = false;
    bool moved = false;
    bool returned = false;     // the press already gave a point
    PressRole role = PressRole::NONE;
    POINT at{};
    bool ctrl = false;         // Ctrl held at the press
    bool doubleClick = false;
    POINT last{};              // the cursor at the last mouse message, view client pixels
    short lastMods = 0;        // the keys held then
};
PressState gPress;
POINT gLastPressAt{-10000, -10000};
DWORD gLastPressTime = 0;
// Ctrl held at the press of the last first point given.
bool gFirstPressCtrl = false;
// The cursor the last scripted event left, in view pixels.
bool gScriptCursorKnown = false;
POINT gScriptCursor{};

bool KeyHeld(int vk) { return ::GetKeyState(vk) < 0; }

short CurrentModifiers() {
    short m = 0;
    if (KeyHeld(VK_SHIFT)) m |= NV_KEY_SHIFT;
    if (KeyHeld(VK_MENU)) m |= NV_KEY_ALT;
    if (KeyHeld(VK_CONTROL)) m |= NV_KEY_CENTRE;
    return m;
}

// The keys held when a mouse message was made: its own flags, which are right also when the
// message waited in the queue; Alt has none.
short MouseModifiers(WPARAM wp) {
    short m = 0;
    if (wp & MK_SHIFT) m |= NV_KEY_SHIFT;
    if (KeyHeld(VK_MENU)) m |= NV_KEY_ALT;
    if (wp & MK_CONTROL) m |= NV_KEY_CENTRE;
    return m;
}

// Pause between the steps of the scrolling while the button is held outside the view.
constexpr DWORD kAutoScrollMs = 50;

ScreenInfo& Screen() { return **_gDrawScreen; }

// Commands chosen while the mouse button is held in the view (a drag in the making, its release still to
// come) wait for the release, in the order they came: the shape being dragged is finished first, and
// they run next, as they would have had they come a moment later. Taken from the document as they
// come, so that one chosen after another does not take its place.
struct ChosenCommand {
    const void* document;
    short id;
    bool dialog;
    short argument;
    short keyWord;
};
std::deque<ChosenCommand> gChosen;
constexpr size_t kMaxChosen = 16;

// One wait of GetCoord.
class Wait {
public:
    Wait(double* x, double* y, FuncStatus* st, bool runTransparent)
        : X(x), Y(y), St(st), RunTransparent(runTransparent), Info(NVEnvCoordInfo()) {}

    short Run();

private:
    GetCoordLive& Live() { return Info->live; }

    // Result of handling one input: keep waiting, or the wait ends with the status set.
    bool Done = false;
    void Finish(short status, short flags, short key) {
        St->status = status;
        St->inputFlags = flags;
        St->keyOrClick = key;
        Done = true;
    }
    void FinishPoint(double x, double y, short flags, short kind) {
        if (X) *X = x;
        if (Y) *Y = y;
        Finish(FS_POINT, flags, kind);
    }

    void Constrain(double* x, double* y, short mods);
    void PixelToPoint(POINT p, short mods, double* x, double* y, POINT* shown);
    void PointToPixel(double x, double y, POINT* p) { Screen().DrawingToScreen(x, y, p); }

    // Rubber band.
    void Band(POINT p, short s, short e);
    void BandBegin();
    void BandMove(POINT p);
    void BandEnd();
    bool BandShown = false;
    POINT BandAt{};
    short ButtonWord = 0;

    bool HandleMessage(MSG& m);
    bool HandleMouse(const MSG& m);
    bool HandleKey(const MSG& m);
    void HandleVirtualKey(int vk);
    void HandleChar(int ch);
    void CheckPending();
    bool DragInProgress() const;
    // The wait ends when its document closes or another document has become current.
    void CheckDocument() {
        if (!NVEnvHasDocument() || NVEnvCurrentDocument() != Document) {
            EndPress();
            gChosen.clear();  // chosen for the drag in the document that went
            Finish(FS_CANCELLED, 0, 0);
        }
    }
    void EndPress();
    void Chosen(short id, bool dialog, short argument, short keyWord);
    void CheckReadout();
    bool OutsideView() const;
    void AutoScroll();
    void HandleScriptEvent(const NVInputEvent& e);
    short PointFlags(short mods, bool ctrlAtPress);

    double* X;
    double* Y;
    FuncStatus* St;
    bool RunTransparent;
    GetCoordInfo* Info;
    HWND View = nullptr;
    const void* Document = nullptr;  // the document the wait belongs to
    int LastKey = 0;  // virtual key of the last key press seen in this wait
};

void Wait::Constrain(double* x, double* y, short mods) {
    Screen().GetGridSnapCoord(x, y);
    NVEnvSetLastMouse(*x, *y);
    if ((mods & NV_KEY_SHIFT) && Live().shift) Live().shift(x, y, Live().shiftData);
    if ((mods & NV_KEY_ALT) && Live().option) Live().option(x, y, Live().optionData);
}

void Wait::PixelToPoint(POINT p, short mods, double* x, double* y, POINT* shown) {
    Screen().ScreenToDrawing(p.x, p.y, x, y);
    Constrain(x, y, mods);
    if (shown) PointToPixel(*x, *y, shown);
}

void Wait::Band(POINT p, short s, short e) {
    RubberBandProc proc = Live().rubberBand;
    if (!proc) return;
    HDC dc = NVEnvViewDC();
    int oldRop = 0;
    HGDIOBJ oldPen = nullptr, oldBrush = nullptr;
    if (dc) {
        oldRop = ::SetROP2(dc, R2_NOTXORPEN);
        oldPen = ::SelectObject(dc, ::GetStockObject(BLACK_PEN));
        oldBrush = ::SelectObject(dc, ::GetStockObject(NULL_BRUSH));
    }
    POINT cursor = p;
    proc(&cursor, Live().rubberData, s, e, &ButtonWord);
    if (dc) {
        ::SelectObject(dc, oldBrush);
        ::SelectObject(dc, oldPen);
        ::SetROP2(dc, oldRop);
    }
}

void Wait::BandBegin() {
    if (BandShown || !Live().rubberBand) return;
    POINT p{};
    bool known = false;
    if (gScript) {
        known = gScriptCursorKnown;
        p = gScriptCursor;
    } else if (View && ::GetCursorPos(&p) && ::ScreenToClient(View, &p)) {
        RECT r;
        known = ::GetClientRect(View, &r) && ::PtInRect(&r, p);
    }
    if (!known) return;
    double x, y;
    PixelToPoint(p, CurrentModifiers(), &x, &y, &p);
    ButtonWord = gPress.down ? 1 : 0;
    Band(p, 1, 0);
    BandShown = true;
    BandAt = p;
}

void Wait::BandMove(POINT p) {
    if (!Live().rubberBand) return;
    ButtonWord = gPress.down ? 1 : 0;
    if (!BandShown) {
        Band(p, 1, 0);
        BandShown = true;
        BandAt = p;
        return;
    }
    if (p.x == BandAt.x && p.y == BandAt.y) return;
    Band(BandAt, 0, 2);
    Band(p, 1, 3);
    BandAt = p;
}

void Wait::BandEnd() {
    if (!BandShown) return;
    ButtonWord = gPress.down ? 1 : 0;
    Band(BandAt, 0, 4);
    BandShown = false;
}

short Wait::PointFlags(short mods, bool ctrlAtPress) {
    short f = mods & (NV_KEY_SHIFT | NV_KEY_ALT);
    bool centre = ctrlAtPress;
    if (Live().twoPoint) centre = centre || gFirstPressCtrl;  // the second point keeps the first's Ctrl
    else gFirstPressCtrl = ctrlAtPress;
    if (centre) f |= NV_KEY_CENTRE;
    return f;
}

// A press that a wait ends in the middle of (Escape, a chosen command, the document gone) ends with it:
// the mouse is free again and the release that follows belongs to no wait.
void Wait::EndPress() {
    if (!gPress.down) return;
    if (View && ::GetCapture() == View) ::ReleaseCapture();
    gPress = PressState{};
}

void Wait::Chosen(short id, bool dialog, short argument, short keyWord) {
    // A transparent command runs inside this wait. When the user chose another command while it waited
    // for points of its own, it gives up and leaves that command as its status: a transparent one runs
    // in turn, any other ends this wait as well and runs next. One that names itself again is done.
    short ran = 0;
    while (RunTransparent && gDispatchCallable && NVEnvIsCallable(id) && id != ran) {
        BandEnd();
        GetCoordLive kept = Live();
        St->inputFlags = dialog ? FS_FLAG_DIALOG : 0;
        St->keyOrClick = keyWord;
        St->argument = argument;
        gDispatchCallable(id, St);
        Live() = kept;
        const short next = St->status;
        St->status = FS_CANCELLED;
        if (next <= 0) {
            BandBegin();
            return;
        }
        ran = id;
        id = next;
        dialog = (St->inputFlags & FS_FLAG_DIALOG) != 0;
        argument = St->argument;
        keyWord = St->keyOrClick;
    }
    if (id == ran) {
        BandBegin();
        return;
    }
    EndPress();
    St->argument = argument;
    Finish(id, dialog ? FS_FLAG_DIALOG : 0, keyWord);
}

bool Wait::DragInProgress() const { return gPress.down && View && ::GetCapture() == View; }

void Wait::CheckPending() {
    int dialog = 0;
    if (short id = NVEnvTakePendingCommand(&dialog); id > 0) {
        if (gChosen.size() >= kMaxChosen) gChosen.pop_front();
        short keyWord = LastKey == VK_DELETE ? 7 : LastKey == VK_BACK ? 8 : 0;
        gChosen.push_back({NVEnvCurrentDocument(), id, dialog != 0, NVEnvSubId(), keyWord});
    }
    if (DragInProgress()) return;
    while (!Done && !gChosen.empty()) {
        ChosenCommand c = gChosen.front();
        gChosen.pop_front();
        // One chosen for a document that is no longer current has nothing left to work on.
        if (c.document == NVEnvCurrentDocument()) Chosen(c.id, c.dialog, c.argument, c.keyWord);
    }
}

void Wait::CheckReadout() {
    if (!gReadoutPending) return;
    gReadoutPending = false;
    if (Live().readoutValue) *static_cast<double*>(Live().readoutValue) = gReadoutValue;
    if (Live().readoutProcess) Live().readoutProcess(gReadoutCode, Live().readoutProcessData);
    if (Live().readoutEntry) Finish(FS_READOUT, 0, gReadoutCode);
}

void Wait::HandleVirtualKey(int vk) {
    bool typing = Live().typing != 0;
    switch (vk) {
    case VK_ESCAPE:
        EndPress();
        if (typing) Finish(FS_KEY, 0, 27);
        else Finish(FS_CANCELLED, 0, 0);
        return;
    case VK_RETURN:
        if (typing) Finish(FS_KEY, CurrentModifiers(), 13);
        else Finish(FS_ACCEPTED, CurrentModifiers(), 0);
        return;
    case VK_LEFT: case VK_RIGHT: case VK_UP: case VK_DOWN: {
        short key = static_cast<short>(vk);
        if (typing) key = vk == VK_LEFT ? NV_CHAR_LEFT : vk == VK_RIGHT ? NV_CHAR_RIGHT : vk == VK_UP ? NV_CHAR_UP : NV_CHAR_DOWN;
        Finish(FS_KEY, CurrentModifiers(), key);
        return;
    }
    default:
        return;
    }
}

void Wait::HandleChar(int ch) {
    if (!Live().typing) return;
    // Escape and Enter were taken as keys already.
    if (ch == 27 || ch == 13) return;
    Finish(FS_KEY, CurrentModifiers(), static_cast<short>(ch));
}

bool Wait::HandleKey(const MSG& m) {
    HWND doc = NVEnvDocWindow();
    bool ours = m.hwnd && (m.hwnd == View || m.hwnd == doc || m.hwnd == NVEnvMainWindow() ||
                           (doc && m.hwnd == ::GetParent(doc)));
    if (!ours) return false;
    if (m.message == WM_KEYDOWN) {
        LastKey = static_cast<int>(m.wParam);
        int vk = static_cast<int>(m.wParam);
        bool handled = vk == VK_ESCAPE || vk == VK_RETURN || vk == VK_LEFT || vk == VK_RIGHT || vk == VK_UP ||
                       vk == VK_DOWN;
        if (handled) {
            HandleVirtualKey(vk);
            return true;
        }
        return false;  // translated and dispatched: typed characters come back as WM_CHAR
    }
    if (m.message == WM_CHAR && Live().typing) {
        HandleChar(static_cast<int>(m.wParam));
        return true;
    }
    return false;
}

bool Wait::HandleMouse(const MSG& m) {
    if (!View || m.hwnd != View) return false;
    POINT p{GET_X_LPARAM(m.lParam), GET_Y_LPARAM(m.lParam)};
    short mods = MouseModifiers(m.wParam);
    gPress.last = p;
    gPress.lastMods = mods;
    double x = 0.0, y = 0.0;
    POINT shown{};
    GetCoordLive& L = Live();
    switch (m.message) {
    case WM_MOUSEMOVE:
        if (gPress.down && !gPress.moved &&
            (std::abs(p.x - gPress.at.x) > NV_DRAG_PIXELS || std::abs(p.y - gPress.at.y) > NV_DRAG_PIXELS))
            gPress.moved = true;
        PixelToPoint(p, mods, &x, &y, &shown);
        NVEnvShowCursorPosition(x, y);
        if (gPress.down && gPress.moved && !gPress.returned) {
            // A drag in a wait without point flags: its start is the point, the release is the next.
            gPress.returned = true;
            gPress.role = PressRole::FIRST;
            PixelToPoint(gPress.at, mods, &x, &y, nullptr);
            FinishPoint(x, y, PointFlags(mods, gPress.ctrl), 2);
            return true;
        }
        BandMove(shown);
        AutoScroll();
        return true;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        DWORD now = static_cast<DWORD>(m.time);
        bool dbl = m.message == WM_LBUTTONDBLCLK ||
                   (now - gLastPressTime <= ::GetDoubleClickTime() &&
                    std::abs(p.x - gLastPressAt.x) <= ::GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
                    std::abs(p.y - gLastPressAt.y) <= ::GetSystemMetrics(SM_CYDOUBLECLK) / 2);
        gLastPressAt = p;
        gLastPressTime = now;
        gPress = PressState{};
        gPress.down = true;
        gPress.at = p;
        gPress.ctrl = (mods & NV_KEY_CENTRE) != 0;
        gPress.doubleClick = dbl;
        gPress.last = p;
        gPress.lastMods = mods;
        ::SetCapture(View);
        if (L.firstPoint || L.twoPoint) {
            gPress.returned = true;
            gPress.role = L.firstPoint ? PressRole::FIRST : PressRole::OTHER;
            PixelToPoint(p, mods, &x, &y, nullptr);
            FinishPoint(x, y, PointFlags(mods, gPress.ctrl), dbl ? 1 : 0);
        }
        return true;
    }
    case WM_LBUTTONUP: {
        if (::GetCapture() == View) ::ReleaseCapture();
        PressState was = gPress;
        gPress.down = false;
        if (!was.down) return true;
        if (!was.returned) {
            gPress.returned = true;
            gPress.role = PressRole::OTHER;
            PixelToPoint(was.at, mods, &x, &y, nullptr);
            FinishPoint(x, y, PointFlags(mods, was.ctrl), was.doubleClick ? 1 : 0);
            return true;
        }
        if (L.twoPoint && was.role == PressRole::FIRST) {
            PixelToPoint(p, mods, &x, &y, nullptr);
            FinishPoint(x, y, PointFlags(mods, (mods & NV_KEY_CENTRE) != 0), was.moved ? 2 : 0);
        }
        return true;
    }
    case WM_RBUTTONDOWN:
        return true;
    case WM_RBUTTONUP:
        Finish(FS_ACCEPTED, mods, 0);
        return true;
    default:
        return false;
    }
}

bool Wait::HandleMessage(MSG& m) {
    if (m.message == WM_QUIT) {
        // The main loop must see it too.
        ::PostQuitMessage(static_cast<int>(m.wParam));
        Finish(FS_CANCELLED, 0, 0);
        return true;
    }
    // The key that an accelerator turns into a command is still the key pressed: Delete and
    // Backspace tell the waiting command so (word 2 of the command's status).
    if (m.message == WM_KEYDOWN) LastKey = static_cast<int>(m.wParam);
    if (gProcessAppMsg && gProcessAppMsg(&m)) return true;
    if (m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST && HandleMouse(m)) return true;
    if ((m.message == WM_KEYDOWN || m.message == WM_CHAR) && HandleKey(m)) return true;
    ::TranslateMessage(&m);
    ::DispatchMessageA(&m);
    return true;
}

bool Wait::OutsideView() const {
    RECT r;
    return gPress.down && View && ::GetClientRect(View, &r) && !::PtInRect(&r, gPress.last);
}

// While the button is held outside the view the view scrolls towards the cursor, a line at a time;
// the image is made whole after each step and the point under the cursor follows.
void Wait::AutoScroll() {
    if (gScript || Live().noAutoScroll || !OutsideView() || ::GetCapture() != View) return;
    RECT r;
    ::GetClientRect(View, &r);
    const POINT p = gPress.last;
    int h = p.x < r.left ? SB_LINELEFT : p.x >= r.right ? SB_LINERIGHT : -1;
    int v = p.y < r.top ? SB_LINEUP : p.y >= r.bottom ? SB_LINEDOWN : -1;
    double x0 = Screen().x1, y0 = Screen().y1;
    BandEnd();
    if (h >= 0) ::SendMessageA(View, WM_HSCROLL, static_cast<WPARAM>(h), 0);
    if (v >= 0) ::SendMessageA(View, WM_VSCROLL, static_cast<WPARAM>(v), 0);
    if (Screen().x1 != x0 || Screen().y1 != y0)
        ::SendMessageA(View, h >= 0 ? WM_HSCROLL : WM_VSCROLL, SB_ENDSCROLL, 0);
    double x, y;
    POINT shown{};
    PixelToPoint(p, gPress.lastMods, &x, &y, &shown);
    BandMove(shown);
}

void Wait::HandleScriptEvent(const NVInputEvent& e) {
    short mods = e.modifiers;
    auto pointOf = [&](double* x, double* y, POINT* shown) {
        if (e.pixels) {
            POINT p{static_cast<LONG>(e.x), static_cast<LONG>(e.y)};
            Screen().ScreenToDrawing(p.x, p.y, x, y);
        } else {
            *x = e.x;
            *y = e.y;
        }
        Constrain(x, y, mods);
        PointToPixel(*x, *y, shown);
    };
    double x = 0.0, y = 0.0;
    POINT shown{};
    switch (e.kind) {
    case NVInputEvent::MOVE:
        pointOf(&x, &y, &shown);
        gScriptCursorKnown = true;
        gScriptCursor = shown;
        BandMove(shown);
        return;
    case NVInputEvent::CLICK:
        pointOf(&x, &y, &shown);
        gScriptCursorKnown = true;
        gScriptCursor = shown;
        BandMove(shown);
        FinishPoint(x, y, PointFlags(mods, (mods & NV_KEY_CENTRE) != 0), e.doubleClick ? 1 : e.drag ? 2 : 0);
        return;
    case NVInputEvent::KEY:
        LastKey = e.key;
        HandleVirtualKey(e.key);
        if (!Done && Live().typing && e.key == VK_BACK) HandleChar(8);
        return;
    case NVInputEvent::CHAR:
        HandleChar(e.key);
        return;
    case NVInputEvent::COMMAND:
        Chosen(e.command, e.dialog, e.argument, LastKey == VK_DELETE ? 7 : LastKey == VK_BACK ? 8 : 0);
        return;
    case NVInputEvent::READOUT:
        NVReadoutEnter(e.code, e.value);
        CheckReadout();
        return;
    case NVInputEvent::ACCEPT:
        Finish(FS_ACCEPTED, mods, 0);
        return;
    case NVInputEvent::CANCEL:
        Finish(FS_CANCELLED, 0, 0);
        return;
    case NVInputEvent::RIGHT_CLICK:
        Finish(FS_ACCEPTED, mods, 0);
        return;
    }
}

short Wait::Run() {
    St->status = FS_CANCELLED;
    if (!Info) return St->status;
    View = NVEnvViewWindow();
    Document = NVEnvCurrentDocument();
    if (!gScript && !NVEnvHasDocument()) {
        Finish(FS_CANCELLED, 0, 0);
        return St->status;
    }
    if (Live().readoutInit) Live().readoutInit(0, Live().readoutInitData);
    BandBegin();
    // A command chosen before the wait began comes before anything the user did after it.
    if (!gScript) CheckPending();
    MSG m;
    while (!Done) {
        if (gScript) {
            CheckPending();
            if (Done) break;
            // Messages already waiting first (repaints, commands posted by the test), then the script.
            while (!Done && ::PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
                HandleMessage(m);
                if (!Done) CheckPending();
                if (!Done) CheckReadout();
            }
            if (Done) break;
            if (gScript->Empty()) {
                Finish(FS_CANCELLED, 0, 0);
                break;
            }
            NVInputEvent e = gScript->Events[gScript->Next++];
            HandleScriptEvent(e);
            if (!Done) CheckPending();
            continue;
        }
        if (::PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
            HandleMessage(m);
            if (!Done) CheckDocument();
            if (!Done) CheckPending();
            if (!Done) CheckReadout();
            continue;
        }
        if (Live().idle) Live().idle(Live().idleData);
        AutoScroll();
        CheckDocument();
        if (!Done) CheckPending();
        if (!Done) CheckReadout();
        // Sleep until the next message; the idle callback (the caret) and the scrolling at the edge
        // want a beat of their own.
        DWORD beat = OutsideView() ? kAutoScrollMs : Live().idle ? 100 : 1000;
        if (!Done) ::MsgWaitForMultipleObjects(0, nullptr, FALSE, beat, QS_ALLINPUT);
    }
    BandEnd();
    return St->status;
}

short RunWait(double* x, double* y, FuncStatus* status, bool runTransparent) {
    FuncStatus local{};
    Wait w(x, y, status ? status : &local, runTransparent);
    return w.Run();
}
}  // namespace

short GetCoord(double* x, double* y, FuncStatus* status) { return RunWait(x, y, status, true); }
short GetCoordOnly(double* x, double* y, FuncStatus* status) { return RunWait(x, y, status, false); }

// --- registration ---

void NVLinkProcessAppMsg(NVProcessAppMsgProc proc) {
    NVTraceCall("NVLinkProcessAppMsg");
    gProcessAppMsg = proc;
}

void NVLinkCallBack(NVDispatchHDHProc hdh, NVDispatchCallableProc callable, NVGenericProc redundantPointRemover) {
    NVTraceCall("NVLinkCallBack");
    gDispatchHDH = hdh;
    gDispatchCallable = callable;
    gRedundantPoints = redundantPointRemover;
}

void NVLinkNewToolPalette(NVActiveToolProc proc) {
    NVTraceCall("NVLinkNewToolPalette");
    gActiveTool = proc;
}
NVProcessAppMsgProc NVGetProcessAppMsgCB() { return gProcessAppMsg; }
NVDispatchHDHProc NVGetDispatchHDHCB() { return gDispatchHDH; }
NVDispatchCallableProc NVGetDispatchCallableCB() { return gDispatchCallable; }
NVGenericProc NVGetRedundantPointRemover() { return gRedundantPoints; }

int HiliteActiveTool(short id) { return gActiveTool ? gActiveTool(id) : 0; }

// --- prompts ---

void SetCommandText(int n) {
    gCommandTextNumber = n;
    gCommandText.clear();
    if (n != 0) {
        char buf[512];
        if (GetResString(NV_STR_PROMPT_BASE + n, buf, sizeof buf) > 0) gCommandText = buf;
    }
    if (gCommandInfoBox && ::IsWindow(gCommandInfoBox)) {
        ::SetWindowTextA(gCommandInfoBox, gCommandText.c_str());
        ::InvalidateRect(gCommandInfoBox, nullptr, TRUE);
    }
}

const char* GetCommandText() { return gCommandText.c_str(); }
int GetCommandTextNumber() { return gCommandTextNumber; }
void NVSetCommandInfoWindow(HWND box) { gCommandInfoBox = box; }

// --- the record ---

GetCoordInfo* NVCoordInfo() { return NVEnvCoordInfo(); }

void NVClearCoordInfo() {
    if (GetCoordInfo* g = NVEnvCoordInfo()) std::memset(&g->live, 0, sizeof g->live);
}

int NVPushCoordState() {
    GetCoordInfo* g = NVEnvCoordInfo();
    if (!g || g->saveDepth < 0 || g->saveDepth >= GC_SAVED_STATES) return 0;
    g->saved[g->saveDepth] = g->live;
    ++g->saveDepth;
    return 1;
}

void NVPopCoordState(int pushed) {
    GetCoordInfo* g = NVEnvCoordInfo();
    if (!pushed || !g || g->saveDepth <= 0) return;
    --g->saveDepth;
    g->live = g->saved[g->saveDepth];
}

void NVSetRubberBand(RubberBandProc proc, void* data) {
    if (GetCoordInfo* g = NVEnvCoordInfo()) { g->live.rubberBand = proc; g->live.rubberData = data; }
}
void NVSetShiftConstraint(ShiftProc proc, void* data) {
    if (GetCoordInfo* g = NVEnvCoordInfo()) { g->live.shift = proc; g->live.shiftData = data; }
}
void NVSetOptionConstraint(OptionProc proc, void* data) {
    if (GetCoordInfo* g = NVEnvCoordInfo()) { g->live.option = proc; g->live.optionData = data; }
}
void NVSetIdleCallback(IdleProc proc, void* data) {
    if (GetCoordInfo* g = NVEnvCoordInfo()) { g->live.idle = proc; g->live.idleData = data; }
}

void NVReadoutEnter(short code, double value) {
    gReadoutPending = true;
    gReadoutCode = code;
    gReadoutValue = value;
}

double NVGetReadoutValue() { return gReadoutValue; }

// --- script ---

NVInputScript& NVInputScript::Add(const NVInputEvent& e) {
    Events.push_back(e);
    return *this;
}

NVInputScript& NVInputScript::Move(double x, double y, short modifiers) {
    NVInputEvent e; e.kind = NVInputEvent::MOVE; e.x = x; e.y = y; e.modifiers = modifiers;
    return Add(e);
}
NVInputScript& NVInputScript::MovePixels(int px, int py) {
    NVInputEvent e; e.kind = NVInputEvent::MOVE; e.pixels = true; e.x = px; e.y = py;
    return Add(e);
}
NVInputScript& NVInputScript::Click(double x, double y, short modifiers) {
    NVInputEvent e; e.kind = NVInputEvent::CLICK; e.x = x; e.y = y; e.modifiers = modifiers;
    return Add(e);
}
NVInputScript& NVInputScript::ClickPixels(int px, int py, short modifiers) {
    NVInputEvent e; e.kind = NVInputEvent::CLICK; e.pixels = true; e.x = px; e.y = py; e.modifiers = modifiers;
    return Add(e);
}
NVInputScript& NVInputScript::DoubleClick(double x, double y, short modifiers) {
    NVInputEvent e; e.kind = NVInputEvent::CLICK; e.x = x; e.y = y; e.modifiers = modifiers; e.doubleClick = true;
    return Add(e);
}
NVInputScript& NVInputScript::Drag(double x, double y, short modifiers) {
    NVInputEvent e; e.kind = NVInputEvent::CLICK; e.x = x; e.y = y; e.modifiers = modifiers; e.drag = true;
    return Add(e);
}
NVInputScript& NVInputScript::Key(int virtualKey, short modifiers) {
    NVInputEvent e; e.kind = NVInputEvent::KEY; e.key = virtualKey; e.modifiers = modifiers;
    return Add(e);
}
NVInputScript& NVInputScript::Char(int character) {
    NVInputEvent e; e.kind = NVInputEvent::CHAR; e.key = character;
    return Add(e);
}
NVInputScript& NVInputScript::Command(short id, bool dialog, short argument) {
    NVInputEvent e; e.kind = NVInputEvent::COMMAND; e.command = id; e.dialog = dialog; e.argument = argument;
    return Add(e);
}
NVInputScript& NVInputScript::Readout(double value, short code) {
    NVInputEvent e; e.kind = NVInputEvent::READOUT; e.value = value; e.code = code;
    return Add(e);
}
NVInputScript& NVInputScript::Accept() {
    NVInputEvent e; e.kind = NVInputEvent::ACCEPT;
    return Add(e);
}
NVInputScript& NVInputScript::Cancel() {
    NVInputEvent e; e.kind = NVInputEvent::CANCEL;
    return Add(e);
}

void NVInstallInputScript(NVInputScript* script) {
    gScript = script;
    gScriptCursorKnown = false;
}

NVInputScript* NVGetInputScript() { return gScript; }
