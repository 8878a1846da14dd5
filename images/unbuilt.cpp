// Commands of this part of the program that are not built yet: each tells the user so and does nothing.
#include "commands/handlers.h"
#include "engine/common/unavailable.h"
#include "images/scanentry.h"
#include "shell/appwindow.h"


// What start-up takes from this part: the callback cancels plainly.
int DoColorVecParam(HWND, ColorTracingRecord*, tagNewImageRecord*, RECT*, tagNewImageRecord*, short*, short*) {
    NVTellUnavailable();
    return 0;
}
