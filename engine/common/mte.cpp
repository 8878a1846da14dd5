/*
 * Edits a text of the drawing in place on the view. The characters stay in the caller's
 * zero-terminated array and the selection in the MTERecord, while an MTEEditor, alive from MTENew
 * to MTEDispose, holds what is on the screen. Keys, paste and readout changes alter the array,
 * then SetLength pulls the selection back into range and Compose lays the text out afresh and
 * redraws it. Caret and selection are inverted pixels, so a second drawing at the same place
 * removes them; caretShown has to match the view at all times.
 */
#include "engine/common/mte.h"
#include "engine/common/drawdb.h"
#include "engine/common/envaccess.h"
#include "engine/common/envcells.h"
#include "engine/common/getcoord.h"
#include "engine/common/glyphs.h"
#include "engine/common/messages.h"
#include "engine/common/mtechars.h"
#include "engine/common/offscreen.h"
#include "engine/common/outline.h"
#include "engine/common/raster.h"
#include "engine/common/screen.h"
#include "engine/common/shapeinput.h"
#include "engine/common/textentity.h"
#include "engine/resources/resids.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

// The screen side of one editing session. chars and info are borrowed from the caller and
// refreshed through Note, because growing the text can move the array.
struct MTEEditor {
    MTERecord* record = nullptr;
    CharInfo* chars = nullptr;
    StringInfo* info = nullptr;
    bool caretWanted = false;  // the caret should show (it blinks off now and then)
    bool caretShown = false;   // it is drawn on the view now
    POINT caret[2]{};          // where it is drawn
    DWORD lastBlink = 0;
    RECT drawn{};              // the view's part the text was last drawn in (empty: none)
    bool toldTooLong = false;
    // The memory DC and its bitmap live and die together: oldBitmap has to be selected back before
    // bitmap is deleted, and bits points into the pixels of bitmap.
    HDC buffer = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ oldBitmap = nullptr;
    uint32_t* bits = nullptr;
    SIZE bufferSize{};
    NVRasterScratch scratch;
};

