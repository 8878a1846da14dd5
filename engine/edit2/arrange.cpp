// Arranging the selection: align, space evenly, and the drawing order within each chain.
//
// Align kinds (the dispatcher writes id - 759): 1 left edges, 2 right edges, 3 tops, 4 bottoms,
// 5 centres on one vertical line (the same horizontal position), 6 centres on one horizontal line,
// 7 centres on one point, 8 the selection as a whole centred on the page. Several objects align with
// the selection's extent, a single one with the page.
// Spacing (1 horizontal, 0 vertical): the outermost objects stay, the others move so that the gaps
// between neighbours are equal.
#include "engine/edit2/edit2.h"
#include "engine/edit2/editsupport.h"
#include "engine/resources/resids.h"
#include <algorithm>

namespace {

// offsets[i] belongs to objects[i], so both vectors must have the same length and order.
int MoveEach(DrawingDatabase& db, const std::vector<int32_t>& objects, const std::vector<NVPoint>& offsets,
             FuncStatus* status) {
    std::vector<NVAffine> maps;
    for (const NVPoint& d : offsets) maps.push_back(NVAffine::Translation(d.x, d.y));
    // All moves are checked before the first is made, so the objects are either moved together or
    // left where they were.
    if (!NVTransformsFit(db, objects, maps)) return NVRefuse(status, IDS_EDIT_OUT_OF_RANGE);
    {
        // The undo step has its own block so that it is closed before the change is announced.
        NVUndoStep step(&db);
        for (size_t i = 0; i < objects.size(); ++i)
            if (offsets[i].x != 0 || offsets[i].y != 0) db.Translate(objects[i], offsets[i].x, offsets[i].y);
    }
    NVDrawingChanged();
    return NVFinish(status, FS_DONE);
}

// ---- drawing order ----------------------------------------------------------------------------------

// The selected members of each chain, in chain order.
std::vector<std::vector<int32_t>> SelectedByChain(const DrawingDatabase& db) {
    std::vector<int32_t> heads;
    for (int32_t e : db.Selection()) {
        int32_t h = db.OwnerHead(e);
        // Each chain is listed once, in the order the selection first meets it; an object without
        // a chain head is left out.
        if (h && std::find(heads.begin(), heads.end(), h) == heads.end()) heads.push_back(h);
    }
    std::vector<std::vector<int32_t>> out;
    for (int32_t h : heads) {
        std::vector<int32_t> members;
        // Walking the chain and not the selection is what gives the members their drawing order.
        for (int32_t m : db.ChainMembers(h))
            if (db.IsSelected(m)) members.push_back(m);
        out.push_back(members);
    }
    return out;
}

enum class Order { FRONT, FORWARD, BACK, BACKWARD };

int Reorder(FuncStatus* status, Order order) {
    DrawingDatabase* db = NVSelectionOrRefuse(status);
    if (!db) return 0;
    {
        NVUndoStep step(db);
        for (const std::vector<int32_t>& chain : SelectedByChain(*db)) {
            int32_t head = db->OwnerHead(chain.front());
            switch (order) {
            case Order::FRONT:
                // Going from the bottom up keeps the order among the selected. With A B C D and B,
                // C selected, the chain becomes A C D B and then A D B C.
                for (int32_t e : chain) db->BringToFront(e);
                break;
            case Order::BACK:
                // Here the walk is reversed for the same reason: C goes first, giving C A B D,
                // then B, giving B C A D.
                for (auto it = chain.rbegin(); it != chain.rend(); ++it) db->SendToBack(*it);
                break;
            case Order::FORWARD:
                // From the top down, each passes the unselected object above it.
                for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
                    // With A B C D and B, C selected, C passes D, then B finds D above it and
                    // passes it too: A D B C. An object at the top, or right below a selected one,
                    // stays, so a block that has reached the top does not change its inner order.
                    int32_t above = db->Entry(*it).next;
                    if (above && !db->IsSelected(above)) db->MoveAfter(*it, above);
                }
                break;
            case Order::BACKWARD:
                for (int32_t e : chain) {
                    // The members are read again for each object because the move before it has
                    // changed the positions.
                    std::vector<int32_t> members = db->ChainMembers(head);
                    auto at = std::find(members.begin(), members.end(), e);
                    // The lowest object has nothing to pass, and one right above a selected object
                    // stays so that the two do not swap.
                    if (at == members.begin() || at == members.end() || db->IsSelected(*(at - 1))) continue;
                    // To pass the object below, this one is put after the object two places down,
                    // or after the chain head when there is none. With A B C D and B, C selected:
                    // B A C D, then B C A D.
                    db->MoveAfter(e, at - 1 == members.begin() ? head : *(at - 2));
                }
                break;
            }
        }
    }
    NVDrawingChanged();
    return NVFinish(status, FS_DONE);
}

}  // namespace

