/*
 * Gives a document its drawing window: it allocates the document's memory, starts, loads or
 * imports the drawing, and then paints, scrolls and asks about saving on close. Much of it works
 * on the current environment and drawing screen rather than on a document passed in, so code that
 * serves another document switches to it first. SetupDrawing allocates the blocks before
 * LinkDocParamBlock points the screen and the environment into them, and ReleaseDocMemory undoes
 * both. Painting copies a finished off-screen image, and Scroll sets a flag that makes EvPaint
 * shift that image instead of drawing it anew.
 */
#include "documents/drawwindow.h"
#include "documents/layouttemplate.h"
#include "engine/tiffimgs/tiffimgs.h"
#include "documents/nativeload.h"
#include "documents/savecmds.h"
#include "shell/docwindow.h"
#include "shell/docwalk.h"
#include "engine/common/common.h"
#include "engine/common/offscreen.h"
#include "engine/edit2/formatcalls.h"
#include "engine/edit2/formats.h"
#include "palettes/pagesize.h"
#include "palettes/viewcmds.h"
#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {
constexpr int kMaxHeldActivations = 5;

// Both pointer levels are followed without a test, so callers need a current drawing screen.
ScreenInfo& View() { return **_gDrawScreen; }

// Null when the window has no parent or its parent is of another type, so callers must test the
// result.
TNVDocWindow* DocOf(const TWindow* w) { return w ? dynamic_cast<TNVDocWindow*>(w->GetParent()) : nullptr; }

// A null handle is accepted and the handle is cleared afterwards, so this may run on blocks that
// were never allocated, or twice on the same one. The unlock matches the lock that AllocLocked
// keeps for the block's whole life.
void FreeBlock(HGLOBAL& handle) {
    if (!handle) return;
    ::GlobalUnlock(handle);
    ::GlobalFree(handle);
    handle = nullptr;
}
// A zeroed movable block, locked; null when it cannot be had.
void* AllocLocked(HGLOBAL& handle, SIZE_T size) {
    handle = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    if (!handle) return nullptr;
    void* p = ::GlobalLock(handle);
    // A block that cannot be locked is given back at once, so a null result also means a null
    // handle.
    if (!p) FreeBlock(handle);
    return p;
}

// The menus' check marks follow the new drawing: its switches, units and text style.
void RefreshCheckMarks() {
    UpdateLayoutCheckMark();
    UpdateDrawingUnitCheckMark();
    UpdateFontUnitCheckMark();
    UpdateFontSizeCheckMark();
    UpdateFontCheckMark();
    UpdateJustifyCheckMark();
}

// The copy makes no demand on the alignment of the offset, and the 16-bit value keeps its sign:
// the bytes FF FF give -1, not 65535.
int32_t Word16(const unsigned char* block, int offset) {
    int16_t v;
    std::memcpy(&v, block + offset, sizeof v);
    return v;
}
}  // namespace

// Does nothing without a cursor table. Slots neither listed nor set at the end keep what they
// held. CURS_ACTIVE starts as the arrow, and it is the slot that WM_SETCURSOR shows over the
// drawing.
void LoadDrawingCursors() {
    CursArray* cur = gCurAry;
    if (!cur) return;
    HINSTANCE res = GetResHInstance();
    auto load = [&](int id) {
        HCURSOR c = res ? ::LoadCursorA(res, MAKEINTRESOURCEA(id)) : nullptr;
        // A library without the cursor shows the cross rather than no cursor at all.
        return c ? c : ::LoadCursorA(nullptr, IDC_CROSS);
    };
    // Slots 15 and 20 hold cursors of the library that no command shows yet.
    static const struct { int slot, id; } table[] = {
        {CURS_SPLIT, 122},      {CURS_BREAK, 123},        {CURS_ADD_POINT, 120},  {CURS_DELETE_POINT, 121},
        {CURS_DRAW, 112},       {CURS_DRAW_SNAP, 113},    {CURS_ZOOM, 109},       {CURS_ZOOM_OUT, 110},
        {CURS_PAN, 114},        {CURS_ARC_PICK, 124},     {CURS_PENCIL, 129},     {CURS_ERASER, 130},
        {15, 131},              {CURS_LASSO, 132},        {CURS_HANDLE, 134},     {CURS_CURVE_EDIT, 136},
        {CURS_BUCKET, 133},     {20, 137},                {CURS_APPLY, 125},      {CURS_ALIGN_HORZ, 126},
        {CURS_ALIGN_VERT, 127}, {CURS_ALIGN_POINTS, 128}, {CURS_MAKE_ARC, 138},   {CURS_ROTATE, 139},
    };
    for (const auto& t : table) cur->cursor[t.slot] = load(t.id);
    cur->cursor[CURS_ARROW] = ::LoadCursorA(nullptr, IDC_ARROW);
    cur->cursor[CURS_IBEAM] = ::LoadCursorA(nullptr, IDC_IBEAM);
    cur->cursor[CURS_ACTIVE] = cur->cursor[CURS_ARROW];
}

