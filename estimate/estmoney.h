// The estimate sheet's command record and its money texts.
//
// Every number the sheet shows is made by FormatMoneyText and every number the user types is read
// by ParseMoneyText, both after the money settings of WIN.INI [Intl].
#ifndef NV_ESTIMATE_ESTMONEY_H
#define NV_ESTIMATE_ESTMONEY_H

#include <cstddef>
#include <cstdint>

// Parameter record of the estimate sheet command; it lives in the document's parameter block and
// persists with the preferences, so its layout is fixed to the byte.
#pragma pack(push, 1)
struct AccountInfoRecord {
  int32_t reserved;          // not used by the estimate
  double jobSurchargeRate;   // percent shown beside the surcharge total; the sheet does not edit it
  int32_t usePanels;         // measure colour areas from the plot panels
  double signCount;          // number of signs
  double discount;           // percent
  int32_t applySurcharge;    // compute the surcharge total
  double headerAcross;       // header picture placement (plain numbers)
  double headerDown;
  double footerAcross;       // footer picture placement (lengths in the current unit)
  double footerDown;
};
#pragma pack(pop)
static_assert(sizeof(AccountInfoRecord) == 68, "AccountInfoRecord is 68 bytes");

// WIN.INI [Intl] money settings, read each time the sheet command runs.
struct EstMoneySettings {
  char currency[6];          // "sCurrency", at most 5 characters
  char thousand;             // first character of "sThousand"; 0 when it is empty
  char decimal;              // first character of "sDecimal"
  int16_t currencyPosition;  // "iCurrency": 0 or 2 symbol in front, any other value after
  int16_t currencyDigits;    // "iCurrDigits": decimals of money amounts
};

// The settings as they stand in WIN.INI texts: the defaults are "$", ",", ".", 0 and 2.
EstMoneySettings MakeMoneySettings(const char* sCurrency, const char* sThousand, const char* sDecimal,
                                   int iCurrency, int iCurrDigits);
EstMoneySettings DefaultMoneySettings();

// The settings of the current run (the defaults until ReadIntlMoneySettings runs).
extern EstMoneySettings gEstMoney;
// Reads WIN.INI [Intl] into gEstMoney (the defaults where the host has no WIN.INI).
void ReadIntlMoneySettings();

// Writes `value` into buf of `size` bytes: "%*.*f" of width and decimals with the decimal
// separator; trim removes trailing zeros (and a bare separator) keeping the width; thousands
// inserts the thousands separator; currency puts the symbol in front (in the room before the first
// figure, left out when there is none) or after. 1 when the text fit; otherwise the buffer holds
// '#' marks (never a cut number) and the result is 0.
int FormatMoneyText(const EstMoneySettings& settings, double value, char* buf, size_t size, int width,
                    int decimals, int thousands, int trim, int currency);
int FormatMoneyText(double value, char* buf, size_t size, int width, int decimals, int thousands, int trim,
                    int currency);

// The number the user typed: thousands separators are dropped, the decimal separator read as the
// decimal point, and the text read as a plain decimal number (0 when there is none). The text is
// changed in place.
double ParseMoneyText(const EstMoneySettings& settings, char* text);
double ParseMoneyText(char* text);

#endif
