// The job information dialog (command 2605, and the find-file dialog's job information button).
#include <windows.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "commands/handlers.h"
#include "engine/common/common.h"
#include "engine/common/genericdlg.h"
#include "engine/common/resmodule.h"
#include "engine/common/units.h"
#include "estimate/jobinfo.h"
#include "framework/dialog.h"

namespace {

// Text limits of the edit controls 100 to 118, terminating zero included, are their fields' sizes.
constexpr int kPriceLimit = 10;

class TNVJobInfoDialog : public TDialog {
 public:
  TNVJobInfoDialog(TWindow* parent, tagJobInfo* info, TModule* module)
      : TDialog(parent, IDD_JOB_INFO, module), Info(info) {}
  const char* GetClassName() const override { return "TNVJobInfoDialog"; }

 protected:
  void SetupWindow() override;
  void CmOk() override { Ok(); }

 private:
  void Ok();
  bool CheckLegalFloat(const char* text) const { return JobInfoPriceIsLegal(text, GetDecimalChar()); }
  // Control 100 + index and entry index of kJobInfoTextFields belong together; the entry's byte
  // offset finds the text inside Info.
  char* Field(int index) const { return reinterpret_cast<char*>(Info) + kJobInfoTextFields[index].offset; }

  // Not owned: it points at the working copy in DoJobInfo, which outlives the dialog.
  tagJobInfo* Info;
};

void TNVJobInfoDialog::SetupWindow() {
  TDialog::SetupWindow();
  for (int i = 0; i < 19; ++i) {
    const int id = 100 + i;
    // EM_LIMITTEXT counts characters without the terminating zero, hence size - 1.
    SendDlgItemMessageA(Handle, id, EM_LIMITTEXT, kJobInfoTextFields[i].size - 1, 0);
    char text[257];
    const int size = kJobInfoTextFields[i].size;
    // The whole field is copied, so no entry of kJobInfoTextFields may be larger than the 257
    // bytes of text.
    std::memcpy(text, Field(i), size);
    text[size - 1] = '\0';  // a block read from a file need not end its texts
    SetItemText(id, text);
  }
  SendDlgItemMessageA(Handle, IDC_JOB_PRICE, EM_LIMITTEXT, kPriceLimit - 1, 0);
  char price[64];
  std::snprintf(price, sizeof price, "%.2f", std::isfinite(Info->price) ? Info->price : 0.0);
  // With a decimal comma 1234.5 shows as "1234,50", and Ok accepts that text because
  // CheckLegalFloat asks GetDecimalChar as well.
  for (char* p = price; *p; ++p)
    if (*p == '.') *p = GetDecimalChar();
  SetItemText(IDC_JOB_PRICE, price);

  char currency[6];
  ::GetProfileStringA("Intl", "sCurrency", "$", currency, sizeof currency);
  char label[31] = "";
  ::GetDlgItemTextA(Handle, IDC_JOB_PRICE_LABEL, label, sizeof label);
  SetItemText(IDC_JOB_PRICE_LABEL, FormatJobPriceLabel(label, currency).c_str());
}

void TNVJobInfoDialog::Ok() {
  char price[32] = "";
  ::GetDlgItemTextA(Handle, IDC_JOB_PRICE, price, sizeof price);
  // The price is checked before anything is written: a refused one is selected for retyping, the
  // dialog stays open and Info is unchanged.
  if (!CheckLegalFloat(price)) {
    ::MessageBeep(MB_OK);
    HWND field = GetItemHandle(IDC_JOB_PRICE);
    ::SetFocus(field);
    ::SendMessageA(field, EM_SETSEL, 0, -1);
    return;
  }
  // The texts are taken while the controls still stand.
  for (int i = 0; i < 19; ++i) {
    const int size = kJobInfoTextFields[i].size;
    char* field = Field(i);
    // Clearing the whole field first keeps the tail of a longer old text from staying behind the
    // new terminating zero.
    std::memset(field, 0, size);
    ::GetDlgItemTextA(Handle, 100 + i, field, size);
  }
  Info->price = TNVGenericDialog::StrToFloat(price);
  if (!std::isfinite(Info->price)) Info->price = 0;
  CloseWindow(IDOK);
}

}  // namespace

bool DoJobInfo(HWND parent, tagJobInfo* info) {
  if (!info) return false;
  // The dialog edits a copy: Cancel leaves the caller's block untouched.
  tagJobInfo copy = *info;
  // A parent that has no TWindow gives null here; SetOwner then hands over the raw window handle
  // instead.
  TWindow* owner = TWindow::FromHandle(parent);
  TNVJobInfoDialog dialog(owner, &copy, GetResModule());
  if (!owner) dialog.SetOwner(parent);
  if (dialog.Execute() != IDOK) return false;
  *info = copy;
  return true;
}

// Cancel still gives FS_DONE and 1; only OK writes the block back and marks the drawing as
// modified.
int HF_JobInfo(FuncStatus* status, void*) {
  if (status) status->status = FS_DONE;
  LocalEnv* env = CurrentEnv();
  if (!env) return 1;
  tagJobInfo copy = env->jobInfo;
  if (DoJobInfo(env->docWindow, &copy)) {
    env->jobInfo = copy;
    env->modified = 1;
  }
  return 1;
}