namespace {

// The session begun last. The view overlay and MTEInvertChars, which get no record, work on this
// one.
MTEEditor* gActive = nullptr;

// Both codes count as a break when read, while typing and pasting put in only 13.
bool IsBreak(uint16_t code) { return code == 10 || code == 13; }

// A current drawing screen has to exist before any of the conversions below is called.
ScreenInfo& Screen() { return **_gDrawScreen; }

// Drawing y grows upwards and pixel y downwards, so y is measured from the view's top, y1. With
// top 0, y1 100 and scale 2, a point at y 90 lands on pixel row 20. The clamp keeps far-off points
// from overflowing the integers, also after an offset is subtracted.
POINT Pixel(NVPoint p) {
    const ScreenInfo& s = Screen();
    double x = s.left + (p.x - s.x1) * s.scale, y = s.top + (s.y1 - p.y) * s.scale;
    x = std::clamp(x, -30000.0, 30000.0);
    y = std::clamp(y, -30000.0, 30000.0);
    return POINT{static_cast<LONG>(std::lround(x)), static_cast<LONG>(std::lround(y))};
}

NVPoint Drawing(int x, int y) {
    NVPoint p;
    Screen().ScreenToDrawing(x, y, &p.x, &p.y);
    return p;
}

// Tolerances are given in pixels and converted here, so they keep their size on the screen at any
// zoom.
double PixelLength(double pixels) {
    double d = 0;
    Screen().ScreenDistanceToDrawing(pixels, &d);
    return d;
}

// The top byte of a COLORREF selects other kinds of colour, so it is masked off to leave a plain
// RGB value.
COLORREF TextColour(const StringInfo* info) { return info ? (info->textColor & 0x00FFFFFF) : RGB(0, 0, 0); }

bool ShowFills() {
    const LocalEnv& env = CurrentEnvOrEmpty();
    // Without a document window the letters are filled whatever the setting says.
    return env.showFills || !env.docWindow;
}

// The letters in view as pixel polygons (offset subtracted); false when none is in view.
bool LetterPolygons(const NVTextLayout& layout, POINT offset, std::vector<POINT>* points, std::vector<INT>* counts) {
    // Only the letters in view: a long text reaches far beyond it.
    const ScreenInfo& s = Screen();
    // Eight pixels of slack on each side keep letters whose strokes reach a little out of their
    // box. In the extent y2 is the bottom and y1 the top.
    double margin = PixelLength(8);
    NVExtent view{s.x1 - margin, s.y2 - margin, s.x2 + margin, s.y1 + margin};
    NVOutline outline;
    for (size_t i = 0; i < layout.Count(); ++i) {
        NVPoint q[4];
        layout.CharBox(i, q);
        // The upright box around the four corners is tested, so a turned letter just outside the
        // view may be kept, at no cost but time.
        NVExtent box;
        for (const NVPoint& p : q) box.Add(p.x, p.y);
        if (box.xmax < view.xmin || box.xmin > view.xmax || box.ymax < view.ymin || box.ymin > view.ymax) continue;
        layout.AppendOutline(i, i + 1, NVSystemGlyphs(), &outline);
    }
    if (outline.empty()) return false;
    for (const NVPolyline& l : FlattenOutline(outline, PixelLength(0.4))) {
        // A figure gets an entry in counts only when its points are kept, so the counts add up to
        // the number of points. Both kinds of DrawLetters walk the points by these counts.
        if (l.points.size() < 2) continue;
        for (const NVPoint& p : l.points) {
            POINT q = Pixel(p);
            points->push_back(POINT{q.x - offset.x, q.y - offset.y});
        }
        counts->push_back(static_cast<INT>(l.points.size()));
    }
    return !counts->empty();
}

// The letters of the text, filled (or as outlines while fills are off), through GDI.
void DrawLetters(HDC dc, const NVTextLayout& layout, COLORREF colour, POINT offset) {
    std::vector<POINT> points;
    std::vector<INT> counts;
    if (!LetterPolygons(layout, offset, &points, &counts)) return;
    if (ShowFills()) {
        HBRUSH brush = ::CreateSolidBrush(colour);
        HGDIOBJ oldBrush = ::SelectObject(dc, brush);
        HGDIOBJ oldPen = ::SelectObject(dc, ::GetStockObject(NULL_PEN));
        // Winding mode keeps overlapping letters solid, where the alternate mode would leave gaps
        // in the overlap. The null pen chosen before it keeps PolyPolygon from adding a border
        // that would fatten the letters.
        int oldMode = ::SetPolyFillMode(dc, WINDING);
        ::PolyPolygon(dc, points.data(), counts.data(), static_cast<int>(counts.size()));
        ::SetPolyFillMode(dc, oldMode);
        ::SelectObject(dc, oldPen);
        ::SelectObject(dc, oldBrush);
        ::DeleteObject(brush);
    } else {
        HPEN pen = ::CreatePen(PS_SOLID, 1, colour);
        HGDIOBJ oldPen = ::SelectObject(dc, pen);
        // The start of the current figure within points: with counts 4 and 3 the figures begin at
        // 0 and 4.
        size_t at = 0;
        for (INT n : counts) {
            // Each figure closed.
            std::vector<POINT> fig(points.begin() + static_cast<long>(at), points.begin() + static_cast<long>(at + n));
            // Polyline does not join the last point to the first, so the first is repeated.
            // LetterPolygons keeps no figure under two points, so front() exists.
            fig.push_back(fig.front());
            ::Polyline(dc, fig.data(), static_cast<int>(fig.size()));
            at += static_cast<size_t>(n);
        }
        ::SelectObject(dc, oldPen);
        ::DeleteObject(pen);
    }
}

// The same straight into the pixels of the editor's buffer, within w by h pixels.
void DrawLetters(MTEEditor& e, const NVTextLayout& layout, COLORREF colour, POINT offset, int w, int h) {
    std::vector<POINT> points;
    std::vector<INT> counts;
    if (!LetterPolygons(layout, offset, &points, &counts)) return;
    NVRaster r;
    r.bits = e.bits;
    r.width = e.bufferSize.cx;
    r.height = e.bufferSize.cy;
    // The buffer is as large as the whole view, but just its top left w by h pixels take part in
    // this redraw.
    r.clipX0 = 0, r.clipY0 = 0, r.clipX1 = w, r.clipY1 = h;
    const uint32_t pixel = NVRasterPixel(colour);
    // No point is converted here, so NVPixelPoint has to keep the memory layout of POINT.
    const auto* p = reinterpret_cast<const NVPixelPoint*>(points.data());
    if (ShowFills()) {
        NVRasterFillPolygons(r, p, counts.data(), static_cast<int>(counts.size()), pixel, e.scratch);
        return;
    }
    size_t at = 0;
    for (INT n : counts) {
        NVRasterPolyline(r, p + at, n, true, pixel);
        at += static_cast<size_t>(n);
    }
}

// Inverts the boxes of the characters [from, to).
void InvertBoxes(HDC dc, const NVTextLayout& layout, int from, int to, POINT offset) {
    // A range given backwards counts as empty and draws nothing, which is why callers sort the two
    // ends first.
    from = std::max(from, 0);
    to = std::min(to, static_cast<int>(layout.Count()));
    if (from >= to) return;
    // R2_NOT flips each pixel whatever the brush colour, so the same call again restores the
    // picture. A visible pen would flip the shared edges of neighbouring boxes twice.
    int oldRop = ::SetROP2(dc, R2_NOT);
    HGDIOBJ oldPen = ::SelectObject(dc, ::GetStockObject(NULL_PEN));
    HGDIOBJ oldBrush = ::SelectObject(dc, ::GetStockObject(BLACK_BRUSH));
    for (int i = from; i < to; ++i) {
        NVPoint q[4];
        layout.CharBox(static_cast<size_t>(i), q);
        POINT p[4];
        for (int k = 0; k < 4; ++k) {
            POINT v = Pixel(q[k]);
            p[k] = POINT{v.x - offset.x, v.y - offset.y};
        }
        // A line break shows as a narrow box, so that a selected empty line can be seen.
        if (layout.Chars()[static_cast<size_t>(i)].lineBreak) p[1].x += 4, p[2].x += 4;
        ::Polygon(dc, p, 4);
    }
    ::SelectObject(dc, oldBrush);
    ::SelectObject(dc, oldPen);
    ::SetROP2(dc, oldRop);
}

// The pixels the text covers with its caret places (empty lines too), a little wider.
RECT TextRect(const NVTextLayout& layout) {
    NVExtent e = layout.RangeExtent(0, layout.Count());
    for (const NVLayoutLine& L : layout.Lines()) {
        // Both ends of each line are added, because a line without letters has nothing in
        // RangeExtent but still has a caret.
        for (size_t i : {L.first, L.end}) {
            NVPoint a, b;
            layout.Caret(i, &a, &b);
            e.Add(a.x, a.y);
            e.Add(b.x, b.y);
        }
    }
    // The top left pixel comes from the smallest x and the largest y, since y is flipped on the
    // way to the screen.
    POINT a = Pixel({e.xmin, e.ymax}), b = Pixel({e.xmax, e.ymin});
    // The 6 pixels at the right also cover the 4 that InvertBoxes adds to the box of a line break.
    return RECT{a.x - 6, a.y - 4, b.x + 6, b.y + 4};
}

// A layout is not kept between calls. One made before a change to the characters or their style
// must not be used after it.
void Lay(const StringInfo* info, const CharInfo* chars, NVTextLayout* layout) {
    NVLayoutChars(*info, chars, MTEStrLen(chars), layout);
}

// Inverts the very points DrawCaret stored. Working them out again from a text that has changed
// since would leave the old caret standing and add a stray line.
void EraseCaret(MTEEditor& e) {
    if (!e.caretShown) return;
    if (HDC dc = NVEnvViewDC()) {
        int oldRop = ::SetROP2(dc, R2_NOT);
        HGDIOBJ oldPen = ::SelectObject(dc, ::GetStockObject(BLACK_PEN));
        ::Polyline(dc, e.caret, 2);
        ::SelectObject(dc, oldPen);
        ::SetROP2(dc, oldRop);
    }
    // Cleared even without a view DC, so the caret counts as gone and can be drawn anew later.
    e.caretShown = false;
}

// Draws the caret at the selection's end; the text's layout when the caller has it at hand.
void DrawCaret(MTEEditor& e, const NVTextLayout* laid = nullptr) {
    // A caret already on the view must not be drawn again, because the second inversion would wipe
    // it out.
    if (e.caretShown || !e.caretWanted || !e.info || !e.chars) return;
    HDC dc = NVEnvViewDC();
    if (!dc) return;
    MTERecord* r = e.record;
    // A selected range shows by its inverted boxes alone, without a caret.
    if (r->selStart != r->selEnd) return;
    NVTextLayout own;
    if (!laid) Lay(e.info, e.chars, &own);
    const NVTextLayout& layout = laid ? *laid : own;
    NVPoint foot, head;
    // An index equal to Count is the place after the last character. The clamp guards against a
    // selection that has not yet followed a shortened text.
    layout.Caret(static_cast<size_t>(std::clamp<int>(r->selEnd, 0, static_cast<int>(layout.Count()))), &foot, &head);
    e.caret[0] = Pixel(foot);
    e.caret[1] = Pixel(head);
    int oldRop = ::SetROP2(dc, R2_NOT);
    HGDIOBJ oldPen = ::SelectObject(dc, ::GetStockObject(BLACK_PEN));
    ::Polyline(dc, e.caret, 2);
    ::SelectObject(dc, oldPen);
    ::SetROP2(dc, oldRop);
    e.caretShown = true;
}

// Keeps the buffer while the view's size stays the same and rebuilds it otherwise. On false there
// is no buffer, and Compose draws straight on the view.
bool EnsureBuffer(MTEEditor& e, HDC view, SIZE size) {
    if (e.buffer && e.bufferSize.cx == size.cx && e.bufferSize.cy == size.cy) return true;
    if (e.buffer) {
        ::SelectObject(e.buffer, e.oldBitmap);
        ::DeleteObject(e.bitmap);
        ::DeleteDC(e.buffer);
        e.buffer = nullptr;
    }
    // A 32-bit top-down image, so that the letters are filled straight into its pixels.
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = size.cx;
    // The negative height puts the top row first in bits; a positive one would turn the letters
    // upside down.
    bi.bmiHeader.biHeight = -size.cy;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    e.buffer = ::CreateCompatibleDC(view);
    e.bitmap = e.buffer ? ::CreateDIBSection(view, &bi, DIB_RGB_COLORS, &bits, nullptr, 0) : nullptr;
    e.bits = static_cast<uint32_t*>(bits);
    if (!e.bitmap || !e.bits) {
        if (e.bitmap) ::DeleteObject(e.bitmap);
        e.bitmap = nullptr;
        if (e.buffer) ::DeleteDC(e.buffer);
        // bufferSize may still hold an earlier size here, so the null buffer is what makes the
        // next call try again.
        e.buffer = nullptr;
        return false;
    }
    e.oldBitmap = ::SelectObject(e.buffer, e.bitmap);
    e.bufferSize = size;
    return true;
}

SIZE ViewSize() {
    RECT r{0, 0, 0, 0};
    if (HWND v = NVEnvViewWindow()) ::GetClientRect(v, &r);
    else r = RECT{Screen().left, Screen().top, Screen().right, Screen().bottom};
    return SIZE{r.right - r.left, r.bottom - r.top};
}

// Draws the text as it stands now over the view's image, with its selection; the caret again after.
void Compose(MTEEditor& e) {
    HDC view = NVEnvViewDC();
    if (!view || !e.info || !e.chars) return;
    NVTextLayout layout;
    Lay(e.info, e.chars, &layout);
    RECT now = TextRect(layout), area = now;
    // The area joins the old and the new rectangle. If the text's right edge goes from 200 to 150,
    // the pixels between them have to be restored from the image or the old letters would stay.
    if (!::IsRectEmpty(&e.drawn)) ::UnionRect(&area, &area, &e.drawn);
    SIZE size = ViewSize();
    RECT all{0, 0, size.cx, size.cy};
    // Stored before the return below, so the rectangle is right for the next call even when the
    // text lies outside the view.
    e.drawn = now;
    if (!::IntersectRect(&area, &area, &all)) return;
    int w = area.right - area.left, h = area.bottom - area.top;
    LocalEnv* env = CurrentEnv();
    // This image is the background the text is drawn on. It must not hold the text being edited,
    // or the old letters would show through the new ones.
    HDC image = env ? env->offscreenDC : nullptr;
    MTERecord* r = e.record;
    if (image && EnsureBuffer(e, view, size)) {
        ::BitBlt(e.buffer, 0, 0, w, h, image, area.left, area.top, SRCCOPY);
        POINT offset{area.left, area.top};
        ::GdiFlush();
        // The flush just before is needed: GDI may hold the copy back in its batch, and would then
        // paint the background over letters already written straight into the memory.
        DrawLetters(e, layout, TextColour(e.info), offset, w, h);
        InvertBoxes(e.buffer, layout, std::min(r->selStart, r->selEnd), std::max(r->selStart, r->selEnd), offset);
        ::BitBlt(view, area.left, area.top, w, h, e.buffer, 0, 0, SRCCOPY);
        if (env->secondTargetDC)
            ::BitBlt(env->secondTargetDC, area.left, area.top, w, h, e.buffer, 0, 0, SRCCOPY);
    } else {
        // No background copy covers the old caret here, so it has to be inverted away before the
        // letters change the pixels under it.
        EraseCaret(e);
        DrawLetters(view, layout, TextColour(e.info), POINT{0, 0});
        InvertBoxes(view, layout, std::min(r->selStart, r->selEnd), std::max(r->selStart, r->selEnd), POINT{0, 0});
    }
    // The copy went over the caret.
    RECT caretBox{std::min(e.caret[0].x, e.caret[1].x), std::min(e.caret[0].y, e.caret[1].y),
                  std::max(e.caret[0].x, e.caret[1].x) + 1, std::max(e.caret[0].y, e.caret[1].y) + 1};
    // The box is one pixel larger at the right and bottom because a RECT leaves those edges out.
    // An upright caret at x 50 would otherwise be 0 wide, and IntersectRect would find nothing.
    RECT both;
    // The flag is cleared without inverting: the copy has already replaced these pixels, and
    // EraseCaret would draw a stray line instead.
    if (e.caretShown && image && ::IntersectRect(&both, &caretBox, &area)) e.caretShown = false;
    DrawCaret(e, &layout);
}

// After the image was copied to the view: the caret went with the old picture.
void Overlay(void* data) {
    auto* e = static_cast<MTEEditor*>(data);
    // The pointer is compared before it is used, so a call for a session that is no longer the
    // active one does nothing.
    if (!e || e != gActive) return;
    e->caretShown = false;
    // With no old rectangle, Compose redraws just the place where the text is now.
    e->drawn = RECT{};
    Compose(*e);
}

// A null argument leaves the earlier pointer in place, so a caller without style information does
// not take it from the editor.
void Note(MTEEditor& e, CharInfo* chars, StringInfo* info) {
    if (chars) e.chars = chars;
    if (info) e.info = info;
}

MTEEditor* EditorOf(MTERecord* r) { return r ? r->editor : nullptr; }

void SetLength(MTERecord* r, const CharInfo* chars) {
    // Positions are shorts, so a longer text counts as 32767. Has to follow each change of the
    // array's length, or the selection could point behind the ending 0.
    r->length = static_cast<short>(std::min(MTEStrLen(chars), static_cast<int>(SHRT_MAX)));
    r->selStart = std::clamp(r->selStart, short(0), r->length);
    r->selEnd = std::clamp(r->selEnd, short(0), r->length);
}

// Removes the characters [from, to) of the array.
void Remove(CharInfo* chars, int from, int to) {
    int n = MTEStrLen(chars);
    from = std::clamp(from, 0, n);
    to = std::clamp(to, from, n);
    // The extra record is the ending 0, which moves along. With 5 characters, removing [1, 3)
    // moves the 3 records at 3, 4 and 5 down to 1.
    std::memmove(chars + from, chars + to, static_cast<size_t>(n - to + 1) * sizeof(CharInfo));
}

// Inserts the characters at the index; false when the handle cannot grow.
bool Insert(StringInstance* inst, int at, const std::vector<CharInfo>& add) {
    int n = MTEStrLen(inst->chars);
    // One record more than the characters, for the ending 0. Growing can move the array, so its
    // address is read only afterwards.
    if (!NVEnsureCharCapacity(inst, n + static_cast<int>(add.size()) + 1)) return false;
    CharInfo* c = inst->chars;
    at = std::clamp(at, 0, n);
    // Opens the gap, the ending 0 included: with 4 characters, 2 more at index 1 shift the records
    // 1 to 4 up to 3 to 6. The ranges overlap, hence memmove.
    std::memmove(c + at + add.size(), c + at, static_cast<size_t>(n - at + 1) * sizeof(CharInfo));
    std::copy(add.begin(), add.end(), c + at);
    return true;
}

// Refuses a text that would grow past the longest there is; false (the user told) when it would.
bool Fits(MTEEditor* e, const CharInfo* chars, int removeFrom, int removeTo, const std::vector<CharInfo>& add) {
    int n = MTEStrLen(chars);
    // The limit is in bytes, not characters, and the replaced part is taken off first: 100 bytes
    // with 10 of them selected and 3 typed come to 93.
    int bytes = NVCharsTextBytes(chars, 0, n) - NVCharsTextBytes(chars, removeFrom, removeTo) +
                NVCharsTextBytes(add.data(), 0, static_cast<int>(add.size()));
    if (bytes <= NV_MAX_TEXT_BYTES) return true;
    if (e && e->toldTooLong) {
        ::MessageBeep(MB_OK);
    } else {
        // The box comes once a session and later refusals just beep. Without an editor there is
        // nowhere to remember it, so the box comes each time.
        if (e) e->toldTooLong = true;
        ShowAnyMessage(IDS_TEXT_TOO_LONG);
    }
    return false;
}

// Codes above 0xFF have to be sorted out first, because isalnum is defined only for the values of
// an unsigned char. Double-byte letters and codes from 0xC0 up count as parts of a word.
bool IsWordChar(uint16_t code) { return code > 0xFF || std::isalnum(code) || code >= 0xC0; }

// The caret one word to the left or right.
int WordStep(const CharInfo* chars, int n, int at, int dir) {
    // To the left it passes the gap and then the word, to the right the word and then the gap, so
    // both stop at a word's beginning. In "ab  cd" going left from 6 gives 4, then 0; going right
    // from 1 gives 4.
    if (dir < 0) {
        int i = at;
        while (i > 0 && !IsWordChar(chars[i - 1].code)) --i;
        while (i > 0 && IsWordChar(chars[i - 1].code)) --i;
        return i;
    }
    int i = at;
    while (i < n && IsWordChar(chars[i].code)) ++i;
    while (i < n && !IsWordChar(chars[i].code)) ++i;
    return i;
}

// The caret on the line above or below, nearest to where it stands.
int LineStep(const StringInfo* info, const CharInfo* chars, int at, int dir) {
    NVTextLayout layout;
    Lay(info, chars, &layout);
    const auto& lines = layout.Lines();
    int n = static_cast<int>(layout.Count());
    // The place after the last character has no character to ask for its line and counts as on the
    // last one.
    size_t line = at < n ? static_cast<size_t>(layout.Chars()[static_cast<size_t>(at)].line) : lines.size() - 1;
    // Up from the first line goes to the start of the text, down from the last to its end.
    if ((dir < 0 && line == 0) || (dir > 0 && line + 1 >= lines.size())) return dir < 0 ? 0 : n;
    // u is the distance along the line. At the end of the text it is the last line's start when a
    // break comes last, otherwise the line's right end.
    double u = at < n ? layout.Chars()[static_cast<size_t>(at)].u
                      : (layout.Count() && layout.Chars().back().lineBreak ? lines.back().start
                                                                           : lines[line].start + lines[line].width);
    const NVLayoutLine& L = lines[dir < 0 ? line - 1 : line + 1];
    int best = static_cast<int>(L.first);
    double bestGap = 1e300;
    // L.end is included as the place at the line's full width. With places 0, 10 and 20 and u at
    // 14 the gaps are 14, 4 and 6, so 10 wins; of two equal gaps the first is kept.
    for (size_t k = L.first; k <= L.end; ++k) {
        double place = k < L.end ? layout.Chars()[k].u : L.start + L.width;
        if (std::fabs(place - u) < bestGap) bestGap = std::fabs(place - u), best = static_cast<int>(k);
    }
    return best;
}

// The characters a key puts in: the letter, and in vertical text the breaks that keep one letter to
// a line.
std::vector<CharInfo> Typed(const CharInfo& key, const StringInfo* info, const CharInfo* chars, int at, int end) {
    CharInfo c = key;
    // The key's record serves as a pattern for the style; its kerning is not carried over to the
    // new letter.
    c.kerning = 0;
    std::vector<CharInfo> add;
    bool vertical = info && info->vertical && !IsBreak(c.code);
    CharInfo br = c;
    br.code = 13;
    br.doubleByte = 0;
    int n = MTEStrLen(chars);
    // A break is added only on a side where a letter stands directly. B typed at the end of a
    // vertical "A" puts in break and B; typed before the A it puts in B and break.
    if (vertical && at > 0 && !IsBreak(chars[at - 1].code)) add.push_back(br);
    add.push_back(c);
    if (vertical && end < n && !IsBreak(chars[end].code)) add.push_back(br);
    return add;
}

}  // namespace

