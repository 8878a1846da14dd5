/*
 * Applies an affine map to objects of the drawing database and supplies the NVAffine operations
 * that build and combine such maps. NVTransformEntity checks the map and the resulting extent
 * first, then a Transformer picks the treatment by entity type and goes down through groups and
 * compounds. An object keeps its type while its own data can hold the result; otherwise it is
 * replaced by a path, or skipped, and the report counts both. A replaced object has a new index,
 * which the caller gets through result.
 */
#include "engine/edit2/xform.h"
#include "engine/common/geometry.h"

#include <algorithm>
#include <cmath>
#include <variant>
#include <vector>

namespace {

// Coordinates beyond this are refused (the script format's limit as well).
constexpr double kMaxFactor = 1.0e6;

double Deg(double radians) { return radians * 180.0 / NV_PI; }
double Rad(double degrees) { return degrees * NV_PI / 180.0; }

// Degrees in (-180, 180].
double NormalDeg(double deg) {
    // fmod keeps the sign of its input, so one correction is enough: 270 becomes -90 and -180
    // becomes 180. Rounding dust around zero is set to plain 0.
    double r = std::fmod(deg, 360.0);
    if (r <= -180.0) r += 360.0;
    if (r > 180.0) r -= 360.0;
    if (std::fabs(r) < 1e-12) r = 0.0;
    return r;
}

double Length(NVPoint v) { return std::hypot(v.x, v.y); }
double DirectionDeg(NVPoint v) { return Deg(std::atan2(v.y, v.x)); }
NVPoint Unit(double deg) { return NVPoint{std::cos(Rad(deg)), std::sin(Rad(deg))}; }

bool Orthogonal(NVPoint u, NVPoint v) {
    double lu = Length(u), lv = Length(v);
    // The tolerance grows with both lengths, so the answer doesn't depend on the object's scale. A
    // collapsed side is never orthogonal.
    return lu > 0 && lv > 0 && std::fabs(u.x * v.x + u.y * v.y) <= 1e-9 * lu * lv;
}

bool SameLength(double a, double b) { return std::fabs(a - b) <= 1e-9 * std::max(a, b); }

// Mapping the control points maps a cubic exactly, so curves need no splitting. The control points
// of straight segments are mapped too.
void TransformOutline(NVOutline& o, const NVAffine& m) {
    for (NVOutlinePath& p : o) {
        p.start = m.Apply(p.start);
        for (NVOutlineSeg& s : p.segs) {
            s.c1 = m.Apply(s.c1);
            s.c2 = m.Apply(s.c2);
            s.p = m.Apply(s.p);
        }
    }
}

// The transform keeps the object's extent within the coordinate range.
bool FitsRange(const NVExtent& x, const NVAffine& m) {
    if (x.IsEmpty()) return true;
    const NVPoint corners[4] = {{x.xmin, x.ymin}, {x.xmax, x.ymin}, {x.xmax, x.ymax}, {x.xmin, x.ymax}};
    // Testing the corners is enough: an affine map turns the box into a parallelogram with these
    // corners, and nothing inside lies further out.
    for (const NVPoint& c : corners) {
        if (!NVInCoordinateRange(m.Apply(c))) return false;
    }
    return true;
}

// Carries one map through an object and all it contains. It holds references to the map and the
// report, so both have to outlive it. Scale is the square root of the determinant's size, a true
// length factor only while Similar is set: doubling both directions gives determinant 4 and Scale
// 2.
class Transformer {
public:
    Transformer(DrawingDatabase& db, const NVAffine& m, NVTransformReport& report)
        : Db(db), M(m), Report(report), Similar(m.IsSimilarity()), Scale(std::sqrt(std::fabs(m.Det()))) {}

