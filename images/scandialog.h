// The scan dialog of the scanner drivers (GetScannerInfo, in scanentry.h) and its companions.
#pragma once
#include <cstdint>

// Shows the message of a scanner error code.
void ShowScannerError(int16_t code);
// The scan settings of the run (box, brightness, contrast) back to where a run starts.
void NVResetScanSettings();
