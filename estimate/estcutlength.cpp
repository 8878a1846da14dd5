#include "estimate/estcutlength.h"
#include "engine/common/drawdb.h"
#include "engine/common/entities.h"
#include "engine/common/messages.h"
#include "engine/common/pathmeasure.h"

namespace {
// Groups nest, and a damaged list could make a chain run long: both are bounded.
constexpr int kMaxDepth = 64;
constexpr long kMaxMembers = 10000000;

int AddEntity(int32_t entity, double* sum, int depth);

void AddChain(int32_t head, double* sum, int depth) {
    if (depth > kMaxDepth) return;
    long visited = 0;
    for (int32_t e = _gListPtr[head].next; e != 0 && visited < kMaxMembers; e = _gListPtr[e].next, ++visited) {
        // A group has no colour of its own: its members are looked at one by one.
        if (_gListPtr[e].type != kEntGroup && GetColorLayerStatus(e) == kLayerHidden) continue;
        if (!AddEntity(e, sum, depth)) break;
    }
}

// Shapes and texts are measured along the path they convert into.
int AddOutline(int32_t entity, double* sum) {
    double length = SplineDistance(entity);
    if (length < 0) return 0;
    *sum += length;
    return 1;
}

int AddEntity(int32_t entity, double* sum, int depth) {
    const ListEntry& e = _gListPtr[entity];
    int sub = e.subtype & 0x0F;
    switch (e.type) {
    case 1: case kEntOval: case kEntPolygon: case kEntBox: case 15:
        return AddOutline(entity, sum);
    case kEntCompound:
        if (sub == kSubText) return AddOutline(entity, sum);
        if (sub == kSubGroup) AddChain(e.ownChain, sum, depth + 1);
        else if (sub == kSubPath) {
            double length = SplineDistance(entity);
            if (length > 0) *sum += length;
        }
        return 1;
    case kEntGroup:
        AddChain(e.ownChain, sum, depth + 1);
        return 1;
    default:
        return 1;
    }
}
}  // namespace

void AddChainCutLength(int32_t head, double* sum) { AddChain(head, sum, 0); }

int AddEntityCutLength(int32_t entity, double* sum) { return AddEntity(entity, sum, 0); }

double GetCutLength() {
    AnimateWaitCursor(0);
    double total = 0;
    long visited = 0;
    for (int32_t layer = _gListPtr[kHeadDrawing].next; layer != 0 && visited < kMaxMembers;
         layer = _gListPtr[layer].next, ++visited) {
        if (IsLayerEmptyByPtr(layer)) continue;
        double sum = 0;
        AddChainCutLength(_gListPtr[layer].ownChain, &sum);
        total += sum;
        AnimateWaitCursor(1);
    }
    AnimateWaitCursor(2);
    return total;
}
