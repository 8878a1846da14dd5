/*
 * Keeps a drawing as tables addressed by index: entries_ with owner_ beside it for records and
 * links, and data_ for geometry, index 0 meaning none. Entities hang in chains linked by next, and
 * a chain head's owner is the entity that holds the chain. A public change checks its arguments,
 * opens a mark, records the old state through TouchEntry or TouchData before it writes, and then
 * brings the boxes of the holders up to date. Closing the outermost mark turns those records into
 * one undo step, which Undo and Redo play back. The free functions at the end forward to the
 * drawing set by NVSetCurrentDrawing and give their failure value while none is set.
 */
#include "engine/common/drawdb.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace {

// Handed out by reference for an index outside the table, so a caller can read fields without a
// null test. It equals a freed entry, as FreeEntity also writes ListEntry{}.
const ListEntry kNullEntry{};

bool Finite(double v) { return std::isfinite(v); }
// One NaN or infinity among the arguments makes the whole test false. The stores rely on this to
// keep such values out of the boxes, where comparisons with NaN would go wrong without notice.
template <typename... T>
bool AllFinite(T... v) {
  return (Finite(v) && ...);
}

// Compares the raw bytes, so 0.0 and -0.0 count as different. The worst outcome is that CommitStep
// keeps a snapshot of an entry whose values are equal.
bool SameEntry(const ListEntry& a, const ListEntry& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Estimates what one piece of geometry costs in memory, counting the elements in use and not the
// spare capacity. CommitStep adds these figures up, and TrimUndo holds the sum against the byte
// limit, so a new kind of data with its own heap memory has to be counted here too.
size_t DataBytes(const EntityData& d) {
  size_t n = sizeof(EntityData);
  if (auto* p = std::get_if<PolygonData>(&d)) n += p->points.size() * sizeof(NVPoint);
  if (auto* t = std::get_if<TextData>(&d)) {
    n += t->text.size() + t->font.size() + t->style.size() + t->chars.size() * sizeof(TextCharAttr);
    for (const auto& f : t->fonts) n += sizeof(f) + f.family.size() + f.style.size();
    for (const auto& path : t->outline) n += sizeof(path) + path.segs.size() * sizeof(NVOutlineSeg);
  }
  if (auto* i = std::get_if<ImageData>(&d)) n += i->fileName.size();
  if (auto* l = std::get_if<LayerData>(&d)) n += l->name.size();
  if (auto* p = std::get_if<PatternData>(&d)) n += p->name.size() + p->libraryName.size();
  return n;
}

// Used for the pattern's own name, which may not be empty. The library name is checked separately
// in NVValidPatternData, because there an empty one is allowed.
bool ValidPatternName(const std::string& n) {
  return !n.empty() && n.size() <= kMaxPatternName && n.find('\0') == std::string::npos;
}

// The types that count as objects. Layers, chain heads, subpaths and segments are not among them,
// so whatever asks IsObject first, such as selecting, copying or moving, refuses those parts.
bool IsShapeType(uint8_t t) {
  return t == kEntOval || t == kEntPolygon || t == kEntBox || t == kEntCompound || t == kEntGroup ||
         t == kEntImage;
}

}  // namespace

// Tile sizes must be above zero, while the spacings may be zero. Shifts and lengths need only be
// finite, so negative ones pass. StorePattern, MakePattern and ReplaceData all go through this
// check.
bool NVValidPatternData(const PatternData& p) {
  return ValidPatternName(p.name) && p.libraryName.size() <= kMaxPatternName &&
         p.libraryName.find('\0') == std::string::npos &&
         AllFinite(p.tileWidth, p.tileHeight, p.rowShift, p.columnShift, p.length1, p.length2, p.hSpacing,
                   p.vSpacing) &&
         p.tileWidth > 0 && p.tileHeight > 0 && p.hSpacing >= 0 && p.vSpacing >= 0;
}

// Opens an implicit mark for one public change, so that a change outside any mark is one step.
class DrawingDatabase::Change {
 public:
  // Marks nest by a depth count. StoreText opens one and calls StoreShape, which opens another:
  // the depth goes 1, 2, 1, 0, and the single step is made at 0. The closing mark sits in the
  // destructor so that an early return closes it as well.
  explicit Change(DrawingDatabase& db) : db_(db) { db_.SetMark(5); }
  ~Change() { db_.SetMark(6); }
  Change(const Change&) = delete;
  Change& operator=(const Change&) = delete;

 private:
  DrawingDatabase& db_;
};

DrawingDatabase::DrawingDatabase() { Clear(); }

// Puts back the empty drawing in an order that matters: depth and tables are reset first, because
// AddDrawingLayer below opens a mark and appends to the fixed heads. If a mark was open when this
// is called, its later closing finds depth 0 and does nothing.
void DrawingDatabase::Clear() {
  depth_ = 0;
  recording_ = false;
  touchedEntries_.clear();
  touchedData_.clear();
  undo_.clear();
  redo_.clear();
  undoBytes_ = 0;
  selection_.clear();
  selected_.clear();
  entries_.assign(kFirstFreeEntity, ListEntry{});
  // owner_ runs parallel to entries_: both must keep the same length wherever one of them grows or
  // is cut.
  owner_.assign(kFirstFreeEntity, 0);
  tailHint_.clear();
  // Slot 0 is a filler, so that a data index of 0 can mean an entity without geometry.
  data_.assign(1, EntityData{});
  freeEntries_.clear();
  freeData_.clear();
  for (int32_t i = 1; i <= kLastFixedHead; ++i) entries_[i].type = kEntChainHead;
  // With no active colour ActiveColorId gives 0, and the stores of coloured objects fail until
  // StoreColorLayer has added a first colour.
  activeColor_ = -1;
  nextColorId_ = 1;
  workList_ = 0;
  AddDrawingLayer(kHeadDrawing);
  AddDrawingLayer(kHeadPanels);
  workList_ = DrawingLayerHead();
  scratch_ = ListEntry{};
  FreeUndoMemory();  // the empty drawing is where undo stops
}

// ---- reading -------------------------------------------------------------------------------------

const ListEntry& DrawingDatabase::Entry(int32_t index) const {
  // The reference points into entries_, so storing another entity can leave it dangling when the
  // vector grows. Copy the fields needed before making a change.
  if (index <= 0 || index >= EntryCount()) return kNullEntry;
  return entries_[index];
}

bool DrawingDatabase::IsLive(int32_t index) const {
  return index > 0 && index < EntryCount() && entries_[index].type != kEntFree;
}

// The pointer is into data_ and holds until the next piece of geometry is added. Null covers a
// dead index as well as an entity without data, such as a plain group.
const EntityData* DrawingDatabase::Data(int32_t index) const {
  if (!IsLive(index)) return nullptr;
  int32_t d = entries_[index].data;
  if (d <= 0 || d >= static_cast<int32_t>(data_.size())) return nullptr;
  return &data_[d];
}

// owner_ has two meanings. For a member it is the head of the chain it lies in, which is returned
// here; for a chain head it is the entity holding that chain, which ParentOf returns. From a
// segment, OwnerHead gives the head and ParentOf of that head gives the subpath.
int32_t DrawingDatabase::OwnerHead(int32_t index) const {
  if (!IsLive(index) || entries_[index].type == kEntChainHead) return 0;
  return owner_[index];
}

int32_t DrawingDatabase::ParentOf(int32_t head) const {
  if (!IsChainHead(head)) return 0;
  return owner_[head];
}

// ownChain is followed only if it names a chain head. A panel link keeps the index of its settings
// entry there, so it has no first member by this method.
int32_t DrawingDatabase::FirstMember(int32_t index) const {
  if (!IsLive(index)) return 0;
  int32_t h = entries_[index].ownChain;
  return IsChainHead(h) ? entries_[h].next : 0;
}

// Returns how many members were visited, including the one at which fn returned false. The next
// link is read after fn has run, so fn must not unlink or free the member it is given; use
// ChainMembers for that. kMaxChainWalk ends the walk if the links form a loop.
int DrawingDatabase::ForEachInChain(int32_t head, const std::function<bool(int32_t)>& fn) const {
  if (!IsLive(head)) return 0;
  int n = 0;
  for (int32_t e = entries_[head].next; IsLive(e) && n < kMaxChainWalk; e = entries_[e].next) {
    ++n;
    if (!fn(e)) break;
  }
  return n;
}

// A copy of the indices, which lets Ungroup, CleanChain and others unlink or delete members while
// they go through it.
std::vector<int32_t> DrawingDatabase::ChainMembers(int32_t head) const {
  std::vector<int32_t> out;
  ForEachInChain(head, [&](int32_t e) {
    out.push_back(e);
    return true;
  });
  return out;
}

bool DrawingDatabase::IsChainHead(int32_t index) const {
  return IsLive(index) && entries_[index].type == kEntChainHead;
}

bool DrawingDatabase::IsObject(int32_t index) const {
  return IsLive(index) && IsShapeType(entries_[index].type);
}

// List 0 stands for the current work list. An index that is no chain head gives 0, which the
// callers take as failure.
int32_t DrawingDatabase::ResolveList(int32_t list) const {
  int32_t head = list == 0 ? workList_ : list;
  return IsChainHead(head) ? head : 0;
}

// ---- primitives ------------------------------------------------------------------------------------

// Entries and geometry made during the open step need no copy of their earlier state: undoing the
// step cuts the lists back to their length before it, and takes what it cut for redo.
void DrawingDatabase::TouchEntry(int32_t index) {
  // Only the first touch in a step is recorded, since that one holds the state from before the
  // step. It must come before the write: a later call would save the changed entry as the old one.
  // The owner is saved along with the entry.
  if (!recording_ || static_cast<size_t>(index) >= open_.entriesBefore || touchedEntries_.count(index)) return;
  EntrySnap s{index, ListEntry{}, 0};
  if (index < EntryCount()) {
    s.entry = entries_[index];
    s.owner = owner_[index];
  }
  touchedEntries_[index] = open_.before.size();
  open_.before.push_back(s);
}

// Copies the whole geometry, so the first change to a long polygon in a step costs its full size,
// and further changes in the same step cost nothing more.
void DrawingDatabase::TouchData(int32_t index) {
  if (!recording_ || static_cast<size_t>(index) >= open_.dataCountBefore || touchedData_.count(index)) return;
  DataSnap s{index, EntityData{}};
  if (index < static_cast<int32_t>(data_.size())) s.data = data_[index];
  touchedData_[index] = open_.dataBefore.size();
  open_.dataBefore.push_back(std::move(s));
}

// The way to write to an entry that existed before. The reference is good until entries_ grows, so
// no NewEntry may come between this call and the last use of the result.
ListEntry& DrawingDatabase::Edit(int32_t index) {
  TouchEntry(index);
  return entries_[index];
}

// Takes a freed slot before it lengthens the table. The result belongs to no chain yet: the caller
// fills in the fields and then appends it.
int32_t DrawingDatabase::NewEntry(uint8_t type) {
  int32_t e;
  if (!freeEntries_.empty()) {
    e = freeEntries_.back();
    freeEntries_.pop_back();
  } else {
    e = EntryCount();
    entries_.push_back(ListEntry{});
    owner_.push_back(0);
  }
  // A reused slot that was there before the step is recorded as free, so undo frees it again. A
  // slot added during the step is skipped, because undo cuts it off.
  TouchEntry(e);
  entries_[e] = ListEntry{};
  entries_[e].type = type;
  // Starts with an empty box and not one at the origin. A zero box would make each new path reach
  // to (0, 0) as soon as GrowExtent widened it.
  NVExtent empty;
  entries_[e].xmin = empty.xmin, entries_[e].ymin = empty.ymin;
  entries_[e].xmax = empty.xmax, entries_[e].ymax = empty.ymax;
  owner_[e] = 0;
  return e;
}

