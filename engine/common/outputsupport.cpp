/*
 * Serves output and preview code with colour lookups, a set of marked objects, a table indexed by
 * colour identifier, and GDI helpers. The document functions work on the current drawing, and some
 * also on _gLocalEnv. State kept between calls is the marked set, the set-colour depth and the
 * table handle held in the environment. MarkAllSelectedObjects has to run before MarkedForOutput
 * can answer for a selection. The rotate and mirror callbacks read one shared record, which
 * DrawTransformedElement hands them for each point. A bitmap is turned by passing through
 * BitmapToDIB, RotateImg90 and DIBToBitmap, and each step leaves its input for the caller to free.
 */
#include "engine/common/outputsupport.h"
#include "engine/common/drawdb.h"
#include "engine/common/envcells.h"
#include "engine/common/records.h"
#include "engine/common/render.h"
#include "engine/common/screen.h"
#include <commdlg.h>
#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

namespace {
std::unordered_set<int32_t> gMarked;
int gSetColor = 0;

// Null without a drawing, and also when the entity's data is absent or of another kind, because
// get_if yields null for both. A non-null result therefore proves that db is non-null too, and the
// callers rely on that.
const LayerData* LayerOf(const DrawingDatabase* db, int32_t layer) {
    return db ? std::get_if<LayerData>(db->Data(layer)) : nullptr;
}
void CopyName(char* name, const std::string& from) {
    if (!name) return;
    // The buffer holds 64 characters, so a name of 70 is cut to 63 and the terminator still fits.
    size_t n = std::min<size_t>(from.size(), 63);
    std::memcpy(name, from.data(), n);
    name[n] = '\0';
}
}  // namespace

int GetColorInfoByColorOrder(int i, uint16_t* colorId, char* name, short* status, RGBColor* colour) {
    DrawingDatabase* db = NVGetCurrentDrawing();
    int32_t layer = db ? db->ColorLayerByIndex(i) : 0;
    const LayerData* l = LayerOf(db, layer);
    if (!l) return 0;
    if (colorId) *colorId = db->Entry(layer).colorId;
    CopyName(name, l->name);
    if (status) *status = db->LayerStatus(layer);
    if (colour) *colour = l->colour;
    return 1;
}

int GetColorInfoByColorID(uint16_t colorId, RGBColor* colour, char* name) {
    DrawingDatabase* db = NVGetCurrentDrawing();
    const LayerData* l = LayerOf(db, db ? db->ColorLayerById(colorId) : 0);
    if (!l) return 0;
    if (colour) *colour = l->colour;
    CopyName(name, l->name);
    return 1;
}

int GetLayerInfoByIndex(int i, RGBColor* colour) {
    DrawingDatabase* db = NVGetCurrentDrawing();
    const LayerData* l = LayerOf(db, db ? db->ColorLayerByIndex(i) : 0);
    if (!l) return 0;
    if (colour) *colour = l->colour;
    // The drawing keeps no vinyl of its colours yet: the text is empty.
    if (_gLocalEnv && _gLocalEnv->textBlock) _gLocalEnv->textBlock[0] = '\0';
    return 1;
}

int GetPanelLockFlag(int32_t entity) {
    DrawingDatabase* db = NVGetCurrentDrawing();
    // The conditional binds last, so the null test guards the Entry call and a missing drawing
    // gives 0.
    return db && (db->Entry(entity).flags2 & kFlag2PanelLock) ? 1 : 0;
}

// Takes a snapshot: selecting or deselecting afterwards doesn't change what is marked, and without
// a drawing the set ends up empty.
void MarkAllSelectedObjects() {
    gMarked.clear();
    if (DrawingDatabase* db = NVGetCurrentDrawing())
        for (int32_t e : db->Selection()) gMarked.insert(e);
}

bool MarkedForOutput(int32_t entity) { return gMarked.count(entity) != 0; }

