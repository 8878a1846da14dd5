// The estimate sheet dialog (template 6000): the grid of rows it draws itself, the colour list, the
// number of signs and the discount, the two switches, the totals, and the buttons Export, Print,
// Forms and Save form. The sheet itself is an EstSheetModel; this class shows it and hands the
// user's clicks and typing to it.
#pragma once
#include <windows.h>

#include <string>

#include "engine/common/genericdlg.h"
#include "estimate/estforms.h"
#include "estimate/estmoney.h"
#include "estimate/estsheetmodel.h"

struct LocalEnv;

enum : int {
  IDD_EST_SHEET = 6000,
  IDD_EST_PRINT_OPTIONS = 6001,
  IDD_EST_FORM_NAME = 6002,
  IDD_EST_CUSTOM_ROW = 6003,
  IDC_EST_SIGNS = 100,
  IDC_EST_DISCOUNT = 101,
  IDC_EST_USE_PANELS = 400,
  IDC_EST_SURCHARGE = 401,
  IDC_EST_EXPORT = 500,
  IDC_EST_PRINT = 501,
  IDC_EST_FORMS = 502,
  IDC_EST_SAVE_FORM = 503,
  IDC_EST_COLOURS = 600,
  IDC_EST_SCROLL = 800,
  IDC_EST_CELL = 1000,
  IDC_EST_SUBTOTAL = 2000,
  IDC_EST_SURCHARGE_TOTAL = 2001,
  IDC_EST_TOTAL = 2002,
};

class TNVScrollBar;

class TNVAccountDialog : public TNVGenericDialog {
 public:
  // record: the sheet command's record (its switches and print values are written as they change);
  // the three sheet values are the caller's copies, written back only by OK.
  TNVAccountDialog(TWindow* parent, AccountInfoRecord* record, double* jobSurchargeRate, double* signCount,
                   double* discount, ItemDataInfo* items, short count, TModule* module);
  ~TNVAccountDialog() override;
  const char* GetClassName() const override { return "TNVAccountDialog"; }

  EstSheetModel Sheet;
  bool PanelsUnusable() const { return panelsUnusable; }

  // The grid's geometry in client pixels, once set up.
  RECT CellRect(int visibleRow, int column) const;
  // The cell editor's place: column and visible row, -1 when it stands on no cell.
  int EditColumn() const { return editColumn; }
  int EditRow() const { return editRow; }

  // Prints on the current printer (Print button, after the print options).
  void PrintForm();
  // Writes the export (Export button, after the file name).
  int ExportTo(const char* path);
  // Loads a named form into the sheet (Forms button). 1 loaded.
  int ChangeForm(const char* name);
  FormsInFileInfo Forms;

 protected:
  void SetupWindow() override;
  void Paint(HDC dc, bool erase, const TRect& rect) override;
  void EvCommand(UINT id, HWND control, UINT notifyCode) override;
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;
  void CheckEnability() override;
  LRESULT WMChildResponse(WPARAM indexInClass, LPARAM controlClass) override;
  void Ok() override;

 private:
  friend class EstEditBox;
  friend class EstColourList;
  void Click(int x, int y);
  void ActionMenu(int screenX, int screenY);
  void RowCommandDone();
  void MovEditWin(int visibleRow, int column);
  void CommitEditor();
  void ProcessTabKey(bool backwards);
  // A number the sheet cannot take: a beep, and the field shows what it had.
  void RefuseTyping(HWND field, const std::string& keep);
  void ColourClicked(int position);
  void ShowAllSums();
  void ShowValueFields();
  void AdjustScrollValue();
  void Redraw();
  void RefillColourList();
  void DrawColourItem(const DRAWITEMSTRUCT& item);
  void Reset();
  void ExportMsg();
  void PrintMsg();
  void SaveFormMsg();
  void FormsMsg();
  void EnablePrint(bool on) { TDialog::EnableItem(IDC_EST_PRINT, on); }
  std::string Str(int position) const { return strings[position]; }

  AccountInfoRecord* record;
  double *jobSurchargeOut, *signCountOut, *discountOut;
  bool panelsUnusable = false;
  bool setUp = false, painting = false, printable = false;
  bool appendMode = false;
  int editColumn = -1, editRow = -1;
  int framedRow = -1;
  int rowHeight = 0, textOffset = 0;
  int margin = 2;
  int yLine[9] = {};
  int xLine[10] = {};
  POINT areaCaption{};
  std::string strings[30];
  std::string titleText, footerText;
  int printFormChoice = 0;
  int footerAlign = 1;
  char areaUnit[20] = "";
  HFONT font = nullptr, italic = nullptr;
  bool italicOwned = false;
  HPEN framePen = nullptr;
  COLORREF windowColour = 0;
  TNVScrollBar* scroll = nullptr;
  class EstEditBox* cell = nullptr;
  class EstEditBox* signs = nullptr;
  class EstEditBox* discountField = nullptr;
  class EstColourList* colourList = nullptr;
};

// The estimate sheet command's dialog run (command 2610): true when accepted. Used by the command
// and by tests.
bool RunEstimateSheet(LocalEnv* env, AccountInfoRecord* record);

// The sheet's message boxes: resource string id, caption "Norvane-Studio", a warning icon, task-modal.
int EstAsk(int id, UINT buttons, HWND owner);
