#include "palettes/docking.h"
#include "palettes/doccolorbar.h"
#include "palettes/paletteenv.h"
#include "palettes/palettesettings.h"
#include "palettes/toolpalette.h"
#include "shell/docwindow.h"
#include "shell/doclist.h"
#include "commands/handlers.h"
#include "engine/common/common.h"
#include <map>
#include <type_traits>
#include <vector>

namespace {

GlobalEnv* Global() { return PaletteGlobalEnv(); }
bool Docked() { return Global() && Global()->docked; }

// What a window was while it floated: its style, its owner and its frame. Kept for each window (one
// document's windows never go back to another document's owner); the places and sizes are the
// application's (palettesettings.h), so every document floats its palettes at the same places.
struct Floating {
    LONG style = 0;
    HWND owner = nullptr;
    uint16_t paletteFlags = 0;  // a tool palette's header flags
    int margin = 0;
    short headerStyle = 0;      // a floating frame's header
    int borderWidth = 0;
};
std::map<const TWindow*, Floating> gFloating;

// The current document's six windows.
struct DocWindows {
    BitmapToolPalette* palettes[4];  // drawing, plot, paint, view
    NV_SizeableCmdInfo* info;
    NV_FloatNewColorBar* bar;
    static DocWindows Current() { return {{drawToolPalette, plotToolPalette, paintToolPalette, viewToolPalette}, fcmdinfo, fcolorBar}; }
    std::vector<TWindow*> All() const {
        std::vector<TWindow*> w;
        for (BitmapToolPalette* p : palettes)
            if (p && p->GetHandle()) w.push_back(p);
        if (info && info->GetHandle()) w.push_back(info);
        if (bar && bar->GetHandle()) w.push_back(bar);
        return w;
    }
};

void HideAll(const DocWindows& d) {
    for (BitmapToolPalette* p : d.palettes)
        if (p) p->Show(SW_HIDE, 0);
    if (d.info) d.info->show(SW_HIDE, 1);
    if (d.bar) d.bar->show(SW_HIDE, 1);
}

void Dock(const DocWindows& d, HWND doc) {
    HideAll(d);
    for (TWindow* w : d.All()) {
        Floating& f = gFloating[w];
        f.style = ::GetWindowLongA(w->GetHandle(), GWL_STYLE);
        f.owner = ::GetWindow(w->GetHandle(), GW_OWNER);
        if (!f.owner) f.owner = ::GetParent(w->GetHandle());
        // The style first: a window that becomes a child must say so before it gets its parent.
        ::SetWindowLongA(w->GetHandle(), GWL_STYLE, WS_CHILD);
    }
    for (BitmapToolPalette* p : d.palettes) {
        if (!p || !p->GetHandle()) continue;
        Floating& f = gFloating[p];
        f.paletteFlags = p->GetFlags();
        f.margin = p->GetMargin();
    }
    for (NV_FloatFrame* frame : {static_cast<NV_FloatFrame*>(d.info), static_cast<NV_FloatFrame*>(d.bar)}) {
        if (!frame || !frame->GetHandle()) continue;
        Floating& f = gFloating[frame];
        f.headerStyle = frame->headerStyle;
        f.borderWidth = frame->borderWidth;
    }
    // The floating places and sizes, for the undocking and for the settings written meanwhile.
    if (mainPalette) {
        tagButtonDimension ignored{};
        mainPalette->GetPaletteDimension(mxOrg, myOrg, ignored);
    }
    if (d.palettes[0]) drawDim = d.palettes[0]->GetDimension();
    if (d.palettes[1]) plotDim = d.palettes[1]->GetDimension();
    if (d.palettes[2]) paintDim = d.palettes[2]->GetDimension();
    if (d.palettes[3]) d.palettes[3]->GetPaletteDimension(vxOrg, vyOrg, viewDim);
    if (d.info) d.info->getPaletteSize(oIX, oIY, oIWidth, oIHeight);
    if (d.bar) d.bar->getPaletteSize(oCBarX, oCBarY, oCBarWidth, oCBarHeight);

    for (BitmapToolPalette* p : d.palettes) {
        if (!p) continue;
        p->SetFlags(static_cast<uint16_t>(p->GetFlags() & ~PF_HEADER));
        p->SetMargin(0);
    }
    for (NV_FloatFrame* frame : {static_cast<NV_FloatFrame*>(d.info), static_cast<NV_FloatFrame*>(d.bar)}) {
        if (!frame) continue;
        frame->headerStyle = 0;
        frame->borderWidth = 0;
        frame->assignHeaderArea();
    }
    for (TWindow* w : d.All()) ::SetParent(w->GetHandle(), doc);
    const int horizontal = mainPalette ? mainPalette->GetDimension().horizontal : 1;
    for (int i = 0; i < 3; ++i)
        if (d.palettes[i]) d.palettes[i]->SetPaletteDimension(0, 0, tagButtonDimension{30, 1, horizontal}, 1);
    if (d.palettes[3]) d.palettes[3]->SetPaletteDimension(0, 0, tagButtonDimension{1, 30, 0}, 1);
    hasOld = 1;
}

void Undock(const DocWindows& d) {
    GlobalEnv* g = Global();
    // A window given back to the desktop may take the activation on the way: the frame keeps it.
    const HWND active = ::GetActiveWindow(), focus = ::GetFocus();
    HideAll(d);
    for (TWindow* w : d.All()) {
        auto it = gFloating.find(w);
        if (it == gFloating.end()) continue;
        HWND h = w->GetHandle();
        ::SetWindowLongA(h, GWL_STYLE, it->second.style & ~WS_VISIBLE);
        // A floating window belongs to the desktop and is owned by the frame.
        ::SetParent(h, nullptr);
        ::SetWindowLongPtrA(h, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(it->second.owner));
    }
    for (BitmapToolPalette* p : d.palettes) {
        auto it = gFloating.find(p);
        if (!p || it == gFloating.end()) continue;
        p->SetFlags(it->second.paletteFlags);
        p->SetMargin(it->second.margin);
    }
    for (NV_FloatFrame* frame : {static_cast<NV_FloatFrame*>(d.info), static_cast<NV_FloatFrame*>(d.bar)}) {
        auto it = gFloating.find(frame);
        if (!frame || it == gFloating.end()) continue;
        frame->headerStyle = it->second.headerStyle;
        frame->borderWidth = it->second.borderWidth;
        frame->assignHeaderArea();
    }
    if (d.info) {
        d.info->setPaletteSize(oIX, oIY, oIWidth, oIHeight);
        if (g && g->infoBoxShown) d.info->show(SW_SHOW, 1);
    }
    if (d.bar) {
        d.bar->updateColorBarSize(oCBarX, oCBarY, oCBarWidth, oCBarHeight);
        d.bar->compactColorBar();
        if (g && g->colorBarShown) d.bar->show(SW_SHOW, 1);
    }
    if (BitmapToolPalette* view = d.palettes[3]) {
        view->SetPaletteDimension(vxOrg, vyOrg, viewDim, 1);
        if (g && g->viewPaletteShown) view->Show(SW_SHOW, 1);
    }
    const tagButtonDimension dims[3] = {drawDim, plotDim, paintDim};
    for (int i = 0; i < 3; ++i)
        if (d.palettes[i]) d.palettes[i]->SetPaletteDimension(mxOrg, myOrg, dims[i], 1);
    if (mainPalette) mainPalette->Show(SW_SHOW, 1);
    if (active && ::IsWindow(active) && ::GetActiveWindow() != active) ::SetActiveWindow(active);
    if (focus && ::IsWindow(focus) && ::GetFocus() != focus) ::SetFocus(focus);
}

TNVDocWindow* CurrentDocument() { return CurrentEnvOrEmpty().docWindowObj; }

// Every open document made current in turn, in the order of the document list, the active one
// (the last activated) last.
void ForEachDocument(void (*apply)(TNVDocWindow* doc, bool active)) {
    TNVDocWindow* active = CurrentDocument();
    std::vector<TNVDocWindow*> docs;
    if (gChildList)
        for (TNVDocWindow* d = gChildList->GoFirstDoc(); d; d = gChildList->GoNextDoc()) docs.push_back(d);
    else if (active)
        docs.push_back(active);
    for (TNVDocWindow* d : docs) {
        if (d == active) continue;
        NVMakeDocCurrent(d);
        apply(d, false);
    }
    if (active) {
        NVMakeDocCurrent(active);
        apply(active, true);
    }
}

// A floating window of one document shown by its switch: while docked in every document, else only
// in the active one.
bool ShowsIn(bool active) { return Docked() || active; }

}  // namespace

