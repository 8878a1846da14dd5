/*
 * Holds the fixed contents of the ten tool palettes as constant tables and looks a palette up by
 * its id. Six short tool lists are turned into button arrays at compile time, and each array is
 * wrapped in a palette definition. The drawing palette's buttons point at those six definitions,
 * so the tables are built from the tear-off palettes upwards. Callers reach them through
 * FindPaletteDef, which hands out pointers into this static data, so nothing is ever allocated or
 * freed.
 */
#include "palettes/palettetables.h"
#include <array>
#include <cstddef>

namespace {

// Works on true arrays only; given a pointer it would still compile and yield a wrong count. The
// std::array tables use size() instead.
#define N(a) static_cast<int>(sizeof(a) / sizeof((a)[0]))

// Row order in the tool lists becomes button order in the tear-off palette.
constexpr PaletteToolDef kTextTools[] = {
    {CMD_DRAWTEXT, 5010, 5011},
    {CMD_DRAWARCTEXT, 5015, 5016},
};
constexpr PaletteToolDef kPenTools[] = {
    {CMD_DRAWPATH, 5020, 5021},
    {CMD_DIGITIZE, 5025, 5026},
};
constexpr PaletteToolDef kEditTools[] = {
    {CMD_CURVESKETCH, 5000, 5001},
    {CMD_LINEARIZE, 5300, 5301},
    {CMD_SMOOTHEN, 5400, 5401},
    {CMD_SMOOTHPATH, 5310, 5311},
    {CMD_CORNER, 5320, 5321},
    {CMD_ROUNDCORNER, 5330, 5331},
    {CMD_MAKEARC, 5460, 5461},
    {CMD_GINSUCUT, 5340, 5341},
    {CMD_BREAKPATH, 5350, 5351},
    {CMD_JOINPOINTS, 5450, 5451},
    {CMD_DELETEPOINT, 5360, 5361},
    {CMD_ADDPOINT, 5370, 5371},
    {CMD_APPLYLENGTH, 5430, 5431},
    {CMD_APPLYANGLE, 5440, 5441},
    {CMD_HORIZONTALALIGN, 5470, 5471},
    {CMD_VERTICALALIGN, 5480, 5481},
    {CMD_ALIGNPOINTS, 5490, 5491},
    {CMD_STRAIGHTANGLES, 5500, 5501},
    {CMD_MOVESTARTPOINT, 5093, 5092},  // this one's pressed image has the lower number
};
constexpr PaletteToolDef kGeometryTools[] = {
    {CMD_DRAWRECT, 5100, 5101},
    {CMD_DRAWCIRCLE, 5110, 5111},
    {CMD_DRAWOVAL, 5120, 5121},
    {CMD_DRAWROUNDRECT, 5130, 5131},
    {CMD_REGPOLYGON, 5140, 5141},
    {CMD_IRREGPOLY, 5150, 5151},
    {CMD_STARBURST, 5160, 5161},
};
constexpr PaletteToolDef kVectorTools[] = {
    {CMD_VECTORIZE, 5030, 5031},
    {CMD_CENTERLINING, 5033, 5034},
    {CMD_PHOTOCUT, 5037, 5038},
};
constexpr PaletteToolDef kDimensionTools[] = {
    {CMD_MEASURE, 5040, 5041},
    {CMD_LINELABEL, 5200, 5201},
    {CMD_POLYLINELABEL, 5210, 5211},
    {CMD_HORIZONTALDIMENSION, 5220, 5221},
    {CMD_VERTICALDIMENSION, 5230, 5231},
    {CMD_OBLIQUEDIMENSION, 5240, 5241},
};

// A tear-off palette's buttons are its child tools as plain buttons.
template <std::size_t n>
constexpr std::array<PaletteButtonDef, n> AsButtons(const PaletteToolDef (&tools)[n]) {
    // The empty braces matter: before C++20 a constexpr function may not leave a variable
    // uninitialised.
    std::array<PaletteButtonDef, n> b{};
    // For example {CMD_DRAWTEXT, 5010, 5011} becomes {CMD_DRAWTEXT, 0, 5010, 5011, nullptr}: no
    // flags and no further tear-off, so child palettes do not nest.
    for (std::size_t i = 0; i < n; ++i) b[i] = {tools[i].command, 0, tools[i].normalImage, tools[i].pressedImage, nullptr};
    return b;
}

// These arrays need static storage, because the palette definitions below keep bare pointers to
// their elements.
constexpr auto kTextButtons = AsButtons(kTextTools);
constexpr auto kPenButtons = AsButtons(kPenTools);
constexpr auto kEditButtons = AsButtons(kEditTools);
constexpr auto kGeometryButtons = AsButtons(kGeometryTools);
constexpr auto kVectorButtons = AsButtons(kVectorTools);
constexpr auto kDimensionButtons = AsButtons(kDimensionTools);

const unsigned short kTearOffFlags = 0x0107;  // move area, close box, size box, child palette

const PaletteDef kText = {PALETTE_TEXT, kTearOffFlags, kTextButtons.data(), int(kTextButtons.size())};
const PaletteDef kPen = {PALETTE_PEN_DIGITIZE, kTearOffFlags, kPenButtons.data(), int(kPenButtons.size())};
const PaletteDef kEdit = {PALETTE_EDIT, kTearOffFlags, kEditButtons.data(), int(kEditButtons.size())};
const PaletteDef kGeometry = {PALETTE_GEOMETRY, kTearOffFlags, kGeometryButtons.data(), int(kGeometryButtons.size())};
const PaletteDef kVector = {PALETTE_VECTORIZE, kTearOffFlags, kVectorButtons.data(), int(kVectorButtons.size())};
const PaletteDef kDimension = {PALETTE_DIMENSION, kTearOffFlags, kDimensionButtons.data(), int(kDimensionButtons.size())};

// A button with child tools carries a palette id in place of a command and has no images of its
// own. Its id must equal the id of the definition it points to, and the order of these six buttons
// must match kTearOffPaletteIds.
const PaletteButtonDef kDrawButtons[] = {
    {CMD_SKETCH, 0, 4000, 4001, nullptr},
    {PALETTE_TEXT, BF_CHILD_TOOLS, 0, 0, &kText},
    {PALETTE_PEN_DIGITIZE, BF_CHILD_TOOLS, 0, 0, &kPen},
    {PALETTE_EDIT, BF_CHILD_TOOLS, 0, 0, &kEdit},
    {PALETTE_GEOMETRY, BF_CHILD_TOOLS, 0, 0, &kGeometry},
    {PALETTE_VECTORIZE, BF_CHILD_TOOLS, 0, 0, &kVector},
    {PALETTE_DIMENSION, BF_CHILD_TOOLS, 0, 0, &kDimension},
    {CMD_PAINTMODE, 0, 7050, 7051, nullptr},
    {CMD_PANELMODE, 0, 5050, 5051, nullptr},
};
// The same command may sit in several palettes, as CMD_SKETCH does here and in the drawing
// palette, so a command alone does not identify a button.
const PaletteButtonDef kPlotButtons[] = {
    {CMD_SKETCH, 0, 4000, 4001, nullptr},
    {CMD_HORZPANEL, 0, 6010, 6011, nullptr},
    {CMD_REGMARK, 0, 6020, 6021, nullptr},
    {CMD_CUTPANEL, 0, 6030, 6031, nullptr},
    {CMD_FILLPLOT, 0, 6040, 6041, nullptr},
    {CMD_DRAWMODE, 0, 6070, 6071, nullptr},
};
const PaletteButtonDef kPaintButtons[] = {
    {CMD_IMAGEMARQUEE, 0, 7000, 7001, nullptr},
    {CMD_IMAGELASSO, 0, 7010, 7011, nullptr},
    {CMD_IMAGEERASER, 0, 7040, 7041, nullptr},
    {CMD_IMAGEPENCIL, 0, 7020, 7021, nullptr},
    {CMD_IMAGELINE, 0, 7030, 7031, nullptr},
    {CMD_PAINTBOX, 0, 7060, 7061, nullptr},
    {CMD_PAINTBUCKET, 0, 7070, 7071, nullptr},
    {CMD_HOLEFILLING, 0, 7080, 7081, nullptr},
    {CMD_NOISECLEANING, 0, 7090, 7091, nullptr},
    {CMD_DRAWMODE, 0, 6070, 6071, nullptr},
};
const PaletteButtonDef kViewButtons[] = {
    {CMD_PAN, 0, 8000, 8001, nullptr},
    {CMD_ZOOM, 0, 8010, 8011, nullptr},
    {CMD_ZOOMOUT, 0, 8020, 8021, nullptr},
    {CMD_ZOOMALL, 0, 8030, 8031, nullptr},
    {CMD_ZOOMIN, 0, 8040, 8041, nullptr},
    {CMD_PREVSCREEN, 0, 8060, 8061, nullptr},
    {CMD_DOSHOWFILLS, BF_TOGGLE, 8070, 8071, nullptr}, // show fills
};

// Of these four, only the view palette has bit 0x0002 set, which the tear-off palettes have too.
const PaletteDef kDraw = {PALETTE_DRAW, 5, kDrawButtons, N(kDrawButtons)};
const PaletteDef kPlot = {PALETTE_PLOT, 5, kPlotButtons, N(kPlotButtons)};
const PaletteDef kPaint = {PALETTE_PAINT, 5, kPaintButtons, N(kPaintButtons)};
const PaletteDef kView = {PALETTE_VIEW, 7, kViewButtons, N(kViewButtons)};

// A palette left out of this list cannot be found by id, even if a button points to it.
const PaletteDef* const kAll[] = {&kDraw, &kPlot, &kPaint, &kView, &kText, &kPen, &kEdit, &kGeometry, &kVector, &kDimension};

}  // namespace

// The extern declarations in the header give these two arrays external linkage; a namespace-level
// const would otherwise be private to this source.
const int kTopPaletteIds[4] = {PALETTE_DRAW, PALETTE_PLOT, PALETTE_PAINT, PALETTE_VIEW};
const int kTearOffPaletteIds[6] = {PALETTE_TEXT, PALETTE_PEN_DIGITIZE, PALETTE_EDIT,
                                   PALETTE_GEOMETRY, PALETTE_VECTORIZE, PALETTE_DIMENSION};

// A linear search is enough for ten entries. Ids without a button table, such as PALETTE_CMDINFO,
// give null, so callers must check the result.
const PaletteDef* FindPaletteDef(int id) {
    for (const PaletteDef* d : kAll)
        if (d->id == id) return d;
    return nullptr;
}