// Makes typed pointers to fixed offsets of the parameter block, so that writing the page size
// through the screen changes the block itself. It must run again whenever the block is allocated
// anew, with the environment and the drawing screen of the same document current. The pointers own
// nothing and end with the block.
void LinkDocParamBlock() {
    LocalEnv* doc = CurrentEnv();
    if (!doc || !doc->paramBlock) return;
    LocalEnv& env = *doc;
    unsigned char* b = env.paramBlock;
    ScreenInfo& v = View();
    auto dbl = [b](int off) { return reinterpret_cast<double*>(b + off); };
    v.pageX = dbl(NV_BLOCK_PAGE);
    v.pageY = dbl(NV_BLOCK_PAGE_Y);
    v.pageWidth = dbl(NV_BLOCK_PAGE_WIDTH);
    v.pageHeight = dbl(NV_BLOCK_PAGE_HEIGHT);
    v.mediaX0 = dbl(NV_BLOCK_MEDIA);
    v.mediaY0 = dbl(NV_BLOCK_MEDIA + 8);
    v.mediaX1 = dbl(NV_BLOCK_MEDIA + 16);
    v.mediaY1 = dbl(NV_BLOCK_MEDIA + 24);
    env.panelSetup = reinterpret_cast<PanelSetupRecord*>(b + NV_BLOCK_PANEL_SETUP);
    for (int i = 0; i < 5; ++i) env.panelLinks[i] = b + NV_BLOCK_PANEL_LINKS[i];
    const int links[4] = {NV_BLOCK_RULER_ORIGIN, NV_BLOCK_GRID, NV_BLOCK_DIGITIZER, NV_BLOCK_SNAP};
    for (int i = 0; i < 4; ++i) env.blockLinks[i] = b + links[i];
    env.blockLink3754 = b + NV_BLOCK_TEXT_SPECS;
    // Unlike the links around it, this changes the block: whatever was put into these four bytes
    // before the linking is lost.
    std::memset(b + NV_BLOCK_TEXT_SPECS_WORD, 0, 4);
    env.blockLink938 = b + NV_BLOCK_TEXT_SIZE;
    env.byteLinks[0] = b + NV_BLOCK_TEXT_SPECS_BYTES;
    env.byteLinks[1] = b + NV_BLOCK_TEXT_SPECS_BYTES + 1;
    env.substrate = reinterpret_cast<RGBColor*>(b + NV_BLOCK_SUBSTRATE);
    env.stepValue = 0.001;
    env.kerningCopy = env.kerningMode;
    env.kernWord1 = 1;
    env.kernWord2 = 0;
    env.kernDouble1 = 0.5;
    env.kernDouble2 = 0.0;
    env.kernWord3 = 0;
    env.kernLong = 0;
    env.jobInfo.version = 5;
    env.estimateSheet = nullptr;
    env.estimateSheetHandle = nullptr;
}

// Sets the view to the page and then fits it to the window. The drawing's y grows upwards, so the
// top left corner is (0, height): a page of 24 by 18 gives x1 = 0, y1 = 18, x2 = 24, y2 = 0. Page
// pointers that are not linked yet count as a size of zero.
void InitDrawingView() {
    const LocalEnv& env = CurrentEnvOrEmpty();
    ScreenInfo& v = View();
    v.scale = 72.0;
    double w = v.pageWidth ? *v.pageWidth : 0.0, h = v.pageHeight ? *v.pageHeight : 0.0;
    v.x1 = 0.0;
    v.y1 = h;
    v.x2 = w;
    v.y2 = 0.0;
    if (env.viewWindow) {
        RECT r;
        ::GetClientRect(env.viewWindow, &r);
        v.UpdateDrawingInfo(r);
        // A page without size has nothing to fit.
        if (w > 0 && h > 0) v.CalculateZoomBy2Points(0, 0, w, h, 6);
    }
    // Saved only now, so that the saved view is the fitted one and not the bare start values.
    SavePrevScreen();
    if (env.viewDC) ::SetBkMode(env.viewDC, TRANSPARENT);
}

void KillAllTemplates() {
    LocalEnv* env = CurrentEnv();
    if (!env) return;
    DisposeAllImageRecords();
    env->templateList2 = nullptr;
}

