/*
 * Measures the current drawing for the estimate sheet. MeasureCurrentDrawing runs the passes:
 * MeasureColourAreas boxes the objects of each colour, and MeasureLetters passes the characters of
 * texts that are not hidden to CountTextChar. Both walk the chain under each layer and go down
 * into groups, through WidenByColour and CountChain. The results gather in one EstMeasurements,
 * which Figures then sums up for the row quantities.
 */
#include "estimate/estmeasure.h"

#include <windows.h>

#include <cmath>
#include <cstring>

#include "engine/common/common.h"
#include "engine/common/drawdb.h"
#include "engine/common/textstyle.h"
#include "estimate/estcutlength.h"
#include "estimate/esttext.h"

namespace {

constexpr double kTolerance = 1e-8;
// The head chain is depth 0, so groups nested more than 64 deep add nothing. The cap also ends the
// recursion if a group's chain leads back to itself.
constexpr int kMaxDepth = 64;
// Counts are kept in 16-bit fields by the stored sheet; beyond that they stay at the most it holds.
constexpr int kMaxCount = 32767;

void WidenByColour(const DrawingDatabase& db, int32_t head, int32_t layer, NVExtent* box, int depth) {
  if (depth > kMaxDepth) return;
  db.ForEachInChain(head, [&](int32_t e) {
    const ListEntry& entry = db.Entry(e);
    if (entry.type == kEntGroup || (entry.type == kEntCompound && (entry.subtype & 0x0F) == kSubGroup)) {
      // A group is entered whatever its own layer, because its members are each tested for theirs.
      WidenByColour(db, entry.ownChain, layer, box, depth + 1);
    } else if (entry.type != kEntImage && db.LayerOfEntity(e) == layer) {
      box->Add(db.EntityExtent(e));
    }
    return true;
  });
}

void CountChain(const DrawingDatabase& db, int32_t head, EstMeasurements* m, int depth) {
  if (depth > kMaxDepth) return;
  db.ForEachInChain(head, [&](int32_t e) {
    const ListEntry& entry = db.Entry(e);
    if (entry.type == kEntGroup || (entry.type == kEntCompound && (entry.subtype & 0x0F) == kSubGroup)) {
      CountChain(db, entry.ownChain, m, depth + 1);
      return true;
    }
    int32_t layer = db.LayerOfEntity(e);
    if (layer && db.LayerStatus(layer) == kLayerHidden) return true;
    if (!IsText(e)) return true;
    StringInstance chars{};
    if (!NewCharInfoHandle(&chars)) return true;
    StringInfo info{};
    short count = 0, justification = 0;
    if (ConvertToMTEFormat(e, &chars, &info, &count, &justification)) {
      for (short i = 0; i < count; ++i) {
        const CharInfo& c = chars.chars[i];
        // The offset is not scaled: a base size of 1 at scale 2 with an offset of 0.5 gives a
        // height of 2.5.
        EstLetter letter{c.code, c.fontFamily, c.fontStyle, info.baseSize * info.scale + c.sizeOffset};
        CountTextChar(letter, m);
      }
    }
    DisposeCharInfoHandle(&chars);
    return true;
  });
}

}  // namespace

EstDrawingFigures EstMeasurements::Figures() const {
  // The colour pointer holds only while this object lives and its colour list is not changed.
  EstDrawingFigures f{};
  f.pageArea = pageArea;
  f.cutLength = cutLength;
  f.typefaces = typefaces;
  f.letters = letters;
  f.colourCount = ColourCount();
  f.colouredArea = colouredArea;
  f.colours = colours.data();
  f.colourEntries = ColourCount();
  return f;
}

int CountTextChar(const EstLetter& letter, EstMeasurements* m) {
  if (letter.code == 32 || letter.code == 9 || letter.code == 13 || letter.code == 10 || letter.code == 0)
    return 0;
  if (m->letters < kMaxCount) ++m->letters;
  // Two letters of one font and style at 2 and 3 inches make two table entries but one typeface,
  // so a differing height only notes that the pair is known and the scan goes on.
  bool sameFace = false;
  for (EstTextEntry& t : m->letterTable) {
    if (t.fontId != letter.fontId || t.styleId != letter.styleId) continue;
    sameFace = true;
    if (std::fabs(t.height - letter.height) < kTolerance) {
      if (t.count < kMaxCount) ++t.count;
      return 0;
    }
  }
  m->letterTable.push_back(EstTextEntry{letter.fontId, letter.styleId, letter.height, 1});
  if (sameFace) return 0;
  if (m->typefaces < kMaxCount) ++m->typefaces;
  return 1;
}

void MeasureColourAreas(const DrawingDatabase& db, int32_t listHead, EstMeasurements* m) {
  m->colours.clear();
  m->colouredArea = 0;
  // Every layer under the head is measured, and groups are entered: a colour counts wherever its
  // objects lie.
  std::vector<int32_t> layers = db.ChainMembers(listHead);
  for (int i = 0, n = db.ColorCount(); i < n; ++i) {
    int32_t layer = db.ColorLayerByIndex(i);
    NVExtent box;
    for (int32_t l : layers) WidenByColour(db, db.Entry(l).ownChain, layer, &box, 0);
    if (box.IsEmpty()) continue;
    // This is the area of one box, not of the shapes: two unit squares at the ends of a strip 10
    // long and 1 high give 10.
    double area = (box.xmax - box.xmin) * (box.ymax - box.ymin);
    // A flat box has no area to price, so its colour makes no entry.
    if (std::fabs(area) < kTolerance) continue;
    const LayerData* data = std::get_if<LayerData>(db.Data(layer));
    EstColorEntry entry{};
    entry.row = -1;
    if (data) {
      entry.color = static_cast<int32_t>(RGB(data->colour.red & 0xFF, data->colour.green & 0xFF,
                                             data->colour.blue & 0xFF));
      EstCopyText(entry.name, data->name.c_str(), sizeof entry.name);
    }
    entry.area = area;
    m->colours.push_back(entry);
    m->colouredArea += area;
  }
}

void MeasureLetters(const DrawingDatabase& db, EstMeasurements* m) {
  m->letters = m->typefaces = 0;
  m->letterTable.clear();
  for (int32_t layer : db.ChainMembers(kHeadDrawing)) {
    AnimateWaitCursor(1);
    CountChain(db, db.Entry(layer).ownChain, m, 0);
  }
}

EstMeasurements MeasureCurrentDrawing(bool usePanels, bool* panelsUsable) {
  EstMeasurements m;
  DrawingDatabase* db = NVGetCurrentDrawing();
  if (panelsUsable) *panelsUsable = false;
  if (!db) return m;
  m.cutLength = GetCutLength();
  ScreenInfo* screen = _gDrawScreen ? *_gDrawScreen : nullptr;
  if (screen && screen->pageWidth && screen->pageHeight) m.pageArea = *screen->pageWidth * *screen->pageHeight;
  // The panels are measured even when they are not wanted, so that the caller learns whether they
  // could be used. A second call replaces the panel colours rather than adding to them.
  MeasureColourAreas(*db, kHeadPanels, &m);
  bool usable = !m.colours.empty();
  if (panelsUsable) *panelsUsable = usable;
  if (!usePanels || !usable) MeasureColourAreas(*db, kHeadDrawing, &m);
  AnimateWaitCursor(0);
  MeasureLetters(*db, &m);
  AnimateWaitCursor(2);
  return m;
}
