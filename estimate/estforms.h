// Named estimate forms: sheets saved by name in the forms file of the estimate folder, and loaded into
// another job's sheet.
//
// The file, all numbers little-endian:
//   0    header, 64 bytes: format codes A and B (2, 2), u16 version 3, u16 number of forms, 58 zeros
//   64   directory: per form 136 bytes: name (128, zero-filled), u32 record length, u32 record offset
//   ...  the records, found only through the directory
// A record: u16 version 3, u16 rows, f64 subtotal, u16 signs, f64 discount, u8 surcharge switch,
// f64 surcharge total, f64 total, two counted notes (at most 256), u16 spare, then the rows: u16
// version 3, u16 type, counted name (32), description (64), f64 quantity, unit cost, markup, price,
// counted unit (32), f64 surcharge rate, u32 colour-name marker, three typed-over bytes, and when
// the marker is set u16 count and that many counted colour names (64). A counted text is a u16
// length and that many bytes. Version-2 files (a dropped f64 in place of the switch, a dropped text
// in place of the surcharge rate, two typed-over bytes) are converted on reading.
//
// Every change writes the whole file anew beside it and then puts the new file in its place, so a
// failure leaves the forms file as it was. Standard C++ only.
#ifndef NV_ESTIMATE_ESTFORMS_H
#define NV_ESTIMATE_ESTFORMS_H

#include <cstdint>
#include <string>
#include <vector>

#include "estimate/estsheetmodel.h"

enum : int {
  EST_FORM_NAME_SIZE = 128,
  EST_FORMS_VERSION = 3,
  IDS_EST_FORMS_FILE = 22106,
  IDS_EST_FORMS_OLD = 22107,
  IDS_EST_FORMS_DAMAGED = 22108,
  IDS_EST_FORM_DAMAGED = 22109,
};

struct FormDirEntry {
  char name[EST_FORM_NAME_SIZE];
  uint32_t length;
  uint32_t offset;
};

// The forms of one forms file.
struct FormsInFileInfo {
  std::vector<FormDirEntry> entries;
};

// What reading a forms file's directory found.
enum EstFormsFileState {
  EST_FORMS_ABSENT,    // no file: the first save makes one
  EST_FORMS_READ,      // read (an older file was converted)
  EST_FORMS_REFUSED,   // of a kind that cannot be used (format code B 1); the user was told
  EST_FORMS_FOREIGN,   // no forms file, or damaged: never written over
};

// The forms file's path: the estimate folder and resource string 22106. 1 when it fit.
int GetFormFileName(char* out, int size);

// Reads a forms file's directory into the list (emptied first).
EstFormsFileState LoadFormsFile(const char* path, FormsInFileInfo* list);
// The forms file of the estimate folder; a file there that is no forms file, or a damaged one, is
// told about (and never written over).
void LoadCurrentAcctForms(FormsInFileInfo* list);
int LoadAcctFormsFromFile(const char* path, FormsInFileInfo* list);

int GetNumOfForms(const FormsInFileInfo* list);
// The name at a position into out (cut to size); false for no list or a position out of range.
bool GetNameOfForm(int position, char* out, int size, const FormsInFileInfo* list);
// The position of the form of that name (case counts); the number of forms when there is none.
int FindFormIndex(const char* name, const FormsInFileInfo* list);
// Names compare byte by byte as signed characters, then by length.
int CompareFormNames(const char* a, const char* b);

// Reads the form of that name from the forms file at path. 1 on success.
int GetOneForm(const char* name, const char* path, EstFormSheet* form, const FormsInFileInfo* list);
// Stores the form under the name in the forms file at path, replacing a form of that name (which
// keeps its place in the list). 1 on success; on failure the file and the list stay as they were.
int SaveOneForm(const char* name, const EstFormSheet& form, const char* path, FormsInFileInfo* list);
// Removes the form; 1 on success and when there is no such form.
int DeleteOneForm(const char* name, const char* path, FormsInFileInfo* list);

// True when the text is empty or only white space.
bool IsBlankString(const char* text);

// Writes one form as fixed-column text (through a working file). True on success.
bool ExportFormAsText(const char* name, const char* formsPath, const char* outPath, const FormsInFileInfo* list);

// How the forms file code tells the user that a file is of the old refused kind; null: nobody is told.
extern void (*gEstFormsRefused)();

#endif