HGLOBAL NVColorExtentTable() {
    LocalEnv* env = _gLocalEnv;
    DrawingDatabase* db = NVGetCurrentDrawing();
    if (!env || !db) return nullptr;
    uint16_t maxId = 0;
    for (int i = 0, n = db->ColorCount(); i < n; ++i) maxId = std::max(maxId, db->Entry(db->ColorLayerByIndex(i)).colorId);
    // Records are addressed by identifier, not by position, so the highest identifier sets the
    // size: 5 needs 6 records, 408 bytes. The sum is done in int, so 65535 gives 65536 rather than
    // wrapping to 0.
    SIZE_T need = SIZE_T(maxId + 1) * NV_COLOR_EXTENT_RECORD;
    if (!env->colorExtentHandle || ::GlobalSize(env->colorExtentHandle) < need) {
        // Growing keeps the existing records and zeroes only the added bytes. The block may get a
        // new handle, so callers should use the one returned here rather than an earlier copy.
        HGLOBAL h = env->colorExtentHandle ? ::GlobalReAlloc(env->colorExtentHandle, need, GMEM_MOVEABLE | GMEM_ZEROINIT)
                                           : ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, need);
        // A failed reallocation leaves the old block valid, and its handle is still in env.
        if (!h) return nullptr;
        env->colorExtentHandle = h;
    }
    if (unsigned char* p = static_cast<unsigned char*>(::GlobalLock(env->colorExtentHandle))) {
        for (int i = 0, n = db->ColorCount(); i < n; ++i) {
            int32_t layer = db->ColorLayerByIndex(i);
            // Copied bytewise because the field isn't aligned for an int32_t: for identifier 5 it
            // starts at 5 * 68 + 6 = 346.
            std::memcpy(p + size_t(db->Entry(layer).colorId) * NV_COLOR_EXTENT_RECORD + NV_COLOR_EXTENT_LAYER, &layer, 4);
        }
        ::GlobalUnlock(env->colorExtentHandle);
    }
    return env->colorExtentHandle;
}

void NVFreeColorExtentTable() {
    if (_gLocalEnv && _gLocalEnv->colorExtentHandle) {
        ::GlobalFree(_gLocalEnv->colorExtentHandle);
        // Cleared so that a second call does nothing and the next NVColorExtentTable allocates
        // afresh.
        _gLocalEnv->colorExtentHandle = nullptr;
    }
}

void SetDlgUnitRect(RECT* rect, int left, int top, int right, int bottom) {
    LONG units = ::GetDialogBaseUnits();
    int bx = LOWORD(units), by = HIWORD(units);
    // Four horizontal or eight vertical dialog units make one base unit. With a base width of 7,
    // 10 units are 17.5 pixels, which MulDiv rounds to 18.
    rect->left = ::MulDiv(left, bx, 4);
    rect->right = ::MulDiv(right, bx, 4);
    rect->top = ::MulDiv(top, by, 8);
    rect->bottom = ::MulDiv(bottom, by, 8);
}

bool NVSaveAsDialog(HWND owner, const char* title, const char* filter, char* path) {
    std::string f = filter ? filter : "";
    for (char& c : f)
        if (c == '|') c = '\0';
    // The filter list must end in two nulls. This adds one and c_str supplies the other, so
    // "Plot|*.plt" becomes two strings followed by an empty one.
    f += '\0';
    char file[MAX_PATH] = "", folder[MAX_PATH] = "";
    DWORD attr = ::GetFileAttributesA(path);
    // An existing folder only sets where the dialog opens; anything else is offered as the file
    // name.
    if (attr != INVALID_FILE_ATTRIBUTES && (attr & FILE_ATTRIBUTE_DIRECTORY)) lstrcpynA(folder, path, MAX_PATH);
    else lstrcpynA(file, path, MAX_PATH);
    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = owner;
    ofn.lpstrFilter = f.c_str();
    ofn.lpstrFile = file;
    ofn.nMaxFile = MAX_PATH;
    ofn.lpstrInitialDir = folder[0] ? folder : nullptr;
    ofn.lpstrTitle = title;
    ofn.lpstrDefExt = "plt";
    // NOCHANGEDIR keeps the process's current directory as it was, whatever folder the user
    // browses to.
    ofn.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    // On cancel, path keeps what the caller put in it.
    if (!::GetSaveFileNameA(&ofn)) return false;
    lstrcpynA(path, file, MAX_PATH);
    return true;
}

void FillColorRectangle(HDC dc, const RECT* rect, COLORREF colour) {
    HBRUSH b = ::CreateSolidBrush(colour);
    ::FillRect(dc, rect, b);
    ::DeleteObject(b);
}

