#include "output/printerdevice.h"

#include <cstring>

int GetCurrPrintInfo(char* buf, int size, char** device, char** driver, char** port) {
  if (!buf || size <= 0) return 0;
  buf[0] = '\0';
  ::GetProfileStringA("windows", "device", "", buf, static_cast<DWORD>(size));
  // "device,driver,port"
  char* d = buf;
  char* comma1 = std::strchr(d, ',');
  if (!*d || !comma1) return 0;
  *comma1 = '\0';
  char* drv = comma1 + 1;
  char* comma2 = std::strchr(drv, ',');
  char* p = comma2 ? comma2 + 1 : drv + std::strlen(drv);
  if (comma2) *comma2 = '\0';
  if (device) *device = d;
  if (driver) *driver = drv;
  if (port) *port = p;
  return 1;
}

HDC GetPrinterDC() {
  char buf[512], *device = nullptr, *driver = nullptr, *port = nullptr;
  if (GetCurrPrintInfo(buf, sizeof buf, &device, &driver, &port)) {
    if (HDC dc = ::CreateDCA(driver, device, port, nullptr)) return dc;
    if (HDC dc = ::CreateDCA("WINSPOOL", device, nullptr, nullptr)) return dc;
  }
  char name[512];
  DWORD n = sizeof name;
  if (::GetDefaultPrinterA(name, &n)) return ::CreateDCA("WINSPOOL", name, nullptr, nullptr);
  return nullptr;
}
