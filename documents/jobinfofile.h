// Job information read and written in place in native drawing files, and the small text helpers of
// the find-file dialog: typed dates and times, the text of a DOS date and time, the path of a result
// line. Standard C++ only.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>

enum : int { kJobInfoBlockBytes = 1418 };

// Reads the job information block (1418 bytes) of an open native drawing: the first section of type
// 4 with a length; its script header must say 1, 4. 1 with the block and the section's offset, else 0
// (the block may then be partly filled).
int ReadJobInfoFromFile(FILE* file, void* block, long* sectionOffset);
// Writes an edited block back into a file opened "r+b", at the section offset + 128. The offset must
// be that of a job information section of the file's table, long enough for the block, whose
// header says 1, 4; otherwise nothing is written. 1 when written.
int WriteJobInfoInPlace(FILE* file, const void* block, long sectionOffset);

// Parses "month/day/year [hour:minute:second [am|pm]]" (or "-" between the date's parts). 0 accepted
// (date and time in DOS form, time 0 without a time, the text rewritten in its normal form: the
// buffer must hold 22 bytes), 1 wrong form, 2 a value out of range, 3 the year out of range.
short ParseDateTimeText(char* text, uint16_t* date, uint16_t* time);
// "m/d/yyyy h:mm:ss" on the 12-hour clock with "am" or "pm"; out must hold 32 bytes.
void FormatDosDateTime(uint16_t date, uint16_t time, char* out);
// A result line is the name, a tab and the folder; the path is the folder, a backslash unless it
// ends with one, and the name. Cut to fit outSize (terminated).
void PathFromFileListLine(char* out, const char* line, size_t outSize = 260);