// ---- the session ------------------------------------------------------------------------------------

int MTENew(MTERecord* record, CharInfo* chars) {
    if (!record) return 0;
    // A session still open on this record is ended first, so that its buffer is freed and its
    // caret leaves the view.
    if (record->editor) MTEDispose(record);
    auto* e = new (std::nothrow) MTEEditor;
    if (!e) return 0;
    e->record = record;
    e->chars = chars;
    e->lastBlink = ::GetTickCount();
    record->editor = e;
    SetLength(record, chars ? chars : e->chars);
    // Takes the overlay over from any earlier session, which from here on is no longer redrawn
    // when the view's image is copied.
    gActive = e;
    NVSetViewOverlay(Overlay, e);
    return 1;
}

void MTEDispose(MTERecord* record) {
    MTEEditor* e = EditorOf(record);
    if (!e) return;
    // Comes first because it needs the caret points stored in the editor, which is deleted below.
    EraseCaret(*e);
    // When another session has begun since, the overlay belongs to that one and is left alone.
    if (gActive == e) {
        gActive = nullptr;
        NVSetViewOverlay(nullptr, nullptr);
    }
    if (e->buffer) {
        ::SelectObject(e->buffer, e->oldBitmap);
        ::DeleteObject(e->bitmap);
        ::DeleteDC(e->buffer);
    }
    delete e;
    record->editor = nullptr;
}

