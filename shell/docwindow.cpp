#include "shell/docwindow.h"
#include "shell/appwindow.h"
#include "shell/docwalk.h"
#include "shell/doclist.h"
#include "estimate/estkeep.h"
#include "documents/drawwindow.h"
#include "documents/dochooks.h"
#include "commands/docservices.h"
#include "palettes/palettecreate.h"
#include "palettes/paletteplace.h"
#include "palettes/palettesettings.h"
#include "palettes/toolpalette.h"
#include "palettes/viewlayout.h"
#include "palettes/doccolorbar.h"
#include "palettes/docking.h"
#include "engine/common/common.h"
#include "engine/edit2/formats.h"
#include "engine/common/libfiles.h"
#include "engine/resources/resids.h"
#include "patterns/patternlib.h"
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {
// Layout of the docked palettes and the rulers (pixels).
constexpr int kDockedPaletteWidth = 32;
constexpr int kRulerThickness = 16;
constexpr int kColorBarWidth = 18;
constexpr int kBottomBand = 30;
constexpr int kInfoBoxBesideView = 242;

GlobalEnv* Global() { return gGlobalEnv; }
bool Docked() { return Global() && Global()->docked; }

// Set by a failed creation: the next close leaves the placement memory alone.
bool gSkipPalettesPos = false;

TNVAppWindow* AppOf(TWindow* parent) { return dynamic_cast<TNVAppWindow*>(parent); }

// The palette globals that name the current document's palettes, taken and put back as one.
struct PaletteGlobals {
    BitmapToolPalette *draw, *plot, *paint, *view, *main;
    NV_SizeableCmdInfo* info;
    NV_FloatNewColorBar* bar;
    static PaletteGlobals Current() {
        return {drawToolPalette, plotToolPalette, paintToolPalette, viewToolPalette, mainPalette, fcmdinfo, fcolorBar};
    }
    void Apply() const {
        drawToolPalette = draw;
        plotToolPalette = plot;
        paintToolPalette = paint;
        viewToolPalette = view;
        mainPalette = main;
        fcmdinfo = info;
        fcolorBar = bar;
    }
};
PaletteGlobals PalettesOf(const TNVDocWindow& d) {
    return {d.DrawPalette, d.PlotPalette, d.PaintPalette, d.ViewPalette, d.MainPalette, d.CmdInfo, d.ColorBar};
}

// The document list in order of activation (absent before start-up makes it, as in tests).
void DocListAdd(TNVDocWindow* doc) {
    if (gChildList) gChildList->AddChild(doc);
}
void DocListDelete(TNVDocWindow* doc) {
    if (gChildList) gChildList->Delete(doc);
}
void DocListMoveToTail(TNVDocWindow* doc) {
    if (gChildList) gChildList->MoveToTail(doc);
}
TNVDocWindow* DocListLast(TMDIClient* client) {
    if (gChildList) return gChildList->GetLastDoc();
    // Without the list, the last document is any remaining document window of the client.
    TNVDocWindow* found = nullptr;
    if (!client || !client->GetHandle()) return nullptr;
    ForEachDocWindow(client->GetHandle(), [&](HWND child) {
        if (auto* doc = dynamic_cast<TNVDocWindow*>(TWindow::FromHandle(child)))
            if (doc->Env.docWindow) found = doc;
    });
    return found;
}
void AddToRecentFiles(const char* path, short type) { AddRecentMenuItem(path, type); }

// The cached view device context of an environment: one context in three cells.
void CacheViewDC(LocalEnv& env) {
    if (env.viewDC || !env.viewWindow) return;
    env.viewDC = env.viewDC2 = env.viewDC3 = ::GetDC(env.viewWindow);
}
void ReleaseViewDC(LocalEnv& env) {
    if (env.viewDC && env.viewWindow) ::ReleaseDC(env.viewWindow, env.viewDC);
    env.viewDC = env.viewDC2 = env.viewDC3 = nullptr;
}

// The engine's defaults of a fresh environment.
void InitDocLocalEnv(LocalEnv& env) {
    env.pendingCommand = 0;
    env.subId = 0;
    env.dialogRequest = 0;
    env.colorBarWindow = nullptr;
    env.colorBarExtra = 0;
    env.cmdInfo = nullptr;
    env.vertRuler = env.horzRuler = nullptr;
    env.guideMark = nullptr;
    env.readout = nullptr;
    env.drawWindow = nullptr;
    env.defaultCommand = env.currentCommand = CMD_SKETCH;
    env.engineDisplay = 1;
    env.printPreviewRegen = 0;
    NVInitTextStyle(&env);
}


// A damaged library is told about once a run: every new drawing starts without its entries (or, for
// a pattern library with some entries damaged, with its whole ones only).
void TellDamagedLibrary(const std::string& path, HWND owner, int message = IDS_LIBRARY_DAMAGED) {
    static std::set<std::string> told;
    if (!told.insert(path).second) return;
    char format[256] = "", text[MAX_PATH + 256];
    if (!GetResString(message, format, sizeof format)) std::strcpy(format, "%s");
    const size_t slash = path.find_last_of('\\');
    std::snprintf(text, sizeof text, format, path.c_str() + (slash == std::string::npos ? 0 : slash + 1));
    NVMessageBox(text, MB_OK | MB_ICONWARNING, owner);
}

void DeleteIfNamed(const char* path) {
    if (path && *path) ::DeleteFileA(path);
}
}  // namespace

