/*
 * Passes questions and commands to a separate queue program as a DDE client and turns its text
 * answers into records, numbers and menus. The free functions build an item or a tab-separated
 * command and send it over one shared link, where Request, Execute and Poke meet in Transaction.
 * Transaction joins a running queue but does not start one; callers that need it running use
 * Connect(true) first. A lost queue's conversation is dropped, so a later call can connect again
 * and callers can tell the loss from a refusal.
 */
#include "engine/common/queuelink.h"
#include "engine/common/files.h"
#include "engine/common/messages.h"
#include "engine/common/queueproto.h"
#include "engine/common/resmodule.h"
#include "engine/common/startup.h"
#include "engine/resources/resids.h"
#include <ddeml.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
TDDEObject* gLink = nullptr;
int gStopRequested = 0;
DWORD gOwnInstance = 0;

// DDEML requires a callback, but this side only asks and waits for synchronous replies, so there
// is nothing to answer.
HDDEDATA CALLBACK LinkCallback(UINT, UINT, HCONV, HSZ, HSZ, HDDEDATA, ULONG_PTR, ULONG_PTR) { return nullptr; }

DWORD Instance() {
    if (DWORD i = NVDDEInstance()) return i;
    // Before the start-up made the engine's instance (tests, helpers): one of the link's own.
    if (!gOwnInstance) ::DdeInitializeA(&gOwnInstance, LinkCallback, APPCMD_CLIENTONLY, 0);
    return gOwnInstance;
}

std::string QueueProgramPath() {
    std::string folder = GetWorkingPath();
    if (!folder.empty() && folder.back() != '\\' && folder.back() != '/') folder += '\\';
    return folder + kQueueProgramFile;
}

void Tell(int id, const char* argument = nullptr) {
    char format[512] = "", text[1024] = "";
    GetResString(id, format, sizeof format);
    std::snprintf(text, sizeof text, format, argument ? argument : "");
    NVMessageBox(text, MB_OK | MB_ICONWARNING | MB_TASKMODAL);
}

// Names travel in tab-separated commands: one with a tab or a line break is none the queue can have.
bool NameOk(const char* name) { return name && QueueNameOk(name); }

std::string Field(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.10g", v);
    return buf;
}
}  // namespace

TDDEObject* gDDEPtr() {
    if (!gLink) gLink = new TDDEObject;
    return gLink;
}

int NVInitDDE(HINSTANCE) {
    gDDEPtr();
    return Instance() != 0;
}

// Keeps a live conversation, else tries a running queue, and only with start set launches the
// program and tries again.
bool TDDEObject::Connect(bool start) {
    DWORD inst = Instance();
    if (!inst) return false;
    if (Conversation) {
        // A conversation whose queue went away is dropped here.
        CONVINFO info{};
        info.cb = sizeof info;
        if (::DdeQueryConvInfo(Conversation, QID_SYNC, &info) && (info.wStatus & ST_CONNECTED)) return true;
        ::DdeDisconnect(Conversation);
        Conversation = nullptr;
    }
    // The handles outlive a lost conversation and serve the next one; TDDEDisconnect(1) clears
    // them, and they are made anew here.
    if (!Service) Service = ::DdeCreateStringHandleA(inst, kQueueService, CP_WINANSI);
    if (!Topic) Topic = ::DdeCreateStringHandleA(inst, kQueueTopic, CP_WINANSI);
    if (!JobFormat) JobFormat = ::RegisterClipboardFormatA("Runwell Job");
    Conversation = ::DdeConnect(inst, Service, Topic, nullptr);
    if (Conversation || !start) return Conversation != nullptr;
    if (!NVStartQueueProgram(SW_SHOWMINNOACTIVE)) return false;
    // The queue registers its service once its window stands: a few seconds at the most.
    for (int i = 0; i < 100 && !Conversation; ++i) {
        ::Sleep(100);
        // Up to 100 tries, each after a 100 ms sleep, make about ten seconds of sleeping at most,
        // with the calling thread blocked meanwhile.
        Conversation = ::DdeConnect(inst, Service, Topic, nullptr);
    }
    return Conversation != nullptr;
}

