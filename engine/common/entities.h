// The records of the drawing database: the entity list entry, its type and flag values, the fixed
// list heads, and the geometry each kind of entity keeps in the geometry store.
//
// Standard C++ only (no windows.h), so the database and the script codec build and run on the
// build host too.
#ifndef NV_ENGINE_COMMON_ENTITIES_H
#define NV_ENGINE_COMMON_ENTITIES_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "engine/common/nvcolor.h"

// ---------------------------------------------------------------------------------------------
// Entity numbers. 0 is the null entity (it ends every chain). 1 to 31 are the fixed list heads;
// every one of them is a chain head whose next index is the first member of its chain.
enum : int32_t {
  kHeadAutoLayout = 3,   // auto layout
  kHeadColorLayers = 10, // colour layers, one entity per colour, in colour order
  kHeadPatterns = 11,    // the drawing's patterns
  kHeadGradients = 12,   // the drawing's gradients and stripes
  kHeadExtra19 = 19,     // kept with the drawing; no shape tool stores here
  kHeadDrawing = 20,     // drawing layers; each layer's own chain holds its objects
  kHeadPanels = 21,      // plot panel layers, same shape as the drawing
  kHeadCommon = 22,      // objects common to all panels (a plain chain)
  kHeadCutWork = 23,     // cut work list
  kHeadBorderWork = 24,  // border work list
  kHeadNestPreview = 25, // nesting preview
  kHeadScratch = 26,     // temporary outlines (kerning, cut length)
  kLastFixedHead = 31,
  kFirstFreeEntity = 32,
};

// Entity type byte.
enum : uint8_t {
  kEntFree = 0,        // unused slot
  kEntOval = 2,        // ellipse or circle (OvalData)
  kEntPolygon = 3,     // closed polygon of straight sides (PolygonData)
  kEntArcSeg = 5,      // path segment: circular arc from the previous point (SegmentData)
  kEntBox = 6,         // box, square or rounded corners (BoxData)
  kEntSubPath = 7,     // one subpath of a compound path; own chain = its segments
  kEntMoveTo = 8,      // path segment: start point (SegmentData)
  kEntLineTo = 9,      // path segment: straight line to a point (SegmentData)
  kEntCurveTo = 10,    // path segment: cubic Bézier (SegmentData: c1, c2, end)
  kEntCompound = 11,   // compound object: subtype 1 path, 4 text
  kEntChainHead = 12,  // a chain head: its next index is the first member
  kEntLayer = 13,      // drawing layer (member of head 20 or 21); own chain = its objects
  kEntColorLayer = 14, // colour layer (member of head 10), LayerData
  kEntPanelLink = 15,  // first member of a panel object; its ownChain names the panel's settings
  kEntPanelSettings = 16,  // the settings of a panel object (PanelSettingsData); in no chain
  kEntGroup = 17,      // group; own chain = its members (subtype 3)
  kEntImage = 18,      // placed image (ImageData)
};

// Subtype (low four bits of the subtype byte) of compound objects and groups.
enum : uint8_t {
  kSubPath = 1,
  kSubGroup = 3,
  kSubText = 4,
  kSubPanelObject = 5,
  kSubPattern = 6,  // a group of list 11: a fill pattern (PatternData), its members one tile's objects
};

// Colour-layer status, in the low three bits of a colour layer's subtype byte.
enum : uint8_t {
  kLayerShown = 2,
  kLayerHidden = 3,
};

// Flag byte (offset 5).
enum : uint8_t {
  kFlagClosed = 0x02,         // subpath: closed (and for a start point: the path closes onto it)
  kFlagNotSelectable = 0x04,  // the selection commands pass the object over
  kFlagsPersistent = kFlagClosed | kFlagNotSelectable,
};

// Second flag byte (offset 53).
enum : uint8_t {
  kFlag2Marked = 0x08,     // text: kerning leaves it alone; colour layer: the contour colour
  kFlag2CutOnly = 0x10,    // colour layer: cut, never plotted or printed
  kFlag2PanelLock = 0x20,  // plot mode: the object belongs to a panel and is output with it
};

// Fill kinds (offset 7). 0 and 1 are drawn by the database's own renderer helpers; the others
// name special fills kept by the gradient, pattern and stripe lists.
enum : uint8_t {
  kFillNone = 0,
  kFillSolid = 1,
  kFillGradient = 4,
  kFillPattern = 5,
  kFillStripe = 6,
};

