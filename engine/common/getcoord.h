// Point input: how a command waits for the user's next point, key or command.
//
// A command that needs a point clears the live state of the point-input record (NVClearCoordInfo, or
// memset of gGInfo->live), sets the callbacks and flags its step needs, shows its prompt
// (SetCommandText) and calls GetCoord. GetCoord runs a message loop of its own until one input
// arrives and returns it in the status word of the FuncStatus (also the return value):
//
//   FS_POINT (-1)     a point: *x, *y in inches, snapped to the grid when snapping is on, then
//                     constrained by the shift callback (Shift held) and the option callback (Alt held)
//   FS_CANCELLED (-3) Escape; WM_QUIT (posted again for the main loop); no document to wait in, or
//                     the document closed or another became current meanwhile; or an installed input
//                     script that has run dry
//   FS_ACCEPTED (-4)  Enter, or a right-button click: accepted without a point
//   FS_KEY (-5)       a step key (an arrow key) with its virtual-key code in word 2
//   FS_READOUT (-6)   a value typed into the readout, when the readout-entry flag is set
//   id > 0            a command the user chose (menu, accelerator, palette): the document's pending
//                     command. Word 1 is FS_FLAG_DIALOG when it was chosen with the dialog request;
//                     word 3 carries the document's command sub-identifier (the font or size menu id
//                     of CMD_CHANGEFONT and CMD_CHANGESIZE); word 2 is 7 when Delete and 8 when
//                     Backspace chose it.
//
// A chosen command whose command-table row may run inside another command is not returned by GetCoord:
// it is handed to the dispatcher registered with NVLinkCallBack, and the wait goes on. Around that call
// GetCoord takes its rubber band off, keeps a copy of the live state and puts it back afterwards, so the
// waiting command's callbacks and flags survive whatever the transparent command waited for; the
// five-level save stack of the record (NVPushCoordState / NVPopCoordState) is the dispatcher's. When
// the transparent command gives up because the user chose yet another command while it waited for
// points of its own (it leaves that command's identifier as its status), that command is dealt with
// here in turn: a transparent one runs as well, any other ends this wait too and comes back as the
// status. GetCoordOnly waits the same way but hands every chosen command back as the status (the text
// tool runs them on the text being typed).
//
// A command chosen while the mouse button is held in the view (a drag whose release is still to come,
// for instance a command sent to the frame while the release waits in the queue) waits for the release:
// the drag gives its point first and the command ends the next wait. A pending command found when a
// wait begins is dealt with at once. A wait that ends in the middle of a press any other way (Escape,
// the document gone, a drag that lost the capture) frees the mouse, and the release that follows is
// swallowed.
//
// Word 1 after an input holds the modifier keys: NV_KEY_SHIFT (1) Shift held (constrain: square,
// circle, 45 degrees), NV_KEY_ALT (2) Alt held (the option key), NV_KEY_CENTRE (4) Ctrl held at the
// first press: the first point is the centre of the shape. For the second point of a two-point input
// Ctrl counts when it was held at the press of the first point (or is held now). With the mouse, Shift
// and Ctrl are read from the mouse message's own key flags (the state when it was made).
// Word 2 after a point is the click kind: 0 a click, 1 a double click, 2 a drag (the button moved more
// than NV_DRAG_PIXELS while held).
//
// Mouse presses and releases in the view window (client pixels, converted through *_gDrawScreen):
// - with the first-point flag (word 13) the press gives the point at once (the drag starts there);
// - with the two-point flag (word 0) the release of a drag whose first point was given gives the
//   second point; a press gives it when the button is up;
// - with neither, a click gives the press point on release, and a drag gives the press point as soon as
//   the button has moved (kind 2), so that the next wait, with the two-point flag, ends at the release.
// A release that belongs to a press already given is otherwise swallowed. Mouse button and move
// messages of the view are the wait's input and are not dispatched to the view window; the document's
// last mouse point (snapped) is kept up to date instead, and a readout that shows a position shows the
// cursor's (snapped and constrained, from the ruler origin).
//
// The rubber band (word 2, data word 3) is drawn on the view's device context in inverting mode with a
// black pen and no brush; the callback draws its shape at the cursor given in pixels (the constrained
// point). Calls come in this order, the draw switch s = 1 drawing and s = 0 taking the same drawing off
// again: (s 1, event 0) when the wait begins or resumes; (s 0, event 2) at the old cursor and
// (s 1, event 3) at the new one while the cursor moves; (s 0, event 4) when the wait ends or pauses
// (before a transparent command). The last argument points at a 16-bit word that is 1 while the mouse
// button is held.
//
// Typing wait (the typing flag, word 12): Escape, Enter, Backspace and typed characters come back as
// FS_KEY with the character code in word 2 (27, 13, 8, ...); arrow keys as FS_KEY with 28 left,
// 29 right, 30 up, 31 down.
//
// The idle callback (words 9/10) runs whenever the queue is empty (at least every 100 ms). While the
// button is held with the cursor outside the view, the view scrolls towards it a line every 50 ms
// (through the view's own scroll messages, each step ending with a whole new image), unless the
// no-auto-scroll flag (word 11) is set.
// The readout initialisation callback (30/31) runs when the wait begins; when the readout reports a typed value
// (NVReadoutEnter) the value is written into the double that word 27 points at (when set), the readout
// process callback (28/29) runs with the readout's code, and with the readout-entry flag (word 8) the
// wait ends with FS_READOUT and the code in word 2.
#pragma once
#include <windows.h>
#include <string>
#include <vector>
#include "engine/common/records.h"