// Frees what the document holds in global memory. The document is made current first, because
// DisposeOffScreenBitmap takes no argument. Each pointer into a block is cleared along with its
// handle, so a second call finds nothing left to free.
void ReleaseDocMemory(TNVDocWindow* doc) {
    if (!doc) return;
    LocalEnv* was = _gLocalEnv;
    doc->DocPointersToGlobalPointers();
    DisposeOffScreenBitmap();
    LocalEnv& env = doc->Env;
    if (env.panelInfoHandle) {
        ::GlobalFree(env.panelInfoHandle);
        env.panelInfoHandle = nullptr;
    }
    FreeBlock(env.estimateSheetHandle);
    env.estimateSheet = nullptr;
    FreeBlock(env.imageMem1);
    FreeBlock(env.imageMem2);
    FreeBlock(env.paramBlockHandle);
    env.paramBlock = nullptr;
    env.substrate = nullptr;  // it lived in the block
    FreeBlock(env.workBlockHandle);
    env.workBlock = nullptr;
    FreeBlock(env.textBlockHandle);
    env.textBlock = nullptr;
    FreeBlock(env.colorExtentHandle);
    // One pointer stands for all eight, since LinkDocParamBlock sets them together.
    if (doc->DrawScreen.pageX) {
        // The view must not keep pointers into the freed block.
        doc->DrawScreen.pageX = doc->DrawScreen.pageY = doc->DrawScreen.pageWidth = doc->DrawScreen.pageHeight = nullptr;
        doc->DrawScreen.mediaX0 = doc->DrawScreen.mediaY0 = doc->DrawScreen.mediaX1 = doc->DrawScreen.mediaY1 = nullptr;
    }
    // The former document comes back through its window when it has one, so that its other global
    // pointers return too and not only the environment. When the released document was itself the
    // current one, it stays current and the caller has to choose the next.
    if (was && was != &doc->Env) {
        if (TNVDocWindow* other = was->docWindowObj) other->DocPointersToGlobalPointers();
        else _gLocalEnv = was;
    }
}

TNVDrawWindow::TNVDrawWindow(TWindow* parent, const RECT& rect, TModule* module)
    : TFrameWindow(parent, nullptr, nullptr, module) {
    Attr.Style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_BORDER | WS_HSCROLL | WS_VSCROLL;
    Attr.X = rect.left;
    Attr.Y = rect.top;
    Attr.W = rect.right - rect.left;
    Attr.H = rect.bottom - rect.top;
    // The units come first and the ranges after them: 80 steps of 40 pixels across and 60 steps of
    // 30 pixels down.
    Scroller = new TScroller(this, 40, 30, 80, 60);
}

// The window owns its scroller. The pointer is cleared because the base destructor runs next and
// must not meet a deleted object.
TNVDrawWindow::~TNVDrawWindow() {
    delete Scroller;
    Scroller = nullptr;
}

// The base fills the record first and these values then replace its own. With CS_OWNDC the device
// context lasts as long as the window, and without CS_DBLCLKS no double click would arrive. The
// null brush keeps Windows from erasing the view before each paint, which would flicker.
void TNVDrawWindow::GetWindowClass(WNDCLASSEXA& wc) {
    TFrameWindow::GetWindowClass(wc);
    wc.style = CS_OWNDC | CS_DBLCLKS;
    wc.hCursor = nullptr;  // commands set the cursor
    wc.hbrBackground = nullptr;
}

// The test is on the exact class name, not on the C++ type: under any other name the answer is 0,
// and GetDrawArea then leaves its rectangle untouched.
int TNVDrawWindow::IsDrawWindow() const { return std::strcmp(GetClassName(), "TNVDrawWindow") == 0 ? 1 : 0; }

// Starts from the parent's client area and takes off the room of the bars shown. With 1000 by 700
// pixels, docked, and with rulers, info box and colour bar, left is 32 + 16 = 48, top 16, right
// 982 and bottom 670. The view palette and the info box share one strip, so 30 comes off once even
// when both show.
int TNVDrawWindow::GetDrawArea(RECT* rect) const {
    if (!IsDrawWindow() || !rect || !Parent || !Parent->GetHandle()) return 0;
    ::GetClientRect(Parent->GetHandle(), rect);
    GlobalEnv* g = gGlobalEnv;
    bool docked = g && g->docked;
    if (docked) rect->left += 32;
    if (CurrentEnvOrEmpty().rulersShown) {
        rect->left += 16;
        rect->top += 16;
    }
    if (docked && (g->viewPaletteShown || g->infoBoxShown)) rect->bottom -= 30;
    if (docked && g->colorBarShown) rect->right -= 18;
    return 1;
}

void TNVDrawWindow::SetupWindow() {
    TFrameWindow::SetupWindow();
    TNVDocWindow* doc = DocOf(this);
    LocalEnv* current = CurrentEnv();
    if (!doc && !current) return;  // a drawing window without a document has nothing to show
    LocalEnv& env = doc ? doc->Env : *current;
    HDC dc = ::GetDC(Handle);
    env.viewDC = env.viewDC2 = env.viewDC3 = dc;
    env.viewWindow = Handle;
    LocalEnv* was = _gLocalEnv;
    // CreateOffScreenBitmap takes no argument, so this window's environment is made current for
    // the call and the former one is put back after it. Otherwise the image could go to another
    // document.
    _gLocalEnv = &env;
    CreateOffScreenBitmap();
    CheckScreenUpdate(2);
    _gLocalEnv = was;
}

