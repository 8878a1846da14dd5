// The queue: jobs received from the program, written one after the other to their port in
// chunks, and the device's pen and questions for the interactive set-ups.
#pragma once
#include <windows.h>
#include <string>
#include <vector>
#include "programs/rw/rwsettings.h"

enum class JobState { Waiting, Writing, Done, Stopped, Failed };

struct RwJob {
  int number = 0;
  HCONV from = nullptr;      // the conversation that sent it
  std::string setup;
  std::string colours;       // names, for the list
  std::string destination;   // the path written to
  bool toFile = false;       // written through a working file and renamed at the end
  std::string output;        // the device output
  size_t written = 0;
  JobState state = JobState::Waiting;
  std::string failure;
};

class RwQueue {
 public:
  explicit RwQueue(RwSettings& settings) : Settings(settings) {}
  ~RwQueue();

  // Takes a whole job block; false (with the reason) when the job cannot be taken.
  bool Take(HCONV from, const unsigned char* data, size_t size, std::string* why);
  // Writes the next chunk of the job being written; true while there is more to write.
  bool WriteSome();
  bool Busy() const;
  void Stop(int number);    // between chunks
  void Remove(int number);
  // Stops what the conversation's last job still writes.
  void AbortFrom(HCONV from);

  // The interactive pen and the device's answers; false when the set-up has no device that answers.
  bool PenInit(const std::string& setup);
  bool PenMove(const std::string& setup, double x, double y);
  void PenRelease(const std::string& setup);
  bool ShowMe(const std::string& setup, double length, double width, double x, double y);
  bool PageSize(const std::string& setup, double* length, double* width);

  const std::vector<RwJob>& Jobs() const { return JobList; }
  size_t ChunkBytes = 256 * 1024;

 private:
  RwJob* Find(int number);
  RwJob* Current();
  void Finish(RwJob& job, JobState state, const char* failure = nullptr);
  RwSettings& Settings;
  std::vector<RwJob> JobList;
  int NextNumber = 1;
  HANDLE Out = INVALID_HANDLE_VALUE;
  std::string WorkingFile;
  HANDLE Pen = INVALID_HANDLE_VALUE;
  std::string PenSetup;
};

// The path a set-up's port is opened as ("" when it names no device: a file port, a bad name).
std::string DevicePathOfPort(const std::string& port);
