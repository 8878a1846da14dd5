// The drawing database: one per document. It holds the entity list (ListEntry records, see
// entities.h), the geometry store, the colour layers, the selection stack and the undo history.
//
// Shape of the list:
//   head 10 -> colour layer -> colour layer ...          (next indexes; one layer per colour)
//   head 20 -> drawing layer -> ...; layer.ownChain = H; H.next -> object -> object ... -> 0
//   head 21 -> panel layer (same shape); heads 22 to 26 and 3, 11, 12, 19: plain chains
//   compound path (11/1).ownChain -> subpath (7) ...; subpath.ownChain -> 8, then 9/10/5 ...
//   group (17/3).ownChain -> members; text (11/4) and shapes (2, 3, 6, 18) have no members
// Every object names its colour layer by colorId; new objects go into the current work list
// (by default the first drawing layer's chain) with the active colour layer's colour.
//
// Every change is recorded for undo. SetMark(5) opens an undo step and SetMark(6) closes it; a
// mark opened inside an open one only deepens it, a closed pair that changed nothing is no step,
// and a change made outside any mark is a step of its own. Undo and Redo restore the entity
// list, the geometry and the colour layers exactly. The selection is not part of the drawing:
// undo and redo empty it.
//
// The C-style functions at the end act on the current document's database (NVSetCurrentDrawing,
// switched by the shell when another document becomes current). Stores return 0 on success and
// non-zero on failure, as the shape tools expect.
//
// Standard C++ only.
#ifndef NV_ENGINE_COMMON_DRAWDB_H
#define NV_ENGINE_COMMON_DRAWDB_H

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/common/entities.h"

// What a renderer needs of one entity besides its outline.
struct NVRenderInfo {
  NVColorRef colour = 0;  // the colour of its layer (groups: 0)
  uint8_t fill = 0;       // kFill...
  bool filled = false;    // the inside is painted (fill kind not 0, and the outline is closed)
  double penWidth = 0;    // outline width in drawing units
  bool hidden = false;    // its colour layer is hidden
};

// Limits of the undo history; the oldest steps go first.
struct NVUndoLimits {
  size_t maxSteps = 200;
  size_t maxBytes = 32u << 20;
};

class DrawingDatabase {
 public:
  DrawingDatabase();
  DrawingDatabase(const DrawingDatabase&) = delete;
  DrawingDatabase& operator=(const DrawingDatabase&) = delete;

  // Empties the drawing: fixed heads, one drawing layer, one panel layer, no colour layers,
  // no undo history, empty selection.
  void Clear();
  // Makes room for this many entities, so that reading a large drawing does not move the list
  // again and again as it grows.
  void Reserve(size_t entities);
  // Room for that many more entities, growing the lists by at least half again, so that storing a
  // large object does not move them over and over as they grow.
  void ReserveMore(size_t entities);

  // ---- reading the list ---------------------------------------------------------------------
  // The entries (index 0 is the null entry). The pointer is valid until the next change.
  const ListEntry* Entries() const { return entries_.data(); }
  int32_t EntryCount() const { return static_cast<int32_t>(entries_.size()); }
  // An entry by index; out of range and free slots give the null entry.
  const ListEntry& Entry(int32_t index) const;
  bool IsLive(int32_t index) const;  // in range and not a free slot
  const EntityData* Data(int32_t index) const;  // null when the entity has no geometry
  // The chain head the entity lives in (0 for fixed heads and free slots).
  int32_t OwnerHead(int32_t index) const;
  // The entity whose own chain the head is (0 for fixed heads).
  int32_t ParentOf(int32_t head) const;
  // First member of an entity's own chain; 0 when it has none.
  int32_t FirstMember(int32_t index) const;
  // Calls fn for each member of the chain that hangs from head, in order; stops early when fn
  // returns false. Returns the number visited.
  int ForEachInChain(int32_t head, const std::function<bool(int32_t)>& fn) const;
  // Members of a chain, in order.
  std::vector<int32_t> ChainMembers(int32_t head) const;

  // ---- document cells (the document environment takes these over later) ---------------------
  int32_t WorkListHead() const { return workList_; }
  void SetWorkListHead(int32_t head);  // must be a live chain head
  // The chain head of the first drawing layer (the default work list).
  int32_t DrawingLayerHead() const;
  int32_t PanelLayerHead() const;
  // New drawing or panel layer element; returns its own chain head (0 on failure).
  int32_t AddDrawingLayer(int32_t listHead);

