// The file dialogs of the drawing commands: open a drawing, save a drawing under a name, save as in a
// chosen format, save one bitmap template. Each is a common file
// dialog in the remembered folder, on the program's own templates with their hooks unless the
// settings key "Win95Dialogs" is set (then the plain system dialog). Path buffers hold MAX_PATH
// characters. A cancelled dialog returns 0 and leaves path and code as they were.
#pragma once
#include <windows.h>

struct tagNewImageRecord;

// The drawing open dialog (merge 1: the merge title); the code in is the type to preselect.
int OpenNorvaDoc(char* path, short* code, int merge);
// The bitmap template open dialog (the raster formats); the code in is the type to preselect.
int OpenNorvaTemplate(char* path, short* code);
// A native name for the drawing (the drawing formats shown, the type fixed); the extension is added
// to a name typed without one. Refuses a name an open document has.
int SaveNorvaDoc(char* path, int* previewFlag, const char* title, const char* defaultExtension);
// Save as in a chosen format (asTemplate: the template formats). Refuses a name an open document has.
int SaveAsNorvaDoc(char* path, short* code, int* previewFlag, int* asTemplate);
// The bitmap template open dialog (the raster formats; the code in is the type to preselect).
int OpenNorvaTemplate(char* path, short* code);
// One bitmap template; stop is 1 when the user wants no more templates offered.
int SaveAsTemplate(char* path, tagNewImageRecord* image, short* code, int* stop);

// The folder every file dialog starts in (empty until the first dialog).
const char* NVRememberedFolder();
void NVSetRememberedFolder(const char* folder);
// 1 when the program's own dialog templates are used (the settings key "Win95Dialogs" is 0).
bool NVUsesOwnFileDialogs();
