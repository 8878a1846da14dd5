/*
 * Runs the estimate dialog: a grid of priced rows, a list of the drawing's colours, fields for
 * sign count and discount, and the commands to print, export and keep forms. Rows, measurements
 * and sums live in Sheet; the dialog draws them and hands it typed text, menu commands and colour
 * clicks. One edit control is moved over the cell being edited and belongs to row Sheet.current,
 * so its text must be committed before that row changes. The flag painting marks text set by the
 * program, which EvCommand must not take for typing. RunEstimateSheet works on copies of the
 * surcharge rate, sign count and discount and stores them after OK.
 */
#include "estimate/accountdlg.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/common/common.h"
#include "engine/common/fonts.h"
#include "engine/common/nvscrollbar.h"
#include "engine/common/resmodule.h"
#include "engine/common/units.h"
#include "estimate/estdatabase.h"
#include "estimate/estengine.h"
#include "estimate/estexport.h"
#include "estimate/estkeep.h"
#include "estimate/estlookup.h"
#include "estimate/estprint.h"
#include "estimate/esttext.h"
#include "estimate/esttypedlg.h"
#include "estimate/formsdlg.h"
#include "framework/controls.h"

namespace {

// Where positions are given, the ids run on from the one named and the constructor loads them into
// those places of strings: IDS_EST_CUSTOM + 2 goes to strings[12]. Position 20 holds
// IDS_EST_EMPTY_ROW.
enum : int {
  IDS_EST_POPUP = 22025,          // positions 0-3
  IDS_EST_MEASURED = 22040,       // positions 4-9
  IDS_EST_CUSTOM = 22050,         // positions 10-14
  IDS_EST_DESCRIPTIONS = 22110,   // positions 15-19
  IDS_EST_COLUMN_TITLES = 22200,  // positions 21-29
  IDS_EST_AREA_CAPTION = 22124,
  IDS_EST_RESET = 22098,
  IDS_EST_EXPORT_TITLE = 22058,
  IDS_EST_FORM_EXISTS = 22104,
  IDS_EST_NO_FORM = 22125,
  IDS_EST_REPLACE_SHEET = 22056,
};

// Dialog units of the grid and the colour list.
constexpr int kGridLeft = 4, kGridTop = 10, kGridRight = 345, kGridBottom = 127;
// Ten lines bound the nine columns: column c lies between entries c and c + 1, so column 1 runs
// from 20 to 90. The first and last entries match kGridLeft and kGridRight.
constexpr int kXLines[10] = {4, 20, 90, 154, 186, 220, 255, 290, 318, 345};
constexpr int kSwatch = 20, kSwatchEnd = 42, kAreaColumn = 120;
constexpr int kCaptionX = 4, kCaptionY = 131;

std::string LoadText(int id, int limit = 51) {
  char buf[256];
  EstLoadString(id, buf, limit < static_cast<int>(sizeof buf) ? limit : static_cast<int>(sizeof buf));
  return buf;
}

// Dialog units depend on the dialog's font, so MapX and MapY need the window to exist already.
int MapX(HWND d, int x) {
  RECT r{x, 0, 0, 0};
  ::MapDialogRect(d, &r);
  return r.left;
}

int MapY(HWND d, int y) {
  RECT r{0, y, 0, 0};
  ::MapDialogRect(d, &r);
  return r.top;
}

}  // namespace

int EstAsk(int id, UINT buttons, HWND owner) {
  char text[512];
  EstLoadString(id, text, sizeof text);
  return NVMessageBox(text, MB_TASKMODAL | MB_ICONWARNING | buttons, owner);
}

// The value fields and the cell editor: keys the field cannot take are dropped; the cell editor takes
// Tab itself to move along the row.
class EstEditBox : public TEdit {
 public:
  EstEditBox(TNVAccountDialog* dialog, int id) : TEdit(dialog, id), Dialog(dialog) {}

 protected:
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override {
    const int id = GetId();
    // Without this flag the dialog manager would use Tab to move between controls, and the key
    // would not reach the test below.
    if (msg == WM_GETDLGCODE && id == IDC_EST_CELL) return TEdit::WindowProc(msg, wp, lp) | DLGC_WANTTAB;
    if (msg == WM_KEYDOWN && wp == VK_TAB && id == IDC_EST_CELL) {
      Dialog->ProcessTabKey(::GetKeyState(VK_SHIFT) < 0);
      return 0;
    }
    // This filters typed keys. Pasted text does not arrive as WM_CHAR and is checked by EvCommand
    // when the field reports a change.
    if (msg == WM_CHAR && !Accepts(static_cast<char>(wp))) return 0;
    return TEdit::WindowProc(msg, wp, lp);
  }

 private:
  bool Accepts(char c) const {
    // Tab also arrives as a character after its key press, which ProcessTabKey has already acted
    // on.
    if (c == '\t') return false;
    const int id = GetId();
    bool numeric = id == IDC_EST_SIGNS || id == IDC_EST_DISCOUNT;
    if (id == IDC_EST_CELL) {
      int col = Dialog->EditColumn();
      numeric = col == EST_COL_QUANTITY || col == EST_COL_UNIT_COST || col == EST_COL_MARKUP || col == EST_COL_SURCHARGE;
    }
    if (!numeric) return true;
    // Backspace arrives as a character too and has to be let through. The decimal sign comes from
    // gEstMoney, not from a fixed point or comma.
    if ((c >= '0' && c <= '9') || c == '\b' || c == gEstMoney.decimal) return true;
    return c == '-' && id == IDC_EST_DISCOUNT;
  }
  TNVAccountDialog* Dialog;
};

// The colour list: every click on a colour toggles its assignment to the current row.
class EstColourList : public TListBox {
 public:
  EstColourList(TNVAccountDialog* dialog) : TListBox(dialog, IDC_EST_COLOURS), Dialog(dialog) {}

