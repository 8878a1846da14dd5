/*
 * Loads a drawing's engraving section into a temporary database, passes it to the link step if the
 * load succeeded, then destroys it.
 */
#include "shell/engrave.h"
#include "engine/common/common.h"
#include "engine/editing/editing.h"
#include <new>

int NVLoadEngraveSection(FILE* file, long offset, long length, const NVEngraveOps& ops) {
    void* db = ops.create();
    if (!db) return 1;
    // Stays -3 when no load runs, for example with offset 0.
    short result = -3;
    // Only a section that is there and that the seek really reaches is read.
    if (file && offset > 0 && length > 0 && IOSeek(file, offset, SEEK_SET) && IOTell(file) == offset)
        result = ops.load(db, file);
    // Must come before destroy, which frees the database whether or not it loaded.
    if (result == NV_TOOLDB_LOADED) ops.link(db);
    ops.destroy(db);
    return 1;
}

namespace {
// Positional: create, load, link, destroy. The nothrow new gives the null that create's caller
// tests.
const NVEngraveOps kEngineOps = {
    []() -> void* { return new (std::nothrow) CToolDatabase(GetUniqueTagID()); },
    [](void* db, FILE* f) { return static_cast<CToolDatabase*>(db)->loadData(f); },
    [](void* db) { ConvertToolPaths2Link(static_cast<CToolDatabase*>(db)); },
    [](void* db) {
        auto* d = static_cast<CToolDatabase*>(db);
        d->clearAll();
        delete d;
    },
};
}  // namespace

int NV_LoadEngraveDocCallback(FILE* file, long offset, long length) {
    return NVLoadEngraveSection(file, offset, length, kEngineOps);
}
