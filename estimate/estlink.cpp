/*
 * Fills gEstEngine with small adapters over the engine's string, message and unit calls, then
 * links the password prompt and the refused-forms warning, so the estimate core reaches the engine
 * through pointers that are set once NVLinkEstimateEngine has run.
 */
#include "estimate/estlink.h"
#include "estimate/estengine.h"
#include "estimate/estforms.h"
#include "engine/common/common.h"

namespace {
int LoadString(int id, char* buf, int size) { return GetResString(id, buf, size); }

void ShowWarning(int id) {
    char text[512];
    // Without its text no box is shown.
    if (!GetResString(id, text, sizeof text)) return;
    NVMessageBox(text, MB_OK | MB_ICONWARNING | MB_TASKMODAL);
}

int UnitSystem() { return gGlobalEnv ? gGlobalEnv->unitSystem : 0; }
double UnitFactor() { return GetUnitFactor(); }
int UnitType() { return GetUnitType(); }
}  // namespace

void NVLinkEstimateEngine() {
    gEstEngine.loadString = LoadString;
    gEstEngine.showWarning = ShowWarning;
    gEstEngine.unitSystem = UnitSystem;
    gEstEngine.unitFactor = UnitFactor;
    gEstEngine.unitType = UnitType;
    NVLinkEstimatePasswordPrompt();
    gEstFormsRefused = [] { EstShowWarning(IDS_EST_FORMS_OLD); };
}
