/*
 * Sends all texts of the current drawing through the auto-layout dialog and puts the edited ones
 * back, and can turn the current document into an untitled one. The texts travel in a single
 * movable memory block that TextBlock fills and PutTexts reads, so the two must agree on its slot
 * layout. SCInitTextBlock comes before the texts are fetched or stored, and SCTerminate follows it
 * on every way out.
 */
#include "documents/layouttemplate.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/common/common.h"
#include "engine/edit2/edit2.h"
#include "shell/appwindow.h"

namespace {

// Every object the user could select: not of a hidden colour, not marked as not selectable.
void SelectLayout(DrawingDatabase& db, const LocalEnv& env) {
    auto take = [&db](int32_t e) {
        if (db.Entry(e).flags & kFlagNotSelectable) return;
        const int32_t layer = db.LayerOfEntity(e);
        // An entity whose layer is 0 skips the status test and is selected.
        if (layer && db.LayerStatus(layer) == kLayerHidden) return;
        db.InsertSelection(e);
    };
    // Entities hang on the chain of their layer, so the walk goes layer by layer; the auto-layout
    // chain is separate and is added only in draw mode.
    for (int32_t layer : db.ChainMembers(kHeadDrawing))
        for (int32_t e : db.ChainMembers(db.Entry(layer).ownChain)) take(e);
    if (env.mode == DOC_MODE_DRAW)
        for (int32_t e : db.ChainMembers(kHeadAutoLayout)) take(e);
}

// The movable block the auto-layout dialog fills: the count, then a slot per text.
HGLOBAL TextBlock(int count) {
    HGLOBAL h = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 2 + static_cast<SIZE_T>(count) * kAutoLayoutSlotBytes);
    auto* p = static_cast<unsigned char*>(h ? ::GlobalLock(h) : nullptr);
    if (!p) {
        if (h) ::GlobalFree(h);
        return nullptr;
    }
    // The count is stored in two bytes, low byte first, as are the slot lengths: 300 becomes 44,
    // 1.
    p[0] = static_cast<unsigned char>(count & 0xFF);
    p[1] = static_cast<unsigned char>(count >> 8);
    bool ok = true;
    for (int i = 0; i < count && ok; ++i) {
        unsigned char* slot = p + 2 + static_cast<size_t>(i) * kAutoLayoutSlotBytes;
        char* text = reinterpret_cast<char*>(slot + 2);
        ok = SCGetTextBlock(i, text, kAutoLayoutTextBytes) == 1;
        // The block was allocated zeroed, so a slot nothing was written to measures 0.
        const size_t n = std::strlen(text);
        slot[0] = static_cast<unsigned char>(n & 0xFF);
        slot[1] = static_cast<unsigned char>(n >> 8);
    }
    ::GlobalUnlock(h);
    // One text that cannot be fetched discards the whole block, and the caller then shows no
    // dialog.
    if (!ok) {
        ::GlobalFree(h);
        return nullptr;
    }
    return h;
}

// Uses the caller's count and each text up to its NUL, not the count and lengths stored in the
// block. It stops at the first text refused, with the earlier ones already changed.
bool PutTexts(HGLOBAL h, int count) {
    auto* p = static_cast<const unsigned char*>(::GlobalLock(h));
    if (!p) return false;
    bool ok = true;
    for (int i = 0; i < count && ok; ++i) {
        const char* text = reinterpret_cast<const char*>(p + 2 + static_cast<size_t>(i) * kAutoLayoutSlotBytes + 2);
        // The bound keeps the read within the slot even if the text has no terminator.
        std::string t(text, strnlen(text, kAutoLayoutTextBytes - 1));
        ok = SCPutTextBlock(i, t.c_str()) == 1;
    }
    ::GlobalUnlock(h);
    return ok;
}

}  // namespace

// Gives 1 when every text was put back and also when the drawing has no texts; 0 when there is no
// current drawing, the dialog is not accepted or a step fails.
int AutoLayoutDrawingTexts() {
    LocalEnv* env = CurrentEnv();
    DrawingDatabase* db = NVGetCurrentDrawing();
    if (!env || !db) return 0;
    const int n = SCInitTextBlock(0, 1);
    if (n <= 0) {
        SCTerminate();
        return 1;
    }
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    FindEntireDrawingExtents(&x0, &y0, &x1, &y1, 1, 1);
    double w = std::fabs(x1 - x0), h = std::fabs(y1 - y0);

    // The selection serves only to draw the picture, so it is cleared again right after the copy.
    // Without a usable view the dialog gets a null picture.
    SelectLayout(*db, *env);
    HBITMAP picture = nullptr;
    if (_gDrawScreen && *_gDrawScreen) {
        const ScreenInfo& view = **_gDrawScreen;
        if (view.pageX && view.pageY && view.pageWidth && view.pageHeight)
            picture = CopySelectedDrawingToBitmap(*view.pageX, *view.pageY, *view.pageX + *view.pageWidth,
                                                  *view.pageY + *view.pageHeight, 1.0);
    }
    ResetSelectStack();

    int result = 0;
    if (HGLOBAL texts = TextBlock(n)) {
        // The handle goes in by address, so the block read and freed afterwards is whichever one
        // the variable then holds.
        if (DoAutoLayoutParam(env->docWindow, &texts, picture, &w, &h)) {
            // The texts change together: one step, whatever undo keeps of it afterwards.
            SetMark(5);
            result = PutTexts(texts, n) ? 1 : 0;
            // Set even when PutTexts failed, so the texts changed before the failure stay inside
            // the same pair of marks.
            SetMark(6);
        }
        ::GlobalFree(texts);
    }
    if (picture) ::DeleteObject(picture);
    SCTerminate();
    return result;
}

// The path becomes the bare new name, which is also the window title. The undo memory is released
// last, so steps recorded before the change are not kept.
void NVMakeLayoutUntitled() {
    LocalEnv* env = CurrentEnv();
    if (!env) return;
    char name[MAX_PATH];
    NVNextUntitledName(name, sizeof name);
    env->untitled = 1;
    env->modified = 1;
    std::snprintf(env->path, sizeof env->path, "%s", name);
    if (env->docWindow) ::SetWindowTextA(env->docWindow, env->path);
    FreeUndoMemory();
}
