// The estimate price database editor, started by the program's Estimate Database Editor command: it
// shows every price item of the database beside it, lets the user change an item's values and saves
// the database. Without a database it starts from a small price list with every group the estimate
// sheet reads.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "estimate/estdatabase.h"
#include "estimate/esttext.h"

namespace {

// Edits the price list that pEstDB holds, in place. WinMain fills pEstDB from the file, or from
// StarterDatabase when there is no file, and then runs the dialog. The rows of its list box run
// parallel to gEntries, so a row number leads through At to the item itself. Apply moves the
// fields into the selected item and Save writes the whole database, which is why OK runs them in
// that order. pEstDB has to be set before the dialog opens and stay until it closes, because the
// handlers use it without a check.
enum : int { IDD_EDITOR = 1, IDC_ITEMS = 101, IDC_VALUE = 110, IDC_APPLY = 120, IDC_PATH = 130 };
enum : int { IDS_DATABASE_FILE = 22105 };

// Indices into the nested arrays of pEstDB. They hold as long as no group, type or item is added
// or removed, and the dialog does neither.
struct Entry {
  int group, type, item;
};

std::string gPath;
std::vector<Entry> gEntries;
// Stands for changes not yet on disk: set by a starter list and by Apply, even when the typed
// values equal the old ones, and cleared by a successful Save.
bool gChanged = false;

std::string Folder() {
  char module[MAX_PATH];
  DWORD n = ::GetModuleFileNameA(nullptr, module, sizeof module);
  // A return value equal to the buffer size means the path was cut short; it then counts as no
  // path and the folder comes out empty.
  std::string p(module, n < sizeof module ? n : 0);
  size_t cut = p.find_last_of('\\');
  return cut == std::string::npos ? std::string() : p.substr(0, cut);
}

// The database's name comes from the program's resource library, one folder up.
std::string DatabaseName(const std::string& folder) {
  // Kept when the folder has no parent, the library does not load, or the string is absent or
  // empty.
  std::string name = "estprice.dat";
  size_t cut = folder.find_last_of('\\');
  if (cut == std::string::npos) return name;
  // From C:\App\Programs this makes C:\App\res2.dll.
  std::string library = folder.substr(0, cut) + "\\res2.dll";
  // Loading as a data file gives access to the string without running the library's own code.
  if (HMODULE res = ::LoadLibraryExA(library.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE)) {
    char text[80];
    if (::LoadStringA(res, IDS_DATABASE_FILE, text, sizeof text) > 0) name = text;
    ::FreeLibrary(res);
  }
  return name;
}

TEstItemInfo Item(const char* name, double cost, double markup, double minimum, double surcharge, const char* unit) {
  // The braces zero the fields that are not set below.
  TEstItemInfo i{};
  EstCopyText(i.name, name, sizeof i.name);
  i.unitCost = cost, i.markup = markup, i.minimum = minimum, i.surchargeRate = surcharge;
  EstCopyText(i.unit, unit, sizeof i.unit);
  return i;
}

// A price list to start from: the groups and built-in names the estimate sheet looks for.
void StarterDatabase() {
  struct T {
    const char* name;
    std::vector<TEstItemInfo> items;
  };
  struct G {
    const char* name;
    std::vector<T> types;
  };
  const std::vector<G> groups = {
      {"Colour areas", {{"Cast vinyl", {Item("Standard colours", 1.75, 40, 25, 0, "SQ_FT")}}}},
      {"Page area", {{"Substrate", {Item("Aluminium composite", 4.50, 30, 20, 0, "SQ_FT")}}}},
      {"Items", {{"Hardware", {Item("Stand-off", 3.00, 50, 0, 0, "EA")}}}},
      {"Built-in",
       {{"Cut Length", {Item("Weeding", 0.10, 0, 5, 0, "FT")}},
        {"Typefaces", {Item("Set-up", 5.00, 0, 0, 0, "")}},
        {"Letters", {Item("Per letter", 0.25, 0, 0, 0, "")}},
        {"Colours", {Item("Per colour", 10.00, 0, 0, 0, "")}},
        {"Coloured Area", {Item("Application tape", 0.40, 0, 0, 0, "SQ_FT")}}}},
      {"Lettering", {{"Standard", {Item("1", 1.50, 0, 0, 0, "IN"), Item("3", 3.00, 0, 0, 0, "IN"),
                                    Item("6", 5.50, 0, 0, 0, "IN")}}}},
  };
  // Has to come before the next line, which overwrites the old pointer.
  ClearEstDataBase();
  pEstDB = new TEstDataBase();
  EstCopyText(pEstDB->areaUnitEnglish, "SQ_FT", sizeof pEstDB->areaUnitEnglish);
  EstCopyText(pEstDB->areaUnitMetric, "SQ_M", sizeof pEstDB->areaUnitMetric);
  pEstDB->groupCount = static_cast<int32_t>(groups.size());
  // calloc gives zeroed arrays, and the counts set beside them are what FillList later walks by.
  // The arrays belong to pEstDB from here on.
  pEstDB->groups = static_cast<TEstGroupInfo*>(std::calloc(groups.size(), sizeof(TEstGroupInfo)));
  for (size_t g = 0; g < groups.size(); ++g) {
    TEstGroupInfo& group = pEstDB->groups[g];
    EstCopyText(group.name, groups[g].name, sizeof group.name);
    group.typeCount = static_cast<int32_t>(groups[g].types.size());
    group.types = static_cast<TEstTypeInfo*>(std::calloc(groups[g].types.size(), sizeof(TEstTypeInfo)));
    for (size_t t = 0; t < groups[g].types.size(); ++t) {
      TEstTypeInfo& type = group.types[t];
      EstCopyText(type.name, groups[g].types[t].name, sizeof type.name);
      type.itemCount = static_cast<int16_t>(groups[g].types[t].items.size());
      type.items = static_cast<TEstItemInfo*>(std::calloc(type.itemCount, sizeof(TEstItemInfo)));
      // Copies the whole item, so nothing in the database refers to the local vectors once this
      // function returns.
      for (int i = 0; i < type.itemCount; ++i) type.items[i] = groups[g].types[t].items[i];
    }
  }
}

// Does no range check, so the entry must come from gEntries. The pointer leads into the database
// itself: what is written through it is what Save writes.
TEstItemInfo* At(const Entry& e) {
  return &pEstDB->groups[e.group].types[e.type].items[e.item];
}

void FillList(HWND d) {
  HWND list = ::GetDlgItem(d, IDC_ITEMS);
  ::SendMessageA(list, LB_RESETCONTENT, 0, 0);
  gEntries.clear();
  for (int g = 0; g < pEstDB->groupCount; ++g)
    for (int t = 0; t < pEstDB->groups[g].typeCount; ++t)
      for (int i = 0; i < pEstDB->groups[g].types[t].itemCount; ++i) {
        const TEstGroupInfo& group = pEstDB->groups[g];
        std::string text = std::string(group.name) + " > " + group.types[t].name + " > " + group.types[t].items[i].name;
        ::SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
        // Pushed in the same order as the rows, so row n is gEntries[n]. If the first type has two
        // items, they are rows 0 and 1, and the next type begins at row 2. The list box must
        // therefore not sort its rows.
        gEntries.push_back(Entry{g, t, i});
      }
  ::SendMessageA(list, LB_SETCURSEL, 0, 0);
}

void ShowItem(HWND d) {
  int s = static_cast<int>(::SendDlgItemMessageA(d, IDC_ITEMS, LB_GETCURSEL, 0, 0));
  // With no selection LB_GETCURSEL gives -1, and the fields stay as they are.
  if (s < 0 || s >= static_cast<int>(gEntries.size())) return;
  const TEstItemInfo* item = At(gEntries[s]);
  const double values[4] = {item->unitCost, item->markup, item->minimum, item->surchargeRate};
  for (int i = 0; i < 4; ++i) {
    char text[64];
    std::snprintf(text, sizeof text, "%.4g", values[i]);
    ::SetDlgItemTextA(d, IDC_VALUE + i, text);
  }
  ::SetDlgItemTextA(d, IDC_VALUE + 4, item->unit);
}

// True means that nothing stands in the way of a save, which includes having no row selected.
// False follows a message to the user, with the focus put on the field at fault.
bool Apply(HWND d) {
  int s = static_cast<int>(::SendDlgItemMessageA(d, IDC_ITEMS, LB_GETCURSEL, 0, 0));
  if (s < 0 || s >= static_cast<int>(gEntries.size())) return true;
  // The four numbers are parsed here first and stored together later, so one bad field leaves the
  // item unchanged.
  double values[4];
  for (int i = 0; i < 4; ++i) {
    char text[64];
    ::GetDlgItemTextA(d, IDC_VALUE + i, text, sizeof text);
    char* end = nullptr;
    values[i] = std::strtod(text, &end);
    while (end && (*end == ' ' || *end == '\t')) ++end;
    // Refuses a field with no number at its start or with text after it: "2.5 " passes because the
    // blanks were skipped, "2.5x" and an empty field do not.
    if (!end || end == text || *end) {
      ::MessageBoxA(d, "Type a number.", "Estimate Price Database", MB_OK | MB_ICONWARNING);
      ::SetFocus(::GetDlgItem(d, IDC_VALUE + i));
      return false;
    }
  }
  TEstItemInfo* item = At(gEntries[s]);
  item->unitCost = values[0], item->markup = values[1], item->minimum = values[2], item->surchargeRate = values[3];
  char unit[EST_UNIT_CODE_SIZE];
  ::GetDlgItemTextA(d, IDC_VALUE + 4, unit, sizeof unit);
  EstCopyText(item->unit, unit, sizeof item->unit);
  gChanged = true;
  return true;
}

// Written beside the database first: the database is replaced only by a whole file.
bool Save(HWND d) {
  std::string working = gPath + ".new";
  // The working file lies in the database's own folder, so the later move is a rename within one
  // volume.
  FILE* f = std::fopen(working.c_str(), "wb");
  bool ok = f && WriteEstDataBaseFile(f, *pEstDB, "Norvane-Studio estimate price list");
  // Closing writes out what is still buffered, so a full disk may show up only here. fclose stands
  // first in the expression so that the file is closed even after a failed write, and it must be
  // closed before it can be moved.
  if (f) ok = std::fclose(f) == 0 && ok;
  ok = ok && ::MoveFileExA(working.c_str(), gPath.c_str(), MOVEFILE_REPLACE_EXISTING);
  if (!ok) {
    ::DeleteFileA(working.c_str());
    ::MessageBoxA(d, "The price database could not be saved.", "Estimate Price Database", MB_OK | MB_ICONWARNING);
    return false;
  }
  gChanged = false;
  return true;
}

INT_PTR CALLBACK EditorProc(HWND d, UINT msg, WPARAM wp, LPARAM) {
  switch (msg) {
    case WM_INITDIALOG:
      ::SetDlgItemTextA(d, IDC_PATH, gPath.c_str());
      FillList(d);
      ShowItem(d);
      return TRUE;
    case WM_COMMAND:
      switch (LOWORD(wp)) {
        case IDC_ITEMS:
          if (HIWORD(wp) == LBN_SELCHANGE) ShowItem(d);
          return TRUE;
        case IDC_APPLY: Apply(d); return TRUE;
        case IDOK:
          // Values still in the fields are applied before the save. A refused number or a failed
          // save keeps the dialog open.
          if (Apply(d) && Save(d)) ::EndDialog(d, IDOK);
          return TRUE;
        case IDCANCEL:
          if (gChanged && ::MessageBoxA(d, "Close without saving the changes?", "Estimate Price Database",
                                        MB_YESNO | MB_ICONQUESTION) != IDYES)
            return TRUE;
          ::EndDialog(d, IDCANCEL);
          return TRUE;
        default: break;
      }
      break;
    default: break;
  }
  return FALSE;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  const std::string folder = Folder();
  gPath = folder + "\\" + DatabaseName(folder);
  // Tells a missing file from an unreadable one: the starter list is used just for the first, so
  // OK cannot write it over a database that failed to open.
  if (::GetFileAttributesA(gPath.c_str()) == INVALID_FILE_ATTRIBUTES) {
    StarterDatabase();
    // The starter list exists in memory alone, so Cancel has to ask before it is dropped.
    gChanged = true;
  } else if (ReadEstDataBaseFile(gPath.c_str()) != 1 || !pEstDB || !pEstDB->groups) {
    // A protected or damaged database is left as it is.
    ::MessageBoxA(nullptr, "The price database cannot be opened here: it is damaged or protected by a password.",
                  "Estimate Price Database", MB_OK | MB_ICONWARNING);
    ClearEstDataBase();
    return 1;
  }
  ::DialogBoxParamA(instance, MAKEINTRESOURCEA(IDD_EDITOR), nullptr, EditorProc, 0);
  ClearEstDataBase();
  return 0;
}
