/*
 * Keeps named forms in one binary file by reading it whole into memory and building every change
 * as a complete new byte image. Reader and Writer turn bytes into fields and back, ReadRecord and
 * WriteRecord use them for one form, and ReadDirectory finds the forms. Save and delete read the
 * file again, carry the other records over byte for byte through BuildFile and hand the image to
 * Replace. GetOneForm takes offsets from the caller's FormsInFileInfo, so that list must be loaded
 * from the same file first; a save or delete refreshes it.
 */
#include "estimate/estforms.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "estimate/estdatabase.h"
#include "estimate/estengine.h"
#include "estimate/estexport.h"
#include "estimate/esttext.h"

// Called by ReadDirectory when the second format code is 1, so a load, a save or a delete that
// meets such a file reports it. LoadCurrentAcctForms therefore shows no warning of its own for
// that state.
void (*gEstFormsRefused)() = nullptr;

namespace {

// 1 + 1 + 2 + 2 bytes of fields and 58 zeros, as PutHeader writes them. The directory starts right
// behind, so this must change together with PutHeader.
constexpr size_t kHeaderBytes = 64;
// 128 bytes of name, the length at 128 and the offset at 132. BuildFile, ReadDirectory,
// SaveOneForm and DeleteOneForm spell out the same positions.
constexpr size_t kEntryBytes = 136;
constexpr size_t kMostFileBytes = 64u << 20;  // far beyond any forms file; more is damage

// On false, bytes may hold a part of the file and must not be used. The optional absent flag
// separates a missing file, which a save may create, from one that is there but cannot be opened,
// which must not be replaced.
bool ReadWhole(const char* path, std::vector<unsigned char>* bytes, bool* absent) {
  bytes->clear();
  if (absent) *absent = false;
  FILE* f = path ? std::fopen(path, "rb") : nullptr;
  if (!f) {
    std::error_code ec;
    if (absent) *absent = path && !std::filesystem::exists(path, ec);
    return false;
  }
  unsigned char buf[65536];
  size_t n;
  bool ok = true;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
    bytes->insert(bytes->end(), buf, buf + n);
    // Tested after each block, so no more than one block beyond the limit is taken in, however
    // large the file is.
    if (bytes->size() > kMostFileBytes) {
      ok = false;
      break;
    }
  }
  if (std::ferror(f)) ok = false;
  std::fclose(f);
  return ok;
}

// A cursor over bytes it does not own, so the vector must outlive it. The first failed read clears
// ok for good and later reads give zeros without moving, which lets ReadRow and ReadRecord read a
// run of fields and test ok at the end.
struct Reader {
  const std::vector<unsigned char>& b;
  size_t at;
  bool ok = true;
  bool Take(void* out, size_t n) {
    // Compares what is left with n rather than adding n to the position, which could wrap. The
    // position is tested first because the subtraction would wrap too: offset 500 in a 300-byte
    // file stops here.
    if (!ok || at > b.size() || b.size() - at < n) {
      ok = false;
      std::memset(out, 0, n);
      return false;
    }
    std::memcpy(out, b.data() + at, n);
    at += n;
    return true;
  }
  template <class V>
  V Get() {
    // Copied through memcpy because fields lie in the record without alignment. The bytes are
    // taken in the machine's own order, which agrees with the file on a little-endian machine.
    V v{};
    Take(&v, sizeof v);
    return v;
  }
  // A counted text into a field of `size` bytes (cleared first); one that does not leave room for
  // the terminating zero is refused.
  void Text(char* field, size_t size) {
    uint16_t n = Get<uint16_t>();
    if (field) std::memset(field, 0, size);
    if (!ok) return;
    // A 33-byte field takes a text of 32 bytes and refuses one of 33, so the zero set above still
    // ends the text. A null field passes over a text of any length.
    if (field && n >= size) {
      ok = false;
      return;
    }
    if (at > b.size() || b.size() - at < n) {
      ok = false;
      return;
    }
    if (field) std::memcpy(field, b.data() + at, n);
    at += n;
  }
};

