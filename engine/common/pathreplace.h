// Replacing an object of a drawing by a compound path of another outline, as the transforms and the
// effects do when an object cannot keep its own kind.
//
// Standard C++ only.
#ifndef NV_ENGINE_COMMON_PATHREPLACE_H
#define NV_ENGINE_COMMON_PATHREPLACE_H

#include <cstdint>

#include "engine/common/drawdb.h"

// Stores a compound path of the outline with the attributes of the object `like` (colour, fill, pen,
// pattern, flags) in the chain `after` belongs to, right after it (`after` a chain head: first in that
// chain); its index through *path. 0 on success; nothing is stored otherwise.
int NVStorePathLike(DrawingDatabase& db, int32_t like, const NVOutline& outline, int32_t after, int32_t* path);
// Replaces an object by a compound path of the given outline in the same place of its chain, with its
// attributes (colour, fill, pen, pattern, flags) and its place in the selection; the new path's index
// through *path. 0 on success; the object is left as it was otherwise.
int NVReplaceWithPath(DrawingDatabase& db, int32_t entity, const NVOutline& outline, int32_t* path);

#endif