int MTEKey(MTERecord* record, int ctrlDown, StringInstance* inst, StringInfo* info, CharInfo* key, int) {
    MTEEditor* e = EditorOf(record);
    // A record without an editor is allowed: the text is edited all the same, with nothing drawn.
    if (!record || !inst || !inst->chars || !key) return 0;
    if (e) Note(*e, inst->chars, info);
    CharInfo* chars = inst->chars;
    int n = MTEStrLen(chars);
    // Moves with Shift can leave selEnd before selStart, so a and b are sorted copies, clamped to
    // the text as it is now.
    int a = std::clamp<int>(std::min(record->selStart, record->selEnd), 0, n);
    int b = std::clamp<int>(std::max(record->selStart, record->selEnd), 0, n);
    uint16_t code = key->code;
    bool shift = ::GetKeyState(VK_SHIFT) < 0;
    int caret = -1;   // where the caret goes after a move
    bool changed = false;
    switch (code) {
        case 8:
        case 7: {
            int from = a, to = b;
            if (a == b) {
                // Code 8 deletes the character before the caret, code 7 the one after it. A
                // selection is deleted whole by either.
                from = code == 8 ? a - 1 : a;
                to = code == 8 ? a : a + 1;
                // Code 8 at the start or code 7 at the end finds nothing to delete, and the 0
                // tells the caller that nothing happened.
                if (from < 0 || to > n) return 0;
                // In vertical text a letter goes with the break that holds it on its line.
                if (info && info->vertical) {
                    // In vertical A, break, B with the caret at 2, code 8 widens the range from
                    // [1, 2) to [0, 2), so the A goes too and B is left. Code 7 at 0 takes the
                    // same two.
                    if (code == 8 && from > 0 && IsBreak(chars[from].code) && !IsBreak(chars[from - 1].code)) --from;
                    else if (code == 7 && to < n && !IsBreak(chars[from].code) && IsBreak(chars[to].code)) ++to;
                }
            }
            Remove(chars, from, to);
            record->selStart = record->selEnd = static_cast<short>(from);
            changed = true;
            break;
        }
        case NV_CHAR_LEFT:
        case NV_CHAR_RIGHT:
        case NV_CHAR_UP:
        case NV_CHAR_DOWN: {
            // Moves start from selEnd, the end that travels. Without Shift, left and right only
            // fold a selection to its edge: from 2 to 5 they give 2 and 5.
            int from = record->selEnd;
            if (code == NV_CHAR_LEFT)
                caret = !shift && a != b ? a : ctrlDown ? WordStep(chars, n, from, -1) : std::max(from - 1, 0);
            else if (code == NV_CHAR_RIGHT)
                caret = !shift && a != b ? b : ctrlDown ? WordStep(chars, n, from, 1) : std::min(from + 1, n);
            else
                caret = info ? LineStep(info, chars, from, code == NV_CHAR_UP ? -1 : 1) : from;
            break;
        }
        default: {
            if (code == 13) {
                // A line break.
            } else if (code < 32 || code == 127) {
                return 0;  // no other control characters go into a text
            }
            std::vector<CharInfo> add = Typed(*key, info, chars, a, b);
            // Asked before anything is removed, so a refused key leaves the text and the selection
            // as they were.
            if (!Fits(e, chars, a, b, add)) return 0;
            Remove(chars, a, b);
            if (!Insert(inst, a, add)) return 0;
            // Insert can have moved the array, so the old address must not be used from here on.
            chars = inst->chars;
            if (e) e->chars = chars;
            int after = a + static_cast<int>(add.size());
            // The caret stays behind the letter and not behind the break that follows it: after B
            // and break at 0 it goes to 1, not 2. The size test leaves out a break typed by
            // itself.
            if (info && info->vertical && add.size() > 1 && IsBreak(add.back().code)) --after;
            record->selStart = record->selEnd = static_cast<short>(after);
            changed = true;
            break;
        }
    }
    if (caret >= 0) {
        if (shift) {
            // The anchor is set when a selection opens and then stays. Shift and right twice from
            // 3 gives anchor 3, selStart 3 and selEnd 5; back past 3, selEnd gets smaller than
            // selStart.
            if (record->selStart == record->selEnd) record->anchor = record->selStart;
            record->selStart = record->anchor;
            record->selEnd = static_cast<short>(caret);
        } else {
            record->selStart = record->selEnd = static_cast<short>(caret);
        }
    }
    SetLength(record, chars);
    if (e) {
        // Taken off at its old place before Compose works out the new one.
        EraseCaret(*e);
        e->caretWanted = true;
        if (changed || caret >= 0) Compose(*e);
    }
    return 1;
}

