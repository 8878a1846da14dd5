// How the engine's screen, point-input and message code read the current document environment: one
// place, so the rest does not depend on the records' field names. Internal to the engine.
#pragma once
#include <windows.h>

// The current document's windows; null when no document is current.
HWND NVEnvDocWindow();
HWND NVEnvViewWindow();
// The cached device context of the current view; null when there is none.
HDC NVEnvViewDC();
// The main frame window of the application (null before it exists).
HWND NVEnvMainWindow();
// The current document's snap-to-grid switch.
bool NVEnvSnapOn();
// Takes the current document's pending command (0 when none) and clears it; *dialogRequest receives the
// document's dialog-request flag, which is cleared with it.
short NVEnvTakePendingCommand(int* dialogRequest);
// True while a document is current (its window handle is not 0).
bool NVEnvHasDocument();

struct GetCoordInfo;
// The engine's point-input record.
GetCoordInfo* NVEnvCoordInfo();
// True when the command table says the command may run inside another command's point input.
bool NVEnvIsCallable(short id);
// The current document's command sub-identifier (font or size menu id), 0 when none.
short NVEnvSubId();
// Keeps the last mouse point (inches) in the current document.
void NVEnvSetLastMouse(double x, double y);
// While the document's readout shows a position, it shows this point (from the ruler origin).
void NVEnvShowCursorPosition(double x, double y);
// Identifies the current document environment (its address); null when none.
const void* NVEnvCurrentDocument();
