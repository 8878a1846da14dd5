// Native drawing files: the framing around the drawing script, the job information and preview
// sections, and the calls of the program on the current document.
#include <climits>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "engine/common/binio.h"
#include "engine/edit2/formats.h"

namespace {

constexpr int kOurs = IO_CODE_OURS;

// The structure is copied, but its db, page, jobInfo and substrate are pointers to data owned
// elsewhere, which has to stay valid while the document is set.
NVFormatDocument gDocument;
NVPreviewMaker gPreviewMaker = nullptr;
std::string gLastError;

// A document without a drawing of its own falls back to the program's current one. That can be
// null too, so the callers test the result.
DrawingDatabase* CurrentDb() { return gDocument.db ? gDocument.db : NVGetCurrentDrawing(); }

// One raw section: a script header with words 1, type, then the bytes.
bool WriteRawSection(FILE* f, int type, const unsigned char* bytes, size_t n, NVSectionEntry* entry) {
  long start = IOTell(f);
  // A section cannot begin inside the file header, and header and bytes together have to fit the
  // 32-bit length of a table entry.
  if (start < kScriptHeaderSize || n > static_cast<size_t>(INT32_MAX - kScriptHeaderSize)) return false;
  tagGENERIC_HEADERINFO h;
  InitScriptHeader(&h, f, 1, static_cast<int16_t>(type));
  QueryNScriptEngineVersion(&h.version[0], &h.version[1]);
  if (!WriteNorvaSCRIPTHeader(f, &h)) return false;
  if (!IOWriteSTRING(f, kOurs, kOurs, reinterpret_cast<const char*>(bytes), static_cast<long>(n))) return false;
  long end = IOTell(f);
  // The position has to have moved by exactly the header and the bytes. The entry is filled after
  // this test, so it describes a section written in full.
  if (end < start || end - start != static_cast<long>(kScriptHeaderSize + n)) return false;
  *entry = NVSectionEntry{type, static_cast<int32_t>(start), static_cast<int32_t>(end - start)};
  return true;
}

// Header and table of a native file; false when either is unsound.
bool LoadFraming(FILE* f, NVSectionTable* table) {
  tagGENERIC_HEADERINFO h;
  // The pair 1, 0 marks the header of the file itself; sections carry their type as the second
  // word.
  return f && loadFileHeader(f, &h) && h.id1 == 1 && h.id2 == 0 && LoadLookUpTable(&h, table);
}

// Returns the first entry of the type that has a length. The pointer leads into the table, so the
// table has to outlive it.
const NVSectionEntry* FindSection(const NVSectionTable& t, int type) {
  for (uint16_t i = 0; i < t.count; ++i)
    if (t.entries[i].type == type && t.entries[i].length > 0) return &t.entries[i];
  return nullptr;
}

}  // namespace

void NVSetFormatDocument(const NVFormatDocument& doc) { gDocument = doc; }
const NVFormatDocument& NVGetFormatDocument() { return gDocument; }
void NVSetPreviewMaker(NVPreviewMaker maker) { gPreviewMaker = maker; }
// The pointer holds until one of the calls on the current document changes the text.
const char* NVNativeLastError() { return gLastError.c_str(); }