void ZRTFrameRect(HDC dc, const RECT* rect, COLORREF colour) {
    HBRUSH b = ::CreateSolidBrush(colour);
    ::FrameRect(dc, rect, b);
    ::DeleteObject(b);
}

void RotatePoint(double* x, double* y, double cx, double cy, double sine, double cosine) {
    // Both offsets are taken before either coordinate is written, since y needs the old x. A
    // quarter turn (sine 1, cosine 0) of (3, 1) about (1, 1) gives (1, 3).
    double dx = *x - cx, dy = *y - cy;
    *x = cx + dx * cosine - dy * sine;
    *y = cy + dx * sine + dy * cosine;
}

void MirrorPoint(double* x, double* y, double mx, double my, int kind) {
    // The kind is a pair of bits, so 3 flips both ways. With my = 5, a y of 3 becomes 7.
    if (kind & 1) *y = 2 * my - *y;
    if (kind & 2) *x = 2 * mx - *x;
}

void TransformRotate(double* x, double* y, void* record) {
    const double* t = static_cast<const double*>(record);
    RotatePoint(x, y, t[0], t[1], t[2], t[3]);
}

void TransformMirror(double* x, double* y, void* record) {
    const double* t = static_cast<const double*>(record);
    // The record is all doubles, so the kind is converted back to an integer here.
    MirrorPoint(x, y, t[4], t[5], static_cast<int>(t[6]));
}

int DrawTransformedElement(int32_t entity, int, int, NVTransformProc transform, void* data) {
    LocalEnv* env = _gLocalEnv;
    DrawingDatabase* db = NVGetCurrentDrawing();
    HDC dc = env ? env->viewDC : nullptr;
    if (!dc || !db) return 0;
    const ScreenInfo& screen = **_gDrawScreen;
    bool fill = env->showFills && db->RenderInfo(entity).filled;
    if (!transform) {
        // Untransformed: the renderer's own drawing, in the colour of the context's pen.
        LOGPEN pen{};
        ::GetObjectA(::GetCurrentObject(dc, OBJ_PEN), sizeof pen, &pen);
        return NVRenderEntity(dc, *db, screen, entity, pen.lopnColor, fill) > 0;
    }
    NVOutline outline;
    if (!db->Outline(entity, outline)) return 0;
    // The callback works in drawing units, so it has to run before the conversion to screen
    // pixels.
    auto map = [&](NVPoint p) {
        if (transform) transform(&p.x, &p.y, data);
        POINT q;
        screen.DrawingToScreen(p.x, p.y, &q);
        return q;
    };
    ::BeginPath(dc);
    // All subpaths go into one GDI path, so that filling treats them together and the context's
    // fill mode decides which are holes.
    for (const NVOutlinePath& path : outline) {
        POINT start = map(path.start);
        ::MoveToEx(dc, start.x, start.y, nullptr);
        for (const NVOutlineSeg& s : path.segs) {
            if (s.cubic) {
                // PolyBezierTo starts from the current position, left by the previous segment or
                // MoveToEx, so only the two handles and the end are passed.
                POINT pts[3] = {map(s.c1), map(s.c2), map(s.p)};
                ::PolyBezierTo(dc, pts, 3);
            } else {
                POINT p = map(s.p);
                ::LineTo(dc, p.x, p.y);
            }
        }
        if (path.closed) ::CloseFigure(dc);
    }
    ::EndPath(dc);
    if (fill) ::StrokeAndFillPath(dc);
    else ::StrokePath(dc);
    return 1;
}

// A counter rather than a flag, so brackets can nest: the colour stays set until the outermost
// EndSetColor. An unmatched end leaves it at 0.
void BeginSetColor() { ++gSetColor; }
void EndSetColor() {
    if (gSetColor > 0) --gSetColor;
}
bool NVColorIsSet() { return gSetColor > 0; }

