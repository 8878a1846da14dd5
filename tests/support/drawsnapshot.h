// The whole state of a drawing (its entity list, geometry and active colour), to compare before and after
// a command, its undo and its redo.
#pragma once
#include <vector>
#include "engine/common/drawdb.h"

namespace nvtest {
struct DrawingSnapshot {
    std::vector<unsigned char> entries;
    std::vector<EntityData> data;
    int active = -1;
    bool operator==(const DrawingSnapshot&) const = default;
};

inline DrawingSnapshot TakeSnapshot(const DrawingDatabase& db) {
    DrawingSnapshot s;
    const auto* p = reinterpret_cast<const unsigned char*>(db.Entries());
    s.entries.assign(p, p + db.EntryCount() * sizeof(ListEntry));
    for (int32_t i = 0; i < db.EntryCount(); ++i) {
        const EntityData* d = db.Data(i);
        s.data.push_back(d ? *d : EntityData{});
    }
    s.active = db.ActiveColorIndex();
    return s;
}
}  // namespace nvtest