int FileExists(const char* path) {
    if (!path || !*path) return 0;
    FILE* f = std::fopen(path, "rb");
    if (!f) return 0;
    std::fclose(f);
    return 1;
}

TNVDocWindow::TNVDocWindow(TMDIClient& client, const char* path, TModule* module)
    : TMDIChild(client, path, nullptr, module), Env{}, Drawing(std::make_unique<DrawingDatabase>()) {
    _gLocalEnv = &Env;
    NVSetCurrentScreens(&DrawScreen, &PrevScreen);
    Env.offscreenDC = nullptr;
    std::memset(Env.engineWords320, 0, sizeof Env.engineWords320);
    InitDocLocalEnv(Env);
    Env.pageLayout = nullptr;
    DocListAdd(this);
    Env.extraWorkFile[0] = 0;
    Attr.Style |= WS_CLIPCHILDREN;
    std::snprintf(Env.path, sizeof Env.path, "%s", path ? path : "");
    Env.docWindowObj = this;
    // Rulers, grid and snap start as the user last left them.
    DocCopyFromPrefs();
    // What the drawing file code needs of a document: placing a merged drawing, the fills it brings.
    NVInstallDocFileHooks();
}

void TNVDocWindow::SkipNextPalettesPos() { gSkipPalettesPos = true; }

void TNVDocWindow::WritePaletteSettings() {
    if (!DrawPalette) return;
    const bool current = _gLocalEnv == &Env;
    // The writers take the palette globals: they name this document's palettes meanwhile.
    const PaletteGlobals saved = PaletteGlobals::Current();
    if (current) StoreMainPalette();
    PalettesOf(*this).Apply();
    // The tear-off palettes first: recording the places hides them.
    WriteTextPaletteInitSetting();
    WriteEditPaletteInitSetting();
    WriteGeometryPaletteInitSetting();
    WriteDimPaletteInitSetting();
    WritePenDigitPaletteInitSetting();
    WriteVectorPaletteInitSetting();
    // A background document's palettes are hidden and their places stale: only the current one's
    // places are the ones the user sees.
    if (gSkipPalettesPos) gSkipPalettesPos = false;
    else if (current) GetPalettesPos();
    WriteDrawPaletteInitSetting();
    WritePlotPaletteInitSetting();
    WritePaintPaletteInitSetting();
    WriteViewPaletteInitSetting();
    WriteCmdInfoPaletteInitSetting();
    WriteColorBarInitSetting();
    if (!current) saved.Apply();
}