 protected:
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override {
    LRESULT r = TListBox::WindowProc(msg, wp, lp);
    // The second click of a fast pair arrives as a double click. Counting it too makes two quick
    // clicks toggle twice.
    if (msg == WM_LBUTTONDOWN || msg == WM_LBUTTONDBLCLK) {
      LRESULT hit = SendMessage(LB_ITEMFROMPOINT, 0, lp);
      // A high word other than zero means the point lay outside the list; the low word would still
      // name the nearest item.
      if (HIWORD(hit) == 0) Dialog->ColourClicked(LOWORD(hit));
    }
    return r;
  }

 private:
  TNVAccountDialog* Dialog;
};

// Fills Sheet from the caller's values, measures the drawing, loads the texts, connects the
// sheet's callbacks and restores a kept sheet. No window exists yet, so whatever needs a handle or
// pixels waits for SetupWindow.
TNVAccountDialog::TNVAccountDialog(TWindow* parent, AccountInfoRecord* rec, double* jobSurchargeRate,
                                   double* signCount, double* discount, ItemDataInfo* items, short count,
                                   TModule* module)
    : TNVGenericDialog(parent, IDD_EST_SHEET, GetUnitType(), GetDecimalPoint(), items, count, module),
      record(rec), jobSurchargeOut(jobSurchargeRate), signCountOut(signCount), discountOut(discount) {
  Sheet.jobSurchargeRate = *jobSurchargeRate;
  Sheet.signCount = *signCount;
  Sheet.discount = *discount;
  Sheet.applySurcharge = record->applySurcharge;

  bool panelsUsable = false;
  Sheet.figures = MeasureCurrentDrawing(record->usePanels != 0, &panelsUsable);
  // The record is corrected here; SetupWindow clears and disables the check box once it exists.
  if (!panelsUsable) {
    panelsUnusable = true;
    record->usePanels = 0;
  }
  GetAreaUnit(areaUnit);
  const long double f = UnitConvert(areaUnit, 1.0, 1, 1);
  // Factor by which DrawColourItem multiplies areas. Without an area unit or a positive conversion
  // it falls back to the length factor squared: a length factor of 2 gives 4.
  areaUnitConvertFactor = areaUnit[0] && f > 0 ? static_cast<double>(f) : GetUnitFactor() * GetUnitFactor();

  for (int i = 0; i < 4; ++i) strings[i] = LoadText(IDS_EST_POPUP + i);
  for (int i = 0; i < 6; ++i) strings[4 + i] = LoadText(IDS_EST_MEASURED + i);
  for (int i = 0; i < 5; ++i) strings[10 + i] = LoadText(IDS_EST_CUSTOM + i);
  for (int i = 0; i < 5; ++i) strings[15 + i] = LoadText(IDS_EST_DESCRIPTIONS + i);
  strings[20] = LoadText(IDS_EST_EMPTY_ROW);
  for (int i = 0; i < 9; ++i) strings[21 + i] = LoadText(IDS_EST_COLUMN_TITLES + i);

  HWND owner = parent ? parent->GetHandle() : nullptr;
  // The callbacks hold this, so Sheet must not call them once the dialog is gone. Handle is read
  // at the time of the call because it is not set yet here.
  Sheet.pickItem = [this](int group, char* typeName, TEstItemInfo* item) {
    HWND me = Handle;
    return SelectTypeItem(me, static_cast<int16_t>(group), typeName, item->name, &item->unitCost, &item->markup,
                          &item->minimum, &item->surchargeRate, item->unit);
  };
  Sheet.askCustomName = [this](char* name, int size) {
    char text[51];
    EstCopyText(text, name, sizeof text);
    ItemDataInfo item;
    SetItemDataInfo(&item, NV_ITEM_VALUE, NV_DATA_TEXT, text, sizeof text);
    TNVGenericDialog d(this, IDD_EST_CUSTOM_ROW, 1, GetDecimalPoint(), &item, 1, GetResModule());
    // Cancelling returns 0 and leaves the caller's name as it was.
    if (d.Execute() != IDOK) return 0;
    GetItemData(&item, text, sizeof text);
    EstCopyText(name, text, static_cast<size_t>(size));
    return 1;
  };
  // The names are fetched into local buffers first. The caller's face and style buffers must have
  // room for 64 bytes, the size passed to the copies.
  Sheet.fontNames = [](int16_t fontId, int16_t styleId, char* face, char* style) {
    char f[LF_FACESIZE] = "", s[32] = "";
    CIDsToFontName(fontId, styleId, f, s);
    EstCopyText(face, f, 64);
    EstCopyText(style, s, 64);
  };
  Sheet.drawingUnitName = [](char* buf, int size) {
    char name[100];
    MyGetUnitString(name, sizeof name);
    EstCopyText(buf, name, static_cast<size_t>(size));
  };
  (void)owner;

  // The sheet the drawing keeps, measured again; otherwise one empty row.
  LocalEnv* env = CurrentEnv();
  std::vector<unsigned char> kept;
  if (env && GetKeptEstimateSheet(env, &kept)) {
    bool discard = false;
    if (Sheet.RestoreBlock(kept.data(), kept.size(), &discard)) {
      printable = true;
      Sheet.current = 0;
    }
    // RestoreBlock can ask for the kept block to be dropped; a null block of length 0 does that.
    if (discard) KeepEstimateSheet(env, nullptr, 0);
  }
  Sheet.EnsureRow();
  LoadCurrentAcctForms(&Forms);
}

TNVAccountDialog::~TNVAccountDialog() {
  delete scroll;
  delete cell;
  delete signs;
  delete discountField;
  delete colourList;
  if (framePen) ::DeleteObject(framePen);
  // When the italic font could not be created, italic is the dialog's own font, which must not be
  // deleted here.
  if (italicOwned) ::DeleteObject(italic);
  Process_UnitCode(nullptr, UNIT_CODE_FREE);
}