int NVWriteNativeFile(FILE* f, const DrawingDatabase& db, const NVScriptPage& page, const unsigned char* jobInfo,
                      int preview, NVScriptResult* result, const std::vector<unsigned char>* estimateSheet) {
  NVScriptResult local;
  NVScriptResult& res = result ? *result : local;
  res = NVScriptResult{};
  // Failure is assumed from the start, so the early returns need not set an error; kScriptOK is
  // set once the table has been written.
  res.error = kScriptWriteFailed;
  if (!f || !IOSeek(f, 0, SEEK_SET)) return 0;
  tagGENERIC_HEADERINFO h;
  InitScriptHeader(&h, f, 1, 0);
  if (!WriteNorvaSCRIPTHeader(f, &h)) return 0;

  auto table = std::make_unique<NVSectionTable>();
  long start = IOTell(f);
  if (!WriteScriptDrawing(f, db, page, &res)) return 0;
  long end = IOTell(f);
  // The drawing has to follow the file header directly, and its end has to fit the 32-bit offsets
  // of the table.
  if (start != kScriptHeaderSize || end <= start || end > INT32_MAX) {
    res.error = kScriptWriteFailed;
    return 0;
  }
  table->entries[table->count++] =
      NVSectionEntry{kScriptSectionDrawing, static_cast<int32_t>(start), static_cast<int32_t>(end - start)};

  // Every native file carries its job information, so that it can be found and edited on disk.
  unsigned char block[kJobInfoBytes] = {};
  if (jobInfo) {
    std::memcpy(block, jobInfo, sizeof block);
  } else {
    block[0] = 5;
  }
  // WriteScriptDrawing was given the result and may have changed the error, so failure is assumed
  // again for the sections that follow.
  res.error = kScriptWriteFailed;
  // The entry is counted before the section is written. After a failure that does no harm, because
  // the function returns without writing the table.
  if (!WriteRawSection(f, kScriptSectionJobInfo, block, sizeof block, &table->entries[table->count++])) return 0;

  if (preview > 0 && gPreviewMaker) {
    std::vector<unsigned char> bytes;
    // A preview is optional: a maker that fails or gives no bytes leaves the section out. Failing
    // to write one that was made fails the whole file.
    if (gPreviewMaker(db, &bytes) && !bytes.empty()) {
      if (!WriteRawSection(f, kNativeSectionPreview, bytes.data(), bytes.size(), &table->entries[table->count++]))
        return 0;
    }
  }
  if (estimateSheet && !estimateSheet->empty()) {
    if (!WriteRawSection(f, kNativeSectionEstimate, estimateSheet->data(), estimateSheet->size(),
                         &table->entries[table->count++]))
      return 0;
  }
  // Comes last, when the offsets and lengths of the sections are known.
  if (!WriteLookUpTable(f, table.get())) return 0;
  res.error = kScriptOK;
  return 1;
}

int NVReadJobInfoSection(FILE* f, unsigned char* block, long* sectionOffset) {
  auto table = std::make_unique<NVSectionTable>();
  if (!block || !LoadFraming(f, table.get())) return 0;
  const NVSectionEntry* e = FindSection(*table, kScriptSectionJobInfo);
  if (!e || e->length < kJobInfoSectionBytes) return 0;
  // The position is read back, so an offset that the file cannot reach is caught before anything
  // is read there.
  if (!IOSeek(f, e->offset, SEEK_SET) || IOTell(f) != e->offset) return 0;
  tagGENERIC_HEADERINFO h;
  // The section's own header has to agree with the table, or the offset leads to something else.
  if (!LoadNorvaSCRIPTHeader(f, &h) || h.id1 != 1 || h.id2 != kScriptSectionJobInfo) return 0;
  // Read into a local buffer first, so the caller's block is unchanged when the read fails.
  unsigned char buf[kJobInfoBytes];
  if (!IOReadSTRING(f, kOurs, kOurs, reinterpret_cast<char*>(buf), sizeof buf)) return 0;
  std::memcpy(block, buf, sizeof buf);
  // This is where the section's header begins; the job information follows kScriptHeaderSize bytes
  // later.
  if (sectionOffset) *sectionOffset = e->offset;
  return 1;
}

namespace {

// The estimate sheet section's bytes; none when the file has no sound one.
void ReadEstimateSection(FILE* f, const NVSectionTable& table, std::vector<unsigned char>* bytes) {
  bytes->clear();
  const NVSectionEntry* e = FindSection(table, kNativeSectionEstimate);
  // A sheet of a few thousand rows is well under this; a larger length is damage.
  constexpr int32_t kMostBytes = 16 << 20;
  // The lower limit keeps the size computed below above zero, and the upper one stops a damaged
  // length from asking for a huge buffer.
  if (!e || e->length <= kScriptHeaderSize || e->length > kMostBytes) return;
  if (!IOSeek(f, e->offset, SEEK_SET) || IOTell(f) != e->offset) return;
  tagGENERIC_HEADERINFO h;
  if (!LoadNorvaSCRIPTHeader(f, &h) || h.id1 != 1 || h.id2 != kNativeSectionEstimate) return;
  std::vector<unsigned char> buf(static_cast<size_t>(e->length - kScriptHeaderSize));
  if (!IOReadSTRING(f, kOurs, kOurs, reinterpret_cast<char*>(buf.data()), static_cast<long>(buf.size()))) return;
  // Swapped in after a full read, so a failed one leaves the caller with an empty sheet and not
  // with half of one.
  bytes->swap(buf);
}

}  // namespace

