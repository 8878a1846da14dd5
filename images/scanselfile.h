// The scanner selection file's contents and the port's two forms. Standard C++ only (fuzzed natively).
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int kScannerModelCount = 19;
constexpr int kMostPortDecimal = 9999;

// Reads a selection from the file's bytes (least significant byte first): the model index, then the
// port (0 when missing). False, with nothing written, when the bytes hold no index of the model table.
bool NVParseScanSelection(const uint8_t* bytes, size_t size, int16_t* index, int16_t* port);
// The port in its decimal reading (0x300 reads 300) and back; FromDecimal takes 1 to 9999 (0 else).
int NVPortToDecimal(int16_t port);
int16_t NVPortFromDecimal(int value);
