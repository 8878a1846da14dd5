/*
 * Prints an estimate sheet on a printer device context, one document per call. PrintEstimateSheet
 * gathers the device context, texts and pictures and hands them through PrintEstimateOnDC to an
 * EstimatePrinter, whose Run drives the job. All positions come from one geometry derived from the
 * device resolution. For the forms with rows, Run first measures how many rows fit on each page
 * and then draws the pages in order, so the measuring arithmetic and the drawing arithmetic must
 * stay in step. Drawing rows also sums their cost, which the cost totals printed afterwards depend
 * on.
 */
#include "estimate/estprint.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/common/common.h"
#include "estimate/esthdrftr.h"
#include "estimate/estengine.h"
#include "estimate/estlookup.h"
#include "estimate/estmoney.h"
#include "estimate/esttext.h"
#include "framework/printer.h"
#include "output/printerdevice.h"

namespace {

enum : int {
  IDS_TITLE = 22060,
  IDS_TITLE_COST = 22061,
  IDS_NUMBER_CAPTION = 22062,
  IDS_PAGE = 22063,
  IDS_OF = 22064,
  IDS_FOOTER = 22097,
  IDS_NO_ROWS = 22126,
  NV_MSG_NO_PRINTER = 19,
};

std::string Str(int id, int limit = 80) {
  char buf[256];
  EstLoadString(id, buf, limit < 256 ? limit : 256);
  return buf;
}

// Reads a text field straight from the bytes of the job record. The length stops at the first NUL
// or at size, so a field filled to its last byte needs no terminator. The offsets used by callers
// are tied to the layout of tagJobInfo: moving a member there changes what prints here.
std::string JobText(const tagJobInfo& job, int offset, int size) {
  const char* p = reinterpret_cast<const char*>(&job) + offset;
  return std::string(p, strnlen(p, static_cast<size_t>(size)));
}

// The width given to FormatMoneyText can leave padding in front of the figure. With stripped set,
// leading blanks, tabs and backspaces are skipped, so the result can sit tight inside parentheses
// or before a percent sign.
std::string Money(double v, int width, int decimals, bool thousands, bool trim, bool currency, bool stripped = false) {
  char buf[128];
  FormatMoneyText(v, buf, sizeof buf, width, decimals, thousands, trim, currency);
  const char* p = buf;
  if (stripped)
    while (*p == ' ' || *p == '\t' || *p == '\b') ++p;
  return p;
}

std::string InParens(const std::string& s) {
  std::string r(1, '(');
  r.append(s);
  r.push_back(')');
  return r;
}

// Owns the three page fonts and deletes whichever were created when the printer object goes away;
// a null handle is skipped.
struct Fonts {
  HFONT label = nullptr, body = nullptr, title = nullptr;
  ~Fonts() {
    for (HFONT f : {label, body, title})
      if (f) ::DeleteObject(f);
  }
};

// x is the left or right edge of the text depending on align. The alignment goes back to left and
// top afterwards because DrawText and the tabbed column titles expect that setting.
void TextAt(HDC dc, HFONT font, int x, int y, const std::string& s, UINT align = TA_LEFT) {
  ::SelectObject(dc, font);
  ::SetTextAlign(dc, align | TA_TOP);
  ::TextOutA(dc, x, y, s.c_str(), static_cast<int>(s.size()));
  ::SetTextAlign(dc, TA_LEFT | TA_TOP);
}

// DT_NOPREFIX makes an ampersand in a name or note print as itself instead of underlining the next
// letter.
void TextIn(HDC dc, HFONT font, RECT r, const std::string& s, UINT format) {
  ::SelectObject(dc, font);
  ::DrawTextA(dc, s.c_str(), static_cast<int>(s.size()), &r, format | DT_NOPREFIX);
}

int TextWidth(HDC dc, HFONT font, const std::string& s) {
  ::SelectObject(dc, font);
  SIZE sz{};
  ::GetTextExtentPoint32A(dc, s.c_str(), static_cast<int>(s.size()), &sz);
  return sz.cx;
}

void Rule(HDC dc, int x1, int x2, int y) {
  ::MoveToEx(dc, x1, y, nullptr);
  ::LineTo(dc, x2, y);
}

// A picture printed into a box with its own proportions: the box shrinks from the given side.
void PrintPicture(HDC dc, HBITMAP picture, RECT box, bool keepTop) {
  BITMAP bm{};
  // GetObject also supplies the pixel size; a zero or negative size stops here, before it can be
  // used as a divisor below.
  if (!picture || !::GetObjectA(picture, sizeof bm, &bm) || bm.bmWidth <= 0 || bm.bmHeight <= 0) return;
  const int bw = box.right - box.left, bh = box.bottom - box.top;
  if (bw <= 0 || bh <= 0) return;
  // Compares the two proportions by cross-multiplying in 64 bits, which avoids both rounding and
  // overflow. A 400 x 200 picture in a 1000 x 300 box gives 200000 > 120000, so the height limits
  // and the width becomes 300 * 400 / 200 = 600. A 400 x 100 picture gives 100000, so the width
  // limits and the height becomes 250.
  if (static_cast<long long>(bm.bmHeight) * bw > static_cast<long long>(bh) * bm.bmWidth) {
    box.right = box.left + static_cast<int>(static_cast<long long>(bh) * bm.bmWidth / bm.bmHeight);
  } else if (keepTop) {
    box.bottom = box.top + static_cast<int>(static_cast<long long>(bw) * bm.bmHeight / bm.bmWidth);
  } else {
    box.top = box.bottom - static_cast<int>(static_cast<long long>(bw) * bm.bmHeight / bm.bmWidth);
  }
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = bm.bmWidth;
  // A positive height asks for rows from bottom to top; the same header describes the bits to
  // StretchDIBits, so both calls agree on the order.
  bi.bmiHeader.biHeight = bm.bmHeight;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 24;
  bi.bmiHeader.biCompression = BI_RGB;
  // Each row of a 24-bit DIB is padded to a multiple of four bytes: a width of 5 needs 15 bytes
  // and takes 16. A shorter stride would let GetDIBits write past the buffer.
  const size_t stride = (static_cast<size_t>(bm.bmWidth) * 3 + 3) & ~size_t(3);
  std::vector<unsigned char> bits(stride * bm.bmHeight);
  // The pixels are converted to plain 24-bit data through a screen device context, so the printer
  // receives device-independent bits and not a bitmap it may be unable to select.
  HDC screen = ::GetDC(nullptr);
  int lines = ::GetDIBits(screen, picture, 0, bm.bmHeight, bits.data(), &bi, DIB_RGB_COLORS);
  ::ReleaseDC(nullptr, screen);
  if (lines <= 0) return;
  ::SetStretchBltMode(dc, HALFTONE);
  ::StretchDIBits(dc, box.left, box.top, box.right - box.left, box.bottom - box.top, 0, 0, bm.bmWidth, bm.bmHeight,
                  bits.data(), &bi, DIB_RGB_COLORS, SRCCOPY);
}

// Holds the state of one print job. The sheet, job and print settings are kept by reference and
// must outlive the object, while the totals are computed once at construction and stay fixed for
// the whole job.
class EstimatePrinter {
 public:
  EstimatePrinter(HDC dc, const EstSheetModel& sheet, const tagJobInfo& job, const EstPrintJob& print)
      : dc(dc), sheet(sheet), job(job), print(print),
        g(EstimatePageGeometry(::GetDeviceCaps(dc, HORZRES), ::GetDeviceCaps(dc, VERTRES))),
        totals(sheet.Totals()) {}