  // ---- colour layers ------------------------------------------------------------------------
  // New colour layer at the end of the colour order; its index, 0 on failure (name too long).
  int32_t StoreColorLayer(const RGBColor& colour, const char* name, uint8_t status = kLayerShown);
  int ColorCount() const;
  int32_t ColorLayerByIndex(int position) const;      // 0 when out of range
  int ColorIndexOfLayer(int32_t layer) const;         // -1 when not a colour layer
  int32_t ColorLayerById(uint16_t colorId) const;     // 0 when none
  int ColorIndexById(uint16_t colorId) const;         // -1 when none
  int32_t ColorLayerByName(const char* name) const;   // first with that name, 0 when none
  int32_t LayerOfEntity(int32_t entity) const;        // colour layer of an object, 0 for none
  uint8_t LayerStatus(int32_t layer) const;           // low three bits of the subtype byte
  int SetLayerStatus(int32_t layer, uint8_t status);  // 0 on success
  int SetLayerInfo(int32_t layer, const RGBColor& colour, const char* name);
  bool LayerCutOnly(int32_t layer) const;
  int SetLayerCutOnly(int32_t layer, bool cutOnly);  // 0 on success
  // Moves a colour layer to another place in the colour order.
  int MoveColorLayer(int from, int to);
  // Removes a colour layer no object uses; non-zero when it is in use or not a layer.
  int DeleteColorLayer(int32_t layer);
  bool IsColorUsed(int32_t layer) const;
  int ActiveColorIndex() const { return activeColor_; }  // -1 when there are no layers
  int SetActiveColorIndex(int position);                 // 0 on success
  uint16_t ActiveColorId() const;                        // 0 when there are no layers

  // ---- stores (0 on success; the new index through the out pointer) ---------------------------
  // list 0 means the current work list. New objects take the active colour layer; a store fails
  // when there is none, or when a value is not finite.
  int StoreOval(double cx, double cy, double rx, double ry, double angle, short fill, int32_t list,
                int32_t* index);
  int StoreBox(const BoxData& box, short fill, int32_t list, int32_t* index);
  int StorePolygon(const std::vector<NVPoint>& points, short fill, int32_t list, int32_t* index);
  // A compound path with its first (empty) subpath.
  int StoreCompound(int32_t list, short fill, int32_t* compound, int32_t* path);
  // A further subpath (a hole or another piece) of a compound path.
  int StoreSubPath(int32_t compound, int32_t* path);
  // A compound path of the outline's subpaths (lines and cubic Béziers) in the list; a subpath of
  // no segments is a single start point. Nothing is stored when any part fails.
  int StoreOutlinePath(int32_t list, short fill, const NVOutline& outline, int32_t* compound);
  // Segments of a subpath: the start point first, then lines, curves and arcs from the last point.
  int StoreMoveTo(int32_t path, double x, double y, bool closed, int32_t* segment);
  int StoreLineTo(int32_t path, double x, double y, int32_t* segment);
  int StoreCurveTo(int32_t path, double c1x, double c1y, double c2x, double c2y, double x, double y,
                   int32_t* segment);
  int StoreArcTo(int32_t path, double cx, double cy, double radius, double startDeg,
                 double sweepDeg, int32_t* segment);
  int SetPathClosed(int32_t path, bool closed);
  int StoreText(const TextData& text, short fill, int32_t list, int32_t* index);
  int SetTextOutline(int32_t text, const NVOutline& outline);
  int StoreImage(const ImageData& image, int32_t list, int32_t* index);
  // A panel object of plot mode over the rectangle (x1, y1)-(x2, y2), in the active colour, in the
  // panel layer: a compound of subtype 5 whose own chain holds the link to its settings and its frame.
  int StorePanelObject(double x1, double y1, double x2, double y2, const PanelSettingsData& settings,
                       int32_t* panel);
  // The settings of a panel object; null for anything else.
  const PanelSettingsData* PanelSettings(int32_t panel) const;
  int SetPanelSettings(int32_t panel, const PanelSettingsData& settings);
  // Sets or clears bits of an object's second flag byte (kFlag2PanelLock, ...).
  int SetFlags2Bits(int32_t entity, uint8_t bits, bool on);
  // An empty group; members are moved in with MoveToChain(member, group's own chain).
  int StoreGroup(int32_t list, int32_t* group);
  // An empty fill pattern (a group of subtype kSubPattern holding its settings) at the end of a chain,
  // normally the pattern list (head 11); its tile objects go into its own chain. Fails for settings
  // NVValidPatternData refuses.
  int StorePattern(int32_t list, const PatternData& settings, int32_t* pattern);
  // Makes an empty group a pattern with these settings (a reader builds the group first).
  int MakePattern(int32_t group, const PatternData& settings);
  // The settings of a pattern entity; null for anything else. Changed through ReplaceData.
  const PatternData* Pattern(int32_t entity) const;
  // Groups objects of one chain (in their chain order) into a new group in that chain.
  int GroupEntities(const std::vector<int32_t>& members, int32_t* group);
  // Puts a group's members back into its chain in place of the group.
  int Ungroup(int32_t group);