int MTEGetCaretIndex(CharInfo* chars, StringInfo* info, int x, int y) {
    if (!chars || !info) return -1;
    NVTextLayout layout;
    Lay(info, chars, &layout);
    // The hit has to lie within the pick distance, measured on the screen; a miss gives a negative
    // index.
    return layout.HitIndex(Drawing(x, y), PixelLength(NV_PICK_PIXELS));
}

int NVNearestCaretIndex(CharInfo* chars, StringInfo* info, int x, int y) {
    if (!chars || !info) return -1;
    NVTextLayout layout;
    Lay(info, chars, &layout);
    // Reaches one letter size around the text: base size 5 at scale 2 gives 10 drawing units. A
    // scale of 0 or less counts as 1, and when zoomed far out the pick distance takes over.
    double reach = info->baseSize * (info->scale > 0 ? info->scale : 1.0);
    return layout.HitIndex(Drawing(x, y), std::max(reach, PixelLength(NV_PICK_PIXELS)));
}

void MTEGetCaretShape(MTERecord* record, CharInfo* chars, StringInfo* info) {
    MTEEditor* e = EditorOf(record);
    if (!e) return;
    Note(*e, chars, info);
    // The caller may have changed the characters since the last call, so the selection is brought
    // into range before the caret is placed by it.
    SetLength(record, e->chars);
    EraseCaret(*e);
    e->caretWanted = true;
    // The blink starts over, so the caret stays visible for a whole period after it was placed.
    e->lastBlink = ::GetTickCount();
    DrawCaret(*e);
}

