// Header and footer pictures of the estimate forms: a picture of the current drawing kept as the
// top or bottom of a form's printed pages (commands 2910 and 2915), in the estimate folder.
#pragma once
#include <windows.h>
#include <cstdint>
#include <string>

enum : int {
  IDD_EST_HEADER_FOOTER = 6006,
  IDS_EST_SAVE_HEADER = 22122,
  IDS_EST_SAVE_FOOTER = 22123,
};

// The picture's path: the estimate folder and nv_jitem, nv_jsum or nv_jca (form 0, 1, 2; any other
// number counts as 0) with ".hdr" or ".ftr". 1 when it fit.
int GetHeaderFooterFileName(char* buf, int size, int16_t form, int header);
// A picture of the whole current drawing as a device-independent bitmap file's bytes; empty when
// there is no drawing.
std::string MakeDrawingDIB();
// The form's picture; null when it has none or it cannot be read. The caller deletes it.
HBITMAP GetHeaderFooterIMG(int16_t form, int header);