    // 0 on success; the index standing in the object's place afterwards through *result.
    int Run(int32_t entity, int32_t* result, int depth) {
        if (result) *result = entity;
        // Stops groups nested too deeply, or chained into themselves, before the recursion uses up
        // the stack.
        if (depth > 256) return 1;
        const ListEntry r = Db.Entry(entity);
        const EntityData* data = Db.Data(entity);
        switch (r.type) {
        case kEntOval:
            if (auto* o = std::get_if<OvalData>(data)) return Oval(entity, *o);
            return 1;
        case kEntBox:
            if (auto* b = std::get_if<BoxData>(data)) return Box(entity, *b, result);
            return 1;
        case kEntPolygon:
            if (auto* p = std::get_if<PolygonData>(data)) {
                PolygonData n = *p;
                for (NVPoint& q : n.points) q = M.Apply(q);
                return Db.ReplaceData(entity, n);
            }
            return 1;
        case kEntImage:
            if (auto* im = std::get_if<ImageData>(data)) return Image(entity, *im);
            return 1;
        case kEntCompound:
            // A compound is either text, which has data of its own, or a set of subpaths, so the
            // data decides here and not the type.
            if (auto* t = std::get_if<TextData>(data)) return Text(entity, *t, result);
            return Members(entity, depth, true);
        case kEntGroup:
            return Members(entity, depth, false);
        default:
            return 1;
        }
    }

private:
    int Oval(int32_t e, const OvalData& o) {
        OvalData n = o;
        NVPoint c = M.Apply({o.cx, o.cy});
        n.cx = c.x, n.cy = c.y;
        if (Similar) {
            // Equal scaling keeps the axes at right angles, so mapping the direction of the first
            // axis is enough, also for a mirror.
            n.rx = o.rx * Scale, n.ry = o.ry * Scale;
            n.angle = NormalDeg(DirectionDeg(M.ApplyLinear(Unit(o.angle))));
            return Db.ReplaceData(e, n);
        }
        // The new axes are the singular directions of the map of the old ones.
        NVPoint u = Unit(o.angle), v = Unit(o.angle + 90.0);
        NVPoint n1 = M.ApplyLinear({u.x * o.rx, u.y * o.rx});
        NVPoint n2 = M.ApplyLinear({v.x * o.ry, v.y * o.ry});
        // p, q and s form the symmetric matrix whose eigenvalues, mid plus and minus rad, are the
        // squares of the new radii. A circle of radius 1 stretched by 2 in x gives p 4, q 0, s 1,
        // so mid 2.5 and rad 1.5, and radii 2 and 1 at angle 0. rx comes out as the larger radius,
        // so the axes may change places. The max with 0 catches a slightly negative value from
        // rounding.
        double p = n1.x * n1.x + n2.x * n2.x, q = n1.x * n1.y + n2.x * n2.y, s = n1.y * n1.y + n2.y * n2.y;
        double mid = (p + s) / 2, rad = std::hypot((p - s) / 2, q);
        n.rx = std::sqrt(std::max(mid + rad, 0.0));
        n.ry = std::sqrt(std::max(mid - rad, 0.0));
        n.angle = NormalDeg(Deg(0.5 * std::atan2(2 * q, p - s)));
        return Db.ReplaceData(e, n);
    }

    int Box(int32_t e, const BoxData& b, int32_t* result) {
        NVPoint lu = M.ApplyLinear(Unit(b.angle)), lv = M.ApplyLinear(Unit(b.angle + 90.0));
        double fx = Length(lu), fy = Length(lv);
        // A box survives only if its sides stay at right angles, and one with an option also needs
        // the same factor both ways, as optionDistance is a single length. Stretched by 2 in x, a
        // box at 0 degrees stays a box, while one at 45 degrees becomes slanted and goes to
        // ToPath.
        bool keeps = Orthogonal(lu, lv) && (b.option == 0 || SameLength(fx, fy));
        if (!keeps) return ToPath(e, result);
        BoxData n = b;
        NVPoint c = M.Apply({b.cx, b.cy});
        n.cx = c.x, n.cy = c.y;
        n.hw = b.hw * fx, n.hh = b.hh * fy;
        n.hc = b.hc * fx, n.vc = b.vc * fy;
        n.optionDistance = b.optionDistance * fx;
        n.angle = NormalDeg(DirectionDeg(lu));
        return Db.ReplaceData(e, n);
    }

    int Image(int32_t e, const ImageData& im) {
        NVPoint lu = M.ApplyLinear(Unit(im.angle)), lv = M.ApplyLinear(Unit(im.angle + 90.0));
        if (M.Det() <= 0 || !Orthogonal(lu, lv)) {
            // A placed image has no mirrored or slanted form.
            ++Report.skipped;
            // A skipped image is left unchanged and counts as success, so it doesn't make the
            // group around it fail; the report is the only sign.
            return 0;
        }
        ImageData n = im;
        NVPoint c = M.Apply({im.cx, im.cy});
        n.cx = c.x, n.cy = c.y;
        n.hw = im.hw * Length(lu), n.hh = im.hh * Length(lv);
        n.angle = NormalDeg(DirectionDeg(lu));
        return Db.ReplaceData(e, n);
    }