// The mode picks the source: 1 asks for the size of a new drawing, 2 opens a file, 4 and 5 read a
// native file, 5 as a layout template. Kind is the file's format code, with 0 taking the native
// path. Any other combination leaves the new empty drawing and returns 1. The result is 0 when a
// step fails or is refused.
int TNVDrawWindow::SetupDrawing(short mode, short kind) {
    TNVDocWindow* doc = DocOf(this);
    if (!doc) return 0;
    doc->DocPointersToGlobalPointers();
    LocalEnv& env = doc->Env;
    // A file opened as the program's own that is another drawing it reads opens with that reader;
    // one it reads in no way is told so (not called damaged).
    if (mode == 2 && kind == kVecNative) {
        // This runs before anything is allocated, so a refusal leaves nothing to undo. A negative
        // code means that no reader knows the file; any other code replaces the kind for the rest
        // of the function.
        int as = RecogniseDrawingFile(env.path);
        if (as < 0) {
            NVFileMessage(MB_OK | MB_ICONEXCLAMATION, 6179, env.path);
            return 0;
        }
        kind = static_cast<short>(as);
        env.openFileType = kind;
    }
    LoadDrawingCursors();

    env.modified = 0;
    env.scrolling = 0;
    env.mode = DOC_MODE_DRAW;
    env.fillMode = 1;
    env.textToolState = 1;
    env.templateList = nullptr;
    env.templateList2 = nullptr;
    env.currentImage = nullptr;
    env.estimateSheetHandle = nullptr;
    env.selectionCount = 0;
    env.keepHighlights = 0;
    std::memset(env.engineDoubles, 0, sizeof env.engineDoubles);
    std::memset(env.engineLongs, 0, sizeof env.engineLongs);
    doc->DrawScreen.reserved[0] = doc->DrawScreen.reserved[1] = 0.0;
    // The handles are overwritten, not freed, so the document must hold no blocks when it gets
    // here. The null values also let the failure paths below tell what was allocated.
    env.paramBlockHandle = env.workBlockHandle = env.textBlockHandle = nullptr;
    Printf("sizeof(u_type)=%d", 56);
    Printf("sizeof(FLOAT64)=%d", 8);

    // Each failed allocation gives back the blocks obtained before it. Once all three exist they
    // belong to the environment until ReleaseDocMemory, also when a later step returns 0.
    env.workBlock = AllocLocked(env.workBlockHandle, NV_WORK_BLOCK_SIZE);
    if (!env.workBlock) return 0;
    env.textBlock = static_cast<char*>(AllocLocked(env.textBlockHandle, NV_TEXT_BLOCK_SIZE));
    if (!env.textBlock) {
        FreeBlock(env.workBlockHandle);
        env.workBlock = nullptr;
        return 0;
    }
    env.paramBlock = static_cast<unsigned char*>(AllocLocked(env.paramBlockHandle, NV_PARAM_BLOCK_SIZE));
    if (!env.paramBlock) {
        FreeBlock(env.workBlockHandle);
        FreeBlock(env.textBlockHandle);
        env.workBlock = nullptr;
        env.textBlock = nullptr;
        return 0;
    }

    // Every new drawing starts from the engine's defaults, then from what the preferences keep: the
    // preference copy of the block, the drawing screen's units and steps, the style of new text.
    SetDefaultHDHPrefs(env.paramBlock, NVDefaultHDHPrefsFlag());
    LinkDocParamBlock();
    // The format library reads the page into the new block, not into the one of before.
    doc->DocPointersToGlobalPointers();
    DrawCopyFromPrefs();
    TextStyleNewToCur();
    const unsigned char* b = env.paramBlock;
    // These switches are copies, not links, so they are taken only after the defaults and the
    // preferences are in the block. A later change of the block does not reach them by itself.
    env.showColors = Word16(b, NV_BLOCK_SHOW_COLORS);
    env.showFills = Word16(b, NV_BLOCK_SHOW_FILLS);
    env.blockDisplay[0] = Word16(b, NV_BLOCK_DISPLAY_SWITCH1);
    env.blockDisplay[1] = Word16(b, NV_BLOCK_SHOW_PREVIEW);
    env.blockDisplay[2] = Word16(b, NV_BLOCK_SHOW_DIRECTION);
    env.templateShown = Word16(b, NV_BLOCK_TEMPLATE_SHOWN);
    env.blockDisplay[3] = Word16(b, NV_BLOCK_DISPLAY_SWITCH2);
    std::memcpy(&env.blockDisplay[4], b + NV_BLOCK_HIDE_GUIDES, 4);
    env.untitled = 1;
    env.modified = 0;

    // A file of another kind in mode 2 is not native here and goes to the import branch further
    // down.
    bool native = kind == 0 && (mode == 2 || mode == 4 || mode == 5);
    if (!NewSignDrawing(native ? 1 : 0)) return 0;
    // Every change of the drawing from here on is one the user may want to save.
    if (doc->Drawing)
        doc->Drawing->SetChangeHook([](void* e) { static_cast<LocalEnv*>(e)->modified = 1; }, &doc->Env);
    doc->GetGlobalPointers();

    env.lastActivity = ::GetTickCount();
    InitDrawingView();
    RefreshCheckMarks();

    int result = 1;
    if (native) {
        env.untitled = 0;
        env.modified = 0;
        FILE* f = ZRT_FOPEN(env.path, "rb");
        if (!f) return 0;
        // An activation that arrives while the file is read is handled once the drawing is there.
        MSG held;
        int wasHeld = FlushNVActiveMsg(&held);
        result = LF_LoadBinaryNorvaScriptDrawing(f, 0, 11295);
        // Mode 4 accepts a file that cannot be read: the failure is only printed, and the result
        // becomes 1. In modes 2 and 5 it stays 0.
        if (!result && mode == 4) {
            Printf("Invalid file format or file error.");
            result = 1;
        }
        SavePrevScreen();
        std::fclose(f);
        if (wasHeld) PostNVActiveMsg(&held);
        // Titled, and modified only when the loader says so: a drawing converted from the older
        // format is not yet saved in the current one, and closing it must ask.
        env.untitled = 0;
        if (env.substrate) NVColorBarTakeSubstrate(*env.substrate);
        // A layout template has its texts filled in and becomes a new drawing of its own.
        if (mode == 5 && result) {
            // Runs only after a successful load, and its own failure fails the whole setup.
            // Marking the drawing untitled has to come after the flag was cleared above, or the
            // template would keep its title.
            result = AutoLayoutDrawingTexts();
            if (result) NVMakeLayoutUntitled();
        }
        ::InvalidateRect(Handle, nullptr, FALSE);
        CheckScreenUpdate(2);
    } else if (mode == 1) {
        env.untitled = 1;
        env.modified = 0;
        env.estimateSheet = nullptr;
        result = GetDrawingSize(0);
        SavePrevScreen();
        return result;
    } else if (mode == 2) {
        // An import stays untitled although the environment has its path, so that saving asks for
        // a name instead of taking the source file's.
        env.untitled = 1;
        env.modified = 0;
        // The size is settled before the file is opened, so a refusal here leaves no file to
        // close.
        if (!GetDrawingSize(1)) return 0;
        SavePrevScreen();
        FILE* f = ZRT_FOPEN(env.path, "rb");
        if (!f) return 0;
        MSG held;
        int wasHeld = FlushNVActiveMsg(&held);
        int read = NVImportVectorFile(kind, f);
        UpdateLayoutCheckMark();
        // The imported drawing is where the document starts: nothing to undo, nothing to save yet.
        FreeUndoMemory();
        // The import's own changes run the change hook set above, so the flag has to be cleared
        // again after it.
        env.modified = 0;
        if (wasHeld) PostNVActiveMsg(&held);
        std::fclose(f);
        if (read) Regen();
        result = read;
    }
    return result;
}