// Works like NewEntry for data_: a freed slot first, else a new one at the end. It returns an
// index, which stays good when the vector moves; references to other geometry may not.
int32_t DrawingDatabase::NewData(EntityData data) {
  int32_t d;
  if (!freeData_.empty()) {
    d = freeData_.back();
    freeData_.pop_back();
  } else {
    d = static_cast<int32_t>(data_.size());
    data_.emplace_back();
  }
  TouchData(d);
  data_[d] = std::move(data);
  return d;
}

// Sets just the link from the head up to its holder. The caller must put the result into the
// holder's ownChain, or the chain cannot be reached from above.
int32_t DrawingDatabase::NewHeadFor(int32_t parent) {
  int32_t h = NewEntry(kEntChainHead);
  owner_[h] = parent;
  return h;
}

// Frees an entity with all it holds, using a list of work instead of recursion so that deep
// nesting does not use up the stack. It does not mend the chain the entity lies in, so Unlink must
// come first. The members of a chain are put on the list before its head is cleared, as clearing
// loses the way to them.
void DrawingDatabase::FreeEntity(int32_t index) {
  std::vector<int32_t> work{index};
  while (!work.empty()) {
    int32_t e = work.back();
    work.pop_back();
    if (!IsLive(e)) continue;
    const ListEntry& r = entries_[e];
    if (r.type == kEntChainHead) {
      for (int32_t m = r.next, n = 0; IsLive(m) && n < kMaxChainWalk; m = entries_[m].next, ++n)
        work.push_back(m);
    } else if (IsChainHead(r.ownChain)) {
      work.push_back(r.ownChain);
    }
    // Clearing the data to its empty alternative is also the sign by which RebuildFreeLists
    // recognises a free slot.
    if (r.data > 0 && r.data < static_cast<int32_t>(data_.size())) {
      TouchData(r.data);
      data_[r.data] = EntityData{};
      freeData_.push_back(r.data);
    }
    // The selection must not keep a freed index, since NewEntry can give that index to a different
    // entity later.
    if (selected_.count(e)) RemoveSelection(e);
    TouchEntry(e);
    entries_[e] = ListEntry{};
    owner_[e] = 0;
    freeEntries_.push_back(e);
  }
}

// For an empty chain the result is the head itself, so that Append can link a first member in the
// same way as a later one.
int32_t DrawingDatabase::LastInChain(int32_t head) const {
  int32_t last = head;
  for (int32_t e = entries_[head].next, n = 0; IsLive(e) && n < kMaxChainWalk; e = entries_[e].next, ++n)
    last = e;
  return last;
}

void DrawingDatabase::Reserve(size_t entities) {
  entries_.reserve(entities);
  owner_.reserve(entities);
  data_.reserve(entities);
}

// Makes room ahead of a large load. It grows by at least half of the present capacity, so many
// small requests do not each move the tables: with a capacity of 1000 and a need of 1100 it
// reserves 1500.
void DrawingDatabase::ReserveMore(size_t entities) {
  size_t need = entries_.size() + entities;
  if (need <= entries_.capacity() && data_.size() + entities <= data_.capacity()) return;
  size_t grown = std::max(need, entries_.capacity() + entries_.capacity() / 2);
  try {
    Reserve(grown);
  } catch (const std::bad_alloc&) {
    // Only a help: the lists still grow one entity at a time.
  }
}

// The entity appended last is still the tail while it lives in the chain and ends it; otherwise
// the chain is walked. Keeps building a long chain linear.
int32_t DrawingDatabase::ChainTail(int32_t head) const {
  // Hints are not part of an undo step and can name an entity that has moved or gone. That is why
  // the hint is tested against the chain each time before it is used.
  if (head >= 0 && static_cast<size_t>(head) < tailHint_.size()) {
    int32_t hint = tailHint_[head];
    if (hint == head && IsLive(head) && entries_[head].next == 0) return head;
    if (hint != head && IsLive(hint) && owner_[hint] == head && entries_[hint].next == 0) return hint;
  }
  return LastInChain(head);
}

// The entity must not be in a chain at this point, because its old predecessor would go on
// pointing to it. Boxes are not updated here; the callers do that once the entity is in place.
void DrawingDatabase::Append(int32_t head, int32_t entity) {
  int32_t last = ChainTail(head);
  Edit(last).next = entity;
  Edit(entity).next = 0;
  // owner_ can be written directly, as the Edit just above has already recorded the old owner
  // together with the entry.
  owner_[entity] = head;
  if (static_cast<size_t>(head) >= tailHint_.size()) tailHint_.resize(head + 1u, 0);
  tailHint_[head] = entity;
}

// Gives the chain head for the first member, and 0 if the entity is in no chain. The links go one
// way only, so this walks from the head and takes longer the further back the entity lies.
int32_t DrawingDatabase::Predecessor(int32_t entity) const {
  int32_t head = owner_[entity];
  if (!IsLive(head)) return 0;
  int32_t prev = head;
  for (int32_t e = entries_[head].next, n = 0; IsLive(e) && n < kMaxChainWalk; e = entries_[e].next, ++n) {
    if (e == entity) return prev;
    prev = e;
  }
  return 0;
}

// Joins the neighbours before the entity's own link is cleared. The entity is then in no chain,
// and the caller has to append, insert or free it within the same mark.
void DrawingDatabase::Unlink(int32_t entity) {
  int32_t prev = Predecessor(entity);
  if (prev) Edit(prev).next = entries_[entity].next;
  Edit(entity).next = 0;
  owner_[entity] = 0;
}

// ---- document cells ---------------------------------------------------------------------------------

void DrawingDatabase::SetWorkListHead(int32_t head) {
  // An index that is no chain head is ignored and the old work list stays, so stores with list 0
  // keep a valid target.
  if (IsChainHead(head)) workList_ = head;
}

// Goes to the first layer in the fixed drawing list and returns the head of that layer's chain.
// Clear makes this layer, and Delete refuses to remove layers.
int32_t DrawingDatabase::DrawingLayerHead() const {
  int32_t layer = entries_[kHeadDrawing].next;
  return IsLive(layer) ? entries_[layer].ownChain : 0;
}

int32_t DrawingDatabase::PanelLayerHead() const {
  int32_t layer = entries_[kHeadPanels].next;
  return IsLive(layer) ? entries_[layer].ownChain : 0;
}

// Builds two entries, the layer and the head of its chain, and returns the head, since that is
// what the stores take as their list. A list other than the drawing or the panels gives 0.
int32_t DrawingDatabase::AddDrawingLayer(int32_t listHead) {
  if (listHead != kHeadDrawing && listHead != kHeadPanels) return 0;
  Change c(*this);
  int32_t layer = NewEntry(kEntLayer);
  int32_t head = NewHeadFor(layer);
  entries_[layer].ownChain = head;
  Append(listHead, layer);
  return head;
}

// ---- colour layers ------------------------------------------------------------------------------------

int32_t DrawingDatabase::StoreColorLayer(const RGBColor& colour, const char* name, uint8_t status) {
  // A null name is stored as an empty one. Names need not be unique: ColorLayerByName returns the
  // first match in the order of the chain.
  std::string n = name ? name : "";
  if (n.size() > kMaxLayerName) return 0;
  uint16_t id = nextColorId_;
  // Looks for an id not in use. The 16-bit id wraps, and 0 is skipped because it means no colour:
  // if 65535 is taken, the next tries are 0, which is passed over, and then 1. The guard ends the
  // search when all ids are taken.
  for (int guard = 0; ColorLayerById(id) || id == 0; ++guard) {
    if (guard > 0x10000) return 0;
    ++id;
  }
  Change c(*this);
  int32_t e = NewEntry(kEntColorLayer);
  entries_[e].subtype = status & 7;
  entries_[e].colorId = id;
  entries_[e].data = NewData(LayerData{n, colour});
  Append(kHeadColorLayers, e);
  nextColorId_ = static_cast<uint16_t>(id + 1);
  // The first colour of a drawing becomes the active one, so objects can be stored at once. Later
  // colours leave the choice as it is.
  if (activeColor_ < 0) activeColor_ = 0;
  return e;
}

int DrawingDatabase::ColorCount() const {
  int n = 0;
  EachMember(kHeadColorLayers, [&](int32_t) { ++n; });
  return n;
}

// The colour lookups run for every object stored or drawn: plain walks, no callback objects.
int32_t DrawingDatabase::ColorLayerByIndex(int position) const {
  // Positions count from 0 along the chain. A negative one gives 0, which covers an activeColor_
  // of -1. EachMember runs on to the end, so found guards against a second match.
  if (position < 0) return 0;
  int k = 0;
  int32_t found = 0;
  EachMember(kHeadColorLayers, [&](int32_t e) {
    if (!found && k++ == position) found = e;
  });
  return found;
}

int DrawingDatabase::ColorIndexOfLayer(int32_t layer) const {
  int k = 0, found = -1;
  EachMember(kHeadColorLayers, [&](int32_t e) {
    if (found < 0 && e == layer) found = k;
    ++k;
  });
  return found;
}

// Objects refer to a colour by its id and not by its position, so moving colours about needs no
// change to the objects. Id 0 means none and is refused before the walk.
int32_t DrawingDatabase::ColorLayerById(uint16_t colorId) const {
  if (colorId == 0) return 0;
  int32_t found = 0;
  EachMember(kHeadColorLayers, [&](int32_t e) {
    if (!found && entries_[e].colorId == colorId) found = e;
  });
  return found;
}

int DrawingDatabase::ColorIndexById(uint16_t colorId) const {
  int32_t layer = ColorLayerById(colorId);
  return layer ? ColorIndexOfLayer(layer) : -1;
}

int32_t DrawingDatabase::ColorLayerByName(const char* name) const {
  if (!name) return 0;
  int32_t found = 0;
  ForEachInChain(kHeadColorLayers, [&](int32_t e) {
    const auto* l = std::get_if<LayerData>(Data(e));
    if (l && l->name == name) {
      found = e;
      return false;
    }
    return true;
  });
  return found;
}

// A group has no colour of its own and counts as lying on the active colour's layer. Other
// entities go by their id, which gives 0 if no layer carries it.
int32_t DrawingDatabase::LayerOfEntity(int32_t entity) const {
  if (!IsLive(entity)) return 0;
  const ListEntry& r = entries_[entity];
  if (r.type == kEntColorLayer) return entity;
  if (r.type == kEntGroup) return ColorLayerByIndex(activeColor_);
  return ColorLayerById(r.colorId);
}

uint8_t DrawingDatabase::LayerStatus(int32_t layer) const {
  if (!IsLive(layer) || entries_[layer].type != kEntColorLayer) return 0;
  return entries_[layer].subtype & 7;
}

int DrawingDatabase::SetLayerStatus(int32_t layer, uint8_t status) {
  if (!IsLive(layer) || entries_[layer].type != kEntColorLayer) return 1;
  Change c(*this);
  ListEntry& r = Edit(layer);
  // The status takes the low three bits of subtype, and the higher bits are kept. With a subtype
  // of 9 and a status of 2 the result is 8 | 2 = 10.
  r.subtype = static_cast<uint8_t>((r.subtype & ~7) | (status & 7));
  return 0;
}

// Replaces the colour and the name together, so a null name empties the old one. Objects on the
// layer hold its id and not the colour value, so they need no change.
int DrawingDatabase::SetLayerInfo(int32_t layer, const RGBColor& colour, const char* name) {
  if (!IsLive(layer) || entries_[layer].type != kEntColorLayer) return 1;
  std::string n = name ? name : "";
  if (n.size() > kMaxLayerName) return 1;
  Change c(*this);
  TouchData(entries_[layer].data);
  data_[entries_[layer].data] = LayerData{n, colour};
  return 0;
}