HGLOBAL BitmapToDIB(HBITMAP bitmap, HDC dc) {
    BITMAP bm{};
    if (!bitmap || !::GetObjectA(bitmap, sizeof bm, &bm) || bm.bmWidth <= 0 || bm.bmHeight <= 0) return nullptr;
    BITMAPINFOHEADER h{};
    h.biSize = sizeof h;
    h.biWidth = bm.bmWidth;
    h.biHeight = bm.bmHeight;
    h.biPlanes = 1;
    h.biBitCount = 32;
    h.biCompression = BI_RGB;
    // Rows of 32-bit pixels need no padding, so a 10 by 3 bitmap takes 120 bytes after the header.
    SIZE_T bits = SIZE_T(bm.bmWidth) * bm.bmHeight * 4;
    HGLOBAL g = ::GlobalAlloc(GMEM_MOVEABLE, sizeof h + bits);
    if (!g) return nullptr;
    auto* p = static_cast<unsigned char*>(::GlobalLock(g));
    // The header goes in first because GetDIBits reads the wanted format from it; the positive
    // height asks for bottom-up rows.
    std::memcpy(p, &h, sizeof h);
    HDC use = dc ? dc : ::GetDC(nullptr);
    int lines = ::GetDIBits(use, bitmap, 0, bm.bmHeight, p + sizeof h, reinterpret_cast<BITMAPINFO*>(p), DIB_RGB_COLORS);
    if (!dc) ::ReleaseDC(nullptr, use);
    ::GlobalUnlock(g);
    if (lines != bm.bmHeight) {
        ::GlobalFree(g);
        return nullptr;
    }
    return g;
}

HGLOBAL RotateImg90(HGLOBAL dib, int direction) {
    auto* src = dib ? static_cast<unsigned char*>(::GlobalLock(dib)) : nullptr;
    if (!src) return nullptr;
    BITMAPINFOHEADER h;
    std::memcpy(&h, src, sizeof h);
    int w = h.biWidth, ht = h.biHeight;
    // Other depths and top-down images (negative height) give null. Pixels are taken to follow the
    // header directly, as BitmapToDIB lays them out.
    HGLOBAL out = h.biBitCount == 32 && w > 0 && ht > 0 ? ::GlobalAlloc(GMEM_MOVEABLE, sizeof h + SIZE_T(w) * ht * 4) : nullptr;
    if (out) {
        auto* dst = static_cast<unsigned char*>(::GlobalLock(out));
        BITMAPINFOHEADER r = h;
        r.biWidth = ht;
        r.biHeight = w;
        std::memcpy(dst, &r, sizeof r);
        const uint32_t* s = reinterpret_cast<const uint32_t*>(src + sizeof h);
        uint32_t* d = reinterpret_cast<uint32_t*>(dst + sizeof r);
        // Rows of a bottom-up DIB: row 0 is the bottom. Clockwise, (x, y) goes to (y, w-1-x).
        for (int y = 0; y < ht; ++y)
            for (int x = 0; x < w; ++x) {
                int nx = direction == 1 ? y : ht - 1 - y;
                int ny = direction == 1 ? w - 1 - x : x;
                // The new rows are ht pixels wide. In a 3 by 2 image turned clockwise, the bottom
                // right pixel (2, 0) goes from index 2 to index 0, the bottom left.
                d[size_t(ny) * ht + nx] = s[size_t(y) * w + x];
            }
        ::GlobalUnlock(out);
    }
    ::GlobalUnlock(dib);
    return out;
}

HBITMAP DIBToBitmap(HGLOBAL dib, HDC dc) {
    auto* p = dib ? static_cast<unsigned char*>(::GlobalLock(dib)) : nullptr;
    if (!p) return nullptr;
    HDC use = dc ? dc : ::GetDC(nullptr);
    auto* info = reinterpret_cast<BITMAPINFO*>(p);
    // Pixels are read right after the header, so the block must have no colour table. The context
    // determines the format of the new bitmap, which the caller deletes.
    HBITMAP b = ::CreateDIBitmap(use, &info->bmiHeader, CBM_INIT, p + info->bmiHeader.biSize, info, DIB_RGB_COLORS);
    if (!dc) ::ReleaseDC(nullptr, use);
    ::GlobalUnlock(dib);
    return b;
}

int ReplaceMenuItemString(HMENU menu, UINT id, const char* text) {
    MENUITEMINFOA mi{};
    mi.cbSize = sizeof mi;
    // Only the text is replaced; the item's state, command and popup stay as they are.
    mi.fMask = MIIM_STRING;
    mi.dwTypeData = const_cast<char*>(text);
    return menu && ::SetMenuItemInfoA(menu, id, FALSE, &mi) ? 1 : 0;
}
