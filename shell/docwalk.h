// Walks over the document windows: the children of the application window, without the engine's
// debug window.
#pragma once
#include <windows.h>
#include <functional>

void ForEachDocWindow(HWND client, const std::function<void(HWND)>& fn);
// The document window with this handle, or null.
HWND FindDocByHandle(HWND handle);
// A document window when the current document is active, else null.
HWND FindActiveDoc();
// True when the window is the current document's window.
bool IsCurrentDoc(HWND child);
// Brings the document to the top and asks it to close (its own close path runs).
void DoNVDrawCleanUp(HWND child);

// Takes one pending activation message (0x5100) from the queue into msg; 1 when there was one.
int FlushNVActiveMsg(MSG* msg);
// Posts a taken activation message again.
void PostNVActiveMsg(MSG* msg);
// Posts the activation message to the program's own main frame only (never to other programs'
// windows); while there is no frame, to this thread's queue.
void NVPostActivation(WPARAM wp, LPARAM lp);

enum : UINT { NV_MSG_DOC_ACTIVATION = 0x5100 };
