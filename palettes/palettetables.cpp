#include "palettes/palettetables.h"
#include <array>
#include <cstddef>

namespace {

#define N(a) static_cast<int>(sizeof(a) / sizeof((a)[0]))

constexpr PaletteToolDef kTextTools[] = {{1000, 5010, 5011}, {1005, 5015, 5016}};
constexpr PaletteToolDef kPenTools[] = {{1060, 5020, 5021}, {1300, 5025, 5026}};
constexpr PaletteToolDef kEditTools[] = {
    {2815, 5000, 5001}, {2850, 5300, 5301}, {2858, 5400, 5401}, {2864, 5310, 5311}, {2855, 5320, 5321},
    {2854, 5330, 5331}, {2870, 5460, 5461}, {1270, 5340, 5341}, {2857, 5350, 5351}, {2869, 5450, 5451},
    {2852, 5360, 5361}, {2851, 5370, 5371}, {2867, 5430, 5431}, {2868, 5440, 5441}, {2872, 5470, 5471},
    {2873, 5480, 5481}, {2860, 5490, 5491}, {2874, 5500, 5501},
    {2990, 5093, 5092},  // this one's pressed image has the lower number
};
constexpr PaletteToolDef kGeometryTools[] = {{1020, 5100, 5101}, {1045, 5110, 5111}, {1040, 5120, 5121},
                                         {1030, 5130, 5131}, {1065, 5140, 5141}, {1070, 5150, 5151},
                                         {1080, 5160, 5161}};
constexpr PaletteToolDef kVectorTools[] = {{1310, 5030, 5031}, {1315, 5033, 5034}, {1317, 5037, 5038}};
constexpr PaletteToolDef kDimensionTools[] = {{1055, 5040, 5041}, {2100, 5200, 5201}, {2110, 5210, 5211},
                                          {2150, 5220, 5221}, {2160, 5230, 5231}, {2170, 5240, 5241}};

// A tear-off palette's buttons are its child tools as plain buttons.
template <std::size_t n>
constexpr std::array<PaletteButtonDef, n> AsButtons(const PaletteToolDef (&tools)[n]) {
    std::array<PaletteButtonDef, n> b{};
    for (std::size_t i = 0; i < n; ++i) b[i] = {tools[i].command, 0, tools[i].normalImage, tools[i].pressedImage, nullptr};
    return b;
}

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

const PaletteButtonDef kDrawButtons[] = {
    {700, 0, 4000, 4001, nullptr},
    {PALETTE_TEXT, BF_CHILD_TOOLS, 0, 0, &kText},
    {PALETTE_PEN_DIGITIZE, BF_CHILD_TOOLS, 0, 0, &kPen},
    {PALETTE_EDIT, BF_CHILD_TOOLS, 0, 0, &kEdit},
    {PALETTE_GEOMETRY, BF_CHILD_TOOLS, 0, 0, &kGeometry},
    {PALETTE_VECTORIZE, BF_CHILD_TOOLS, 0, 0, &kVector},
    {PALETTE_DIMENSION, BF_CHILD_TOOLS, 0, 0, &kDimension},
    {1195, 0, 7050, 7051, nullptr},
    {1190, 0, 5050, 5051, nullptr},
};
const PaletteButtonDef kPlotButtons[] = {
    {700, 0, 4000, 4001, nullptr},  {1110, 0, 6010, 6011, nullptr}, {1130, 0, 6020, 6021, nullptr},
    {1150, 0, 6030, 6031, nullptr}, {1155, 0, 6040, 6041, nullptr}, {1180, 0, 6070, 6071, nullptr},
};
const PaletteButtonDef kPaintButtons[] = {
    {635, 0, 7000, 7001, nullptr},  {640, 0, 7010, 7011, nullptr},  {650, 0, 7040, 7041, nullptr},
    {655, 0, 7020, 7021, nullptr},  {660, 0, 7030, 7031, nullptr},  {670, 0, 7060, 7061, nullptr},
    {665, 0, 7070, 7071, nullptr},  {2500, 0, 7080, 7081, nullptr}, {2510, 0, 7090, 7091, nullptr},
    {1180, 0, 6070, 6071, nullptr},
};
const PaletteButtonDef kViewButtons[] = {
    {900, 0, 8000, 8001, nullptr}, {960, 0, 8010, 8011, nullptr}, {950, 0, 8020, 8021, nullptr},
    {930, 0, 8030, 8031, nullptr}, {940, 0, 8040, 8041, nullptr}, {980, 0, 8060, 8061, nullptr},
    {1760, BF_TOGGLE, 8070, 8071, nullptr},  // show fills
};

const PaletteDef kDraw = {PALETTE_DRAW, 5, kDrawButtons, N(kDrawButtons)};
const PaletteDef kPlot = {PALETTE_PLOT, 5, kPlotButtons, N(kPlotButtons)};
const PaletteDef kPaint = {PALETTE_PAINT, 5, kPaintButtons, N(kPaintButtons)};
const PaletteDef kView = {PALETTE_VIEW, 7, kViewButtons, N(kViewButtons)};

const PaletteDef* const kAll[] = {&kDraw, &kPlot, &kPaint, &kView, &kText, &kPen, &kEdit, &kGeometry, &kVector, &kDimension};

}  // namespace

const int kTopPaletteIds[4] = {PALETTE_DRAW, PALETTE_PLOT, PALETTE_PAINT, PALETTE_VIEW};
const int kTearOffPaletteIds[6] = {PALETTE_TEXT, PALETTE_PEN_DIGITIZE, PALETTE_EDIT,
                                   PALETTE_GEOMETRY, PALETTE_VECTORIZE, PALETTE_DIMENSION};

const PaletteDef* FindPaletteDef(int id) {
    for (const PaletteDef* d : kAll)
        if (d->id == id) return d;
    return nullptr;
}
