/*
 * Turns the button tables and the settings file into the palette objects of a document. A
 * PaletteButtonSet gathers button entries and owns the arrays they point into; MakeTopPalette
 * fills one from a table and hands it to a new BitmapToolPalette while the set is still alive.
 * MakeDocumentPalettes builds all six objects first and makes their windows afterwards, so a
 * failure at either stage ends in one Destroy call. The coordinate readout stands apart:
 * CreateFloatReadout makes it alone, and DocumentPalettes does not hold it.
 */
#include "palettes/palettecreate.h"
#include "palettes/palettesettings.h"
#include "palettes/paletteenv.h"
#include "palettes/doccolorbar.h"
#include "engine/common/common.h"
#include "framework/window.h"

void PaletteButtonSet::AddPlain(int id, uint16_t flags, int normalImage, int pressedImage) {
    // The entry starts zeroed, so a plain button has no child tools and a clear showChosenTool.
    tagButtonList e{};
    e.id = id;
    e.contents.flags = flags;
    e.contents.normalImage = normalImage;
    e.contents.pressedImage = pressedImage;
    List.push_back(e);
}

// Copies the commands and images of the tools into arrays of the set, since the entry holds only
// pointers to them. The entry takes the id of the tear-off palette, so button and palette share
// one number.
void PaletteButtonSet::AddChildTools(const PaletteDef& tools, uint16_t tearOffFlags, int x, int y, int rows, int columns) {
    auto ids = std::make_unique<std::vector<int32_t>>();
    auto images = std::make_unique<std::vector<tagImagePair>>();
    for (int i = 0; i < tools.count; ++i) {
        ids->push_back(tools.buttons[i].command);
        images->push_back({tools.buttons[i].normalImage, tools.buttons[i].pressedImage});
    }
    tagButtonList e{};
    e.id = tools.id;
    e.contents.flags = BF_CHILD_TOOLS;
    e.contents.showChosenTool = 1;
    tagHasChild& c = e.contents.child;
    c.count = tools.count;
    c.ids = ids->data();
    c.images = images->data();
    c.paletteFlags = tearOffFlags;
    c.rows = rows;
    c.columns = columns;
    c.x = x;
    c.y = y;
    c.activeIndex = 0;
    c.paletteId = tools.id;
    // Keeps the arrays alive after the entry took their data pointers; without this they would be
    // freed on return and the entry would dangle.
    Ids.push_back(std::move(ids));
    Images.push_back(std::move(images));
    List.push_back(e);
}

// Searches the top palettes before the tear-off ones and stops at the first match, so a command
// found on both becomes the button of the top palette. Each call adds exactly one entry.
void PaletteButtonSet::AddForCommand(int command) {
    for (int id : kTopPaletteIds) {
        const PaletteDef* d = FindPaletteDef(id);
        for (int i = 0; d && i < d->count; ++i) {
            const PaletteButtonDef& b = d->buttons[i];
            if (b.command != command) continue;
            if (b.tearOff) {
                // The defaults of the tear-off palettes are fixed numbers, so zeros do for the
                // screen measures.
                const ToolPaletteSetting s = DefaultToolPaletteSetting(b.command, 0, 0, 0);
                AddChildTools(*b.tearOff, b.tearOff->flags, s.x, s.y, s.rows, s.columns);
            } else {
                AddPlain(b.command, b.flags, b.normalImage, b.pressedImage);
            }
            return;
        }
    }
    for (int id : kTearOffPaletteIds) {
        const PaletteDef* d = FindPaletteDef(id);
        for (int i = 0; d && i < d->count; ++i)
            if (d->buttons[i].command == command) {
                AddPlain(command, 0, d->buttons[i].normalImage, d->buttons[i].pressedImage);
                return;
            }
    }
    AddPlain(command, 0, 0, 0);
}

namespace {
// A top palette from its table, its tear-off palettes placed by their settings.
BitmapToolPalette* MakeTopPalette(TWindow* parent, HWND handle, int id, int visible) {
    const PaletteDef* def = FindPaletteDef(id);
    if (!def) return nullptr;
    int x, y, s;
    // Here x and y are the screen's width and height, not a place; they bound the places read
    // below.
    GetScreenSize(x, y, s);
    const ToolPaletteSetting own = ReadToolPaletteSetting(PaletteProfileName(), id, x, y, s);
    PaletteButtonSet set;
    for (int i = 0; i < def->count; ++i) {
        const PaletteButtonDef& b = def->buttons[i];
        if (!b.tearOff) {
            set.AddPlain(b.command, b.flags, b.normalImage, b.pressedImage);
            continue;
        }
        const ToolPaletteSetting t = ReadToolPaletteSetting(PaletteProfileName(), b.tearOff->id, x, y, s);
        // The stored visible flag travels as a bit of the palette flags, because a child entry has
        // no field of its own for it.
        const uint16_t flags = static_cast<uint16_t>(b.tearOff->flags | (t.visible ? PF_STARTS_VISIBLE : 0));
        set.AddChildTools(*b.tearOff, flags, t.x, t.y, t.rows, t.columns);
    }
    // A negative argument leaves the choice to the settings; 0 or 1 overrules them.
    if (visible < 0) visible = own.visible;
    tagButtonDimension dim{own.rows, own.columns, 1};
    return new BitmapToolPalette(parent, nullptr, nullptr, handle, id, own.x, own.y, def->flags, set.count(),
                                 set.data(), visible, dim, 3);
}
}  // namespace

