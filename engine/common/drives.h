// The user's drives as the engine tells them apart.
#pragma once
#include <string>

// The kind of drive `drive` (0 for A): 0 unknown, 1 none there, 2 removable, 3 fixed, 4 remote,
// 5 CD-ROM, 6 RAM disk.
int DriveType(int drive);
// The current folder of a drive (0 for A) as the system keeps it; empty when it has none.
std::string DriveCurrentFolder(int drive);