int HF_Align(FuncStatus* status, void* record) {
    DrawingDatabase* db = NVSelectionOrRefuse(status);
    if (!db) return 0;
    int kind = NVRecordKind(record);
    if (kind < 1 || kind > 8) return NVFinish(status, FS_CANCELLED);
    std::vector<int32_t> objects = db->Selection();
    NVExtent page, reference = db->SelectionExtent();
    bool hasPage = NVPageExtent(&page);
    // A single object would be aligned with its own extent and never move, so the page takes the
    // place of the selection here.
    if (kind == 8 || objects.size() == 1) {
        if (!hasPage) return NVRefuse(status, IDS_EDIT_NO_PAGE);
        reference = page;
    }
    NVPoint rc = NVExtentCentre(reference);
    std::vector<NVPoint> offsets;
    if (kind == 8) {
        NVPoint sc = NVExtentCentre(db->SelectionExtent());
        // One shared offset for all objects keeps their positions relative to each other.
        offsets.assign(objects.size(), NVPoint{rc.x - sc.x, rc.y - sc.y});
    } else {
        for (int32_t e : objects) {
            NVExtent x = db->EntityExtent(e);
            NVPoint c = NVExtentCentre(x), d;
            switch (kind) {
            // The offset is target minus present edge: a reference at 2 and an object at 5 give
            // -3, a move to the left.
            case 1: d.x = reference.xmin - x.xmin; break;
            case 2: d.x = reference.xmax - x.xmax; break;
            // Tops use ymax because y grows upwards.
            case 3: d.y = reference.ymax - x.ymax; break;
            case 4: d.y = reference.ymin - x.ymin; break;
            case 5: d.x = rc.x - c.x; break;
            case 6: d.y = rc.y - c.y; break;
            case 7: d.x = rc.x - c.x, d.y = rc.y - c.y; break;
            }
            offsets.push_back(d);
        }
    }
    return MoveEach(*db, objects, offsets, status);
}

int HF_Spacing(FuncStatus* status, void* record) {
    DrawingDatabase* db = NVSelectionOrRefuse(status);
    if (!db) return 0;
    // The two outermost objects stay, so with fewer than three there would be nothing to move.
    if (db->SelectionCount() < 3) return NVRefuse(status, IDS_EDIT_SPACE_THREE);
    bool horizontal = NVRecordKind(record) == 1;
    struct Item {
        int32_t e;
        double lo, hi;
    };
    std::vector<Item> items;
    for (int32_t e : db->Selection()) {
        NVExtent x = db->EntityExtent(e);
        items.push_back(horizontal ? Item{e, x.xmin, x.xmax} : Item{e, x.ymin, x.ymax});
    }
    // The sum of both edges is twice the centre, so this sorts by centre. Objects with equal
    // centres keep their selection order.
    std::stable_sort(items.begin(), items.end(),
                     [](const Item& a, const Item& b) { return a.lo + a.hi < b.lo + b.hi; });
    double sizes = 0;
    for (const Item& i : items) sizes += i.hi - i.lo;
    double span = items.back().hi - items.front().lo;
    // Objects at 0 to 2, 3 to 4 and 9 to 10 have a span of 10 and sizes of 4, so the gap is 6 / 2
    // = 3 and the middle one moves by 2 to lie from 5 to 6. When the sizes exceed the span the gap
    // is negative and neighbours overlap by equal amounts.
    double gap = (span - sizes) / static_cast<double>(items.size() - 1);
    std::vector<int32_t> objects;
    std::vector<NVPoint> offsets;
    double at = items.front().hi + gap;
    // The first and last items are skipped and never reach MoveEach.
    for (size_t i = 1; i + 1 < items.size(); ++i) {
        double d = at - items[i].lo;
        objects.push_back(items[i].e);
        offsets.push_back(horizontal ? NVPoint{d, 0} : NVPoint{0, d});
        // The next start is the end of this object in its new place plus the gap.
        at += items[i].hi - items[i].lo + gap;
    }
    return MoveEach(*db, objects, offsets, status);
}

int HF_BringToFront(FuncStatus* status, void*) { return Reorder(status, Order::FRONT); }
int HF_BringForward(FuncStatus* status, void*) { return Reorder(status, Order::FORWARD); }
int HF_SendToBack(FuncStatus* status, void*) { return Reorder(status, Order::BACK); }
int HF_SendBackward(FuncStatus* status, void*) { return Reorder(status, Order::BACKWARD); }