TNVDocWindow::~TNVDocWindow() {
    // Palette settings are written while the palettes still exist.
    WritePaletteSettings();
    bool wasCurrent = _gLocalEnv == &Env;
    if (Env.drawWindow) {
        if (!wasCurrent) DocPointersToGlobalPointers();
        ReleaseDocMemory(this);
    }
    DeleteWorkingFiles();
    DocListDelete(this);
    if (fcmdinfo == CmdInfo) fcmdinfo = nullptr;
    if (fcolorBar == ColorBar) fcolorBar = nullptr;
    delete Env.drawWindow;
    Env.drawWindow = nullptr;
    for (BitmapToolPalette* p : {DrawPalette, PlotPalette, PaintPalette, ViewPalette}) delete p;
    delete CmdInfo;
    delete ColorBar;
    DrawPalette = PlotPalette = PaintPalette = ViewPalette = MainPalette = nullptr;
    CmdInfo = nullptr;
    ColorBar = nullptr;

    if (NVGetCurrentDrawing() == Drawing.get()) NVSetCurrentDrawing(nullptr);
    if (NVGetFormatDocument().db == Drawing.get()) NVSetFormatDocument(NVFormatDocument{});
    if (_gLocalEnv == &Env || wasCurrent) {
        TNVDocWindow* next = DocListLast(dynamic_cast<TMDIClient*>(Parent));
        if (next && next != this) {
            if (TNVAppWindow* app = AppOf(Parent)) app->ActiveDoc = next;
            next->DocEnvToLocalEnv();
            CacheViewDC(next->Env);
            SetPalettesPos();
            next->ShowFloatPalettes(SW_SHOW);
            if (next->GetHandle()) ::SetFocus(next->GetHandle());
        } else {
            if (TNVAppWindow* app = AppOf(Parent)) app->ActiveDoc = nullptr;
            _gLocalEnv = &nullLocalEnv;
            NVSetCurrentScreens(NVDefaultDrawScreen(), NVDefaultPrevScreen());
            NVSetCommandInfoWindow(nullptr);
            if (freadout) freadout->show(SW_HIDE, 0);
            hasOld = 0;
        }
    }
    if (TNVAppWindow* app = AppOf(Parent); app && app->ActiveDoc == this) app->ActiveDoc = nullptr;
    if (!Env.untitled && Env.path[0]) AddToRecentFiles(Env.path, Env.openFileType);
}

void TNVDocWindow::GetWindowClass(WNDCLASSEXA& wc) {
    TMDIChild::GetWindowClass(wc);
    if (HICON icon = ::LoadIconA(GetResHInstance(), MAKEINTRESOURCEA(101))) wc.hIcon = icon;
    wc.style = 0;
    wc.hbrBackground = static_cast<HBRUSH>(::GetStockObject(LTGRAY_BRUSH));
}

void TNVDocWindow::SetupWindow() {
    TMDIChild::SetupWindow();
    DrawPalette = PlotPalette = MainPalette = PaintPalette = ViewPalette = nullptr;
    CmdInfo = nullptr;
    ColorBar = nullptr;
    Env.docWindow = Handle;
}

void TNVDocWindow::DocPointersToGlobalPointers() {
    _gLocalEnv = &Env;
    NVSetCurrentScreens(&DrawScreen, &PrevScreen);
    // The document's lists, undo stack, selection and colours all live in its drawing database.
    if (Drawing) NVSetCurrentDrawing(Drawing.get());
    // The format library reads and writes this drawing, its page (four doubles from the page origin
    // of the parameter block on) and its job information.
    NVFormatDocument files;
    files.db = Drawing.get();
    files.page = Env.paramBlock ? reinterpret_cast<double*>(Env.paramBlock + NV_BLOCK_PAGE) : nullptr;
    files.jobInfo = reinterpret_cast<unsigned char*>(&Env.jobInfo);
    files.substrate = Env.paramBlock ? Env.substrate : nullptr;  // it lives in the block
    files.sheetOwner = &Env;
    files.getEstimateSheet = NVGetDocEstimateSheet;
    files.setEstimateSheet = NVSetDocEstimateSheet;
    NVSetFormatDocument(files);
    NVSetCommandInfoWindow(CmdInfo ? CmdInfo->GetTextWindow() : nullptr);
}