#pragma pack(push, 1)
// One entry of the entity list: 56 bytes, the layout the engine's walkers read by byte offset.
struct ListEntry {
  int32_t next;        // 0   next entity of the same chain; 0 ends it
  uint8_t type;        // 4   kEnt...
  uint8_t flags;       // 5   kFlag...
  uint8_t subtype;     // 6   low four bits: kSub...; colour layers: status in the low three bits
  uint8_t fill;        // 7   kFill...
  uint16_t colorId;    // 8   identifier of the object's colour layer (0 for groups and heads)
  uint16_t penWidth;   // 10  outline width in thousandths of an inch (0 = thinnest)
  int32_t data;        // 12  index into the geometry store; 0 = none
  double xmin;         // 16  extent, kept up to date by the database
  double ymin;         // 24
  double xmax;         // 32
  double ymax;         // 40
  int32_t ownChain;    // 48  chain head of the entity's own members (its next is the first one)
  uint8_t pattern;     // 52  pattern number
  uint8_t flags2;      // 53  kFlag2...
  uint16_t reserved;   // 54
};
#pragma pack(pop)
static_assert(sizeof(ListEntry) == 56, "ListEntry is a 56-byte record");
static_assert(offsetof(ListEntry, type) == 4 && offsetof(ListEntry, subtype) == 6);
static_assert(offsetof(ListEntry, colorId) == 8 && offsetof(ListEntry, data) == 12);
static_assert(offsetof(ListEntry, xmin) == 16 && offsetof(ListEntry, ownChain) == 48);
static_assert(offsetof(ListEntry, flags2) == 53);

// ---------------------------------------------------------------------------------------------
// Geometry. Coordinates are drawing units (inches), angles degrees counter-clockwise.

struct NVPoint {
  double x = 0.0;
  double y = 0.0;
  bool operator==(const NVPoint&) const = default;
};

// A box that starts empty (min 400000000, max -400000000) and grows.
struct NVExtent {
  double xmin = 400000000.0;
  double ymin = 400000000.0;
  double xmax = -400000000.0;
  double ymax = -400000000.0;
  bool IsEmpty() const { return xmin > xmax || ymin > ymax; }
  void Add(double x, double y) {
    if (x < xmin) xmin = x;
    if (x > xmax) xmax = x;
    if (y < ymin) ymin = y;
    if (y > ymax) ymax = y;
  }
  void Add(const NVExtent& e) {
    if (e.IsEmpty()) return;
    Add(e.xmin, e.ymin);
    Add(e.xmax, e.ymax);
  }
  bool operator==(const NVExtent&) const = default;
};

// The outline of an entity, ready for a renderer: subpaths of straight and cubic Bézier segments.
struct NVOutlineSeg {
  bool cubic = false;  // false: straight line to p
  NVPoint c1, c2;      // Bézier control points (cubic only)
  NVPoint p;           // end point
  bool operator==(const NVOutlineSeg&) const = default;
};
struct NVOutlinePath {
  NVPoint start;
  std::vector<NVOutlineSeg> segs;
  bool closed = false;
  bool operator==(const NVOutlinePath&) const = default;
};
typedef std::vector<NVOutlinePath> NVOutline;

// Path segment (types 8, 9, 10, 5). v by type: start point and line: x, y in v[0], v[1];
// curve: control 1 (v0, v1), control 2 (v2, v3), end (v4, v5);
// arc: centre (v0, v1), radius v2, start angle v3, sweep v4 (negative = clockwise).
struct SegmentData {
  double v[6] = {0, 0, 0, 0, 0, 0};
  bool operator==(const SegmentData&) const = default;
};

struct OvalData {
  double cx = 0, cy = 0, rx = 0, ry = 0, angle = 0;
  bool operator==(const OvalData&) const = default;
};

// Box: style 0 square corners; 1 rounded (quarter ellipses of hc by vc); 2 inverted (concave)
// corners; 3 round ends (corners of half the shorter side, whatever hc and vc hold). option non-zero adds an inner frame at optionDistance.
struct BoxData {
  double cx = 0, cy = 0, hw = 0, hh = 0;
  double hc = 0, vc = 0;  // horizontal and vertical corner size
  double angle = 0;
  int16_t style = 0;
  int16_t option = 0;
  double optionDistance = 0;
  bool operator==(const BoxData&) const = default;
};

struct PolygonData {
  std::vector<NVPoint> points;
  bool operator==(const PolygonData&) const = default;
};

