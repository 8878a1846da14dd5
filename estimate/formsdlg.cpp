/*
 * Manages the user's named estimate forms: choosing one, exporting it as text, deleting it, and
 * taking over forms from another file. DoForms runs the main dialog, whose Load command opens a
 * second dialog on the chosen file. Both dialogs share the caller's FormsInFileInfo, which is
 * passed to the save and delete calls together with the path of the forms file. Deletions and
 * loads take effect at once, so the changed flag counts even if the user then cancels the main
 * dialog.
 */
#include "estimate/formsdlg.h"

#include <cstring>
#include <string>

#include "engine/common/common.h"
#include "engine/common/genericdlg.h"
#include "engine/common/resmodule.h"
#include "estimate/accountdlg.h"
#include "estimate/estdatabase.h"
#include "estimate/estengine.h"
#include "estimate/esttext.h"

namespace {

// The two dialogs reuse the same numbers: 500 is Export in the main dialog and Add in the load
// dialog, 501 is Delete and Remove. Each value has meaning within its own dialog alone.
enum : int {
  IDC_FORMS_LIST = 600,
  IDC_FORMS_OTHER = 601,
  IDC_FORMS_EXPORT = 500,
  IDC_FORMS_DELETE = 501,
  IDC_FORMS_LOAD = 502,
  IDC_FORMS_SELECT = 503,
  IDC_LOAD_ADD = 500,
  IDC_LOAD_REMOVE = 501,
  IDS_CHOOSE_FIRST = 22059,
  IDS_EXPORT_FAILED = 22540,
  IDS_DELETE_FORM = 22541,
  IDS_LOAD_TITLE = 22542,
  IDS_LOAD_FILTER = 22543,
  IDS_NOT_FORMS = 22544,
};

int Sel(HWND d, int id) { return static_cast<int>(::SendDlgItemMessageA(d, id, LB_GETCURSEL, 0, 0)); }
int ListCount(HWND d, int id) { return static_cast<int>(::SendDlgItemMessageA(d, id, LB_GETCOUNT, 0, 0)); }
std::string Entry(HWND d, int id, int i) {
  // The length excludes the terminating zero that LB_GETTEXT writes, hence one byte more in the
  // buffer and the resize afterwards. A bad index gives LB_ERR, returned as an empty text.
  int n = static_cast<int>(::SendDlgItemMessageA(d, id, LB_GETTEXTLEN, i, 0));
  if (n < 0) return std::string();
  std::string s(static_cast<size_t>(n) + 1, '\0');
  ::SendDlgItemMessageA(d, id, LB_GETTEXT, i, reinterpret_cast<LPARAM>(s.data()));
  s.resize(static_cast<size_t>(n));
  return s;
}
void Add(HWND d, int id, const char* s) { ::SendDlgItemMessageA(d, id, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s)); }
void Select(HWND d, int id, int i) { ::SendDlgItemMessageA(d, id, LB_SETCURSEL, i, 0); }

// Replaces the list's content rather than adding to it. With no forms it leaves the list as it
// was, so a caller that may have just lost its last form must clear the list itself.
int AppendFormsIntoListBox(HWND list, const FormsInFileInfo* forms) {
  const int n = GetNumOfForms(forms);
  if (n > 0) {
    ::SendMessageA(list, LB_RESETCONTENT, 0, 0);
    for (int i = 0; i < n; ++i) ::SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(forms->entries[i].name));
  }
  return n;
}

std::string FormsPath() {
  char path[EST_PATH_SIZE];
  return GetFormFileName(path, sizeof path) ? path : "";
}

// Moves names between two list boxes and saves nothing until OK. In the left list, rows below
// Start are forms already stored, and rows from Start on are pending. With 3 stored forms, rows 0
// to 2 are fixed and the first added name is row 3. This split needs the list box to keep the
// order of insertion.
class TNVLoadFormsDialog : public TNVGenericDialog {
 public:
  TNVLoadFormsDialog(TWindow* parent, FormsInFileInfo* list, const std::string& other, int* added)
      : TNVGenericDialog(parent, IDD_EST_LOAD_FORMS, 1, GetDecimalPoint(), nullptr, 0, GetResModule()),
        List(list), OtherPath(other), Added(added) {
    LoadAcctFormsFromFile(other.c_str(), &Other);
  }
  const char* GetClassName() const override { return "TNVLoadFormsDialog"; }