// A text over its limit clears ok and writes nothing, which leaves the fields after it misplaced.
// The bytes are usable only while ok is true, and WriteRecord returns it for that reason.
struct Writer {
  std::vector<unsigned char> b;
  bool ok = true;
  template <class V>
  void Put(V v) {
    unsigned char bytes[sizeof v];
    std::memcpy(bytes, &v, sizeof v);
    for (unsigned char c : bytes) b.push_back(c);
  }
  void Text(const char* s, size_t limit) {
    size_t n = s ? std::strlen(s) : 0;
    // The limit counts bytes without the terminating zero. The limits used here, 32, 64 and 256,
    // also keep the length within the two bytes written for it.
    if (n > limit) {
      ok = false;
      return;
    }
    Put<uint16_t>(static_cast<uint16_t>(n));
    for (size_t i = 0; i < n; ++i) b.push_back(static_cast<unsigned char>(s[i]));
  }
};

// Each row carries its own version, and that alone picks the row's layout. Nothing in the bytes
// marks where a field begins, so the reads must follow the order in which WriteRecord puts them.
bool ReadRow(Reader& r, EstFormRow* row) {
  const uint16_t version = r.Get<uint16_t>();
  row->type = r.Get<int16_t>();
  r.Text(row->name, sizeof row->name);
  r.Text(row->description, sizeof row->description);
  row->quantity = r.Get<double>();
  row->unitCost = r.Get<double>();
  row->markup = r.Get<double>();
  row->price = r.Get<double>();
  r.Text(row->unit, sizeof row->unit);
  if (version >= EST_FORMS_VERSION) {
    row->surchargeRate = r.Get<double>();
  } else {
    // Read only to move past the text that an older row has in this place; one longer than 32
    // bytes fails the whole form.
    char dropped[33];
    r.Text(dropped, sizeof dropped);
    row->surchargeRate = 0;
  }
  // The marker stands before the typed-over bytes but the names it announces come after them, so
  // it is held until those are read.
  const uint32_t marker = r.Get<uint32_t>();
  row->unitCostTyped = r.Get<uint8_t>() != 0;
  row->markupTyped = r.Get<uint8_t>() != 0;
  row->surchargeTyped = version >= EST_FORMS_VERSION ? r.Get<uint8_t>() != 0 : false;
  row->colourNames.clear();
  if (marker) {
    // The colour names are passed over: a loaded form gets its colours anew.
    const uint16_t names = r.Get<uint16_t>();
    // Testing r.ok ends the loop at the first bad name, where a damaged count could otherwise ask
    // for up to 65535 passes.
    for (uint16_t i = 0; i < names && r.ok; ++i) {
      char name[65];
      r.Text(name, sizeof name);
    }
  }
  return r.ok;
}

// Decodes one form in either layout, going by the record's own version and not the header's, so
// old and new records can stand in one file. The directory's length is not consulted; reads are
// bounded by the end of the file. On false the form is only partly filled.
bool ReadRecord(const std::vector<unsigned char>& bytes, size_t offset, EstFormSheet* form) {
  Reader r{bytes, offset};
  const uint16_t version = r.Get<uint16_t>();
  const uint16_t rows = r.Get<uint16_t>();
  form->subtotal = r.Get<double>();
  form->signCount = r.Get<int16_t>();
  form->discount = r.Get<double>();
  if (version >= EST_FORMS_VERSION) {
    form->applySurcharge = r.Get<uint8_t>();
  } else {
    // An older record has eight bytes here where the current one has a single byte. Without this
    // read every later field would be taken from the wrong place.
    r.Get<double>();
    form->applySurcharge = 0;
  }
  form->surchargeTotal = r.Get<double>();
  form->total = r.Get<double>();
  r.Text(form->note1, sizeof form->note1);
  r.Text(form->note2, sizeof form->note2);
  form->spare = r.Get<int16_t>();
  form->rows.clear();
  for (uint16_t i = 0; i < rows && r.ok; ++i) {
    EstFormRow row;
    if (ReadRow(r, &row)) form->rows.push_back(row);
  }
  return r.ok;
}

