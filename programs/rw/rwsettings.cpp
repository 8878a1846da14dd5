/*
 * Keeps the set-ups in a Windows profile file: a Queue section holds the count and the active
 * name, and numbered sections hold one set-up each. Load replaces what is in memory and remembers
 * the path that Save writes to, so it has to come first.
 */
#include "programs/rw/rwsettings.h"

#include <windows.h>
#include <cstdio>

namespace {
std::string Section(int i) { return "Setup" + std::to_string(i + 1); }

std::string ReadString(const std::string& file, const char* section, const char* key) {
  char buf[512] = "";
  ::GetPrivateProfileStringA(section, key, "", buf, sizeof buf, file.c_str());
  return buf;
}
}  // namespace

void RwSettings::Load(const std::string& path) {
  file = path;
  setups.clear();
  computerName = ReadString(file, "Queue", "ComputerName");
  active = ReadString(file, "Queue", "Active");
  int count = ::GetPrivateProfileIntA("Queue", "Setups", 0, file.c_str());
  if (count > kQueueMaxSetups) count = kQueueMaxSetups;
  std::vector<char> buf(32768);
  for (int i = 0; i < count; ++i) {
    DWORD n = ::GetPrivateProfileSectionA(Section(i).c_str(), buf.data(), static_cast<DWORD>(buf.size()), file.c_str());
    std::string text;
    // The API separates the lines of a section with null characters, while the parser is given
    // line feeds; Save makes the opposite change.
    for (DWORD k = 0; k < n; ++k) text += buf[k] ? buf[k] : '\n';
    QueueSetupInfo s;
    // Unreadable set-ups are skipped, and of two with the same name the first stays, because Find
    // goes by name.
    if (ParseQueueSetup(text, &s) && !Find(s.name)) setups.push_back(s);
  }
  // The count must be 0 too, so a file whose sections all fail to parse is not overwritten with
  // the defaults.
  if (setups.empty() && count == 0) {
    QueueSetupInfo cutter;
    cutter.name = "Vinyl Cutter";
    cutter.port = "COM1";
    cutter.interactive = 1;
    cutter.speed = 30;
    cutter.pressure = 80;
    cutter.bladeOffset = 0.01;
    QueueSetupInfo file;
    file.name = "Cut to File";
    file.port = "FILE";
    setups = {cutter, file};
    Save();
  }
  if (!Find(active)) active = setups.empty() ? std::string() : setups.front().name;
}

bool RwSettings::Save() const {
  const char* f = file.c_str();
  bool ok = ::WritePrivateProfileStringA("Queue", "Setups", std::to_string(setups.size()).c_str(), f) != 0;
  ::WritePrivateProfileStringA("Queue", "Active", active.c_str(), f);
  for (size_t i = 0; i < setups.size(); ++i) {
    std::string text = FormatQueueSetup(setups[i]);
    for (char& c : text)
      if (c == '\n') c = '\0';
    // The API expects the list to end with an extra null after the last line's own.
    text += '\0';
    // The write stands before ok, so the remaining sections are still written after one has
    // failed.
    ok = ::WritePrivateProfileSectionA(Section(static_cast<int>(i)).c_str(), text.c_str(), f) != 0 && ok;
  }
  // Sections of set-ups that were deleted go.
  for (size_t i = setups.size(); i < kQueueMaxSetups; ++i)
    ::WritePrivateProfileStringA(Section(static_cast<int>(i)).c_str(), nullptr, nullptr, f);
  return ok;
}

// The pointer leads into setups and holds until that vector changes.
const QueueSetupInfo* RwSettings::Find(const std::string& name) const {
  for (const QueueSetupInfo& s : setups)
    if (s.name == name) return &s;
  return nullptr;
}
