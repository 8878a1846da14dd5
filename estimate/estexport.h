// The estimate sheet as tab-separated text: the job information, the totals and the rows.
#ifndef NV_ESTIMATE_ESTEXPORT_H
#define NV_ESTIMATE_ESTEXPORT_H

#include <string>

#include "estimate/estsheetmodel.h"

struct tagJobInfo;

// The path an export goes to: a name ending in "." loses it; a name without an extension gets ".txt".
std::string EstExportPath(const std::string& chosen);

// The export's text.
std::string EstExportText(const tagJobInfo& job, const EstSheetModel& sheet);
// Writes it to path through a working file beside it, which takes the path's place only once it is
// whole. 1 written, 0 failed (nothing at path changed).
int ExportJobInfo(const char* path, const tagJobInfo& job, const EstSheetModel& sheet);

// Replaces the file at path with the text: written to a working file in the same folder first.
bool EstWriteThroughWorkingFile(const std::string& path, const std::string& text);

// The bytes of a text file: lines end as the system's text files end them.
std::string EstTextFileBytes(const std::string& text);

#endif
