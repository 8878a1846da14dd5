// Which kind of Windows the program runs on: Windows 95 (and its successors of that line), Windows NT
// or Win32s. Code paths that differ by kind ask here; tests can force a kind.
#pragma once

enum NVWindowsKind : int { NV_WINDOWS_NT = 0, NV_WINDOWS_95 = 1, NV_WINDOWS_32S = 2 };

NVWindowsKind GetWindowsKind();
bool IsWindows95();
bool IsWin32s();
// Forces the kind reported (-1 goes back to asking the system).
void NVForceWindowsKind(int kind);
