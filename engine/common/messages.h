// Telling the user: message boxes by number, the engine's small message window, the progress bar,
// the wait cursor, and the trace channel.
//
// Every text comes from the resource library by number (resids.h): message n of ShowPCMessage,
// ShowErrorMsg, TellUser and AskUser is string n, of ShowWarningMsg string NV_STR_WARNING_BASE + n.
//
//   function          icon            buttons   result
//   ShowPCMessage     information     OK        none
//   ShowErrorMsg      error           OK        none
//   ShowWarningMsg    warning         OK        none
//   TellUser          information     OK        none
//   AskUser           question        Yes/No    true on Yes
//
// Codes run from 1 to 999. ShowAnyMessage(id) and ShowYesNoMsg(id) take the resource string number
// itself. A code out of range or a number the library lacks still shows a box, saying which message it
// was. Every box has the caption
// "Norvane-Studio" and is owned by the top-level window of the given window, else of the current
// document window, else by the main frame; by the modal window that waits over that window when one
// does (framework/stacking.h); with no owner at all it is task-modal.
//
// Tests install a hook (NVMessageRecorder) that sees every message and answers it instead of a box.
#pragma once
#include <windows.h>
#include <deque>
#include <string>
#include <vector>

// The caption of every message box of the program.
extern const char kNVMessageCaption[];

void ShowPCMessage(int code, HWND owner = nullptr);
void ShowErrorMsg(int code, HWND owner = nullptr);
void ShowWarningMsg(int code, HWND owner = nullptr);
void TellUser(int code, HWND owner = nullptr);
// True when the user answered Yes.
bool AskUser(int code, HWND owner = nullptr);
// Resource string `id` as an information box.
void ShowAnyMessage(int id, HWND owner = nullptr);
// Resource string `id` as a Yes/No question: 1 on Yes, 0 on No.
int ShowYesNoMsg(int id, HWND owner = nullptr);
// An engine library's status (-99 to 99: the nesting engine's and the raster library's) as an error
// box: resource string NV_STR_STATUS_BASE + status. A status of 0 or more is no failure and shows nothing.
void ShowStatusMsg(int status, HWND owner = nullptr);
// A text of the caller's (already loaded and formatted) with the given MB_ style, under the product's
// caption unless the caller gives one; the button pressed.
int NVMessageBox(const char* text, UINT style, HWND owner = nullptr, const char* caption = nullptr);

// What a message hook sees.
struct NVMessage {
    std::string function;   // "ShowPCMessage", "AskUser", ... or "NVMessageBox"
    int number = 0;         // the message code or resource number (0 for NVMessageBox)
    int resourceId = 0;     // the resource string shown
    std::string text;
    std::string caption;
    UINT style = 0;
    HWND owner = nullptr;
};
// Returns the button the user would have pressed (IDOK, IDYES, IDNO, ...).
using NVMessageHook = int (*)(const NVMessage& message, void* data);
void NVSetMessageHook(NVMessageHook hook, void* data);

// Records every message while it lives and answers from a queue (IDOK for OK boxes and IDYES for
// questions once the queue is empty).
class NVMessageRecorder {
public:
    NVMessageRecorder();
    ~NVMessageRecorder();
    NVMessageRecorder(const NVMessageRecorder&) = delete;
    NVMessageRecorder& operator=(const NVMessageRecorder&) = delete;
    void Answer(int button) { Answers.push_back(button); }
    std::vector<NVMessage> Seen;
    std::deque<int> Answers;

private:
    static int Hook(const NVMessage& m, void* data);
    NVMessageHook PrevHook;
    void* PrevData;
};

// The engine's message window: one line of text in a small box over a window (start-up, loading,
// closing). Setting a text without a window only keeps the text.
void InitMessageWindow(HWND parent);
void SetMessageString(const char* text);
const char* GetMessageString();
void DisposeMessageWindow();
HWND GetMessageWindow();

// The progress bar: a box over a window with a status text, a bar and the labels at its two ends.
// Values are percent (clamped to 0..100).
void InitProgressBar(HWND parent, const char* leftLabel, const char* rightLabel, const char* statusText);
void SetProgressBar(int percent);
int GetProgressBarValue();
void SetProgressBarText(const char* statusText);
void ReleaseProgressBar();
HWND GetProgressBarWindow();

// The wait cursor: 0 starts it (nesting), 1 advances its animation, 2 ends one start; the cursor that
// was shown before the outermost start comes back. An end without a start does nothing.
void AnimateWaitCursor(int step);
int GetWaitCursorDepth();

// The trace channel (OutputDebugString): for developers, never shown to the user.
void Printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
