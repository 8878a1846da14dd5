#include "engine/common/envaccess.h"

// Until the environment cells exist no document is current.
HWND NVEnvDocWindow() { return nullptr; }
HWND NVEnvViewWindow() { return nullptr; }
HDC NVEnvViewDC() { return nullptr; }
HWND NVEnvMainWindow() { return nullptr; }
bool NVEnvSnapOn() { return false; }
short NVEnvTakePendingCommand(int* dialogRequest) {
    if (dialogRequest) *dialogRequest = 0;
    return 0;
}
bool NVEnvHasDocument() { return false; }
GetCoordInfo* NVEnvCoordInfo() { return nullptr; }
bool NVEnvIsCallable(short) { return false; }
short NVEnvSubId() { return 0; }
void NVEnvSetLastMouse(double, double) {}
