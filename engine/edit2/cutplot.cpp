/*
 * Turns the current drawing into a cut job and sends it over a DDE link. SetPanelDefaultInfo
 * divides a panel into strips and tiles to suit the usable media; ConvertToPanelInfoFormat does so
 * for a stored panel object and adds its copies, orientation and origin. NVBuildCutJob collects
 * the visible leaves in the wanted colours, flattens them once, then walks the tiles, clipping
 * each shape and mapping it to plotter units. NVSendCutJob sends the serialized job in chunks, and
 * DoCutPlot runs these two in turn. Media size and options come from the local environment's panel
 * set-up record, which may be absent.
 */
#include "engine/edit2/cutplot.h"
#include "engine/common/common.h"
#include "engine/common/queueproto.h"
#include "engine/resources/resids.h"
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <array>
#include <cstring>

namespace {
constexpr double kLargest = 1.0e7;  // a panel beyond this is no artwork
constexpr double kFlatness = 0.0005;  // inches: well under a plotter step
constexpr DWORD kChunkBytes = 512 * 1024;

// Null without an environment or a record; the callers then work with no media size and all
// options off.
PanelSetupRecord* Record() { return _gLocalEnv ? _gLocalEnv->panelSetup : nullptr; }

// The usable media of the document's set-up record.
void UsableMedia(double* length, double* width, bool* useOverlap) {
    const PanelSetupRecord* r = Record();
    double l = r ? r->mediaX1 - r->mediaX0 : 0, w = r ? r->mediaY1 - r->mediaY0 : 0;
    // The margin is lost at both ends of each direction, hence twice.
    if (r && r->useDeviceMargin) {
        l -= 2 * r->deviceMargin;
        w -= 2 * r->deviceMargin;
    }
    *length = l;
    *width = w;
    *useOverlap = r && r->useOverlap;
}

// Pieces of equal size, the last the remainder: how many of `size` a length needs.
int Pieces(double length, double size, int most) {
    // A size that is zero, negative or not a number gives one piece, so unknown media means an
    // undivided panel.
    if (!(size > 0) || !(length > size)) return 1;
    // The small deduction keeps a rounding error from adding a piece: 30 by 10 stays 3 even if the
    // quotient comes out a hair above, while 25 by 10 gives 3.
    double n = std::ceil(length / size - 1e-9);
    return n > most ? most : static_cast<int>(n);
}
}  // namespace

void SetPanelDefaultInfo(PanelInfo* p, double cx, double cy, double hw, double hh, double) {
    if (!p || !p->grid) return;
    PanelGridView g = GridOf(*p);
    // Cleared first, because the last strip's height and each strip's last tile width are not
    // stored below and stay zero.
    std::memset(g.bytes, 0, NV_GRID_BYTES);
    // Centre and size must be finite and within the limit. Otherwise the panel becomes a
    // zero-sized one with a single tile that is not selected.
    bool usable = std::isfinite(cx) && std::isfinite(cy) && std::isfinite(hw) && std::isfinite(hh) &&
                  std::fabs(cx) + hw < kLargest && std::fabs(cy) + hh < kLargest;
    p->centerX = usable ? cx : 0;
    p->centerY = usable ? cy : 0;
    p->halfWidth = usable ? hw : 0;
    p->halfHeight = usable ? hh : 0;
    double length, width;
    bool overlap;
    UsableMedia(&length, &width, &overlap);
    // Margin and overlap use up media on each tile. With media 24 wide and 0.5 for each, 23
    // remain, so a panel 50 high takes three strips: two of 23 and a remainder of 4.
    double extra = p->tileMargin + (overlap ? p->overlap : 0);
    int strips = Pieces(2 * p->halfHeight, width - extra, NV_GRID_ROWS);
    int tiles = Pieces(2 * p->halfWidth, length - extra, NV_GRID_MAX_TILES);
    // The second value matters when the number of strips was capped: the strips then grow past the
    // media width so that the permitted number still covers the panel. Tile widths follow the same
    // rule.
    double stripHeight = strips > 1 ? std::max(width - extra, 2 * p->halfHeight / double(NV_GRID_ROWS)) : 0;
    double tileWidth = tiles > 1 ? std::max(length - extra, 2 * p->halfWidth / double(NV_GRID_MAX_TILES)) : 0;
    p->stripCount = static_cast<int16_t>(strips);
    for (int s = 0; s < strips; ++s) {
        if (s < strips - 1) g.SetStoredHeight(s, stripHeight);
        g.SetTileCount(s, static_cast<int16_t>(tiles));
        g.SetTick(s, 1);
        // Tiles count from 1, strips from 0.
        for (int t = 1; t <= tiles; ++t) {
            g.SetTileSelected(s, t, usable);
            if (t < tiles) g.SetStoredWidth(s, t, tileWidth);
        }
    }
}

