// Which kind of Windows the program runs on: Windows 95 (and its successors of that line), Windows NT
// or Win32s. Code paths that differ by kind ask here. The kind can be forced, by a test
// (NVForceWindowsKind) or for a whole run by the environment variable NV_WINDOWS_KIND ("nt", "95" or
// "32s"), so that each path can be used on any system.
#pragma once

enum NVWindowsKind : int { NV_WINDOWS_NT = 0, NV_WINDOWS_95 = 1, NV_WINDOWS_32S = 2 };

NVWindowsKind GetWindowsKind();
bool IsWindows95();
bool IsWindowsNT();
bool IsWin32s();
// Forces the kind reported (-1 goes back to the environment variable, else the system).
void NVForceWindowsKind(int kind);
// The kind a value of NV_WINDOWS_KIND names; -1 for anything else.
int NVWindowsKindFromText(const char* text);
