// The main message loop's helpers.
#pragma once
#include <windows.h>
#include <string>

// Offers a message to the application's accelerators and modeless dialogs; handed to the engine so
// that its own message loops do the same. Non-zero when the message was taken.
int NVProcessAppMsg(MSG* msg);
// Greys or enables the main frame's menus by whether a document is open.
void NVUpdateMenuBar(HWND frame);
// Sleeps until a message arrives for this thread (no processor time while there is none).
void NVWaitForMessage();
// The drawing named on the command line: without surrounding blanks and quotes.
std::string NVCommandLinePath(const char* cmdLine);
