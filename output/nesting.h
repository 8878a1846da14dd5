// Nesting the selected objects into a target box (CMD_NESTING): the command's record, its working
// record and its dialog.
#pragma once
#include <cstddef>
#include <cstdint>

struct FuncStatus;

#pragma pack(push, 1)
// The command's record in the parameter block (kept with the preferences).
struct NestingRecord {
    char engine[8];         // 0: not the command's
    int16_t shapeCode;      // 8: carried over; the code used is worked out on every run
    double width;           // 10: the box last confirmed (the dialog starts from the selection)
    double height;          // 18
    double clearance;       // 26: between the objects
    char reserved34[2];     // 34
    int16_t regionOption;   // 36: non-zero nests by the objects' boxes instead of their outlines
    int16_t hiddenOption;   // 38: carried through; no control changes it
};
#pragma pack(pop)
static_assert(offsetof(NestingRecord, shapeCode) == 8 && offsetof(NestingRecord, width) == 10);
static_assert(offsetof(NestingRecord, height) == 18 && offsetof(NestingRecord, clearance) == 26);
static_assert(offsetof(NestingRecord, regionOption) == 36 && offsetof(NestingRecord, hiddenOption) == 38);
static_assert(sizeof(NestingRecord) == 40);

// One run's working record.
struct NestingDialogInfo {
    short targetBox = 1;  // the box is always placed on the drawing
    short shapeCode = 0;
    double width = 0, height = 0;
    short regionOption = 0;
    double clearance = 0;
    double extent[4] = {0, 0, 0, 0};  // the selection's min x, min y, max x, max y; then the box
    short hiddenOption = 0;
};

// The dialog (6111): 1 on OK with the values in the working record, 0 on Cancel.
int DoNestingDialog(NestingDialogInfo* info);

int HF_Nesting(FuncStatus* status, void* record);
