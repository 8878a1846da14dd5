// Keeps one test from holding the whole run. Started by every test executable's main, it looks at the
// process's windows from a thread of its own:
// - a modal dialog or message box that stays up unanswered is reported as the running test's failure,
//   with its caption and text, and then closed (Cancel, then a close; the run ends when even that
//   fails);
// - a test that runs far longer than any test should ends the run, naming the test and the windows it
//   had open.
// What happens in the log says which test it was and why, where a hang would only say "timeout".
#pragma once
#include <windows.h>
#include <string>

namespace nvtest {

void StartWatchdog();

// How long a modal dialog may stay up without an answer before it counts as nobody's (a test of the
// watchdog itself shortens it); the previous value.
DWORD SetUnansweredDialogMs(DWORD ms);

// The caption and every text of a dialog's controls, for a report.
std::string DescribeDialog(HWND dialog);

}  // namespace nvtest
