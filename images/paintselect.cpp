// The selection tools of paint mode: the marquee (a rectangle) and the lasso (a freehand outline)
// lift part of the current image as a floating selection, which can be dragged elsewhere, cleared
// with Clear, or dropped by a press outside it or any other command. All feedback (frames, the
// outline, the moving selection) is drawn into the pixels and taken out again.
#include <algorithm>
#include <vector>

#include "commands/handlers.h"
#include "engine/resources/cmdids.h"
#include "images/paintselect.h"

namespace {

// Runs the two selection commands of paint mode as loops of press, drag and release around a
// floating selection. The commands wait for points through Wait, which hands a Run record to
// RubMarquee or RubLasso as the band's data; these draw the frame or outline into the pixels, or
// move what floats once GrabIfOn has set `moving`. A release takes the feedback out and then lifts
// the area, in that order, since Lift copies the pixels as they stand. NVFloatingSelection keeps
// the lifted pixels and a cleared copy of the image, and shows a move by writing both back to the
// canvas.
enum : int {
    PROMPT_MARQUEE_FIRST = 88,
    PROMPT_MARQUEE_SECOND = 89,
    PROMPT_WITH_SELECTION = 90,
    PROMPT_LASSO = 91,
    PROMPT_LASSO_AGAIN = 92,
    MSG_NO_MEMORY = 3,
    MSG_NO_OUTLINE = 71,
};

GetCoordLive& Live() { return NVCoordInfo()->live; }

void WholeImageRedraw(const tagNewImageRecord* image, int mode) {
    double x1, y1, x2, y2;
    GetImageBox(image, &x1, &y1, &x2, &y2);
    PortRegen(x1, y1, x2, y2, mode);
}

// One run of a selection tool.
struct Run {
    tagNewImageRecord* image = nullptr;
    NVFloatingSelection sel;
    double extent[4] = {};
    // Selecting: the marquee's anchor and corner, framed in the pixels while `framed`.
    int anchorX = 0, anchorY = 0, cornerX = 0, cornerY = 0;
    bool framed = false;
    // The lasso's outline (pixels), drawn into the pixels while outlining.
    std::vector<std::pair<int, int>> outline;
    // Tells the band procedure what a drag means: true moves the floating selection, false draws a
    // new frame or outline. GrabIfOn sets it, and the command loops reset it on release.
    bool moving = false;
    int grabX = 0, grabY = 0;  // from the selection's top left to the press
};

// The frame of the marquee being dragged, in or out.
void ToggleMarqueeFrame(Run& r) {
    // The second call takes out what the first put in, so the anchor and corner must not change
    // between the two. Shown is used instead of Changed because a frame alone must not mark the
    // image as edited.
    PaintPixels px(r.image);
    if (!px) return;
    const NVPaintRect f = NVPaintSpan(r.anchorX, r.anchorY, r.cornerX, r.cornerY);
    NVPaintDottedFrame(*px, f);
    px.Shown(f);
}

void MoveTo(Run& r, const POINT* cursor) {
    int x, y;
    PixelAtCursor(r.image, cursor, &x, &y);
    const NVPaintRect before = r.sel.Place();
    NVPaintRect after;
    {
        PaintPixels px(r.image);
        if (!px) return;
        // Keeping the grab offset stops the selection from jumping to the cursor: pressed at
        // column 47 with its left at 40, grabX is 7, so a cursor at column 60 puts the left at 53.
        after = r.sel.MoveTo(*px, x - r.grabX, y - r.grabY);
        px.Changed(NVPaintUnion(before, after));
    }
    RedrawPaintRectWhileDragging(r.image, NVPaintUnion(before, after), r.extent);
}

void RubMarquee(POINT* cursor, void* data, short, short, short*) {
    auto& r = *static_cast<Run*>(data);
    if (r.moving) return MoveTo(r, cursor);
    const NVPaintRect before = NVPaintSpan(r.anchorX, r.anchorY, r.cornerX, r.cornerY);
    // The old frame has to go before the corner is overwritten, because it can be taken out only
    // with the corner it was drawn with.
    if (r.framed) ToggleMarqueeFrame(r);
    PixelAtCursor(r.image, cursor, &r.cornerX, &r.cornerY);
    ClampToImage(r.image, &r.cornerX, &r.cornerY);
    ToggleMarqueeFrame(r);
    r.framed = true;
    RedrawPaintRectWhileDragging(r.image, NVPaintUnion(before, NVPaintSpan(r.anchorX, r.anchorY, r.cornerX, r.cornerY)),
                                 r.extent);
}

// Flips the same point pairs that RubLasso flipped one by one while dragging. A pixel the outline
// crossed twice is flipped twice again, so it too returns to its former value.
void ToggleTrail(Run& r) {
    if (r.outline.size() < 2) return;
    PaintPixels px(r.image);
    if (!px) return;
    NVPaintRect box;
    for (size_t i = 1; i < r.outline.size(); ++i) {
        auto [ax, ay] = r.outline[i - 1];
        auto [bx, by] = r.outline[i];
        for (auto [x, y] : NVLinePixels(ax, ay, bx, by)) px->Flip(x, y);
        box = NVPaintUnion(box, NVPaintSpan(ax, ay, bx, by));
    }
    px.Shown(box);
}

// The outline leaves no trace.
void EraseLassoTrail(Run& r) {
    ToggleTrail(r);
    NVPaintRect box;
    // A straight segment stays within the box of its two ends, so the box around the points covers
    // the whole trail. The outline itself is kept, as the lasso still builds its mask from it.
    for (auto [x, y] : r.outline) box = NVPaintUnion(box, {x, y, x + 1, y + 1});
    RedrawPaintRectWhileDragging(r.image, box, r.extent);
}

void RubLasso(POINT* cursor, void* data, short, short, short*) {
    auto& r = *static_cast<Run*>(data);
    if (r.moving) return MoveTo(r, cursor);
    int x, y;
    PixelAtCursor(r.image, cursor, &x, &y);
    ClampToImage(r.image, &x, &y);
    // A cursor that stays on one pixel adds nothing, so the size of the outline counts real steps;
    // finishOutline relies on that size to tell a click from a failed outline.
    if (!r.outline.empty() && r.outline.back() == std::make_pair(x, y)) return;
    try {
        r.outline.emplace_back(x, y);
    } catch (const std::bad_alloc&) {
        return;  // the point is dropped
    }
    if (r.outline.size() < 2) return;
    auto [ax, ay] = r.outline[r.outline.size() - 2];
    {
        PaintPixels px(r.image);
        if (!px) return;
        for (auto [lx, ly] : NVLinePixels(ax, ay, x, y)) px->Flip(lx, ly);
        px.Shown(NVPaintSpan(ax, ay, x, y));
    }
    RedrawPaintRectWhileDragging(r.image, NVPaintSpan(ax, ay, x, y), r.extent);
}

// Drops the floating selection where it stands (its frame taken out of the pixels).
void Drop(Run& r, int mode) {
    if (!r.sel.Floating()) return;
    // Taken before the drop, which empties the selection's place along with the rest.
    NVPaintRect place = r.sel.Place();
    {
        PaintPixels px(r.image);
        if (px) {
            r.sel.Drop(*px);
            // Putting an unmoved selection back leaves the image as it was, so this does not mark
            // it as edited; for a moved one GrabIfOn has set the flag already.
            px.Shown(place);
        }
    }
    RedrawPaintRect(r.image, place, mode);
}

// Lifts the area; false (the user told) when memory runs out.
bool Lift(Run& r, const NVPaintRect& area, const NVPaintBlock* mask) {
    PaintPixels px(r.image);
    if (!px) return false;
    if (!r.sel.Lift(*px, area, mask)) {
        ShowPCMessage(MSG_NO_MEMORY);
        return false;
    }
    px.Shown(area);
    return true;
}

// Clear: the lifted pixels go, their place stays cleared.
void ClearSelection(Run& r) {
    {
        PaintPixels px(r.image);
        if (!px) return;
        r.sel.Clear(*px);
        // The whole image is refreshed, since clearing writes the complete background back and not
        // just the lifted area.
        px.Changed(px->Bounds());
    }
    WholeImageRedraw(r.image, 5);
}

short Wait(int prompt, bool firstPoint, bool twoPoint, RubberBandProc band, Run* r, double* x, double* y,
           FuncStatus* status) {
    SetCommandText(prompt);
    // The clear comes first because the band and the two flags belong to the wait that follows.
    NVClearCoordInfo();
    if (band) NVSetRubberBand(band, r);
    Live().firstPoint = firstPoint ? 1 : 0;
    Live().twoPoint = twoPoint ? 1 : 0;
    return GetCoord(x, y, status);
}

// Starts dragging the floating selection when the press is on it.
bool GrabIfOn(Run& r, double x, double y) {
    int px, py;
    // The pixel is not clamped to the image, so a part of the selection that hangs over the edge
    // can still be grabbed.
    PixelAt(r.image, x, y, &px, &py);
    if (!r.sel.Floating() || !r.sel.Holds(px, py)) return false;
    r.grabX = px - r.sel.Place().left;
    r.grabY = py - r.sel.Place().top;
    r.moving = true;
    r.image->flags |= NV_IMAGE_EDITED;
    return true;
}

}  // namespace

