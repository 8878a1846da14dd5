// WIN.INI [Intl] money settings. The only part of the money texts that needs Windows.
#include "estimate/estmoney.h"

#ifdef _WIN32
#include <windows.h>

void ReadIntlMoneySettings() {
  char currency[6], thousand[6], decimal[6];
  GetProfileStringA("Intl", "sCurrency", "$", currency, sizeof currency);
  GetProfileStringA("Intl", "sThousand", ",", thousand, sizeof thousand);
  GetProfileStringA("Intl", "sDecimal", ".", decimal, sizeof decimal);
  int position = static_cast<int>(GetProfileIntA("Intl", "iCurrency", 0));
  int digits = static_cast<int>(GetProfileIntA("Intl", "iCurrDigits", 2));
  gEstMoney = MakeMoneySettings(currency, thousand, decimal, position, digits);
}

#else

void ReadIntlMoneySettings() { gEstMoney = DefaultMoneySettings(); }

#endif