int NVReadNativeFile(FILE* f, DrawingDatabase& db, const NVScriptReadOptions& options, NVNativeInfo* info,
                     NVScriptResult* result) {
  NVScriptResult local;
  NVScriptResult& res = result ? *result : local;
  res = NVScriptResult{};
  auto table = std::make_unique<NVSectionTable>();
  const NVSectionEntry* drawing = nullptr;
  if (!LoadFraming(f, table.get()) || !(drawing = FindSection(*table, kScriptSectionDrawing))) {
    res.error = kScriptBadTable;
    return 0;
  }
  if (info) {
    *info = NVNativeInfo{};
    // Job information and estimate sheet are optional, and a lack of them does not stop the
    // reading. They are taken before the drawing, so the caller has them even if the drawing
    // fails.
    info->hasJobInfo = NVReadJobInfoSection(f, info->jobInfo, nullptr) == 1;
    ReadEstimateSection(f, *table, &info->estimateSheet);
  }
  // The reads above have moved the file position, so the drawing is sought afterwards.
  if (!IOSeek(f, drawing->offset, SEEK_SET)) {
    res.error = kScriptTruncated;
    return 0;
  }
  int ok = ReadScriptDrawing(f, drawing->length, db, options, &res);
  if (info) info->page = res.page;
  return ok;
}

bool NVIsNativeDrawing(FILE* f) {
  if (!f || !IOSeek(f, 0, SEEK_SET)) return false;
  auto table = std::make_unique<NVSectionTable>();
  const NVSectionEntry* drawing = nullptr;
  tagGENERIC_HEADERINFO h;
  bool ok = LoadFraming(f, table.get()) && (drawing = FindSection(*table, kScriptSectionDrawing)) &&
            IOSeek(f, drawing->offset, SEEK_SET) && LoadNorvaSCRIPTHeader(f, &h) && h.id1 == 1 &&
            h.id2 == kScriptSectionDrawing && h.version[0] <= kScriptVersionMajor;
  // The file is rewound whatever the outcome, so the caller can try another format from the start.
  IOSeek(f, 0, SEEK_SET);
  return ok;
}

int IsNV40File(const char* name) {
  if (!name || !*name) return 0;
  FILE* f = std::fopen(name, "rb");
  if (!f) return 0;
  bool ok = NVIsNativeDrawing(f);
  std::fclose(f);
  return ok ? 1 : 0;
}

int NVReadNativeLayout(FILE* f, NVNativeLayout* layout, NVScriptResult* result) {
  NVScriptResult local;
  NVScriptResult& res = result ? *result : local;
  if (!layout) return 0;
  // What the drawing holds is measured by reading it into a scratch drawing.
  DrawingDatabase scratch;
  // The return value is passed over on purpose: a drawing that breaks off after its page can still
  // be measured by what was read, and res keeps the error.
  NVReadNativeFile(f, scratch, NVScriptReadOptions{}, nullptr, &res);
  if (!res.hasPage) return 0;
  *layout = NVNativeLayout{};
  layout->page = res.page;
  NVExtent x = scratch.DrawingExtent(false);
  // Without objects there is no extent to measure, so the reference point is the corner of the
  // page and the box keeps its initial size.
  if (x.IsEmpty()) {
    layout->refX = res.page.x;
    layout->refY = res.page.y;
  } else {
    layout->refX = x.xmin;
    layout->refY = x.ymin;
    layout->boxWidth = x.xmax - x.xmin;
    layout->boxHeight = x.ymax - x.ymin;
  }
  return 1;
}