bool DrawingDatabase::LayerCutOnly(int32_t layer) const {
  return IsLive(layer) && entries_[layer].type == kEntColorLayer && (entries_[layer].flags2 & kFlag2CutOnly);
}

int DrawingDatabase::SetLayerCutOnly(int32_t layer, bool cutOnly) {
  if (!IsLive(layer) || entries_[layer].type != kEntColorLayer) return 1;
  Change c(*this);
  ListEntry& r = Edit(layer);
  r.flags2 = static_cast<uint8_t>(cutOnly ? (r.flags2 | kFlag2CutOnly) : (r.flags2 & ~kFlag2CutOnly));
  return 0;
}

// Here `to` is the position the layer has after the move. The target is looked up once the layer
// is out of the chain: with A B C D, moving 0 to 2 leaves B C D, position 1 is C, and the result B
// C A D has A at 2.
int DrawingDatabase::MoveColorLayer(int from, int to) {
  int count = ColorCount();
  if (from < 0 || from >= count || to < 0 || to >= count) return 1;
  if (from == to) return 0;
  Change c(*this);
  // The active layer is remembered by its entity, because its position can shift when another
  // layer moves past it.
  int32_t active = ColorLayerByIndex(activeColor_);
  int32_t layer = ColorLayerByIndex(from);
  Unlink(layer);
  int32_t prev = to == 0 ? static_cast<int32_t>(kHeadColorLayers) : ColorLayerByIndex(to - 1);
  Edit(layer).next = entries_[prev].next;
  Edit(prev).next = layer;
  owner_[layer] = kHeadColorLayers;
  activeColor_ = ColorIndexOfLayer(active);
  return 0;
}

// Scans the whole table and not just the drawing's chains, so an object in a panel or a separate
// work list also counts as use. The time grows with the size of the table.
bool DrawingDatabase::IsColorUsed(int32_t layer) const {
  if (!IsLive(layer) || entries_[layer].type != kEntColorLayer) return false;
  uint16_t id = entries_[layer].colorId;
  for (int32_t i = kFirstFreeEntity; i < EntryCount(); ++i) {
    const ListEntry& r = entries_[i];
    if (r.type != kEntFree && r.type != kEntColorLayer && r.colorId == id) return true;
  }
  return false;
}

// A colour in use is refused, so objects are not left with an id that no layer has.
int DrawingDatabase::DeleteColorLayer(int32_t layer) {
  if (!IsLive(layer) || entries_[layer].type != kEntColorLayer || IsColorUsed(layer)) return 1;
  Change c(*this);
  // The position has to be read before Unlink, after which the layer is no longer found in the
  // chain.
  int index = ColorIndexOfLayer(layer);
  Unlink(layer);
  FreeEntity(layer);
  int count = ColorCount();
  // Keeps the same colour active where possible. If position 1 goes while 2 is active, the active
  // one becomes 1. If the active colour itself goes, the one after it takes over, or the new last
  // one; when none is left the value is -1.
  if (index < activeColor_) --activeColor_;
  if (activeColor_ >= count) activeColor_ = count - 1;
  return 0;
}

// Opens no mark, so choosing a colour is not an undo step. Undo still sets the choice back to what
// it was when the undone step began, because that value is stored with the step.
int DrawingDatabase::SetActiveColorIndex(int position) {
  if (position < 0 || position >= ColorCount()) return 1;
  activeColor_ = position;
  return 0;
}

uint16_t DrawingDatabase::ActiveColorId() const {
  int32_t layer = ColorLayerByIndex(activeColor_);
  return layer ? entries_[layer].colorId : 0;
}

// ---- stores -----------------------------------------------------------------------------------------------

int DrawingDatabase::StoreShape(uint8_t type, EntityData data, short fill, int32_t list, int32_t* index) {
  // Both a list and an active colour are needed, and both are checked before the mark opens, so a
  // refused store leaves no trace.
  int32_t head = ResolveList(list);
  uint16_t colour = ActiveColorId();
  if (!head || !colour) return 1;
  Change c(*this);
  int32_t e = NewEntry(type);
  entries_[e].colorId = colour;
  entries_[e].fill = static_cast<uint8_t>(fill);
  entries_[e].data = NewData(std::move(data));
  Append(head, e);
  // Comes after Append, because the update climbs through owner_ to the holders, and before Append
  // the entity has none.
  UpdateExtent(e);
  if (index) *index = e;
  return 0;
}

int DrawingDatabase::StoreOval(double cx, double cy, double rx, double ry, double angle, short fill,
                               int32_t list, int32_t* index) {
  // Zero radii are accepted and negative ones refused. The same rules stand in ReplaceData and
  // have to be changed there too.
  if (!AllFinite(cx, cy, rx, ry, angle) || rx < 0 || ry < 0) return 1;
  return StoreShape(kEntOval, OvalData{cx, cy, rx, ry, angle}, fill, list, index);
}

int DrawingDatabase::StoreBox(const BoxData& b, short fill, int32_t list, int32_t* index) {
  if (!AllFinite(b.cx, b.cy, b.hw, b.hh, b.hc, b.vc, b.angle, b.optionDistance) || b.hw < 0 || b.hh < 0 ||
      b.hc < 0 || b.vc < 0)
    return 1;
  return StoreShape(kEntBox, b, fill, list, index);
}

int DrawingDatabase::StorePolygon(const std::vector<NVPoint>& points, short fill, int32_t list,
                                  int32_t* index) {
  // Two points are the least a polygon can have here, and ReplaceData asks for the same. One bad
  // coordinate refuses the whole polygon.
  if (points.size() < 2) return 1;
  for (const NVPoint& p : points)
    if (!AllFinite(p.x, p.y)) return 1;
  return StoreShape(kEntPolygon, PolygonData{points}, fill, list, index);
}

// Makes a compound with a chain of its own and a first subpath in it, and hands back both indices.
// The box stays empty until segments are stored, as GrowExtent widens it from there.
int DrawingDatabase::StoreCompound(int32_t list, short fill, int32_t* compound, int32_t* path) {
  int32_t head = ResolveList(list);
  uint16_t colour = ActiveColorId();
  if (!head || !colour) return 1;
  Change c(*this);
  int32_t e = NewEntry(kEntCompound);
  // Has to be set before StoreSubPath is called below, which accepts only a compound of this
  // subtype.
  entries_[e].subtype = kSubPath;
  entries_[e].colorId = colour;
  entries_[e].fill = static_cast<uint8_t>(fill);
  int32_t own = NewHeadFor(e);
  entries_[e].ownChain = own;
  Append(head, e);
  int32_t p = 0;
  StoreSubPath(e, &p);
  if (compound) *compound = e;
  if (path) *path = p;
  return 0;
}

// The subpath takes the colour of its compound and not the active one, so a path added later
// matches the rest.
int DrawingDatabase::StoreSubPath(int32_t compound, int32_t* path) {
  if (!IsLive(compound) || entries_[compound].type != kEntCompound ||
      (entries_[compound].subtype & 15) != kSubPath || !IsChainHead(entries_[compound].ownChain))
    return 1;
  Change c(*this);
  int32_t p = NewEntry(kEntSubPath);
  entries_[p].colorId = entries_[compound].colorId;
  int32_t own = NewHeadFor(p);
  entries_[p].ownChain = own;
  Append(entries_[compound].ownChain, p);
  if (path) *path = p;
  return 0;
}

int DrawingDatabase::StoreSegment(int32_t path, uint8_t type, const SegmentData& seg, int32_t* segment) {
  if (!IsLive(path) || entries_[path].type != kEntSubPath || !IsChainHead(entries_[path].ownChain)) return 1;
  // All the numbers of the segment are tested, including those its type does not use, which the
  // store functions leave at zero.
  for (double v : seg.v)
    if (!Finite(v)) return 1;
  int32_t first = FirstMember(path);
  // A path begins with exactly one move. A move is refused if the path has a first segment
  // already; a line, curve or arc is refused if there is none, or if the first is not a move.
  if (type == kEntMoveTo ? first != 0 : (first == 0 || entries_[first].type != kEntMoveTo)) return 1;
  Change c(*this);
  // Read before the new segment is appended, since afterwards the tail of the chain is the new
  // segment itself. Its box needs the point at which it starts.
  NVPoint from = SegmentEnd(ChainTail(entries_[path].ownChain));
  int32_t s = NewEntry(type);
  entries_[s].colorId = entries_[path].colorId;
  entries_[s].data = NewData(seg);
  Append(entries_[path].ownChain, s);
  // Appending only widens the boxes: working them out again from every segment would make
  // storing a long path cost the square of its length.
  GrowExtent(path, SegmentExtent(s, from));
  if (segment) *segment = s;
  return 0;
}

// The outer mark joins the move and the closed flag into one step. The flag belongs to the subpath
// and not to the move segment.
int DrawingDatabase::StoreMoveTo(int32_t path, double x, double y, bool closed, int32_t* segment) {
  SegmentData s;
  s.v[0] = x;
  s.v[1] = y;
  Change c(*this);
  int r = StoreSegment(path, kEntMoveTo, s, segment);
  if (r == 0 && closed) SetPathClosed(path, true);
  return r;
}

int DrawingDatabase::StoreLineTo(int32_t path, double x, double y, int32_t* segment) {
  SegmentData s;
  s.v[0] = x;
  s.v[1] = y;
  return StoreSegment(path, kEntLineTo, s, segment);
}

int DrawingDatabase::StoreCurveTo(int32_t path, double c1x, double c1y, double c2x, double c2y, double x,
                                  double y, int32_t* segment) {
  // The two control points come first and the end point last, in v[4] and v[5]. Translator depends
  // on this layout.
  SegmentData s{{c1x, c1y, c2x, c2y, x, y}};
  return StoreSegment(path, kEntCurveTo, s, segment);
}

int DrawingDatabase::StoreArcTo(int32_t path, double cx, double cy, double radius, double startDeg,
                                double sweepDeg, int32_t* segment) {
  // Written as a negation so that NaN, for which each comparison is false, is refused along with
  // negative radii.
  if (!(radius >= 0)) return 1;
  // Centre, radius, start and sweep in degrees, with the sixth number unused. Moving an arc
  // changes just the first two.
  SegmentData s{{cx, cy, radius, startDeg, sweepDeg, 0}};
  return StoreSegment(path, kEntArcSeg, s, segment);
}

int DrawingDatabase::SetPathClosed(int32_t path, bool closed) {
  if (!IsLive(path) || entries_[path].type != kEntSubPath) return 1;
  Change c(*this);
  ListEntry& r = Edit(path);
  // The box stays: closing draws back to the start, which is in it already.
  r.flags = static_cast<uint8_t>(closed ? (r.flags | kFlagClosed) : (r.flags & ~kFlagClosed));
  return 0;
}

namespace {
// An outline without paths passes, so text may be stored before it has been given one.
// StoreOutlinePath refuses the empty case itself.
bool ValidOutline(const NVOutline& outline) {
  for (const NVOutlinePath& p : outline) {
    if (!AllFinite(p.start.x, p.start.y)) return false;
    for (const NVOutlineSeg& s : p.segs)
      if (!AllFinite(s.c1.x, s.c1.y, s.c2.x, s.c2.y, s.p.x, s.p.y)) return false;
  }
  return true;
}
}  // namespace

