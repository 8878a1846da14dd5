// Plays the user in the modal dialogs a test opens on its own thread. Each step runs once, in order, on
// the first visible and enabled dialog of the thread whose caption matches (any caption when empty),
// from a thread timer that fires inside the dialog's modal loop. A dialog still open when every step
// has run is cancelled after a while, so that a test that goes wrong fails instead of hanging.
#pragma once
#include <windows.h>
#include <functional>
#include <string>
#include <vector>

namespace nvtest {

class DialogUser {
public:
    DialogUser();
    ~DialogUser();
    DialogUser(const DialogUser&) = delete;
    DialogUser& operator=(const DialogUser&) = delete;

    DialogUser& Then(const std::string& caption, std::function<void(HWND)> step);
    // Steps not run yet.
    size_t Left() const { return Steps.size() - Next; }
    // Captions of the dialogs the steps ran on, in order; and dialogs cancelled for lack of a step.
    std::vector<std::string> Worked;
    int Cancelled = 0;

private:
    struct Step {
        std::string caption;
        std::function<void(HWND)> run;
    };
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD);
    void OnTick();
    std::vector<Step> Steps;
    size_t Next = 0;
    int IdleTicks = 0;
    UINT_PTR Timer = 0;
};

// Control helpers for the steps.
void SetText(HWND dialog, int id, const char* text);
std::string Text(HWND dialog, int id);
// Clicks a button (WM_COMMAND BN_CLICKED, posted: the dialog acts on it in its own loop).
void Press(HWND dialog, int id);
bool IsShown(HWND dialog, int id);

// For a program running on another thread or in another process: waits up to ms for a visible
// dialog with the caption, shown by that process (and that thread when thread is not 0); null when
// none came.
HWND WaitForDialogOf(DWORD process, DWORD thread, const char* caption, int ms);

}  // namespace nvtest