void MTEResetCaret(MTERecord* record) {
    MTEEditor* e = EditorOf(record);
    if (!e) return;
    EraseCaret(*e);
    // Without this MTEIdle would bring the caret back at the next blink.
    e->caretWanted = false;
}

void MTEInvertChars(CharInfo* chars, StringInfo* info, int from, int to) {
    HDC dc = NVEnvViewDC();
    if (!dc || !chars || !info) return;
    MTEEditor* e = gActive;
    // The caret comes off before the boxes are inverted and goes back afterwards, so that the flag
    // and the stored points still match the view. A second call with the same range restores the
    // picture.
    bool caret = e && e->caretShown;
    if (caret) EraseCaret(*e);
    NVTextLayout layout;
    Lay(info, chars, &layout);
    InvertBoxes(dc, layout, std::min(from, to), std::max(from, to), POINT{0, 0});
    if (caret) DrawCaret(*e);
}

void MTEIdle(void* data) {
    MTEEditor* e = EditorOf(static_cast<MTERecord*>(data));
    if (!e || !e->caretWanted) return;
    DWORD now = ::GetTickCount(), blink = ::GetCaretBlinkTime();
    // INFINITE means that blinking is switched off in the system, and the caret then stays as it
    // is. The unsigned difference remains right when the tick count wraps round to 0.
    if (blink == INFINITE || now - e->lastBlink < blink) return;
    e->lastBlink = now;
    if (e->caretShown) EraseCaret(*e);
    else DrawCaret(*e);
}

void MTEDrawTextOnly(CharInfo* chars, StringInfo* info, int, int count, int, int, int) {
    HDC dc = NVEnvViewDC();
    if (!dc || !chars || !info) return;
    NVTextLayout layout;
    // Lays out no more than the first count characters. The letters go straight on the view and
    // are not noted in an editor, so Compose knows nothing of them.
    NVLayoutChars(*info, chars, std::min(count, MTEStrLen(chars)), &layout);
    DrawLetters(dc, layout, TextColour(info), POINT{0, 0});
}

// ---- the clipboard -----------------------------------------------------------------------------------

int MTECopyToScrap(MTERecord* record, CharInfo* chars, StringInfo*) {
    if (!record || !chars) return 0;
    int a = std::min(record->selStart, record->selEnd), b = std::max(record->selStart, record->selEnd);
    // Returns before the clipboard is emptied, so copying without a selection keeps what is there.
    if (a == b) return 0;
    std::string text;
    // Stops at the ending 0 even if the selection reaches further. Clipboard text wants CR LF for
    // a break, and a double-byte letter goes high byte first: 0x8140 becomes 0x81, 0x40.
    for (int i = a; i < b && chars[i].code; ++i) {
        uint16_t c = chars[i].code;
        if (IsBreak(c)) text += "\r\n";
        else if (c > 0xFF) text += static_cast<char>(c >> 8), text += static_cast<char>(c & 0xFF);
        else text += static_cast<char>(c);
    }
    if (!::OpenClipboard(NVEnvViewWindow())) return 0;
    ::EmptyClipboard();
    // SetClipboardData needs a movable block, and CF_TEXT an ending 0, hence the extra byte.
    HGLOBAL h = ::GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    bool ok = false;
    if (h) {
        if (char* p = static_cast<char*>(::GlobalLock(h))) {
            std::memcpy(p, text.c_str(), text.size() + 1);
            ::GlobalUnlock(h);
            ok = ::SetClipboardData(CF_TEXT, h) != nullptr;
        }
        // Once SetClipboardData succeeds the block belongs to the system, so it is freed only when
        // it was not handed over.
        if (!ok) ::GlobalFree(h);
    }
    ::CloseClipboard();
    return ok ? 1 : 0;
}