void TNVDocWindow::DocEnvToLocalEnv() {
    DocPointersToGlobalPointers();
    PalettesOf(*this).Apply();
    Env.cmdInfo = CmdInfo;
}

void TNVDocWindow::GetGlobalPointers() {
    // The engine made the drawing in the current database; the document keeps it when it is its own.
    if (NVGetCurrentDrawing() != Drawing.get() && Drawing) NVSetCurrentDrawing(Drawing.get());
}

void TNVDocWindow::StoreMainPalette() { MainPalette = mainPalette; }

LRESULT TNVDocWindow::DocCommand(UINT id, HWND control, int notifyCode) {
    switch (id) {
    case NV_DOC_ACTIVE_BUTTON:
        return MainPalette ? MainPalette->GetActiveButtonID() : 0;
    case NV_DOC_POINTERS:
        DocPointersToGlobalPointers();
        return 0;
    case NV_DOC_SHOW_RULER:
        if (!Env.vertRuler && !Env.horzRuler) ShowRuler();
        return 0;
    case NV_DOC_RESTORE_PALETTES:
        RestoreDefaultPaletteSettings(static_cast<int>(reinterpret_cast<INT_PTR>(control)));
        return 0;
    case NV_DOC_PALETTE_CLOSED:
        if (reinterpret_cast<INT_PTR>(control) == PALETTE_VIEW) Env.pendingCommand = CMD_TOGGLEVIEWTOOL;
        return 0;
    case NV_DOC_PALETTE_BUTTON: {
        short code = static_cast<short>(notifyCode);
        Env.dialogRequest = code < 0 ? 1 : 0;
        Env.pendingCommand = static_cast<short>(code < 0 ? -code : code);
        return 0;
    }
    default:
        return 0;
    }
}

void TNVDocWindow::EvCommand(UINT id, HWND hWndCtl, UINT notifyCode) {
    if (id >= NV_DOC_ACTIVE_BUTTON && id <= NV_DOC_PALETTE_BUTTON) {
        DocCommand(id, hWndCtl, static_cast<short>(notifyCode));
        return;
    }
    TMDIChild::EvCommand(id, hWndCtl, notifyCode);
}

void TNVDocWindow::EvClose() {
    // The close command runs through this document's command loop and destroys the window; it is
    // queued on the document being closed, which need not be the current one.
    Env.pendingCommand = CMD_CLOSEDOC;
}

void TNVDocWindow::EvMDIActivate(HWND activated, HWND deactivated) {
    int flag = activated ? 1 : 0;
    if (LocalEnv* current = CurrentEnv()) current->active = flag;
    NVPostActivation(static_cast<WPARAM>(flag), reinterpret_cast<LPARAM>(Handle));
    if (deactivated == Handle) {
        if (_gLocalEnv == &Env) StoreMainPalette();
        ReleaseViewDC(Env);
    }
    if (activated == Handle) {
        // A close already queued stays: the activation that follows a closed document must not
        // turn the next document's close (an exit closing every drawing) into a switch.
        LocalEnv* current = CurrentEnv();
        if (Env.drawWindow && current && current->pendingCommand != CMD_CLOSEDOC) current->pendingCommand = CMD_SWITCHDOC;
        if (TNVAppWindow* app = AppOf(Parent)) app->ActiveDoc = this;
        DocListMoveToTail(this);
    }
}