  // ---- modify, delete, copy, reorder ----------------------------------------------------------
  int ReplaceData(int32_t entity, const EntityData& data);  // same kind of geometry only
  int Translate(int32_t entity, double dx, double dy);       // with its members
  int SetColor(int32_t entity, uint16_t colorId);            // with its members; 0 = ok
  int SetFill(int32_t entity, uint8_t fill);
  int SetPenWidth(int32_t entity, uint16_t thousandths);
  int SetFlags(int32_t entity, uint8_t flags);    // kFlagsPersistent bits only
  int SetFlags2(int32_t entity, uint8_t flags2);
  int SetPattern(int32_t entity, uint8_t pattern);
  // Deletes an entity with everything in its own chain; layers and fixed heads are refused.
  int Delete(int32_t entity);
  // Deletes every member of a chain.
  int CleanChain(int32_t head);
  // Deep copy appended to a chain (0 = the current work list); 0 on success.
  int Copy(int32_t entity, int32_t head, int32_t* copy);
  // Moves an object to the end of another chain (a group's own chain, another work list).
  int MoveToChain(int32_t entity, int32_t head);
  // Drawing order inside its chain: last is drawn last (on top).
  int BringToFront(int32_t entity);
  int SendToBack(int32_t entity);
  // Puts an object right after another member of its own chain; after = the chain's head puts it first.
  int MoveAfter(int32_t entity, int32_t after);
  // Recomputes the cached extents of an entity and of everything that holds it.
  void UpdateExtent(int32_t entity);

  // ---- extents, outlines, hit tests -----------------------------------------------------------
  NVExtent EntityExtent(int32_t entity) const;  // empty for heads and free slots
  NVExtent ChainExtent(int32_t head) const;
  NVExtent SelectionExtent() const;
  // Every object of every drawing layer (head 20) and the common chain; hidden colour layers are
  // left out when skipHidden is set.
  NVExtent DrawingExtent(bool skipHidden) const;
  // The outline of an entity (groups: the outlines of all members). Texts without a supplied
  // outline, and placed images, give their box. Returns false for entities without geometry.
  bool Outline(int32_t entity, NVOutline& out) const;
  NVRenderInfo RenderInfo(int32_t entity) const;
  // Point within tolerance: on the outline for unfilled shapes, inside or on it for filled ones.
  bool HitPoint(int32_t entity, double x, double y, double tolerance) const;
  // Box test: enclose = the entity lies wholly inside; otherwise it touches the box.
  bool HitBox(int32_t entity, const NVExtent& box, bool enclose) const;
  // Topmost object under the point among the drawing layers' objects (hidden layers and
  // not-selectable objects are passed over); 0 for none.
  int32_t PickEntity(double x, double y, double tolerance) const;
  // The same with not-selectable objects among them, for the callers that judge those themselves.
  int32_t PickAnyEntity(double x, double y, double tolerance) const;

  // ---- selection stack -------------------------------------------------------------------------
  int InsertSelection(int32_t entity);  // 0 when added; objects are added once
  int RemoveSelection(int32_t entity);  // 0 when it was selected
  void ResetSelection();
  bool IsSelected(int32_t entity) const;
  uint32_t SelectionCount() const { return static_cast<uint32_t>(selection_.size()); }
  const std::vector<int32_t>& Selection() const { return selection_; }
  // Selects the objects of the drawing layers inside (or touching) the box; returns the count.
  int SelectInBox(const NVExtent& box, bool enclose);