void ToggleFloatPalette() {
    LocalEnv* env = CurrentEnv();
    HWND doc = env ? env->docWindow : nullptr;
    if (!doc) return;
    const DocWindows d = DocWindows::Current();
    if (Docked()) Dock(d, doc);
    else if (hasOld) Undock(d);
    if (TNVDocWindow* w = CurrentDocument()) w->LayoutChildren();
}

void ToggleAllPalettes() {
    if (TNVDocWindow* active = CurrentDocument()) active->StoreMainPalette();
    ForEachDocument([](TNVDocWindow* d, bool active) {
        ToggleFloatPalette();
        d->ShowFloatPalettes(active ? SW_SHOW : SW_HIDE);
    });
}

namespace {
// Each document's window shown by the switch, or hidden, then the docked windows laid out again.
template <class Window>
void ShowBySwitch(TNVDocWindow* d, bool active, Window* TNVDocWindow::*window, int32_t GlobalEnv::*shown,
                  int showCommand) {
    GlobalEnv* g = Global();
    if (Window* w = d->*window) {
        const int command = !g || !(g->*shown) ? SW_HIDE : ShowsIn(active) ? showCommand : -1;
        if constexpr (std::is_base_of_v<NV_FloatFrame, Window>) {
            if (command >= 0) w->show(command, 1);
        } else {
            if (command >= 0) w->Show(command, 1);
        }
    }
    if (Docked()) d->LayoutChildren();
}
}  // namespace