  bool Run(HBITMAP header, HBITMAP footerPicture);

 private:
  int PageHead(int page, int pages, bool draw);
  void TitleBox(HBITMAP header);
  void Footer(HBITMAP picture);
  int RowLine(const tagEstimateRecTyp& r, int y);
  int TotalsLines(int y, int labelX, int valueX, bool summary);
  int CostTotals(int y);
  // Both x values are right edges, so labels and amounts each line up on the right.
  void Line(int y, int labelX, int valueX, const std::string& label, const std::string& value, HFONT font) {
    TextAt(dc, font, labelX, y, label, TA_RIGHT);
    TextAt(dc, font, valueX, y, value, TA_RIGHT);
  }

  HDC dc;
  const EstSheetModel& sheet;
  const tagJobInfo& job;
  const EstPrintJob& print;
  EstPageGeometry g;
  EstimateTotals totals;
  Fonts fonts;
  // The sum of quantity times unit cost over the rows drawn so far. RowLine adds to it and
  // CostTotals reads it, so every row has to be drawn exactly once before the totals.
  double costSum = 0;
};

// Returns the y at which the page body may start. With draw false it only computes that value,
// which lets Run plan pages with the same arithmetic that later draws them; pages is then unused
// and may be 0.
int EstimatePrinter::PageHead(int page, int pages, bool draw) {
  const RECT& R = g.printable;
  const int F = g.body, W = g.width;
  // The number box.
  RECT caption{g.X(0.8), R.top + static_cast<int>(0.2 * F), R.right - static_cast<int>(W * 0.04), R.top + static_cast<int>(1.5 * F)};
  RECT box{caption.left, R.top + static_cast<int>(1.5 * F), caption.right, R.top + static_cast<int>(3.3 * F)};
  RECT numbering{caption.left, box.bottom + 4, caption.right, box.bottom + static_cast<int>(1.5 * F)};
  if (draw) {
    TextIn(dc, fonts.label, caption, Str(IDS_NUMBER_CAPTION, 30), DT_CENTER | DT_SINGLELINE | DT_VCENTER);
    // The number box has its own pen and an empty brush, so its inside is not filled. The previous
    // pen is selected back before the deletion, which also restores the pen Run uses for the
    // rules.
    HPEN thick = ::CreatePen(PS_SOLID, 3, RGB(0, 0, 0));
    HGDIOBJ oldPen = ::SelectObject(dc, thick);
    HGDIOBJ oldBrush = ::SelectObject(dc, ::GetStockObject(NULL_BRUSH));
    ::Rectangle(dc, box.left, box.top, box.right, box.bottom);
    ::SelectObject(dc, oldBrush);
    ::SelectObject(dc, oldPen);
    ::DeleteObject(thick);
    TextIn(dc, fonts.body, box, JobText(job, 2, 32), DT_CENTER | DT_SINGLELINE | DT_VCENTER);
    char text[160];
    std::snprintf(text, sizeof text, "%s %2d %s %2d", Str(IDS_PAGE).c_str(), page, Str(IDS_OF).c_str(), pages);
    TextIn(dc, fonts.body, numbering, text, DT_CENTER | DT_SINGLELINE | DT_VCENTER);
  }
  const bool rowsForm = print.form != EST_FORM_SUMMARY;
  // Later pages of the row forms carry only the number box and page count, so they hold more rows
  // than the first page.
  if (page > 1 && rowsForm) return numbering.bottom;

  const int t = static_cast<int>(F * 0.97);
  const int Y0 = R.top + F + numbering.bottom;
  if (draw) {
    int w1 = 0;
    // The widest of the labels sets where the values begin, so they share one left edge whatever
    // the label texts are.
    for (int id : {22065, 22089, 22090}) w1 = std::max(w1, TextWidth(dc, fonts.label, Str(id)));
    TextAt(dc, fonts.label, R.left, Y0, Str(22065));
    std::string line3 = JobText(job, 162, 32);
    // The comma is added only when the field at 194 has text, so the line does not end in a bare
    // separator.
    if (!JobText(job, 194, 32).empty()) line3 += ", " + JobText(job, 194, 32) + " " + JobText(job, 226, 32);
    const std::string values[6] = {JobText(job, 34, 64), JobText(job, 98, 64), line3,
                                   JobText(job, 258, 32), JobText(job, 290, 32), JobText(job, 322, 32)};
    for (int i = 0; i < 6; ++i) {
      const int y = Y0 + i * t;
      if (i == 4) TextAt(dc, fonts.label, R.left, y, Str(22089));
      if (i == 5) TextAt(dc, fonts.label, R.left, y, Str(22090));
      RECT r{R.left + static_cast<int>(1.1 * w1), y, g.X(0.5), Y0 + 8 * F};
      TextIn(dc, fonts.body, r, values[i], DT_LEFT | DT_SINGLELINE);
    }
    int w2 = 0;
    for (int id = 22066; id <= 22071; ++id) w2 = std::max(w2, TextWidth(dc, fonts.label, Str(id, 50)));
    // Offset and size pairs in the order of the labels 22066 to 22071, not in storage order: the
    // field at 578 prints before the one at 546. Reordering this table alone would put values
    // beside the wrong labels.
    const int fields[6][2] = {{354, 64}, {418, 64}, {482, 32}, {514, 32}, {578, 32}, {546, 32}};
    for (int i = 0; i < 6; ++i) {
      const int y = Y0 + i * t;
      RECT l{g.X(0.51), y, g.X(0.51) + static_cast<int>(1.05 * w2), y + t};
      TextIn(dc, fonts.label, l, Str(22066 + i, 50), DT_LEFT | DT_SINGLELINE);
      RECT v{g.X(0.51) + static_cast<int>(1.1 * w2), y, R.right, y + t};
      TextIn(dc, fonts.body, v, JobText(job, fields[i][0], fields[i][1]), DT_LEFT | DT_SINGLELINE);
    }
  }
  // Six text lines and half a line of space. The summary form stops here, since Run places its
  // notes itself; the row forms add a notes block of fixed height, 4 * F, however long the notes
  // are, which keeps the measured height independent of the text.
  const int Y1 = Y0 + 6 * t + static_cast<int>(t * 0.5);
  if (!rowsForm) return Y1;
  if (draw) {
    const std::string label = Str(22072, 50);
    RECT l{R.left, Y1, R.right, Y1 + 4 * F};
    TextIn(dc, fonts.label, l, label, DT_LEFT | DT_SINGLELINE);
    RECT notes{R.left + static_cast<int>(1.2 * TextWidth(dc, fonts.body, label)), Y1, R.right, Y1 + 4 * F};
    TextIn(dc, fonts.body, notes, JobText(job, 642, 256), DT_LEFT | DT_WORDBREAK);
  }
  return Y1 + 4 * F;
}

void EstimatePrinter::TitleBox(HBITMAP header) {
  RECT box = g.titleBox;
  if (header) {
    // The offset is a share of the page: headerAcross / 8.5 of the right edge, and headerDown / 11
    // of the bottom edge. A headerAcross of 0.85 moves the picture right by a tenth.
    const int dx = static_cast<int>(g.printable.right * print.headerAcross / 8.5);
    const int dy = static_cast<int>(g.printable.bottom * print.headerDown / 11);
    RECT r{box.left + dx, box.top + dy, box.right - (box.right - box.left) / 16, box.bottom - (box.bottom - box.top) / 6};
    PrintPicture(dc, header, r, true);
    return;
  }
  // The title shrinks until it fits the box, twice at most.
  std::string title = print.title;
  int height = g.line;
  HFONT font = nullptr;
  // Tries the full line height, then 0.6 and 0.3 of it, and stops at the first width that fits.
  // The previous font is deleted on each further try, and the last one is kept even if the title
  // is still too wide.
  for (double f : {1.0, 0.6, 0.3}) {
    if (font) ::DeleteObject(font);
    height = static_cast<int>(g.line * f);
    font = NVCreatePrintFont(height, FW_BOLD, true, false);
    if (TextWidth(dc, font, title) <= box.right - box.left) break;
  }
  TextIn(dc, font, box, title, DT_CENTER | DT_TOP | DT_SINGLELINE);
  ::DeleteObject(font);
}

void EstimatePrinter::Footer(HBITMAP picture) {
  const RECT& R = g.printable;
  RECT r{R.left, g.footerLine + static_cast<int>(g.body * 0.1), R.right, R.bottom};
  if (picture) {
    const int dx = static_cast<int>(R.right * print.footerAcross / 8.5);
    const int dy = static_cast<int>(R.bottom * print.footerDown / 11);
    // The bottom edge is raised by footerDown, and the picture is printed with keepTop false, so a
    // wide picture rests on that edge and gives up space at its top.
    RECT box{r.left + dx, r.top + (r.bottom - r.top) / 16, r.right - (r.right - r.left) / 16, r.bottom - dy};
    PrintPicture(dc, picture, box, false);
    return;
  }
  UINT align = print.footerAlign == 0 ? DT_LEFT : print.footerAlign == 1 ? DT_CENTER : DT_RIGHT;
  TextIn(dc, fonts.body, r, print.footer, align | DT_WORDBREAK);
}

// Draws one row with its top at y and returns the top of the next. The advance of 1.5 body heights
// must equal the step Run uses when it plans the pages.
int EstimatePrinter::RowLine(const tagEstimateRecTyp& r, int y) {
  const int C = gEstMoney.currencyDigits;
  TextAt(dc, fonts.body, g.X(0.09), y, Money(r.quantity, 8, 2, true, true, false), TA_RIGHT);
  std::string text = std::string(r.name) + ", " + r.description;
  if (r.unit[0]) {
    char unit[EST_ROW_UNIT_SIZE];
    EstCopyText(unit, r.unit, sizeof unit);
    // The lookup works on a local copy of the unit code, and the code itself is printed when no
    // name comes back.
    const char* name = Process_UnitCode(unit, UNIT_CODE_TO_NAME);
    text += std::string(" (") + (name ? name : unit) + ")";
  }
  if (text.size() > 143) text.resize(143);
  // The description gets six sevenths of the space up to 0.71 of the width. The rest is left for
  // the figure that ends at 0.71, and longer text is cut with an ellipsis.
  const int left = g.X(0.13), right = g.X(0.71) - (g.X(0.71) - g.X(0.13)) / 7;
  RECT cell{left, y, right, y + static_cast<int>(1.5 * g.body)};
  TextIn(dc, fonts.body, cell, text, DT_LEFT | DT_SINGLELINE | DT_END_ELLIPSIS);
  TextAt(dc, fonts.body, g.X(0.71), y, Money(r.surchargeRate, 9, 3, true, false, false), TA_RIGHT);
  const bool cost = print.form == EST_FORM_COST_PROFIT;
  // The cost form shows the bare unit cost; the item list adds the markup in percent, so a cost of
  // 40 with a markup of 25 prints as 50.
  const double unitPrice = cost ? r.unitCost : r.unitCost * (1 + r.markup * 0.01);
  TextAt(dc, fonts.body, g.X(0.83), y, Money(unitPrice, 9, C, true, false, false), TA_RIGHT);
  TextAt(dc, fonts.body, g.X(0.96), y, Money(cost ? r.quantity * unitPrice : r.price, 10, C, true, false, false), TA_RIGHT);
  costSum += r.quantity * r.unitCost;
  return y + static_cast<int>(1.5 * g.body);
}

// Prints the totals for the item list and the summary, skipping lines that would say nothing.
// Labels end at labelX and amounts at valueX. Adding a line here means checking
// EstimateTotalsLines, which reserves the room.
int EstimatePrinter::TotalsLines(int y, int labelX, int valueX, bool summary) {
  const int C = gEstMoney.currencyDigits;
  const int step = static_cast<int>(1.5 * g.body);
  // The values are doubles, so they are compared with a small tolerance. A discount also brings in
  // the sign lines, even for a single sign, so the amount before discount is visible.
  const bool signsLine = std::fabs(sheet.signCount - 1) > 1e-8 || std::fabs(sheet.discount) > 1e-8;
  Line(y, labelX, valueX, Str(22101), Money(totals.subtotal, 10, C, true, false, true), fonts.body);
  y += step;
  if (signsLine) {
    Line(y, labelX, valueX, Str(22120), Money(sheet.signCount, 10, 2, true, true, false), fonts.body);
    y += step;
    Line(y, labelX, valueX, Str(22102), Money(totals.subtotal * sheet.signCount, 12, C, true, false, true), fonts.body);
    y += step;
  }
  if (std::fabs(sheet.discount) > 1e-8) {
    std::string label = Str(22094) + " (" + Money(sheet.discount, 10, 1, true, true, false, true) + "%)";
    Line(y, labelX, valueX, label, Money(totals.discountedAmount, 12, C, true, false, true), fonts.body);
    y += step;
  }
  if (std::fabs(totals.surchargeTotal) > 1e-8) {
    std::string label = Str(22078) + " (" + Money(sheet.jobSurchargeRate, 8, 3, true, true, false, true) + "%)";
    std::string value = Money(totals.surchargeTotal, 11, C, true, false, true, true);
    // The surcharge stands in parentheses on the item list and plain on the summary; the stripped
    // value keeps the opening parenthesis next to the figure.
    Line(y, labelX, valueX, label, summary ? value : InParens(value), fonts.body);
    y += step;
  }
  Line(y, labelX, valueX, Str(22079), Money(totals.total, 15, C, true, false, true), fonts.label);
  return y + step;
}

// Prints cost against selling amount, ending in the profit. It relies on costSum being complete,
// so it may run only after the last row is drawn.
int EstimatePrinter::CostTotals(int y) {
  const int C = gEstMoney.currencyDigits;
  const int step = static_cast<int>(1.5 * g.body);
  const int lx = g.X(0.83), vx = g.X(0.96);
  const bool signsLine = std::fabs(sheet.signCount - 1) > 1e-8 || std::fabs(sheet.discount) > 1e-8;
  Line(y, lx, vx, Str(22099), Money(costSum, 10, C, true, false, true), fonts.body);
  y += step;
  if (signsLine) {
    Line(y, lx, vx, Str(22120), Money(sheet.signCount, 10, 2, true, true, false), fonts.body);
    y += step;
    Line(y, lx, vx, Str(22081), Money(costSum * sheet.signCount, 12, C, true, false, true), fonts.body);
    y += step;
  }
  Line(y, lx, vx, Str(22082), Money(totals.subtotal * sheet.signCount, 10, C, true, false, true), fonts.body);
  y += step;
  if (std::fabs(sheet.discount) > 1e-8) {
    std::string label = Str(22094) + " (" + Money(sheet.discount, 10, 1, true, true, false, true) + "%)";
    Line(y, lx, vx, label, Money(totals.discountedAmount, 12, C, true, false, true), fonts.body);
    y += step;
  }
  const double costTotal = costSum * sheet.signCount;
  Line(y, lx, vx, Str(22103), InParens(Money(costTotal, 13, C, true, false, true, true)), fonts.body);
  y += step;
  const double profit = totals.discountedAmount - costTotal;
  std::string label = Str(22083);
  // Profit is shown as a percentage of cost, not of the selling amount: 500 after discount against
  // a cost of 400 gives 100, or 25%. With no cost the percentage is left out, which avoids
  // dividing by zero.
  if (std::fabs(costTotal) > 1e-8) label += " (" + Money(profit * 100 / costTotal, 10, 2, true, true, false, true) + "%)";
  Line(y, lx, vx, label, Money(profit, 10, C, true, false, true), fonts.label);
  return y + step;
}

bool EstimatePrinter::Run(HBITMAP header, HBITMAP footerPicture) {
  DOCINFOA di{};
  di.cbSize = sizeof di;
  di.lpszDocName = "estimate";
  AnimateWaitCursor(0);
  // Nothing has been started when this fails, so there is no document to abort; only the wait
  // cursor has to be ended.
  if (::StartDocA(dc, &di) <= 0) {
    AnimateWaitCursor(2);
    return false;
  }
  bool ok = ::StartPage(dc) > 0;
  if (ok) {
    TitleBox(header);
    fonts.label = NVCreatePrintFont(g.body, FW_BOLD, false, false);
    fonts.body = NVCreatePrintFont(static_cast<int>(g.line * 0.27), FW_NORMAL, false, false);
    fonts.title = NVCreatePrintFont(g.body, FW_BOLD, false, true);
  }
  // This pen stays selected for all the horizontal rules. It is deselected at the end before being
  // deleted, because a pen still selected in a device context must not be deleted.
  HPEN pen = ::CreatePen(PS_SOLID, 4, RGB(0, 0, 0));
  HGDIOBJ oldPen = ::SelectObject(dc, pen);
  ::SetBkMode(dc, TRANSPARENT);
  const RECT& R = g.printable;
  const int step = static_cast<int>(1.5 * g.body);
  if (ok && fonts.label && fonts.body && fonts.title) {
    if (print.form == EST_FORM_SUMMARY) {
      const int y0 = PageHead(1, 1, true);
      Rule(dc, R.left, R.right, y0 + g.body);
      TextAt(dc, fonts.title, R.left, y0 + 3 * g.body, Str(22072, 50));
      RECT notes{R.left, y0 + 5 * g.body, g.X(0.64), R.bottom};
      TextIn(dc, fonts.body, notes, JobText(job, 642, 256), DT_LEFT | DT_WORDBREAK);
      TotalsLines(y0 + 10 * g.body, g.X(0.76), g.X(0.89), true);
      Rule(dc, R.left, R.right, g.footerLine);
      Footer(footerPicture);
      ok = ::EndPage(dc) > 0;
    } else {
      // The pointers lead into the list's own block. They stay valid because the sheet is const
      // here and its list neither grows nor shrinks during printing.
      std::vector<const tagEstimateRecTyp*> priced;
      sheet.rows.ForEach([&](const tagEstimateRecTyp& r) {
        if (EstimateRowPriced(r)) priced.push_back(&r);
      });
      // Pages are laid out before any is printed: every priced row and the totals find room.
      const int totalsLines = EstimateTotalsLines(print.form, sheet.discount, sheet.signCount);
      std::vector<int> perPage;
      size_t left = priced.size();
      for (int page = 1;; ++page) {
        // The top of the first row: below the head, a gap of one body height and one step for the
        // column titles. The drawing loop reaches the same value through y and rowY, so change
        // both together.
        const int rowY = PageHead(page, 0, false) + g.body + step;
        // Counts the rows whose top is no lower than one step above the footer rule. With the rule
        // at 5958, a step of 187 and the first row at 2000, 3771 / 187 gives 20, plus one makes
        // 21; the last row then starts at 5740, within the limit of 5771.
        int room = (g.footerLine - step - rowY) / step + 1;
        // A negative count would turn into a huge number in the cast to size_t below and put all
        // remaining rows on this page.
        if (room < 0) room = 0;
        const int take = static_cast<int>(std::min<size_t>(left, static_cast<size_t>(room)));
        perPage.push_back(take);
        left -= take;
        if (left == 0) {
          const int totalsTop = rowY + take * step + step;
          // When the reserved totals lines would run past the footer rule, a page with no rows is
          // added to carry them alone. With no priced rows at all there is still one page, holding
          // the totals.
          if (totalsTop + (totalsLines - 1) * step > g.footerLine - step) perPage.push_back(0);
          break;
        }
        // If a page had no room for even one row, the remaining count would never fall; this limit
        // ends the loop.
        if (page > 10000) break;
      }
      const int pages = static_cast<int>(perPage.size());
      // Runs on across pages, so each page continues with the row after the last one printed.
      size_t next = 0;
      for (int page = 1; page <= pages && ok; ++page) {
        if (page > 1) ok = ::StartPage(dc) > 0;
        if (!ok) break;
        int y = PageHead(page, pages, true);
        Rule(dc, R.left, R.right, y);
        y += g.body;
        int rowY = y + step;
        if (perPage[page - 1] > 0) {
          std::string titles;
          const int ids[5] = {22073, 22074, 22208, print.form == EST_FORM_COST_PROFIT ? 22077 : 22076, 22077};
          for (int id : ids) {
            // Every title follows a tab, the first included, so title n starts at stop n. The
            // stops are distances from R.left, which is also passed as the tab origin.
            titles += '\t';
            titles += Str(id, 50);
          }
          const int stops[5] = {g.X(0.045) - R.left, g.X(0.2) - R.left, g.X(0.65) - R.left, g.X(0.76) - R.left,
                                g.X(0.89) - R.left};
          ::SelectObject(dc, fonts.title);
          ::TabbedTextOutA(dc, R.left, y, titles.c_str(), static_cast<int>(titles.size()), 5, stops, R.left);
        }
        for (int k = 0; k < perPage[page - 1]; ++k) rowY = RowLine(*priced[next++], rowY);
        if (page == pages) {
          if (print.form == EST_FORM_COST_PROFIT) CostTotals(rowY + step);
          else TotalsLines(rowY + step, g.X(0.83), g.X(0.96), false);
        }
        Rule(dc, R.left, R.right, g.footerLine);
        Footer(footerPicture);
        AnimateWaitCursor(1);
        ok = ::EndPage(dc) > 0;
      }
    }
  } else if (ok) {
    ::EndPage(dc);
  }
  ::SelectObject(dc, oldPen);
  ::DeleteObject(pen);
  // Only a job whose pages all started and ended is completed; after a failure the document is
  // cancelled instead.
  if (ok) ::EndDoc(dc);
  else ::AbortDoc(dc);
  AnimateWaitCursor(2);
  return ok;
}

}  // namespace