  // ---- undo --------------------------------------------------------------------------------------
  // 5 opens a mark (or deepens an open one), 6 closes one level. Other codes do nothing.
  // When there is no memory left to record the step that closes, the step and the history before
  // it are dropped instead (what changed stays in the drawing): closing never throws for want of it.
  void SetMark(int code);
  // Closes one level as SetMark(6) does, but drops the step and the history rather than record it,
  // allocating nothing: for closing a mark while an exception unwinds.
  void AbandonMark();
  int MarkDepth() const { return depth_; }
  bool CanUndo() const { return !undo_.empty() && depth_ == 0; }
  bool CanRedo() const { return !redo_.empty() && depth_ == 0; }
  int Undo();  // 0 on success; refused while a mark is open
  int Redo();
  size_t UndoSteps() const { return undo_.size(); }
  size_t RedoSteps() const { return redo_.size(); }
  size_t UndoBytes() const { return undoBytes_; }
  void FreeUndoMemory();
  // While suspended nothing is recorded (reading a whole drawing into an empty one); suspending
  // frees the history.
  void SuspendUndo(bool suspend);
  void SetUndoLimits(const NVUndoLimits& limits);
  // Called after every change that becomes an undo step, and after each undo and redo: the owner
  // learns that its drawing differs from what was saved. Changes while undo is suspended (reading a
  // file) do not call it.
  void SetChangeHook(void (*hook)(void* data), void* data) {
    changeHook_ = hook;
    changeData_ = data;
  }

  // ---- scratch record (the load and rewrite calls of the path tools) ---------------------------
  int LoadEntity(int32_t entity);  // copies the record into the scratch record; 0 = ok
  ListEntry& Scratch() { return scratch_; }
  // Writes the scratch record's attributes (colour, fill, pen, pattern, flags) over the entity;
  // the structural fields (type, chains, geometry index) stay as they are.
  int ReplaceRecord(int32_t entity);

 private:
  struct EntrySnap {
    int32_t index;
    ListEntry entry;
    int32_t owner;
  };
  struct DataSnap {
    int32_t index;
    EntityData data;
  };
  struct State {
    int activeColor;
    uint16_t nextColorId;
  };
  struct Step {
    std::vector<EntrySnap> before, after;  // entries that were there before the step
    std::vector<DataSnap> dataBefore, dataAfter;
    // Entries and geometry the step made live in the lists while it is undoable; undoing moves
    // them here, and redoing moves them back.
    std::vector<ListEntry> fresh;
    std::vector<int32_t> freshOwners;
    std::vector<EntityData> freshData;
    size_t entriesBefore = 0, entriesAfter = 0, dataCountBefore = 0, dataCountAfter = 0;
    State stateBefore{}, stateAfter{};
    size_t bytes = 0;
  };
  class Change;  // opens and closes an implicit mark around one public change

  // Primitives: every change of the list goes through these so that undo sees it.
  void TouchEntry(int32_t index);
  void TouchData(int32_t index);
  ListEntry& Edit(int32_t index);
  int32_t NewEntry(uint8_t type);
  int32_t NewData(EntityData data);
  void FreeEntity(int32_t index);  // with its own chain and geometry
  int32_t NewHeadFor(int32_t parent);
  void Append(int32_t head, int32_t entity);
  void Unlink(int32_t entity);
  int32_t Predecessor(int32_t entity) const;
  int32_t LastInChain(int32_t head) const;
  int32_t ChainTail(int32_t head) const;
  // Calls fn for each member of a chain in order, without the copies of ChainMembers.
  template <class F>
  void EachMember(int32_t head, F&& fn) const;
  void BeginStep();
  void CommitStep();
  void DropStep();
  void ApplySnaps(const std::vector<EntrySnap>& entries, const std::vector<DataSnap>& data,
                  size_t entryCount, size_t dataCount, const State& state, Step* freshFrom = nullptr);
  void RebuildFreeLists();
  void TrimUndo();
  int32_t ResolveList(int32_t list) const;
  bool IsChainHead(int32_t index) const;
  bool IsObject(int32_t index) const;
  int StoreShape(uint8_t type, EntityData data, short fill, int32_t list, int32_t* index);
  int StoreSegment(int32_t path, uint8_t type, const SegmentData& seg, int32_t* segment);
  NVExtent ComputeExtent(int32_t entity) const;
  NVExtent SegmentExtent(int32_t segment, NVPoint from) const;
  // Widens the box of the entity and of the compounds and groups it lies in by `box`.
  void GrowExtent(int32_t entity, const NVExtent& box);
  void OutlineInto(int32_t entity, NVOutline& out, int depth) const;
  NVPoint SegmentEnd(int32_t segment) const;
  bool ClosedOutline(int32_t entity) const;
  bool Solid(int32_t entity) const;

