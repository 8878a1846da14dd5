#include "engine/common/envaccess.h"
#include "engine/common/records.h"

// Until the environment cells exist no document is current; the point-input record is the engine's own.
namespace {
GetCoordInfo gInfo{};
}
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
GetCoordInfo* NVEnvCoordInfo() { return &gInfo; }
bool NVEnvIsCallable(short) { return false; }
short NVEnvSubId() { return 0; }
void NVEnvSetLastMouse(double, double) {}
const void* NVEnvCurrentDocument() { return nullptr; }