int MTEPasteFromScrap(MTERecord* record, StringInstance* inst, StringInfo* info) {
    if (!record || !inst || !inst->chars || !::IsClipboardFormatAvailable(CF_TEXT)) return 0;
    std::string text;
    if (!::OpenClipboard(NVEnvViewWindow())) return 0;
    // The block stays the clipboard's and is not freed. Its text is copied out, so that the
    // clipboard is closed again before the editing starts.
    if (HANDLE h = ::GetClipboardData(CF_TEXT)) {
        if (const char* p = static_cast<const char*>(::GlobalLock(h))) {
            // Never past the clipboard's own block, even without an ending 0.
            size_t max = ::GlobalSize(h);
            text.assign(p, strnlen(p, max));
            ::GlobalUnlock(h);
        }
    }
    ::CloseClipboard();
    if (text.empty()) return 0;
    CharInfo* chars = inst->chars;
    int n = MTEStrLen(chars);
    int a = std::clamp<int>(std::min(record->selStart, record->selEnd), 0, n);
    int b = std::clamp<int>(std::max(record->selStart, record->selEnd), 0, n);
    // The style of the character at the caret (or before it, at the end).
    CharInfo style{};
    // At the end of the text no character stands at a, so the last one is taken: with 5 characters
    // and the caret at 5, index 4.
    if (n > 0) style = chars[a < n ? a : n - 1];
    else MTECharInfoSetToCurrent(&style);
    style.kerning = 0;
    std::vector<CharInfo> add;
    for (size_t pos = 0; pos < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[pos]);
        CharInfo ch = style;
        if (c == '\r' || c == '\n') {
            // CR LF makes one break and a lone CR or LF makes one too, so CR LF LF gives two.
            pos += c == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n' ? 2 : 1;
            ch.code = 13;
            ch.doubleByte = 0;
        } else if (MTEIsDBCSLeadByte(c) && pos + 1 < text.size()) {
            // Two bytes make one letter, 0x81 0x40 becoming 0x8140. A lead byte at the very end
            // has no partner and is taken as a single byte below.
            NVSetCharCode(&ch, static_cast<uint16_t>(c << 8 | static_cast<unsigned char>(text[pos + 1])));
            pos += 2;
        } else {
            pos += 1;
            if (c < 32 && c != 9) continue;  // other control characters stay out
            // A tab goes in as one space.
            ch.code = c == 9 ? ' ' : c;
            ch.doubleByte = 0;
        }
        // Vertical text keeps one letter to a line, so "AB" becomes A, break, B. Where the pasted
        // text already has a break, no second one is added.
        if (info && info->vertical && !add.empty() && !IsBreak(add.back().code) && !IsBreak(ch.code)) {
            CharInfo br = style;
            br.code = 13;
            add.push_back(br);
        }
        add.push_back(ch);
    }
    MTEEditor* e = EditorOf(record);
    // The limit is tested before the selection is removed, so a text that is too long changes
    // nothing.
    if (add.empty() || !Fits(e, chars, a, b, add)) return 0;
    Remove(chars, a, b);
    if (!Insert(inst, a, add)) return 0;
    record->selStart = record->selEnd = static_cast<short>(a + static_cast<int>(add.size()));
    SetLength(record, inst->chars);
    if (e) {
        // Insert can have moved the array, so the editor needs the new address before Compose
        // reads it.
        Note(*e, inst->chars, info);
        EraseCaret(*e);
        e->caretWanted = true;
        Compose(*e);
    }
    return 1;
}

// ---- point-input callbacks ---------------------------------------------------------------------------

void RubDrawIdleText(POINT*, void* data, short drawSwitch, short event, short*) {
    auto* t = static_cast<MTETypingRecord*>(data);
    MTEEditor* e = t ? EditorOf(t->editor) : nullptr;
    if (!e) return;
    Note(*e, t->chars, t->info);
    // Event 0 shows the text with its caret and event 4 takes the caret off again; other events
    // leave the view alone.
    if (event == 0 && drawSwitch) {
        e->caretWanted = true;
        Compose(*e);
    } else if (event == 4) {
        EraseCaret(*e);
    }
}

void RubMTEClick(POINT* cursor, void* data, short drawSwitch, short event, short*) {
    auto* c = static_cast<MTEClickRecord*>(data);
    MTEEditor* e = c ? EditorOf(c->editor) : nullptr;
    if (!e || !cursor || !c->chars || !c->info) return;
    Note(*e, c->chars, c->info);
    MTERecord* r = c->editor;
    if (event == 0 && drawSwitch) {
        // The drag begins: from the caret, or from the selection's start when it extends.
        short start = c->extend && *c->extend ? r->selStart : (c->caretIndex ? *c->caretIndex : r->selEnd);
        // Every later move of the drag measures from this anchor, since selStart and selEnd are
        // both rewritten as it goes.
        r->anchor = start;
        r->selStart = r->selEnd = start;
        EraseCaret(*e);
        // Keeps Compose and MTEIdle from drawing a caret while the drag goes on.
        e->caretWanted = false;
        Compose(*e);
        return;
    }
    if (event != 3 || !drawSwitch) return;
    NVTextLayout layout;
    Lay(c->info, c->chars, &layout);
    // Beyond the text the selection still follows: the nearest place, however far.
    int at = layout.HitIndex(Drawing(cursor->x, cursor->y), PixelLength(1e6));
    if (at < 0) return;
    short s = r->anchor, end = static_cast<short>(at);
    // The ends are stored in order here: a drag from 8 back to 3 selects 3 to 8.
    short lo = std::min(s, end), hi = std::max(s, end);
    // Small moves within the same place change nothing, so the redraw is saved.
    if (lo == r->selStart && hi == r->selEnd) return;
    r->selStart = lo;
    r->selEnd = hi;
    // Reports the end that moves with the cursor, which on a backward drag is the lower one.
    if (c->caretIndex) *c->caretIndex = end;
    Compose(*e);
}

void RubArcText(POINT* cursor, void* data, short, short, short*) {
    auto* p = static_cast<MTEPlaceRecord*>(data);
    HDC dc = NVEnvViewDC();
    if (!p || !p->info || !p->chars || !cursor) return;
    NVPoint at = Drawing(cursor->x, cursor->y);
    StringInfo& info = *p->info;
    // The sign of the radius does not matter for the place. With the cursor at 10, 20, radius 5
    // and start angle 0 the text starts at 15, 20.
    if (info.arcRadius != 0) {
        // Arc text: the cursor is the circle's centre; the text starts where its start angle points.
        info.x = at.x + std::fabs(info.arcRadius) * std::cos(info.arcStart);
        info.y = at.y + std::fabs(info.arcRadius) * std::sin(info.arcStart);
    } else {
        info.x = at.x;
        info.y = at.y;
    }
    // The position is already stored in info by now, so the text follows the cursor even when
    // there is nothing to draw on.
    if (!dc) return;
    // The letters' outlines, drawn inverting like every rubber band.
    NVTextLayout layout;
    Lay(p->info, p->chars, &layout);
    NVOutline outline;
    layout.AppendOutline(0, layout.Count(), NVSystemGlyphs(), &outline);
    // Pen and raster mode are used as the DC has them; neither is set here. The outline is
    // flattened at one pixel, coarser than the 0.4 of the finished letters.
    for (const NVPolyline& l : FlattenOutline(outline, PixelLength(1.0))) {
        std::vector<POINT> pts;
        for (const NVPoint& q : l.points) pts.push_back(Pixel(q));
        if (l.closed && !pts.empty()) pts.push_back(pts.front());
        if (pts.size() > 1) ::Polyline(dc, pts.data(), static_cast<int>(pts.size()));
    }
}