// The base class comes first because the controls and the unit mapping need the window. Then come
// the controls, the grid's pixel geometry and the fonts; the editor can be placed after these.
void TNVAccountDialog::SetupWindow() {
  TNVGenericDialog::SetupWindow();
  scroll = new TNVScrollBar(this, IDC_EST_SCROLL);
  scroll->Create();
  cell = new EstEditBox(this, IDC_EST_CELL);
  cell->Create();
  signs = new EstEditBox(this, IDC_EST_SIGNS);
  signs->Create();
  discountField = new EstEditBox(this, IDC_EST_DISCOUNT);
  discountField->Create();
  colourList = new EstColourList(this);
  colourList->Create();
  for (int id : {IDC_EST_SIGNS, IDC_EST_DISCOUNT, IDC_EST_CELL}) ::SendDlgItemMessageA(Handle, id, EM_LIMITTEXT, 40, 0);

  if (panelsUnusable) {
    // Item 0 is the panels box, as set out in RunEstimateSheet.
    int32_t off = 0;
    SetItemCurrData(0, &off, sizeof off);
    TDialog::EnableItem(IDC_EST_USE_PANELS, false);
  }
  ShowValueFields();

  // The grid in pixels: eight bands, the first for the titles.
  const int top = MapY(Handle, kGridTop), bottom = MapY(Handle, kGridBottom);
  // The division drops the remainder, so the grid may end a few pixels early: a height of 190
  // gives rows of 23 and a grid of 184. yLine[0] to yLine[1] is the title band.
  rowHeight = (bottom - top) / 8;
  for (int i = 0; i < 9; ++i) yLine[i] = top + i * rowHeight;
  for (int i = 0; i < 10; ++i) xLine[i] = MapX(Handle, kXLines[i]);
  areaCaption = POINT{MapX(Handle, kCaptionX), MapY(Handle, kCaptionY)};

  font = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
  if (!font) font = static_cast<HFONT>(::GetStockObject(SYSTEM_FONT));
  LOGFONTA lf{};
  ::GetObjectA(font, sizeof lf, &lf);
  // Centres the text in the row; lfHeight may be negative, hence the absolute value. A row of 23
  // with a font height of -13 gives (23 - 13 - 2) / 2 = 4.
  textOffset = (rowHeight - std::abs(lf.lfHeight) - 2) / 2;
  lf.lfItalic = TRUE;
  italic = ::CreateFontIndirectA(&lf);
  italicOwned = italic != nullptr;
  if (!italic) italic = font;
  HDC dc = ::GetDC(Handle);
  HGDIOBJ old = ::SelectObject(dc, font);
  TEXTMETRICA tm{};
  ::GetTextMetricsA(dc, &tm);
  ::SelectObject(dc, old);
  ::ReleaseDC(Handle, dc);
  // The items are drawn by the dialog, so their height has to be set from the font's real height.
  colourList->SendMessage(LB_SETITEMHEIGHT, 0, tm.tmHeight);
  windowColour = ::GetSysColor(COLOR_WINDOW);
  framePen = ::CreatePen(PS_SOLID, 1, RGB(0, 0, 255));

  RefillColourList();
  AdjustScrollValue();
  EnablePrint(printable);
  MovEditWin(-1, -1);
  ShowAllSums();
  // Set last: until now EvCommand passes commands to the base class, so filling the fields above
  // did not count as typing, and Paint and clicks did nothing.
  setUp = true;
}

// Visible row 0 lies under the title band, hence the extra 1: it spans yLine[1] to yLine[2]. With
// nine lines, visibleRow can be 6 at most.
RECT TNVAccountDialog::CellRect(int visibleRow, int column) const {
  return RECT{xLine[column], yLine[visibleRow + 1], xLine[column + 1], yLine[visibleRow + 2]};
}

