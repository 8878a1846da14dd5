// Host defaults of the estimate's engine link: the program file's path and a password prompt.
// On Windows they are plain Win32; elsewhere (tests on the build host) they refuse.
#include "estimate/estengine.h"

#ifdef _WIN32
#include <windows.h>

#include <cstring>
#include <vector>

int EstHostProgramPath(char* buf, int size) {
  if (!buf || size <= 0) return 0;
  DWORD n = GetModuleFileNameA(nullptr, buf, static_cast<DWORD>(size));
  // A full buffer means the path was cut.
  return n == 0 || n >= static_cast<DWORD>(size) ? 0 : static_cast<int>(n);
}

namespace {

struct PromptState {
  const char* caption;
  char* typed;
  int size;
};

// An in-memory dialog template: header, then items, each on a DWORD boundary.
class DialogTemplate {
 public:
  DialogTemplate(DWORD style, short cx, short cy, WORD items) {
    Dword(style);
    Dword(0);  // extended style
    words_.push_back(items);
    Coordinates(0, 0, cx, cy);
    words_.push_back(0);  // no menu
    words_.push_back(0);  // the standard dialog class
    Text(L"");            // the caption is set when the dialog starts
    words_.push_back(8);  // point size of DS_SETFONT
    Text(L"MS Shell Dlg");
  }

  void Item(DWORD style, short x, short y, short cx, short cy, WORD id, WORD classAtom, const wchar_t* text) {
    if (words_.size() % 2) words_.push_back(0);
    Dword(style | WS_CHILD | WS_VISIBLE);
    Dword(0);
    Coordinates(x, y, cx, cy);
    words_.push_back(id);
    words_.push_back(0xFFFF);
    words_.push_back(classAtom);
    Text(text);
    words_.push_back(0);  // no creation data
  }

  const DLGTEMPLATE* Get() const { return reinterpret_cast<const DLGTEMPLATE*>(words_.data()); }

 private:
  void Dword(DWORD d) {
    words_.push_back(LOWORD(d));
    words_.push_back(HIWORD(d));
  }
  void Coordinates(short x, short y, short cx, short cy) {
    words_.push_back(static_cast<WORD>(x));
    words_.push_back(static_cast<WORD>(y));
    words_.push_back(static_cast<WORD>(cx));
    words_.push_back(static_cast<WORD>(cy));
  }
  void Text(const wchar_t* s) {
    do words_.push_back(static_cast<WORD>(*s)); while (*s++);
  }

  std::vector<WORD> words_;
};

enum : WORD { kButton = 0x0080, kEdit = 0x0081, kStatic = 0x0082 };

void ClearTyping(HWND dlg) {
  // Leave nothing behind in the control either.
  SetDlgItemTextA(dlg, IDC_EST_PASSWORD_TEXT, "");
}

INT_PTR CALLBACK PasswordProc(HWND dlg, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      auto* state = reinterpret_cast<PromptState*>(lParam);
      SetWindowLongPtrA(dlg, DWLP_USER, lParam);
      SetWindowTextA(dlg, state->caption ? state->caption : "");
      SendDlgItemMessageA(dlg, IDC_EST_PASSWORD_TEXT, EM_LIMITTEXT, static_cast<WPARAM>(state->size - 1), 0);
      return TRUE;
    }
    case WM_COMMAND: {
      auto* state = reinterpret_cast<PromptState*>(GetWindowLongPtrA(dlg, DWLP_USER));
      if (LOWORD(wParam) == IDOK) {
        GetDlgItemTextA(dlg, IDC_EST_PASSWORD_TEXT, state->typed, state->size);
        ClearTyping(dlg);
        EndDialog(dlg, IDOK);
        return TRUE;
      }
      if (LOWORD(wParam) == IDCANCEL) {
        ClearTyping(dlg);
        EndDialog(dlg, IDCANCEL);
        return TRUE;
      }
      break;
    }
    default: break;
  }
  return FALSE;
}

}  // namespace

int EstHostAskPassword(const char* caption, char* typed, int size) {
  if (!typed || size <= 0) return 0;
  DialogTemplate t(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_CENTER, 180, 62, 4);
  t.Item(SS_LEFT, 8, 10, 164, 9, 0xFFFF, kStatic, L"Password:");
  t.Item(ES_PASSWORD | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 8, 22, 164, 13, IDC_EST_PASSWORD_TEXT, kEdit,
         L"");
  t.Item(BS_DEFPUSHBUTTON | WS_TABSTOP, 68, 42, 50, 14, IDOK, kButton, L"OK");
  t.Item(BS_PUSHBUTTON | WS_TABSTOP, 122, 42, 50, 14, IDCANCEL, kButton, L"Cancel");
  PromptState state = {caption, typed, size};
  INT_PTR result = DialogBoxIndirectParamA(GetModuleHandleA(nullptr), t.Get(), GetActiveWindow(), PasswordProc,
                                           reinterpret_cast<LPARAM>(&state));
  typed[size - 1] = '\0';
  return result == IDOK ? 1 : 0;
}

#else

int EstHostProgramPath(char* buf, int size) { return 0; }

int EstHostAskPassword(const char* caption, char* typed, int size) { return 0; }

#endif