    int Text(int32_t e, const TextData& t, int32_t* result) {
        // Text stays editable only under a turn, a move or an equal scale. A mirror is a
        // similarity as well, so the determinant's sign has to be tested too.
        if (Similar && M.Det() > 0) {
            TextData n = t;
            NVPoint p = M.Apply({t.x, t.y});
            n.x = p.x, n.y = p.y;
            n.size = t.size * Scale;
            n.lineSpacing = t.lineSpacing * Scale;  // a length, like the size
            double turn = DirectionDeg(M.ApplyLinear({1, 0}));
            n.angle = NormalDeg(t.angle + turn);
            // The letters' own lengths grow with them; an arc keeps its centre where the map puts it.
            n.arcRadius = t.arcRadius * Scale;
            n.arcStart = NormalDeg(t.arcStart + turn);
            for (TextCharAttr& c : n.chars) {
                c.kerning = static_cast<float>(c.kerning * Scale);
                c.sizeOffset = static_cast<float>(c.sizeOffset * Scale);
            }
            // The stored outline gets the same map, so it goes on matching the changed size, angle
            // and position.
            TransformOutline(n.outline, M);
            return Db.ReplaceData(e, n);
        }
        if (t.outline.empty()) {
            ++Report.skipped;
            return 0;
        }
        // Copied first, because t refers to data inside the database that the replacement below
        // may remove.
        NVOutline o = t.outline;
        TransformOutline(o, M);
        int32_t path = 0;
        if (NVReplaceWithPath(Db, e, o, &path)) return 1;
        ++Report.converted;
        if (result) *result = path;
        return 0;
    }

    int ToPath(int32_t e, int32_t* result) {
        NVOutline o;
        // An object without an outline is a failure here, unlike text without one, which is only
        // skipped.
        if (!Db.Outline(e, o) || o.empty()) return 1;
        TransformOutline(o, M);
        int32_t path = 0;
        if (NVReplaceWithPath(Db, e, o, &path)) return 1;
        ++Report.converted;
        if (result) *result = path;
        return 0;
    }

    // Goes on after a failed member, so the others are still mapped and the result tells whether
    // any failed. The extent is updated last, once the members have their new places; nested
    // groups update theirs first through the recursion.
    int Members(int32_t e, int depth, bool compound) {
        int failed = 0;
        for (int32_t m : Db.ChainMembers(Db.Entry(e).ownChain)) {
            if (compound && Db.Entry(m).type == kEntSubPath) failed |= SubPath(m);
            else failed |= Run(m, nullptr, depth + 1);
        }
        Db.UpdateExtent(e);
        return failed;
    }

    int SubPath(int32_t path) {
        std::vector<int32_t> segs = Db.ChainMembers(Db.Entry(path).ownChain);
        bool arcs = std::any_of(segs.begin(), segs.end(), [&](int32_t s) { return Db.Entry(s).type == kEntArcSeg; });
        // Lines and curves stand any map point by point. Only arcs, with a single radius, need the
        // rebuild when the scale is unequal or slanted.
        if (arcs && !Similar) return RebuildSubPath(path);
        int failed = 0;
        for (int32_t s : segs) {
            const auto* d = std::get_if<SegmentData>(Db.Data(s));
            if (!d) continue;
            SegmentData n = *d;
            switch (Db.Entry(s).type) {
            case kEntCurveTo:
                // Three points of two values each: both control points and the end.
                for (int i = 0; i < 6; i += 2) {
                    NVPoint p = M.Apply({d->v[i], d->v[i + 1]});
                    n.v[i] = p.x, n.v[i + 1] = p.y;
                }
                break;
            case kEntArcSeg: {
                NVPoint c = M.Apply({d->v[0], d->v[1]});
                n.v[0] = c.x, n.v[1] = c.y;
                n.v[2] = d->v[2] * Scale;
                n.v[3] = NormalDeg(DirectionDeg(M.ApplyLinear(Unit(d->v[3]))));
                // A mirror reverses the direction of an arc. Mirrored left to right, a start of 30
                // degrees with v[4] 90 becomes 150 with -90, so the end moves from 120 to 60.
                n.v[4] = M.Det() < 0 ? -d->v[4] : d->v[4];
                break;
            }
            default: {
                NVPoint p = M.Apply({d->v[0], d->v[1]});
                n.v[0] = p.x, n.v[1] = p.y;
                break;
            }
            }
            failed |= Db.ReplaceData(s, n);
        }
        return failed;
    }

    // Arcs cannot hold an unequal scale or a slant: the subpath is rebuilt from its outline.
    int RebuildSubPath(int32_t path) {
        NVOutline o;
        if (!Db.Outline(path, o) || o.size() != 1) return 1;
        TransformOutline(o, M);
        NVOutlinePath& p = o.front();
        // Drops the straight segment that only leads back to the start. The exact comparison works
        // because equal points stay equal under the same map; a closing cubic is kept, as it has a
        // shape of its own.
        if (p.closed && !p.segs.empty() && !p.segs.back().cubic && p.segs.back().p == p.start) p.segs.pop_back();
        // The chain may be emptied only now, since the outline above was read from it.
        if (Db.CleanChain(Db.Entry(path).ownChain)) return 1;
        int failed = Db.StoreMoveTo(path, p.start.x, p.start.y, false, nullptr);
        for (const NVOutlineSeg& s : p.segs) {
            failed |= s.cubic ? Db.StoreCurveTo(path, s.c1.x, s.c1.y, s.c2.x, s.c2.y, s.p.x, s.p.y, nullptr)
                              : Db.StoreLineTo(path, s.p.x, s.p.y, nullptr);
        }
        return failed;
    }

