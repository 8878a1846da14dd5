// What the command dispatchers need of the application window, the document windows and their
// palettes: new (CMD_NEWDOC), open (CMD_OPENDOC), making the last activated document current
// (CMD_SWITCHDOC), and the windows the preferences refresh. The application window registers them once it exists; until then those
// commands find no application object and do nothing, and any member may stay null.
#pragma once

class TNVDocWindow;

struct NVDocumentServices {
    void (*NewFile)();    // a new untitled drawing (the client's NewFile)
    void (*OpenFile)();   // the open dialog and the drawing chosen in it (the client's OpenFile)

    // The document window the client last recorded as activated, and the current one (null: none).
    TNVDocWindow* (*ActivatedDocument)();
    TNVDocWindow* (*CurrentDocument)();
    // Records where the current document's palettes are, and puts them there again (after a switch).
    void (*GetPalettesPos)();
    void (*SetPalettesPos)();
    // Keeps the current document's main palette with the document.
    void (*StoreMainPalette)();
    // Makes the document's environment the current one for the engine.
    void (*DocEnvToLocalEnv)(TNVDocWindow* doc);
    // Repaints the current document's drawing window.
    void (*PaintDrawWindow)();
    // Shows (SW_SHOW) or hides (SW_HIDE) a document's floating palettes.
    void (*ShowFloatPalettes)(TNVDocWindow* doc, int show);

    // The scroll-step percentage of the current document's drawing window (null: no drawing window).
    short* (*ScrollStep)();
    // Redraws both rulers of the current document.
    void (*RedrawRulers)();
    // Sets a toggle button of the view palette, when there is one.
    void (*SetViewToggle)(short buttonId, bool on);
};

// Registers the services (null: none, as before the application window exists); the pointer is kept.
void NVSetDocumentServices(const NVDocumentServices* services);
const NVDocumentServices* NVGetDocumentServices();