// Paints in one of three ways: during a scroll it shifts the existing image, otherwise it renews
// the image if needed and copies it, and without an image it draws straight into the paint
// context. A window whose document is not current borrows the globals for the paint and gives them
// back at the end.
void TNVDrawWindow::EvPaint() {
    TNVDocWindow* doc = DocOf(this);
    TNVDocWindow* former = nullptr;
    if (doc && _gLocalEnv != &doc->Env) {
        // A background document paints its own drawing, and the current one stays current.
        if (LocalEnv* was = CurrentEnv()) {
            // A former document that is not null marks the switch, and the end of the function
            // reverses it. The device context moves along: the document that leaves releases its
            // own, and the one that enters fetches one if it has none.
            former = was->docWindowObj;
            if (was->viewDC && was->viewWindow) ::ReleaseDC(was->viewWindow, was->viewDC);
            was->viewDC = was->viewDC2 = was->viewDC3 = nullptr;
        }
        doc->DocEnvToLocalEnv();
        if (!doc->Env.viewDC && doc->Env.viewWindow)
            doc->Env.viewDC = doc->Env.viewDC2 = doc->Env.viewDC3 = ::GetDC(doc->Env.viewWindow);
    }
    RECT client;
    ::GetClientRect(Handle, &client);
    int W = client.right - client.left, H = client.bottom - client.top;
    PAINTSTRUCT ps;
    LocalEnv* current = CurrentEnv();
    if (!current) {  // no document: nothing to draw, the window is only validated
        ::BeginPaint(Handle, &ps);
        ::EndPaint(Handle, &ps);
        return;
    }
    LocalEnv& env = *current;
    if (env.scrolling) {
        ScreenInfo& v = View();
        double w = v.x2 - v.x1, h = v.y1 - v.y2;
        double s = v.scale;
        // The scroll position in pixels, divided by the scale, gives the distance from the origin.
        // At scale 72, position 9 with a unit of 40 is 360 / 72 = 5 to the right. Vertically,
        // position 6 with a unit of 30 is 180 / 72 = 2.5, subtracted because y grows upwards.
        double nx = static_cast<int32_t>(Scroller->XPos * Scroller->XUnit) / s + v.originX;
        double ny = v.originY - static_cast<int32_t>(Scroller->YPos * Scroller->YUnit) / s;
        int dx = 0, dy = 0;
        v.DrawingToScreen(nx, ny, &dx, &dy);
        // The shift must be measured with the old mapping, before the corners change below. It
        // adds up because the image stays as it was during the scroll: three steps of 40 pixels to
        // the right give 120, and the image is copied at -120. The next paint outside a scroll
        // sets it back to 0.
        env.scrollX += dx - v.left;
        env.scrollY += dy - v.top;
        v.x1 = nx;
        v.y1 = ny;
        v.x2 = nx + w;
        v.y2 = ny - h;
        v.UpdateDrawingInfo(client);
        ::BeginPaint(Handle, &ps);
        ::EndPaint(Handle, &ps);
        // The copy goes through the view's own context after EndPaint, since the paint context is
        // clipped to the invalid part while a shift moves the whole image.
        if (env.offscreenDC && env.viewDC) {
            ::BitBlt(env.viewDC, -env.scrollX, -env.scrollY, W, H, env.offscreenDC, 0, 0, SRCCOPY);
            FillAreaWithWhiteColor(env.viewDC, -env.scrollX, -env.scrollY, W, H);
            if (env.secondTargetDC) {
                ::BitBlt(env.secondTargetDC, -env.scrollX, -env.scrollY, W, H, env.offscreenDC, 0, 0, SRCCOPY);
                FillAreaWithWhiteColor(env.secondTargetDC, -env.scrollX, -env.scrollY, W, H);
            }
        }
    } else {
        env.scrollX = env.scrollY = 0;
        int changed = CheckScreenUpdate(1);
        // The costly drawing happens only when the check reports a change or no image exists; any
        // other paint is a plain copy.
        if (changed || !env.offscreenDC) {
            if (env.offscreenDC) DisposeOffScreenBitmap();
            CreateOffScreenBitmap();
            if (env.offscreenDC) {
                // GenerateDrawImage takes no target, so the image's context stands in as the
                // view's while it runs. The real one must be back before the copy below, or the
                // image would be copied onto itself.
                HDC view = env.viewDC;
                env.viewDC = env.offscreenDC;
                MySelectRectRegion(env.viewDC, client);
                GenerateDrawImage(1);
                env.viewDC = view;
                if (view) MySelectRectRegion(view, client);
                if (env.secondTargetDC) ::BitBlt(env.secondTargetDC, 0, 0, W, H, env.offscreenDC, 0, 0, SRCCOPY);
            }
            CheckScreenUpdate(0);
        }
        HDC paint = ::BeginPaint(Handle, &ps);
        if (env.offscreenDC) {
            ::EndPaint(Handle, &ps);
            if (env.viewDC) ::BitBlt(env.viewDC, 0, 0, W, H, env.offscreenDC, 0, 0, SRCCOPY);
            if (!env.keepHighlights) {
                ClearAllAttentions();
                // The screen now shows the whole image: a repaint asked by the clearing would only
                // copy the same image again, and again.
                ::ValidateRect(Handle, nullptr);
            }
        } else {
            // The same exchange with the paint context, which is valid only until EndPaint, so the
            // view's own must return before that call.
            HDC view = env.viewDC;
            env.viewDC = paint;
            GenerateDrawImage(1);
            env.viewDC = view;
            ::EndPaint(Handle, &ps);
        }
    }
    // What a running command draws over the image (the text being typed) comes back with it.
    if (!former) NVDrawViewOverlay();
    // Only direct children are visited. The message is posted, not sent, so they handle it after
    // this paint has finished.
    for (HWND child = ::GetWindow(Handle, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        ::PostMessageA(child, WM_SETREDRAW, 1, 0);
    if (former) {
        if (env.viewDC && env.viewWindow) ::ReleaseDC(env.viewWindow, env.viewDC);
        env.viewDC = env.viewDC2 = env.viewDC3 = nullptr;
        former->DocEnvToLocalEnv();
        if (!former->Env.viewDC && former->Env.viewWindow)
            former->Env.viewDC = former->Env.viewDC2 = former->Env.viewDC3 = ::GetDC(former->Env.viewWindow);
    }
}

// The product is cut to a whole number but never below 1, so a small percentage still moves the
// view: 15 at 50 percent gives 7, and 1 at 50 percent gives 1 instead of 0.
int TNVDrawWindow::ScaledStep(long step, int percent) {
    long scaled = static_cast<long>(step * percent * 0.01);
    return static_cast<int>(std::max<long>(1, scaled));
}

// A range above 32767 does not fit the thumb's scale, so the thumb counts as a share of 32767:
// with a range of 100000, thumb 16384 gives 50001 and thumb 32767 gives 100000. Smaller ranges use
// the thumb as it is.
long TNVDrawWindow::ThumbToPosition(int thumb, long range) {
    // Wide: a thumb near the end times a range above 65537 does not fit in 32 bits.
    if (range > 32767) return static_cast<long>(static_cast<int64_t>(thumb) * range / 32767);
    return thumb;
}

// Performs one scroll step along one axis. The scaled line and page sizes are lent to the scroller
// for this call and put back at the end; left in place they would shrink further with every
// scroll, at 50 percent from 8 to 4 to 2.
void TNVDrawWindow::Scroll(bool vertical, UINT code, int thumb) {
    TScroller* s = Scroller;
    if (!s) return;
    LocalEnv* current = CurrentEnv();
    if (!current) return;
    LocalEnv& env = *current;
    env.scrolling = 1;
    int keptLine = vertical ? s->YLine : s->XLine;
    long keptPage = vertical ? s->YPage : s->XPage;
    (vertical ? s->YLine : s->XLine) = ScaledStep(keptLine, ScrollStep);
    (vertical ? s->YPage : s->XPage) = ScaledStep(keptPage, ScrollStep);
    long pos = vertical ? s->YPos : s->XPos;
    long range = vertical ? s->YRange : s->XRange;
    long stepLine = vertical ? s->YLine : s->XLine, stepPage = vertical ? s->YPage : s->XPage;
    bool go = true;
    long to = pos;
    switch (code) {
    case SB_LINEUP: to = pos - stepLine; break;
    case SB_LINEDOWN: to = pos + stepLine; break;
    case SB_PAGEUP: to = pos - stepPage; break;
    case SB_PAGEDOWN: to = pos + stepPage; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: to = ThumbToPosition(thumb, range); break;
    case SB_TOP: to = 0; break;
    case SB_BOTTOM: to = range; break;
    default: go = false; break;
    }
    if (go) {
        // The other axis gets its present position, so only one direction moves.
        if (vertical) s->ScrollTo(s->XPos, to);
        else s->ScrollTo(to, s->YPos);
        // The paint that shifts the image runs while the scroll is still in progress.
        if (env.viewWindow) ::UpdateWindow(env.viewWindow);
        // The bar gets the thumb and not the position, which is on another scale when the range is
        // above 32767.
        if (code == SB_THUMBTRACK) ::SetScrollPos(Handle, vertical ? SB_VERT : SB_HORZ, thumb, TRUE);
    }
    (vertical ? s->YLine : s->XLine) = keptLine;
    (vertical ? s->YPage : s->XPage) = keptPage;
    env.scrolling = 0;
    // The end of a scroll moves nothing but has the view repainted, because the shifted image
    // lacks the parts that came into sight. The scrolling flag is already off, so the immediate
    // paint takes the full way and not the shift.
    if (code == SB_ENDSCROLL && env.viewWindow) {
        CheckScreenUpdate(2);
        ::InvalidateRect(env.viewWindow, nullptr, FALSE);
        ::UpdateWindow(env.viewWindow);
    }
}

void TNVDrawWindow::EvHScroll(UINT code, UINT pos, HWND) { Scroll(false, code, static_cast<int>(pos)); }
void TNVDrawWindow::EvVScroll(UINT code, UINT pos, HWND) { Scroll(true, code, static_cast<int>(pos)); }

// The cast to short keeps the sign, since a captured mouse can be left of or above the window:
// FFFB is -5, not 65531. The point is then snapped in place and kept in the current environment.
void TNVDrawWindow::MouseToDrawing(LPARAM lp) {
    LocalEnv* current = CurrentEnv();
    if (!current) return;
    LocalEnv& env = *current;
    ScreenInfo& v = View();
    v.ScreenToDrawing(static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp)), &env.lastMouseX, &env.lastMouseY);
    v.GetGridSnapCoord(&env.lastMouseX, &env.lastMouseY);
}

