/*
 * Saves a picture of the current drawing as a form's header or footer in two steps that share a
 * command record. The HDH_ functions ask which form is meant and store its number in the record;
 * the HF_ functions read that number, render the drawing into bitmap file bytes and write them to
 * the form's file. GetHeaderFooterIMG later loads the picture through the same file naming.
 */
#include "estimate/esthdrftr.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "commands/handlers.h"
#include "engine/common/common.h"
#include "engine/common/genericdlg.h"
#include "engine/common/render.h"
#include "engine/common/resmodule.h"
#include "estimate/estdatabase.h"
#include "estimate/estengine.h"
#include "estimate/estexport.h"

namespace {

// The picture's longer side, in pixels.
constexpr int kPictureSide = 1200;
// The form number's place in the commands' records (after the record's own first word).
constexpr size_t kFormAt = 4;

// One dialog serves both commands; a nonzero Header selects the header caption, zero the footer
// caption.
class AcctSaveHeadFooterDlg : public TNVGenericDialog {
 public:
  AcctSaveHeadFooterDlg(TWindow* parent, ItemDataInfo* items, int header)
      : TNVGenericDialog(parent, IDD_EST_HEADER_FOOTER, GetUnitType(), GetDecimalPoint(), items, 1, GetResModule()),
        Header(header) {}
  const char* GetClassName() const override { return "AcctSaveHeadFooterDlg"; }

 protected:
  void SetupWindow() override {
    TNVGenericDialog::SetupWindow();
    char caption[128];
    if (!GetResString(Header ? IDS_EST_SAVE_HEADER : IDS_EST_SAVE_FOOTER, caption, sizeof caption)) caption[0] = '\0';
    SetCaption(caption);
  }

 private:
  int Header;
};

// The dialog works on a local copy, so *form changes only after OK.
int DoHeadFooterFormDialog(int16_t* form, int header) {
  short chosen = *form;
  ItemDataInfo item;
  SetRButtonDataInfo(&item, 3, NV_DATA_WHOLE, &chosen, sizeof chosen);
  LocalEnv* env = CurrentEnv();
  TWindow* parent = env ? TWindow::FromHandle(env->docWindow) : nullptr;
  AcctSaveHeadFooterDlg dialog(parent, &item, header);
  // Without a TWindow for the document window, its plain handle is still made the owner.
  if (!parent && env) dialog.SetOwner(env->docWindow);
  if (dialog.Execute() != IDOK) return 0;
  GetItemData(&item, &chosen, sizeof chosen);
  *form = chosen;
  return 1;
}

// Returns 1 in every case; the outcome is in status, set to cancelled first so that each early
// return reports it.
int SavePicture(FuncStatus* status, void* record, int header) {
  if (status) status->status = FS_CANCELLED;
  int16_t form = 0;
  if (record) std::memcpy(&form, static_cast<char*>(record) + kFormAt, sizeof form);
  // GetHeaderFooterFileName treats any other number as 0, so without this test a bad record would
  // replace form 0's picture.
  if (form < 0 || form > 2) return 1;
  std::string dib = MakeDrawingDIB();
  char path[EST_PATH_SIZE];
  // An empty picture stops here, leaving an earlier file in place.
  if (dib.empty() || !GetHeaderFooterFileName(path, sizeof path, form, header)) return 1;
  if (EstWriteThroughWorkingFile(path, dib) && status) status->status = FS_DONE;
  return 1;
}

// Returns 0 on cancel with the record untouched; otherwise the number goes where SavePicture reads
// it.
int AskForm(void* record, int header) {
  if (!record) return 0;
  int16_t form = 0;
  std::memcpy(&form, static_cast<char*>(record) + kFormAt, sizeof form);
  if (!DoHeadFooterFormDialog(&form, header)) return 0;
  std::memcpy(static_cast<char*>(record) + kFormAt, &form, sizeof form);
  return 1;
}

}  // namespace

int GetHeaderFooterFileName(char* buf, int size, int16_t form, int header) {
  if (!buf || size <= 0) return 0;
  buf[0] = '\0';
  char folder[EST_PATH_SIZE];
  if (!GetHeaderFooterDirectory(folder, sizeof folder)) return 0;
  const char* name = form == 1 ? "nv_jsum" : form == 2 ? "nv_jca" : "nv_jitem";
  int n = std::snprintf(buf, static_cast<size_t>(size), "%s%c%s%s", folder, kEstPathSep, name, header ? ".hdr" : ".ftr");
  if (n < 0 || n >= size) {
    buf[0] = '\0';
    return 0;
  }
  return 1;
}