// Does nothing for an object without panel settings. The defaults are set first, from the object's
// extent; the stored settings then fill in the rest.
void ConvertToPanelInfoFormat(int32_t panelObject, PanelInfo* p) {
    DrawingDatabase* db = NVGetCurrentDrawing();
    const PanelSettingsData* s = db ? db->PanelSettings(panelObject) : nullptr;
    if (!s || !p) return;
    NVExtent x = db->EntityExtent(panelObject);
    SetPanelDefaultInfo(p, (x.xmin + x.xmax) / 2, (x.ymin + x.ymax) / 2, (x.xmax - x.xmin) / 2, (x.ymax - x.ymin) / 2, 0);
    int16_t copies;
    float ox, oy;
    // Copied byte by byte because the offsets are not all aligned for their types; 46 is no
    // multiple of 4.
    std::memcpy(&copies, s->bytes + 16, 2);
    std::memcpy(&ox, s->bytes + 46, 4);
    std::memcpy(&oy, s->bytes + 50, 4);
    p->copies = copies < 1 ? 1 : copies;
    p->mirror = (s->bytes[14] & kPanelMirror) != 0;
    p->rotate = (s->bytes[14] & kPanelRotate) != 0;
    // A negative or non-finite origin counts as 0.
    p->originX = std::isfinite(ox) && ox > 0 ? ox : 0;
    p->originY = std::isfinite(oy) && oy > 0 ? oy : 0;
}

// ---- building the job --------------------------------------------------------------------------------
namespace {
// A flattened object in drawing coordinates, built once and reused for each tile. Its box decides
// whether a tile can skip it or take it without clipping.
struct Shape {
    int colour;  // index into the job's colours
    std::vector<NVPolyline> lines;
    NVExtent box;
};

// Leaves of an object (a group's members, at any depth) that are output in one of the colours.
void CollectLeaves(const DrawingDatabase& db, int32_t e, const std::vector<uint16_t>& ids, int32_t includeAll,
                   int commonColour, std::vector<std::pair<int32_t, int>>& out, int depth = 0) {
    const ListEntry& r = db.Entry(e);
    // The depth limit ends the recursion for groups nested beyond 64 levels.
    if (depth > 64 || r.type == kEntImage) return;
    if (r.type == kEntCompound && !includeAll && ((r.subtype & 15) == 7 || (r.subtype & 15) == 8)) return;
    if (r.type == kEntGroup) {
        // The group's own layer and colour are not looked at; each member is judged by its own.
        for (int32_t m : db.ChainMembers(r.ownChain)) CollectLeaves(db, m, ids, includeAll, commonColour, out, depth + 1);
        return;
    }
    if (db.LayerStatus(db.LayerOfEntity(e)) == kLayerHidden) return;
    int colour = commonColour;
    // A negative commonColour means the object's own colour is looked up: with ids 5 and 9, an
    // object of colour 9 gets index 1, and one of colour 7 is left out. Otherwise the given index
    // applies whatever the object's colour.
    if (colour < 0) {
        auto it = std::find(ids.begin(), ids.end(), r.colorId);
        if (it == ids.end()) return;
        colour = static_cast<int>(it - ids.begin());
    }
    out.push_back({e, colour});
}

// Lines across the closed polylines at the spacing and angle, inside by the even-odd rule.
void Hatch(const std::vector<NVPolyline>& lines, double spacing, double angle, std::vector<NVPolyline>& out) {
    if (!(spacing > 0)) return;
    // Turning the points by the negative angle makes the hatch lines horizontal, so each is just
    // one y value.
    double c = std::cos(-angle), s = std::sin(-angle);
    // All edges are gathered before anything is added to out, which is why the caller may pass the
    // same vector for lines and out.
    std::vector<std::pair<NVPoint, NVPoint>> edges;
    double lo = 1e300, hi = -1e300;
    for (const NVPolyline& l : lines) {
        if (!l.closed || l.points.size() < 3) continue;
        for (size_t i = 0; i < l.points.size(); ++i) {
            const NVPoint& a = l.points[i];
            const NVPoint& b = l.points[(i + 1) % l.points.size()];
            NVPoint ra{a.x * c - a.y * s, a.x * s + a.y * c}, rb{b.x * c - b.y * s, b.x * s + b.y * c};
            edges.push_back({ra, rb});
            lo = std::min({lo, ra.y, rb.y});
            hi = std::max({hi, ra.y, rb.y});
        }
    }
    // Spacing so fine that it needs over 100000 lines gives no hatch at all.
    if (edges.empty() || (hi - lo) / spacing > 100000) return;
    // The lines lie half a spacing off the multiples of the spacing, counted from the origin and
    // not from the shape, so shapes side by side share them. With lo 0.3 and spacing 1 they run at
    // 0.5, 1.5 and so on.
    for (double y = std::floor(lo / spacing) * spacing + spacing / 2; y < hi; y += spacing) {
        std::vector<double> xs;
        // An edge counts when exactly one end is at or below y. A corner shared by two edges is
        // thus not counted twice on the way through, and a horizontal edge never counts, which
        // also rules out a division by zero.
        for (const auto& [a, b] : edges)
            if ((a.y <= y) != (b.y <= y)) xs.push_back(a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y));
        std::sort(xs.begin(), xs.end());
        // Crossings pair up as entry and exit: 1, 4, 6, 9 gives 1 to 4 and 6 to 9, leaving the
        // hole between 4 and 6 empty.
        for (size_t i = 0; i + 1 < xs.size(); i += 2) {
            NVPolyline seg;
            // Turns the ends back by the positive angle into drawing coordinates.
            for (double x : {xs[i], xs[i + 1]}) seg.points.push_back({x * c + y * s, -x * s + y * c});
            out.push_back(seg);
        }
    }
}