// Runs its own message loop until the button is released, so it returns only when the drag is
// over, while other handlers run from inside it. Document activations that arrive meanwhile are
// kept, up to five, because handling them would change the current document in the middle of the
// drag.
void TNVDrawWindow::LButtonDown(WPARAM, LPARAM lp) {
    if (!Handle) return;
    MouseToDrawing(lp);
    MSG held[kMaxHeldActivations];
    int heldCount = 0;
    if (Scroller) {
        ::SetCapture(Handle);
        UINT last = 0;
        // The button can also be released over a border or scroll bar, which arrives as the
        // non-client message. Either one is still dispatched before the loop ends.
        while (last != WM_LBUTTONUP && last != WM_NCLBUTTONUP) {
            MSG m;
            if (::PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
                last = m.message;
                if (m.message == NV_MSG_DOC_ACTIVATION) {
                    if (heldCount < kMaxHeldActivations) held[heldCount++] = m;
                } else if (m.message == WM_QUIT) {
                    ::PostQuitMessage(static_cast<int>(m.wParam));
                    // The quit message was taken from the queue here, so it is posted again for
                    // the outer message loop, which would otherwise never see it.
                    break;
                } else {
                    ::TranslateMessage(&m);
                    ::DispatchMessageA(&m);
                }
            } else {
                // A lost capture (another window took the mouse) ends the drag: no button-up follows.
                if (::GetCapture() != Handle) break;
                ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 30, QS_ALLINPUT);
            }
            // The wait above lasts 30 ms at most, so the view goes on scrolling while the mouse
            // rests outside the window and sends no messages.
            if (gGInfo && !gGInfo->live.noAutoScroll) {
                POINT p;
                ::GetCursorPos(&p);
                ::ScreenToClient(Handle, &p);
                RECT r;
                ::GetClientRect(Handle, &r);
                // FFFF stands for no scroll on this axis. The right and bottom edges lie outside
                // the client area, so a point exactly on them already scrolls.
                UINT code = 0xFFFF;
                if (p.x < r.left) code = SB_LINELEFT;
                else if (p.x >= r.right) code = SB_LINERIGHT;
                // The high bit tells that the button is down. It keeps the last pass, after the
                // release, from scrolling once more.
                if (code != 0xFFFF && (::GetKeyState(VK_LBUTTON) & 0x8000)) Scroll(false, code, 0);
                code = 0xFFFF;
                if (p.y < r.top) code = SB_LINEUP;
                else if (p.y >= r.bottom) code = SB_LINEDOWN;
                if (code != 0xFFFF && (::GetKeyState(VK_LBUTTON) & 0x8000)) Scroll(true, code, 0);
            }
        }
        // The capture is released only while it is still this window's; after a lost capture it
        // belongs to another window, which must keep it.
        if (::GetCapture() == Handle) ::ReleaseCapture();
    }
    // The activations go out in the order they came, now that the drag no longer depends on the
    // current document.
    for (int i = 0; i < heldCount; ++i) NVPostActivation(held[i].wParam, held[i].lParam);
}

