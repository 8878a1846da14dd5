// The scanner set-up: which of the supported scanner models the scan commands drive, for UMAX models
// also the I/O port, for TWAIN the source. The choice lasts for the run in gScannerIndex and
// gScannerPort and across runs in the selection file. On Windows 95 and NT only TWAIN is used.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/common/scanners.h"
#include "images/scanselfile.h"

class TWindow;
struct FuncStatus;

extern const NVScannerModel gScannerInfo[kScannerModelCount];
extern int16_t gScannerIndex;
extern int16_t gScannerPort;  // hex-digit form: typed 300 is kept as 0x300; 0 none

// 0x300 for UMAX models, -1 (no port) for the others and for an index outside the table.
int16_t GetDefaultScanPort(int index);

// The selection file: NVSTUD55.SML in the program's data folder.
std::string GetScanSelectionPath();
// The selection in use: on Windows 95 and NT always TWAIN (index 0, port 0); otherwise the file's.
// True when it names a model.
bool ReadScanSelection(int16_t* index, int16_t* port);

// The set-up: 1 completed, 0 cancelled or failed.
int RunScannerSetup();
// The model dialog over the parent with the index to start from: true on OK (gScannerIndex and
// gScannerPort then hold the choice).
bool GetScannerModel(TWindow* parent, int16_t* index);
// Command 1325: the set-up; the chosen index goes into the record's third word.
int HF_ScanSetup(FuncStatus* status, void* record);
