// The estimate sheet command (2610), the database editor command (2615), and the database's
// password prompt (template 6009).
#include <windows.h>

#include <cstring>
#include <string>

#include "commands/handlers.h"
#include "engine/common/common.h"
#include "engine/common/genericdlg.h"
#include "engine/common/resmodule.h"
#include "estimate/accountdlg.h"
#include "estimate/estdatabase.h"
#include "estimate/estengine.h"
#include "estimate/estlink.h"
#include "estimate/estmoney.h"

namespace {

enum : int { IDS_EST_EDITOR_FAILED = 22576 };

// The password dialog: the masked field 100 is read straight into the caller's buffer on OK and
// emptied whichever way the dialog closes, so the typed text is kept nowhere else.
class TNVEnterPasswordDlg : public TNVGenericDialog {
 public:
  // `typed` is borrowed, not copied: the buffer must outlive Execute and hold `size` bytes.
  TNVEnterPasswordDlg(TWindow* parent, const char* caption, char* typed, int size)
      : TNVGenericDialog(parent, IDD_EST_PASSWORD, 1, GetDecimalPoint(), nullptr, 0, GetResModule()),
        Caption(caption ? caption : ""), Typed(typed), Size(size) {}
  const char* GetClassName() const override { return "TNVEnterPasswordDlg"; }

 protected:
  // The limit keeps one byte for the terminating zero, so a 32-byte buffer lets the user type 31
  // characters.
  void SetupWindow() override {
    TNVGenericDialog::SetupWindow();
    SetCaption(Caption.c_str());
    ::SendDlgItemMessageA(Handle, IDC_EST_PASSWORD_TEXT, EM_LIMITTEXT, static_cast<WPARAM>(Size - 1), 0);
  }
  void Ok() override {
    ::GetDlgItemTextA(Handle, IDC_EST_PASSWORD_TEXT, Typed, Size);
    // The field is emptied after its text has been copied out and while its window still exists;
    // clearing first would hand back an empty password.
    Clear();
    CloseWindow(IDOK);
  }
  void CmCancel() override {
    Clear();
    TNVGenericDialog::CmCancel();
  }

 private:
  void Clear() { ::SetDlgItemTextA(Handle, IDC_EST_PASSWORD_TEXT, ""); }
  std::string Caption;
  char* Typed;
  int Size;
};

int AskPassword(const char* caption, char* typed, int size) {
  LocalEnv* env = CurrentEnv();
  HWND owner = env ? env->docWindow : ::GetActiveWindow();
  TWindow* parent = TWindow::FromHandle(owner);
  TNVEnterPasswordDlg dialog(parent, caption, typed, size);
  // Without a window object for the handle, the raw handle still becomes the dialog's owner.
  if (!parent) dialog.SetOwner(owner);
  return dialog.Execute() == IDOK ? 1 : 0;
}

}  // namespace

// Must run before a database with a password is read; until then EstAskPassword falls back to the
// host's own answer.
void NVLinkEstimatePasswordPrompt() { gEstEngine.askPassword = AskPassword; }

int HF_AccountInfo(FuncStatus* status, void* record) {
  LocalEnv* env = CurrentEnv();
  auto* rec = static_cast<AccountInfoRecord*>(record);
  if (!env || !rec) {
    if (status) status->status = FS_CANCELLED;
    return 1;
  }
  // Only a refused password gives -1 and stops here. A missing or damaged file gives 0, and the
  // sheet still opens, on an empty database.
  if (ReadEstDataBase() == -1) {
    ClearEstDataBase();
    if (status) status->status = FS_CANCELLED;
    return 1;
  }
  ReadIntlMoneySettings();
  if (RunEstimateSheet(env, rec) && status) status->status = FS_DONE;
  ClearEstDataBase();
  return 1;
}

int HF_EstEditor(FuncStatus* status, void*) {
  // Done is set before the launch and stays set when it fails; the user learns of a failure from
  // the warning.
  if (status) status->status = FS_DONE;
  char module[MAX_PATH];
  DWORD n = ::GetModuleFileNameA(nullptr, module, sizeof module);
  std::string path;
  // A return equal to the buffer size means the path was cut, so it counts as unknown: `path`
  // stays empty and the warning below appears.
  if (n > 0 && n < sizeof module) {
    path.assign(module, n);
    size_t cut = path.find_last_of('\\');
    // The cut keeps the backslash: C:\App\main.exe becomes C:\App\estimate\estimate.exe.
    path = (cut == std::string::npos ? std::string() : path.substr(0, cut + 1)) + "estimate\\estimate.exe";
  }
  // Started by its full path, never through a search: a folder with blanks cannot pick another program.
  STARTUPINFOA si{};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESHOWWINDOW;
  si.wShowWindow = SW_SHOWNORMAL;
  PROCESS_INFORMATION pi{};
  std::string commandLine = "\"" + path + "\"";
  if (path.empty() || !::CreateProcessA(path.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                        nullptr, &si, &pi)) {
    EstShowWarning(IDS_EST_EDITOR_FAILED);
    return 1;
  }
  ::CloseHandle(pi.hThread);
  ::CloseHandle(pi.hProcess);
  return 1;
}