// ---- calls on the current document ---------------------------------------------------------------

int TWriteNorvaneDrawing(FILE* file, int previewFlag, int) {
  gLastError.clear();
  DrawingDatabase* db = CurrentDb();
  if (!db) {
    gLastError = "there is no drawing to write";
    return 0;
  }
  NVScriptPage page;
  if (gDocument.page) page = NVScriptPage{gDocument.page[0], gDocument.page[1], gDocument.page[2], gDocument.page[3]};
  if (gDocument.substrate) {
    page.hasSubstrate = true;
    page.substrate = *gDocument.substrate;
  }
  std::vector<unsigned char> sheet;
  // A sheet that cannot be fetched does not stop the saving: it is emptied, and NVWriteNativeFile
  // then leaves the section out.
  if (gDocument.getEstimateSheet && !gDocument.getEstimateSheet(gDocument.sheetOwner, &sheet)) sheet.clear();
  NVScriptResult res;
  if (NVWriteNativeFile(file, *db, page, gDocument.jobInfo, previewFlag, &res, &sheet)) return 1;
  gLastError = NVScriptErrorText(res.error);
  return 0;
}

int GetDrawingXYs(FILE* file, double* pageX, double* pageY, double* pageWidth, double* pageHeight, double* refX,
                  double* refY, double* boxWidth, double* boxHeight, int) {
  gLastError.clear();
  NVNativeLayout l;
  NVScriptResult res;
  if (!NVReadNativeLayout(file, &l, &res)) {
    // The layout can fail although the reading reported no error, when the drawing has no page.
    // That case is reported as a bad table, so the text does not describe a success.
    gLastError = NVScriptErrorText(res.error == kScriptOK ? kScriptBadTable : res.error);
    return 0;
  }
  double* out[8] = {pageX, pageY, pageWidth, pageHeight, refX, refY, boxWidth, boxHeight};
  double val[8] = {l.page.x, l.page.y, l.page.width, l.page.height, l.refX, l.refY, l.boxWidth, l.boxHeight};
  // Pointers the caller left null are skipped, so it can ask for some of the eight values.
  for (int i = 0; i < 8; ++i)
    if (out[i]) *out[i] = val[i];
  return 1;
}

int _ReadNorvaneDrawing(FILE* file, double dx, double dy, int merge, int, int) {
  gLastError.clear();
  DrawingDatabase* db = CurrentDb();
  if (!db) {
    gLastError = "there is no drawing to read into";
    return 0;
  }
  NVScriptReadOptions opt;
  opt.dx = dx, opt.dy = dy, opt.merge = merge != 0;
  NVNativeInfo info;
  NVScriptResult res;
  int ok = NVReadNativeFile(file, *db, opt, &info, &res);
  // A merge adds to the drawing that is open, so the document keeps its own page, job information,
  // estimate sheet and substrate.
  if (!merge) {
    if (gDocument.page && res.hasPage) {
      gDocument.page[0] = info.page.x, gDocument.page[1] = info.page.y;
      gDocument.page[2] = info.page.width, gDocument.page[3] = info.page.height;
    }
    if (gDocument.jobInfo && info.hasJobInfo) std::memcpy(gDocument.jobInfo, info.jobInfo, kJobInfoBytes);
    // Called with a size of 0 as well when the file holds no sheet, so the receiver learns that
    // there is none.
    if (gDocument.setEstimateSheet)
      gDocument.setEstimateSheet(gDocument.sheetOwner, info.estimateSheet.data(), info.estimateSheet.size());
    // A drawing written before the substrate was kept shows the material the new drawing had.
    if (gDocument.substrate && info.page.hasSubstrate) *gDocument.substrate = info.page.substrate;
  }
  if (!ok) {
    gLastError = NVScriptErrorText(res.error);
    // A negative offset means that no position is known, and the text then goes without one.
    if (res.offset >= 0) gLastError += " (at byte " + std::to_string(res.offset) + ")";
  }
  return ok;
}
