// The fixed button tables of the tool palettes: every palette with its buttons, command ids and
// the resource bitmaps of their normal and pressed images.
#pragma once
#include "engine/resources/cmdids.h"

enum : int {
    PALETTE_DRAW = 9000,
    PALETTE_EDIT = 9001,
    PALETTE_DIMENSION = 9002,
    PALETTE_TEXT = 9003,
    PALETTE_PEN_DIGITIZE = 9004,
    PALETTE_GEOMETRY = 9005,
    PALETTE_VECTORIZE = 9006,
    PALETTE_PLOT = 9100,
    PALETTE_PAINT = 9200,
    PALETTE_VIEW = 9300,
    PALETTE_CMDINFO = 9400,
    PALETTE_READOUT = 9500,
    PALETTE_COLORBAR = 9600,
};

// Header bitmaps of the palettes.
enum : int { BMP_PALETTE_SIZE_BOX = 3000, BMP_PALETTE_CLOSE_BOX = 3001 };

// Button flags (16-bit).
enum : unsigned short {
    BF_HAS_CHILDREN = 0x0001,
    BF_ARM_AND_DRAG = 0x0002,  // the command is sent on release; a drag opens the fly-out
    BF_HAS_TEAR_OFF = 0x0004,
    BF_TOGGLE = 0x0008,
    BF_CHILD_TOOLS = BF_HAS_CHILDREN | BF_ARM_AND_DRAG | BF_HAS_TEAR_OFF,
};

struct PaletteToolDef {
    int command;
    int normalImage;
    int pressedImage;
};

struct PaletteDef;

struct PaletteButtonDef {
    int command;                // for a button with child tools: its tear-off palette id
    unsigned short flags;
    int normalImage;            // 0 for a button with child tools (it shows its active child)
    int pressedImage;
    const PaletteDef* tearOff;  // the child tools, null for a plain or toggle button
};

struct PaletteDef {
    int id;
    unsigned short flags;        // palette flags; tear-off palettes without their visible bit
    const PaletteButtonDef* buttons;
    int count;
};

// 9000, 9100, 9200, 9300 and the tear-off palettes 9001 to 9006; null for any other id.
const PaletteDef* FindPaletteDef(int id);
// The top palettes in the order the document makes them: drawing, plot, paint, view.
extern const int kTopPaletteIds[4];
// The tear-off palettes of the drawing palette, in button order.
extern const int kTearOffPaletteIds[6];