// Clips a polyline to the rectangle; the pieces inside, each as its own polyline.
void Clip(const NVPolyline& l, double x1, double y1, double x2, double y2, std::vector<std::vector<NVPoint>>& out) {
    std::vector<NVPoint> pts = l.points;
    if (l.closed && pts.size() > 2 && !(pts.front() == pts.back())) pts.push_back(pts.front());
    std::vector<NVPoint> cur;
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        NVPoint a = pts[i], b = pts[i + 1];
        double t0 = 0, t1 = 1, dx = b.x - a.x, dy = b.y - a.y;
        bool visible = true;
        // Each pair is one side of the rectangle, narrowing t0 to t1, the part of the segment
        // inside. For x from -5 to 15 and sides at 0 and 10, t0 becomes 0.25 and t1 0.75, which
        // gives x 0 and 10.
        for (auto [p, q] : {std::pair{-dx, a.x - x1}, std::pair{dx, x2 - a.x}, std::pair{-dy, a.y - y1}, std::pair{dy, y2 - a.y}}) {
            if (p == 0) {
                // The segment runs parallel to this side and lies beyond it.
                if (q < 0) visible = false;
            } else {
                double r = q / p;
                if (p < 0) t0 = std::max(t0, r);
                else t1 = std::min(t1, r);
            }
        }
        if (!visible || t0 > t1) {
            if (cur.size() > 1) out.push_back(std::move(cur));
            cur.clear();
            continue;
        }
        NVPoint s{a.x + t0 * dx, a.y + t0 * dy}, e{a.x + t1 * dx, a.y + t1 * dy};
        // A t0 above 0 means the line enters the rectangle within this segment, so a new piece
        // starts at the entry point.
        if (cur.empty() || t0 > 0) {
            if (cur.size() > 1) out.push_back(std::move(cur));
            cur = {s};
        }
        cur.push_back(e);
        // The line leaves the rectangle here, so the piece ends at the exit point.
        if (t1 < 1) {
            out.push_back(std::move(cur));
            cur.clear();
        }
    }
    if (cur.size() > 1) out.push_back(std::move(cur));
}

int32_t Units(double inches) {
    double v = inches * kPlotterUnitsPerInch;
    // The cast cuts towards zero, so the half is added away from zero: -2.6 becomes -3.1 and then
    // -3.
    return static_cast<int32_t>(v >= 0 ? v + 0.5 : v - 0.5);
}

