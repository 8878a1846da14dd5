// The queue program's settings file: its set-ups, the active one, the computer name it reports.
#pragma once
#include <string>
#include <vector>
#include "engine/common/queueproto.h"

struct RwSettings {
  std::string file;          // full path of the settings file
  std::string computerName;  // reported to the program; empty: this computer's
  std::string active;        // the active set-up
  std::vector<QueueSetupInfo> setups;

  // Reads the file; a file without set-ups gets the two a new queue starts with.
  void Load(const std::string& path);
  // Writes everything back; false when the file could not be written.
  bool Save() const;
  const QueueSetupInfo* Find(const std::string& name) const;
};