// With attributes present there is one record to a character; without them each byte counts as
// one. Three bytes holding a double-byte and a single character give 2 with attributes and 3
// without.
size_t NVTextCharCount(const TextData& t) {
  if (!t.chars.empty()) return t.chars.size();
  return t.text.size();
}

// The one set of rules for text, used by StoreText and ReplaceData. A character's font number may
// run from 0 up to and including the number of fonts.
bool NVValidText(const TextData& t) {
  if (!AllFinite(t.x, t.y, t.size, t.angle, t.lineSpacing, t.arcRadius, t.arcStart) || t.size < 0 ||
      t.justification < -1 || t.justification > 1 || t.vertical > 1 ||
      t.font.size() > kMaxFontName || t.style.size() > kMaxFontName || t.text.size() > kMaxTextLength ||
      t.fonts.size() > kMaxTextFonts || !ValidOutline(t.outline))
    return false;
  for (const TextFontName& f : t.fonts)
    if (f.family.empty() || f.family.size() > kMaxFontName || f.style.size() > kMaxFontName) return false;
  if (t.chars.empty()) return true;
  size_t bytes = 0;
  for (const TextCharAttr& c : t.chars) {
    if (c.doubleByte > 1 || c.font > t.fonts.size() || !AllFinite(c.kerning, c.sizeOffset, c.angleOffset))
      return false;
    // The attributes must cover the text exactly. Records with doubleByte 1 and 0 add up to 2 + 1
    // = 3 bytes, so a text of any other length is refused.
    bytes += 1u + c.doubleByte;
  }
  return bytes == t.text.size();
}

// Turns an outline into a compound with one subpath to each outline path, all inside one mark. The
// first outline path uses the subpath that StoreCompound has made already.
int DrawingDatabase::StoreOutlinePath(int32_t list, short fill, const NVOutline& outline, int32_t* compound) {
  if (outline.empty() || !ValidOutline(outline)) return 1;
  Change c(*this);
  int32_t e = 0, sub = 0;
  if (StoreCompound(list, fill, &e, &sub)) return 1;
  // Failures are gathered and the loops run on; a single one is enough to delete the half-built
  // compound at the end, inside the same mark.
  int failed = 0;
  bool first = true;
  for (const NVOutlinePath& p : outline) {
    if (!first) failed |= StoreSubPath(e, &sub);
    first = false;
    failed |= StoreMoveTo(sub, p.start.x, p.start.y, p.closed, nullptr);
    size_t n = p.segs.size();
    // A closing line back to the start is the closed flag's work.
    if (p.closed && n > 0 && !p.segs[n - 1].cubic && p.segs[n - 1].p == p.start) --n;
    for (size_t i = 0; i < n; ++i) {
      const NVOutlineSeg& s = p.segs[i];
      failed |= s.cubic ? StoreCurveTo(sub, s.c1.x, s.c1.y, s.c2.x, s.c2.y, s.p.x, s.p.y, nullptr)
                        : StoreLineTo(sub, s.p.x, s.p.y, nullptr);
    }
  }
  if (failed) {
    Delete(e);
    return 1;
  }
  if (compound) *compound = e;
  return 0;
}

// Text is a compound entity that keeps its letters in its data and not in a chain of subpaths.
int DrawingDatabase::StoreText(const TextData& t, short fill, int32_t list, int32_t* index) {
  if (!NVValidText(t)) return 1;
  int32_t e = 0;
  Change c(*this);
  int r = StoreShape(kEntCompound, t, fill, list, &e);
  if (r) return r;
  Edit(e).subtype = kSubText;
  // StoreShape worked out the box while the subtype was not yet that of text, so it is done again
  // now that the entity is complete.
  UpdateExtent(e);
  if (index) *index = e;
  return 0;
}

int DrawingDatabase::SetTextOutline(int32_t text, const NVOutline& outline) {
  const auto* t = std::get_if<TextData>(Data(text));
  if (!t || !ValidOutline(outline)) return 1;
  // Works on a copy because t points to the stored text. ReplaceData then checks the copy, records
  // the old text for undo and updates the box.
  TextData copy = *t;
  copy.outline = outline;
  return ReplaceData(text, copy);
}

int DrawingDatabase::StoreImage(const ImageData& im, int32_t list, int32_t* index) {
  if (!AllFinite(im.cx, im.cy, im.hw, im.hh, im.angle, im.unitsPerInch) || im.hw < 0 || im.hh < 0 ||
      im.fileName.size() > kMaxImageName)
    return 1;
  return StoreShape(kEntImage, im, kFillNone, list, index);
}

// Goes into the panel layer whatever the work list is. The chain holds a link entry first and the
// frame's subpath after it; the link's ownChain names the settings entry directly, with no chain
// head between them.
int DrawingDatabase::StorePanelObject(double x1, double y1, double x2, double y2, const PanelSettingsData& settings,
                                      int32_t* panel) {
  if (!AllFinite(x1, y1, x2, y2) || x2 <= x1 || y2 <= y1) return 1;
  int32_t head = PanelLayerHead();
  uint16_t colour = ActiveColorId();
  if (!head || !colour) return 1;
  Change c(*this);
  int32_t e = NewEntry(kEntCompound);
  entries_[e].subtype = kSubPanelObject;
  entries_[e].colorId = colour;
  int32_t own = NewHeadFor(e);
  entries_[e].ownChain = own;
  Append(head, e);
  int32_t link = NewEntry(kEntPanelLink);
  int32_t s = NewEntry(kEntPanelSettings);
  entries_[s].data = NewData(settings);
  entries_[link].ownChain = s;
  // The link must be the first member, as PanelSettings and SetPanelSettings look for it there.
  Append(own, link);
  // The panel's frame, as a closed subpath.
  int32_t path = 0, seg = 0;
  // StoreSubPath accepts only a compound of this subtype, so the panel takes it on for the one
  // call and gets its own back straight after.
  entries_[e].subtype = kSubPath;
  StoreSubPath(e, &path);
  entries_[e].subtype = kSubPanelObject;
  StoreMoveTo(path, x1, y1, true, &seg);
  StoreLineTo(path, x2, y1, &seg);
  StoreLineTo(path, x2, y2, &seg);
  StoreLineTo(path, x1, y2, &seg);
  StoreLineTo(path, x1, y1, &seg);
  // Done once the subtype is that of a panel again, so that the box is worked out for the finished
  // object.
  UpdateExtent(e);
  if (panel) *panel = e;
  return 0;
}

// Null for anything that is not a panel with its link in first place. SetPanelSettings uses this
// as its test before it follows the same links.
const PanelSettingsData* DrawingDatabase::PanelSettings(int32_t panel) const {
  const ListEntry& r = Entry(panel);
  if (r.type != kEntCompound || (r.subtype & 15) != kSubPanelObject) return nullptr;
  int32_t link = FirstMember(panel);
  if (Entry(link).type != kEntPanelLink) return nullptr;
  return std::get_if<PanelSettingsData>(Data(Entry(link).ownChain));
}

int DrawingDatabase::SetPanelSettings(int32_t panel, const PanelSettingsData& settings) {
  if (!PanelSettings(panel)) return 1;
  Change c(*this);
  int32_t s = Entry(FirstMember(panel)).ownChain;
  TouchData(entries_[s].data);
  data_[entries_[s].data] = settings;
  return 0;
}

int DrawingDatabase::SetFlags2Bits(int32_t entity, uint8_t bits, bool on) {
  if (!IsObject(entity)) return 1;
  uint8_t f = entries_[entity].flags2;
  uint8_t want = static_cast<uint8_t>(on ? (f | bits) : (f & ~bits));
  // Returns before a mark is opened when the bits stand as wanted, so no undo step is begun.
  // Unlike SetFlags2, which replaces the whole byte, this leaves the other bits alone.
  if (want == f) return 0;
  Change c(*this);
  Edit(entity).flags2 = want;
  return 0;
}

// Needs no active colour, since a group carries none. It starts without members and with an empty
// box.
int DrawingDatabase::StoreGroup(int32_t list, int32_t* group) {
  int32_t head = ResolveList(list);
  if (!head) return 1;
  Change c(*this);
  int32_t g = NewEntry(kEntGroup);
  entries_[g].subtype = kSubGroup;
  int32_t own = NewHeadFor(g);
  entries_[g].ownChain = own;
  Append(head, g);
  if (group) *group = g;
  return 0;
}

// A pattern is a group whose own data holds the settings, while its members hang in its chain as
// in a plain group.
int DrawingDatabase::StorePattern(int32_t list, const PatternData& settings, int32_t* pattern) {
  int32_t head = ResolveList(list);
  if (!head || !NVValidPatternData(settings)) return 1;
  Change c(*this);
  int32_t g = NewEntry(kEntGroup);
  entries_[g].subtype = kSubPattern;
  entries_[g].data = NewData(settings);
  int32_t own = NewHeadFor(g);
  entries_[g].ownChain = own;
  Append(head, g);
  if (pattern) *pattern = g;
  return 0;
}

int DrawingDatabase::MakePattern(int32_t group, const PatternData& settings) {
  // Only a group without members and without data may become a pattern, so no geometry is replaced
  // or left unreferenced.
  if (!IsLive(group) || entries_[group].type != kEntGroup || entries_[group].data > 0 || FirstMember(group) ||
      !NVValidPatternData(settings))
    return 1;
  Change c(*this);
  // The reference stays good across NewData, which can lengthen data_ but not entries_.
  ListEntry& r = Edit(group);
  r.subtype = kSubPattern;
  r.data = NewData(settings);
  return 0;
}

const PatternData* DrawingDatabase::Pattern(int32_t entity) const {
  if (!IsLive(entity) || entries_[entity].type != kEntGroup || (entries_[entity].subtype & 15) != kSubPattern)
    return nullptr;
  return std::get_if<PatternData>(Data(entity));
}

// The members must be objects of one chain, with none named twice. Their order in the argument has
// no effect: the group keeps them in the order of the chain.
int DrawingDatabase::GroupEntities(const std::vector<int32_t>& members, int32_t* group) {
  if (members.empty()) return 1;
  int32_t head = OwnerHead(members.front());
  std::unordered_set<int32_t> wanted;
  for (int32_t m : members) {
    if (!IsObject(m) || OwnerHead(m) != head || !wanted.insert(m).second) return 1;
  }
  if (!head) return 1;
  std::vector<int32_t> ordered;
  // firstPrev becomes the entry just before the earliest member, which is itself not a member and
  // so stays put. For A B C D with D and B given, it is A; the chain becomes A G C, and G holds B
  // D.
  int32_t firstPrev = 0, prev = head;
  ForEachInChain(head, [&](int32_t e) {
    if (wanted.count(e)) {
      if (ordered.empty()) firstPrev = prev;
      ordered.push_back(e);
    }
    prev = e;
    return true;
  });
  Change c(*this);
  int32_t g = NewEntry(kEntGroup);
  entries_[g].subtype = kSubGroup;
  int32_t own = NewHeadFor(g);
  entries_[g].ownChain = own;
  for (int32_t m : ordered) {
    // Unlink comes first because Append overwrites the owner and the next link, which Unlink needs
    // to close the gap in the old chain.
    Unlink(m);
    Append(own, m);
  }
  // The group takes the place of its first member.
  Edit(g).next = entries_[firstPrev].next;
  Edit(firstPrev).next = g;
  owner_[g] = head;
  UpdateExtent(g);
  // The members are no longer at the top level of their list, so they leave the selection. The
  // group is not selected in their place; that is up to the caller.
  for (int32_t m : ordered) RemoveSelection(m);
  if (group) *group = g;
  return 0;
}