// Right and bottom are exclusive, hence the 1 added: a press at (7, 9) and a release at (3, 4)
// give 3, 4, 8, 10, which is 5 by 6 pixels. ClampToImage lets a coordinate equal the width; if
// both ends lie there, clamping leaves an empty rectangle.
NVPaintRect NVMarqueeRect(int ax, int ay, int bx, int by, int width, int height) {
    NVPaintRect r{std::min(ax, bx), std::min(ay, by), std::max(ax, bx) + 1, std::max(ay, by) + 1};
    r.left = std::clamp(r.left, 0, width), r.right = std::clamp(r.right, 0, width);
    r.top = std::clamp(r.top, 0, height), r.bottom = std::clamp(r.bottom, 0, height);
    return r;
}

bool NVFloatingSelection::Lift(NVPaintCanvas& c, const NVPaintRect& area, const NVPaintBlock* mask) {
    Release();
    if (area.Empty()) return true;
    // Both blocks are made before the canvas is touched, so running out of memory leaves the image
    // unchanged.
    if (!pixels_.Make(area.Width(), area.Height()) || !background_.Make(c.width, c.height)) {
        Release();
        return false;
    }
    hasMask_ = mask != nullptr;
    if (mask) mask_ = *mask;
    // Both copies are taken before the frame is drawn, so neither holds feedback. The background
    // is the whole image, with the lifted pixels then cleared from it.
    NVPaintCopyOut(c, area.left, area.top, pixels_);
    NVPaintCopyOut(c, 0, 0, background_);
    for (int y = 0; y < area.Height(); ++y)
        for (int x = 0; x < area.Width(); ++x)
            if (!hasMask_ || mask_.At(x, y)) background_.Put(area.left + x, area.top + y, false);
    place_ = area;
    floating_ = true;
    // The frame goes into the lifted block, not straight onto the canvas, so that it travels with
    // the selection.
    ToggleFrame();
    NVPaintCopyIn(c, place_.left, place_.top, pixels_, hasMask_ ? &mask_ : nullptr);
    return true;
}