void ToggleAllColorBar() {
    ForEachDocument([](TNVDocWindow* d, bool active) {
        ShowBySwitch(d, active, &TNVDocWindow::ColorBar, &GlobalEnv::colorBarShown, SW_SHOW);
    });
}

void ToggleAllInfoBox() {
    ForEachDocument([](TNVDocWindow* d, bool active) {
        ShowBySwitch(d, active, &TNVDocWindow::CmdInfo, &GlobalEnv::infoBoxShown, SW_SHOWNOACTIVATE);
    });
}

void ToggleAllViewTool() {
    ForEachDocument([](TNVDocWindow* d, bool active) {
        ShowBySwitch(d, active, &TNVDocWindow::ViewPalette, &GlobalEnv::viewPaletteShown, SW_SHOW);
    });
}

// --- the toggle commands --------------------------------------------------------------------------

namespace {
int Done(FuncStatus* status) {
    if (status) status->status = FS_DONE;
    UpdateLayoutCheckMark();
    return 1;
}
void Flip(int32_t& flag) { flag = flag ? 0 : 1; }
}  // namespace

int HF_ToggleReadout(FuncStatus* status, void*) {
    if (GlobalEnv* g = Global()) {
        Flip(g->readoutShown);
        if (freadout) freadout->show(g->readoutShown ? SW_SHOW : SW_HIDE, 1);
    }
    return Done(status);
}

int HF_ToggleEditTool(FuncStatus* status, void*) {
    if (GlobalEnv* g = Global()) {
        Flip(g->docked);
        ToggleAllPalettes();
        WriteDockedSetting();
    }
    return Done(status);
}

int HF_ToggleInfoBox(FuncStatus* status, void*) {
    if (GlobalEnv* g = Global()) {
        Flip(g->infoBoxShown);
        ToggleAllInfoBox();
    }
    return Done(status);
}

int HF_ToggleColorBar(FuncStatus* status, void*) {
    if (GlobalEnv* g = Global()) {
        Flip(g->colorBarShown);
        ToggleAllColorBar();
    }
    return Done(status);
}

int HF_ToggleColorCommand(FuncStatus* status, void*) { return Done(status); }

int HF_ToggleViewTool(FuncStatus* status, void*) {
    if (GlobalEnv* g = Global()) {
        Flip(g->viewPaletteShown);
        ToggleAllViewTool();
    }
    return Done(status);
}