bool WriteRecord(Writer& w, const EstFormSheet& form) {
  // The row count has two bytes in the file, so 65536 rows would be stored as 0.
  if (form.rows.size() > 65535) return false;
  w.Put<uint16_t>(EST_FORMS_VERSION);
  w.Put<uint16_t>(static_cast<uint16_t>(form.rows.size()));
  w.Put<double>(form.subtotal);
  w.Put<int16_t>(form.signCount);
  w.Put<double>(form.discount);
  w.Put<uint8_t>(static_cast<uint8_t>(form.applySurcharge & 0xFF));
  w.Put<double>(form.surchargeTotal);
  w.Put<double>(form.total);
  w.Text(form.note1, 256);
  w.Text(form.note2, 256);
  w.Put<int16_t>(form.spare);
  for (const EstFormRow& row : form.rows) {
    w.Put<uint16_t>(EST_FORMS_VERSION);
    w.Put<int16_t>(row.type);
    w.Text(row.name, 32);
    w.Text(row.description, 64);
    w.Put<double>(row.quantity);
    w.Put<double>(row.unitCost);
    w.Put<double>(row.markup);
    w.Put<double>(row.price);
    w.Text(row.unit, 32);
    w.Put<double>(row.surchargeRate);
    // ReadRow expects a count of names exactly when this is not zero, so it must agree with the
    // test below that writes them.
    w.Put<uint32_t>(row.colourNames.empty() ? 0 : 1);
    w.Put<uint8_t>(row.unitCostTyped);
    w.Put<uint8_t>(row.markupTyped);
    w.Put<uint8_t>(row.surchargeTyped);
    if (!row.colourNames.empty()) {
      w.Put<uint16_t>(static_cast<uint16_t>(row.colourNames.size()));
      for (const std::string& n : row.colourNames) w.Text(n.c_str(), 64);
    }
  }
  return w.ok;
}

void PutHeader(Writer& w, size_t forms) {
  w.Put<uint8_t>(2);
  w.Put<uint8_t>(2);
  w.Put<uint16_t>(EST_FORMS_VERSION);
  w.Put<uint16_t>(static_cast<uint16_t>(forms));
  for (int i = 0; i < 58; ++i) w.b.push_back(0);
}

// A new file of the given forms, each record taken from `records` (whole record bytes).
std::vector<unsigned char> BuildFile(const std::vector<FormDirEntry>& names,
                                     const std::vector<std::vector<unsigned char>>& records,
                                     std::vector<FormDirEntry>* directory) {
  // records[i] belongs to names[i], so both need the same length. The directory must be another
  // vector than names, since it is cleared before names is read.
  Writer w;
  PutHeader(w, names.size());
  // Holds the directory's room so that offsets come out right: with two forms the first record
  // starts at 64 + 2 * 136 = 336, and if it is 100 bytes long the second starts at 436.
  for (size_t i = 0; i < kEntryBytes * names.size(); ++i) w.b.push_back(' ');
  directory->clear();
  for (size_t i = 0; i < names.size(); ++i) {
    FormDirEntry e = names[i];
    e.offset = static_cast<uint32_t>(w.b.size());
    e.length = static_cast<uint32_t>(records[i].size());
    w.b.insert(w.b.end(), records[i].begin(), records[i].end());
    directory->push_back(e);
  }
  // Filled in last, because the offsets are known only once the records are placed, and because
  // growing the vector could have moved its bytes.
  for (size_t i = 0; i < directory->size(); ++i) {
    unsigned char* p = w.b.data() + kHeaderBytes + kEntryBytes * i;
    std::memcpy(p, (*directory)[i].name, EST_FORM_NAME_SIZE);
    std::memcpy(p + 128, &(*directory)[i].length, 4);
    std::memcpy(p + 132, &(*directory)[i].offset, 4);
  }
  return w.b;
}

// Every form's record as it stands in the file (bounded by the file).
bool RecordBytes(const std::vector<unsigned char>& file, const FormDirEntry& e, std::vector<unsigned char>* out) {
  // A record reaching past the end makes the save or delete fail instead of being carried over cut
  // short.
  if (e.offset > file.size() || file.size() - e.offset < e.length) return false;
  out->assign(file.begin() + e.offset, file.begin() + e.offset + e.length);
  return true;
}

bool Replace(const char* path, const std::vector<unsigned char>& bytes) {
  return EstWriteThroughWorkingFile(path, std::string(bytes.begin(), bytes.end()));
}