void RubDiameterCircle(POINT* cursor, void* data, short, short, short*) {
    const double* p = static_cast<const double*>(data);
    HDC dc = NVEnvViewDC();
    if (!p || !cursor || !dc) return;
    NVPoint c = Drawing(cursor->x, cursor->y);
    // The two doubles in data are the fixed end of the diameter, and the cursor is the other. From
    // 0, 0 to 6, 8 the centre is 3, 4 and the radius 5.
    double cx = (p[0] + c.x) / 2, cy = (p[1] + c.y) / 2, r = std::hypot(c.x - p[0], c.y - p[1]) / 2;
    // The upper left corner takes cy + r, as drawing y grows upwards. Ellipse leaves out the right
    // and bottom edges of its box, which the added pixel makes up for.
    POINT a = Pixel({cx - r, cy + r}), b = Pixel({cx + r, cy - r});
    ::Ellipse(dc, a.x, a.y, b.x + 1, b.y + 1);
}

// ---- the text readout ------------------------------------------------------------------------------

int TextEditReadoutInit(short, void* data) {
    auto* rec = static_cast<MTEReadoutRecord*>(data);
    if (!rec || !rec->info) return 0;
    // The readout shows the size the next letters take.
    double off = rec->typing ? rec->typing->sizeOffset : 0.0;
    // Base size 10, offset 2 and scale 1.5 show as 18. Case 1 of TextEditReadoutProcess turns this
    // round when a size is entered.
    rec->buffer.size = (rec->info->baseSize + off) * (rec->info->scale > 0 ? rec->info->scale : 1.0);
    rec->buffer.vertical = rec->info->vertical;
    return 1;
}

int TextEditReadoutProcess(short code, void* data) {
    auto* rec = static_cast<MTEReadoutRecord*>(data);
    return rec ? TextEditReadoutProcess(code, rec, &rec->buffer, 0) : 0;
}

int TextEditReadoutProcess(short code, MTEReadoutRecord* rec, MTEReadoutBuffer* buffer, int) {
    if (!rec || !rec->chars || !rec->chars->chars || !rec->info || !rec->editor) return 0;
    LocalEnv* env = CurrentEnv();
    StringInfo& info = *rec->info;
    MTERecord& r = *rec->editor;
    CharInfo* chars = rec->chars->chars;
    int n = MTEStrLen(chars);
    int a = std::clamp<int>(std::min(r.selStart, r.selEnd), 0, n);
    int b = std::clamp<int>(std::max(r.selStart, r.selEnd), 0, n);
    const double scale = info.scale > 0 ? info.scale : 1.0;
    MTEReadoutBuffer& buf = buffer ? *buffer : rec->buffer;
    switch (code) {
        case 0:
            break;  // the characters changed: drawn again
        case 1: {
            // Written as a negation so that a NaN is refused along with 0 and negative sizes.
            if (!(buf.size > 0)) return 0;
            if (n == 0) {
                // The size of an empty text is its own.
                info.lineSpacing = info.baseSize > 0 ? info.lineSpacing / info.baseSize * buf.size / scale
                                                     : info.lineSpacing;
                // Set after the line spacing, which needs the old base size to keep its
                // proportion: spacing 15 on base 10 becomes 30 when the size goes to 20 at scale
                // 1.
                info.baseSize = buf.size / scale;
                // The new base is already the wanted size, and an offset left over would be added
                // to it.
                if (rec->typing) rec->typing->sizeOffset = 0;
            } else if (a != b) {
                // Letters store the difference from the base, without the scale: 18 at scale 1.5
                // over base 10 gives 2.
                for (int i = a; i < b; ++i) chars[i].sizeOffset = static_cast<float>(buf.size / scale - info.baseSize);
            } else if (rec->typing) {
                // With a bare caret the existing letters stay as they are, and the size holds for
                // those typed next.
                rec->typing->sizeOffset = static_cast<float>(buf.size / scale - info.baseSize);
            }
            break;
        }
        case 6:
            if (env) info.justification = env->justification;
            break;
        case 7:
            if (!env) return 0;
            // With a bare caret this loop does nothing and only the typing record below takes the
            // font.
            for (int i = a; i < b; ++i) {
                chars[i].fontFamily = env->fontFamily;
                chars[i].fontStyle = env->fontStyle;
            }
            if (rec->typing) {
                rec->typing->fontFamily = env->fontFamily;
                rec->typing->fontStyle = env->fontStyle;
            }
            break;
        case 9: {
            bool vertical = buf.vertical != 0;
            // Already in the wanted direction: reported as done, and no breaks are put in or taken
            // out.
            if (vertical == (info.vertical != 0)) return 1;
            if (vertical) {
                NVHorzToVert conv{0, 0, ::GetTickCount()};
                // The characters are read through rec->chars from here on, because the local
                // pointer and n belong to the text before the conversion.
                if (!MTETextHorzToVert(rec->chars, &conv)) return 0;
            } else {
                // Back to one line: the breaks that held the letters apart go.
                int w = 0;
                // Runs up to n so that the ending 0 is copied as well. w never gets ahead of i, so
                // the array is packed in place: A, break, B becomes A, B. Breaks typed by the user
                // go too.
                for (int i = 0; i <= n; ++i)
                    if (!IsBreak(rec->chars->chars[i].code)) rec->chars->chars[w++] = rec->chars->chars[i];
            }
            info.vertical = vertical ? 1 : 0;
            if (env) env->verticalText = info.vertical;
            // The old positions no longer fit the changed text, so the caret goes to its end.
            r.selStart = r.selEnd = static_cast<short>(MTEStrLen(rec->chars->chars));
            break;
        }
        default:
            return 0;
    }
    // Each case that changed something ends here, with the selection put in range before the
    // redraw uses it.
    SetLength(&r, rec->chars->chars);
    if (MTEEditor* e = EditorOf(&r)) {
        Note(*e, rec->chars->chars, &info);
        EraseCaret(*e);
        Compose(*e);
    }
    return 1;
}