void TNVDocWindow::LayoutChildren() {
    if (!Handle) return;
    for (HWND child = ::GetWindow(Handle, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        DoMovePalette(child, nullptr);
}

void TNVDocWindow::EvSize(UINT sizeType, const TSize& size) {
    TMDIChild::EvSize(sizeType, size);
    if (::IsIconic(Handle)) {
        ShowFloatPalettes(SW_HIDE);
        return;
    }
    if (Global() && Global()->mainFrame && ::IsIconic(Global()->mainFrame)) return;
    if (!CurrentEnv() || !CurrentEnv()->docWindowObj) {
        // No document was current: this one becomes it.
        NVMakeDocCurrent(this);
    }
    NVCurrentDocScope scope(this);
    LayoutChildren();
    ShowFloatPalettes(SW_SHOW);
}

LRESULT TNVDocWindow::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_COMMAND: {
        UINT id = LOWORD(wp);
        if (id >= NV_DOC_ACTIVE_BUTTON && id <= NV_DOC_PALETTE_BUTTON)
            return DocCommand(id, reinterpret_cast<HWND>(lp), static_cast<short>(HIWORD(wp)));
        break;
    }
    case WM_MDIACTIVATE: {
        LRESULT r = TMDIChild::WindowProc(msg, wp, lp);
        EvMDIActivate(reinterpret_cast<HWND>(lp), reinterpret_cast<HWND>(wp));
        return r;
    }
    case WM_MOVE: {
        LRESULT r = TMDIChild::WindowProc(msg, wp, lp);
        if (Handle && !::IsIconic(Handle) && _gLocalEnv == &Env) LayoutChildren();
        return r;
    }
    case WM_NCACTIVATE:
        if (OurFloatPalettes(reinterpret_cast<HWND>(lp))) wp = TRUE;
        break;
    case 0x400:  // the output queue's transfer-finished message
        return 0;
    case WM_DESTROY:
        // The window can go without its close command (its frame went first): a document without a
        // window must not keep the command loop running.
        Env.docWindow = nullptr;
        if (_gLocalEnv == &Env) _gLocalEnv = &nullLocalEnv;
        break;
    default:
        break;
    }
    return TMDIChild::WindowProc(msg, wp, lp);
}

int TNVDocWindow::OpenPalettes() {
    if (!Handle) return 0;
    DocumentPalettes made;
    if (!MakeDocumentPalettes(this, made)) return 0;
    drawToolPalette = DrawPalette = made.draw;
    plotToolPalette = PlotPalette = made.plot;
    paintToolPalette = PaintPalette = made.paint;
    viewToolPalette = ViewPalette = made.view;
    mainPalette = MainPalette = made.draw;
    fcmdinfo = CmdInfo = made.cmdInfo;
    Env.cmdInfo = CmdInfo;
    fcolorBar = ColorBar = made.colorBar;
    if (!freadout) return 0;
    Env.readout = freadout;
    freadout->show(SW_HIDE, 1);
    return 1;
}

int TNVDocWindow::OpenDrawArea(short kind, short fileType) {
    if (!Handle) return 0;
    TRect client = GetClientRect();
    RECT area = {client.left, client.top, client.right, client.bottom};
    GlobalEnv* g = Global();
    if (Docked()) area.left += kDockedPaletteWidth;
    if (Env.rulersShown) {
        area.left += kRulerThickness;
        area.top += kRulerThickness;
    }
    if (Docked() && (g->viewPaletteShown || g->infoBoxShown)) area.bottom -= kBottomBand;
    if (Docked() && g->colorBarShown) area.right -= kColorBarWidth;

    auto* view = new TNVDrawWindow(this, area, GetModule());
    Env.drawWindow = view;
    if (!view->Create() || !view->SetupDrawing(kind, fileType)) return 0;

    SetActiveColor();
    if (ColorBar) ColorBar->compactColorBar();
    if (Docked()) {
        // The docking routine puts the palettes into the document.
        ToggleFloatPalette();
        if (g->readoutShown && freadout) freadout->show(SW_SHOWNA, 1);
        if (Env.viewWindow) ::SetFocus(Env.viewWindow);
        return 1;
    }
    if (MainPalette) MainPalette->Show(SW_SHOW, 1);
    if (ViewPalette) ViewPalette->Show(g && g->viewPaletteShown ? SW_SHOW : SW_HIDE, 1);
    if (CmdInfo) CmdInfo->show(g && g->infoBoxShown ? SW_SHOWNA : SW_HIDE, 1);
    if (ColorBar) ColorBar->show(g && g->colorBarShown ? SW_SHOW : SW_HIDE, 1);
    if (g && g->readoutShown && freadout) freadout->show(SW_SHOW, 1);
    return 1;
}