// Text. justification: 1 left, 0 centre, -1 right (as the text style keeps it). `text` holds the
// characters as bytes: a double-byte character takes two (lead byte first); line breaks are '\r'
// (a '\n' counts as one too). size is the letters' em height, lineSpacing the distance from one base
// line to the next (0: 1.2 times the size). outline is the glyph outline when the text engine
// supplied one (drawing units); the drawing shows it as it stands, so a text looks the same on a
// system that lacks its font.
//
// Arc text (arcRadius not 0) runs along a circle from its origin, the point where it starts: the
// centre lies arcRadius from the origin, opposite the direction arcStart (degrees). A positive radius
// runs the letters clockwise over the circle, a negative one counter-clockwise under it.
//
// chars is empty (every character in the text's own font, no kerning) or holds one entry per
// character of `text`, in order.
struct TextCharAttr {
  uint8_t doubleByte = 0;   // the character takes two bytes of the text
  uint16_t font = 0;        // 0: the text's font and style; n: fonts[n - 1]
  float kerning = 0;        // extra advance after the character; on a line break extra line spacing
  float sizeOffset = 0;     // added to the text's size
  double angleOffset = 0;   // degrees, added to the text's angle (the letter turns about its origin)
  bool operator==(const TextCharAttr&) const = default;
};
struct TextFontName {
  std::string family;
  std::string style;
  bool operator==(const TextFontName&) const = default;
};
struct TextData {
  double x = 0, y = 0;
  double size = 0;
  double angle = 0;
  double lineSpacing = 0;
  int16_t justification = 1;
  uint8_t vertical = 0;
  std::string font;
  std::string style;
  std::string text;
  NVOutline outline;
  double arcRadius = 0;
  double arcStart = 0;
  std::vector<TextCharAttr> chars;
  std::vector<TextFontName> fonts;
  bool operator==(const TextData&) const = default;
};

// The number of characters of a text (its per-character entries when it has them).
size_t NVTextCharCount(const TextData& t);
// A sound text: finite values, names and text within their limits, per-character entries that
// match the text and name fonts it has, a sound outline.
bool NVValidText(const TextData& t);

// Placed image: its box (centre, half sizes, angle), the image record's identifier and file name.
struct ImageData {
  double cx = 0, cy = 0, hw = 0, hh = 0, angle = 0;
  double unitsPerInch = 0;
  int32_t imageId = 0;
  std::string fileName;
  bool operator==(const ImageData&) const = default;
};

// A fill pattern: a group of subtype kSubPattern in the drawing's pattern list (head 11) whose members
// are the objects of one tile. The group's pattern byte is the pattern's id, the value the objects
// filled with it carry. The tile objects' bounding box is drawn stretched to tileWidth by tileHeight;
// tiles stand in rows (shiftMode 0, each row moved along by rowShift from the one above) or in
// columns (shiftMode 1, each moved down by columnShift from the one before), with gaps of hSpacing and
// vSpacing percent of the tile's size between them.
struct PatternData {
  std::string name;         // 1 to kMaxPatternName characters
  double tileWidth = 1.0, tileHeight = 1.0;  // drawing units
  double rowShift = 0.0, columnShift = 0.0;
  double length1 = 0.0, length2 = 0.0;       // further lengths, kept and handed to the tiling
  int16_t shiftPercent = 0;  // 0 to 100: the active shift as a share of the tile
  int16_t number2 = 0;       // kept and handed on
  uint8_t carried = 0;       // kept unchanged
  uint8_t keepProportions = 0;
  uint8_t shiftMode = 0;     // 0 row shift, 1 column shift
  uint8_t switchByte = 1;    // kept and handed on
  double hSpacing = 0.0, vSpacing = 0.0;     // percent of the tile width and height
  bool changed = false;      // renamed in the library: reloaded from libraryName
  std::string libraryName;   // the library entry the pattern is reloaded from (empty: its name)
  bool operator==(const PatternData&) const = default;
};

struct LayerData {
  std::string name;  // at most kMaxLayerName characters
  RGBColor colour{};
  bool operator==(const LayerData&) const = default;
};

enum : size_t {
  kMaxLayerName = 64,
  kMaxFontName = 31,
  kMaxTextLength = 32000,
  kMaxTextFonts = 255,
  kMaxImageName = 259,
  kMaxPatternName = 31,
};

// The output settings of a panel object (plot mode), kept as the record the output code reads by
// byte offset: flag byte at 14 (1 mirror, 2 output state, 16 quarter turn), copies at 16, origin x and
// y as floats at 46 and 50.
enum : uint8_t { kPanelMirror = 1, kPanelOutput = 2, kPanelRotate = 16 };
struct PanelSettingsData {
  uint8_t bytes[56] = {};
  bool operator==(const PanelSettingsData&) const = default;
};

typedef std::variant<std::monostate, SegmentData, OvalData, BoxData, PolygonData, TextData,
                     ImageData, LayerData, PanelSettingsData, PatternData>
    EntityData;

// The settings can be kept: a name of 1 to kMaxPatternName characters without a zero, every length
// finite, the tile larger than 0 and the spacings not negative.
bool NVValidPatternData(const PatternData& p);

#endif