std::string MakeDrawingDIB() {
  DrawingDatabase* db = NVGetCurrentDrawing();
  if (!db) return std::string();
  NVExtent x = db->DrawingExtent(true);
  // A drawing without width or height, such as a single horizontal line, gives no picture; this
  // also keeps the divisions below from dividing by zero.
  if (x.IsEmpty() || x.xmax - x.xmin <= 0 || x.ymax - x.ymin <= 0) return std::string();
  const double w = x.xmax - x.xmin, h = x.ymax - x.ymin;
  int pw = kPictureSide, ph = kPictureSide;
  // A drawing 200 by 100 becomes 1200 by 601 pixels. The added 1 keeps a very thin drawing from
  // getting a side of 0.
  if (w >= h) ph = static_cast<int>(kPictureSide * h / w) + 1;
  else pw = static_cast<int>(kPictureSide * w / h) + 1;
  ScreenInfo screen;
  InitScreenInfo(&screen);
  RECT r{0, 0, pw, ph};
  screen.scale = 72.0;
  screen.UpdateDrawingInfo(r);
  screen.CalculateZoomBy2Points(x.xmin, x.ymin, x.xmax, x.ymax, 0);

  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = pw;
  // A positive height stores the rows bottom up, as bitmap files normally do, so the pixels can be
  // copied out unchanged.
  bi.bmiHeader.biHeight = ph;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 24;
  bi.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HDC screenDC = ::GetDC(nullptr);
  HDC mem = ::CreateCompatibleDC(screenDC);
  ::ReleaseDC(nullptr, screenDC);
  HBITMAP bmp = ::CreateDIBSection(mem, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!bmp || !bits) {
    if (bmp) ::DeleteObject(bmp);
    ::DeleteDC(mem);
    return std::string();
  }
  // The former bitmap is selected back at the end, because one still selected into a device
  // context cannot be deleted.
  HGDIOBJ old = ::SelectObject(mem, bmp);
  RECT all{0, 0, pw, ph};
  ::FillRect(mem, &all, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
  NVRenderOptions options;
  options.drawPage = false;
  // GDI may hold drawing calls back, so they are flushed before the pixels are read directly.
  NVRenderDrawing(mem, *db, screen, options);
  ::GdiFlush();
  // Rows are padded to a multiple of 4 bytes: 601 pixels take 1803 bytes, rounded up to 1804.
  const size_t stride = (static_cast<size_t>(pw) * 3 + 3) & ~size_t(3);
  const size_t pixels = stride * ph;
  BITMAPFILEHEADER fh{};
  fh.bfType = 0x4D42;
  // The pixels follow the two headers directly, as 24-bit bitmaps need no colour table.
  fh.bfOffBits = sizeof fh + sizeof bi.bmiHeader;
  fh.bfSize = static_cast<DWORD>(fh.bfOffBits + pixels);
  std::string out;
  out.append(reinterpret_cast<const char*>(&fh), sizeof fh);
  out.append(reinterpret_cast<const char*>(&bi.bmiHeader), sizeof bi.bmiHeader);
  out.append(static_cast<const char*>(bits), pixels);
  ::SelectObject(mem, old);
  ::DeleteObject(bmp);
  ::DeleteDC(mem);
  return out;
}

HBITMAP GetHeaderFooterIMG(int16_t form, int header) {
  char path[EST_PATH_SIZE];
  if (!GetHeaderFooterFileName(path, sizeof path, form, header)) return nullptr;
  return static_cast<HBITMAP>(::LoadImageA(nullptr, path, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
}

int HDH_SaveJobEstHeader(void* record) { return AskForm(record, 1); }
int HDH_SaveJobEstFooter(void* record) { return AskForm(record, 0); }
int HF_SaveJobEstHeader(FuncStatus* status, void* record) { return SavePicture(status, record, 1); }
int HF_SaveJobEstFooter(FuncStatus* status, void* record) { return SavePicture(status, record, 0); }