void TNVDocWindow::ShowFloatPalettes(int command) {
    GlobalEnv* g = Global();
    // The current document's mode may have swapped its main palette since it was stored.
    BitmapToolPalette* main = _gLocalEnv == &Env ? mainPalette : MainPalette;
    if (Docked() || !main || !main->GetHandle()) return;
    if (Handle && ::IsIconic(Handle)) command = SW_HIDE;
    const bool showing = command == SW_SHOW;
    // Showing leaves out what the user switched off; every other command goes to all of them.
    auto takes = [&](int GlobalEnv::*shown) { return !showing || (g && g->*shown); };
    main->Show(command, 1);
    if (ViewPalette && takes(&GlobalEnv::viewPaletteShown)) ViewPalette->Show(command, 1);
    const int frameCommand = showing ? SW_SHOWNOACTIVATE : command;
    if (CmdInfo && takes(&GlobalEnv::infoBoxShown)) CmdInfo->show(frameCommand, 1);
    if (ColorBar && takes(&GlobalEnv::colorBarShown)) ColorBar->show(frameCommand, 1);
}

void TNVDocWindow::ShowRuler() {
    // The ruler windows are made for the current document: this one is made current for it.
    LocalEnv* was = _gLocalEnv;
    _gLocalEnv = &Env;
    NVShowRulers(Handle ? this : nullptr);
    _gLocalEnv = was;
    if (Handle) LayoutChildren();
}

void TNVDocWindow::HideRuler() {
    LocalEnv* was = _gLocalEnv;
    _gLocalEnv = &Env;
    NVHideRulers();
    _gLocalEnv = was;
    if (Handle) LayoutChildren();
}

int TNVDocWindow::MakeWorkingFileNames() {
    char folder[MAX_PATH] = "";
    DWORD n = ::GetTempPathA(sizeof folder, folder);
    if (n == 0 || n >= sizeof folder) return 0;
    char* names[6] = {Env.gradientFile, Env.gradientBackup, Env.stripeFile,
                      Env.stripeBackup, Env.patternFile, Env.patternBackup};
    char made[MAX_PATH];
    for (char* name : names) {
        // A folder too long for the 100-character fields cannot hold the working files.
        if (!::GetTempFileNameA(folder, "_nv", 0, made) || std::strlen(made) >= sizeof Env.gradientFile) {
            for (char* n2 : names) {
                DeleteIfNamed(n2);
                n2[0] = 0;
            }
            return 0;
        }
        std::snprintf(name, sizeof Env.gradientFile, "%s", made);
    }
    // Only the names are kept: the lists are written when they are filled.
    for (char* name : names) ::DeleteFileA(name);
    return 1;
}