// Accepts patterns as well, since they have the same entity type; their settings go when the
// entity is deleted.
int DrawingDatabase::Ungroup(int32_t group) {
  if (!IsLive(group) || entries_[group].type != kEntGroup) return 1;
  int32_t head = OwnerHead(group);
  if (!head) return 1;
  Change c(*this);
  // Each member is inserted after the one before it, starting at the group, which keeps their
  // order. X G Y with B and D in G becomes X G B Y, then X G B D Y, and X B D Y once the empty
  // group is deleted.
  int32_t at = group;
  for (int32_t m : ChainMembers(entries_[group].ownChain)) {
    Unlink(m);
    Edit(m).next = entries_[at].next;
    Edit(at).next = m;
    TouchEntry(m);
    owner_[m] = head;
    at = m;
  }
  return Delete(group);
}

// ---- modify, delete, copy, reorder ---------------------------------------------------------------------

namespace {

void TranslateOutline(NVOutline& o, double dx, double dy) {
  for (NVOutlinePath& p : o) {
    p.start.x += dx;
    p.start.y += dy;
    for (NVOutlineSeg& s : p.segs) {
      s.c1.x += dx, s.c1.y += dy, s.c2.x += dx, s.c2.y += dy, s.p.x += dx, s.p.y += dy;
    }
  }
}

// Moves the geometry of one entity, not its box. Kinds without a position have empty overloads,
// because std::visit needs one for each alternative. The entity type is passed in as all segments
// share one data type.
struct Translator {
  double dx, dy;
  uint8_t type;
  void operator()(std::monostate&) const {}
  void operator()(LayerData&) const {}
  void operator()(SegmentData& s) const {
    s.v[0] += dx, s.v[1] += dy;
    // Only a curve has further points. For an arc, v[2] to v[4] are its radius and angles, which a
    // move must not touch.
    if (type == kEntCurveTo) s.v[2] += dx, s.v[3] += dy, s.v[4] += dx, s.v[5] += dy;
  }
  void operator()(OvalData& o) const { o.cx += dx, o.cy += dy; }
  void operator()(BoxData& b) const { b.cx += dx, b.cy += dy; }
  void operator()(PolygonData& p) const {
    for (NVPoint& q : p.points) q.x += dx, q.y += dy;
  }
  void operator()(TextData& t) const {
    t.x += dx, t.y += dy;
    // The outline is stored in drawing coordinates, so it has to move along with the text's own
    // position.
    TranslateOutline(t.outline, dx, dy);
  }
  void operator()(ImageData& i) const { i.cx += dx, i.cy += dy; }
  void operator()(PanelSettingsData&) const {}
  void operator()(PatternData&) const {}
};

}  // namespace

int DrawingDatabase::ReplaceData(int32_t entity, const EntityData& data) {
  const EntityData* old = Data(entity);
  // The new data must be of the kind already stored. Colour layers are refused here and go through
  // SetLayerInfo, which limits the length of the name.
  if (!old || old->index() != data.index() || std::holds_alternative<LayerData>(data)) return 1;
  // Validate through the same rules as the stores.
  if (auto* t = std::get_if<TextData>(&data)) {
    if (!NVValidText(*t)) return 1;
  } else if (auto* o = std::get_if<OvalData>(&data)) {
    if (!AllFinite(o->cx, o->cy, o->rx, o->ry, o->angle) || o->rx < 0 || o->ry < 0) return 1;
  } else if (auto* b = std::get_if<BoxData>(&data)) {
    if (!AllFinite(b->cx, b->cy, b->hw, b->hh, b->hc, b->vc, b->angle, b->optionDistance) || b->hw < 0 ||
        b->hh < 0 || b->hc < 0 || b->vc < 0)
      return 1;
  } else if (auto* p = std::get_if<PolygonData>(&data)) {
    if (p->points.size() < 2) return 1;
    for (const NVPoint& q : p->points)
      if (!AllFinite(q.x, q.y)) return 1;
  } else if (auto* s = std::get_if<SegmentData>(&data)) {
    for (double v : s->v)
      if (!Finite(v)) return 1;
  } else if (auto* i = std::get_if<ImageData>(&data)) {
    if (!AllFinite(i->cx, i->cy, i->hw, i->hh, i->angle, i->unitsPerInch) || i->hw < 0 || i->hh < 0 ||
        i->fileName.size() > kMaxImageName)
      return 1;
  } else if (auto* p = std::get_if<PatternData>(&data)) {
    if (!NVValidPatternData(*p)) return 1;
  }
  Change c(*this);
  int32_t d = entries_[entity].data;
  TouchData(d);
  data_[d] = data;
  // A segment's change starts at its subpath, two owner links up: from the segment to the chain
  // head, and from there to the subpath. Its box is worked out anew from all its segments, since a
  // change can also shrink it.
  int32_t target = entries_[entity].type == kEntMoveTo || entries_[entity].type == kEntLineTo ||
                           entries_[entity].type == kEntCurveTo || entries_[entity].type == kEntArcSeg
                       ? owner_[owner_[entity]]
                       : entity;
  UpdateExtent(target);
  return 0;
}

int DrawingDatabase::Translate(int32_t entity, double dx, double dy) {
  if (!IsLive(entity) || !AllFinite(dx, dy) || entries_[entity].type == kEntChainHead ||
      entries_[entity].type == kEntLayer || entries_[entity].type == kEntColorLayer)
    return 1;
  Change c(*this);
  // The first pass moves the geometry and notes each entity in order, holders before what they
  // hold. The second goes through that list backwards, so that a holder's box is computed from
  // boxes already updated.
  std::vector<int32_t> work{entity}, order;
  while (!work.empty()) {
    int32_t e = work.back();
    work.pop_back();
    order.push_back(e);
    const ListEntry& r = entries_[e];
    if (r.data > 0) {
      TouchData(r.data);
      std::visit(Translator{dx, dy, r.type}, data_[r.data]);
    }
    for (int32_t m : ChainMembers(r.ownChain)) work.push_back(m);
  }
  // Extents bottom-up: members were visited after their holders.
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    NVExtent x = ComputeExtent(*it);
    const ListEntry& r = entries_[*it];
    if (x.xmin != r.xmin || x.ymin != r.ymin || x.xmax != r.xmax || x.ymax != r.ymax) {
      ListEntry& w = Edit(*it);
      w.xmin = x.xmin, w.ymin = x.ymin, w.xmax = x.xmax, w.ymax = x.ymax;
    }
  }
  // The boxes from the entity downwards are right by now; this call carries the change on to the
  // groups around it.
  UpdateExtent(entity);
  return 0;
}

int DrawingDatabase::SetColor(int32_t entity, uint16_t colorId) {
  if (!IsObject(entity) || !ColorLayerById(colorId)) return 1;
  Change c(*this);
  std::vector<int32_t> work{entity};
  while (!work.empty()) {
    int32_t e = work.back();
    work.pop_back();
    // Groups and chain heads are passed over but still descended through, so the colour reaches
    // the shapes, subpaths and segments inside.
    if (entries_[e].type != kEntGroup && entries_[e].type != kEntChainHead) Edit(e).colorId = colorId;
    for (int32_t m : ChainMembers(entries_[e].ownChain)) work.push_back(m);
  }
  return 0;
}

int DrawingDatabase::SetFill(int32_t entity, uint8_t fill) {
  if (!IsObject(entity)) return 1;
  Change c(*this);
  Edit(entity).fill = fill;
  return 0;
}

int DrawingDatabase::SetPenWidth(int32_t entity, uint16_t thousandths) {
  if (!IsObject(entity)) return 1;
  Change c(*this);
  Edit(entity).penWidth = thousandths;
  return 0;
}

int DrawingDatabase::SetFlags(int32_t entity, uint8_t flags) {
  if (!IsLive(entity) || entries_[entity].type == kEntChainHead) return 1;
  Change c(*this);
  ListEntry& r = Edit(entity);
  // Replaces just the bits in kFlagsPersistent. The others keep their state whatever the caller
  // passes.
  r.flags = static_cast<uint8_t>((r.flags & ~kFlagsPersistent) | (flags & kFlagsPersistent));
  if (r.type == kEntSubPath) UpdateExtent(entity);
  return 0;
}

int DrawingDatabase::SetFlags2(int32_t entity, uint8_t flags2) {
  if (!IsLive(entity) || entries_[entity].type == kEntChainHead) return 1;
  Change c(*this);
  Edit(entity).flags2 = flags2;
  return 0;
}

int DrawingDatabase::SetPattern(int32_t entity, uint8_t pattern) {
  if (!IsObject(entity)) return 1;
  Change c(*this);
  Edit(entity).pattern = pattern;
  return 0;
}

int DrawingDatabase::Delete(int32_t entity) {
  // Indices below kFirstFreeEntity are the fixed entries that the rest of the class addresses
  // directly, so they cannot be removed.
  if (!IsLive(entity) || entity < kFirstFreeEntity) return 1;
  uint8_t t = entries_[entity].type;
  if (t == kEntChainHead || t == kEntLayer || t == kEntColorLayer) return 1;
  Change c(*this);
  // Head and holder have to be read now, because Unlink clears the owner. The holder's box is
  // worked out again at the end and may shrink.
  int32_t head = owner_[entity];
  int32_t parent = IsLive(head) ? owner_[head] : 0;
  Unlink(entity);
  FreeEntity(entity);
  if (parent) UpdateExtent(parent);
  return 0;
}

// Empties the chain but leaves its head in place for further use. Layers in it stay, as do colour
// layers.
int DrawingDatabase::CleanChain(int32_t head) {
  if (!IsChainHead(head)) return 1;
  Change c(*this);
  for (int32_t m : ChainMembers(head)) {
    uint8_t t = entries_[m].type;
    if (t != kEntLayer && t != kEntColorLayer) Delete(m);
  }
  return 0;
}

int DrawingDatabase::Copy(int32_t entity, int32_t head, int32_t* copy) {
  int32_t target = ResolveList(head);
  if (!IsObject(entity) || !target) return 1;
  Change c(*this);
  // Copies one entity with its own chain; members are collected before anything is appended.
  std::function<int32_t(int32_t, int)> copyOne = [&](int32_t src, int depth) -> int32_t {
    // A copy and not a reference, because NewEntry can move the table while the record is still
    // needed.
    ListEntry rec = entries_[src];
    int32_t e = NewEntry(rec.type);
    // The links and the data index are cleared so that the new entity does not share the source's
    // chain or geometry. Both are filled in again below with copies.
    rec.next = 0;
    rec.ownChain = 0;
    rec.data = 0;
    entries_[e] = rec;
    if (entries_[src].data > 0) {
      // Copied out of data_ first, since NewData may lengthen the vector and move what is being
      // read.
      EntityData d = data_[entries_[src].data];
      entries_[e].data = NewData(std::move(d));
    }
    int32_t srcHead = entries_[src].ownChain;
    // Limits the recursion: an entity nested 256 levels down is copied without its members.
    if (IsChainHead(srcHead) && depth < 256) {
      int32_t own = NewHeadFor(e);
      entries_[e].ownChain = own;
      for (int32_t m : ChainMembers(srcHead)) Append(own, copyOne(m, depth + 1));
    }
    return e;
  };
  int32_t e = copyOne(entity, 0);
  // Joined to the target only when the copy is complete, so a target that lies inside the source
  // does not add to what is being copied.
  Append(target, e);
  UpdateExtent(e);
  if (copy) *copy = e;
  return 0;
}