 protected:
  void SetupWindow() override {
    TNVGenericDialog::SetupWindow();
    Start = AppendFormsIntoListBox(GetItemHandle(IDC_FORMS_LIST), List);
    AppendFormsIntoListBox(GetItemHandle(IDC_FORMS_OTHER), &Other);
    *Added = 0;
    Select(Handle, IDC_FORMS_LIST, 0);
    Select(Handle, IDC_FORMS_OTHER, 0);
    TDialog::EnableItem(IDC_LOAD_REMOVE, false);
    CheckDuplication();
  }
  void EvCommand(UINT id, HWND control, UINT code) override {
    if (id == IDC_FORMS_LIST && code == LBN_SELCHANGE) {
      TDialog::EnableItem(IDC_LOAD_REMOVE, Sel(Handle, IDC_FORMS_LIST) >= Start);
      return;
    }
    if (id == IDC_FORMS_OTHER && code == LBN_SELCHANGE) {
      CheckDuplication();
      return;
    }
    if (id == IDC_LOAD_ADD) {
      AddOne();
      return;
    }
    if (id == IDC_LOAD_REMOVE) {
      RemoveOne();
      return;
    }
    TNVGenericDialog::EvCommand(id, control, code);
  }
  // Copies each pending form from the other file into the forms file. One that cannot be read or
  // saved is skipped and the rest go on; a single success is enough to set Added.
  void Ok() override {
    const std::string path = FormsPath();
    int n = 0;
    for (int i = Start; i < ListCount(Handle, IDC_FORMS_LIST); ++i) {
      const std::string name = Entry(Handle, IDC_FORMS_LIST, i);
      Printf("LoadForms::Ok:%s", name.c_str());
      EstFormSheet form;
      if (GetOneForm(name.c_str(), OtherPath.c_str(), &form, &Other) &&
          SaveOneForm(name.c_str(), form, path.c_str(), List))
        ++n;
    }
    if (n) *Added = 1;
    TNVGenericDialog::Ok();
  }

 private:
  // Allows Add when the selected name is not yet in the left list, pending names included.
  // LB_FINDSTRINGEXACT ignores case, so "House" blocks "HOUSE"; the start index -1 searches the
  // whole list.
  void CheckDuplication() {
    const int s = Sel(Handle, IDC_FORMS_OTHER);
    bool free = s >= 0;
    if (free) {
      const std::string name = Entry(Handle, IDC_FORMS_OTHER, s);
      free = ::SendDlgItemMessageA(Handle, IDC_FORMS_LIST, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                   reinterpret_cast<LPARAM>(name.c_str())) == LB_ERR;
    }
    TDialog::EnableItem(IDC_LOAD_ADD, free);
  }
  void AddOne() {
    const int s = Sel(Handle, IDC_FORMS_OTHER);
    if (s < 0) return;
    // The name must be read before its row is deleted, since the index then belongs to the next
    // row.
    const std::string name = Entry(Handle, IDC_FORMS_OTHER, s);
    ::SendDlgItemMessageA(Handle, IDC_FORMS_OTHER, LB_DELETESTRING, s, 0);
    Add(Handle, IDC_FORMS_LIST, name.c_str());
    Select(Handle, IDC_FORMS_LIST, ListCount(Handle, IDC_FORMS_LIST) - 1);
    TDialog::EnableItem(IDC_LOAD_REMOVE, true);
    if (ListCount(Handle, IDC_FORMS_OTHER) > 0) {
      // Selects the row above the one taken, or the new first row when the first was taken.
      Select(Handle, IDC_FORMS_OTHER, s > 0 ? s - 1 : 0);
      CheckDuplication();
    } else {
      TDialog::EnableItem(IDC_LOAD_ADD, false);
    }
  }
  void RemoveOne() {
    const int s = Sel(Handle, IDC_FORMS_LIST);
    // Also returns when nothing is selected, as -1 lies below Start.
    if (s < Start) return;
    const std::string name = Entry(Handle, IDC_FORMS_LIST, s);
    ::SendDlgItemMessageA(Handle, IDC_FORMS_LIST, LB_DELETESTRING, s, 0);
    Add(Handle, IDC_FORMS_OTHER, name.c_str());
    Select(Handle, IDC_FORMS_OTHER, ListCount(Handle, IDC_FORMS_OTHER) - 1);
    // The row above becomes current, and it may be a stored one. With Start 3 and pending rows 3
    // and 4, removing row 3 selects row 2 and greys Remove, though a pending form remains at row
    // 3. At s = 0 the selection is cleared.
    Select(Handle, IDC_FORMS_LIST, s - 1);
    if (s - 1 < Start) TDialog::EnableItem(IDC_LOAD_REMOVE, false);
    CheckDuplication();
  }

