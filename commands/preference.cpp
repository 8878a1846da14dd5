// CMD_PREFERENCE, preferences: runs the preference dialog over the document's and the application's
// settings and brings the display up to date with what changed.
#include "commands/docservices.h"
#include "commands/menustatus.h"
#include "palettes/toolpalette.h"
#include "commands/handlers.h"
#include "engine/common/common.h"
#include <string>

int HF_Preference(FuncStatus* status, void*) {
    status->status = FS_DONE;
    LocalEnv* env = CurrentEnv();
    if (!env || !env->docWindow) return 1;
    const NVDocumentServices* services = NVGetDocumentServices();
    ScreenInfo* screen = *_gDrawScreen;

    const int32_t oldFills = env->showFills, oldColors = env->showColors, oldDisplay = env->displayWord;
    const int32_t oldGrey = gGlobalEnv->greyBackground;
    // The dialog edits copies of the screen's grid and snap values; they go back only on OK.
    double gridX = screen->gridX, gridY = screen->gridY, snapX = screen->snapX, snapY = screen->snapY;

    NVPreferenceSettings s{};
    s.scrollStep = services && services->ScrollStep ? services->ScrollStep() : nullptr;
    s.showColors = &env->showColors;
    s.showFills = &env->showFills;
    s.displayWord = &env->displayWord;
    s.startInLastFolder = &gGlobalEnv->startInLastFolder;
    s.lastFolder = gGlobalEnv->lastFolder;
    s.lastFolderSize = sizeof gGlobalEnv->lastFolder;
    s.gridX = &gridX;
    s.gridY = &gridY;
    s.snapX = &snapX;
    s.snapY = &snapY;
    s.unitSystem = &gGlobalEnv->unitSystem;
    s.drawingUnit = &screen->drawingUnit;
    s.fontUnit = &screen->fontUnit;
    s.mainDictionary = gGlobalEnv->mainDictPath;
    s.userDictionary = gGlobalEnv->userDictPath;
    s.dictionarySize = sizeof gGlobalEnv->mainDictPath;
    s.greyBackground = &gGlobalEnv->greyBackground;
    const std::string oldFolder = gGlobalEnv->mainDictPath, oldName = gGlobalEnv->userDictPath;
    if (!DoPreference(env->docWindow, &s)) return 1;
    if (oldFolder != gGlobalEnv->mainDictPath || oldName != gGlobalEnv->userDictPath)
        SaveDictionaryPaths(gGlobalEnv->mainDictPath, gGlobalEnv->userDictPath);

    screen->gridX = gridX;
    screen->gridY = gridY;
    screen->snapX = snapX;
    screen->snapY = snapY;
    GetUnitConvertFactor(screen->drawingUnit, &screen->unitFactor);
    // The grid and snap steps and the units are what the next drawings start with too.
    NVKeepDocumentDefaults();
    if (env->rulersShown && services && services->RedrawRulers) services->RedrawRulers();
    UpdateDrawingUnitCheckMark();
    UpdateFontSizeCheckMark();
    UpdateFontCheckMark();
    UpdateJustifyCheckMark();
    UpdateFontUnitCheckMark();
    if (env->showFills != oldFills || env->showColors != oldColors || env->displayWord != oldDisplay ||
        gGlobalEnv->greyBackground != oldGrey || env->gridShown)
        Regen();
    if (services && services->SetViewToggle) services->SetViewToggle(CMD_DOSHOWFILLS, env->showFills != 0);
    return 1;
}