int DrawingDatabase::MoveToChain(int32_t entity, int32_t head) {
  // Unlike Copy, this does not take 0 for the work list: the head has to be given.
  if (!IsObject(entity) || !IsChainHead(head)) return 1;
  // A chain inside the entity itself would make a loop.
  for (int32_t h = head, n = 0; h && n < 100000; ++n) {
    int32_t holder = owner_[h];
    if (holder == entity) return 1;
    h = holder ? owner_[holder] : 0;
  }
  Change c(*this);
  int32_t oldHead = owner_[entity];
  // Read before Unlink. Both sides need new boxes afterwards: the old holder may shrink and the
  // new one may grow.
  int32_t oldParent = IsLive(oldHead) ? owner_[oldHead] : 0;
  Unlink(entity);
  Append(head, entity);
  if (oldParent) UpdateExtent(oldParent);
  UpdateExtent(entity);
  return 0;
}

int DrawingDatabase::BringToFront(int32_t entity) {
  int32_t head = OwnerHead(entity);
  if (!IsObject(entity) || !head) return 1;
  Change c(*this);
  // The front is the end of the chain. The holder's box needs no update, as the set of members
  // stays the same.
  Unlink(entity);
  Append(head, entity);
  return 0;
}

int DrawingDatabase::SendToBack(int32_t entity) {
  int32_t head = OwnerHead(entity);
  if (!IsObject(entity) || !head) return 1;
  Change c(*this);
  Unlink(entity);
  // The back is the place right after the head, so the entity is linked in between the head and
  // the former first member.
  Edit(entity).next = entries_[head].next;
  Edit(head).next = entity;
  owner_[entity] = head;
  return 0;
}

// `after` may be another member of the same chain or the chain's head, which puts the entity
// first.
int DrawingDatabase::MoveAfter(int32_t entity, int32_t after) {
  int32_t head = OwnerHead(entity);
  if (!IsObject(entity) || !head || after == entity || (after != head && OwnerHead(after) != head)) return 1;
  Change c(*this);
  Unlink(entity);
  // Read after Unlink on purpose: if the entity already stood right behind `after`, the old link
  // would make it point to itself.
  Edit(entity).next = entries_[after].next;
  Edit(after).next = entity;
  owner_[entity] = head;
  return 0;
}

// Works out the box afresh here and in each holder above, up to the layer. It does not stop at a
// box that stays the same, so Translate can use it after setting the entity's own box. It opens no
// mark, so changes are recorded only within the caller's.
void DrawingDatabase::UpdateExtent(int32_t entity) {
  for (int32_t cur = entity, n = 0; IsLive(cur) && n < 100000; ++n) {
    uint8_t t = entries_[cur].type;
    if (t == kEntChainHead || t == kEntLayer || t == kEntColorLayer) break;
    NVExtent x = ComputeExtent(cur);
    const ListEntry& r = entries_[cur];
    // Written only when different, so that unchanged holders add no snapshot to the step.
    if (x.xmin != r.xmin || x.ymin != r.ymin || x.xmax != r.xmax || x.ymax != r.ymax) {
      ListEntry& w = Edit(cur);
      w.xmin = x.xmin, w.ymin = x.ymin, w.xmax = x.xmax, w.ymax = x.ymax;
    }
    int32_t head = owner_[cur];
    cur = IsLive(head) ? owner_[head] : 0;
  }
}

// The cheap form for additions: it widens the boxes by the new part without looking at the other
// members. It cannot shrink a box, so changes and removals need UpdateExtent. Stopping early
// relies on a holder's box containing those of its members.
void DrawingDatabase::GrowExtent(int32_t entity, const NVExtent& box) {
  if (box.IsEmpty()) return;
  for (int32_t cur = entity, n = 0; IsLive(cur) && n < 100000; ++n) {
    uint8_t t = entries_[cur].type;
    if (t == kEntChainHead || t == kEntLayer || t == kEntColorLayer) break;
    const ListEntry& r = entries_[cur];
    NVExtent x{r.xmin, r.ymin, r.xmax, r.ymax};
    NVExtent grown = x;
    grown.Add(box);
    if (grown == x) break;  // the boxes it lies in hold it already
    ListEntry& w = Edit(cur);
    w.xmin = grown.xmin, w.ymin = grown.ymin, w.xmax = grown.xmax, w.ymax = grown.ymax;
    int32_t head = owner_[cur];
    cur = IsLive(head) ? owner_[head] : 0;
  }
}

// ---- selection ------------------------------------------------------------------------------------------

int DrawingDatabase::InsertSelection(int32_t entity) {
  // selected_ answers whether an entity is selected and selection_ keeps the order of choosing;
  // the two must change together. A second insert of the same entity returns 1, which SelectInBox
  // uses for its count.
  if (!IsObject(entity) || selected_.count(entity)) return 1;
  selected_.insert(entity);
  selection_.push_back(entity);
  return 0;
}

int DrawingDatabase::RemoveSelection(int32_t entity) {
  if (!selected_.erase(entity)) return 1;
  for (auto it = selection_.begin(); it != selection_.end(); ++it) {
    if (*it == entity) {
      selection_.erase(it);
      break;
    }
  }
  return 0;
}

void DrawingDatabase::ResetSelection() {
  selection_.clear();
  selected_.clear();
}

bool DrawingDatabase::IsSelected(int32_t entity) const { return selected_.count(entity) != 0; }

// Adds to the present selection and returns how many objects are new in it. It looks at the
// objects directly in the drawing's layers, so a group is taken as a whole, and panels, which lie
// in another list, are left out.
int DrawingDatabase::SelectInBox(const NVExtent& box, bool enclose) {
  int n = 0;
  ForEachInChain(kHeadDrawing, [&](int32_t layer) {
    ForEachInChain(entries_[layer].ownChain, [&](int32_t e) {
      if (LayerStatus(LayerOfEntity(e)) != kLayerHidden && !(entries_[e].flags & kFlagNotSelectable) &&
          HitBox(e, box, enclose) && InsertSelection(e) == 0)
        ++n;
      return true;
    });
    return true;
  });
  return n;
}

// ---- undo -------------------------------------------------------------------------------------------------

void DrawingDatabase::SetMark(int code) {
  // Code 5 opens a mark and 6 closes it; other codes do nothing. The work happens at depth 0 only:
  // BeginStep at the first opening and CommitStep at the last closing.
  if (code == 5) {
    if (depth_++ == 0) BeginStep();
  } else if (code == 6) {
    // A closing without an opening is ignored, so the depth cannot fall below zero.
    if (depth_ == 0) return;
    if (--depth_ > 0) return;
    try {
      // Building the step needs memory. If there is none, the history is given up and the drawing
      // keeps its changes, because a step with parts missing would damage it on undo.
      CommitStep();
    } catch (const std::bad_alloc&) {
      DropStep();
    }
  }
}

// Does not take the changes back; it only gives up the record of them. Inside another mark it
// merely lowers the depth, and the outer closing still makes a step.
void DrawingDatabase::AbandonMark() {
  if (depth_ > 0 && --depth_ == 0) DropStep();
}

// The history no longer leads back from the drawing as it is, so it goes with the step. Frees and
// allocates nothing new.
void DrawingDatabase::DropStep() {
  recording_ = false;
  // Swapping with an empty vector releases the memory, which clear() would hold on to.
  std::vector<EntrySnap>().swap(open_.before);
  std::vector<EntrySnap>().swap(open_.after);
  std::vector<DataSnap>().swap(open_.dataBefore);
  std::vector<DataSnap>().swap(open_.dataAfter);
  touchedEntries_.clear();
  touchedData_.clear();
  FreeUndoMemory();
  Changed();
}

void DrawingDatabase::BeginStep() {
  open_ = Step{};
  // These lengths divide old from new: below them a change needs a snapshot, and from them on the
  // entry was made in this step.
  open_.entriesBefore = entries_.size();
  open_.dataCountBefore = data_.size();
  open_.stateBefore = State{activeColor_, nextColorId_};
  touchedEntries_.clear();
  touchedData_.clear();
  // While undo is suspended nothing is recorded, and the Touch methods return at once.
  recording_ = !suspended_;
}

// Pairs each snapshot with the state as it is now, drops the pairs that are equal, adds up the
// memory and moves the step to undo_.
void DrawingDatabase::CommitStep() {
  if (!recording_) {
    open_ = Step{};
    touchedEntries_.clear();
    touchedData_.clear();
    return;
  }
  recording_ = false;
  Step step = std::move(open_);
  open_ = Step{};
  touchedEntries_.clear();
  touchedData_.clear();
  step.entriesAfter = entries_.size();
  step.dataCountAfter = data_.size();
  step.stateAfter = State{activeColor_, nextColorId_};

  // Keep only what really changed.
  std::vector<EntrySnap> before;
  for (const EntrySnap& b : step.before) {
    EntrySnap a{b.index, ListEntry{}, 0};
    if (b.index < EntryCount()) a = EntrySnap{b.index, entries_[b.index], owner_[b.index]};
    // An entry may be touched and end as it began, as when a flag is set and cleared in one mark.
    // before and after are filled together, so they cover the same indices.
    if (SameEntry(a.entry, b.entry) && a.owner == b.owner) continue;
    before.push_back(b);
    step.after.push_back(a);
  }
  step.before = std::move(before);
  std::vector<DataSnap> dataBefore;
  for (DataSnap& b : step.dataBefore) {
    DataSnap a{b.index, EntityData{}};
    if (b.index < static_cast<int32_t>(data_.size())) a.data = data_[b.index];
    if (a.data == b.data) continue;
    step.dataAfter.push_back(std::move(a));
    dataBefore.push_back(std::move(b));
  }
  step.dataBefore = std::move(dataBefore);
  bool sameState = step.stateBefore.activeColor == step.stateAfter.activeColor &&
                   step.stateBefore.nextColorId == step.stateAfter.nextColorId;
  // A step that changed nothing is not kept. Returning here also leaves redo_ untouched, so an
  // empty mark does not cost the user the steps undone before.
  if (step.before.empty() && step.dataBefore.empty() && sameState &&
      step.entriesBefore == step.entriesAfter && step.dataCountBefore == step.dataCountAfter)
    return;

  step.bytes = sizeof(Step) + (step.before.size() + step.after.size()) * sizeof(EntrySnap);
  for (const DataSnap& d : step.dataBefore) step.bytes += DataBytes(d.data);
  for (const DataSnap& d : step.dataAfter) step.bytes += DataBytes(d.data);
  // What the step made counts too: undoing it keeps it.
  step.bytes += (step.entriesAfter - step.entriesBefore) * (sizeof(ListEntry) + sizeof(int32_t));
  for (size_t i = step.dataCountBefore; i < step.dataCountAfter; ++i) step.bytes += DataBytes(data_[i]);
  // A new change starts from a state the undone steps do not fit, so they go, and their share of
  // the memory count with them.
  for (const Step& r : redo_) undoBytes_ -= r.bytes;
  redo_.clear();
  undoBytes_ += step.bytes;
  undo_.push_back(std::move(step));
  TrimUndo();
  Changed();
}

// Drops the oldest steps first and keeps the newest even if it alone is over the byte limit.
// undoBytes_ covers redo_ too, since Undo moves a step there without changing the sum.
void DrawingDatabase::TrimUndo() {
  while (undo_.size() > 1 && (undo_.size() > limits_.maxSteps || undoBytes_ > limits_.maxBytes)) {
    undoBytes_ -= undo_.front().bytes;
    undo_.pop_front();
  }
}

void DrawingDatabase::SetUndoLimits(const NVUndoLimits& limits) {
  limits_ = limits;
  // A limit of 0 becomes 1, in line with TrimUndo, which leaves the last step standing.
  if (limits_.maxSteps == 0) limits_.maxSteps = 1;
  TrimUndo();
}

// The old steps are dropped because changes made without a record would alter the table lengths
// and indices on which they depend.
void DrawingDatabase::SuspendUndo(bool suspend) {
  suspended_ = suspend;
  if (suspend) FreeUndoMemory();
}