  FormsInFileInfo* List;
  std::string OtherPath;
  int* Added;
  FormsInFileInfo Other;
  int Start = 0;
};

class TNVFormsDialog : public TNVGenericDialog {
 public:
  TNVFormsDialog(TWindow* parent, FormsInFileInfo* list, int* changed, char* name, int size)
      : TNVGenericDialog(parent, IDD_EST_FORMS, 1, GetDecimalPoint(), nullptr, 0, GetResModule()),
        List(list), Changed(changed), Name(name), Size(size) {
    // Emptied before the dialog runs, so closing it without a choice leaves an empty name.
    if (Name && Size > 0) Name[0] = '\0';
  }
  const char* GetClassName() const override { return "TNVFormsDialog"; }

 protected:
  void SetupWindow() override {
    TNVGenericDialog::SetupWindow();
    const int n = AppendFormsIntoListBox(GetItemHandle(IDC_FORMS_LIST), List);
    *Changed = 0;
    if (n > 0) Select(Handle, IDC_FORMS_LIST, 0);
    EnableButtons();
  }
  void EvCommand(UINT id, HWND control, UINT code) override {
    switch (id) {
      case IDC_FORMS_EXPORT: Export(); return;
      case IDC_FORMS_DELETE: Delete(); return;
      case IDC_FORMS_LOAD: Load(); return;
      case IDC_FORMS_SELECT: SelectForm(); return;
      case IDC_FORMS_LIST:
        if (code == LBN_DBLCLK) SelectForm();
        // Other notifications of the list stop here and do not reach the base class.
        return;
      default: break;
    }
    TNVGenericDialog::EvCommand(id, control, code);
  }