  std::vector<ListEntry> entries_;
  std::vector<int32_t> owner_;  // member -> its chain head; chain head -> the entity it belongs to
  std::vector<int32_t> tailHint_;  // chain head -> the entity last appended to it
  std::vector<EntityData> data_;
  std::vector<int32_t> freeEntries_, freeData_;
  int32_t workList_ = 0;
  int activeColor_ = -1;
  uint16_t nextColorId_ = 1;

  std::vector<int32_t> selection_;
  std::unordered_set<int32_t> selected_;

  int depth_ = 0;
  bool recording_ = false;
  bool suspended_ = false;
  Step open_;
  std::unordered_map<int32_t, size_t> touchedEntries_, touchedData_;
  std::deque<Step> undo_;
  std::vector<Step> redo_;
  size_t undoBytes_ = 0;
  NVUndoLimits limits_;

  ListEntry scratch_{};
  void (*changeHook_)(void*) = nullptr;
  void* changeData_ = nullptr;
  void Changed() const {
    if (changeHook_) changeHook_(changeData_);
  }
};

// Walks that never leave the list: at most this many members per chain are visited.
enum : int { kMaxChainWalk = 50000000 };

template <class F>
void DrawingDatabase::EachMember(int32_t head, F&& fn) const {
  if (!IsLive(head)) return;
  int n = 0;
  for (int32_t e = entries_[head].next; IsLive(e) && n < kMaxChainWalk; e = entries_[e].next, ++n) fn(e);
}

// ---- the current document -----------------------------------------------------------------------
// The shell points this at the database of the document that becomes current.
void NVSetCurrentDrawing(DrawingDatabase* db);
DrawingDatabase* NVGetCurrentDrawing();

// Read access to the current drawing's entity array by index, as the walkers use it:
// _gListPtr[20].next, _gListPtr[e].ownChain. Out of range (or no document) gives the null entry.
struct NVListCell {
  const ListEntry& operator[](int32_t index) const;
};
extern const NVListCell _gListPtr;

// Empties the current drawing for a document. A new drawing (forFile 0) starts with one colour,
// black, active, so that the first shape has a colour to go in; a drawing about to be read from a
// file (forFile 1) takes its colours from the file. No undo step. 1 when done, 0 without a drawing.
int NewSignDrawing(int forFile);

// ---- calls of the shape tools and walkers on the current drawing ----------------------------------
// The two zero words of the shape stores are kept for the callers' argument lists; fillMode is the
// document's fill mode for new shapes and workList its current work list head (0: the database's).
int StoreOval(double cx, double cy, double rx, double ry, int zero1, int zero2, short fillMode,
              int32_t workList, int32_t* index);
int StoreBox(double cx, double cy, double hw, double hh, int zero1, int zero2, short fillMode,
             int32_t workList, int32_t* index);
int StoreRoundBox(double cx, double cy, double hw, double hh, double hc, double vc, short style,
                  short option, double optionDistance, int zero1, int zero2, short fillMode,
                  int32_t workList, int32_t* index);
// Compound path and its first subpath. The four words after path are kept for the callers.
int StoreCompound(int32_t workList, int32_t* compound, int32_t* path, int a, int b, int c, int d,
                  short fillMode);
// closed: the subpath is closed (the star and polygon tools pass 1; the irregular polygon 0).
int StoreMoveTo(int32_t path, int32_t* segment, double x, double y, int a, int b, int c, int d,
                int closed, int e);
int StoreLineTo(int32_t path, int32_t* segment, double x, double y, int a, int b);
int StoreCurveTo(int32_t path, int32_t* segment, double c1x, double c1y, double c2x, double c2y,
                 double x, double y);
