/*
 * Turns the bytes of a stored selection into a checked model index and a port, and converts the
 * port between its packed and decimal forms.
 */
#include "images/scanselfile.h"

bool NVParseScanSelection(const uint8_t* bytes, size_t size, int16_t* index, int16_t* port) {
    // A file cut short before the index holds no selection at all.
    if (!bytes || size < 2) return false;
    const int16_t i = static_cast<int16_t>(bytes[0] | bytes[1] << 8);
    if (i < 0 || i >= kScannerModelCount) return false;
    *index = i;
    *port = size >= 4 ? static_cast<int16_t>(bytes[2] | bytes[3] << 8) : 0;
    return true;
}

int NVPortToDecimal(int16_t port) {
    const int p = static_cast<uint16_t>(port);
    // Everything above the low byte counts as hundreds, so 0x1234 reads 18 * 100 + 30 + 4 = 1834.
    return (p & 0xF) + 10 * ((p >> 4) & 0xF) + 100 * (p >> 8);
}

int16_t NVPortFromDecimal(int value) {
    if (value < 1 || value > kMostPortDecimal) return 0;
    return static_cast<int16_t>(value % 10 + 16 * ((value / 10) % 10) + 256 * (value / 100));
}