 private:
  void EnableButtons() {
    const bool any = ListCount(Handle, IDC_FORMS_LIST) > 0;
    TDialog::EnableItem(IDC_FORMS_EXPORT, any);
    TDialog::EnableItem(IDC_FORMS_DELETE, any);
  }
  void Export() {
    const int s = Sel(Handle, IDC_FORMS_LIST);
    if (s < 0) return;
    const std::string form = Entry(Handle, IDC_FORMS_LIST, s);
    // Declared outside the loop so that a retry offers the name typed before; it holds up to 30
    // characters.
    char file[31] = "";
    for (;;) {
      ItemDataInfo item;
      SetItemDataInfo(&item, NV_ITEM_VALUE, NV_DATA_TEXT, file, sizeof file);
      TNVGenericDialog d(this, IDD_EST_EXPORT_NAME, 1, GetDecimalPoint(), &item, 1, GetResModule());
      if (d.Execute() != IDOK) return;
      GetItemData(&item, file, sizeof file);
      if (IsBlankString(file)) return;
      if (ExportFormAsText(form.c_str(), FormsPath().c_str(), file, List)) {
        Printf("Export Succeeded");
        return;
      }
      if (EstAsk(IDS_EXPORT_FAILED, MB_RETRYCANCEL, Handle) != IDRETRY) return;
    }
  }
  void Delete() {
    const int s = Sel(Handle, IDC_FORMS_LIST);
    if (s < 0) return;
    if (EstAsk(IDS_DELETE_FORM, MB_YESNO, Handle) != IDYES) return;
    const std::string form = Entry(Handle, IDC_FORMS_LIST, s);
    // The list shows what the file holds: a form that could not be deleted stays in it.
    if (!DeleteOneForm(form.c_str(), FormsPath().c_str(), List)) return;
    AppendFormsIntoListBox(GetItemHandle(IDC_FORMS_LIST), List);
    // The refill above does nothing when no form is left, so the deleted name would otherwise stay
    // visible.
    if (GetNumOfForms(List) == 0) ::SendDlgItemMessageA(Handle, IDC_FORMS_LIST, LB_RESETCONTENT, 0, 0);
    *Changed = 1;
    if (ListCount(Handle, IDC_FORMS_LIST) > 0) Select(Handle, IDC_FORMS_LIST, s > 0 ? s - 1 : 0);
    EnableButtons();
  }
  void SelectForm() {
    const int s = Sel(Handle, IDC_FORMS_LIST);
    // Select is not greyed with an empty list, so a missing selection is answered with a message.
    if (s < 0) {
      EstAsk(IDS_CHOOSE_FIRST, MB_OK, Handle);
      return;
    }
    EstCopyText(Name, Entry(Handle, IDC_FORMS_LIST, s).c_str(), static_cast<size_t>(Size));
    CloseWindow(IDOK);
  }
  void Load() {
    char title[80], filter[160], path[MAX_PATH] = "";
    EstLoadString(IDS_LOAD_TITLE, title, sizeof title);
    EstLoadString(IDS_LOAD_FILTER, filter, sizeof filter);
    // The file dialog wants its filter parts separated by zeros, which a resource text cannot
    // easily hold, so '|' stands in for them. The loop steps past each zero it writes before
    // testing the next character.
    for (char* p = filter; *p; ++p)
      if (*p == '|') *p = '\0';
    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = Handle;
    ofn.lpstrFilter = filter;
    ofn.lpstrFile = path;
    ofn.nMaxFile = sizeof path;
    ofn.lpstrTitle = title;
    ofn.Flags = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY;
    if (!::GetOpenFileNameA(&ofn)) return;
    FILE* f = std::fopen(path, "rb");
    if (!f) return;
    unsigned char head[2] = {};
    const bool read = std::fread(head, 1, 2, f) == 2;
    std::fclose(f);
    if (!read) return;
    // The second byte decides whether the file is taken for a forms file: 1 and 2 are accepted. A
    // file shorter than two bytes is dropped without a message.
    if (head[1] != 1 && head[1] != 2) {
      EstAsk(IDS_NOT_FORMS, MB_OK, Handle);
      return;
    }
    const int before = ListCount(Handle, IDC_FORMS_LIST);
    int added = 0;
    TNVLoadFormsDialog load(this, List, path, &added);
    if (load.Execute() != IDOK || !added) return;
    *Changed = 1;
    // Shows the entries that saving appended to List: with 3 rows before and 2 forms loaded,
    // entries 3 and 4 are added.
    for (int i = before; i < GetNumOfForms(List); ++i) Add(Handle, IDC_FORMS_LIST, List->entries[i].name);
    if (before == 0 && ListCount(Handle, IDC_FORMS_LIST) > 0) Select(Handle, IDC_FORMS_LIST, 0);
    EnableButtons();
  }

  FormsInFileInfo* List;
  int* Changed;
  char* Name;
  int Size;
};

}  // namespace

// True means a form was chosen and its name is in the buffer. A false result can still come with
// changed set to 1, after a deletion or a load.
bool DoForms(HWND parent, FormsInFileInfo* list, int* changed, char* name, int size) {
  if (!list || !changed || !name || size <= 0) return false;
  TWindow* owner = TWindow::FromHandle(parent);
  TNVFormsDialog dialog(owner, list, changed, name, size);
  if (!owner) dialog.SetOwner(parent);
  return dialog.Execute() == IDOK;
}
