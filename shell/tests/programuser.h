// Plays the user at the whole program running on the test's own thread. The steps run from a thread
// timer, which fires only when the thread's queue holds nothing else: each step therefore runs once
// the program has handled every message posted before it, in whichever loop the program is (the main
// loop, a command's wait for a point, a modal dialog). Steps post real window messages, as the user's
// hand would produce them, and look at what the program did.
#pragma once
#include <windows.h>
#include <functional>
#include <string>
#include <vector>

namespace nvtest {

class ProgramUser {
public:
    ProgramUser();
    ~ProgramUser();
    ProgramUser(const ProgramUser&) = delete;
    ProgramUser& operator=(const ProgramUser&) = delete;

    // A step that runs once.
    ProgramUser& Do(std::function<void()> step);
    // A step that is tried at every tick until it says true; the test fails when it never does.
    ProgramUser& Until(std::function<bool()> step, const std::string& what);

    // The last step closes the program itself (and answers what closing asks): the user does not
    // close it after the steps.
    ProgramUser& ClosedByTheSteps() {
        ClosesItself = true;
        return *this;
    }

    // Starts the program on this thread (a new untitled drawing, preferences from the scratch file)
    // and returns its exit status once the steps have run and the program was closed. A step that
    // waits in vain ends the run early. When the program is stuck (no idle moment for a minute, or
    // still running a minute after the last), the process is ended.
    int Run(const std::string& preferenceFile);

    // Ticks of the last Until, to tell a slow program from a stuck one.
    int WaitedTicks = 0;

private:
    struct Step {
        std::function<bool()> run;
        std::string what;
    };
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD);
    void OnTick();
    void Finish();
    std::vector<Step> Steps;
    size_t Next = 0;
    bool Busy = false;
    bool Finished = false;
    bool ClosesItself = false;
    int Ticks = 0;
    UINT_PTR Timer = 0;
};

// True while a dialog of this thread is on the screen (the program waits in its modal loop).
bool DialogOpen();
// The program's frame window; null before it exists.
HWND ProgramFrame();

// Mouse messages as the drawing window gets them (client pixels; keys: MK_SHIFT, MK_CONTROL).
void PostMouse(HWND view, UINT message, int x, int y, WPARAM keys);
// A press at a, moves in steps of at most 4 pixels to b, the release at b; keys held all along.
void PostDrag(HWND view, POINT a, POINT b, WPARAM keys = 0);
void PostClick(HWND view, POINT p, WPARAM keys = 0);
void PostKey(HWND window, int virtualKey);

}  // namespace nvtest