int TNVDocWindow::FillWorkingLists(int fromPreferences) {
    if (!fromPreferences) {
        return NVCreateFillList(Env.gradientFile, NV_FILL_LIST_GRADIENTS) &&
               NVCreateFillList(Env.stripeFile, NV_FILL_LIST_STRIPES) && CreateNewPatternFile(Env.patternFile);
    }
    char windows[MAX_PATH] = "";
    UINT wn = ::GetWindowsDirectoryA(windows, sizeof windows);
    if (wn == 0 || wn >= sizeof windows) windows[0] = 0;
    char program[MAX_PATH] = "";
    DWORD pn = ::GetModuleFileNameA(nullptr, program, sizeof program);
    if (pn == 0 || pn >= sizeof program) program[0] = 0;
    if (char* slash = std::strrchr(program, '\\')) slash[1] = 0;
    else program[0] = 0;

    struct List { const char* pref; const char* library; char* file; int kind; };
    const List lists[] = {
        {"\\norva\\stripe.prf", "stripe.str", Env.stripeFile, NV_FILL_LIST_STRIPES},
        {"\\norva\\gradient.prf", "gradient.gra", Env.gradientFile, NV_FILL_LIST_GRADIENTS},
    };
    for (const List& l : lists) {
        char pref[MAX_PATH * 2] = "", lib[MAX_PATH * 2] = "";
        if (windows[0]) std::snprintf(pref, sizeof pref, "%s%s", windows, l.pref);
        if (program[0]) std::snprintf(lib, sizeof lib, "%s%s", program, l.library);
        // The saved list, else the names of the first eight entries of the library beside the program.
        std::string damaged;
        const NVListSource from = NVFillWorkingList(pref, lib, l.file, l.kind, 8, &damaged);
        if (!damaged.empty()) TellDamagedLibrary(damaged, Handle);
        if (from == NVListSource::Failed) return 0;
    }
    // The pattern library: the user's saved one, else the first eight patterns of the one beside the
    // program, else an empty one.
    char pref[MAX_PATH * 2] = "", lib[MAX_PATH * 2] = "";
    if (windows[0]) std::snprintf(pref, sizeof pref, "%s\\norva\\pattern.prf", windows);
    if (program[0]) std::snprintf(lib, sizeof lib, "%spattern.pat", program);
    if (FileExists(pref)) {
        if (!CheckLibraryFormat(pref) && ::CopyFileA(pref, Env.patternFile, FALSE)) return 1;
        TellDamagedLibrary(pref, Handle);
    }
    if (FileExists(lib)) {
        int damaged = 0;
        const int copied = NVCopyFirstPatterns(lib, Env.patternFile, 8, &damaged);
        if (copied < 0 || damaged) TellDamagedLibrary(lib, Handle, copied < 0 ? IDS_LIBRARY_DAMAGED : IDS_PATTERN_LIBRARY_DAMAGED);
        if (copied >= 0) return 1;
    }
    return CreateNewPatternFile(Env.patternFile);
}

void TNVDocWindow::DeleteWorkingFiles() {
    NVReleasePatternMenu(&Env);
    for (const char* f : {Env.gradientFile, Env.stripeFile, Env.patternFile, Env.gradientBackup,
                          Env.stripeBackup, Env.patternBackup, Env.extraWorkFile})
        DeleteIfNamed(f);
}

