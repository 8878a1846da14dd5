/*
 * Turns incoming job blocks into plotter output and writes it to ports or files in chunks. Take
 * adds a job as Waiting; repeated calls of WriteSome open its destination, send one chunk per call
 * and end the job through Finish, which Stop uses too. Out and WorkingFile belong to the one job
 * being written. The pen methods keep a second handle open between calls, while ShowMe and
 * PageSize open and close their own. Paths are opened without sharing, so a port held by one of
 * these handles cannot be opened by another.
 */
#include "programs/rw/rwqueue.h"
#include "programs/rw/hpglout.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

// A port code from 0 to 6 gets the device prefix, so COM1 with such a code opens as \\.\COM1. A
// full path passes unchanged; other codes give an empty string, which callers treat as no device.
std::string DevicePathOfPort(const std::string& port) {
  int code = QueuePortCode(port);
  if (code >= 0 && code <= 6) return "\\\\.\\" + port;
  if (code == NV_PORT_DEVICE_PATH) return port;
  return {};
}

namespace {
// Opens a device or file path for output. Paths are only ever opened, never run.
HANDLE OpenForWriting(const std::string& path, bool device) {
  // A device must already exist, whereas a file is created or emptied, so a leftover working file
  // is simply overwritten.
  return ::CreateFileA(path.c_str(), GENERIC_WRITE | (device ? GENERIC_READ : 0), 0, nullptr,
                       device ? OPEN_EXISTING : CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
}
bool IsDevicePath(const std::string& path) { return path.rfind("\\\\.\\", 0) == 0; }

HANDLE OpenSetupDevice(const QueueSetupInfo* s) {
  if (!s) return INVALID_HANDLE_VALUE;
  std::string path = DevicePathOfPort(s->port);
  if (path.empty()) return INVALID_HANDLE_VALUE;
  HANDLE h = ::CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  if (h != INVALID_HANDLE_VALUE) {
    // Limits in milliseconds. Without them a read from a silent serial device could block the
    // caller indefinitely.
    COMMTIMEOUTS t{};
    t.ReadIntervalTimeout = 100;
    t.ReadTotalTimeoutConstant = 1000;
    t.WriteTotalTimeoutConstant = 2000;
    ::SetCommTimeouts(h, &t);  // serial ports only; other devices ignore it
  }
  return h;
}

// A short write counts as failure, since a write that times out can succeed with fewer bytes than
// asked.
bool WriteAll(HANDLE h, const std::string& text) {
  DWORD done = 0;
  return ::WriteFile(h, text.data(), static_cast<DWORD>(text.size()), &done, nullptr) && done == text.size();
}

// Reads one answer of the device, up to a carriage return, within about a second.
bool ReadAnswer(HANDLE h, std::string* answer) {
  answer->clear();
  // 100 tries of 10 ms give the second. Where the peek fails, as on a serial port, the read waits
  // by the port's own timeouts and an empty read gives up.
  for (int tries = 0; tries < 100 && answer->size() < 128; ++tries) {
    DWORD avail = 0;
    bool pipe = ::PeekNamedPipe(h, nullptr, 0, nullptr, &avail, nullptr) != 0;
    if (pipe && avail == 0) {
      ::Sleep(10);
      continue;
    }
    char c = 0;
    DWORD n = 0;
    if (!::ReadFile(h, &c, 1, &n, nullptr) || n == 0) {
      if (!pipe) return false;
      continue;
    }
    if (c == '\r' || c == '\n') return !answer->empty();
    *answer += c;
  }
  return false;
}

std::string Units(double inches) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%ld", std::lround(inches * kPlotterUnitsPerInch));
  return buf;
}
}  // namespace

RwQueue::~RwQueue() {
  if (Out != INVALID_HANDLE_VALUE) ::CloseHandle(Out);
  if (!WorkingFile.empty()) ::DeleteFileA(WorkingFile.c_str());
  if (Pen != INVALID_HANDLE_VALUE) ::CloseHandle(Pen);
}

