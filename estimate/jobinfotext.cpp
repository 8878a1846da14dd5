/*
 * Checks price texts and fills in the price label by plain string work, without a window or
 * printf; a null text counts as empty, and a null currency just removes the "%s".
 */
#include "estimate/jobinfo.h"

#include <cstring>

bool JobInfoPriceIsLegal(const char* text, char decimalPoint) {
  if (!text) return true;
  for (const char* p = text; *p; ++p) {
    char c = *p;
    if ((c >= '0' && c <= '9') || c == decimalPoint || c == '-' || c == '+') continue;
    return false;
  }
  return true;
}

std::string FormatJobPriceLabel(const char* labelTemplate, const char* currency) {
  std::string label = labelTemplate ? labelTemplate : "";
  size_t at = label.find("%s");
  if (at != std::string::npos) label.replace(at, 2, currency ? currency : "");
  return label;
}