int UpdateCompoundExt(int32_t compound);
// New colour layer: kind is its status (2 shown, 3 hidden); the three doubles and two words are
// kept for the callers. Returns the layer's entity index, 0 on failure.
int32_t StoreLayer(short kind, RGBColor colour, double d1, double d2, double d3, short a, short b,
                   const char* name = nullptr);
int StoreImage(double cx, double cy, double hw, double hh, double unitsPerInch, int32_t imageId,
               int32_t workList, int32_t* index, const char* fileName = nullptr);

// Extents: the box grows by the entity (FindExtent) or is set to it (the others); non-zero when
// anything was found. The trailing words are kept for the callers.
int FindExtent(double* xmin, double* ymin, double* xmax, double* ymax, int32_t entity, int a, int b);
int FindEntityExtent(double* x1, double* y1, double* x2, double* y2, int32_t entity, int a);
int GetBoxExtent(int32_t entity, double* x1, double* y1, double* x2, double* y2);
int FindStackExtent(double* x1, double* y1, double* x2, double* y2, int a, int b);
int FindEntireDrawingExtents(double* x1, double* y1, double* x2, double* y2, int a, int b);

void SetMark(int code);
int Undo();
int Redo();
void FreeUndoMemory();

// Deletion with the entity's chains; the parent and record words are kept for the callers (every
// change is recorded for undo).
int DeleteElement(int32_t entity, int32_t parent, int record);
int DeleteEntity(int32_t entity);
int CleanWorkHead(int32_t head);
int32_t CopyEntity(int32_t entity, int32_t head, int record);  // the copy's index, 0 on failure
int GetEntityLayerHead(int32_t entity, int32_t* head);         // 0 on success
int32_t GetActiveHead();
int LoadEntity(int32_t entity);
int ReplaceRecord(int32_t entity, int32_t member);

// Selection stack.
void ResetSelectStack();
int InsertSelectStack(int32_t entity);
int AddToSelectStack(int32_t entity, int flag);
int RemoveEntityFromStack(int32_t entity);
uint32_t GetSelectCount();
// Calls fn for every selected entity in selection order.
void TraverseSelectStack(const std::function<void(int32_t)>& fn);

// Classification.
int IsText(int32_t entity);
int IsGroup(int32_t entity);
int IsTemplateObject(int32_t entity);      // a placed image
int IsTemplateInCompound(int32_t entity);  // a group holding a placed image at any depth

// Colour layers of the current drawing. status: 1 for the active layer, else the layer's status.
int GetColorCount();
int GetColorLayerStatus(int32_t entity);  // of the object's colour layer (a layer: its own)
int GetLayerInfoByLayerIndex(int index, short* status, RGBColor* colour, char* name);
int GetColorIndexByColorID(uint16_t colorId);
int GetColorInfoByEntityPtr(int32_t entity, RGBColor* colour, int* colorIndex);
// The colour of a colour layer (by its entity) and its place in the colour list; 0 for no layer.
int GetColorInfoByColorPtr(int32_t layer, RGBColor* colour, int* colorIndex);
// The colour at a place of the colour list; 0 when there is none.
int GetColorInfoByIndex(int colorIndex, RGBColor* colour);
int GetColorInfoByColorName(const char* name, RGBColor* colour, int* colorIndex);
uint16_t GetActiveColorID();
int SetActiveColorIndex(int index);
// The colour list walked in colour order, each colour by its layer's entity; 0 ends the walk.
int32_t GetFirstColorFromColorHead();
int32_t GetNextColorFromColorHead(int32_t* current);
// The active colour: its name (up to 64 characters and the terminator), colour and place in the
// colour list. 0 when the drawing has no colours.
int GetActiveColorInfo(char* name, RGBColor* colour, int* index);
// Moves colour `from` of the colour list to just after colour `after` (-1: to the front); an undo step.
int ChangeColorLayerPosition(int from, int after);
// 0 when some object uses the colour at that place of the colour list, 1 when none does (or there
// is no such colour).
int IsColorUsedByColorIndex(int index);
// Non-zero when the colour at that place of the colour list is cut only.
int GetColorCutOnlyFlagByColorPtr(int index);
int SetColorCutOnlyFlag(int index, int cutOnly);

#endif
