/*
 * Lets the user choose a type of a price group and one of its items, or a lettering style alone,
 * and hands the choice back through the caller's buffers. SelectTypeItem finds the group, runs the
 * dialog that suits it and reports 1 when that dialog closed with OK. A position in a list box
 * serves directly as the index into the group's table. The dialogs write the type name straight to
 * the caller on OK, while the item goes through a local record whose fields are copied out
 * afterwards.
 */
#include "estimate/esttypedlg.h"

#include <cstring>

#include "engine/common/resmodule.h"
#include "estimate/estdatabase.h"
#include "estimate/esttext.h"
#include "framework/controls.h"
#include "framework/dialog.h"

namespace {

// Keeps a bare pointer to the group, which must outlive the dialog that uses it.
class TypeList {
 public:
  explicit TypeList(const TEstGroupInfo* group) : Group(group) {}
  void Fill(HWND list, int select) const {
    ::SendMessageA(list, LB_RESETCONTENT, 0, 0);
    for (int i = 0; i < Group->typeCount; ++i)
      if (const TEstTypeInfo* t = EstTypeAt(Group, i)) ::SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t->name));
    ::SendMessageA(list, LB_SETCURSEL, select, 0);
  }
  const TEstGroupInfo* Group;
};

// Gives LB_ERR (-1) when nothing is selected, so callers test for a negative value.
int Selected(HWND dialog, int id) { return static_cast<int>(::SendDlgItemMessageA(dialog, id, LB_GETCURSEL, 0, 0)); }

class EstimateAreaTypeDialog : public TDialog {
 public:
  EstimateAreaTypeDialog(TWindow* parent, const TEstGroupInfo* group, char* typeName, TEstItemInfo* item)
      : TDialog(parent, IDD_EST_PICK_ITEM, GetResModule()), Types(group), TypeName(typeName), Item(item) {}
  const char* GetClassName() const override { return "EstimateAreaTypeDialog"; }

 protected:
  void SetupWindow() override {
    TDialog::SetupWindow();
    Types.Fill(GetItemHandle(IDC_EST_TYPES), TypeIndex);
    // Needs the type list filled and its selection set first, because AddItem reads the type back
    // from that list.
    AddItem();
    EnableOk();
  }
  void EvCommand(UINT id, HWND control, UINT code) override {
    if (id == IDC_EST_TYPES && code == LBN_SELCHANGE) {
      TypeIndex = Selected(Handle, IDC_EST_TYPES);
      if (TypeIndex < 0) {
        ::SendDlgItemMessageA(Handle, IDC_EST_ITEMS, LB_RESETCONTENT, 0, 0);
        ItemIndex = -1;
      } else {
        // A position in the old type's items means nothing for the new type, so the choice starts
        // again at the first item.
        ItemIndex = 0;
        AddItem();
      }
      EnableOk();
      return;
    }
    if (id == IDC_EST_ITEMS && code == LBN_SELCHANGE) {
      ItemIndex = Selected(Handle, IDC_EST_ITEMS);
      EnableOk();
      return;
    }
    if (id == IDC_EST_ITEMS && code == LBN_DBLCLK && ItemIndex >= 0) {
      Ok();
      return;
    }
    TDialog::EvCommand(id, control, code);
  }
  void CmOk() override { Ok(); }