// answer may be null except for XTYP_REQUEST, which writes through it; on failure it is left
// untouched.
bool TDDEObject::Transaction(UINT type, const char* item, const void* data, DWORD size, std::string* answer) {
    if (!Connect(false)) return false;
    DWORD inst = Instance();
    HSZ hsz = item ? ItemHandle(item) : nullptr;
    DWORD result = 0;
    UINT format = type == XTYP_POKE ? JobFormat : (type == XTYP_EXECUTE ? 0 : CF_TEXT);
    HDDEDATA d = ::DdeClientTransaction(static_cast<LPBYTE>(const_cast<void*>(data)), size, Conversation, hsz, format,
                                        type, Timeout, &result);
    if (!d) {
        UINT error = ::DdeGetLastError(inst);
        // Refused is an answer; anything else means the queue is gone or hung.
        if (error != DMLERR_NOTPROCESSED && error != DMLERR_NO_ERROR) {
            ::DdeDisconnect(Conversation);
            Conversation = nullptr;
        }
        return false;
    }
    if (type == XTYP_REQUEST) {
        // The first call, with no buffer, gives the size. Text data can carry its terminator, so
        // zeros at the end are stripped after copying; otherwise a comparison such as the one in
        // HasOwnership would fail.
        DWORD n = ::DdeGetData(d, nullptr, 0, 0);
        answer->assign(n, '\0');
        if (n) ::DdeGetData(d, reinterpret_cast<LPBYTE>(&(*answer)[0]), n, 0);
        while (!answer->empty() && answer->back() == '\0') answer->pop_back();
        ::DdeFreeDataHandle(d);
        TakeLateAck();
    }
    // For execute and poke d is only a success flag, not a data handle, so nothing is freed.
    return true;
}

void TDDEObject::TakeLateAck() {
    // Some DDE systems acknowledge an answer after sending it. Left in the queue, that acknowledgement
    // would be taken for the reply to the next transaction, so it is waited for and handled here; once
    // the first answer came without one, no answer is waited on.
    if (AnswersAcked == 0) return;
    CONVINFO info{};
    info.cb = sizeof info;
    if (!::DdeQueryConvInfo(Conversation, QID_SYNC, &info) || !info.hwnd) return;
    DWORD start = ::GetTickCount();
    for (;;) {
        MSG m;
        if (::PeekMessageA(&m, info.hwnd, WM_DDE_ACK, WM_DDE_ACK, PM_REMOVE)) {
            ::DispatchMessageA(&m);
            AnswersAcked = 1;
            return;
        }
        // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is
        // 32 ms. Waiting only for what is left keeps the total near 200 ms even when other
        // messages wake it.
        DWORD waited = ::GetTickCount() - start;
        if (waited >= 200) break;
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 200 - waited, QS_POSTMESSAGE);
    }
    // Only the undecided negative state becomes 0. Once an acknowledgement has been seen the 1
    // stays, so a single answer without one does not end the waiting for later answers.
    if (AnswersAcked < 0) AnswersAcked = 0;
}

HSZ TDDEObject::ItemHandle(const std::string& item) {
    // The answer names its item, and the link matches it by handle: an item's handle lives as long as
    // the link, or a reply could meet a handle made anew for the next question.
    auto it = Items.find(item);
    if (it != Items.end()) return it->second;
    // Items can include setup names and so vary; past 256 entries the whole cache is freed.
    // Transaction takes its handle before sending, so its own question is not yet open then.
    if (Items.size() > 256) FreeItems();
    return Items[item] = ::DdeCreateStringHandleA(Instance(), item.c_str(), CP_WINANSI);
}

void TDDEObject::FreeItems() {
    for (auto& i : Items) ::DdeFreeStringHandle(Instance(), i.second);
    Items.clear();
}

bool TDDEObject::Request(const std::string& item, std::string* answer) {
    return Transaction(XTYP_REQUEST, item.c_str(), nullptr, 0, answer);
}

bool TDDEObject::Execute(const std::string& command) {
    return Transaction(XTYP_EXECUTE, nullptr, command.c_str(), static_cast<DWORD>(command.size() + 1), nullptr);
}