// The list is filled only when the result is EST_FORMS_READ. Record offsets are not checked here
// but when a record is read or copied.
EstFormsFileState ReadDirectory(const std::vector<unsigned char>& b, FormsInFileInfo* list, bool* older) {
  list->entries.clear();
  if (older) *older = false;
  if (b.size() < kHeaderBytes) return EST_FORMS_FOREIGN;
  const uint8_t codeB = b[1];
  uint16_t version, count;
  std::memcpy(&version, b.data() + 2, 2);
  std::memcpy(&count, b.data() + 4, 2);
  if (codeB == 1) {
    if (gEstFormsRefused) gEstFormsRefused();
    return EST_FORMS_REFUSED;
  }
  if (codeB != 2) return EST_FORMS_FOREIGN;
  if (older) *older = version != EST_FORMS_VERSION;
  // Three forms need 408 bytes behind the header. Testing this once lets the loop read its entries
  // without further checks.
  if (b.size() - kHeaderBytes < kEntryBytes * count) return EST_FORMS_FOREIGN;
  for (uint16_t i = 0; i < count; ++i) {
    FormDirEntry e{};
    const unsigned char* p = b.data() + kHeaderBytes + kEntryBytes * i;
    std::memcpy(e.name, p, EST_FORM_NAME_SIZE);
    // A name filling all 128 bytes would have no end, and the strlen in CompareFormNames would run
    // on into the length.
    e.name[EST_FORM_NAME_SIZE - 1] = '\0';
    std::memcpy(&e.length, p + 128, 4);
    std::memcpy(&e.offset, p + 132, 4);
    list->entries.push_back(e);
  }
  return EST_FORMS_READ;
}

}  // namespace

int GetFormFileName(char* out, int size) {
  if (!out || size <= 0) return 0;
  out[0] = '\0';
  char folder[EST_PATH_SIZE], name[64];
  if (!GetHeaderFooterDirectory(folder, sizeof folder) || !EstLoadString(IDS_EST_FORMS_FILE, name, sizeof name)) return 0;
  int n = std::snprintf(out, static_cast<size_t>(size), "%s%c%s", folder, kEstPathSep, name);
  // snprintf returns the length the whole path needs, so n >= size means it was cut. The buffer is
  // emptied so that a cut path is not used.
  if (n < 0 || n >= size) {
    out[0] = '\0';
    return 0;
  }
  return 1;
}

EstFormsFileState LoadFormsFile(const char* path, FormsInFileInfo* list) {
  if (!list) return EST_FORMS_FOREIGN;
  list->entries.clear();
  std::vector<unsigned char> b;
  bool absent = false;
  if (!ReadWhole(path, &b, &absent)) return absent ? EST_FORMS_ABSENT : EST_FORMS_FOREIGN;
  bool older = false;
  // An older file is listed but stays as it is on disk; only LoadCurrentAcctForms rewrites it.
  return ReadDirectory(b, list, &older);
}

void LoadCurrentAcctForms(FormsInFileInfo* list) {
  char path[EST_PATH_SIZE];
  if (!list) return;
  list->entries.clear();
  if (!GetFormFileName(path, sizeof path)) return;
  std::vector<unsigned char> b;
  bool absent = false;
  if (!ReadWhole(path, &b, &absent)) {
    if (!absent) EstShowWarning(IDS_EST_FORMS_DAMAGED);
    return;
  }
  bool older = false;
  const EstFormsFileState state = ReadDirectory(b, list, &older);
  if (state == EST_FORMS_FOREIGN) EstShowWarning(IDS_EST_FORMS_DAMAGED);
  if (state != EST_FORMS_READ || !older) return;
  // An older file is written anew in the current layout; it takes the old one's place only when
  // every form was read.
  std::vector<std::vector<unsigned char>> records;
  for (const FormDirEntry& e : list->entries) {
    EstFormSheet form;
    Writer w;
    // Decoding and encoding again turns each record into the current layout. One form that fails
    // stops the conversion before anything is written, so the old file keeps all its forms.
    if (!ReadRecord(b, e.offset, &form) || !WriteRecord(w, form)) {
      list->entries.clear();
      EstShowWarning(IDS_EST_FORMS_DAMAGED);
      return;
    }
    records.push_back(w.b);
  }
  std::vector<FormDirEntry> directory;
  std::vector<unsigned char> file = BuildFile(list->entries, records, &directory);
  if (!Replace(path, file)) {
    list->entries.clear();
    return;
  }
  // Converted records differ in length, so the offsets read from the old file no longer fit the
  // new one.
  list->entries = directory;
}

