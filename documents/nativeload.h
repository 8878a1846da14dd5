// Loading native drawing files into the current document, opened or merged; drawings of the older
// format are converted into a working file first and loaded from there. Also the network form of a
// path on a mapped drive, for the file dialogs.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "documents/oldformat.h"

// Loads an open native drawing (the caller closes the file). Opening takes the file's page and job
// information and zooms to the page; merging lets the user place a box of the drawing's size and
// adds the objects there. 1 loaded (also when a read error was reported and what was read is
// kept), 0 not loaded: the file is not a drawing or is damaged before its content (said), the older
// drawing could not be converted (said), or the placement was cancelled.
NV_EXPORT int LF_LoadBinaryNorvaScriptDrawing(FILE* file, int merge, int selector);
// 1 when the file is an older-format drawing and was read into memory. A file of the older format
// that cannot be read is reported to the user (Read25WasDamaged then says so).
NV_EXPORT int MyRead25Format(FILE* file);
// What kind of drawing the file at path holds (NVRecogniseDrawingFile on its first bytes and name);
// the native kind when the file cannot be opened (the native loader then says so).
int RecogniseDrawingFile(const char* path);
bool Read25WasDamaged();
// Writes the drawing read by MyRead25Format as a native working file in the temporary folder (a
// unique "_nv" name, Converted25Path) and frees the reader's memory. 1 written; on failure the
// working file is deleted.
NV_EXPORT int TWriteNorvaneDrawing25();
const char* Converted25Path();
// Why the last conversion failed, for the user (empty after a success).
const char* Converted25Error();

// The network (UNC) form of "X:\..." on a mapped drive: 1 with out filled (out may be path), else 0.
int GetUniversalName(char* out, const char* path);

// The same over a list of connections (local name such as "X:", remote name), searched from the
// last to the first; out holds 260 bytes.
struct NVDriveConnection {
    std::string local;
    std::string remote;
};
int UniversalNameFromConnections(const std::vector<NVDriveConnection>& connections, char* out, const char* path);
