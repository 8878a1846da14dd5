// Host defaults of the estimate's engine link: the program file's path, and a password prompt that
// refuses. On Windows the path is plain Win32; elsewhere (tests on the build host) it is unknown.
#include "estimate/estengine.h"

#ifdef _WIN32
#include <windows.h>

int EstHostProgramPath(char* buf, int size) {
  if (!buf || size <= 0) return 0;
  DWORD n = GetModuleFileNameA(nullptr, buf, static_cast<DWORD>(size));
  // A full buffer means the path was cut.
  return n == 0 || n >= static_cast<DWORD>(size) ? 0 : static_cast<int>(n);
}

// The prompt is the program's dialog 6009 (NVLinkEstimatePasswordPrompt); without it nobody can be
// asked, which refuses the database.
int EstHostAskPassword(const char*, char* typed, int size) {
  if (typed && size > 0) typed[0] = '\0';
  return 0;
}

#else

int EstHostProgramPath(char* buf, int size) { return 0; }

int EstHostAskPassword(const char* caption, char* typed, int size) { return 0; }

#endif