// Places a tile's point on the media: a quarter turn clockwise about the tile's lower-left corner,
// a flip top to bottom within the placed tile, then its place and the job's origin.
struct TileMap {
    double x1, y1, x2, y2, mx, my, ox, oy;
    bool rotate, mirror;
    NVPoint operator()(NVPoint p) const {
        double u = p.x - x1, v = p.y - y1, w = x2 - x1, h = y2 - y1;
        // For a tile 4 wide and 2 high, the corner (0,0) goes to (0,4) and (4,0) to (0,0). Width
        // and height swap, so that the flip below uses the height of the turned tile.
        if (rotate) {
            double nu = v, nv = w - u;
            u = nu, v = nv;
            std::swap(w, h);
        }
        if (mirror) v = h - v;
        return {mx + ox + u, my + oy + v};
    }
};

void AddRect(QueueJob& job, int colour, double x1, double y1, double x2, double y2) {
    QueueCut cut;
    cut.colour = static_cast<uint16_t>(colour);
    // The first corner is repeated at the end to close the rectangle.
    for (NVPoint p : {NVPoint{x1, y1}, NVPoint{x2, y1}, NVPoint{x2, y2}, NVPoint{x1, y2}, NVPoint{x1, y1}}) {
        cut.xy.push_back(Units(p.x));
        cut.xy.push_back(Units(p.y));
    }
    job.paths.push_back(std::move(cut));
}
}  // namespace

