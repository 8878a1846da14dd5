// Writes the pattern library that ships beside the program (pattern.pat): a few patterns a sign
// shop reaches for, each a small tile drawn in named colours. New drawings start with its first
// eight. Built natively and run by scripts/makepatterns.sh; its output is kept in patterns/library/.
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/common/geometry.h"
#include "engine/edit2/patternrec.h"
#include "patterns/patternfile.h"

namespace {

// Collects the patterns in one drawing database. Each pattern is made by Begin, then its shapes
// are stored in the chain Begin returned, then End closes it; End works on the last pattern begun,
// so patterns cannot be nested.
struct Maker {
    DrawingDatabase db;
    std::vector<int32_t> patterns;

    // The colour's place in the colour order.
    int Colour(RGBColor c, const char* name) {
        // Taking the last place as the colour's relies on the store having appended it; Build
        // gives each of its colours once.
        db.StoreColorLayer(c, name);
        return db.ColorCount() - 1;
    }
    int32_t Begin(const PatternData& settings) {
        int32_t p = 0;
        db.StorePattern(kHeadPatterns, settings, &p);
        // Slots count from 1, so the number is taken before the push: the first pattern gets 1.
        // The slot is a single byte, which limits the numbering to 255.
        db.SetPattern(p, static_cast<uint8_t>(patterns.size() + 1));
        patterns.push_back(p);
        return db.Entry(p).ownChain;
    }
    void End() { db.UpdateExtent(patterns.back()); }
};

PatternData Settings(const char* name, double width, double height) {
    PatternData p;
    p.name = name;
    p.libraryName = name;
    p.tileWidth = width;
    p.tileHeight = height;
    p.keepProportions = 1;
    return p;
}

// Alternates outer and inner corners, starting straight up and turning counter-clockwise by half a
// point's angle. With 5 points there are 10 corners 36 degrees apart: for the star in Build, the
// first is (0.25, 0.5) and the next, at 126 degrees on the inner radius, about (0.19, 0.33).
std::vector<NVPoint> Star(double cx, double cy, double outer, double inner, int points) {
    std::vector<NVPoint> pts;
    for (int k = 0; k < 2 * points; ++k) {
        const double a = NV_PI / 2 + k * NV_PI / points, r = k % 2 ? inner : outer;
        pts.push_back({cx + std::cos(a) * r, cy + std::sin(a) * r});
    }
    return pts;
}

// The order of the blocks is the order in the library, so Brick to Crosses are the eight that new
// drawings start with. Shapes take the active colour, which therefore has to be set before they
// are stored.
void Build(Maker& m) {
    const int red = m.Colour({178, 34, 34}, "Brick Red"), mortar = m.Colour({210, 205, 195}, "Mortar");
    const int black = m.Colour({0, 0, 0}, "Black"), blue = m.Colour({20, 70, 160}, "Blue");
    const int gold = m.Colour({230, 180, 20}, "Gold"), green = m.Colour({20, 130, 60}, "Green");
    DrawingDatabase& db = m.db;

    PatternData brick = Settings("Brick", 1.0, 0.5);
    // The shift is half the tile width, 50 percent of 1.0, which gives the brick bond. Here
    // shiftMode 0 goes with a row shift; Rings and Hexagons use 1 with a column shift.
    brick.rowShift = 0.5, brick.shiftPercent = 50, brick.shiftMode = 0;
    int32_t tile = m.Begin(brick);
    db.SetActiveColorIndex(mortar);
    // Mortar covers the whole tile and must come first: the brick on top is 0.04 smaller on every
    // side and leaves it showing as the joint.
    db.StoreBox(BoxData{0.5, 0.25, 0.5, 0.25}, kFillSolid, tile, nullptr);
    db.SetActiveColorIndex(red);
    db.StoreBox(BoxData{0.5, 0.25, 0.46, 0.21}, kFillSolid, tile, nullptr);
    m.End();

    tile = m.Begin(Settings("Checkerboard", 1.0, 1.0));
    db.SetActiveColorIndex(black);
    db.StoreBox(BoxData{0.25, 0.25, 0.25, 0.25}, kFillSolid, tile, nullptr);
    db.StoreBox(BoxData{0.75, 0.75, 0.25, 0.25}, kFillSolid, tile, nullptr);
    m.End();

    PatternData dots = Settings("Polka Dots", 0.4, 0.4);
    dots.hSpacing = dots.vSpacing = 50, dots.rowShift = 0.3, dots.shiftPercent = 75, dots.shiftMode = 0;
    tile = m.Begin(dots);
    db.SetActiveColorIndex(red);
    db.StoreOval(0.2, 0.2, 0.2, 0.2, 0, kFillSolid, tile, nullptr);
    m.End();

    PatternData diamonds = Settings("Diamonds", 0.6, 0.8);
    diamonds.rowShift = 0.3, diamonds.shiftPercent = 50, diamonds.shiftMode = 0;
    tile = m.Begin(diamonds);
    db.SetActiveColorIndex(blue);
    // The corners lie at the middles of the tile's sides, so the half-width row shift fits each
    // row of diamonds into the gaps of the next.
    db.StorePolygon({{0.3, 0}, {0.6, 0.4}, {0.3, 0.8}, {0, 0.4}}, kFillSolid, tile, nullptr);
    m.End();

    PatternData stars = Settings("Stars", 0.5, 0.5);
    stars.hSpacing = stars.vSpacing = 30, stars.rowShift = 0.325, stars.shiftPercent = 50, stars.shiftMode = 0;
    tile = m.Begin(stars);
    db.SetActiveColorIndex(gold);
    db.StorePolygon(Star(0.25, 0.25, 0.25, 0.1, 5), kFillSolid, tile, nullptr);
    m.End();

    PatternData tiles = Settings("Tiles", 0.5, 0.5);
    tiles.hSpacing = tiles.vSpacing = 10;
    tile = m.Begin(tiles);
    db.SetActiveColorIndex(blue);
    db.StoreBox(BoxData{0.25, 0.25, 0.25, 0.25, 0.06, 0.06, 0, 1}, kFillSolid, tile, nullptr);
    m.End();

    PatternData rings = Settings("Rings", 0.5, 0.5);
    rings.columnShift = 0.25, rings.shiftPercent = 50, rings.shiftMode = 1;
    tile = m.Begin(rings);
    db.SetActiveColorIndex(black);
    db.StoreOval(0.25, 0.25, 0.25, 0.25, 0, kFillNone, tile, nullptr);
    m.End();

    PatternData crosses = Settings("Crosses", 0.6, 0.6);
    crosses.hSpacing = crosses.vSpacing = 40;
    tile = m.Begin(crosses);
    db.SetActiveColorIndex(green);
    // Twelve corners on a grid of 0.2, a third of the tile, so both arms are as wide as the centre
    // square.
    db.StorePolygon({{0.2, 0}, {0.4, 0}, {0.4, 0.2}, {0.6, 0.2}, {0.6, 0.4}, {0.4, 0.4}, {0.4, 0.6}, {0.2, 0.6},
                     {0.2, 0.4}, {0, 0.4}, {0, 0.2}, {0.2, 0.2}},
                    kFillSolid, tile, nullptr);
    m.End();

    PatternData hexagons = Settings("Hexagons", 0.6, 0.52);
    hexagons.columnShift = 0.26, hexagons.shiftPercent = 50, hexagons.shiftMode = 1;
    tile = m.Begin(hexagons);
    db.SetActiveColorIndex(black);
    std::vector<NVPoint> hex;
    // A radius of 0.3 makes the hexagon 0.6 wide and 2 * 0.3 * sin 60, about 0.52, high, which is
    // where the tile size comes from. The column shift is half that height.
    for (int k = 0; k < 6; ++k) hex.push_back({0.3 + 0.3 * std::cos(k * NV_PI / 3), 0.26 + 0.3 * std::sin(k * NV_PI / 3)});
    db.StorePolygon(hex, kFillNone, tile, nullptr);
    m.End();

    PatternData gingham = Settings("Gingham", 0.5, 0.5);
    tile = m.Begin(gingham);
    db.SetActiveColorIndex(red);
    // The two red bands cross in the lower left quarter and leave the upper right one, from 0.25
    // to 0.5 both ways, for the mortar square.
    db.StoreBox(BoxData{0.125, 0.25, 0.125, 0.25}, kFillSolid, tile, nullptr);
    db.StoreBox(BoxData{0.25, 0.125, 0.25, 0.125}, kFillSolid, tile, nullptr);
    db.SetActiveColorIndex(mortar);
    db.StoreBox(BoxData{0.375, 0.375, 0.125, 0.125}, kFillSolid, tile, nullptr);
    m.End();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: makepatterns FILE\n");
        return 2;
    }
    Maker m;
    Build(m);
    // An empty library in a temporary file supplies the header for the real one. It stays open
    // until the records are written, because each record's callback reads it again.
    FILE* header = std::tmpfile();
    FILE* out = std::fopen(argv[1], "wb");
    if (!header || !out || !NVWriteEmptyPatternLibrary(header)) {
        std::fprintf(stderr, "makepatterns: cannot write %s\n", argv[1]);
        return 1;
    }
    std::vector<NVLibraryRecord> records(m.patterns.size());
    for (size_t i = 0; i < records.size(); ++i) {
        records[i].entry.kind = kPatternEntryKind;
        // The index is captured by value since the loop variable is gone when the callback runs;
        // the database and header are captured by reference and must outlive the write.
        records[i].make = [&, i](FILE* to) {
            tagGENERIC_HEADERINFO context;
            loadFileHeader(header, &context);
            // The header is loaded from the empty library, then the stream is switched so that the
            // pattern itself goes to the file passed in.
            context.stream = to;
            return WriteOnePatternOut(&context, m.db, m.patterns[i]) == 1;
        };
    }
    const int ok = NVWritePatternLibrary(header, out, records);
    std::fclose(header);
    std::fclose(out);
    if (ok != 1) {
        std::fprintf(stderr, "makepatterns: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
