/*
 * Both queries take 0 for A and turn away numbers outside 0 to 25 before asking Windows.
 */
#include "engine/common/drives.h"

#include <windows.h>

#include <cstdlib>
#include <direct.h>

int DriveType(int drive) {
    if (drive < 0 || drive >= 26) return 1;
    char root[4] = {static_cast<char>('A' + drive), ':', '\\', 0};
    return static_cast<int>(::GetDriveTypeA(root));
}

std::string DriveCurrentFolder(int drive) {
    if (drive < 0 || drive >= 26) return {};
    char buf[MAX_PATH];
    // _getdcwd counts drives from 1; its 0 would mean the current drive.
    if (!_getdcwd(drive + 1, buf, sizeof buf)) return {};
    return buf;
}
