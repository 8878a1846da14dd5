// The text tool (1000) and the arc-text tool (1005): typing a text into the drawing, editing a text
// in place, and entering one through the text dialogs. One run makes or edits one text.
//
// The tool drives the engine's text editor inside the point input; while the user types, a command
// chosen from a menu, an accelerator or a palette comes back to it and is handled on the text being
// typed when it makes sense there (textcommands.cpp).
#pragma once
#include <windows.h>
#include <cstdint>
#include "engine/common/common.h"

struct FuncStatus;

// The arc of arc text: its circle and the direction from the centre to the text's start.
struct TextArc {
    double cx = 0, cy = 0, radius = 0, start = 0;
};

// One run of the tool.
struct TextEntry {
    FuncStatus* fs = nullptr;
    bool arc = false;
    uint16_t startColour = 0;    // the active colour when the tool started
    COLORREF colour = 0;         // its colour
    int32_t target = 0;          // the list the text goes into
    StringInstance chars{};
    StringInfo info{};
    MTERecord editor{};
    CharInfo typing{};           // the style new keys take
    MTEReadoutRecord readout{};
    TextArc arcData;
    bool done = false;           // ends the typing loop
    bool isNew = true;           // no text was picked: new text gets the automatic word kerning
    bool pickedRemoved = false;  // a picked text was taken out of the drawing (undo brings it back)
    bool editorRunning = false;

    int Length() const { return editor.length; }
    bool HasSelection() const { return editor.selStart != editor.selEnd; }
    // The text's characters (the handle's block may move as it grows).
    CharInfo* Chars() const { return chars.chars; }
};

// The text tool's run: 1 when it ended normally (status -2), 0 otherwise, the status saying what runs
// next.
int TextEntryCommand(FuncStatus* fs, short arc);

// The handling of a command chosen while typing (a positive status): status -2 when it was handled
// on the text, a new status when it asks for itself again, or done set when the text ends.
void HandleTextCommand(TextEntry& t);

// Helpers the two files share.
// The active colour's colour, and the text colour of the record and the view taken from it.
void TakeActiveColour(TextEntry& t);
// The area of the characters [from, to) (axis-parallel, drawing units).
void TextRangeArea(TextEntry& t, int from, int to, double* x0, double* y0, double* x1, double* y1);
// Reads a text buffer into the characters from index 0 in the typing character's style; the count.
int ReadTextBuffer(TextEntry& t, const char* buffer);
// The 8 KB text buffer (zeroed); null when memory is short.
char* NewTextBuffer(HGLOBAL* handle);
void FreeTextBuffer(HGLOBAL handle);
// The arc's radius and start angle into the document's arc-text specification.
void WriteArcSpec(TextEntry& t);
// The document window, the dialogs' parent.
HWND TextDocWindow();
