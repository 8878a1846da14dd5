// Saving a drawing: never straight over the user's file. The drawing is written into a working file
// in the temporary folder (prefix "_nv"), which is copied in 256-byte blocks into a new file beside
// the target and only then put in the target's place; the target is never cut short before the copy
// has succeeded. When the copy fails, the working file becomes a rescue file (".SAV" in place of its
// extension) and the user is told where it is; when even that fails, the working file is kept and the
// user is told its name. Foreign formats take the same road.
#pragma once
#include <string>

// Writes the current drawing in the format of the code (0 native, else a foreign vector format). 1
// saved; 0 failed after a message that says why. A native save clears the document's modified flag.
int SaveSignDrawing(char* path, short type, int previewFlag);
// 1 when the target can be written: an existing file is opened for writing, a missing one is created
// empty. 0 with the system's error code otherwise.
int IsTargetWritable(const char* path, int* errorCode);
// Copies the working file onto the target as described above; 1 on success, 0 (saving error 1012)
// with the target as it was.
int CopyWorkingFile(const char* workingPath, const char* targetPath);
// Moves the working file to its rescue name and tells the user; on success the working path is
// emptied, on failure (saving error 1013) it stays as it was.
void RenameToRescueFile(char* workingPath, const char* targetPath);
// Puts a written working file in the target's place (CopyWorkingFile): 1 done, the working file
// deleted. 0 when the copy failed: the working file is then moved to its rescue name, or, when that
// fails too, kept where it is; either way the user is told where the drawing is.
int DeliverWorkingFile(char* workingPath, const char* targetPath);
// The rescue name of a working file: its path with the file name's extension (from its last ".")
// replaced by ".SAV"; empty when the path has no file name.
std::string RescueFileName(const std::string& workingPath);
// Vector format codes Save As can write.
bool IsSavableVectorFormat(int code);
