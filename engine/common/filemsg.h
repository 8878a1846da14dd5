// Messages of the file code (readers, writers, loading and saving) that carry the reader's or the
// writer's own words: a resource string by number used as a printf format, shown through the
// engine's NVMessageBox (caption, owner and the test recorder as it has them).
#pragma once
#include <windows.h>
#include <string>

// The text of resource string id formatted with the arguments; "(message id)" when the library has
// no such string.
std::string NVFormatResString(int id, ...);
// Resource string id as a format with the arguments; returns the button pressed.
int NVFileMessage(UINT style, int id, ...);