 private:
  // Refills the items for the selected type. ItemIndex goes in as the wanted row and comes out as
  // the row really selected: for a type without items, row 0 cannot be selected, the read-back
  // gives -1 and EnableOk then greys OK.
  void AddItem() {
    HWND list = GetItemHandle(IDC_EST_ITEMS);
    ::SendMessageA(list, LB_RESETCONTENT, 0, 0);
    TypeIndex = Selected(Handle, IDC_EST_TYPES);
    const TEstTypeInfo* type = EstTypeAt(Types.Group, TypeIndex);
    if (!type) {
      ItemIndex = -1;
      return;
    }
    for (int i = 0; i < type->itemCount; ++i)
      if (const TEstItemInfo* it = EstItemAt(type, i)) ::SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(it->name));
    ::SendMessageA(list, LB_SETCURSEL, ItemIndex, 0);
    ItemIndex = Selected(Handle, IDC_EST_ITEMS);
  }
  void EnableOk() const { EnableItem(IDOK, TypeIndex >= 0 && ItemIndex >= 0); }
  void Ok() {
    // Enter can reach OK while it is disabled: nothing is copied then.
    const TEstTypeInfo* type = EstTypeAt(Types.Group, Selected(Handle, IDC_EST_TYPES));
    // Both lookups are made from the lists themselves and must succeed before either output is
    // written.
    const TEstItemInfo* item = EstItemAt(type, Selected(Handle, IDC_EST_ITEMS));
    if (!type || !item) return;
    EstCopyText(TypeName, type->name, EST_NAME_SIZE);
    *Item = *item;
    CloseWindow(IDOK);
  }

  TypeList Types;
  char* TypeName;
  TEstItemInfo* Item;
  int TypeIndex = 0, ItemIndex = 0;
};

class TextAreaTypeDialog : public TDialog {
 public:
  TextAreaTypeDialog(TWindow* parent, const TEstGroupInfo* group, char* typeName)
      : TDialog(parent, IDD_EST_PICK_STYLE, GetResModule()), Types(group), TypeName(typeName) {}
  const char* GetClassName() const override { return "TextAreaTypeDialog"; }

 protected:
  void SetupWindow() override {
    TDialog::SetupWindow();
    Types.Fill(GetItemHandle(IDC_EST_TYPES), 0);
    EnableItem(IDOK, Selected(Handle, IDC_EST_TYPES) >= 0);
  }
  void EvCommand(UINT id, HWND control, UINT code) override {
    if (id == IDC_EST_TYPES && code == LBN_SELCHANGE) {
      EnableItem(IDOK, Selected(Handle, IDC_EST_TYPES) >= 0);
      return;
    }
    if (id == IDC_EST_TYPES && code == LBN_DBLCLK) {
      Ok();
      return;
    }
    TDialog::EvCommand(id, control, code);
  }
  void CmOk() override { Ok(); }

 private:
  void Ok() {
    // A double click reaches this without passing the OK button, so the selection is checked again
    // here.
    const TEstTypeInfo* type = EstTypeAt(Types.Group, Selected(Handle, IDC_EST_TYPES));
    if (!type) return;
    EstCopyText(TypeName, type->name, EST_NAME_SIZE);
    CloseWindow(IDOK);
  }
  TypeList Types;
  char* TypeName;
};

int Run(TDialog& dialog, HWND parent) {
  // When the parent is a plain window with no framework object, the dialog was built with a null
  // parent; the raw handle then becomes its owner.
  if (!TWindow::FromHandle(parent)) dialog.SetOwner(parent);
  return dialog.Execute();
}

}  // namespace

int SelectTypeItem(HWND parent, int16_t group, char* typeName, char* itemName, double* unitCost, double* markup,
                   double* minimum, double* surchargeRate, char* unit) {
  const TEstGroupInfo* g = EstGroupAt(group);
  if (!g || !typeName) return 0;
  TWindow* owner = TWindow::FromHandle(parent);
  if (group == EST_GROUP_LETTERING) {
    if (itemName) itemName[0] = '\0';
    TextAreaTypeDialog dialog(owner, g, typeName);
    return Run(dialog, parent) == IDOK ? 1 : 0;
  }
  TEstItemInfo item{};
  EstimateAreaTypeDialog dialog(owner, g, typeName, &item);
  // Leaving here on Cancel keeps the item outputs untouched.
  if (Run(dialog, parent) != IDOK) return 0;
  // Each item output may be null when the caller has no use for it; typeName may not.
  if (itemName) EstCopyText(itemName, item.name, EST_NAME_SIZE);
  if (unitCost) *unitCost = item.unitCost;
  if (markup) *markup = item.markup;
  if (minimum) *minimum = item.minimum;
  if (surchargeRate) *surchargeRate = item.surchargeRate;
  if (unit) EstCopyText(unit, item.unit, EST_UNIT_CODE_SIZE);
  return 1;
}
