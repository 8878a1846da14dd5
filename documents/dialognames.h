// The rules the file dialogs apply to the names the user types: the full path of a typed name, the
// extension a chosen type gives a name, the formats without a drawing preview. Standard C++ only.
#pragma once
#include <string>

// The path a name typed into the dialog stands for: a full path (with its drive, or a network
// path) as it is, one from the root of the drive on the folder's drive, any other name within the
// folder shown.
std::string NVDialogPath(const std::string& folder, const std::string& name);
// True when the file-name part of the path (after its last backslash) has a dot.
bool NVNameHasExtension(const std::string& path);
// The path with the extension added when its name has none.
std::string NVNameWithExtension(const std::string& path, const std::string& extension);
// The name as a chosen type shows it: cut at its first dot, then the type's pattern (its first
// one, before a ";") without its leading "*": "sign.nv" with "*.dxf" gives "sign.dxf".
std::string NVNameForPattern(const std::string& name, const std::string& pattern);

// Drawing format codes whose files the open dialog shows no preview of, and those the save-as
// dialog writes no preview into.
bool NVOpenHasNoPreview(short code);
bool NVSaveHasNoPreview(short code);