void DrawingDatabase::FreeUndoMemory() {
  undo_.clear();
  redo_.clear();
  undoBytes_ = 0;
}

// Writes saved states back into the tables and sets their lengths, for Undo with the earlier
// states and for Redo with the later ones. What is derived from the tables is rebuilt at the end.
void DrawingDatabase::ApplySnaps(const std::vector<EntrySnap>& entries, const std::vector<DataSnap>& data,
                                 size_t entryCount, size_t dataCount, const State& state, Step* freshFrom) {
  // The tables are first made long enough for the highest snapshot and then cut to the wanted
  // length, so no write falls outside them.
  size_t need = entryCount;
  for (const EntrySnap& s : entries) need = need > size_t(s.index) + 1 ? need : size_t(s.index) + 1;
  entries_.resize(need);
  owner_.resize(need);
  for (const EntrySnap& s : entries) {
    entries_[s.index] = s.entry;
    owner_[s.index] = s.owner;
  }
  entries_.resize(entryCount);
  owner_.resize(entryCount);
  size_t needData = dataCount;
  for (const DataSnap& s : data) needData = needData > size_t(s.index) + 1 ? needData : size_t(s.index) + 1;
  data_.resize(needData);
  for (const DataSnap& s : data) data_[s.index] = s.data;
  data_.resize(dataCount);
  if (freshFrom) {
    Step& f = *freshFrom;
    // Redo puts back what Undo set aside. If a step took the table from 100 to 103 entries, Undo
    // keeps 100 to 102 in fresh and cuts to 100; Redo lengthens to 103 and fills them in again.
    for (size_t i = 0; i < f.fresh.size() && f.entriesBefore + i < entries_.size(); ++i) {
      entries_[f.entriesBefore + i] = f.fresh[i];
      owner_[f.entriesBefore + i] = f.freshOwners[i];
    }
    for (size_t i = 0; i < f.freshData.size() && f.dataCountBefore + i < data_.size(); ++i)
      data_[f.dataCountBefore + i] = std::move(f.freshData[i]);
    // Emptied because the step returns to undo_, and another Undo appends to these lists from the
    // start.
    std::vector<ListEntry>().swap(f.fresh);
    std::vector<int32_t>().swap(f.freshOwners);
    std::vector<EntityData>().swap(f.freshData);
  }
  activeColor_ = state.activeColor;
  nextColorId_ = state.nextColorId;
  // The free lists are not saved in a step, so they are worked out from the restored tables. The
  // selection is dropped, as it may name entries that are gone.
  RebuildFreeLists();
  ResetSelection();
  // The work list may have been made in the step just undone; stores with list 0 then go to the
  // first drawing layer.
  if (!IsChainHead(workList_)) workList_ = DrawingLayerHead();
}

// Goes from high to low so that the lowest free index ends up at the back, where NewEntry takes
// it: free slots 20, 25 and 31 are handed out in that order. The fixed entries below
// kFirstFreeEntity are left out.
void DrawingDatabase::RebuildFreeLists() {
  freeEntries_.clear();
  freeData_.clear();
  for (int32_t i = EntryCount() - 1; i >= kFirstFreeEntity; --i)
    if (entries_[i].type == kEntFree) freeEntries_.push_back(i);
  for (int32_t i = static_cast<int32_t>(data_.size()) - 1; i >= 1; --i)
    if (std::holds_alternative<std::monostate>(data_[i])) freeData_.push_back(i);
}

int DrawingDatabase::Undo() {
  // Refused while a mark is open, since the snapshots of the open step are tied to the tables as
  // they stand.
  if (depth_ > 0 || undo_.empty()) return 1;
  // The lists stand as the step left them: what it made is at their ends, and goes with the step.
  Step& top = undo_.back();
  // Works out how many entries and pieces of geometry the step added at the ends, and gives 0 if
  // the tables did not grow.
  size_t made = std::min(top.entriesAfter, entries_.size()), madeData = std::min(top.dataCountAfter, data_.size());
  made = made > top.entriesBefore ? made - top.entriesBefore : 0;
  madeData = madeData > top.dataCountBefore ? madeData - top.dataCountBefore : 0;
  // All the room is reserved before anything is moved. If that fails, the drawing and the step are
  // still whole and the call returns 1.
  try {
    top.fresh.reserve(made);
    top.freshOwners.reserve(made);
    top.freshData.reserve(madeData);
  } catch (const std::bad_alloc&) {
    std::vector<ListEntry>().swap(top.fresh);
    std::vector<int32_t>().swap(top.freshOwners);
    std::vector<EntityData>().swap(top.freshData);
    return 1;
  }
  for (size_t i = 0; i < made; ++i) {
    top.fresh.push_back(entries_[top.entriesBefore + i]);
    top.freshOwners.push_back(owner_[top.entriesBefore + i]);
  }
  // Moved and not copied, because ApplySnaps cuts these slots off next. The slots that stay in the
  // table are covered by the snapshots.
  for (size_t i = 0; i < madeData; ++i) top.freshData.push_back(std::move(data_[top.dataCountBefore + i]));
  Step step = std::move(top);
  undo_.pop_back();
  ApplySnaps(step.before, step.dataBefore, step.entriesBefore, step.dataCountBefore, step.stateBefore);
  redo_.push_back(std::move(step));
  Changed();
  return 0;
}

int DrawingDatabase::Redo() {
  if (depth_ > 0 || redo_.empty()) return 1;
  Step step = std::move(redo_.back());
  redo_.pop_back();
  // Passing the step itself lets ApplySnaps fill in the entries and geometry that Undo set aside.
  ApplySnaps(step.after, step.dataAfter, step.entriesAfter, step.dataCountAfter, step.stateAfter, &step);
  undo_.push_back(std::move(step));
  Changed();
  return 0;
}

// ---- scratch record ------------------------------------------------------------------------------------

int DrawingDatabase::LoadEntity(int32_t entity) {
  // Takes a copy, so later changes to the entity do not show in the scratch record, and changes to
  // the record reach the drawing only through ReplaceRecord.
  if (!IsLive(entity)) return 1;
  scratch_ = entries_[entity];
  return 0;
}

// Writes back appearance alone: colour, fill, pen width, pattern and flags. Links, type, data and
// box stay, so a stale record cannot break a chain. The entity need not be the one loaded, which
// lets one object's look be given to another.
int DrawingDatabase::ReplaceRecord(int32_t entity) {
  if (!IsLive(entity) || entries_[entity].type == kEntChainHead) return 1;
  // A changed colour must belong to an existing layer, or be 0.
  if (scratch_.colorId != entries_[entity].colorId && scratch_.colorId != 0 && !ColorLayerById(scratch_.colorId))
    return 1;
  Change c(*this);
  ListEntry& r = Edit(entity);
  r.colorId = scratch_.colorId;
  r.fill = scratch_.fill;
  r.penWidth = scratch_.penWidth;
  r.pattern = scratch_.pattern;
  r.flags = static_cast<uint8_t>((r.flags & ~kFlagsPersistent) | (scratch_.flags & kFlagsPersistent));
  r.flags2 = scratch_.flags2;
  return 0;
}

// ---- the current document --------------------------------------------------------------------------------

namespace {
// A plain pointer that owns nothing. Whoever sets it must keep the drawing alive, and set another
// or null before the drawing goes.
DrawingDatabase* gCurrentDrawing = nullptr;
}

void NVSetCurrentDrawing(DrawingDatabase* db) { gCurrentDrawing = db; }
DrawingDatabase* NVGetCurrentDrawing() { return gCurrentDrawing; }

// Looks up the current drawing on each use, so the cell object holds no state and follows a change
// of drawing. Without one it reads as a free entry.
const ListEntry& NVListCell::operator[](int32_t index) const {
  return gCurrentDrawing ? gCurrentDrawing->Entry(index) : kNullEntry;
}
const NVListCell _gListPtr{};

// Declares db in the function's own scope, so it stands first and once in a function. The argument
// is that function's value for failure: 1 where 0 means success, and 0 where the result is an
// index, a count or a found flag.
#define NV_DB_OR(fail)                        \
  DrawingDatabase* db = gCurrentDrawing;      \
  if (!db) return fail

int NewSignDrawing(int forFile) {
  NV_DB_OR(0);
  db->Clear();
  // For a new drawing one black layer is stored and made active, so that objects can be drawn at
  // once. With forFile set there is no colour yet, and object stores fail until one is added.
  if (!forFile) {
    int32_t black = db->StoreColorLayer(RGBColor{0, 0, 0}, "Black");
    if (black) db->SetActiveColorIndex(0);
    // Makes the fresh drawing the point where undo stops; otherwise the first Undo would take the
    // black layer away.
    db->FreeUndoMemory();
  }
  return 1;
}

// Passes angle 0, so ovals stored this way are upright. The unnamed parameters have no effect
// here, as in the other functions of this group.
int StoreOval(double cx, double cy, double rx, double ry, int, int, short fillMode, int32_t workList,
              int32_t* index) {
  NV_DB_OR(1);
  return db->StoreOval(cx, cy, rx, ry, 0, fillMode, workList, index);
}

// A plain box leaves the corner and style fields at their defaults; StoreRoundBox sets them. Both
// end in the same store and the same checks.
int StoreBox(double cx, double cy, double hw, double hh, int, int, short fillMode, int32_t workList,
             int32_t* index) {
  NV_DB_OR(1);
  BoxData b;
  b.cx = cx, b.cy = cy, b.hw = hw, b.hh = hh;
  return db->StoreBox(b, fillMode, workList, index);
}

int StoreRoundBox(double cx, double cy, double hw, double hh, double hc, double vc, short style, short option,
                  double optionDistance, int, int, short fillMode, int32_t workList, int32_t* index) {
  NV_DB_OR(1);
  BoxData b;
  b.cx = cx, b.cy = cy, b.hw = hw, b.hh = hh, b.hc = hc, b.vc = vc;
  b.style = style, b.option = option, b.optionDistance = optionDistance;
  return db->StoreBox(b, fillMode, workList, index);
}

int StoreCompound(int32_t workList, int32_t* compound, int32_t* path, int, int, int, int, short fillMode) {
  NV_DB_OR(1);
  return db->StoreCompound(workList, fillMode, compound, path);
}

int StoreMoveTo(int32_t path, int32_t* segment, double x, double y, int, int, int, int, int closed, int) {
  NV_DB_OR(1);
  return db->StoreMoveTo(path, x, y, closed != 0, segment);
}

int StoreLineTo(int32_t path, int32_t* segment, double x, double y, int, int) {
  NV_DB_OR(1);
  return db->StoreLineTo(path, x, y, segment);
}

int StoreCurveTo(int32_t path, int32_t* segment, double c1x, double c1y, double c2x, double c2y, double x,
                 double y) {
  NV_DB_OR(1);
  return db->StoreCurveTo(path, c1x, c1y, c2x, c2y, x, y, segment);
}

// Returns 1 for a dead index, which UpdateExtent itself would pass over without a sign.
int UpdateCompoundExt(int32_t compound) {
  NV_DB_OR(1);
  if (!db->IsLive(compound)) return 1;
  db->UpdateExtent(compound);
  return 0;
}

// The kind is stored as the layer's status, of which the low three bits count. The result is the
// layer's index, or 0 on failure.
int32_t StoreLayer(short kind, RGBColor colour, double, double, double, short, short, const char* name) {
  NV_DB_OR(0);
  return db->StoreColorLayer(colour, name, static_cast<uint8_t>(kind));
}