bool TDDEObject::Poke(const char* item, const void* data, DWORD size) {
    return Transaction(XTYP_POKE, item, data, size, nullptr);
}

std::string TDDEObject::LastError() {
    std::string why;
    Request("LastError", &why);
    return why;
}

// 1 when the queue names this computer, ignoring case, 0 when it names another, -1 when it cannot
// be asked.
int TDDEObject::IsLocalJX() {
    std::string where;
    if (!Connect(false) || !Request("Where", &where)) return -1;
    return _stricmp(where.c_str(), GetMyComputerName()) == 0 ? 1 : 0;
}

void TDDEObject::GetConnectionName(char* name) {
    std::string where;
    if (!Connect(false) || !Request("Where", &where)) where.clear();
    NVCopyField(name, 32, where.c_str());
}

void TDDEObject::DeletePreview() {
    // Execute alone would try to connect; the test keeps this from opening a conversation just to
    // delete a preview.
    if (Connected()) Execute("DeletePreview");
}

void TDDEObject::TDDEDisconnect(int what) {
    if (Conversation) ::DdeDisconnect(Conversation);
    Conversation = nullptr;
    // Other values of what keep the string handles for the next Connect; 1 gives them back as
    // well.
    if (what == 1) {
        DWORD inst = Instance();
        if (Service) ::DdeFreeStringHandle(inst, Service);
        if (Topic) ::DdeFreeStringHandle(inst, Topic);
        Service = Topic = nullptr;
        FreeItems();
    }
}

