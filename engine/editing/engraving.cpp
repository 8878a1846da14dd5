/*
 * Keeps its own copy of the last database's tools; a null database leaves the earlier copy
 * standing.
 */
#include "engine/editing/editing.h"

namespace {
std::vector<NVEngraveTool> gTools;
}

int ConvertToolPaths2Link(CToolDatabase* database) {
    if (!database) return 0;
    gTools = database->Tools;
    return static_cast<int>(gTools.size());
}

const std::vector<NVEngraveTool>& NVDrawingEngraveTools() { return gTools; }
