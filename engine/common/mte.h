// The multi-line text editor: a text being typed into the drawing, its caret and selection, the keys
// that edit it, the clipboard, and its drawing on the view while it is edited.
//
// One editor runs at a time (the text tool's). Its record is the caller's and is cleared before
// MTENew; the caller reads the selection and the length from it. Characters live in a
// character-information handle (mtechars.h); calls that may grow the text take the handle, the
// others the array as it stands.
//
// Drawing: while the editor runs, the text stands over the view's image, not in it (a picked text
// is taken out of the drawing first): each change copies the image's part under the old and the new
// text to a buffer, draws the letters and the selection there and copies the buffer to the view, so
// nothing flickers. The caret is drawn inverting on the view and blinks in the point input's idle
// time. Whatever copies the image to the view later (a repaint, a transparent zoom) draws the text
// again (NVSetViewOverlay).
#pragma once
#include <windows.h>
#include <cstdint>
#include "engine/common/records.h"

struct MTEEditor;

// The editor record.
struct MTERecord {
    short selStart;   // selection start and end: character indices, equal for a caret alone
    short selEnd;
    short length;     // characters in the text
    short clickWord1; // zeroed by the tool after a click
    short clickWord2;
    short anchor;     // where a selection made with Shift and the arrow keys began
    MTEEditor* editor;
};

// Starts the editor on the characters; 0 when it cannot.
int MTENew(MTERecord* editor, CharInfo* chars);
// Ends it: the caret goes, the text stays drawn until the view is drawn again.
void MTEDispose(MTERecord* editor);

// A key as the code of the character given (which also carries the style new letters take):
// a character inserts it in place of the selection; 13 breaks the line; 8 deletes the selection or
// the character before the caret, 7 the selection or the character after it; 28 to 31 move the
// caret left, right, up and down (a word at a time with ctrlDown; Shift held extends the selection).
// A text that would grow beyond NV_MAX_TEXT_BYTES is refused: the user is told once, then the
// computer beeps. 1 when the key changed the text or the caret.
int MTEKey(MTERecord* editor, int ctrlDown, StringInstance* chars, StringInfo* info, CharInfo* key, int zero);

// The character index at a view point (pixels), negative when the point is not on the text.
int MTEGetCaretIndex(CharInfo* chars, StringInfo* info, int x, int y);
// The caret place nearest to a view point near the text (within a line's height of it); negative
// further off.
int NVNearestCaretIndex(CharInfo* chars, StringInfo* info, int x, int y);
// Puts the caret at the selection's end and shows it (none while a selection exists).
void MTEGetCaretShape(MTERecord* editor, CharInfo* chars, StringInfo* info);
// Takes the caret off the view.
void MTEResetCaret(MTERecord* editor);
// Inverts the characters [from, to) on the view: the selection's highlight on or off.
void MTEInvertChars(CharInfo* chars, StringInfo* info, int from, int to);
// The caret's blinking: the idle callback of the typing wait, with the record as its data.
void MTEIdle(void* editor);
// Draws the text on the view as it is edited (the letters over the view's image). The words are kept
// for the callers.
void MTEDrawTextOnly(CharInfo* chars, StringInfo* info, int zero, int count, int a, int b, int one);

// The clipboard: the selected characters as text (nothing without a selection); the clipboard's text
// in place of the selection, in the style of the character at the caret. 1 when done.
int MTECopyToScrap(MTERecord* editor, CharInfo* chars, StringInfo* info);
int MTEPasteFromScrap(MTERecord* editor, StringInstance* chars, StringInfo* info);

// ---- point-input callbacks of the text tool ------------------------------------------------------

// The typing wait's record and rubber band: the text is drawn with its caret when the wait begins,
// the caret taken off when it ends.
struct MTETypingRecord {
    MTERecord* editor;
    CharInfo* chars;
    StringInfo* info;
    int32_t zero;
    int32_t* targetList;
};
void RubDrawIdleText(POINT* cursor, void* data, short drawSwitch, short event, short* word);

// Selecting by dragging: from the caret index (or, with extend set, from the selection's start) to
// the character under the cursor.
struct MTEClickRecord {
    MTERecord* editor;
    CharInfo* chars;
    StringInfo* info;
    int* extend;
    short* caretIndex;
};
void RubMTEClick(POINT* cursor, void* data, short drawSwitch, short event, short* word);

// Placing a text entered in a dialog: its letters at the cursor (straight text: the origin there;
// arc text, whose StringInfo has its radius and start angle: the circle's centre there). The origin
// found is written into the record's StringInfo.
struct MTEPlaceRecord {
    StringInfo* info;
    CharInfo* chars;
};
void RubArcText(POINT* cursor, void* data, short drawSwitch, short event, short* word);
// The circle on a diameter from the point in the data (two doubles) to the cursor.
void RubDiameterCircle(POINT* cursor, void* data, short drawSwitch, short event, short* word);

// ---- the text readout -------------------------------------------------------------------------------

// What the text readout and the in-text commands hand over: the size typed or chosen and the vertical
// switch asked for.
struct MTEReadoutBuffer {
    double size;
    short vertical;
};
struct MTEReadoutRecord {
    StringInstance* chars;
    StringInfo* info;
    MTERecord* editor;
    CharInfo* typing;
    MTEReadoutBuffer buffer;
};
// Codes: 0 the text drawn again (its characters changed); 1 the buffer's size for the selection (or for what is typed next, or the whole text while
// it is empty); 6 the current justification for the text; 7 the current family and style for the
// selection (or what is typed next); 9 the buffer's vertical switch for the text. The text is drawn
// again. As point-input callbacks they take the record alone.
int TextEditReadoutInit(short code, void* record);
int TextEditReadoutProcess(short code, void* record);
int TextEditReadoutProcess(short code, MTEReadoutRecord* record, MTEReadoutBuffer* buffer, int zero);