// True means the process was created, not that it answers DDE yet; Connect therefore goes on
// trying.
bool NVStartQueueProgram(int show) {
    std::string path = QueueProgramPath();
    if (::GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES) return false;
    STARTUPINFOA si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESHOWWINDOW;
    si.wShowWindow = static_cast<WORD>(show);
    PROCESS_INFORMATION pi{};
    std::string command = "\"" + path + "\"";
    // The full path as the program to run: nothing is looked for on the search path.
    if (!::CreateProcessA(path.c_str(), &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
        return false;
    ::WaitForInputIdle(pi.hProcess, 10000);
    ::CloseHandle(pi.hThread);
    ::CloseHandle(pi.hProcess);
    return true;
}

// Despite the name no handle comes back, only 1 when the file is in the working folder. A name
// with a separator or colon is refused, so it stays a plain file name there.
int NVGetModuleHandle(const char* program) {
    if (!program || std::strpbrk(program, "\\/:")) return 0;
    std::string path = GetWorkingPath();
    if (!path.empty() && path.back() != '\\') path += '\\';
    return ::GetFileAttributesA((path + program).c_str()) != INVALID_FILE_ATTRIBUTES;
}

int CheckAndConnectRW(HWND, int) {
    if (gDDEPtr()->Connect(true)) return 1;
    // Connect gives one failure for both cases, so the file is looked for again to choose the
    // message.
    Tell(::GetFileAttributesA(QueueProgramPath().c_str()) == INVALID_FILE_ATTRIBUTES ? NV_STR_QUEUE_MISSING
                                                                              : NV_STR_QUEUE_NOT_STARTED);
    return 0;
}

int OKToUsePort() {
    TDDEObject* link = gDDEPtr();
    if (!link->Connect(true)) {
        Tell(NV_STR_QUEUE_NOT_STARTED);
        return 0;
    }
    if (link->Execute("Own")) return 1;
    // Transaction keeps the conversation on a refusal and drops it when the queue is gone, so
    // Connected tells a busy port from a lost queue.
    if (!link->Connected()) Tell(NV_STR_QUEUE_GONE);
    else Tell(NV_STR_QUEUE_PORT_BUSY);
    return 0;
}

int HasOwnership() {
    std::string owner;
    return gDDEPtr()->Request("Owner", &owner) && owner == "1";
}

void KeepOwnership() {
    if (gDDEPtr()->Connect(true)) gDDEPtr()->Execute("KeepOwnership");
}

void QueueSetup(int) { gDDEPtr()->Execute("ShowSetup"); }

// The count leaves out the terminator and stops at 32000 to fit a short: a list of 40000
// characters reports 32000.
bool GetSetupNameListLen(short* length) {
    std::string list;
    if (!gDDEPtr()->Request("SetupList", &list)) return false;
    *length = static_cast<short>(list.size() > 32000 ? 32000 : list.size());
    return true;
}

void GetSetupNameList(char* buffer, int size) {
    std::string list;
    if (size <= 0) return;
    if (!gDDEPtr()->Request("SetupList", &list)) list.clear();
    NVCopyField(buffer, static_cast<size_t>(size), list.c_str());
}

// buffer must be an OutputSetupRecord; it is written only after the name check, the request and
// the parsing have succeeded.
bool GetSetupRecordByName(const char* name, void* buffer) {
    std::string text;
    QueueSetupInfo s;
    if (!NameOk(name) || !gDDEPtr()->Request(std::string("Setup\t") + name, &text) || !ParseQueueSetup(text, &s))
        return false;
    QueueSetupToRecord(s, static_cast<OutputSetupRecord*>(buffer));
    return true;
}

short GetSetupNameandPort(const char* name, short* port) {
    OutputSetupRecord r;
    short code = GetSetupRecordByName(name, &r) ? r.portCode : -1;
    if (port) *port = code;
    return code;
}

void SetActiveSetup(const char* name) {
    if (NameOk(name)) gDDEPtr()->Execute(std::string("SetActive\t") + name);
}

void UpdatePlotterName(const char* name) {
    if (NameOk(name)) gDDEPtr()->Execute(std::string("UpdateName\t") + name);
}

void InitMacros(MacroListRecord* list) {
    std::memset(list, 0, sizeof *list);
    list->macroIndex2 = -1;
}

// Rebuilds the menu with the no-macro entry at position 0, so the first macro stands at 1. With
// three macros the commands run from NV_MACRO_COMMAND_FIRST to that plus 3, and count is 4. A
// failed request leaves only the first entry.
void ReadMacros(MacroListRecord* list, HMENU menu, short position, const char* setupName) {
    while (::GetMenuItemCount(menu) > 0) ::DeleteMenu(menu, 0, MF_BYPOSITION);
    std::string names;
    if (!NameOk(setupName) || !gDDEPtr()->Request(std::string("Macros\t") + setupName, &names)) names.clear();
    std::vector<std::string> macros = SplitQueueNames(names);
    char none[64] = "None";
    GetResString(NV_STR_MACRO_NONE, none, sizeof none);
    ::AppendMenuA(menu, MF_STRING, NV_MACRO_COMMAND_FIRST, none);
    for (size_t i = 0; i < macros.size(); ++i)
        ::AppendMenuA(menu, MF_STRING, NV_MACRO_COMMAND_FIRST + 1 + i, macros[i].c_str());
    list->count = static_cast<short>(macros.size() + 1);
    // count has to be set before this, since HandleMacroMenu checks the position against it; a
    // position out of range falls back to the first entry.
    HandleMacroMenu(list, menu, position >= 0 && position < list->count ? position : 0);
}

void HandleMacroMenu(MacroListRecord* list, HMENU menu, int position) {
    if (position < 0 || position >= list->count) return;
    list->macroIndex = static_cast<short>(position);
    for (int i = 0; i < list->count; ++i)
        ::CheckMenuItem(menu, static_cast<UINT>(i), MF_BYPOSITION | (i == position ? MF_CHECKED : MF_UNCHECKED));
}

// Of the three pen calls only this one reports whether the queue took the command; the move and
// the release drop the result.
int InitInteractive(const char* name) {
    return NameOk(name) && gDDEPtr()->Execute(std::string("PenInit\t") + name);
}

void InteractivePenMove(const char* name, double x, double y) {
    if (NameOk(name)) gDDEPtr()->Execute(std::string("PenMove\t") + name + "\t" + Field(x) + "\t" + Field(y));
}

void ReleaseInteractive(const char* name) {
    if (NameOk(name)) gDDEPtr()->Execute(std::string("PenRelease\t") + name);
}

// An answer of 36 24 gives length 36 and width 24. Anything short of two numbers above zero, nan
// included, returns 0 with both outputs untouched.
int GetPageSize(const char* name, double* length, double* width) {
    std::string answer;
    double l = 0, w = 0;
    if (!NameOk(name) || !gDDEPtr()->Request(std::string("PageSize\t") + name, &answer) ||
        std::sscanf(answer.c_str(), "%lf %lf", &l, &w) != 2 || !(l > 0) || !(w > 0))
        return 0;
    *length = l;
    *width = w;
    return 1;
}

void ShowMe(const char* name, double length, double width, double x, double y) {
    if (NameOk(name))
        gDDEPtr()->Execute(std::string("ShowMe\t") + name + "\t" + Field(length) + "\t" + Field(width) + "\t" +
                           Field(x) + "\t" + Field(y));
}

// Only a status of exactly 1 requests the stop; other values clear it.
void SetCutStatus(int status) { gStopRequested = status == 1; }
int CutStatusIdle() { return gStopRequested; }

void AbortSendFile(short) {
    if (gDDEPtr()->Connected()) gDDEPtr()->Execute("JobAbort");
}

int IsNetworked() { return 0; }

const char* GetMyComputerName() {
    static char name[MAX_COMPUTERNAME_LENGTH + 1] = "";
    if (!name[0]) {
        // The size counts the terminator. On failure the name stays empty, so the next call asks
        // the system again.
        DWORD n = sizeof name;
        if (!::GetComputerNameA(name, &n)) name[0] = '\0';
    }
    return name;
}

namespace {
// Carries the list into the dialog and the choice out; names points to the caller's local list,
// which stands until the modal dialog ends.
struct SetupChoice {
    std::vector<std::string>* names;
    std::string chosen;
};
INT_PTR CALLBACK ChooseSetupProc(HWND d, UINT m, WPARAM wp, LPARAM lp) {
    // Messages before WM_INITDIALOG find null here; the pointer comes with that message and is
    // kept in the dialog's user slot.
    SetupChoice* c = reinterpret_cast<SetupChoice*>(::GetWindowLongPtrA(d, DWLP_USER));
    if (m == WM_INITDIALOG) {
        ::SetWindowLongPtrA(d, DWLP_USER, lp);
        c = reinterpret_cast<SetupChoice*>(lp);
        for (const std::string& n : *c->names) ::SendDlgItemMessageA(d, 600, LB_ADDSTRING, 0, (LPARAM)n.c_str());
        ::SendDlgItemMessageA(d, 600, LB_SETCURSEL, 0, 0);
        return TRUE;
    }
    if (m == WM_COMMAND && (LOWORD(wp) == IDOK || (LOWORD(wp) == 600 && HIWORD(wp) == LBN_DBLCLK))) {
        // The row number indexes names directly, so the list box must keep the order of adding; a
        // sorting style would pick the wrong name. With no row selected the result is negative and
        // the dialog ends as cancelled.
        int sel = static_cast<int>(::SendDlgItemMessageA(d, 600, LB_GETCURSEL, 0, 0));
        if (sel >= 0) c->chosen = (*c->names)[sel];
        ::EndDialog(d, sel >= 0 ? IDOK : IDCANCEL);
        return TRUE;
    }
    if (m == WM_COMMAND && LOWORD(wp) == IDCANCEL) {
        ::EndDialog(d, IDCANCEL);
        return TRUE;
    }
    return FALSE;
}
}  // namespace

// Returns 0 alike for no answer, no setups and a cancelled dialog, leaving buffer alone; otherwise
// buffer needs room for 64 characters.
int GetSetupName(HWND owner, char* buffer, int) {
    std::string list;
    if (!gDDEPtr()->Request("SetupList", &list)) return 0;
    std::vector<std::string> names = SplitQueueNames(list);
    if (names.empty()) return 0;
    SetupChoice choice{&names, {}};
    INT_PTR r = ::DialogBoxParamA(GetResHInstance(), MAKEINTRESOURCEA(IDD_CHOOSE_SETUP), owner, ChooseSetupProc,
                                  reinterpret_cast<LPARAM>(&choice));
    if (r != IDOK || choice.chosen.empty()) return 0;
    NVCopyField(buffer, 64, choice.chosen.c_str());
    return 1;
}