// Derives every measure from the printable height and width, truncating to whole device units. For
// 5100 x 6600 the printable area runs from 51 to 5049 and from 79 to 6567, so line = 6488 / 15 =
// 432, body = 125, footerUnit = 87 and footerLine = 6567 - 609 = 5958.
EstPageGeometry EstimatePageGeometry(int horzres, int vertres) {
  EstPageGeometry g{};
  const int lr = static_cast<int>(horzres * 0.01);
  g.printable = RECT{lr, static_cast<int>(vertres * 0.012), horzres - lr, vertres - static_cast<int>(vertres * 0.005)};
  g.width = g.printable.right - g.printable.left;
  g.height = g.printable.bottom - g.printable.top;
  g.line = g.height / 15;
  g.body = static_cast<int>(g.line * 0.29);
  g.footerUnit = static_cast<int>(g.body * 0.7);
  g.footerLine = g.printable.bottom - 7 * g.footerUnit;
  g.titleBox = RECT{g.printable.left, g.printable.top, g.X(0.79), g.printable.top + 2 * g.line};
  return g;
}

// Gives an upper bound for paging, not the exact number drawn. An item list with a discount
// reserves 3 + 2 + 2 = 7 lines, while TotalsLines draws at most 6; the cost form reserves 9 and
// draws 7.
int EstimateTotalsLines(int form, double discount, double signCount) {
  const int b = form == EST_FORM_COST_PROFIT ? 5 : 3;
  const int d = std::fabs(discount) > 1e-8 ? 2 : std::fabs(signCount - 1) > 1e-8 ? 1 : 0;
  return b + d + 2;
}