LRESULT TNVDrawWindow::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_LBUTTONDOWN: {
        LButtonDown(wp, lp);
        // The drag has ended by now, since LButtonDown holds the message until then.
        return DefaultProcessing(msg, wp, lp);
    }
    case WM_LBUTTONDBLCLK:
        if (Handle) MouseToDrawing(lp);
        return DefaultProcessing(msg, wp, lp);
    case WM_SETCURSOR:
        // The window has no cursor of its own: over the drawing the running command's cursor shows,
        // also when the mouse comes back from a palette or the frame.
        if (LOWORD(lp) == HTCLIENT && gCurAry && gCurAry->cursor[CURS_ACTIVE]) {
            ::SetCursor(gCurAry->cursor[CURS_ACTIVE]);
            // TRUE stops further handling, which would otherwise fall back on the class cursor,
            // and that is null. Borders and scroll bars go to the base below and keep their usual
            // cursors.
            return TRUE;
        }
        return TFrameWindow::WindowProc(msg, wp, lp);
    default:
        return TFrameWindow::WindowProc(msg, wp, lp);
    }
}

// An unchanged drawing closes without a question. No closes and drops the changes, Yes closes only
// when the save succeeds, and any other answer, also a message box that could not be shown, keeps
// the window open.
bool TNVDrawWindow::CanClose() {
    LocalEnv* env = DocOf(this) ? &DocOf(this)->Env : CurrentEnv();
    if (!Handle || !env || !env->modified) return true;
    char title[256] = "", format[256] = "", text[600];
    GetResString(6059, title, sizeof title);
    // Without the resource text the format is just "%s", so the question shows the bare path.
    if (!GetResString(6016, format, sizeof format)) std::snprintf(format, sizeof format, "%s", "%s");
    // The path is the format's only argument; a stray conversion in the text is not trusted.
    std::string f = format;
    // Only the first "%s" is replaced: "Save %s?" with C:\sign.nv becomes "Save C:\sign.nv?". A
    // text without one is shown unchanged.
    size_t at = f.find("%s");
    std::string shown = at == std::string::npos ? f : f.substr(0, at) + env->path + f.substr(at + 2);
    std::snprintf(text, sizeof text, "%s", shown.c_str());
    HWND owner = NVDialogOwner(Parent ? Parent->GetHandle() : nullptr, gGlobalEnv ? gGlobalEnv->mainFrame : nullptr);
    int answer = ::MessageBoxA(owner, text, title, MB_YESNOCANCEL | MB_ICONQUESTION | MB_TASKMODAL);
    if (answer == IDNO) return true;
    if (answer != IDYES) return false;
    // Under its own name, or under one the user gives an untitled drawing.
    return SaveCurrentDrawing(1) != 0;
}
