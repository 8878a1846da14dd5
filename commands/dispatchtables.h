// The dispatchers' tables as data: which handler each command identifier names, and the small steps
// the dispatchers take around a call (the cursor, a sub-kind written into the record, the record the
// handler gets, the colour layer kept, a refusal). Steps that need more than a column stay in the
// dispatchers' code. Tests read the tables and route the calls through a recording hook.
#pragma once
#include <span>

struct FuncStatus;
struct LocalEnv;

using HFHandler = int (*)(FuncStatus* status, void* record);
using HDHHandler = int (*)(void* record);
using HDHHandler16 = short (*)(void* record);

// One parameter dialog; exactly one of the two is set (some dialogs answer a 16-bit result).
struct HDHRow {
    short id;
    HDHHandler fn;
    HDHHandler16 fn16;
};

// A sub-kind that several identifiers of one row give their shared handler: the record's 16-bit word
// at byte `at` becomes `first` for the row's first identifier, one more for each next one.
struct RowKind {
    short at = 0;  // 0: no sub-kind
    short first = 0;
};

// Cursor of a command row: a slot of the cursor array (CURS_...), or one of these.
enum : signed char {
    ROW_NO_CURSOR = -1,
    ROW_DRAWING_CURSOR = -2,  // CURS_DRAW_SNAP while the document snaps to the grid, else CURS_DRAW
};

// Steps of a command row around its handler.
enum : unsigned char {
    ROW_KEEPS_LAYER = 1,     // the document's active colour layer is put back after the handler
    ROW_NEEDS_TEMPLATE = 2,  // refused (status untouched) unless the document shows a bitmap template
    ROW_MERGE_RECORD = 4,    // the handler and its dialog get the combine record at NV_BLOCK_MERGE_OBJECTS
};

// One handler for the identifiers first to last. A row of the command dispatcher without a handler is
// carried out by the dispatcher itself (new, open, the document switch). The columns past the handler
// are set with the builders below, so a row names only the steps it takes:
//   HFRow{CMD_ROTATE, CMD_ROTATE_ANGLE, HF_Rotate}.Cursor(CURS_ROTATE).Kind(24, 0)
struct HFRow {
    short first, last;
    HFHandler fn;
    signed char cursor = ROW_NO_CURSOR;
    short cursorMode = 0;  // non-zero: the cursor only while the record's word at byte 4 is this mode
    RowKind kind{};
    unsigned char steps = 0;

    constexpr HFRow Cursor(signed char slot, short whileMode = 0) const {
        HFRow r = *this;
        r.cursor = slot;
        r.cursorMode = whileMode;
        return r;
    }
    constexpr HFRow Kind(short at, short first) const {
        HFRow r = *this;
        r.kind = {at, first};
        return r;
    }
    constexpr HFRow Steps(unsigned char s) const {
        HFRow r = *this;
        r.steps = s;
        return r;
    }
};

// A transparent command; an early row skips the check-mark and text-style step after the handler.
// `after`, when set, runs right after the handler (the check marks and text style the command
// changed).
struct CallableRow {
    short first, last;
    HFHandler fn;
    bool early;
    RowKind kind{};
    void (*after)(LocalEnv* env) = nullptr;
};

std::span<const HDHRow> HDHRows();
std::span<const HFRow> HFRows();
std::span<const CallableRow> CallableRows();
// The row of id, or null when the table has none.
const HDHRow* FindHDHRow(short id);
const HFRow* FindHFRow(short id);
const CallableRow* FindCallableRow(short id);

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

// The record that command id's handler and dialog get in the block: its own, or the combine record
// for the rows that take it.
void* CommandRecord(unsigned char* block, short id);
// The 16-bit word of a record at byte `at` (nothing without a record).
void SetRecordWord(void* record, int at, short value);
short RecordWord(const void* record, int at);
// Writes the sub-kind of identifier id, which stands in a row starting at `first`.
void WriteRowKind(const RowKind& kind, short first, short id, void* record);
