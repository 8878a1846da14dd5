// The main message loop's helpers.
#pragma once
#include <windows.h>
#include <string>

// Offers a message to the application's accelerators and modeless dialogs; handed to the engine so
// that its own message loops do the same. Non-zero when the message was taken.
int NVProcessAppMsg(MSG* msg);
// The end command (CMD_ENDPROGRAM): asks every document to close; the program ends once none is open.
// The main loop calls it, and so does the frame when the command reaches it through a command's own
// wait for input.
void NVRequestExit(HWND client);
// Runs the current document's pending command (clearing it) through the command loop, with the
// dialog request of a palette tool chosen by double-click or Ctrl-click.
void NVRunPendingCommand();
// Greys or enables the main frame's menus by whether a document is open.
void NVUpdateMenuBar(HWND frame);
// Sleeps until a message arrives for this thread (no processor time while there is none).
void NVWaitForMessage();
// The drawing named on the command line: without surrounding blanks and quotes.
std::string NVCommandLinePath(const char* cmdLine);
