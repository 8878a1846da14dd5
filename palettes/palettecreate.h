// Making the palettes of a document from the button tables and the settings file, and the
// application's coordinate readout.
#pragma once
#include <windows.h>
#include <memory>
#include <vector>
#include "engine/common/floatwin.h"
#include "palettes/toolpalette.h"

class TWindow;

// A button list with the child arrays its entries point into, kept alive while a palette copies it.
class PaletteButtonSet {
public:
    // A plain or toggle button.
    void AddPlain(int id, uint16_t flags, int normalImage, int pressedImage);
    // A button with child tools (showing the one chosen last) and its tear-off palette.
    void AddChildTools(const PaletteDef& tools, uint16_t tearOffFlags, int x, int y, int rows, int columns);
    // A button for one command as the tables describe it; a command on no palette gets a plain
    // button without images.
    void AddForCommand(int commandId);
    const tagButtonList* data() const { return List.empty() ? nullptr : List.data(); }
    int count() const { return static_cast<int>(List.size()); }

private:
    std::vector<tagButtonList> List;
    std::vector<std::unique_ptr<std::vector<int32_t>>> Ids;
    std::vector<std::unique_ptr<std::vector<tagImagePair>>> Images;
};

// The tool palettes of a document, with the document window as parent; null when the palette
// cannot be made. Their windows are made by Create.
BitmapToolPalette* CreateDrawToolPalette(TWindow* parent, HWND handle);
BitmapToolPalette* CreatePlotToolPalette(TWindow* parent, HWND handle);
BitmapToolPalette* CreatePaintToolPalette(TWindow* parent, HWND handle);
BitmapToolPalette* CreateViewToolPalette(TWindow* parent, HWND handle);
// The command information box of a document.
NV_SizeableCmdInfo* CreateFloatCmdInfo(TWindow* parent, HWND handle);
// The coordinate readout of the main frame; sets the global readout switch from the settings.
TNVReadout* CreateFloatReadout(TWindow* parent, HWND handle);

// Every palette of one document, made from the settings with `owner` as parent: the four tool
// palettes (active button 0), the colour bar and the command information box, each with its window
// made and hidden. On any failure nothing is kept and the result is false.
struct DocumentPalettes {
    BitmapToolPalette* draw = nullptr;
    BitmapToolPalette* plot = nullptr;
    BitmapToolPalette* paint = nullptr;
    BitmapToolPalette* view = nullptr;
    NV_FloatNewColorBar* colorBar = nullptr;
    NV_SizeableCmdInfo* cmdInfo = nullptr;
    // Deletes every palette made (which also clears the palette globals naming them).
    void Destroy();
};
bool MakeDocumentPalettes(TWindow* owner, DocumentPalettes& out);
