// Entry points of the document files code that start-up hands to the engine before that code is
// built: each tells the user plainly and cancels.
#include "documents/docentry.h"
#include "engine/common/common.h"
#include "engine/common/unavailable.h"

int OpenNorvaTemplate(char* path, short*) {
    if (path) path[0] = '\0';
    NVTellUnavailable();
    return 0;
}

int LF_LoadBinaryNorvaScriptDrawing(FILE*, int, int) {
    Printf("Invalid file format or file error.");
    return 0;
}

// The link to the output queue program is opened by the output code once it is built.
void InitDDEConnect(HINSTANCE) {}
