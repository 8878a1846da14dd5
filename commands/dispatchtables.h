// The dispatchers' tables as data: which handler each command identifier names. The dispatchers do
// their own steps around the calls (cursors, default commands, sub-kinds, refusals); the tables only
// say what is called. Tests read the tables and route the calls through a recording hook.
#pragma once
#include <span>

struct FuncStatus;

using HFHandler = int (*)(FuncStatus* status, void* record);
using HDHHandler = int (*)(void* record);
using HDHHandler16 = short (*)(void* record);

// One parameter dialog; exactly one of the two is set (some dialogs answer a 16-bit result).
struct HDHRow {
    short id;
    HDHHandler fn;
    HDHHandler16 fn16;
};

// One handler for the identifiers first to last. A row of the command dispatcher without a handler is
// carried out by the dispatcher itself (new, open, the document switch).
struct HFRow {
    short first, last;
    HFHandler fn;
};

// A transparent command; an early row skips the check-mark and text-style step after the handler.
struct CallableRow {
    short first, last;
    HFHandler fn;
    bool early;
};

std::span<const HDHRow> HDHRows();
std::span<const HFRow> HFRows();
std::span<const CallableRow> CallableRows();
// The row of id, or null when the table has none.
const HDHRow* FindHDHRow(short id);
const HFRow* FindHFRow(short id);
const CallableRow* FindCallableRow(short id);

// Fixed records of the parameter block that some rows pass in place of the command's own record.
enum : int {
    NV_MERGE_OBJECTS_OFFSET = 1526,   // the combine record of CMD_MERGEOBJECTS and its kinds
    NV_APPLY_LENGTH_OFFSET = 5108,    // CMD_APPLYLENGTH's record, taken by the curve sketch tool
    NV_APPLY_ANGLE_OFFSET = 5122,     // CMD_APPLYANGLE's record
};

// Test seam: while hooks are set, each handler call of the dispatchers goes to the hook instead of the
// handler (the hook may call the handler itself). Null members call the handlers directly.
struct DispatchHooks {
    int (*dialog)(const HDHRow& row, void* record);
    int (*command)(HFHandler handler, FuncStatus* status, void* record);
};
void SetDispatchHooks(const DispatchHooks* hooks);

// Calls a handler, through the hooks when set.
int CallHDH(const HDHRow& row, void* record);
int CallHF(HFHandler handler, FuncStatus* status, void* record);