// Draws from Sheet in layers: background, titles, cells, then the lines over them, and the frame
// of the current row last so that the grid lines do not cover it.
void TNVAccountDialog::Paint(HDC dc, bool, const TRect&) {
  if (!setUp) return;
  painting = true;
  HGDIOBJ oldFont = ::SelectObject(dc, font);
  ::SetBkMode(dc, TRANSPARENT);
  HBRUSH back = ::CreateSolidBrush(windowColour);
  RECT grid{xLine[0], yLine[0], xLine[9], yLine[8]};
  ::FillRect(dc, &grid, back);
  ::DeleteObject(back);

  // Column titles, centred in the header band.
  for (int c = 0; c < EST_COLUMNS; ++c) {
    RECT r{xLine[c], yLine[0], xLine[c + 1], yLine[1]};
    ::DrawTextA(dc, strings[21 + c].c_str(), -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  }
  // The visible rows.
  for (int v = 0; v < EST_VISIBLE_ROWS; ++v) {
    const int position = Sheet.firstVisible + v;
    tagEstimateRecTyp* row = Sheet.Row(position);
    // Past the last row the band stays empty and has no triangle; the grid lines are still drawn.
    if (!row) continue;
    // Cells that EstimateCellTyped picks out are drawn in italics, and the normal font is put back
    // after each cell.
    for (int c = 0; c < EST_COLUMNS; ++c) {
      RECT r = CellRect(v, c);
      if (c == EST_COL_NAME) r.right -= (r.right - r.left) / 6;  // room for the menu triangle
      r.left += margin;
      r.right -= margin;
      char text[96];
      FormatEstimateCell(*row, position, c, text, sizeof text);
      ::SelectObject(dc, EstimateCellTyped(*row, c) ? italic : font);
      UINT align = c == EST_COL_NUMBER || c == EST_COL_UNIT ? DT_CENTER
                   : c >= EST_COL_QUANTITY && c <= EST_COL_PRICE ? DT_RIGHT
                   : c == EST_COL_SURCHARGE ? DT_RIGHT : DT_LEFT;
      ::DrawTextA(dc, text, -1, &r, align | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
      ::SelectObject(dc, font);
    }
    // The menu triangle in the name column.
    const int w = xLine[2] - xLine[1];
    POINT t[3];
    // In a column 120 wide that ends at x = 200, the triangle runs from 175 to 185 with its point
    // at 180. In a row 24 high it starts 8 below the line and is 6 deep.
    t[0] = POINT{xLine[2] - w / 8 - w / 12, yLine[v + 1] + rowHeight / 3};
    t[1] = POINT{t[0].x + w / 12, t[0].y};
    t[2] = POINT{(t[0].x + t[1].x) / 2, t[0].y + rowHeight / 4};
    HGDIOBJ oldBrush = ::SelectObject(dc, ::GetStockObject(BLACK_BRUSH));
    ::Polygon(dc, t, 3);
    ::SelectObject(dc, oldBrush);
  }
  // The grid lines, a frame round them and a double line under the titles.
  HGDIOBJ oldPen = ::SelectObject(dc, ::GetStockObject(BLACK_PEN));
  for (int i = 0; i < 9; ++i) {
    ::MoveToEx(dc, xLine[0], yLine[i], nullptr);
    ::LineTo(dc, xLine[9], yLine[i]);
  }
  for (int i = 0; i < 10; ++i) {
    ::MoveToEx(dc, xLine[i], yLine[0], nullptr);
    ::LineTo(dc, xLine[i], yLine[8]);
  }
  ::MoveToEx(dc, xLine[0], yLine[1] - 1, nullptr);
  ::LineTo(dc, xLine[9], yLine[1] - 1);
  ::SelectObject(dc, ::GetStockObject(NULL_BRUSH));
  ::Rectangle(dc, xLine[0] - 1, yLine[0] - 1, xLine[9] + 2, yLine[8] + 2);
  // The current row's frame covers columns 2 to 8.
  framedRow = Sheet.current - Sheet.firstVisible;
  // The current row may be scrolled out of view, which gives a negative number or one past the
  // last band; then no frame is drawn.
  if (framedRow >= 0 && framedRow < EST_VISIBLE_ROWS && Sheet.CurrentRow()) {
    ::SelectObject(dc, framePen);
    ::Rectangle(dc, xLine[2] + 1, yLine[framedRow + 1] + 1, xLine[9], yLine[framedRow + 2]);
  }
  ::SelectObject(dc, oldPen);

  // The area unit under the grid.
  std::string caption = LoadText(IDS_EST_AREA_CAPTION, 36) + ": ";
  // If the unit code has no name, the code itself is shown.
  const char* name = areaUnit[0] ? Process_UnitCode(areaUnit, UNIT_CODE_TO_NAME) : nullptr;
  caption += name ? name : areaUnit;
  ::SetBkMode(dc, OPAQUE);
  ::SetBkColor(dc, ::GetSysColor(COLOR_BTNFACE));
  ::TextOutA(dc, areaCaption.x, areaCaption.y, caption.c_str(), static_cast<int>(caption.size()));
  ::SelectObject(dc, oldFont);
  painting = false;
}

// Repaints the grid and refreshes the sums. The rectangle is widened because the outer frame lies
// just outside the grid lines. The background is not erased first, since Paint fills it itself.
void TNVAccountDialog::Redraw() {
  RECT r{xLine[0] - 2, yLine[0] - 2, xLine[9] + 3, yLine[8] + 3};
  ::InvalidateRect(Handle, &r, FALSE);
  ShowAllSums();
}

void TNVAccountDialog::ShowAllSums() {
  EstimateTotals t = Sheet.Totals();
  const double values[3] = {t.subtotal, t.surchargeTotal, t.total};
  for (int i = 0; i < 3; ++i) {
    char text[64];
    FormatMoneyText(values[i], text, sizeof text, 10, gEstMoney.currencyDigits, 1, 0, 1);
    // The three fields must have consecutive ids in the order subtotal, surcharge, total.
    SetItemText(IDC_EST_SUBTOTAL + i, text);
  }
}

// Writes both fields without the leading blanks of the formatted text. Setting the text makes the
// fields report a change, so once the dialog is set up callers turn painting on round this call.
void TNVAccountDialog::ShowValueFields() {
  char text[64];
  FormatMoneyText(Sheet.signCount, text, sizeof text, 6, 1, 0, 1, 0);
  const char* p = text;
  while (*p == ' ') ++p;
  SetItemText(IDC_EST_SIGNS, p);
  FormatMoneyText(Sheet.discount, text, sizeof text, 6, 1, 0, 1, 0);
  p = text;
  while (*p == ' ') ++p;
  SetItemText(IDC_EST_DISCOUNT, p);
}

void TNVAccountDialog::AdjustScrollValue() {
  if (!scroll) return;
  if (Sheet.Count() >= EST_VISIBLE_ROWS) {
    scroll->Enable(true);
    // The range goes one step beyond the last full view, which leaves an empty band under the last
    // row where a click can append. With fewer rows than bands that space is there anyway, so the
    // bar is disabled.
    scroll->SetRange(0, Sheet.Count() - EST_VISIBLE_ROWS + 1);
    scroll->SetPosition(Sheet.firstVisible);
  } else {
    Sheet.firstVisible = 0;
    scroll->SetRange(0, EST_VISIBLE_ROWS - 1);
    scroll->SetPosition(0);
    scroll->Enable(false);
  }
}

void TNVAccountDialog::RefillColourList() {
  colourList->ClearList();
  // The items carry no text of their own. They follow the order of Sheet.figures.colours, and both
  // DrawColourItem and ColourClicked use the position in the list as an index into it.
  for (int i = 0; i < Sheet.figures.ColourCount(); ++i) colourList->SendMessage(LB_ADDSTRING, 0, i);
}

void TNVAccountDialog::DrawColourItem(const DRAWITEMSTRUCT& d) {
  // An empty list can ask for item -1 to be drawn, and an item may also lie past the present
  // colours.
  if (static_cast<int>(d.itemID) < 0 || static_cast<int>(d.itemID) >= Sheet.figures.ColourCount()) return;
  const EstColorEntry& c = Sheet.figures.colours[d.itemID];
  const bool selected = d.itemState & ODS_SELECTED;
  HBRUSH back = ::CreateSolidBrush(::GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  ::FillRect(d.hDC, &d.rcItem, back);
  ::DeleteObject(back);
  ::SetBkMode(d.hDC, TRANSPARENT);
  ::SetTextColor(d.hDC, ::GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  char text[64];
  // Rows count from 0 inside and from 1 on screen, so row 2 is shown as 3. A negative row means
  // the colour is not assigned.
  if (c.row >= 0) std::snprintf(text, sizeof text, " %2d", c.row + 1);
  else std::snprintf(text, sizeof text, " ");
  ::TextOutA(d.hDC, d.rcItem.left, d.rcItem.top, text, static_cast<int>(std::strlen(text)));
  RECT swatch{d.rcItem.left + MapX(Handle, kSwatch), d.rcItem.top + 1, d.rcItem.left + MapX(Handle, kSwatchEnd) - 2,
              d.rcItem.bottom - 1};
  HBRUSH colour = ::CreateSolidBrush(static_cast<COLORREF>(c.color));
  ::FillRect(d.hDC, &swatch, colour);
  ::FrameRect(d.hDC, &swatch, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
  ::DeleteObject(colour);
  std::snprintf(text, sizeof text, "%-10s", c.name);
  ::TextOutA(d.hDC, d.rcItem.left + MapX(Handle, kSwatchEnd), d.rcItem.top, text, static_cast<int>(std::strlen(text)));
  std::snprintf(text, sizeof text, "%8.2f", c.area * areaUnitConvertFactor);
  ::TextOutA(d.hDC, d.rcItem.left + MapX(Handle, kAreaColumn), d.rcItem.top, text, static_cast<int>(std::strlen(text)));
}

void TNVAccountDialog::ColourClicked(int position) {
  if (!Sheet.ChangeColorList(position)) return;
  colourList->Invalidate(false);
  // An open quantity editor would otherwise keep the old figure, and the next CommitEditor would
  // hand that back to the sheet.
  if (editColumn == EST_COL_QUANTITY) cell->SetText(Sheet.EditorText(EST_COL_QUANTITY).c_str());
  Redraw();
}

// Opens the editor over a cell with the sheet's text for it, or closes it when either argument is
// negative. It does not save what was typed before, so callers that want to keep that call
// CommitEditor first.
void TNVAccountDialog::MovEditWin(int visibleRow, int column) {
  editColumn = column;
  editRow = visibleRow;
  if (!cell) return;
  // The editor is not hidden but moved out of sight. editColumn, already negative when -1 is
  // passed for it, is what tells the other methods that no cell is open.
  if (visibleRow < 0 || column < 0) {
    ::MoveWindow(cell->GetHandle(), -99, -99, 1, 1, FALSE);
    return;
  }
  RECT r = CellRect(visibleRow, column);
  const int top = yLine[visibleRow + 1] + textOffset - 3;
  ::MoveWindow(cell->GetHandle(), r.left + margin, top, r.right - r.left - 2 * margin,
               rowHeight - 2 * textOffset + 6, TRUE);
  painting = true;  // the text set here is no typing
  cell->SetText(Sheet.EditorText(column).c_str());
  painting = false;
  // The whole text is selected, so typing replaces it.
  cell->SendMessage(EM_SETSEL, 0, -1);
  cell->SetFocus();
}

// Hands the editor's text to the current row and does nothing when no cell is open. The result can
// be ignored, since EvCommand has already dealt with refused text as it was typed.
void TNVAccountDialog::CommitEditor() {
  if (editColumn < 0 || !Sheet.CurrentRow()) return;
  Sheet.UpdateValue(editColumn, cell->GetText().c_str());
  EnablePrint(true);
}

void TNVAccountDialog::Click(int x, int y) {
  // Clicks on the title band or outside the grid are ignored.
  if (x < xLine[0] || x >= xLine[9] || y < yLine[1] || y >= yLine[8]) return;
  // Has to come before Sheet.current changes, or the text would go to the newly chosen row.
  CommitEditor();
  // A point between yLine[3] and yLine[4] gives v = 2. Both searches stop at the last band or
  // column.
  int v = 0;
  while (v < EST_VISIBLE_ROWS - 1 && y >= yLine[v + 2]) ++v;
  int c = 0;
  while (c < EST_COLUMNS - 1 && x >= xLine[c + 1]) ++c;
  const int position = Sheet.firstVisible + v;
  const bool existing = position < Sheet.Count();
  bool changed = false;
  if (existing && position != Sheet.current) {
    Sheet.current = position;
    changed = true;
  }
  Redraw();
  const tagEstimateRecTyp* row = Sheet.CurrentRow();
  const int first = row ? FirstEditableColumn(row->type) : -1;
  if (c != EST_COL_NAME) {
    if (!existing) return;
    // A negative row type reads the table at index 0, so nothing before its start is touched, and
    // the last test then turns the cell down.
    if (row && editableCells[row->type < 0 ? 0 : row->type][c] && row->type >= 0)
      MovEditWin(v, c);
    else if (changed)
      MovEditWin(first >= 0 ? v : -1, first);
    return;
  }
  // The editor moves to the new row before the menu opens, so it does not stay over a row that is
  // no longer current.
  if (existing && changed) MovEditWin(first >= 0 ? v : -1, first);
  // The chosen menu item arrives later as a command, so whether it should append is kept in a
  // member for EvCommand. A click on an empty band appends.
  appendMode = !existing;
  POINT p{x, y};
  ::ClientToScreen(Handle, &p);
  ActionMenu(p.x, p.y);
}

// The item ids are what EvCommand receives and passes to Sheet.RowCommand; the positions pick the
// texts from strings.
void TNVAccountDialog::ActionMenu(int screenX, int screenY) {
  HMENU menu = ::CreatePopupMenu();
  if (!menu) return;
  auto item = [&](int id, int position, bool dots) {
    std::string text = Str(position) + (dots ? "..." : "");
    ::AppendMenuA(menu, MF_STRING, static_cast<UINT_PTR>(id), text.c_str());
  };
  item(EST_CMD_DATABASE_ROW, 0, true);
  item(EST_CMD_DATABASE_ROW + 9, 9, false);
  item(EST_CMD_DATABASE_ROW + 1, 1, true);
  item(EST_CMD_DATABASE_ROW + 2, 2, true);
  item(EST_CMD_LETTERING, 8, false);
  item(EST_CMD_MEASURED_ROW, 4, false);
  item(EST_CMD_DATABASE_ROW + 6, 6, false);
  item(EST_CMD_CUSTOM, 10, false);
  // On an empty band there is no row to insert at or delete, so these items are left out.
  if (!appendMode) {
    ::AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    item(EST_CMD_INSERT, 11, false);
    item(EST_CMD_INSERT_BELOW, 12, false);
    // The last remaining row can be neither deleted nor reset from the menu.
    if (Sheet.Count() > 1) {
      item(EST_CMD_DELETE, 13, false);
      item(EST_CMD_RESET, 14, false);
    }
  }
  ::TrackPopupMenu(menu, TPM_LEFTBUTTON, screenX, screenY, 0, Handle, nullptr);
  ::DestroyMenu(menu);
}

void TNVAccountDialog::RowCommandDone() {
  if (Sheet.current < 0) Sheet.current = 0;
  // Scrolls just far enough to show the current row: a row above the view becomes the first band,
  // a row below it the last.
  if (Sheet.current < Sheet.firstVisible) Sheet.firstVisible = Sheet.current;
  if (Sheet.current >= Sheet.firstVisible + EST_VISIBLE_ROWS) Sheet.firstVisible = Sheet.current - EST_VISIBLE_ROWS + 1;
  AdjustScrollValue();
  colourList->Invalidate(false);
  const tagEstimateRecTyp* row = Sheet.CurrentRow();
  const int first = row ? FirstEditableColumn(row->type) : -1;
  // The old editor position may now belong to another row, so the editor is opened afresh on the
  // first editable column, or closed if the row has none.
  MovEditWin(first >= 0 ? Sheet.current - Sheet.firstVisible : -1, first);
  EnablePrint(true);
  Redraw();
}

// Menu commands, editor changes and buttons all arrive here. Until the window is set up, and while
// the program itself paints or sets text, they go straight to the base class.
void TNVAccountDialog::EvCommand(UINT id, HWND control, UINT code) {
  if (!setUp || painting) {
    TNVGenericDialog::EvCommand(id, control, code);
    return;
  }
  const int cmd = static_cast<int>(id);
  if ((cmd >= EST_CMD_DATABASE_ROW && cmd <= EST_CMD_DATABASE_ROW + 9) || (cmd >= EST_CMD_CUSTOM && cmd <= EST_CMD_RESET)) {
    // Reset asks first and discards the rows, so the editor's text is not committed for it.
    if (cmd == EST_CMD_RESET) {
      Reset();
      return;
    }
    CommitEditor();
    // Cleared before the command runs, so that a later command does not append by mistake.
    const bool append = appendMode;
    appendMode = false;
    if (Sheet.RowCommand(cmd, append)) RowCommandDone();
    return;
  }
  switch (cmd) {
    case IDC_EST_CELL:
      if (code == EN_CHANGE && editColumn >= 0 && Sheet.CurrentRow()) {
        // A negative result means the text was refused, and the sheet's own text is put back. A
        // positive one means something shown has changed; zero needs no redraw.
        const int changed = Sheet.UpdateValue(editColumn, cell->GetText().c_str());
        if (changed < 0) RefuseTyping(cell->GetHandle(), Sheet.EditorText(editColumn));
        else if (changed > 0) Redraw();
        EnablePrint(true);
      }
      return;
    case IDC_EST_SIGNS:
    case IDC_EST_DISCOUNT: {
      if (code != EN_CHANGE && code != EN_KILLFOCUS) return;
      char text[20];
      ::GetDlgItemTextA(Handle, cmd, text, sizeof text);
      double v = ParseMoneyText(text);
      double& value = cmd == IDC_EST_SIGNS ? Sheet.signCount : Sheet.discount;
      // A value that is not finite or is too large is refused before it is stored, so the field
      // can be restored from the value still held.
      if (!std::isfinite(v) || std::fabs(v) >= EST_MOST_TYPED) {
        char shown[64];
        FormatMoneyText(value, shown, sizeof shown, 6, 1, 0, 1, 0);
        const char* p = shown;
        while (*p == ' ') ++p;
        RefuseTyping(::GetDlgItem(Handle, cmd), p);
        return;
      }
      value = v;
      ShowAllSums();
      // The text is put into its standard form when the field is left. Doing so at each change
      // would rewrite a number that is only half typed.
      if (code == EN_KILLFOCUS) {
        painting = true;
        ShowValueFields();
        painting = false;
      }
      return;
    }
    case IDC_EST_EXPORT: ExportMsg(); return;
    case IDC_EST_PRINT: PrintMsg(); return;
    case IDC_EST_FORMS: FormsMsg(); return;
    case IDC_EST_SAVE_FORM: SaveFormMsg(); return;
    default: break;
  }
  TNVGenericDialog::EvCommand(id, control, code);
}

// The caret is put after the restored text, because setting a field's text moves it to the start.
// keep should be the last text that was accepted.
void TNVAccountDialog::RefuseTyping(HWND field, const std::string& keep) {
  ::MessageBeep(MB_ICONWARNING);
  painting = true;  // putting the text back is no typing
  ::SetWindowTextA(field, keep.c_str());
  ::SendMessageA(field, EM_SETSEL, keep.size(), keep.size());
  painting = false;
}

void TNVAccountDialog::ProcessTabKey(bool backwards) {
  const tagEstimateRecTyp* row = Sheet.CurrentRow();
  const int v = Sheet.current - Sheet.firstVisible;
  // With the current row scrolled out of view there is no cell to move to.
  if (!row || v < 0 || v >= EST_VISIBLE_ROWS) return;
  // With no cell open, Tab opens the row's first editable one in either direction. If there is
  // none, Shift+Tab goes to the sign count field.
  if (editColumn < 0) {
    const int first = FirstEditableColumn(row->type);
    if (first >= 0) MovEditWin(v, first);
    else if (backwards) signs->SetFocus();
    return;
  }
  CommitEditor();
  const int next = backwards ? PrevEditableColumn(row->type, editColumn) : NextEditableColumn(row->type, editColumn);
  if (next != editColumn) Redraw();
  // Runs even when the column stays the same, which reloads the sheet's text and selects it again.
  MovEditWin(editRow, next);
}

LRESULT TNVAccountDialog::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      // The casts to short keep the sign of coordinates left of or above the window.
      if (setUp) Click(static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp)));
      return TRUE;
    case WM_DRAWITEM: {
      const auto* d = reinterpret_cast<const DRAWITEMSTRUCT*>(lp);
      if (d && d->CtlID == IDC_EST_COLOURS) {
        DrawColourItem(*d);
        return TRUE;
      }
      break;
    }
    case WM_VSCROLL:
      // Only messages from the dialog's own scroll bar are taken; others go to the base class.
      if (scroll && scroll->IsFrom(lp)) {
        scroll->Scrolled(LOWORD(wp));
        return TRUE;
      }
      break;
    default: break;
  }
  return TNVGenericDialog::WindowProc(msg, wp, lp);
}

LRESULT TNVAccountDialog::WMChildResponse(WPARAM indexInClass, LPARAM controlClass) {
  if (controlClass == IDC_EST_SCROLL && scroll) {
    const int position = scroll->GetPosition();
    if (position != Sheet.firstVisible) {
      // Must come before the editor is moved, because MovEditWin replaces its text.
      CommitEditor();
      Sheet.firstVisible = position;
      const int v = Sheet.current - position;
      const tagEstimateRecTyp* row = Sheet.CurrentRow();
      // The editor follows its row: current row 5 with the view at 3 puts it in band 2. Once the
      // row leaves the view the editor closes, and scrolling back does not reopen it because
      // editColumn is then negative.
      if (v >= 0 && v < EST_VISIBLE_ROWS && row && editColumn >= 0) MovEditWin(v, editColumn);
      else MovEditWin(-1, -1);
      Redraw();
    }
    return TRUE;
  }
  return TNVGenericDialog::WMChildResponse(indexInClass, controlClass);
}

// Compares the two check boxes with the record and acts only on a difference, so calling it again
// without a change does nothing. Both switches are written to the record at once, unlike the
// values that wait for Ok.
void TNVAccountDialog::CheckEnability() {
  int32_t surcharge = 0, panels = 0;
  if (GetItemCurrData(1, &surcharge, sizeof surcharge) && surcharge != record->applySurcharge) {
    record->applySurcharge = surcharge;
    Sheet.applySurcharge = surcharge;
    ShowAllSums();
  }
  if (GetItemCurrData(0, &panels, sizeof panels) && panels != record->usePanels) {
    record->usePanels = panels;
    DrawingDatabase* db = NVGetCurrentDrawing();
    if (db) {
      EstMeasurements m;
      // Changing the source needs fresh measurements; the sheet takes over the new colours and
      // coloured area, and the list is then rebuilt from them.
      MeasureColourAreas(*db, panels ? kHeadPanels : kHeadDrawing, &m);
      Sheet.SwitchAreaSource(m.colours, m.colouredArea);
    }
    RefillColourList();
    Redraw();
  }
}

void TNVAccountDialog::Reset() {
  if (EstAsk(IDS_EST_RESET, MB_OKCANCEL, Handle) != IDOK) return;
  // Closes the editor first, so that text from an old row cannot be committed to the new sheet.
  MovEditWin(-1, -1);
  printFormChoice = 0;
  // The record still holds the values the dialog was opened with, since RunEstimateSheet updates
  // them after it closes.
  Sheet.Reset(record->jobSurchargeRate, record->signCount, record->discount);
  // The value fields show the values the totals now use.
  painting = true;
  ShowValueFields();
  painting = false;
  AdjustScrollValue();
  colourList->Invalidate(false);
  EnablePrint(false);
  Redraw();
}

void TNVAccountDialog::Ok() {
  CommitEditor();
  // If the base class does not accept the items, the dialog stays open and nothing has been handed
  // to the caller.
  if (!ProcessOkValue()) return;
  LocalEnv* env = CurrentEnv();
  *jobSurchargeOut = Sheet.jobSurchargeRate;
  *signCountOut = Sheet.signCount;
  *discountOut = Sheet.discount;
  if (env) {
    env->modified = 1;
    std::vector<unsigned char> block = Sheet.StoreBlock();
    // An empty block means there is nothing to keep, so a sheet kept earlier is removed and the
    // job's price stays as it was. Otherwise the price is updated only if the block could be kept.
    if (block.empty()) {
      KeepEstimateSheet(env, nullptr, 0);
    } else if (KeepEstimateSheet(env, block.data(), block.size())) {
      env->jobInfo.price = Sheet.Totals().total;
    }
  }
  CloseWindow(IDOK);
}

// ---- the buttons --------------------------------------------------------------------------------

int TNVAccountDialog::ExportTo(const char* path) {
  LocalEnv* env = CurrentEnv();
  // Without a current drawing the job details stay zeroed and the sheet is still exported.
  tagJobInfo job{};
  if (env) job = env->jobInfo;
  return ExportJobInfo(path, job, Sheet);
}

void TNVAccountDialog::ExportMsg() {
  CommitEditor();
  char title[80];
  EstLoadString(IDS_EST_EXPORT_TITLE, title, sizeof title);
  char path[MAX_PATH] = "Untitled.txt";
  OPENFILENAMEA ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = Handle;
  // Each name and pattern ends in a zero byte, and the list in one more, which the literal's own
  // terminator supplies.
  ofn.lpstrFilter = "Form File (*.txt)\0*.txt\0";
  ofn.lpstrFile = path;
  ofn.nMaxFile = sizeof path;
  ofn.lpstrTitle = title;
  ofn.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
  if (!::GetSaveFileNameA(&ofn)) return;
  ExportTo(EstExportPath(path).c_str());
}

void TNVAccountDialog::PrintMsg() {
  CommitEditor();
  // The items work on local copies, so cancelling leaves the record's margins and the chosen form
  // unchanged.
  short form = static_cast<short>(printFormChoice);
  double footerAcross = record->footerAcross, footerDown = record->footerDown;
  double headerAcross = record->headerAcross, headerDown = record->headerDown;
  ItemDataInfo items[5];
  SetRButtonDataInfo(&items[0], 3, NV_DATA_WHOLE, &form, sizeof form);
  SetItemDataInfo(&items[1], NV_ITEM_VALUE, NV_DATA_LENGTH, &footerAcross, sizeof footerAcross);
  SetItemDataInfo(&items[2], NV_ITEM_VALUE, NV_DATA_LENGTH, &footerDown, sizeof footerDown);
  SetItemDataInfo(&items[3], NV_ITEM_VALUE, NV_DATA_PLAIN, &headerAcross, sizeof headerAcross);
  SetItemDataInfo(&items[4], NV_ITEM_VALUE, NV_DATA_PLAIN, &headerDown, sizeof headerDown);
  TNVGenericDialog d(this, IDD_EST_PRINT_OPTIONS, GetUnitType(), GetDecimalPoint(), items, 5, GetResModule());
  if (d.Execute() != IDOK) return;
  GetItemData(&items[0], &form, sizeof form);
  GetItemData(&items[1], &record->footerAcross, sizeof(double));
  GetItemData(&items[2], &record->footerDown, sizeof(double));
  GetItemData(&items[3], &record->headerAcross, sizeof(double));
  GetItemData(&items[4], &record->headerDown, sizeof(double));
  // A choice outside 0 to 2, such as -1 or 3, falls back to the first form.
  printFormChoice = form < 0 || form > 2 ? 0 : form;
  PrintForm();
}

void TNVAccountDialog::SaveFormMsg() {
  CommitEditor();
  char name[31] = "";
  ItemDataInfo item;
  SetItemDataInfo(&item, NV_ITEM_VALUE, NV_DATA_TEXT, name, sizeof name);
  TNVGenericDialog d(this, IDD_EST_FORM_NAME, 1, GetDecimalPoint(), &item, 1, GetResModule());
  if (d.Execute() != IDOK) return;
  GetItemData(&item, name, sizeof name);
  if (IsBlankString(name)) return;
  // An index below the number of forms means the name is already taken, and anything but Yes then
  // stops the saving.
  if (FindFormIndex(name, &Forms) < GetNumOfForms(&Forms) &&
      EstAsk(IDS_EST_FORM_EXISTS, MB_YESNO, Handle) != IDYES)
    return;
  char path[EST_PATH_SIZE];
  if (!GetFormFileName(path, sizeof path)) return;
  SaveOneForm(name, Sheet.ToForm(), path, &Forms);
}

// Replaces the sheet with the named form and returns 1, or returns 0 with the sheet untouched if
// the user declines or the form cannot be read. A sheet with just its empty row is replaced
// without asking.
int TNVAccountDialog::ChangeForm(const char* name) {
  if (!Sheet.OnlyEmptyRow() && EstAsk(IDS_EST_REPLACE_SHEET, MB_YESNO, Handle) != IDYES) return 0;
  char path[EST_PATH_SIZE];
  EstFormSheet form;
  // The sheet is replaced only once the form has been read.
  if (!GetFormFileName(path, sizeof path) || !GetOneForm(name, path, &form, &Forms)) {
    EstShowWarning(IDS_EST_FORM_DAMAGED);
    return 0;
  }
  // Stays on until the fields are filled, so that none of the new texts counts as typing into the
  // sheet.
  painting = true;
  MovEditWin(-1, -1);
  printFormChoice = 0;
  Sheet.FromForm(form);
  record->applySurcharge = Sheet.applySurcharge;
  ShowValueFields();
  RefillColourList();
  painting = false;
  AdjustScrollValue();
  EnablePrint(true);
  Redraw();
  return 1;
}

void TNVAccountDialog::FormsMsg() {
  CommitEditor();
  char name[EST_FORM_NAME_SIZE] = "";
  int changed = 0;
  if (!DoForms(Handle, &Forms, &changed, name, sizeof name)) {
    EstAsk(IDS_EST_NO_FORM, MB_OK, Handle);
    return;
  }
  // An empty name means no form was chosen, and the sheet stays as it is.
  if (name[0]) ChangeForm(name);
}

void TNVAccountDialog::PrintForm() {
  LocalEnv* env = CurrentEnv();
  tagJobInfo job{};
  if (env) job = env->jobInfo;
  PrintEstimateSheet(Handle, Sheet, job, *record, printFormChoice, &titleText, &footerText, footerAlign);
}

// ---- the command ----------------------------------------------------------------------------------

bool RunEstimateSheet(LocalEnv* env, AccountInfoRecord* record) {
  double jobSurcharge = record->jobSurchargeRate, signCount = record->signCount, discount = record->discount;
  ItemDataInfo items[2];
  // The order matters: SetupWindow and CheckEnability address the panels box as item 0 and the
  // surcharge box as item 1.
  SetItemDataInfo(&items[0], NV_ITEM_CHECK, NV_DATA_SWITCH, &record->usePanels, sizeof record->usePanels);
  SetItemDataInfo(&items[1], NV_ITEM_CHECK, NV_DATA_SWITCH, &record->applySurcharge, sizeof record->applySurcharge);
  TWindow* parent = env ? TWindow::FromHandle(env->docWindow) : nullptr;
  TNVAccountDialog dialog(parent, record, &jobSurcharge, &signCount, &discount, items, 2, GetResModule());
  // When the document's window has no framework object, the dialog is still tied to it through its
  // plain handle.
  if (!parent && env) dialog.SetOwner(env->docWindow);
  if (dialog.Execute() != IDOK) return false;
  record->jobSurchargeRate = jobSurcharge;
  record->signCount = signCount;
  record->discount = discount;
  return true;
}
