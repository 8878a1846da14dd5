// The printer the program prints on: Windows' default printer, as WIN.INI [windows] "device" names it.
#pragma once
#include <windows.h>

// The default printer's device, driver and port, into buf (size bytes), each a text within buf.
// 0 when there is no default printer.
int GetCurrPrintInfo(char* buf, int size, char** device, char** driver, char** port);
// A device context for the printer; null when none can be made. The caller deletes it.
HDC GetPrinterDC();
