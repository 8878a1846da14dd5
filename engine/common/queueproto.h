// What the program's queue link and the output queue program say to each other over DDE: the
// service, topic and items, an output set-up as "key=value" lines, and a job as one binary block.
// Both sides use these functions, so neither depends on the other's record layouts.
//
// Requests (XTYP_REQUEST, text):  "Where" -> computer name; "SetupList" -> names each ended by ';';
//   "Setup\t<name>" -> key=value lines (empty for an unknown set-up); "Macros\t<name>" -> names each
//   ended by ';'; "PageSize\t<name>" -> "<length> <width>" in inches, empty when the device gave none;
//   "Owner" -> "1" when this conversation owns the port, else "0"; "PortFree" -> "1" or "0".
// Commands (XTYP_EXECUTE, text): "SetActive\t<name>", "UpdateName\t<name>", "ShowSetup", "Own",
//   "KeepOwnership", "PenInit\t<name>", "PenMove\t<name>\t<x>\t<y>", "PenRelease\t<name>",
//   "ShowMe\t<name>\t<length>\t<width>\t<x>\t<y>", "JobBegin\t<bytes>", "JobEnd", "JobAbort",
//   "DeletePreview". The queue refuses (DDE_FNOTPROCESSED) what it cannot do.
// A job: "JobBegin" with its size, its bytes poked in chunks to the item "JobData" (binary), then
//   "JobEnd", which the queue acknowledges once it holds the whole job.
//
// Standard C++ only.
#ifndef NV_ENGINE_COMMON_QUEUEPROTO_H
#define NV_ENGINE_COMMON_QUEUEPROTO_H

#include <cstdint>
#include <string>
#include <vector>

#include "engine/common/cutrecords.h"

inline constexpr char kQueueService[] = "Runwell";
inline constexpr char kQueueTopic[] = "Queue";
inline constexpr char kQueueProgramFile[] = "rw.exe";
inline constexpr char kQueueWindowClass[] = "Runwell";

// Longest set-up or macro name, and the most set-ups and macros a queue keeps.
enum : int { kQueueNameMax = 63, kQueueMaxSetups = 64, kQueueMaxMacros = 32 };
// Plotter units per inch (0.025 mm).
constexpr double kPlotterUnitsPerInch = 1016.0;

struct QueueMacro {
  std::string name;
  std::string commands;  // device commands sent before the job
};

// One output set-up.
struct QueueSetupInfo {
  std::string name;
  std::string port;          // COM1-COM4, LPT1-LPT3, FILE, or the full path of a device
  double sizeAWidth = 24, sizeALength = 1200, sizeBWidth = 15, sizeBLength = 1200;  // inches
  int useDeviceMargin = 0;
  double deviceMargin = 0;   // inches
  int interactive = 0;       // the device answers and moves its head on request
  int remoteCapable = 0;
  double speed = 0;          // cm/s; 0 leaves the device's own
  double pressure = 0;       // grams; 0 leaves the device's own
  double bladeOffset = 0;    // inches from the holder's axis to the blade tip; 0 for none
  std::vector<QueueMacro> macros;
};

// Port code of a port name: 0-3 COM1-COM4, 4-6 LPT1-LPT3, 7 FILE, 8 a full path, -1 for anything
// else (a relative path, an empty name).
int QueuePortCode(const std::string& port);
// Whether a text may be a set-up or macro name: 1 to 63 characters, no tab, line break, ';' or '='.
bool QueueNameOk(const std::string& name);

std::string FormatQueueSetup(const QueueSetupInfo& s);
// False when the text names no set-up (its Name line missing or not a valid name).
bool ParseQueueSetup(const std::string& text, QueueSetupInfo* out);
// The fields the program reads of a set-up.
void QueueSetupToRecord(const QueueSetupInfo& s, OutputSetupRecord* out);

// Names each ended by ';' and back (empty entries are left out).
std::string JoinQueueNames(const std::vector<std::string>& names);
std::vector<std::string> SplitQueueNames(const std::string& list);

// ---- jobs --------------------------------------------------------------------------------------
struct QueueColour {
  uint16_t id = 0;
  std::string name;
};
// One cut: a polyline in plotter units on the media (x along it, y across from its edge), the pen or
// tool of colour `colour` (an index into the job's colours).
struct QueueCut {
  uint16_t colour = 0;
  std::vector<int32_t> xy;  // x0, y0, x1, y1, ...
};
struct QueueJob {
  JobHeader header{};
  std::string setup;
  int16_t cutToMode = 0;
  int16_t allColors = 0;
  int16_t fillPlot = 0;
  std::vector<QueueColour> colours;
  std::vector<QueueCut> paths;
};

enum : uint32_t { kQueueJobMagic = 0x324A5752 };  // "RWJ2"
// Limits a received job must keep.
enum : uint32_t { kQueueMaxJobBytes = 256u << 20, kQueueMaxPathPoints = 1u << 24 };

std::vector<unsigned char> SerializeQueueJob(const QueueJob& job);
// False for a damaged or oversized block (nothing of it is kept).
bool ParseQueueJob(const unsigned char* data, size_t size, QueueJob* out);

// Splits a command or request into its tab-separated fields.
std::vector<std::string> SplitQueueFields(const std::string& text);

#endif