// The absolute value lets negative prices, such as credits, print too; only rows priced at
// practically nothing are left out.
bool EstimateRowPriced(const tagEstimateRecTyp& row) { return std::fabs(row.price) >= 0.001; }

bool PrintEstimateOnDC(HDC dc, const EstSheetModel& sheet, const tagJobInfo& job, const EstPrintJob& print,
                       HBITMAP header, HBITMAP footer) {
  if (!dc) return false;
  EstimatePrinter printer(dc, sheet, job, print);
  return printer.Run(header, footer);
}

// Owns the device context and both pictures for the length of the call and releases them at the
// end. The pictures are fetched only after a printer is found, so the early return has nothing to
// free.
void PrintEstimateSheet(HWND owner, const EstSheetModel& sheet, const tagJobInfo& job,
                        const AccountInfoRecord& record, int form, std::string* title, std::string* footer,
                        int footerAlign) {
  HDC dc = nullptr;
  GetPrinterDC(&dc);
  if (!dc) {
    ShowPCMessage(NV_MSG_NO_PRINTER, owner);
    return;
  }
  EstPrintJob print;
  print.form = form;
  print.headerAcross = record.headerAcross;
  print.headerDown = record.headerDown;
  print.footerAcross = record.footerAcross;
  print.footerDown = record.footerDown;
  print.footerAlign = footerAlign;
  print.title = Str(form == EST_FORM_COST_PROFIT ? IDS_TITLE_COST : IDS_TITLE, 200);
  // The title passed in is always replaced by the form's own text, while a footer that already has
  // text is kept. Either pointer may be null.
  if (title) *title = print.title;
  if (footer && footer->empty()) *footer = Str(IDS_FOOTER, 255);
  print.footer = footer ? *footer : Str(IDS_FOOTER, 255);
  // The second argument picks the picture: 1 for the header, 0 for the footer.
  HBITMAP header = GetHeaderFooterIMG(static_cast<int16_t>(form), 1);
  HBITMAP footerPicture = GetHeaderFooterIMG(static_cast<int16_t>(form), 0);
  PrintEstimateOnDC(dc, sheet, job, print, header, footerPicture);
  if (header) ::DeleteObject(header);
  if (footerPicture) ::DeleteObject(footerPicture);
  ::DeleteDC(dc);
}