int StoreImage(double cx, double cy, double hw, double hh, double unitsPerInch, int32_t imageId,
               int32_t workList, int32_t* index, const char* fileName) {
  NV_DB_OR(1);
  ImageData im;
  im.cx = cx, im.cy = cy, im.hw = hw, im.hh = hh, im.unitsPerInch = unitsPerInch, im.imageId = imageId;
  if (fileName) im.fileName = fileName;
  return db->StoreImage(im, workList, index);
}

namespace {
// Skips null outputs and reports an empty box with 0, though the values are written in that case
// too.
int PutExtent(const NVExtent& x, double* a, double* b, double* c, double* d) {
  if (a) *a = x.xmin;
  if (b) *b = x.ymin;
  if (c) *c = x.xmax;
  if (d) *d = x.ymax;
  return x.IsEmpty() ? 0 : 1;
}
}  // namespace

// The four values are input as well as output: the entity's box is added to the one passed in, so
// a caller can gather several entities. They must be set before the first call. The result tells
// whether this entity had a box, not whether the sum has one.
int FindExtent(double* xmin, double* ymin, double* xmax, double* ymax, int32_t entity, int, int) {
  NV_DB_OR(0);
  if (!xmin || !ymin || !xmax || !ymax) return 0;
  NVExtent box{*xmin, *ymin, *xmax, *ymax};
  NVExtent e = db->EntityExtent(entity);
  box.Add(e);
  PutExtent(box, xmin, ymin, xmax, ymax);
  return e.IsEmpty() ? 0 : 1;
}

// Overwrites the outputs with this entity's box alone, unlike FindExtent, which joins it to the
// values given.
int FindEntityExtent(double* x1, double* y1, double* x2, double* y2, int32_t entity, int) {
  NV_DB_OR(0);
  return PutExtent(db->EntityExtent(entity), x1, y1, x2, y2);
}

int GetBoxExtent(int32_t entity, double* x1, double* y1, double* x2, double* y2) {
  NV_DB_OR(0);
  return PutExtent(db->EntityExtent(entity), x1, y1, x2, y2);
}

int FindStackExtent(double* x1, double* y1, double* x2, double* y2, int, int) {
  NV_DB_OR(0);
  return PutExtent(db->SelectionExtent(), x1, y1, x2, y2);
}

int FindEntireDrawingExtents(double* x1, double* y1, double* x2, double* y2, int, int) {
  NV_DB_OR(0);
  return PutExtent(db->DrawingExtent(false), x1, y1, x2, y2);
}

void SetMark(int code) {
  if (gCurrentDrawing) gCurrentDrawing->SetMark(code);
}
int Undo() {
  NV_DB_OR(1);
  return db->Undo();
}
int Redo() {
  NV_DB_OR(1);
  return db->Redo();
}
void FreeUndoMemory() {
  if (gCurrentDrawing) gCurrentDrawing->FreeUndoMemory();
}

int DeleteElement(int32_t entity, int32_t, int) {
  NV_DB_OR(1);
  return db->Delete(entity);
}
int DeleteEntity(int32_t entity) {
  NV_DB_OR(1);
  return db->Delete(entity);
}
int CleanWorkHead(int32_t head) {
  NV_DB_OR(1);
  return db->CleanChain(head);
}
// Turns the status of Copy into an index: the new entity, or 0 on failure. A head of 0 means the
// work list.
int32_t CopyEntity(int32_t entity, int32_t head, int) {
  NV_DB_OR(0);
  int32_t copy = 0;
  return db->Copy(entity, head, &copy) == 0 ? copy : 0;
}
// Gives the chain the entity lies in directly. For a member of a group that is the group's own
// chain and not the one of the layer.
int GetEntityLayerHead(int32_t entity, int32_t* head) {
  NV_DB_OR(1);
  int32_t h = db->OwnerHead(entity);
  if (head) *head = h;
  return h ? 0 : 1;
}
int32_t GetActiveHead() {
  NV_DB_OR(0);
  return db->WorkListHead();
}
int LoadEntity(int32_t entity) {
  NV_DB_OR(1);
  return db->LoadEntity(entity);
}
int ReplaceRecord(int32_t entity, int32_t) {
  NV_DB_OR(1);
  return db->ReplaceRecord(entity);
}

void ResetSelectStack() {
  if (gCurrentDrawing) gCurrentDrawing->ResetSelection();
}
int InsertSelectStack(int32_t entity) {
  NV_DB_OR(1);
  return db->InsertSelection(entity);
}
int AddToSelectStack(int32_t entity, int) {
  NV_DB_OR(1);
  return db->InsertSelection(entity);
}
int RemoveEntityFromStack(int32_t entity) {
  NV_DB_OR(1);
  return db->RemoveSelection(entity);
}
uint32_t GetSelectCount() {
  NV_DB_OR(0);
  return db->SelectionCount();
}
// Goes through a copy, so fn may change the selection. An entity that fn deselects or deletes
// along the way is still passed when its turn comes.
void TraverseSelectStack(const std::function<void(int32_t)>& fn) {
  if (!gCurrentDrawing) return;
  std::vector<int32_t> copy = gCurrentDrawing->Selection();
  for (int32_t e : copy) fn(e);
}

int IsText(int32_t entity) {
  NV_DB_OR(0);
  const ListEntry& r = db->Entry(entity);
  // The low four bits of subtype tell the kind of compound, so the other bits are masked off
  // before the comparison.
  return r.type == kEntCompound && (r.subtype & 15) == kSubText;
}
int IsGroup(int32_t entity) {
  NV_DB_OR(0);
  return db->Entry(entity).type == kEntGroup;
}
int IsTemplateObject(int32_t entity) {
  NV_DB_OR(0);
  return db->Entry(entity).type == kEntImage;
}
// Searches a group and the groups nested in it for an image, with a list of work instead of
// recursion. An entity that is not a group gives 0, even if it is an image itself. The count
// limits the search if the links form a loop.
int IsTemplateInCompound(int32_t entity) {
  NV_DB_OR(0);
  if (db->Entry(entity).type != kEntGroup) return 0;
  std::vector<int32_t> work{entity};
  for (size_t n = 0; !work.empty() && n < 1000000; ++n) {
    int32_t e = work.back();
    work.pop_back();
    if (db->Entry(e).type == kEntImage) return 1;
    for (int32_t m : db->ChainMembers(db->Entry(e).ownChain)) work.push_back(m);
  }
  return 0;
}

int GetColorCount() {
  NV_DB_OR(0);
  return db->ColorCount();
}
// For a group this is the status of the active colour's layer, as LayerOfEntity has it.
int GetColorLayerStatus(int32_t entity) {
  NV_DB_OR(0);
  return db->LayerStatus(db->LayerOfEntity(entity));
}
int GetLayerInfoByLayerIndex(int index, short* status, RGBColor* colour, char* name) {
  NV_DB_OR(0);
  int32_t layer = db->ColorLayerByIndex(index);
  const auto* l = std::get_if<LayerData>(db->Data(layer));
  if (!l) return 0;
  // The active colour is reported as 1 whatever status its layer has stored; the others show their
  // own.
  if (status) *status = index == db->ActiveColorIndex() ? 1 : db->LayerStatus(layer);
  if (colour) *colour = l->colour;
  if (name) {
    // Copies the closing zero too, so the buffer needs room for kMaxLayerName + 1 characters.
    std::memcpy(name, l->name.c_str(), l->name.size() + 1);
  }
  return 1;
}
int GetColorIndexByColorID(uint16_t colorId) {
  NV_DB_OR(-1);
  return db->ColorIndexById(colorId);
}
int GetColorInfoByEntityPtr(int32_t entity, RGBColor* colour, int* colorIndex) {
  NV_DB_OR(0);
  return GetColorInfoByColorPtr(db->LayerOfEntity(entity), colour, colorIndex);
}
// The type is checked before the data is read, so an index that is not a colour layer gives 0 and
// leaves the outputs alone.
int GetColorInfoByColorPtr(int32_t layer, RGBColor* colour, int* colorIndex) {
  NV_DB_OR(0);
  const auto* l = db->Entry(layer).type == kEntColorLayer ? std::get_if<LayerData>(db->Data(layer)) : nullptr;
  if (!l) return 0;
  if (colour) *colour = l->colour;
  if (colorIndex) *colorIndex = db->ColorIndexOfLayer(layer);
  return 1;
}
int GetColorInfoByIndex(int colorIndex, RGBColor* colour) {
  NV_DB_OR(0);
  return GetColorInfoByColorPtr(db->ColorLayerByIndex(colorIndex), colour, nullptr);
}
int GetColorInfoByColorName(const char* name, RGBColor* colour, int* colorIndex) {
  NV_DB_OR(0);
  int32_t layer = db->ColorLayerByName(name);
  const auto* l = std::get_if<LayerData>(db->Data(layer));
  if (!l) return 0;
  if (colour) *colour = l->colour;
  if (colorIndex) *colorIndex = db->ColorIndexOfLayer(layer);
  return 1;
}
uint16_t GetActiveColorID() {
  NV_DB_OR(0);
  return db->ActiveColorId();
}
int SetActiveColorIndex(int index) {
  NV_DB_OR(1);
  return db->SetActiveColorIndex(index);
}
int32_t GetFirstColorFromColorHead() {
  NV_DB_OR(0);
  return db->Entry(kHeadColorLayers).next;
}
// Steps the caller's variable forward and returns it as well. Start with
// GetFirstColorFromColorHead and go on until 0; an index that is no longer a colour layer ends the
// walk too.
int32_t GetNextColorFromColorHead(int32_t* current) {
  NV_DB_OR(0);
  if (!current) return 0;
  *current = *current && db->Entry(*current).type == kEntColorLayer ? db->Entry(*current).next : 0;
  return *current;
}
int GetActiveColorInfo(char* name, RGBColor* colour, int* index) {
  NV_DB_OR(0);
  const int active = db->ActiveColorIndex();
  const auto* l = std::get_if<LayerData>(db->Data(db->ColorLayerByIndex(active)));
  if (!l) return 0;
  if (name) std::memcpy(name, l->name.c_str(), l->name.size() + 1);
  if (colour) *colour = l->colour;
  if (index) *index = active;
  return 1;
}
// Here `after` is the position of the colour to follow, with a negative value for the front,
// whereas MoveColorLayer wants the final position.
int ChangeColorLayerPosition(int from, int after) {
  NV_DB_OR(1);
  const int count = db->ColorCount();
  if (from < 0 || from >= count || after == from) return 1;
  // From 3 after 0, the target is 1, since the colour followed stays put. From 0 after 2, it is 2,
  // since that colour moves down by one. A value past the end counts as the last colour, and if
  // that is the moving one nothing changes and 0 is returned.
  if (after >= count) after = count - 1;
  // After the move the colour stands where the one it follows stood, or one further.
  int to = after < 0 ? 0 : after < from ? after + 1 : after;
  return db->MoveColorLayer(from, to);
}
// Answers 0 for a colour in use and 1 for one not in use. A position without a colour also gives
// 1.
int IsColorUsedByColorIndex(int index) {
  NV_DB_OR(1);
  return db->IsColorUsed(db->ColorLayerByIndex(index)) ? 0 : 1;
}
// The argument is a position in the colour list and not an entity index; it is turned into the
// layer before the flag is read.
int GetColorCutOnlyFlagByColorPtr(int index) {
  NV_DB_OR(0);
  return db->LayerCutOnly(db->ColorLayerByIndex(index)) ? 1 : 0;
}
int SetColorCutOnlyFlag(int index, int cutOnly) {
  NV_DB_OR(1);
  return db->SetLayerCutOnly(db->ColorLayerByIndex(index), cutOnly != 0);
}
