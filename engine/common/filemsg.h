// Messages of the file code (readers, writers, loading and saving): a resource string by number, used
// as a printf format, or a text of the caller's, in a box with the program's caption
// "Norvane-Studio". Without an owner the box is task-modal. Tests install a hook that sees every
// message and answers it instead of a box.
#pragma once
#include <windows.h>
#include <string>
#include <vector>

extern const char kNVFileMessageCaption[];

// The text of resource string id formatted with the arguments; "(message id)" when the library has
// no such string.
std::string NVFormatResString(int id, ...);
// Shows the text; returns the button pressed.
int NVFileMessageBox(const std::string& text, UINT style, HWND owner = nullptr);
// Resource string id as a format with the arguments.
int NVFileMessage(UINT style, int id, ...);

struct NVFileMessageSeen {
    std::string text;
    UINT style = 0;
};
// Returns the button the user would have pressed.
using NVFileMessageHook = int (*)(const NVFileMessageSeen& message, void* data);
void NVSetFileMessageHook(NVFileMessageHook hook, void* data);

// Records every message while it lives and answers from a queue (IDOK, or IDYES for Yes/No boxes,
// once the queue is empty).
class NVFileMessageRecorder {
public:
    NVFileMessageRecorder();
    ~NVFileMessageRecorder();
    NVFileMessageRecorder(const NVFileMessageRecorder&) = delete;
    NVFileMessageRecorder& operator=(const NVFileMessageRecorder&) = delete;
    std::vector<NVFileMessageSeen> Seen;
    std::vector<int> Answers;  // taken from the front

private:
    static int Hook(const NVFileMessageSeen& m, void* data);
    NVFileMessageHook prevHook_;
    void* prevData_;
};