void NVFloatingSelection::ToggleFrame() {
    if (hasMask_) NVPaintMaskFrame(pixels_, mask_);
    else NVPaintBlockDottedFrame(pixels_);
}

bool NVFloatingSelection::Holds(int x, int y) const {
    // The mask counts from the lifted area's corner: with the place's left at 40, column 43 is
    // mask column 3. A press within the rectangle but outside a lasso outline is therefore not on
    // the selection.
    if (!floating_ || !place_.Contains(x, y)) return false;
    return !hasMask_ || mask_.At(x - place_.left, y - place_.top);
}

NVPaintRect NVFloatingSelection::MoveTo(NVPaintCanvas& c, int left, int top) {
    if (!floating_) return {};
    // Restoring the whole background wipes the selection from its former place. The lifted block
    // stays complete, so what hangs over the edge shows again when it is moved back.
    NVPaintCopyIn(c, 0, 0, background_);
    place_ = {left, top, left + pixels_.width, top + pixels_.height};
    NVPaintCopyIn(c, left, top, pixels_, hasMask_ ? &mask_ : nullptr);
    return place_;
}

void NVFloatingSelection::Drop(NVPaintCanvas& c) {
    if (!floating_) return;
    // Toggling again takes the frame out of the block, and copying it to the same place then
    // overwrites the framed pixels on the canvas.
    ToggleFrame();
    NVPaintCopyIn(c, place_.left, place_.top, pixels_, hasMask_ ? &mask_ : nullptr);
    Release();
}

void NVFloatingSelection::Clear(NVPaintCanvas& c) {
    if (!floating_) return;
    NVPaintCopyIn(c, 0, 0, background_);
    Release();
}

void NVFloatingSelection::Release() {
    floating_ = false;
    hasMask_ = false;
    place_ = {};
    pixels_.Make(0, 0);
    background_.Make(0, 0);
    mask_.Make(0, 0);
}

