#include "estimate/estmoney.h"

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "estimate/esttext.h"

static_assert(offsetof(AccountInfoRecord, jobSurchargeRate) == 4);
static_assert(offsetof(AccountInfoRecord, usePanels) == 12);
static_assert(offsetof(AccountInfoRecord, signCount) == 16);
static_assert(offsetof(AccountInfoRecord, discount) == 24);
static_assert(offsetof(AccountInfoRecord, applySurcharge) == 32);
static_assert(offsetof(AccountInfoRecord, headerAcross) == 36);
static_assert(offsetof(AccountInfoRecord, footerDown) == 60);

EstMoneySettings gEstMoney = DefaultMoneySettings();

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A separator that could be mistaken for part of a number is no separator.
bool CouldBeNumber(char c) { return IsDigit(c) || c == '-' || c == '+' || c == ' ' || c == '\0'; }

char DecimalOf(const EstMoneySettings& s) { return CouldBeNumber(s.decimal) ? '.' : s.decimal; }

// The thousands separator in use: none when it is empty, a figure or a sign, or the same as the
// decimal separator (either would make typed numbers unreadable).
char ThousandOf(const EstMoneySettings& s) {
  char t = s.thousand;
  if (t == '\0' || IsDigit(t) || t == '-' || t == '+' || t == DecimalOf(s)) return '\0';
  return t;
}

enum { kWidthMax = 100, kDecimalsMax = 20, kWorkSize = 640 };

void Trim(char* work, char dec) {
  char* sep = std::strchr(work, dec);
  if (!sep) return;  // without a fraction every zero counts
  size_t len = std::strlen(work), removed = 0;
  while (work + len - 1 > sep && (work[len - 1] == '0' || work[len - 1] == ' ')) {
    --len;
    ++removed;
  }
  if (work + len - 1 == sep) {
    --len;
    ++removed;
  }
  work[len] = '\0';
  std::memmove(work + removed, work, len + 1);
  std::memset(work, ' ', removed);
}

void AddThousands(char* work, char thou) {
  size_t first = 0;
  while (work[first] && !IsDigit(work[first])) ++first;
  if (!work[first]) return;
  size_t end = first;
  while (IsDigit(work[end])) ++end;
  size_t digits = end - first;
  if (digits <= 3) return;
  size_t seps = (digits - 1) / 3;

  char out[kWorkSize];
  size_t o = 0;
  std::memcpy(out, work, first);
  o = first;
  for (size_t i = 0; i < digits; ++i) {
    if (i > 0 && (digits - i) % 3 == 0) out[o++] = thou;
    out[o++] = work[first + i];
  }
  std::strcpy(out + o, work + end);
  // The separators take the room of leading blanks where there is some, keeping the width.
  size_t blanks = 0;
  while (out[blanks] == ' ' && blanks < seps) ++blanks;
  std::strcpy(work, out + blanks);
}

void AddCurrency(char* work, const EstMoneySettings& s, char dec) {
  size_t symbolLength = std::strlen(s.currency);
  if (symbolLength == 0) return;
  if (s.currencyPosition == 0 || s.currencyPosition == 2) {
    size_t pos = 0;
    while (work[pos] && !IsDigit(work[pos]) && work[pos] != '-' && work[pos] != '.' && work[pos] != dec) ++pos;
    if (work[pos] && pos >= symbolLength) std::memcpy(work + pos - symbolLength, s.currency, symbolLength);
  } else {
    std::strcat(work, s.currency);
  }
}

}  // namespace

EstMoneySettings MakeMoneySettings(const char* sCurrency, const char* sThousand, const char* sDecimal,
                                   int iCurrency, int iCurrDigits) {
  EstMoneySettings s = {};
  EstCopyText(s.currency, sCurrency ? sCurrency : "$", sizeof s.currency);
  s.thousand = sThousand ? sThousand[0] : ',';
  s.decimal = sDecimal ? sDecimal[0] : '.';
  s.currencyPosition = static_cast<int16_t>(iCurrency);
  // Beyond nine decimals no money figure fits a sheet cell; negative counts mean nothing.
  s.currencyDigits = static_cast<int16_t>(iCurrDigits < 0 ? 0 : iCurrDigits > 9 ? 9 : iCurrDigits);
  return s;
}

EstMoneySettings DefaultMoneySettings() { return MakeMoneySettings("$", ",", ".", 0, 2); }

int FormatMoneyText(const EstMoneySettings& s, double value, char* buf, size_t size, int width,
                    int decimals, int thousands, int trim, int currency) {
  if (!buf || size == 0) return 0;
  if (width < 0) width = 0;
  if (width > kWidthMax) width = kWidthMax;
  if (decimals < 0) decimals = 0;
  if (decimals > kDecimalsMax) decimals = kDecimalsMax;
  const char dec = DecimalOf(s);
  const char thou = ThousandOf(s);

  // Room for the widest double with every separator and the symbol.
  char work[kWorkSize];
  std::snprintf(work, sizeof work, "%*.*f", width, decimals, value);
  if (char* point = std::strchr(work, '.')) *point = dec;
  if (trim) Trim(work, dec);
  if (thousands && thou) AddThousands(work, thou);
  if (currency) AddCurrency(work, s, dec);

  size_t len = std::strlen(work);
  if (len < size) {
    std::memcpy(buf, work, len + 1);
    return 1;
  }
  size_t marks = size - 1 < static_cast<size_t>(width) ? size - 1 : static_cast<size_t>(width);
  if (marks == 0) marks = size - 1;
  std::memset(buf, '#', marks);
  buf[marks] = '\0';
  return 0;
}

int FormatMoneyText(double value, char* buf, size_t size, int width, int decimals, int thousands, int trim,
                    int currency) {
  return FormatMoneyText(gEstMoney, value, buf, size, width, decimals, thousands, trim, currency);
}

double ParseMoneyText(const EstMoneySettings& s, char* text) {
  if (!text) return 0.0;
  const char dec = DecimalOf(s);
  const char thou = ThousandOf(s);
  size_t len = std::strlen(text);
  if (thou) {
    // Drop every separator, keeping the text right-aligned in its length.
    size_t w = len;
    for (size_t r = len; r-- > 0;)
      if (text[r] != thou) text[--w] = text[r];
    std::memset(text, ' ', w);
  }
  if (dec != '.')
    if (char* p = std::strchr(text, dec)) *p = '.';

  // A plain decimal number: blanks, a sign, figures, a fraction, an exponent. No "inf", "nan" or
  // hexadecimal forms, which strtod would also take.
  const char* p = text;
  while (*p == ' ' || *p == '\t') ++p;
  const char* start = p;
  if (*p == '+' || *p == '-') ++p;
  size_t figures = 0;
  while (IsDigit(*p)) ++p, ++figures;
  if (*p == '.') {
    ++p;
    while (IsDigit(*p)) ++p, ++figures;
  }
  if (figures == 0) return 0.0;
  if (*p == 'e' || *p == 'E') {
    const char* q = p + 1;
    if (*q == '+' || *q == '-') ++q;
    if (IsDigit(*q)) {
      while (IsDigit(*q)) ++q;
      p = q;
    }
  }
  char number[kWorkSize];
  size_t n = static_cast<size_t>(p - start);
  if (n >= sizeof number) return 0.0;
  std::memcpy(number, start, n);
  number[n] = '\0';
  double value = std::strtod(number, nullptr);
  return std::isfinite(value) ? value : 0.0;
}

double ParseMoneyText(char* text) { return ParseMoneyText(gEstMoney, text); }
