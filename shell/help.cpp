// Help: the program's help file (made from shell/help at build time and kept beside the resource
// library) opened in the system's text viewer, Notepad, and the help of one command shown on its own.
#include "shell/help.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "commands/handlers.h"
#include "engine/common/common.h"
#include "engine/resources/cmdids.h"
#include "engine/resources/resids.h"
#include "palettes/toolpalette.h"

namespace {

PROCESS_INFORMATION gViewer{};

BOOL CALLBACK Forward(HWND w, LPARAM found) {
    if (!::IsWindowVisible(w)) return TRUE;
    ::SetForegroundWindow(w);
    *reinterpret_cast<bool*>(found) = true;
    return FALSE;
}

// The viewer started before, brought forward when it still runs.
bool RaiseViewer() {
    if (!gViewer.hProcess) return false;
    if (::WaitForSingleObject(gViewer.hProcess, 0) != WAIT_TIMEOUT) {
        NVCloseHelpViewer();
        return false;
    }
    bool found = false;
    ::EnumThreadWindows(gViewer.dwThreadId, Forward, reinterpret_cast<LPARAM>(&found));
    return found;
}

void Missing(const std::string& path) {
    char text[512] = "";
    GetResString(IDS_HELP_MISSING, text, sizeof text);
    NVMessageBox((std::string(text) + "\n" + path).c_str(), MB_OK | MB_ICONWARNING);
}

int OpenHelpFile() {
    std::string path = NVHelpFilePath();
    if (::GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES) {
        Missing(path);
        return 0;
    }
    if (RaiseViewer()) return 1;
    // The system's own viewer, by its full path.
    char windows[MAX_PATH] = "";
    ::GetWindowsDirectoryA(windows, sizeof windows);
    std::string viewer = std::string(windows) + "\\notepad.exe";
    std::string line = "\"" + viewer + "\" \"" + path + "\"";
    STARTUPINFOA si{};
    si.cb = sizeof si;
    if (!::CreateProcessA(viewer.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &gViewer)) {
        gViewer = PROCESS_INFORMATION{};
        Missing(viewer);
        return 0;
    }
    return 1;
}

// The command under the mouse: a tool button's, else the running command of the current drawing.
int CommandUnderCursor() {
    POINT p{};
    ::GetCursorPos(&p);
    HWND under = ::WindowFromPoint(p);
    for (HWND w = under; w; w = ::GetParent(w))
        if (auto* button = dynamic_cast<BitmapButton*>(TWindow::FromHandle(w))) return button->GetId();
    LocalEnv* env = CurrentEnv();
    if (!env) return 0;
    // Help itself is not what the user asks about.
    return env->currentCommand == CMD_CMDHELP ? env->defaultCommand : env->currentCommand;
}

}  // namespace

std::string NVHelpFilePath() {
    char module[MAX_PATH] = "";
    HINSTANCE res = GetResHInstance();
    if (!::GetModuleFileNameA(res, module, sizeof module)) ::GetModuleFileNameA(nullptr, module, sizeof module);
    std::string folder = module;
    size_t slash = folder.find_last_of('\\');
    folder = slash == std::string::npos ? "" : folder.substr(0, slash + 1);
    return folder + "norvane-help.txt";
}

std::string NVCommandHelpText(const std::string& helpFile, const std::string& indexFile, int command) {
    std::ifstream index(indexFile);
    int id = 0, start = 0, line = 0;
    while (index >> id >> line)
        if (id == command) {
            start = line;
            break;
        }
    if (start <= 0) return "";
    std::ifstream text(helpFile);
    std::string l, topic;
    for (int n = 1; std::getline(text, l); ++n) {
        if (!l.empty() && l.back() == '\r') l.pop_back();
        if (n < start) continue;
        // The next topic starts with a title over a line of "=".
        if (n > start + 1 && !l.empty() && l.find_first_not_of('=') == std::string::npos) {
            size_t cut = topic.rfind('\n', topic.size() - 2);
            topic.erase(cut == std::string::npos ? 0 : cut + 1);
            break;
        }
        topic += l + "\n";
    }
    while (!topic.empty() && (topic.back() == '\n' || topic.back() == ' ')) topic.pop_back();
    return topic;
}

void NVCloseHelpViewer() {
    if (gViewer.hThread) ::CloseHandle(gViewer.hThread);
    if (gViewer.hProcess) ::CloseHandle(gViewer.hProcess);
    gViewer = PROCESS_INFORMATION{};
}

DWORD NVHelpViewerProcess() { return RaiseViewer() || gViewer.hProcess ? gViewer.dwProcessId : 0; }

int HF_NorvaHelp(FuncStatus* status, void*) {
    OpenHelpFile();
    if (status) status->status = FS_DONE;
    return 1;
}

int HF_HelpHelp(FuncStatus* status, void*) {
    // The help file starts with how to use it.
    OpenHelpFile();
    if (status) status->status = FS_DONE;
    return 1;
}

int HF_CmdHelp(FuncStatus* status, void*) {
    std::string file = NVHelpFilePath();
    std::string index = file.substr(0, file.size() - 3) + "idx";
    int command = CommandUnderCursor();
    std::string topic = NVCommandHelpText(file, index, command);
    if (topic.empty()) topic = NVCommandHelpText(file, index, CMD_NORVAHELP);
    if (topic.empty()) Missing(file);
    else NVMessageBox(topic.c_str(), MB_OK | MB_ICONINFORMATION);
    if (status) status->status = FS_DONE;
    return 1;
}