// Returns false, with job untouched, when there is no drawing, panel grid, colour list or header.
// True does not mean there is something to cut: a job without paths also succeeds.
bool NVBuildCutJob(PanelInfo* panel, const uint16_t* colorIds, int count, int16_t cutToMode, int32_t allColors,
                   const char* setupName, const JobHeader* header, QueueJob* job) {
    DrawingDatabase* db = NVGetCurrentDrawing();
    const PanelSetupRecord* r = Record();
    if (!db || !panel || !panel->grid || !colorIds || count <= 0 || !header) return false;
    *job = QueueJob{};
    job->header = *header;
    job->setup = setupName ? setupName : "";
    job->cutToMode = cutToMode;
    job->allColors = static_cast<int16_t>(allColors != 0);
    job->fillPlot = static_cast<int16_t>(r && r->fillPlotSwitch);
    std::vector<uint16_t> ids(colorIds, colorIds + count);
    // Colours kept for cutting are never plotted: a fill plot leaves them out.
    if (job->fillPlot)
        for (uint16_t& id : ids)
            if (db->Entry(db->ColorLayerById(id)).flags2 & kFlag2CutOnly) id = 0;
    // A blanked id keeps its entry, so that a shape's colour index points to the same place in ids
    // and in job->colours.
    for (uint16_t id : ids) {
        char name[64] = "";
        GetColorInfoByColorID(id, nullptr, name);
        job->colours.push_back({id, name});
    }
    int32_t includeAll = r ? r->includeAll : 0;
    std::vector<std::pair<int32_t, int>> leaves;
    for (int32_t e : db->ChainMembers(db->DrawingLayerHead())) CollectLeaves(*db, e, ids, includeAll, -1, leaves);
    // Objects of the common chain go out under colour index 0, whatever their own colour.
    for (int32_t e : db->ChainMembers(kHeadCommon)) CollectLeaves(*db, e, ids, includeAll, 0, leaves);

    std::vector<Shape> shapes;
    shapes.reserve(leaves.size());
    for (auto [e, colour] : leaves) {
        NVOutline outline;
        if (!db->Outline(e, outline)) continue;
        Shape s{colour, FlattenOutline(outline, kFlatness), db->EntityExtent(e)};
        // The hatch lines are added to the outline's own lines, so both are plotted.
        if (job->fillPlot && r && db->RenderInfo(e).filled) Hatch(s.lines, r->plotSpacing, r->plotAngle, s.lines);
        shapes.push_back(std::move(s));
    }

    NVPlacementSetup setup;
    double length, width;
    bool overlap;
    UsableMedia(&length, &width, &overlap);
    setup.mediaWidth = width;
    setup.originY = panel->originY;
    setup.copies = panel->copies < 1 ? 1 : panel->copies;
    setup.rotate = panel->rotate != 0;
    setup.useOverlap = overlap;
    NVPlacementSums sums;
    bool frames = r && r->cutCheck402, weed = r && r->optionCheck6, innerFirst = r && r->cutCheck403,
         byPosition = r && r->optionCheck9;
    double weedDistance = r ? r->optionValue4 : 0;
    double end = 0;
    // Called for each placed tile. One that is not drawn adds no paths and does not move end.
    NVWalkTiles(*panel, setup, sums, 1, [&](const NVPlacedTile& t) {
        if (!t.drawn) return;
        TileMap map{t.x1, t.y1, t.x2, t.y2, t.mediaX, t.mediaY, panel->originX, panel->originY, setup.rotate,
                    panel->mirror != 0};
        // Marks where this tile's paths begin, so that the sort below orders them within the tile
        // and leaves earlier tiles alone.
        size_t first = job->paths.size();
        for (const Shape& s : shapes) {
            if (s.box.xmax < t.x1 || s.box.xmin > t.x2 || s.box.ymax < t.y1 || s.box.ymin > t.y2) continue;
            // A box that just touches the tile's edges still counts as inside. A fill plot takes
            // the clipping path regardless.
            bool inside = s.box.xmin >= t.x1 && s.box.xmax <= t.x2 && s.box.ymin >= t.y1 && s.box.ymax <= t.y2 && !job->fillPlot;
            for (const NVPolyline& l : s.lines) {
                if (inside) {
                    // Wholly inside the tile: no clipping.
                    QueueCut cut;
                    cut.colour = static_cast<uint16_t>(s.colour);
                    cut.xy.reserve(l.points.size() * 2 + 2);
                    auto put = [&](NVPoint p) {
                        NVPoint m = map(p);
                        cut.xy.push_back(Units(m.x));
                        cut.xy.push_back(Units(m.y));
                    };
                    for (NVPoint p : l.points) put(p);
                    // A closed line gets its first point again at the end, unless it already
                    // finishes there.
                    if (l.closed && l.points.size() > 2 && !(l.points.front() == l.points.back())) put(l.points.front());
                    job->paths.push_back(std::move(cut));
                    continue;
                }
                std::vector<std::vector<NVPoint>> pieces;
                Clip(l, t.x1, t.y1, t.x2, t.y2, pieces);
                for (const auto& piece : pieces) {
                    QueueCut cut;
                    cut.colour = static_cast<uint16_t>(s.colour);
                    cut.xy.reserve(piece.size() * 2);
                    for (NVPoint p : piece) {
                        NVPoint m = map(p);
                        cut.xy.push_back(Units(m.x));
                        cut.xy.push_back(Units(m.y));
                    }
                    job->paths.push_back(std::move(cut));
                }
            }
        }
        // Gives the left edge, the box area and the colour. The area is multiplied as doubles,
        // since the product of two 32-bit lengths could overflow.
        auto box = [](const QueueCut& c) {
            int32_t x0 = c.xy[0], x1 = c.xy[0], y0 = c.xy[1], y1 = c.xy[1];
            for (size_t i = 0; i < c.xy.size(); i += 2) {
                x0 = std::min(x0, c.xy[i]), x1 = std::max(x1, c.xy[i]);
                y0 = std::min(y0, c.xy[i + 1]), y1 = std::max(y1, c.xy[i + 1]);
            }
            return std::array<double, 3>{double(x0), double(x1 - x0) * double(y1 - y0), double(c.colour)};
        };
        if (innerFirst || byPosition)
            std::stable_sort(job->paths.begin() + first, job->paths.end(), [&](const QueueCut& a, const QueueCut& b) {
                auto ba = box(a), bb = box(b);
                // Colour comes first, so paths of one colour stay together. Within it the smaller
                // box goes first if innerFirst is set, so a hole of area 400 precedes its outline
                // of 900; otherwise the leftmost goes first. The stable sort keeps drawing order
                // for equals.
                if (ba[2] != bb[2]) return ba[2] < bb[2];
                return innerFirst ? ba[1] < bb[1] : ba[0] < bb[0];
            });
        NVPoint lo = map({t.x1, t.y1}), hi = map({t.x2, t.y2});
        // A turn or flip can exchange the corners: the turned 4 by 2 tile has its lower-left
        // corner mapped to (0,4) and its upper-right to (2,0).
        double x1 = std::min(lo.x, hi.x), x2 = std::max(lo.x, hi.x), y1 = std::min(lo.y, hi.y), y2 = std::max(lo.y, hi.y);
        // Added after the sort, so the frame and the outer rectangle follow the tile's artwork
        // whatever their size.
        if (frames) AddRect(*job, 0, x1, y1, x2, y2);
        if (weed && weedDistance > 0) AddRect(*job, 0, x1 - weedDistance, y1 - weedDistance, x2 + weedDistance, y2 + weedDistance);
        // The farthest edge of a drawn tile along the media; the outer rectangle's extra distance
        // is not included.
        end = std::max(end, x2);
    });
    // Past the job: the head parks beyond it, so that the next job starts on fresh media.
    if (r && (r->cutPlotCheck400 || r->optionCheck8)) {
        QueueCut park;
        // A path of a single point. With end at 30 and an optionValue5 of 2 it lies at 32 inches,
        // or at 30 if optionCheck8 is off; a negative value adds nothing.
        park.xy = {Units(end + (r->optionCheck8 ? std::max(0.0, r->optionValue5) : 0)), 0};
        job->paths.push_back(std::move(park));
    }
    return true;
}

