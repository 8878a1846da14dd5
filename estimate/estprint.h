// Estimate printing: the sheet on one of three forms (0 item list, 1 summary, 2 cost and profit),
// each page with a head from the job information, the body, a rule and a footer, the first page with
// a title box; header and footer pictures of the form replace the title and footer texts.
#ifndef NV_ESTIMATE_ESTPRINT_H
#define NV_ESTIMATE_ESTPRINT_H

#include <windows.h>

#include <string>

#include "estimate/estsheetmodel.h"

struct tagJobInfo;

enum : int {
  EST_FORM_ITEM_LIST = 0,
  EST_FORM_SUMMARY = 1,
  EST_FORM_COST_PROFIT = 2,
};

// The page in device units.
struct EstPageGeometry {
  RECT printable;  // the page less the margins
  int width, height;  // of the printable rectangle
  int line;        // L
  int body;        // F, the body font's height and the unit of most spacing
  int footerUnit;  // K
  int footerLine;  // yF
  RECT titleBox;
  int X(double p) const { return printable.left + static_cast<int>(width * p); }
};
EstPageGeometry EstimatePageGeometry(int horzres, int vertres);

// The lines the totals of forms 0 and 2 take.
int EstimateTotalsLines(int form, double discount, double signCount);

// A row is printed when its price is at least 0.001 either way.
bool EstimateRowPriced(const tagEstimateRecTyp& row);

struct EstPrintJob {
  int form = EST_FORM_ITEM_LIST;
  // Placement of the pictures: header across and down (plain numbers), footer across and down.
  double headerAcross = 0, headerDown = 0, footerAcross = 0, footerDown = 0;
  std::string title;   // the title text (when the form has no header picture)
  std::string footer;  // the footer text (when it has no footer picture)
  int footerAlign = 1; // 0 left, 1 centre, other right
};

// Prints the sheet on the device context (a printer's): starts and ends the document "estimate".
// The pictures may be null. False when the device refused to start the document or a page.
bool PrintEstimateOnDC(HDC dc, const EstSheetModel& sheet, const tagJobInfo& job, const EstPrintJob& print,
                       HBITMAP header, HBITMAP footer);

// The sheet's Print button after the print options: the form's pictures, the current printer, engine
// message 19 when there is none. title and footer are the sheet's texts, filled from the resource
// strings when empty.
void PrintEstimateSheet(HWND owner, const EstSheetModel& sheet, const tagJobInfo& job,
                        const AccountInfoRecord& record, int form, std::string* title, std::string* footer,
                        int footerAlign);

#endif