    DrawingDatabase& Db;
    const NVAffine& M;
    NVTransformReport& Report;
    bool Similar;
    double Scale;
};

}  // namespace

// Compared exactly, so a map that differs from the identity only by rounding is still carried out.
bool NVAffine::IsIdentity() const { return a == 1 && b == 0 && c == 0 && d == 1 && e == 0 && f == 0; }

// l1 and l2 are the squared lengths of the mapped x and y axes and dot their product, so equal
// lengths at right angles mean a turn with an equal scale. Mirrors pass as well.
bool NVAffine::IsSimilarity() const {
    double l1 = a * a + b * b, l2 = c * c + d * d, dot = a * c + b * d;
    double tol = 1e-12 * std::max(l1, l2);
    return l1 > 0 && std::fabs(l1 - l2) <= tol && std::fabs(dot) <= tol;
}

// The result applies this map first and o second. A move by 10 followed by a doubling about the
// origin takes 0 to 20; the other way round it would be 10.
NVAffine NVAffine::Then(const NVAffine& o) const {
    NVAffine r;
    r.a = o.a * a + o.c * b;
    r.b = o.b * a + o.d * b;
    r.c = o.a * c + o.c * d;
    r.d = o.b * c + o.d * d;
    r.e = o.a * e + o.c * f + o.e;
    r.f = o.b * e + o.d * f + o.f;
    return r;
}

// Sets only the offsets, so it relies on a new NVAffine being the identity, as Scaling does.
NVAffine NVAffine::Translation(double dx, double dy) {
    NVAffine m;
    m.e = dx, m.f = dy;
    return m;
}

NVAffine NVAffine::Rotation(double radians, double cx, double cy) {
    NVAffine m;
    double s = std::sin(radians), c = std::cos(radians);
    // Exact quarter turns keep exact coordinates.
    if (std::fabs(s) < 1e-15) s = 0;
    // The computed cosine of a quarter turn is about 6e-17, not 0, and would shift large
    // coordinates slightly.
    if (std::fabs(c) < 1e-15) c = 0;
    m.a = c, m.b = s, m.c = -s, m.d = c;
    // The offsets hold the centre still. A quarter turn about (10, 0) gives e 10 and f -10, which
    // brings (10, 0) back to itself.
    m.e = cx - c * cx + s * cy;
    m.f = cy - s * cx - c * cy;
    return m;
}

NVAffine NVAffine::Scaling(double sx, double sy, double cx, double cy) {
    NVAffine m;
    m.a = sx, m.d = sy;
    // Keeps cx in place: with factor 2 about 10 the offset is -10, so 10 stays and 15 goes to 20.
    // With factor -1 it is 20, so 12 goes to 8, which is how the mirrors work.
    m.e = cx - sx * cx;
    m.f = cy - sy * cy;
    return m;
}

NVAffine NVAffine::MirrorHorizontal(double cx) { return Scaling(-1, 1, cx, 0); }
NVAffine NVAffine::MirrorVertical(double cy) { return Scaling(1, -1, 0, cy); }

// Returns 0 on success. The checks come before any change, but a failure inside Run can come when
// some members of a group are already mapped, so the caller needs an undo step around it.
int NVTransformEntity(DrawingDatabase& db, int32_t entity, const NVAffine& m, NVTransformReport* report,
                      int32_t* result) {
    if (result) *result = entity;
    if (!db.IsLive(entity)) return 1;
    // Needed before the size test, as a NaN makes each of those comparisons false and would pass.
    for (double v : {m.a, m.b, m.c, m.d, m.e, m.f})
        if (!std::isfinite(v)) return 1;
    if (std::fabs(m.a) > kMaxFactor || std::fabs(m.b) > kMaxFactor || std::fabs(m.c) > kMaxFactor ||
        std::fabs(m.d) > kMaxFactor || m.Det() == 0)
        return 1;
    // Tested once for the whole object; Run doesn't repeat it for the members.
    if (!FitsRange(db.EntityExtent(entity), m)) return 1;
    if (m.IsIdentity()) return 0;
    // Takes the counts when the caller wants none, so that Transformer always has a report to
    // write to.
    NVTransformReport local;
    Transformer t(db, m, report ? *report : local);
    return t.Run(entity, result, 0);
}