bool RwQueue::Take(HCONV from, const unsigned char* data, size_t size, std::string* why) {
  QueueJob job;
  if (!ParseQueueJob(data, size, &job)) {
    *why = "The job arrived damaged.";
    return false;
  }
  const QueueSetupInfo* s = Settings.Find(job.setup);
  if (!s) {
    *why = "Runwell has no set-up named \"" + job.setup + "\".";
    return false;
  }
  RwJob j;
  j.from = from;
  j.setup = s->name;
  for (const QueueColour& c : job.colours) j.colours += (j.colours.empty() ? "" : ", ") + c.name;
  if (job.cutToMode == NV_CUTTO_FILE) {
    // The file the user chose in the program.
    std::string path(job.header.outputFile, strnlen(job.header.outputFile, sizeof job.header.outputFile));
    // Device paths are refused because this route writes a working file beside the target and
    // renames it, which needs an ordinary file.
    if (QueuePortCode(path) != NV_PORT_DEVICE_PATH || IsDevicePath(path)) {
      *why = "The output file must be given by its full path.";
      return false;
    }
    j.destination = path;
    j.toFile = true;
  } else {
    j.destination = DevicePathOfPort(s->port);
    if (j.destination.empty()) {
      *why = "The set-up \"" + s->name + "\" sends to a file: choose the file route.";
      return false;
    }
    j.toFile = !IsDevicePath(j.destination);
  }
  // The output is made now, so later changes to the set-up do not reach a job already queued.
  j.output = JobToHpgl(job, *s);
  j.state = JobState::Waiting;
  j.number = NextNumber++;
  // Straight to the device: ahead of the jobs still waiting their turn.
  size_t at = JobList.size();
  // With job 1 done, 2 writing and 3 and 4 waiting, a direct job 5 gives the order 1, 2, 5, 3, 4.
  // The job being written is not interrupted.
  if (job.cutToMode == NV_CUTTO_DEVICE)
    for (size_t i = 0; i < JobList.size(); ++i)
      if (JobList[i].state == JobState::Waiting) {
        at = i;
        break;
      }
  JobList.insert(JobList.begin() + static_cast<long>(at), std::move(j));
  return true;
}

RwJob* RwQueue::Find(int number) {
  for (RwJob& j : JobList)
    if (j.number == number) return &j;
  return nullptr;
}

// At most one job is in the Writing state, as WriteSome starts another only when this finds none.
RwJob* RwQueue::Current() {
  for (RwJob& j : JobList)
    if (j.state == JobState::Writing) return &j;
  return nullptr;
}

bool RwQueue::Busy() const {
  for (const RwJob& j : JobList)
    if (j.state == JobState::Writing || j.state == JobState::Waiting) return true;
  return false;
}

void RwQueue::Finish(RwJob& job, JobState state, const char* failure) {
  // The handle must be closed first: a file opened without sharing can be neither renamed nor
  // deleted while open.
  if (Out != INVALID_HANDLE_VALUE) ::CloseHandle(Out);
  Out = INVALID_HANDLE_VALUE;
  if (!WorkingFile.empty()) {
    // A file is only there once it is whole: the working file takes its name at the end.
    if (state == JobState::Done && !::MoveFileExA(WorkingFile.c_str(), job.destination.c_str(), MOVEFILE_REPLACE_EXISTING)) {
      state = JobState::Failed;
      failure = "The file could not be written.";
    }
    ::DeleteFileA(WorkingFile.c_str());
    WorkingFile.clear();
  }
  job.state = state;
  if (failure) job.failure = failure;
  job.output.clear();
  job.output.shrink_to_fit();
}

bool RwQueue::WriteSome() {
  RwJob* job = Current();
  if (!job) {
    for (RwJob& j : JobList)
      if (j.state == JobState::Waiting) {
        job = &j;
        break;
      }
    if (!job) return false;
    if (job->toFile) {
      // The working file lies in the destination's folder, so the final rename stays on one
      // volume; this move does not copy across volumes.
      WorkingFile = job->destination + ".rw-part";
      Out = OpenForWriting(WorkingFile, false);
    } else {
      Out = OpenForWriting(job->destination, true);
    }
    job->state = JobState::Writing;
    job->written = 0;
    if (Out == INVALID_HANDLE_VALUE) {
      Finish(*job, JobState::Failed, job->toFile ? "The file could not be made." : "The port could not be opened.");
      return Busy();
    }
  }
  // An output of 600 KB with the default chunk goes out as 256, 256 and 88 KB in three calls. An
  // empty output skips the write and is finished at once.
  size_t n = job->output.size() - job->written;
  if (n > ChunkBytes) n = ChunkBytes;
  DWORD done = 0;
  if (n && (!::WriteFile(Out, job->output.data() + job->written, static_cast<DWORD>(n), &done, nullptr) || done != n)) {
    Finish(*job, JobState::Failed, "Writing to the port failed.");
    return Busy();
  }
  job->written += n;
  if (job->written >= job->output.size()) Finish(*job, JobState::Done);
  return Busy();
}