BitmapToolPalette* CreateDrawToolPalette(TWindow* parent, HWND handle) { return MakeTopPalette(parent, handle, PALETTE_DRAW, 1); }
BitmapToolPalette* CreatePlotToolPalette(TWindow* parent, HWND handle) { return MakeTopPalette(parent, handle, PALETTE_PLOT, 0); }
BitmapToolPalette* CreatePaintToolPalette(TWindow* parent, HWND handle) { return MakeTopPalette(parent, handle, PALETTE_PAINT, 0); }
// The view palette shows by its own setting.
BitmapToolPalette* CreateViewToolPalette(TWindow* parent, HWND handle) { return MakeTopPalette(parent, handle, PALETTE_VIEW, -1); }

NV_SizeableCmdInfo* CreateFloatCmdInfo(TWindow* parent, HWND handle) {
    int x, y, w, h, visible;
    GetCmdInfoPaletteInitSetting(x, y, w, h, visible);
    return new NV_SizeableCmdInfo(parent, "CmdInfo", handle, PALETTE_CMDINFO, x, y, w, h, 3, visible, 0, 0);
}

TNVReadout* CreateFloatReadout(TWindow* parent, HWND) {
    int x, y, w, h, visible, status;
    GetReadoutPaletteInitSetting(x, y, w, h, visible, status);
    auto* readout = new TNVReadout(parent, PALETTE_READOUT, x, y, status, 0, 2);
    // ReadPalettePlacementMemory sets the switches of the other windows but not this one, so it is
    // set here.
    if (GlobalEnv* g = PaletteGlobalEnv()) g->readoutShown = visible ? 1 : 0;
    return readout;
}

// Deleting a null field does nothing, so a half-built set can be destroyed, and the reset to nulls
// makes a second call harmless.
void DocumentPalettes::Destroy() {
    delete draw;
    delete plot;
    delete paint;
    delete view;
    delete colorBar;
    delete cmdInfo;
    *this = DocumentPalettes{};
}

bool MakeDocumentPalettes(TWindow* owner, DocumentPalettes& out) {
    // Whatever out held is forgotten, not deleted, so a caller must destroy an earlier set first.
    out = DocumentPalettes{};
    HWND handle = owner ? owner->GetHandle() : nullptr;
    if (!handle) return false;
    out.draw = CreateDrawToolPalette(owner, handle);
    out.plot = CreatePlotToolPalette(owner, handle);
    out.paint = CreatePaintToolPalette(owner, handle);
    out.view = CreateViewToolPalette(owner, handle);
    out.colorBar = CreateFloatColorBar(owner, handle);
    out.cmdInfo = CreateFloatCmdInfo(owner, handle);
    // One missing object is enough to make no window at all; Destroy below then frees the others.
    bool ok = out.draw && out.plot && out.paint && out.view && out.colorBar && out.cmdInfo;
    // Each window is made hidden and shown once the drawing is ready: shown and hidden again at once,
    // every one would cost the display (and a window manager) a round trip.
    for (BitmapToolPalette* p : {out.draw, out.plot, out.paint, out.view}) {
        if (!ok) break;
        p->SetActiveIndex(0);
        p->Attr.Style &= ~WS_VISIBLE;
        ok = p->Create();
        if (ok) p->Show(SW_HIDE, 0);
    }
    // Each later stage runs only while ok holds, so the first failed Create skips everything up to
    // the clean-up.
    if (ok) {
        out.colorBar->Attr.Style &= ~WS_VISIBLE;
        ok = out.colorBar->Create();
    }
    if (ok) out.colorBar->show(SW_HIDE, 0);
    if (ok) {
        out.cmdInfo->Attr.Style &= ~WS_VISIBLE;
        ok = out.cmdInfo->Create();
    }
    if (ok) {
        out.cmdInfo->show(SW_HIDE, 0);
        out.cmdInfo->subClassMe();
    }
    if (!ok) out.Destroy();
    return ok;
}
