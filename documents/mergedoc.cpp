// Command 160, merge: another drawing file, native or foreign, is added to the current drawing as one
// undo step; a native drawing goes where the user drops a box of its size.
#include "commands/handlers.h"
#include "documents/dochooks.h"
#include "documents/docentry.h"
#include "documents/nativeload.h"
#include "engine/common/common.h"
#include "engine/edit2/formatcalls.h"
#include "engine/edit2/formats.h"
#include "palettes/viewcmds.h"
#include <cstdio>

int HF_MergeDoc(FuncStatus* status, void*) {
    status->status = FS_CANCELLED;
    LocalEnv* env = CurrentEnv();
    DrawingDatabase* db = NVGetCurrentDrawing();
    if (!env || !db) return 0;
    const int32_t layer = env->activeLayer;
    const int colour = db->ActiveColorIndex();
    short code = gPrefs ? gPrefs->lastMergeType : 0;
    char name[MAX_PATH] = "";
    if (!OpenNorvaDoc(name, &code, 1)) return 0;
    SetMark(5);
    if (gPrefs) gPrefs->lastMergeType = code;
    int merged = 0;
    if (FILE* f = ZRT_FOPEN(name, "rb")) {
        if (code == kVecNative) {
            merged = LF_LoadBinaryNorvaScriptDrawing(f, 1, 11295);
            SavePrevScreen();
        } else {
            merged = NVImportVectorFile(code, f);
        }
        UpdateLayoutCheckMark();
        std::fclose(f);
    } else {
        NVFileMessage(MB_OK | MB_ICONEXCLAMATION, 6172, "it cannot be opened");
    }
    // The step closes also after a failure: a cancelled placement leaves an empty one, which is none.
    SetMark(6);
    env->activeLayer = layer;
    db->SetActiveColorIndex(colour);
    if (!merged) return 0;
    Regen();
    status->status = FS_DONE;
    return 1;
}
