// What start-up takes from the document files code: the callbacks handed to the format library and
// the program's side of the link to the output queue program.
#pragma once
#include <windows.h>
#include <cstdio>
#include "engine/common/nvexport.h"

// The template open dialog: the chosen path and format code; 1 chosen, 0 cancelled.
int OpenNorvaTemplate(char* path, short* code);
// Loads an open native drawing file into the current document; 1 loaded, 0 not loaded.
NV_EXPORT int LF_LoadBinaryNorvaScriptDrawing(FILE* file, int merge, int selector);
// Starts the program's side of the link to the output queue program, and opens the conversation
// when the queue program runs already; 1 when the engine's link is ready.
int InitDDEConnect(HINSTANCE instance);
// The open dialog for drawings: the chosen path (MAX_PATH characters) and its format code (in: the
// code to start with); mode 0 opens. 1 chosen, 0 cancelled.
int OpenNorvaDoc(char* path, short* type, int mode);
