// Drawing a document's entities through GDI: the page and its surroundings, then every object of the
// drawing layers in list order (later objects on top), each filled and stroked in its colour layer's
// colour. Objects of hidden colour layers are left out, and objects whose cached extent misses the
// area being drawn are passed over without looking at their geometry, so a zoomed-in view of a large
// drawing costs little.
//
// Coordinates go through a ScreenInfo (drawing inches to view pixels). Outlines stay within 16-bit
// pixel values: a shape reaching further than that is flattened and clipped to just outside the view
// first, so deep zooms draw what lies in view and nothing wraps.
#pragma once
#include <windows.h>
#include <cstdint>
#include <utility>
#include <vector>
#include "engine/common/drawdb.h"
#include "engine/common/raster.h"
#include "engine/common/screen.h"

struct NVRenderOptions {
    bool showColors = true;     // off: every object as a thin black outline, nothing filled
    bool showFills = true;      // off: outlines only, in the objects' colours
    bool showTemplates = true;  // placed images
    bool fadeTemplates = false; // placed images lightened, to trace over
    bool drawPage = true;       // the page on the substrate colour with its shadow, the rest grey
    COLORREF substrate = RGB(255, 255, 255);
    int32_t layerHead = kHeadDrawing;  // the drawing layers (20) or the panel layers (21)
    // Only the objects of this chain (0: the layers of layerHead and the common objects).
    int32_t chain = 0;
    // Only the objects of this colour layer (by colour identifier; -1 every colour).
    int32_t onlyColorId = -1;
    // A separation plate: every object in black, filled as its fill says, whatever the colour and fill
    // switches.
    bool plate = false;
    // The pixels of dc when they are an image of ours (a 32-bit top-down DIB section) and the part
    // that may be drawn: filled shapes and thin outlines are then written straight into them.
    NVRaster raster;
};

// The colour around the page and the page's shadow.
constexpr COLORREF NV_VIEW_BACKGROUND = RGB(192, 192, 192);
constexpr COLORREF NV_PAGE_SHADOW = RGB(96, 96, 96);
constexpr int NV_PAGE_SHADOW_PIXELS = 4;

// What the last rendering did: objects drawn (group members counted one by one) and objects passed
// over because they lay outside the area.
struct NVRenderStats {
    int drawn = 0;
    int culled = 0;
};

// Renders the drawing into dc through the screen's mapping. With an area (drawing units) only what
// meets it is drawn, background included; the caller clips the device context to it.
void NVRenderDrawing(HDC dc, const DrawingDatabase& db, const ScreenInfo& screen, const NVRenderOptions& options,
                     const NVExtent* area = nullptr, NVRenderStats* stats = nullptr);

// Renders one object (a group with its members) in one colour, without background; filled when the
// object is filled and fill is set. A path segment is drawn as the piece of its path from the point
// before it. Returns the number of objects drawn.
int NVRenderEntity(HDC dc, const DrawingDatabase& db, const ScreenInfo& screen, int32_t entity, COLORREF colour,
                   bool fill);

// Renders many objects, each in a colour of its own, in one pass; into the raster's pixels directly
// when one is given (the pixels of dc's bitmap). Returns the number of objects drawn.
int NVRenderEntities(HDC dc, const DrawingDatabase& db, const ScreenInfo& screen,
                     const std::vector<std::pair<int32_t, COLORREF>>& objects, bool fill, const NVRaster* raster);

// A 32-bit top-down image of our own with a device context, for drawing into its pixels directly.
struct NVOwnImage {
    NVOwnImage(HDC like, int width, int height);
    ~NVOwnImage();
    NVOwnImage(const NVOwnImage&) = delete;
    NVOwnImage& operator=(const NVOwnImage&) = delete;
    bool Valid() const { return dc && raster.Valid(); }
    HBITMAP bitmap = nullptr;
    HDC dc = nullptr;
    HGDIOBJ old = nullptr;
    NVRaster raster;
};

// Pattern fills. An object whose fill is kFillPattern is painted with the tiles of the drawing's
// pattern (list 11) whose id its pattern byte names, and outlined in its own colour; without such a
// pattern it is filled plain. Tiles stand on a lattice anchored at the drawing's origin, so that the
// pattern runs on across neighbouring objects.

// How a pattern's tiles stand in an image, in pixels (kept fractional until the tile is made).
struct NVTileLayout {
    double tileWidth = 0, tileHeight = 0;
    double cellWidth = 0, cellHeight = 0;  // a tile and the gap after it
    bool columnShift = false;              // columns move down, else rows move right
    double shift = 0;
    double originX = 0, originY = 0;       // the top left of cell (0, 0)
};
// The layout of a pattern's settings at a scale (pixels per inch), with the origin at (0, 0).
NVTileLayout NVPatternLayout(const PatternData& pattern, double scale);
// The tile of a pattern drawn for the layout (the tile objects' box stretched over the tile); an
// empty pattern gives a clear tile. False when the entity is no pattern or the image cannot be made.
bool NVBuildPatternTile(const DrawingDatabase& db, int32_t pattern, const NVTileLayout& layout, NVTileImage* tile);
// Draws a pattern's tile objects into a rectangle, fitted and centred (a swatch) or stretched over it
// (one tile), without background; the number of objects drawn.
int NVDrawPatternTile(HDC dc, const DrawingDatabase& db, int32_t pattern, const RECT& rect, bool stretch);

// The widest outline of the drawing's objects, in drawing units.
double NVWidestPen(const DrawingDatabase& db);

// The raster library draws placed images through this hook: into dc, or straight into its pixels
// when raster is set; x and y are the image's four corners in view pixels (bottom-left, bottom-right,
// top-right, top-left of the image). Returns non-zero when it drew the image. Without a hook, or when
// it declines (no pixels for the image), an image shows as its frame with a cross.
struct NVImageTarget {
    HDC dc = nullptr;
    NVRaster* raster = nullptr;
    bool faded = false;
    double x[4] = {}, y[4] = {};
};
using NVImageDrawProc = int (*)(const NVImageTarget& target, const ImageData& image);
void NVSetImageDrawHook(NVImageDrawProc proc);
