// The colour-trace dialog: the tracing settings, the reduction of a bitmap to a few colours, and the
// editing of the reduced image (merge, recolour, delete and hide colours; fill, magic wand, pencil)
// before the effects library traces it. Reached only through DoColorVecParam.
#pragma once
#include <windows.h>

struct ColorTracingRecord;
struct tagNewImageRecord;

// The colour-trace parameter dialog the effects library calls back (see editinglinks.h).
int DoColorVecParam(HWND parent, ColorTracingRecord* record, tagNewImageRecord* source, RECT* bound,
                    tagNewImageRecord** slot, short* count, short* flags);

// Library flags of a colour and the status of its colour-bar entry (1 selected, 2 shown, 3 hidden).
short NVFlagsToBarStatus(short flags);
short NVBarStatusToFlags(short status, bool active);
