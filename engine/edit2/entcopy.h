// Copying objects from one drawing into another (the clipboard's documents, merging): each copy keeps
// its geometry, members, fill, pen, pattern and flags, and takes the colour layer of the other drawing
// that has the same name and colour, which is added when there is none. A pattern keeps its settings
// and its id.
//
// Standard C++ only.
#ifndef NV_ENGINE_EDIT2_ENTCOPY_H
#define NV_ENGINE_EDIT2_ENTCOPY_H

#include <cstdint>

#include "engine/common/drawdb.h"

// Copies the object (with its members) to the end of a chain of `to` (0: its current work list); the
// copy's index through *copy. 0 on success; on failure nothing of the copy is left in `to`.
int NVCopyEntityAcross(const DrawingDatabase& from, int32_t entity, DrawingDatabase& to, int32_t head,
                       int32_t* copy);

#endif