void DoMovePalette(HWND child, void*) {
    LocalEnv* env = CurrentEnv();
    if (!env || !env->viewWindow || !child) return;
    TWindow* w = TWindow::FromHandle(child);
    auto* draw = dynamic_cast<TNVDrawWindow*>(w);
    if (draw) {
        RECT r;
        if (draw->GetDrawArea(&r)) {
            ::MoveWindow(child, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
            RECT c;
            ::GetClientRect(env->viewWindow, &c);
            if (_gDrawScreen && *_gDrawScreen) (*_gDrawScreen)->UpdateDrawingInfo(c);
        }
        return;
    }
    GlobalEnv* g = Global();
    HWND parent = ::GetParent(child);
    RECT c = {0, 0, 0, 0};
    if (parent) ::GetClientRect(parent, &c);
    if (mainPalette && child == mainPalette->GetHandle()) {
        if (Docked()) {
            ::SetWindowPos(child, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            ::ShowWindow(child, SW_SHOWNA);
        }
        return;
    }
    if (viewToolPalette && child == viewToolPalette->GetHandle()) {
        if (Docked() && g->viewPaletteShown) {
            ::SetWindowPos(child, nullptr, kDockedPaletteWidth, c.bottom - kBottomBand, 0, 0,
                           SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            ::ShowWindow(child, SW_SHOWNA);
        }
        return;
    }
    if (fcolorBar && child == fcolorBar->GetHandle()) {
        int w, h;
        if (Docked() && g->colorBarShown && fcolorBar->getColorBarArea(w, h)) {
            int bottom = c.bottom - (g->viewPaletteShown || g->infoBoxShown ? kBottomBand : 0);
            ::MoveWindow(child, c.right - kColorBarWidth, c.top, kColorBarWidth, bottom - c.top, TRUE);
            ::ShowWindow(child, SW_SHOWNA);
        }
        return;
    }
    if (fcmdinfo && child == fcmdinfo->GetHandle()) {
        if (Docked() && g->infoBoxShown) {
            int left = c.left + (g->viewPaletteShown ? kInfoBoxBesideView : kDockedPaletteWidth);
            ::MoveWindow(child, left, c.bottom - kBottomBand, c.right - left, kBottomBand, TRUE);
            ::ShowWindow(child, SW_SHOWNA);
        }
        return;
    }
    // The rulers and their corner follow the document's size; the page layout places itself.
    auto isWindow = [child](TWindow* w) { return w && w->GetHandle() == child; };
    TWindow* corner = static_cast<TWindow*>(env->guideMark);  // a TNVGuideMark
    if (isWindow(env->horzRuler) || isWindow(env->vertRuler) || isWindow(corner)) {
        NVRulerLayout layout = NVCurrentRulerLayout(c);
        const RECT& r = isWindow(env->horzRuler) ? layout.horizontal
                        : isWindow(env->vertRuler) ? layout.vertical
                                                   : layout.corner;
        ::MoveWindow(child, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
    }
}

void NVMakeDocCurrent(TNVDocWindow* doc) {
    if (!doc) return;
    if (LocalEnv* current = CurrentEnv(); current && current != &doc->Env) ReleaseViewDC(*current);
    doc->DocEnvToLocalEnv();
    CacheViewDC(doc->Env);
}

NVCurrentDocScope::NVCurrentDocScope(TNVDocWindow* doc) {
    LocalEnv* env = CurrentEnv();
    TNVDocWindow* current = env ? env->docWindowObj : nullptr;
    if (!doc || !current || current == doc || env != &current->Env) return;
    Former = current;
    NVMakeDocCurrent(doc);
}

NVCurrentDocScope::~NVCurrentDocScope() {
    if (Former) NVMakeDocCurrent(Former);
}

void ResyncDocPalettes() {
    TNVDocWindow* active = CurrentEnvOrEmpty().docWindowObj;
    if (!active || !gChildList) return;
    active->StoreMainPalette();
    // Taken first: showing and hiding windows must not disturb the walk.
    std::vector<TNVDocWindow*> docs;
    for (TNVDocWindow* d = gChildList->GoFirstDoc(); d; d = gChildList->GoNextDoc()) docs.push_back(d);
    for (TNVDocWindow* d : docs) {
        NVMakeDocCurrent(d);
        if (d == active) {
            d->ShowFloatPalettes(SW_SHOW);
        } else {
            d->LayoutChildren();
            d->ShowFloatPalettes(SW_HIDE);
        }
    }
    // The active document is the last of the list, so normally current already.
    if (_gLocalEnv != &active->Env) NVMakeDocCurrent(active);
    if (active->GetHandle()) ::SetFocus(active->GetHandle());
}

int OurFloatPalettes(HWND hwnd) {
    if (!hwnd) return 0;
    if (mainPalette && (hwnd == mainPalette->GetHandle() || mainPalette->isOurChildWindow(hwnd))) return 1;
    if (viewToolPalette && hwnd == viewToolPalette->GetHandle()) return 1;
    if (freadout && hwnd == freadout->GetHandle()) return 1;
    if (fcmdinfo && hwnd == fcmdinfo->GetHandle()) return 1;
    if (fcolorBar && (hwnd == fcolorBar->GetHandle() || ::IsChild(fcolorBar->GetHandle(), hwnd))) return 1;
    return 0;
}

void NVDocEnvToLocalEnv(TNVDocWindow* doc) {
    if (doc) doc->DocEnvToLocalEnv();
}

void NVStoreCurrentMainPalette() {
    if (TNVDocWindow* doc = CurrentEnvOrEmpty().docWindowObj) doc->StoreMainPalette();
}

void NVPaintCurrentDrawWindow() {
    LocalEnv* env = CurrentEnv();
    if (!env || !env->viewWindow) return;
    ::InvalidateRect(env->viewWindow, nullptr, FALSE);
    ::UpdateWindow(env->viewWindow);
}

short* NVCurrentScrollStep() {
    LocalEnv* env = CurrentEnv();
    return env && env->drawWindow ? &env->drawWindow->ScrollStep : nullptr;
}