enum : short {
    NV_KEY_SHIFT = 1,
    NV_KEY_ALT = 2,
    NV_KEY_CENTRE = 4,
};
// Movement (pixels) after which a held button counts as a drag.
constexpr int NV_DRAG_PIXELS = 2;
// Arrow keys as the typing wait reports them.
enum : short { NV_CHAR_LEFT = 28, NV_CHAR_RIGHT = 29, NV_CHAR_UP = 30, NV_CHAR_DOWN = 31 };

short GetCoord(double* x, double* y, FuncStatus* status);
short GetCoordOnly(double* x, double* y, FuncStatus* status);

// --- callbacks the program registers at start-up ---
// The application's message pre-processing: non-zero when it took the message (accelerators,
// modeless dialogs). Every message the engine's own loops take is offered to it first.
typedef int (*NVProcessAppMsgProc)(MSG* msg);
// The parameter-dialog dispatcher: 1 run, 0 cancelled.
typedef int (*NVDispatchHDHProc)(short id);
// The transparent-command dispatcher: runs the command while another one waits.
typedef int (*NVDispatchCallableProc)(short id, FuncStatus* status);
// The tool highlighter of the tool palettes.
typedef int (*NVActiveToolProc)(short id);
// A function of another engine library handed over as it is; its user casts it to its real type.
typedef void (*NVGenericProc)();

void NVLinkProcessAppMsg(NVProcessAppMsgProc proc);
void NVLinkCallBack(NVDispatchHDHProc hdh, NVDispatchCallableProc callable, NVGenericProc redundantPointRemover);
void NVLinkNewToolPalette(NVActiveToolProc proc);
NVProcessAppMsgProc NVGetProcessAppMsgCB();
NVDispatchHDHProc NVGetDispatchHDHCB();
NVDispatchCallableProc NVGetDispatchCallableCB();
NVGenericProc NVGetRedundantPointRemover();

// Highlights the command's tool: calls the registered tool highlighter with the id; its result, 0
// when none is registered.
int HiliteActiveTool(short id);

// Shows prompt n (resource string NV_STR_PROMPT_BASE + n, resids.h) in the command information box;
// 0 shows none. The text stays readable through GetCommandText, also while no box is registered.
void SetCommandText(int n);
const char* GetCommandText();
int GetCommandTextNumber();
// The window that shows the prompts (its window text is set); null for none.
void NVSetCommandInfoWindow(HWND box);

// --- the point-input record ---
GetCoordInfo* NVCoordInfo();
// Clears the 32 live words.
void NVClearCoordInfo();
// Saves the live words on the record's stack: 1 when saved, 0 at depth 5 (nothing is saved).
int NVPushCoordState();
// Undoes a push: when `pushed`, the depth goes down by one and the saved state becomes live again.
void NVPopCoordState(int pushed);
// Convenience setters of the live state.
void NVSetRubberBand(RubberBandProc proc, void* data);
void NVSetShiftConstraint(ShiftProc proc, void* data);
void NVSetOptionConstraint(OptionProc proc, void* data);
void NVSetIdleCallback(IdleProc proc, void* data);

// The readout reports a value the user typed (code: which value the readout took).
void NVReadoutEnter(short code, double value);
double NVGetReadoutValue();

// --- scripted input for tests ---
// While a script is installed, GetCoord takes its input from it (after handling the window messages
// already waiting) instead of waiting for the user; when it has run dry GetCoord returns FS_CANCELLED at
// once. Events are taken in order, also by the waits of nested transparent commands.
struct NVInputEvent {
    enum Kind { MOVE, CLICK, KEY, CHAR, COMMAND, READOUT, ACCEPT, CANCEL, RIGHT_CLICK } kind = CLICK;
    bool pixels = false;      // x, y are view pixels instead of inches
    double x = 0.0, y = 0.0;
    short modifiers = 0;      // NV_KEY_... held
    bool doubleClick = false;
    bool drag = false;        // the click ends a drag (click kind 2)
    int key = 0;              // virtual key (KEY) or character (CHAR)
    short command = 0;        // COMMAND: the chosen id
    bool dialog = false;      // COMMAND: chosen with the dialog request
    short argument = 0;       // COMMAND: sub-identifier (word 3)
    short code = 0;           // READOUT: the readout's code
    double value = 0.0;       // READOUT: the typed value
};

class NVInputScript {
public:
    NVInputScript& Move(double x, double y, short modifiers = 0);
    NVInputScript& MovePixels(int px, int py);
    NVInputScript& Click(double x, double y, short modifiers = 0);
    NVInputScript& ClickPixels(int px, int py, short modifiers = 0);
    NVInputScript& DoubleClick(double x, double y, short modifiers = 0);
    NVInputScript& Drag(double x, double y, short modifiers = 0);
    NVInputScript& Key(int virtualKey, short modifiers = 0);
    NVInputScript& Char(int character);
    NVInputScript& Command(short id, bool dialog = false, short argument = 0);
    NVInputScript& Readout(double value, short code = 0);
    NVInputScript& Accept();
    NVInputScript& Cancel();
    NVInputScript& Add(const NVInputEvent& e);
    bool Empty() const { return Next >= Events.size(); }
    size_t Remaining() const { return Events.size() - Next; }
    std::vector<NVInputEvent> Events;
    size_t Next = 0;
};
// Installs a script (the caller keeps it alive); null goes back to the user's input.
void NVInstallInputScript(NVInputScript* script);
NVInputScript* NVGetInputScript();
