// The engraving tool section of a native drawing, loaded when the format library meets it.
#pragma once
#include <cstdio>
#include "engine/common/nvexport.h"

// Always 1: the reader goes on with the drawing whatever the section holds.
NV_EXPORT int NV_LoadEngraveDocCallback(FILE* file, long offset, long length);

// The steps the callback takes, replaceable for tests: load returns the database's load result.
struct NVEngraveOps {
    void* (*create)();
    short (*load)(void* db, FILE* file);
    void (*link)(void* db);
    void (*destroy)(void* db);  // clears and deletes
};
int NVLoadEngraveSection(FILE* file, long offset, long length, const NVEngraveOps& ops);
