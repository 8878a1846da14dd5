// The link to the output queue program, Runwell (rw.exe in the program folder): one DDE conversation
// with its service, opened on demand. The queue is started minimised by its full path from the
// program folder when it does not answer, and never looked for on the search path. Every call that
// finds the queue gone tries to reach it once more; what cannot be done is reported to the user
// (resource strings NV_STR_QUEUE_...) or answered as a failure, never waited for without end.
#pragma once
#include <windows.h>
#include <map>
#include <string>
#include "engine/common/cutrecords.h"

class TDDEObject {
public:
    // 1: the queue runs on this computer; 0: on another; -1: it cannot be reached.
    int IsLocalJX();
    // The queue's computer name (at most 31 characters), empty when it cannot be reached.
    void GetConnectionName(char* name);
    // Drops the queue's preview of the last job.
    void DeletePreview();
    // 0 ends the conversation, 1 also the link's names.
    void TDDEDisconnect(int what);

    // Opens the conversation (starting the queue when start is set); true when it stands.
    bool Connect(bool start);
    bool Connected() const { return Conversation != nullptr; }
    // Transactions; false when the queue refused or did not answer (the conversation is then
    // dropped when the queue is gone).
    bool Request(const std::string& item, std::string* answer);
    bool Execute(const std::string& command);
    bool Poke(const char* item, const void* data, DWORD size);
    // Why the queue refused the last job (its own words).
    std::string LastError();
    // Milliseconds a transaction may take.
    DWORD Timeout = 15000;

private:
    bool Transaction(UINT type, const char* item, const void* data, DWORD size, std::string* answer);
    HSZ ItemHandle(const std::string& item);
    void TakeLateAck();
    int AnswersAcked = -1;  // -1 not known yet, 0 answers come without an acknowledgement, 1 with one
    void FreeItems();
    std::map<std::string, HSZ> Items;
    HCONV Conversation = nullptr;
    HSZ Service = nullptr, Topic = nullptr;
    UINT JobFormat = 0;
};

// The queue link object (created on first use).
TDDEObject* gDDEPtr();
// Starts the link; 1 when the engine's DDE instance is ready.
int NVInitDDE(HINSTANCE instance);

// Opens the link for cut and plot (kind 1) or plot mode (0), starting the queue when needed; 0 when it
// cannot be opened (the user was told).
int CheckAndConnectRW(HWND owner, int kind);
// Whether the queue's port may be used by this program (it then holds the port); the user is told when not.
int OKToUsePort();
int HasOwnership();
void KeepOwnership();
// Opens the queue's own set-up window.
void QueueSetup(int which);
bool GetSetupNameListLen(short* length);
// The set-up names, each ended by ';', cut to size - 1 characters and terminated.
void GetSetupNameList(char* buffer, int size);
// The set-up as an OutputSetupRecord (buffer of at least 224 bytes); false when the queue has none.
bool GetSetupRecordByName(const char* name, void* buffer);
// The port code of the set-up (7 the file port), also stored in *port; -1 when the queue has none.
short GetSetupNameandPort(const char* name, short* port);
void SetActiveSetup(const char* name);
void UpdatePlotterName(const char* name);
// Lets the user choose one of the queue's set-ups; non-zero with the name in buffer (64 characters).
int GetSetupName(HWND owner, char* buffer, int flags);

// The device macros of a set-up as a popup menu: item 0 "None", then the macros, with the
// identifiers 0x3000 + position; the chosen position is kept in the macro-list record.
#pragma pack(push, 2)
struct MacroListRecord {
    short count;         // 0: items in the menu
    short reserved2[2];
    short macroIndex;    // 6: the chosen position
    short reserved8[2];
    short macroIndex2;   // 12: the second macro's position (-1: none)
    short reserved14[2];
};
#pragma pack(pop)
static_assert(sizeof(MacroListRecord) == 18, "the macro list is an 18-byte record");
enum : UINT { NV_MACRO_COMMAND_FIRST = 0x3000 };
void InitMacros(MacroListRecord* list);
void ReadMacros(MacroListRecord* list, HMENU menu, short position, const char* setupName);
void HandleMacroMenu(MacroListRecord* list, HMENU menu, int position);

// The device's pen for the interactive set-ups: claim, move (inches on the media), give back.
int InitInteractive(const char* name);
void InteractivePenMove(const char* name, double x, double y);
void ReleaseInteractive(const char* name);
// The loaded media's length and width from the device; non-zero when it answered (else the values stay).
int GetPageSize(const char* name, double* length, double* width);
// Lets the device trace the rectangle with its head.
void ShowMe(const char* name, double length, double width, double x, double y);

// Stop requests of a running transfer: 1 asks the transfer to stop between chunks, 0 clears it.
void SetCutStatus(int status);
// Non-zero when a stop was asked for, so that what the queue received must be dropped.
int CutStatusIdle();
// Stops what the queue still writes of this program's last job.
void AbortSendFile(short port);
// Whether a queue on another computer may be chosen (never, on this system).
int IsNetworked();
// Non-zero when the named program of ours is in the program folder, so that it can be started.
int NVGetModuleHandle(const char* program);
// Starts the queue program minimised (show command) by its full path; true when it started.
bool NVStartQueueProgram(int show);

// This computer's name (at most 15 characters).
const char* GetMyComputerName();
