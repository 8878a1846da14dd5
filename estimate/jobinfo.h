// Job information: the texts about a job and its customer and the job's price, kept with every
// drawing (tagJobInfo), and the dialog that edits them.
#ifndef NV_ESTIMATE_JOBINFO_H
#define NV_ESTIMATE_JOBINFO_H

#include <string>

enum : int {
  IDD_JOB_INFO = 6008,
  IDC_JOB_PRICE = 119,        // the price field
  IDC_JOB_PRICE_LABEL = 1000, // its label: the template's text holds "%s" where the currency goes
};

// Whether a price text may be taken: every character a digit, the decimal point, "-" or "+"; the
// empty text too.
bool JobInfoPriceIsLegal(const char* text, char decimalPoint);

// The price label: the template's text with its first "%s" replaced by the currency symbol. Any
// other "%" stays as it is, and a template without "%s" is shown unchanged.
std::string FormatJobPriceLabel(const char* labelTemplate, const char* currency);

#endif
