// Transforms of every kind of entity: the shape afterwards is the transformed shape, and each kind keeps
// its kind where it can hold the transform.
#include "engine/edit2/xform.h"
#include "engine/common/geometry.h"
#include "engine/edit2/entcopy.h"
#include "engine/common/outline.h"
#include <gtest/gtest.h>
#include <cmath>
#include <functional>
#include <string>

namespace {


// How far the two outlines lie from each other at most (both ways).
double Gap(const NVOutline& a, const NVOutline& b) {
    // Both outlines are turned into polylines with a tolerance of 1e-4, and the vertices of one
    // are then measured against the lines of the other. Two outlines without points give 0.
    auto la = FlattenOutline(a, 1e-4), lb = FlattenOutline(b, 1e-4);
    double worst = 0;
    for (const auto& l : la)
        for (const NVPoint& p : l.points) worst = std::fmax(worst, DistanceToPolylines(lb, p.x, p.y));
    // The second direction is needed because a part present only in b would go unnoticed
    // otherwise: each point of a could still lie on b, and the first loop alone would report 0.
    for (const auto& l : lb)
        for (const NVPoint& p : l.points) worst = std::fmax(worst, DistanceToPolylines(la, p.x, p.y));
    return worst;
}

// The outline is taken by value, so the caller's stays as it was. Moving the control points is
// enough, because an affine map of a Bézier curve is the Bézier curve of the mapped points.
NVOutline Mapped(NVOutline o, const NVAffine& m) {
    for (auto& p : o) {
        p.start = m.Apply(p.start);
        for (auto& s : p.segs) s.c1 = m.Apply(s.c1), s.c2 = m.Apply(s.c2), s.p = m.Apply(s.p);
    }
    return o;
}

// Three corners follow the start point; the closed flag supplies the fourth side back to (x, y).
NVOutline Square(double x, double y, double size) {
    NVOutlinePath p;
    p.start = {x, y};
    for (NVPoint q : {NVPoint{x + size, y}, NVPoint{x + size, y + size}, NVPoint{x, y + size}}) {
        NVOutlineSeg s;
        s.p = q;
        p.segs.push_back(s);
    }
    p.closed = true;
    return {p};
}

// One row of the table test below. make stores an entity in the given database and returns its id,
// where 0 means that nothing was stored. expect is indexed in step with kMaps, so a map added
// there needs one more letter in every row.
struct Maker {
    const char* name;
    std::function<int32_t(DrawingDatabase&)> make;
    // For each map of kMaps: k keeps its kind, p becomes a path, s is left as it was.
    const char* expect;
};

// A shear with determinant 1 * 1 - 0 * 0.5 = 1: areas stay the same, but right angles are lost.
const NVAffine kSlant{1, 0, 0.5, 1, 0, 0};
// The order is move, turn, mirror, even scaling, uneven scaling and slant, and the letters in
// Maker::expect rely on it. The turn is about (1, 2) and not the origin, so a map that ignores its
// centre would show up as a gap.
const NVAffine kMaps[] = {
    NVAffine::Translation(1.5, -2),
    NVAffine::Rotation(37 * NV_PI / 180, 1, 2),
    NVAffine::MirrorHorizontal(3),
    NVAffine::Scaling(2, 2, 0, 0),
    NVAffine::Scaling(2, 0.5, 1, 1),
    kSlant,
};

// Ellipses and polygons remain what they are under all six maps, so the oval and polygon rows are
// k throughout. The other rows differ where a map bends right angles, mirrors letters or stretches
// something that has no record for it.
const Maker kMakers[] = {
    {"oval", [](DrawingDatabase& db) { int32_t e = 0; db.StoreOval(1, 1, 1, 0.5, 20, 1, 0, &e); return e; }, "kkkkkk"},
    {"box", [](DrawingDatabase& db) {
         // Uneven scaling along the axes leaves the corners of this upright box square, so only
         // the slant forces a path.
         BoxData b; b.cx = 2, b.cy = 1, b.hw = 1, b.hh = 0.5, b.hc = 0.2, b.vc = 0.1, b.style = 1;
         int32_t e = 0; db.StoreBox(b, 1, 0, &e); return e; }, "kkkkkp"},
    {"turned box", [](DrawingDatabase& db) {
         // At 30 degrees the side directions are (0.866, 0.5) and (-0.5, 0.866). Scaled by 2 and
         // 0.5 they become (1.732, 0.25) and (-1, 0.433), whose dot product is about -1.62 and not
         // 0. The corners are no longer square, so uneven scaling gives a path here as well.
         BoxData b; b.cx = 2, b.cy = 1, b.hw = 1, b.hh = 0.5, b.angle = 30;
         int32_t e = 0; db.StoreBox(b, 1, 0, &e); return e; }, "kkkkpp"},
    {"polygon", [](DrawingDatabase& db) {
         int32_t e = 0; db.StorePolygon({{0, 0}, {2, 0}, {1, 1.5}}, 1, 0, &e); return e; }, "kkkkkk"},
    {"path with an arc", [](DrawingDatabase& db) {
         // The arc has centre (2, 1) and radius 1 and sweeps 180 degrees from -90, so it leaves
         // from (2, 0), where the line ends, and arrives at (2, 2). The k under uneven scaling
         // speaks for the compound as a whole; its arc segment may be replaced, as a later test
         // shows.
         int32_t c = 0, p = 0;
         db.StoreCompound(0, 0, &c, &p);
         db.StoreMoveTo(p, 0, 0, true, nullptr);
         db.StoreLineTo(p, 2, 0, nullptr);
         db.StoreArcTo(p, 2, 1, 1, -90, 180, nullptr);
         db.StoreCurveTo(p, 1, 3, 0, 2, 0, 1, nullptr);
         return c; }, "kkkkkk"},
    {"text with an outline", [](DrawingDatabase& db) {
         // The stored outline gives the mirror, the uneven scaling and the slant something to turn
         // into a path.
         TextData t; t.x = 1, t.y = 1, t.size = 1, t.text = "A", t.outline = Square(1, 1, 1);
         int32_t e = 0; db.StoreText(t, 1, 0, &e); return e; }, "kkpkpp"},
    {"text without an outline", [](DrawingDatabase& db) {
         // Without an outline there is nothing to make a path from, so the same three maps leave
         // the text alone.
         TextData t; t.x = 1, t.y = 1, t.size = 1, t.text = "AB";
         int32_t e = 0; db.StoreText(t, 1, 0, &e); return e; }, "kkskss"},
    {"image", [](DrawingDatabase& db) {
         // An image can be stretched unevenly but neither mirrored nor slanted, and it has no path
         // to fall back on.
         ImageData im; im.cx = 2, im.cy = 2, im.hw = 1, im.hh = 0.5;
         int32_t e = 0; db.StoreImage(im, 0, &e); return e; }, "kkskks"},
    {"group", [](DrawingDatabase& db) {
         // Both members can hold all six maps, so the group keeps its id and kind throughout.
         int32_t a = 0, b = 0, g = 0;
         db.StoreOval(0, 0, 1, 1, 0, 1, 0, &a);
         db.StorePolygon({{2, 0}, {3, 0}, {3, 1}}, 1, 0, &b);
         db.GroupEntities({a, b}, &g);
         return g; }, "kkkkkk"},
};

TEST(Transform, EveryKindTakesEveryMapAsFarAsItCanHoldIt) {
    for (const Maker& maker : kMakers) {
        for (size_t i = 0; i < std::size(kMaps); ++i) {
            SCOPED_TRACE(std::string(maker.name) + ", map " + std::to_string(i));
            DrawingDatabase db;
            db.StoreColorLayer(RGBColor{0, 0, 0}, "Black");
            int32_t e = maker.make(db);
            ASSERT_NE(e, 0);
            // Selecting the entity beforehand makes it possible to check that a path made from it
            // is selected in its place.
            db.InsertSelection(e);
            // Only the low four bits of subtype are compared; the mask keeps the higher ones out
            // of the check.
            const uint8_t type = db.Entry(e).type, subtype = db.Entry(e).subtype & 15;
            NVOutline before;
            ASSERT_TRUE(db.Outline(e, before));

            NVTransformReport report;
            int32_t now = 0;
            // The result 0 also covers an entity that was skipped, so the report has to be read to
            // tell the cases apart. now receives the id that is valid afterwards, which differs
            // from e when a path was made.
            ASSERT_EQ(NVTransformEntity(db, e, kMaps[i], &report, &now), 0);
            NVOutline after;
            ASSERT_TRUE(db.Outline(now, after));
            char want = maker.expect[i];
            if (want == 's') {
                EXPECT_EQ(report.skipped, 1);
                EXPECT_EQ(now, e);
                EXPECT_LT(Gap(after, before), 1e-9);
                continue;
            }
            // Curves are drawn from quarter-circle Béziers, which are off the true ellipse by about
            // 3e-4 of the radius: a mapped approximation and the approximation of the mapped oval differ
            // by about that much.
            EXPECT_LT(Gap(after, Mapped(before, kMaps[i])), 1e-3);
            EXPECT_EQ(report.skipped, 0);
            EXPECT_EQ(report.converted, want == 'p' ? 1 : 0);
            // The id itself must survive here, so that whatever refers to the entity still finds
            // it.
            if (want == 'k') {
                EXPECT_EQ(now, e);
                EXPECT_EQ(db.Entry(now).type, type);
                EXPECT_EQ(db.Entry(now).subtype & 15, subtype);
            } else {
                EXPECT_EQ(db.Entry(now).type, kEntCompound);
                EXPECT_EQ(db.Entry(now).subtype & 15, kSubPath);
                // The old id may be dead or in use again for an entry of another type; either is
                // accepted, but the original entity must be gone.
                EXPECT_FALSE(db.IsLive(e) && db.Entry(e).type == type);
                EXPECT_TRUE(db.IsSelected(now)) << "the path takes the object's place in the selection";
            }
            // The extent kept with the object follows it.
            NVExtent x = OutlineExtent(after), cached = db.EntityExtent(now);
            // The stored extent is compared with one worked out anew from the outline, so a
            // transform that forgets to refresh it fails here.
            EXPECT_NEAR(cached.xmin, x.xmin, 1e-9);
            EXPECT_NEAR(cached.ymax, x.ymax, 1e-9);
        }
    }
}

// Kerning, size offsets and the arc's radius are lengths of the text: they grow with it, and the
// arc's start turns with it, so the letters stand where the map puts them.
TEST(Transform, ATextTakesItsOwnLengthsAlong) {
    DrawingDatabase db;
    db.StoreColorLayer(RGBColor{0, 0, 0}, "Black");
    TextData t;
    t.x = 1, t.y = 1, t.size = 1, t.lineSpacing = 1.2, t.text = "AB", t.arcRadius = 3, t.arcStart = 100;
    t.chars = {{0, 0, 0.25f, 0.5f, 10}, {0, 0, 0, 0, 0}};
    t.outline = Square(1, 1, 1);
    int32_t e = 0;
    ASSERT_EQ(db.StoreText(t, 1, 0, &e), 0);
    NVTransformReport report;
    int32_t now = 0;
    NVAffine m = NVAffine::Rotation(30 * NV_PI / 180, 0, 0);
    NVAffine scale = NVAffine::Scaling(2, 2, 0, 0);
    // Scaling by 2 comes first and takes the size from 1 to 2 and the arc radius from 3 to 6. The
    // turn that follows adds 30 degrees to the text angle and moves the arc's start from 100 to
    // 130.
    ASSERT_EQ(NVTransformEntity(db, e, scale, &report, &now), 0);
    ASSERT_EQ(NVTransformEntity(db, now, m, &report, &now), 0);
    const auto* n = std::get_if<TextData>(db.Data(now));
    ASSERT_NE(n, nullptr);
    EXPECT_DOUBLE_EQ(n->size, 2);
    EXPECT_DOUBLE_EQ(n->arcRadius, 6);
    EXPECT_NEAR(n->arcStart, 130, 1e-9);
    EXPECT_NEAR(n->angle, 30, 1e-9);
    // Kerning goes from 0.25 to 0.5 and the size offset from 0.5 to 1, both doubled by the
    // scaling. The letter's own angle offset stays at 10, since the turn is already carried by the
    // angle of the text.
    EXPECT_FLOAT_EQ(n->chars[0].kerning, 0.5f);
    EXPECT_FLOAT_EQ(n->chars[0].sizeOffset, 1.0f);
    EXPECT_DOUBLE_EQ(n->chars[0].angleOffset, 10);
}

// Builds a quarter of the unit circle from (1, 0), applies the map and counts the arc segments
// that remain in the path, which is 1 or 0.
TEST(Transform, ArcsStayArcsOnlyWhileTheMapKeepsCircles) {
    auto arcsAfter = [](const NVAffine& m) {
        DrawingDatabase db;
        db.StoreColorLayer(RGBColor{0, 0, 0}, "Black");
        int32_t c = 0, p = 0, arc = 0;
        db.StoreCompound(0, 0, &c, &p);
        db.StoreMoveTo(p, 1, 0, false, nullptr);
        db.StoreArcTo(p, 0, 0, 1, 0, 90, &arc);
        EXPECT_EQ(NVTransformEntity(db, c, m, nullptr), 0);
        int arcs = 0;
        for (int32_t s : db.ChainMembers(db.Entry(p).ownChain)) {
            if (db.Entry(s).type != kEntArcSeg) continue;
            ++arcs;
            // v[4] is the sweep, stored as 90. A negative determinant means that the map reverses
            // orientation, so the sweep has to come back as -90.
            const auto& v = std::get<SegmentData>(*db.Data(s)).v;
            if (m.Det() < 0) {
                EXPECT_DOUBLE_EQ(v[4], -90) << "a mirror turns the sweep round";
            }
        }
        return arcs;
    };
    EXPECT_EQ(arcsAfter(NVAffine::Rotation(NV_PI / 3, 0, 0)), 1);
    EXPECT_EQ(arcsAfter(NVAffine::MirrorVertical(0)), 1);
    EXPECT_EQ(arcsAfter(NVAffine::Scaling(3, 3, 0, 0)), 1);
    // Scaling 3 to 1 turns the circle into an ellipse, which one radius cannot describe, so the
    // arc must be replaced by other segments.
    EXPECT_EQ(arcsAfter(NVAffine::Scaling(3, 1, 0, 0)), 0);
}

TEST(Transform, AReplacedObjectKeepsItsPlaceAndAttributes) {
    DrawingDatabase db;
    db.StoreColorLayer(RGBColor{0, 0, 0}, "Black");
    int32_t red = db.StoreColorLayer(RGBColor{255, 0, 0}, "Red");
    int32_t below = 0, box = 0, above = 0;
    db.StoreOval(0, 0, 1, 1, 0, 1, 0, &below);
    // The box is stored on Red and Black is made active again later, so a path that took the
    // active colour instead of the box's own would be caught.
    db.SetActiveColorIndex(1);
    BoxData b;
    b.hw = 1, b.hh = 1, b.angle = 45;
    db.StoreBox(b, kFillNone, 0, &box);
    db.SetPenWidth(box, 25);
    db.SetFlags(box, kFlagNotSelectable);
    db.SetActiveColorIndex(0);
    db.StoreOval(5, 0, 1, 1, 0, 1, 0, &above);

    int32_t path = 0;
    // The box is turned by 45 degrees and the slant takes away its right angles, so it has to be
    // replaced by a path.
    ASSERT_EQ(NVTransformEntity(db, box, kSlant, nullptr, &path), 0);
    // The chain order must put the path between its neighbours; appending it at the end would give
    // below, above, path.
    EXPECT_EQ(db.ChainMembers(db.WorkListHead()), (std::vector<int32_t>{below, path, above}));
    const ListEntry& r = db.Entry(path);
    EXPECT_EQ(r.colorId, db.Entry(red).colorId);
    EXPECT_EQ(r.fill, kFillNone);
    EXPECT_EQ(r.penWidth, 25);
    EXPECT_EQ(r.flags & kFlagNotSelectable, kFlagNotSelectable);
    EXPECT_EQ(db.ActiveColorIndex(), 0) << "the active colour stays";
}

TEST(Transform, MapsThatLeaveTheDrawingAreaAreRefused) {
    DrawingDatabase db;
    db.StoreColorLayer(RGBColor{0, 0, 0}, "Black");
    int32_t e = 0;
    db.StoreOval(1, 1, 1, 1, 0, 1, 0, &e);
    // This is a copy of the data and not a reference, so the comparison at the end can detect a
    // change made by a refused map.
    const EntityData kept = *db.Data(e);
    EXPECT_NE(NVTransformEntity(db, e, NVAffine::Scaling(1e9, 1, 0, 0), nullptr), 0);
    EXPECT_NE(NVTransformEntity(db, e, NVAffine::Translation(2e8, 0), nullptr), 0);
    // A factor of 0 would flatten the oval to a line, and no later map could bring it back.
    EXPECT_NE(NVTransformEntity(db, e, NVAffine::Scaling(0, 1, 0, 0), nullptr), 0);
    // NAN compares false with every number, so a test of the form value > limit lets it pass; it
    // needs a check of its own.
    EXPECT_NE(NVTransformEntity(db, e, NVAffine{1, 0, 0, 1, NAN, 0}, nullptr), 0);
    EXPECT_TRUE(*db.Data(e) == kept);
}

TEST(CopyAcross, AGroupArrivesWholeWithItsColourLayers) {
    DrawingDatabase from, to;
    from.StoreColorLayer(RGBColor{0, 0, 0}, "Black");
    from.StoreColorLayer(RGBColor{0, 0, 255}, "Blue");
    // The layers are stored in the opposite order to those of from, so copying the layer index
    // instead of matching the layer would give the wrong colour.
    to.StoreColorLayer(RGBColor{0, 0, 255}, "Blue");
    to.StoreColorLayer(RGBColor{0, 0, 0}, "Black");
    to.StoreColorLayer(RGBColor{9, 9, 9}, "Black");  // same name, other colour: not the one

    from.SetActiveColorIndex(1);
    int32_t c = 0, p = 0, t = 0, g = 0;
    from.StoreCompound(0, 0, &c, &p);
    from.StoreMoveTo(p, 0, 0, true, nullptr);
    from.StoreLineTo(p, 1, 0, nullptr);
    from.StoreArcTo(p, 1, 1, 1, -90, 90, nullptr);
    from.SetPattern(c, 7);
    from.SetActiveColorIndex(0);
    TextData text;
    text.text = "Sign";
    text.size = 2;
    text.outline = Square(0, 0, 1);
    from.StoreText(text, 1, 0, &t);
    from.GroupEntities({c, t}, &g);

    int32_t copy = 0;
    // Copying the group has to bring its members too: the path with its segments and pattern, and
    // the text with its outline.
    ASSERT_EQ(NVCopyEntityAcross(from, g, to, 0, &copy), 0);
    NVOutline a, b;
    from.Outline(g, a);
    to.Outline(copy, b);
    // No map is applied on the way, so the outlines must be exactly equal and no tolerance is
    // allowed.
    EXPECT_TRUE(a == b);
    std::vector<int32_t> members = to.ChainMembers(to.Entry(copy).ownChain);
    ASSERT_EQ(members.size(), 2u);
    EXPECT_EQ(to.Entry(members[0]).pattern, 7);
    EXPECT_EQ(to.LayerOfEntity(members[0]), to.ColorLayerByIndex(0)) << "Blue matched";
    EXPECT_EQ(to.LayerOfEntity(members[1]), to.ColorLayerByIndex(1)) << "Black matched by name and colour";
    EXPECT_TRUE(std::get<TextData>(*to.Data(members[1])) == text);
    // Three is the number of layers before the copy, so both were matched and none was added.
    EXPECT_EQ(to.ColorCount(), 3);

    DrawingDatabase empty;  // no layers yet: they are added
    ASSERT_EQ(NVCopyEntityAcross(from, c, empty, 0, &copy), 0);
    // Only the path is copied this time, so its Blue layer is added and the Black one of the text
    // is not.
    EXPECT_EQ(empty.ColorCount(), 1);
    EXPECT_EQ(NVCopyEntityAcross(from, from.WorkListHead(), empty, 0, &copy), 1) << "a chain head is no object";
}

}  // namespace