int HF_ImageMarquee(FuncStatus* status, void*) {
    tagNewImageRecord* image = PaintTarget(status);
    if (!image) return 0;
    // Taken once, before the first frame is drawn, so one undo copy covers all the selections and
    // moves of this run.
    SaveUndoBitmap();
    Run r;
    r.image = image;
    double x = 0, y = 0;
    if (Wait(PROMPT_MARQUEE_FIRST, true, false, nullptr, &r, &x, &y, status) != FS_POINT) return 0;
    const int w = image->rect.right - image->rect.left, h = image->rect.bottom - image->rect.top;
    auto startSelecting = [&](double px, double py) {
        PixelAt(image, px, py, &r.anchorX, &r.anchorY);
        ClampToImage(image, &r.anchorX, &r.anchorY);
        // The corner starts on the anchor, so a click without a drag still selects one pixel: (5,
        // 5) gives 5, 5, 6, 6.
        r.cornerX = r.anchorX, r.cornerY = r.anchorY;
        r.framed = false;
        r.moving = false;
    };
    auto finishSelecting = [&]() -> bool {
        if (r.framed) ToggleMarqueeFrame(r);
        r.framed = false;
        return Lift(r, NVMarqueeRect(r.anchorX, r.anchorY, r.cornerX, r.cornerY, w, h), nullptr);
    };
    startSelecting(x, y);
    SaveVisibleExtent(r.extent);
    short end = Wait(PROMPT_MARQUEE_SECOND, false, true, RubMarquee, &r, &x, &y, status);
    RedrawVisibleExtent();
    if (end != FS_POINT) {
        if (r.framed) ToggleMarqueeFrame(r);
        RedrawVisibleExtent();
        return 0;
    }
    if (!finishSelecting()) return 0;
    RedrawVisibleExtent();
    // Each turn waits for a press, then for the release that ends its drag. Clear discards the
    // selection and waits again; any other result that is not a point drops it and ends the
    // command.
    for (;;) {
        end = Wait(PROMPT_WITH_SELECTION, true, false, nullptr, &r, &x, &y, status);
        if (end == CMD_CLEAR) {
            ClearSelection(r);
            continue;
        }
        if (end != FS_POINT) {
            Drop(r, 5);
            break;
        }
        if (!GrabIfOn(r, x, y)) {
            Drop(r, 5);
            // The press that dropped the old selection also serves as the anchor of the next one.
            startSelecting(x, y);
        }
        SaveVisibleExtent(r.extent);
        end = Wait(r.moving ? PROMPT_WITH_SELECTION : PROMPT_MARQUEE_SECOND, false, true, RubMarquee, &r, &x, &y, status);
        RedrawVisibleExtent();
        if (end != FS_POINT) {
            if (r.moving) Drop(r, 0);
            else if (r.framed) ToggleMarqueeFrame(r);
            break;
        }
        if (r.moving) {
            r.moving = false;  // the selection floats at its new place
            continue;
        }
        if (!finishSelecting()) break;
        RedrawVisibleExtent();
    }
    RedrawVisibleExtent();
    return 0;
}

int HF_ImageLasso(FuncStatus* status, void*) {
    tagNewImageRecord* image = PaintTarget(status);
    if (!image) return 0;
    Run r;
    r.image = image;
    double x = 0, y = 0;
    if (Wait(PROMPT_LASSO, true, false, nullptr, &r, &x, &y, status) != FS_POINT) return 0;
    auto startOutline = [&](double px, double py) {
        int ax, ay;
        PixelAt(image, px, py, &ax, &ay);
        ClampToImage(image, &ax, &ay);
        r.outline.assign(1, {ax, ay});
        r.moving = false;
    };
    // The outline becomes the selection; false when the tool must end.
    auto finishOutline = [&]() -> bool {
        EraseLassoTrail(r);
        NVPaintBlock mask;
        NVPaintRect bounds;
        const bool region = NVPaintPolygonMask(r.outline, &mask, &bounds);
        // Without a region, four or more points bring a message and end the tool; fewer count as a
        // click, and the tool goes on with nothing floating.
        if (!region) {
            if (r.outline.size() >= 4) {
                ShowPCMessage(MSG_NO_OUTLINE);
                WholeImageRedraw(image, 5);
                return false;
            }
            return true;  // too few points: nothing is selected
        }
        if (!Lift(r, bounds, &mask)) return false;
        RedrawPaintRect(image, bounds, 0);
        return true;
    };
    startOutline(x, y);
    SaveVisibleExtent(r.extent);
    // RubLasso flips image pixels from the first move on, so the undo copy must exist before this
    // wait.
    SaveUndoBitmap();
    short end = Wait(PROMPT_LASSO, false, true, RubLasso, &r, &x, &y, status);
    if (end != FS_POINT) {
        EraseLassoTrail(r);
        return 0;
    }
    if (!finishOutline()) return 0;
    for (;;) {
        end = Wait(r.sel.Floating() ? PROMPT_WITH_SELECTION : PROMPT_LASSO, true, false, nullptr, &r, &x, &y, status);
        if (end == CMD_CLEAR) {
            ClearSelection(r);
            continue;
        }
        if (end != FS_POINT) {
            Drop(r, 0);
            break;
        }
        if (!GrabIfOn(r, x, y)) {
            Drop(r, 0);
            startOutline(x, y);
        }
        SaveVisibleExtent(r.extent);
        end = Wait(r.moving ? PROMPT_WITH_SELECTION : PROMPT_LASSO_AGAIN, false, true, RubLasso, &r, &x, &y, status);
        if (end != FS_POINT) {
            if (r.moving) Drop(r, 5);
            else EraseLassoTrail(r);
            break;
        }
        if (r.moving) {
            r.moving = false;
            continue;
        }
        if (!finishOutline()) break;
    }
    RedrawVisibleExtent();
    return 0;
}