void RwQueue::Stop(int number) {
  RwJob* j = Find(number);
  if (!j) return;
  if (j->state == JobState::Writing) Finish(*j, JobState::Stopped);
  else if (j->state == JobState::Waiting) {
    j->state = JobState::Stopped;
    j->output.clear();
  }
}

void RwQueue::Remove(int number) {
  for (size_t i = 0; i < JobList.size(); ++i)
    if (JobList[i].number == number) {
      // Stopping first closes the handle and deletes the working file while the job still exists;
      // it leaves the list itself unchanged, so i stays valid.
      Stop(number);
      JobList.erase(JobList.begin() + i);
      return;
    }
}

void RwQueue::AbortFrom(HCONV from) {
  for (size_t i = JobList.size(); i-- > 0;)
    if (JobList[i].from == from) {
      if (JobList[i].state != JobState::Done) Stop(JobList[i].number);
      return;
    }
}

bool RwQueue::PenInit(const std::string& setup) {
  const QueueSetupInfo* s = Settings.Find(setup);
  if (!s || !s->interactive) return false;
  // Lets go of whichever set-up holds the pen, since the same port could not be opened twice.
  // PenRelease receives PenSetup itself by reference and so must clear it last.
  PenRelease(PenSetup);
  Pen = OpenSetupDevice(s);
  if (Pen == INVALID_HANDLE_VALUE) return false;
  PenSetup = setup;
  return WriteAll(Pen, "IN;PU;");
}

bool RwQueue::PenMove(const std::string& setup, double x, double y) {
  if (Pen == INVALID_HANDLE_VALUE || setup != PenSetup) return false;
  return WriteAll(Pen, "PU" + Units(x) + "," + Units(y) + ";");
}

void RwQueue::PenRelease(const std::string& setup) {
  if (Pen == INVALID_HANDLE_VALUE || setup != PenSetup) return;
  WriteAll(Pen, "PU;");
  ::CloseHandle(Pen);
  Pen = INVALID_HANDLE_VALUE;
  PenSetup.clear();
}

bool RwQueue::ShowMe(const std::string& setup, double length, double width, double x, double y) {
  const QueueSetupInfo* s = Settings.Find(setup);
  if (!s || !s->interactive || setup == PenSetup) return false;
  HANDLE h = OpenSetupDevice(s);
  if (h == INVALID_HANDLE_VALUE) return false;
  // From x 1, y 2 with length 10 and width 5, the raised pen visits (1,2), (11,2), (11,7), (1,7)
  // and returns to (1,2).
  std::string x0 = Units(x), y0 = Units(y), x1 = Units(x + length), y1 = Units(y + width);
  bool ok = WriteAll(h, "IN;PU" + x0 + "," + y0 + ";PU" + x1 + "," + y0 + ";PU" + x1 + "," + y1 + ";PU" + x0 + "," +
                            y1 + ";PU" + x0 + "," + y0 + ";");
  ::CloseHandle(h);
  return ok;
}

bool RwQueue::PageSize(const std::string& setup, double* length, double* width) {
  const QueueSetupInfo* s = Settings.Find(setup);
  if (!s || !s->interactive || setup == PenSetup) return false;
  HANDLE h = OpenSetupDevice(s);
  if (h == INVALID_HANDLE_VALUE) return false;
  // The device answers its hard-clip limits: "x1,y1,x2,y2".
  std::string answer;
  bool ok = WriteAll(h, "OH;") && ReadAnswer(h, &answer);
  ::CloseHandle(h);
  long v[4] = {};
  if (!ok || std::sscanf(answer.c_str(), "%ld,%ld,%ld,%ld", &v[0], &v[1], &v[2], &v[3]) != 4) return false;
  // The size is the difference of the corners, as the origin need not be at one: limits of -5000
  // and 5000 span 10000 units.
  double l = (v[2] - v[0]) / kPlotterUnitsPerInch, w = (v[3] - v[1]) / kPlotterUnitsPerInch;
  if (l <= 0 || w <= 0) return false;
  *length = l;
  *width = w;
  return true;
}
