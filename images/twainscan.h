// Scanning through TWAIN: the scan goes through a working TIFF file in the temporary folder, acquired
// either in the program (Windows NT) or by the scanning program scanapp.exe (Windows 95), and is read
// into the scan's image record. The working files are always removed again.
#pragma once
#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>

class TWindow;
struct tagNewImageRecord;

// Message scanapp.exe posts to the scan dialog once it has written the file (lParam: its result).
constexpr UINT NV_WM_SCANAPP_DONE = 0x465;

// Acquires an image into the record through the TWAIN scan dialog: non-zero when the record holds
// it; 0 otherwise (the user was told why, unless the user cancelled).
int TWAINSC0(TWindow* docWindow, tagNewImageRecord* image, int viaDialog);
// Tells the user what a negative TWAIN or image code means; cancels and 0 or positive codes say nothing.
void mem_error(HWND owner, long code);
// The message mem_error shows for a code (a resource string), 0 for none; raster library codes are
// shown by ShowStatusMsg instead and answer -1 here.
int NVTwainErrorMessage(long code);

// A name for the scan's working file: "_nv....tif" in the temporary folder, not taken by any file.
// The system's reserved ".tmp" of the same name is given back in reserved; both are the caller's to
// delete. False when there is no temporary folder or no free name.
bool NVTwainWorkingFile(std::string* path, std::string* reserved);
// The command line that starts the scanning program for the window and file.
std::string NVScanAppCommandLine(const std::string& program, HWND window, const std::string& path);

// Waits, at most 5 rounds of 5 seconds, until freeBytes() exceeds 2.2 times need; tick() is called
// every 100 ms of waiting (it sleeps). Returns the number of ticks waited.
int NVWaitForFreeSpace(uint64_t need, const std::function<uint64_t()>& freeBytes, const std::function<void()>& tick);

// How long the program waits for scanapp.exe before it gives the scan up (ms); tests shorten it.
void NVSetScanAppTimeout(DWORD ms);