int LoadAcctFormsFromFile(const char* path, FormsInFileInfo* list) {
  return LoadFormsFile(path, list) == EST_FORMS_READ ? 1 : 0;
}

int GetNumOfForms(const FormsInFileInfo* list) { return list ? static_cast<int>(list->entries.size()) : 0; }

bool GetNameOfForm(int position, char* out, int size, const FormsInFileInfo* list) {
  if (!list || !out || size <= 0 || position < 0 || position >= GetNumOfForms(list)) return false;
  EstCopyText(out, list->entries[position].name, static_cast<size_t>(size));
  return true;
}

// "ab" comes before "abc" by length, and a byte 0xE9 counts as -23 and so comes before "A" (65).
int CompareFormNames(const char* a, const char* b) {
  const size_t la = std::strlen(a), lb = std::strlen(b);
  const size_t n = la < lb ? la : lb;
  for (size_t i = 0; i < n; ++i) {
    const signed char ca = static_cast<signed char>(a[i]), cb = static_cast<signed char>(b[i]);
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  return static_cast<int>(la) - static_cast<int>(lb);
}

// There are two kinds of miss: -1 without a list, and the number of forms for an unknown or null
// name. Callers must test both ends before using the result as an index.
int FindFormIndex(const char* name, const FormsInFileInfo* list) {
  if (!list) return -1;
  for (size_t i = 0; i < list->entries.size(); ++i)
    if (name && CompareFormNames(list->entries[i].name, name) == 0) return static_cast<int>(i);
  return static_cast<int>(list->entries.size());
}

int GetOneForm(const char* name, const char* path, EstFormSheet* form, const FormsInFileInfo* list) {
  if (!list || !form) return 0;
  const int i = FindFormIndex(name, list);
  if (i < 0 || i >= GetNumOfForms(list)) return 0;
  std::vector<unsigned char> b;
  if (!ReadWhole(path, &b, nullptr)) return 0;
  return ReadRecord(b, list->entries[i].offset, form) ? 1 : 0;
}

// Starts from the forms on disk rather than those in the list, so forms added since the list was
// loaded are kept. The new form is encoded first, and one that does not fit fails before the file
// is read.
int SaveOneForm(const char* name, const EstFormSheet& form, const char* path, FormsInFileInfo* list) {
  if (!list || !name || !path) return 0;
  Writer w;
  if (!WriteRecord(w, form)) return 0;
  std::vector<unsigned char> old;
  bool absent = false;
  FormsInFileInfo onDisk;
  if (ReadWhole(path, &old, &absent)) {
    // The file is read again: a file that is not a forms file is never written over.
    if (ReadDirectory(old, &onDisk, nullptr) != EST_FORMS_READ) return 0;
  } else if (!absent) {
    // The file is there but could not be read, and replacing it would lose its forms. A missing
    // file goes on with no forms.
    return 0;
  }
  std::vector<FormDirEntry> names;
  std::vector<std::vector<unsigned char>> records;
  int at = -1;
  for (const FormDirEntry& e : onDisk.entries) {
    std::vector<unsigned char> rec;
    if (!RecordBytes(old, e, &rec)) return 0;
    // Only the first match is replaced, the same one FindFormIndex would give.
    if (at < 0 && CompareFormNames(e.name, name) == 0) at = static_cast<int>(names.size());
    names.push_back(e);
    records.push_back(rec);
  }
  FormDirEntry entry{};
  EstCopyText(entry.name, name, sizeof entry.name);
  // A replaced form keeps its place in the list; its record moves to the end of the file.
  std::vector<size_t> order;
  for (size_t i = 0; i < names.size(); ++i)
    if (static_cast<int>(i) != at) order.push_back(i);
  std::vector<FormDirEntry> fileNames;
  std::vector<std::vector<unsigned char>> fileRecords;
  for (size_t i : order) {
    fileNames.push_back(names[i]);
    fileRecords.push_back(records[i]);
  }
  fileNames.push_back(entry);
  fileRecords.push_back(w.b);
  std::vector<FormDirEntry> placed;
  std::vector<unsigned char> file = BuildFile(fileNames, fileRecords, &placed);
  // The directory in list order: the saved form back at its place.
  std::vector<FormDirEntry> directory(placed.begin(), placed.end() - 1);
  // With A, B, C on disk and B saved, the records lie as A, C, B while the directory becomes A, B,
  // C. BuildFile wrote the directory in record order, so its entries are rewritten below; the
  // records can stay because each entry carries its offset.
  if (at >= 0) directory.insert(directory.begin() + at, placed.back());
  else directory.push_back(placed.back());
  for (size_t i = 0; i < directory.size(); ++i) {
    unsigned char* p = file.data() + kHeaderBytes + kEntryBytes * i;
    std::memcpy(p, directory[i].name, EST_FORM_NAME_SIZE);
    std::memcpy(p + 128, &directory[i].length, 4);
    std::memcpy(p + 132, &directory[i].offset, 4);
  }
  if (!Replace(path, file)) return 0;
  list->entries = directory;
  return 1;
}

// The form must be in the list and on disk: a name missing from the list counts as done, but one
// that is listed and gone from the file gives 0.
int DeleteOneForm(const char* name, const char* path, FormsInFileInfo* list) {
  if (!list) return 1;
  const int at = FindFormIndex(name, list);
  if (at < 0 || at >= GetNumOfForms(list)) return 1;
  std::vector<unsigned char> old;
  FormsInFileInfo onDisk;
  if (!ReadWhole(path, &old, nullptr) || ReadDirectory(old, &onDisk, nullptr) != EST_FORMS_READ) return 0;
  const int diskAt = FindFormIndex(name, &onDisk);
  if (diskAt < 0 || diskAt >= GetNumOfForms(&onDisk)) return 0;
  std::vector<FormDirEntry> names;
  std::vector<std::vector<unsigned char>> records;
  for (size_t i = 0; i < onDisk.entries.size(); ++i) {
    if (static_cast<int>(i) == diskAt) continue;
    std::vector<unsigned char> rec;
    if (!RecordBytes(old, onDisk.entries[i], &rec)) return 0;
    names.push_back(onDisk.entries[i]);
    records.push_back(rec);
  }
  std::vector<FormDirEntry> placed;
  std::vector<unsigned char> file = BuildFile(names, records, &placed);
  // The last form takes the deleted one's place in the list.
  std::vector<FormDirEntry> directory = placed;
  // Deleting B from A, B, C, D leaves A, C, D, which becomes A, D, C. When the last form is
  // deleted, diskAt equals the new size and nothing moves.
  if (!directory.empty() && diskAt < static_cast<int>(directory.size())) {
    FormDirEntry last = directory.back();
    directory.pop_back();
    directory.insert(directory.begin() + diskAt, last);
  }
  for (size_t i = 0; i < directory.size(); ++i) {
    unsigned char* p = file.data() + kHeaderBytes + kEntryBytes * i;
    std::memcpy(p, directory[i].name, EST_FORM_NAME_SIZE);
    std::memcpy(p + 128, &directory[i].length, 4);
    std::memcpy(p + 132, &directory[i].offset, 4);
  }
  if (!Replace(path, file)) return 0;
  list->entries = directory;
  return 1;
}

bool IsBlankString(const char* text) {
  if (!text) return true;
  // isspace is undefined for negative values, so each byte is passed as unsigned.
  for (const char* p = text; *p; ++p)
    if (!std::isspace(static_cast<unsigned char>(*p))) return false;
  return true;
}

bool ExportFormAsText(const char* name, const char* formsPath, const char* outPath, const FormsInFileInfo* list) {
  EstFormSheet form;
  // GetOneForm comes first because it fails on a null name, which the string built below could not
  // take.
  if (!GetOneForm(name, formsPath, &form, list) || !outPath) return false;
  std::string text = "Form\t" + std::string(name) + "\n";
  char line[256];
  // The headings match the row widths: 7 + 17 = 24, 11 + 19 = 30 and 8 + 4 = 12. In the rows,
  // cutting name and description one short of their width keeps a space between columns.
  std::snprintf(line, sizeof line, "RowName%17cDescription%19cUnitCost%4cMarkup\n", ' ', ' ', ' ');
  text += line;
  for (const EstFormRow& r : form.rows) {
    std::snprintf(line, sizeof line, "%-24.23s%-30.29s%-8.2f%4c%-5.2f\n", r.name, r.description, r.unitCost, ' ',
                  r.markup);
    text += line;
  }
  return EstWriteThroughWorkingFile(outPath, EstTextFileBytes(text));
}