// Returns 1 once JobEnd was accepted. Each failure shows its message and returns 0.
int NVSendCutJob(const QueueJob& job) {
    TDDEObject* link = gDDEPtr();
    std::vector<unsigned char> bytes = SerializeQueueJob(job);
    // Always returns 0, so a failing step can report and leave in one statement. The link's own
    // error text is fetched only for a refusal.
    auto gone = [link](int id) {
        char text[512] = "", format[256] = "";
        GetResString(id, format, sizeof format);
        std::string why = id == NV_STR_QUEUE_REFUSED ? link->LastError() : std::string();
        std::snprintf(text, sizeof text, format, why.c_str());
        NVMessageBox(text, MB_OK | MB_ICONWARNING | MB_TASKMODAL);
        return 0;
    };
    if (!link->Connect(true)) return gone(NV_STR_QUEUE_NOT_STARTED);
    if (!link->Execute("JobBegin\t" + std::to_string(bytes.size()))) return gone(NV_STR_QUEUE_GONE);
    for (size_t at = 0; at < bytes.size(); at += kChunkBytes) {
        // Between chunks the program goes on: its timers, and a press of Stop.
        MSG m;
        while (::PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
            // The quit message was taken off the queue here, so it is posted again for the
            // program's main loop. The break leaves only this pump; sending goes on.
            if (m.message == WM_QUIT) {
                ::PostQuitMessage(static_cast<int>(m.wParam));
                break;
            }
            ::TranslateMessage(&m);
            ::DispatchMessageA(&m);
        }
        // Tested after the pump and before each chunk, so a stop that arrives while messages are
        // dispatched takes effect before more data goes out.
        if (CutStatusIdle()) {
            link->Execute("JobAbort");
            return gone(NV_STR_QUEUE_STOPPED);
        }
        // The last chunk is the remainder: 1200000 bytes go as 524288, 524288 and 151424.
        DWORD n = static_cast<DWORD>(std::min<size_t>(kChunkBytes, bytes.size() - at));
        if (!link->Poke("JobData", bytes.data() + at, n)) return gone(NV_STR_QUEUE_GONE);
    }
    // If the link still stands after a failed JobEnd, the job was refused; otherwise the
    // connection was lost.
    if (!link->Execute("JobEnd")) return gone(link->Connected() ? NV_STR_QUEUE_REFUSED : NV_STR_QUEUE_GONE);
    return 1;
}

// Returns 0 without a message when the job cannot be built; failures while sending are reported by
// NVSendCutJob.
int DoCutPlot(PanelInfo* panel, const uint16_t* colorIds, int count, int16_t cutToMode, int32_t allColors,
              const char* setupName, JobHeader* header) {
    QueueJob job;
    if (!NVBuildCutJob(panel, colorIds, count, cutToMode, allColors, setupName, header, &job)) return 0;
    return NVSendCutJob(job);
}

// Drops the present link first, so that Connect makes a new one. The parameters are not used.
int ReConnect(HWND, int, int, int) {
    gDDEPtr()->TDDEDisconnect(0);
    return gDDEPtr()->Connect(true) ? 1 : 0;
}
