// The engine and shell services the estimate core calls.
//
// They are reached through one table so that the estimate core builds and runs on its own, on the
// build host as well as on Windows; the shell fills the table at start-up. An entry left null gives
// the safe answer noted beside it.
#ifndef NV_ESTIMATE_ESTENGINE_H
#define NV_ESTIMATE_ESTENGINE_H

struct EstEngineLink {
  // Resource library string `id` into `buf` (terminated, cut to size - 1); its length, 0 when the
  // string cannot be loaded. Null: every string is empty.
  int (*loadString)(int id, char* buf, int size);
  // Warning box with resource string `id`: task-modal, warning icon, one OK button, no owner,
  // caption "Norvane-Studio". Null: nothing is shown.
  void (*showWarning)(int id);
  // The unit-system switch of the global environment: 0 English, otherwise metric. Null: 0.
  int (*unitSystem)();
  // The engine's GetUnitFactor: display units per drawing unit (the inch). Null: 1.
  double (*unitFactor)();
  // The engine's GetUnitType. Null: 1.
  int (*unitType)();
  // Full path of the program file; its length, 0 on failure. Null: the host's own query
  // (GetModuleFileName on Windows).
  int (*programPath)(char* buf, int size);
  // The password prompt: dialog 6009 over the current document window with `caption`, one masked
  // text field (control 100) of `size` bytes, terminating zero included, typed into `typed`.
  // 1 when the user left it with OK, 0 otherwise. Null: a refusal (nobody can be asked).
  int (*askPassword)(const char* caption, char* typed, int size);
};

extern EstEngineLink gEstEngine;

// Callers use these; each applies the fallback of its entry.
int EstLoadString(int id, char* buf, int size);
void EstShowWarning(int id);
int EstUnitSystem();
double EstUnitFactor();
int EstUnitType();
int EstProgramPath(char* buf, int size);
int EstAskPassword(const char* caption, char* typed, int size);

// Host defaults behind the entries above (the program path from Win32 on Windows; refusals elsewhere).
int EstHostProgramPath(char* buf, int size);
int EstHostAskPassword(const char* caption, char* typed, int size);

// Resource strings and dialogs of the estimate core.
enum : int {
  IDS_EST_EMPTY_ROW = 22024,       // name of the empty row
  IDS_EST_NO_DATABASE = 22055,     // the price database is missing or damaged
  IDS_EST_DATABASE_FILE = 22105,   // file name of the price database
  IDS_EST_UNIT_NAMES = 22300,      // 22300-22313 linear unit display names
  IDS_EST_AREA_NAMES = 22350,      // 22350-22366 area unit display names
  IDS_EST_UNIT_CODES = 22400,      // 22400-22413 linear unit codes
  IDS_EST_AREA_CODES = 22450,      // 22450-22466 area unit codes
  IDD_EST_PASSWORD = 6009,
  IDC_EST_PASSWORD_TEXT = 100,
};

#endif
