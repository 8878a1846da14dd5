// Runwell, the output queue program: takes cut and plot jobs from the program over DDE, shows them in
// its window, and writes each to its set-up's port as the device's language. One runs at a time; a
// second start brings the first forward. "/ini:<path>" names another settings file than rw.ini
// beside the program.
#include <windows.h>
#include <ddeml.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "programs/rw/rwqueue.h"
#include "programs/rw/rwsettings.h"

namespace {

// Runs the output queue from one message loop, in which DDE calls, window messages and the writing
// of jobs take turns. A sender announces a job's size with JobBegin, pokes its bytes in pieces and
// closes with JobEnd, which hands the whole to gQueue and posts WM_RW_WRITE. MainProc answers that
// message with one round of writing and posts it again while work is left. The DDE answers and the
// set-up window share gSettings. The main window and gQueue must exist before DDE starts, because
// the callback uses both.
enum : UINT { WM_RW_WRITE = WM_APP + 1, WM_RW_SETUPS = WM_APP + 2, WM_RW_REFRESH = WM_APP + 3 };
enum : int { ID_LIST = 100, ID_STOP = 101, ID_REMOVE = 102, ID_SETUPS = 103, ID_STATUS = 104 };

HINSTANCE gInstance;
HWND gMain, gList, gStatus;
DWORD gDde;
HSZ gService, gTopic;
RwSettings gSettings;
RwQueue* gQueue;
// The conversation that holds the port, or null when it is free. A disconnect of the holder clears
// it.
HCONV gOwner;
// Why a job was refused at JobEnd, kept until the sender asks for LastError.
std::string gLastError;
// A job on its way in. The bytes may grow up to the announced size but not past it, and JobEnd
// takes the job just when the two are equal.
struct Incoming {
  std::vector<unsigned char> bytes;
  size_t expected = 0;
};
// Keyed by conversation, so jobs sent at the same time by several senders do not mix.
std::map<HCONV, Incoming> gIncoming;

std::string HszText(HSZ h) {
  char buf[512] = "";
  ::DdeQueryStringA(gDde, h, buf, sizeof buf, CP_WINANSI);
  return buf;
}

// The first DdeGetData call, without a buffer, returns the size. Closing zeros are dropped because
// senders may count the terminator as data; left in, they would spoil the comparison of command
// names.
std::string DataText(HDDEDATA d) {
  DWORD n = ::DdeGetData(d, nullptr, 0, 0);
  std::string s(n, '\0');
  if (n) ::DdeGetData(d, reinterpret_cast<LPBYTE>(&s[0]), n, 0);
  while (!s.empty() && s.back() == '\0') s.pop_back();
  return s;
}

// The length includes the terminator, which CF_TEXT requires. Returning the handle from the
// callback passes it to DDEML, so it is not freed here.
HDDEDATA Answer(const std::string& text, HSZ item) {
  return ::DdeCreateDataHandle(gDde, reinterpret_cast<LPBYTE>(const_cast<char*>(text.c_str())),
                               static_cast<DWORD>(text.size() + 1), 0, item, CF_TEXT, 0);
}

// Ten significant digits keep binary rounding out of sight: 0.1 gives "0.1". The result serves
// both DDE answers and edit fields.
std::string Format(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.10g", v);
  return buf;
}

// These words also go out in the Jobs answer, so a change here reaches senders as well as the
// window.
const char* StateText(const RwJob& j) {
  switch (j.state) {
  case JobState::Waiting: return "Waiting";
  case JobState::Writing: return "Writing";
  case JobState::Done: return "Sent";
  case JobState::Stopped: return "Stopped";
  case JobState::Failed: return "Failed";
  }
  return "";
}

std::string ComputerName() {
  if (!gSettings.computerName.empty()) return gSettings.computerName.substr(0, 31);
  char buf[MAX_COMPUTERNAME_LENGTH + 1] = "";
  DWORD n = sizeof buf;
  ::GetComputerNameA(buf, &n);
  return buf;
}

// Rebuilds the list from the queue. The job number travels as item data, so that the buttons act
// on a job and not on a row position.
void RefreshList() {
  if (!gList) return;
  int sel = static_cast<int>(::SendMessageA(gList, LB_GETCURSEL, 0, 0));
  ::SendMessageA(gList, LB_RESETCONTENT, 0, 0);
  for (const RwJob& j : gQueue->Jobs()) {
    char line[600];
    std::snprintf(line, sizeof line, "%d\t%s\t%s\t%s\t%s%s%s", j.number, StateText(j), j.setup.c_str(),
                  j.colours.c_str(), j.destination.c_str(), j.failure.empty() ? "" : ": ", j.failure.c_str());
    int at = static_cast<int>(::SendMessageA(gList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line)));
    ::SendMessageA(gList, LB_SETITEMDATA, at, j.number);
  }
  // Selects the same row again, so after a removal it is the job that moved up into that row.
  if (sel >= 0) ::SendMessageA(gList, LB_SETCURSEL, sel, 0);
  std::string status = "Active set-up: " + gSettings.active;
  ::SetWindowTextA(gStatus, status.c_str());
}

// Posts instead of calling, so JobEnd is acknowledged before the writing starts, and other
// messages get their turn between rounds.
void KickWriter() { ::PostMessageA(gMain, WM_RW_WRITE, 0, 0); }

// The answers of the queue's requests.
std::string Request(HCONV conv, const std::string& item) {
  std::vector<std::string> f = SplitQueueFields(item);
  // Null for a missing or unknown name. The branches that use it test it and answer with empty
  // text or an empty list.
  const QueueSetupInfo* s = f.size() > 1 ? gSettings.Find(f[1]) : nullptr;
  // Reads the first field without a size test, as Execute does, so SplitQueueFields has to give at
  // least one field even for empty text.
  if (f[0] == "Where") return ComputerName();
  if (f[0] == "SetupList") {
    std::vector<std::string> names;
    for (const QueueSetupInfo& q : gSettings.setups) names.push_back(q.name);
    return JoinQueueNames(names);
  }
  if (f[0] == "Setup") return s ? FormatQueueSetup(*s) : std::string();
  if (f[0] == "Macros") {
    std::vector<std::string> names;
    if (s)
      for (const QueueMacro& m : s->macros) names.push_back(m.name);
    return JoinQueueNames(names);
  }
  if (f[0] == "PageSize") {
    double l = 0, w = 0;
    if (s && gQueue->PageSize(s->name, &l, &w)) return Format(l) + " " + Format(w);
    return {};
  }
  // With no holder, Owner answers 0 and PortFree answers 1 to everyone. Once a conversation holds
  // the port, it gets 1 for both and the others get 0 for both.
  if (f[0] == "Owner") return gOwner == conv ? "1" : "0";
  if (f[0] == "PortFree") return !gOwner || gOwner == conv ? "1" : "0";
  if (f[0] == "LastError") return gLastError;
  if (f[0] == "Jobs") {
    std::string t;
    for (const RwJob& j : gQueue->Jobs())
      t += std::to_string(j.number) + "\t" + StateText(j) + "\t" + j.setup + "\t" + j.destination + "\n";
    return t;
  }
  // An unknown item is answered with empty text, not refused.
  return {};
}

// The result becomes the DDE acknowledgement: true is DDE_FACK and false is DDE_FNOTPROCESSED.
bool Execute(HCONV conv, const std::string& command) {
  std::vector<std::string> f = SplitQueueFields(command);
  const std::string& c = f[0];
  std::string name = f.size() > 1 ? f[1] : std::string();
  // A missing field, or one without a number, reads as 0. A JobBegin without a size therefore
  // fails its lower limit of 4.
  auto num = [&f](size_t i) { return i < f.size() ? std::strtod(f[i].c_str(), nullptr) : 0.0; };
  if (c == "SetActive") {
    if (!gSettings.Find(name)) return false;
    gSettings.active = name;
    gSettings.Save();
    RefreshList();
    return true;
  }
  if (c == "UpdateName") return gSettings.Find(name) != nullptr;
  // Posted so that the sender gets its answer before the window opens.
  if (c == "ShowSetup") {
    ::PostMessageA(gMain, WM_RW_SETUPS, 0, 0);
    return true;
  }
  if (c == "Own") {
    // The first to ask gets the port. Asking again from the same conversation succeeds.
    if (gOwner && gOwner != conv) return false;
    gOwner = conv;
    return true;
  }
  if (c == "KeepOwnership") {
    gOwner = conv;
    return true;
  }
  if (c == "PenInit") return gQueue->PenInit(name);
  if (c == "PenMove") return gQueue->PenMove(name, num(2), num(3));
  if (c == "PenRelease") {
    gQueue->PenRelease(name);
    return true;
  }
  if (c == "ShowMe") return gQueue->ShowMe(name, num(2), num(3), num(4), num(5));
  if (c == "JobBegin") {
    double n = num(1);
    // Compared as a double, before the conversion to size_t, so that a size beyond that type's
    // range is refused and not wrapped.
    if (n < 4 || n > static_cast<double>(kQueueMaxJobBytes)) return false;
    // A second JobBegin in the same conversation discards what had arrived and starts afresh.
    Incoming& in = gIncoming[conv];
    in.bytes.clear();
    in.bytes.reserve(static_cast<size_t>(n));
    in.expected = static_cast<size_t>(n);
    return true;
  }
  if (c == "JobAbort") {
    // The queue is told as well, because a job that has passed JobEnd is no longer in gIncoming.
    gIncoming.erase(conv);
    gQueue->AbortFrom(conv);
    RefreshList();
    return true;
  }
  if (c == "JobEnd") {
    auto it = gIncoming.find(conv);
    // With 1000 bytes announced and 900 received, the job is refused and its bytes are dropped.
    if (it == gIncoming.end() || it->second.bytes.size() != it->second.expected) {
      gLastError = "The job did not arrive whole.";
      gIncoming.erase(conv);
      return false;
    }
    // Moved out and erased before Take runs, so the entry is gone whether or not the queue accepts
    // the job, and the next job needs its own JobBegin.
    std::vector<unsigned char> bytes = std::move(it->second.bytes);
    gIncoming.erase(it);
    if (!gQueue->Take(conv, bytes.data(), bytes.size(), &gLastError)) return false;
    RefreshList();
    KickWriter();
    return true;
  }
  if (c == "DeletePreview") return true;
  return false;
}

HDDEDATA CALLBACK DdeCallback(UINT type, UINT format, HCONV conv, HSZ topic, HSZ item, HDDEDATA data,
                              ULONG_PTR, ULONG_PTR) {
  switch (type) {
  // A nonzero result accepts the conversation. Comparing the topic is enough, since DDEML by
  // default passes on connects for registered service names alone.
  case XTYP_CONNECT: return reinterpret_cast<HDDEDATA>(::DdeCmpStringHandles(topic, gTopic) == 0);
  case XTYP_DISCONNECT:
    // A sender that ends without notice must not keep the port or leave half a job behind. Jobs
    // that were already taken are not touched here.
    if (gOwner == conv) gOwner = nullptr;
    gIncoming.erase(conv);
    return nullptr;
  case XTYP_REQUEST: return Answer(Request(conv, HszText(item)), item);
  case XTYP_EXECUTE: return reinterpret_cast<HDDEDATA>(Execute(conv, DataText(data)) ? DDE_FACK : DDE_FNOTPROCESSED);
  case XTYP_POKE: {
    auto it = gIncoming.find(conv);
    if (HszText(item) != "JobData" || it == gIncoming.end()) return reinterpret_cast<HDDEDATA>(DDE_FNOTPROCESSED);
    DWORD n = ::DdeGetData(data, nullptr, 0, 0);
    Incoming& in = it->second;
    // With 100 bytes announced and 80 received, a piece of 20 fits and a piece of 30 ends the
    // transfer. Later pokes and JobEnd then find no entry and are refused.
    if (in.bytes.size() + n > in.expected) {
      gIncoming.erase(it);
      return reinterpret_cast<HDDEDATA>(DDE_FNOTPROCESSED);
    }
    // Pieces carry no position and are joined in order of arrival, so the sender must poke them in
    // sequence.
    size_t at = in.bytes.size();
    in.bytes.resize(at + n);
    if (n) ::DdeGetData(data, in.bytes.data() + at, n, 0);
    return reinterpret_cast<HDDEDATA>(DDE_FACK);
  }
  default: return nullptr;
  }
}

// Gives 0 when no row is selected, and that 0 is passed on to Stop and Remove.
int SelectedJob() {
  int sel = static_cast<int>(::SendMessageA(gList, LB_GETCURSEL, 0, 0));
  return sel < 0 ? 0 : static_cast<int>(::SendMessageA(gList, LB_GETITEMDATA, sel, 0));
}

void Layout(HWND w) {
  RECT r;
  ::GetClientRect(w, &r);
  // Placed from the bottom up: at a client height of 300 the buttons start at 246, the list ends
  // at 240 and the status line starts at 278.
  int bw = 90, bh = 26, y = r.bottom - bh - 28;
  ::MoveWindow(gList, 6, 6, r.right - 12, y - 12, TRUE);
  // Counts on the ids of Stop, Remove and Set-ups being consecutive, as does their creation in
  // WM_CREATE.
  for (int i = 0; i < 3; ++i) ::MoveWindow(::GetDlgItem(w, ID_STOP + i), 6 + i * (bw + 6), y, bw, bh, TRUE);
  ::MoveWindow(gStatus, 6, r.bottom - 22, r.right - 12, 18, TRUE);
}

void ShowSetups(HWND owner);

LRESULT CALLBACK MainProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  switch (m) {
  case WM_CREATE: {
    // This message arrives before CreateWindowExA has returned, so gMain is not set yet and the
    // children take w as their parent.
    HFONT font = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    gList = ::CreateWindowExA(WS_EX_CLIENTEDGE, "LISTBOX", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOTIFY |
                              LBS_USETABSTOPS | LBS_NOINTEGRALHEIGHT, 0, 0, 10, 10, w, (HMENU)ID_LIST, gInstance, nullptr);
    const char* labels[] = {"S&top", "&Remove", "Set-&ups..."};
    for (int i = 0; i < 3; ++i)
      ::SendMessageA(::CreateWindowExA(0, "BUTTON", labels[i], WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 0, 0, 10, 10, w,
                                       (HMENU)(INT_PTR)(ID_STOP + i), gInstance, nullptr), WM_SETFONT, (WPARAM)font, 0);
    gStatus = ::CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, w, (HMENU)ID_STATUS, gInstance, nullptr);
    ::SendMessageA(gList, WM_SETFONT, (WPARAM)font, 0);
    ::SendMessageA(gStatus, WM_SETFONT, (WPARAM)font, 0);
    return 0;
  }
  case WM_SIZE: Layout(w); return 0;
  case WM_COMMAND:
    switch (LOWORD(wp)) {
    case ID_STOP: gQueue->Stop(SelectedJob()); break;
    case ID_REMOVE: gQueue->Remove(SelectedJob()); break;
    case ID_SETUPS: ShowSetups(w); break;
    // Notices from the list box arrive here too. Returning at once avoids refilling the list at a
    // mere click.
    default: return 0;
    }
    RefreshList();
    return 0;
  case WM_RW_WRITE:
    // One round per message keeps the window, its Stop button and DDE responsive during a long
    // job.
    if (gQueue->WriteSome()) KickWriter();
    RefreshList();
    return 0;
  case WM_RW_SETUPS: ShowSetups(w); return 0;
  case WM_CLOSE:
    if (gQueue->Busy() && ::MessageBoxA(w, "Runwell is still sending a job. Stop it and close?", "Runwell",
                                         MB_YESNO | MB_ICONWARNING) != IDYES)
      return 0;
    ::DestroyWindow(w);
    return 0;
  case WM_DESTROY: ::PostQuitMessage(0); return 0;
  }
  return ::DefWindowProcA(w, m, wp, lp);
}

// ---- the set-up window ---------------------------------------------------------------------------
enum : int { ID_SLIST = 200, ID_FIELD = 210, ID_CHECK = 230, ID_NEW = 240, ID_SAVE, ID_DELETE, ID_CLOSE };
// The order is shared: label i belongs to control ID_FIELD + i, and labels from 2 on match the
// arrays of numbers in ShowSetup and ReadSetup, shifted by two for the name and port. A new field
// has to be added to each of them and to kFields.
const char* const kFieldLabels[] = {"Name", "Port", "Size A width", "Size A length", "Size B width", "Size B length",
                                    "Speed (cm/s)", "Pressure (g)", "Blade offset", "Device margin"};
const char* const kCheckLabels[] = {"Use the device margin", "Interactive device", "Reached through a remote queue"};
constexpr int kFields = 10, kChecks = 3;
HWND gSetups;
// Index into gSettings.setups of the set-up on show, or -1 for a new one not saved yet.
int gEditing = -1;

void PutText(int id, const std::string& s) { ::SetDlgItemTextA(gSetups, id, s.c_str()); }
std::string GetText(int id) {
  char buf[300] = "";
  ::GetDlgItemTextA(gSetups, id, buf, sizeof buf);
  return buf;
}

// An index outside the list, such as the -1 of New, shows a default set-up on COM1.
void ShowSetup(int index) {
  gEditing = index;
  QueueSetupInfo s;
  if (index >= 0 && index < static_cast<int>(gSettings.setups.size())) s = gSettings.setups[index];
  else s.port = "COM1";
  double v[] = {s.sizeAWidth, s.sizeALength, s.sizeBWidth, s.sizeBLength, s.speed, s.pressure, s.bladeOffset, s.deviceMargin};
  PutText(ID_FIELD, s.name);
  PutText(ID_FIELD + 1, s.port);
  for (int i = 0; i < 8; ++i) PutText(ID_FIELD + 2 + i, Format(v[i]));
  int checks[] = {s.useDeviceMargin, s.interactive, s.remoteCapable};
  for (int i = 0; i < kChecks; ++i) ::CheckDlgButton(gSetups, ID_CHECK + i, checks[i] ? BST_CHECKED : BST_UNCHECKED);
}

void FillSetupList() {
  HWND list = ::GetDlgItem(gSetups, ID_SLIST);
  ::SendMessageA(list, LB_RESETCONTENT, 0, 0);
  for (const QueueSetupInfo& s : gSettings.setups) ::SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s.name.c_str()));
  // Callers set gEditing first, because the row to select is taken from it.
  if (gEditing >= 0) ::SendMessageA(list, LB_SETCURSEL, gEditing, 0);
}

// Takes the fields into a set-up; the reason when a value cannot be taken.
bool ReadSetup(QueueSetupInfo* s, std::string* why) {
  s->name = GetText(ID_FIELD);
  s->port = GetText(ID_FIELD + 1);
  // The comma stores the reason and then returns false. A refusal can leave *s partly filled, so
  // the caller passes a copy and not the stored set-up.
  if (!QueueNameOk(s->name)) return *why = "A name has 1 to 63 characters and no ';' or '='.", false;
  // The set-up being edited is passed over, so that it can be saved under its own name. For a new
  // one gEditing is -1 and no entry is passed over.
  for (size_t i = 0; i < gSettings.setups.size(); ++i)
    if (static_cast<int>(i) != gEditing && gSettings.setups[i].name == s->name) return *why = "That name is taken.", false;
  if (QueuePortCode(s->port) < 0) return *why = "The port is COM1 to COM4, LPT1 to LPT3, FILE or the full path of a device.", false;
  double* v[] = {&s->sizeAWidth, &s->sizeALength, &s->sizeBWidth, &s->sizeBLength, &s->speed, &s->pressure, &s->bladeOffset, &s->deviceMargin};
  // Limits in the order of v, both ends included: the four sizes start at 0.1, the other values at
  // 0.
  const double lo[] = {0.1, 0.1, 0.1, 0.1, 0, 0, 0, 0}, hi[] = {10000, 100000, 10000, 100000, 1000, 10000, 1, 100};
  for (int i = 0; i < 8; ++i) {
    std::string t = GetText(ID_FIELD + 2 + i);
    char* end = nullptr;
    double d = std::strtod(t.c_str(), &end);
    // The range test is written as a negated "inside" so that "nan", which strtod accepts, fails
    // it too. *end refuses text after the number, as in "12x".
    if (t.empty() || *end || !(d >= lo[i] && d <= hi[i]))
      return *why = std::string(kFieldLabels[2 + i]) + " must be a number from " + Format(lo[i]) + " to " + Format(hi[i]) + ".", false;
    *v[i] = d;
  }
  int* c[] = {&s->useDeviceMargin, &s->interactive, &s->remoteCapable};
  for (int i = 0; i < kChecks; ++i) *c[i] = ::IsDlgButtonChecked(gSetups, ID_CHECK + i) == BST_CHECKED;
  return true;
}

LRESULT CALLBACK SetupsProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_COMMAND) {
    int id = LOWORD(wp);
    if (id == ID_SLIST && HIWORD(wp) == LBN_SELCHANGE) {
      ShowSetup(static_cast<int>(::SendDlgItemMessageA(w, ID_SLIST, LB_GETCURSEL, 0, 0)));
    } else if (id == ID_NEW) {
      // The list selection is cleared as well, and Save then appends instead of overwriting.
      ShowSetup(-1);
      ::SendDlgItemMessageA(w, ID_SLIST, LB_SETCURSEL, (WPARAM)-1, 0);
    } else if (id == ID_SAVE) {
      QueueSetupInfo s;
      // Starts from the stored set-up so that parts with no field in this window, such as its
      // macros, survive the save.
      if (gEditing >= 0) s = gSettings.setups[gEditing];
      std::string why;
      if (!ReadSetup(&s, &why)) {
        ::MessageBoxA(w, why.c_str(), "Runwell", MB_OK | MB_ICONWARNING);
        return 0;
      }
      if (gEditing >= 0) {
        // The active set-up is remembered by name, so a rename has to carry over. This must come
        // before the next line, which overwrites the old name.
        if (gSettings.active == gSettings.setups[gEditing].name) gSettings.active = s.name;
        gSettings.setups[gEditing] = s;
      } else if (gSettings.setups.size() < kQueueMaxSetups) {
        gSettings.setups.push_back(s);
        // Points at the new entry, so that a second Save updates it instead of adding another.
        gEditing = static_cast<int>(gSettings.setups.size()) - 1;
      }
      if (!gSettings.Save()) ::MessageBoxA(w, "The settings file could not be written.", "Runwell", MB_OK | MB_ICONWARNING);
      FillSetupList();
    } else if (id == ID_DELETE && gEditing >= 0 && gSettings.setups.size() > 1) {
      gSettings.setups.erase(gSettings.setups.begin() + gEditing);
      // The branch asks for more than one set-up, so one is left after the erase and front()
      // exists.
      if (!gSettings.Find(gSettings.active)) gSettings.active = gSettings.setups.front().name;
      gSettings.Save();
      gEditing = 0;
      FillSetupList();
      ShowSetup(0);
    } else if (id == ID_CLOSE || id == IDCANCEL) {
      ::DestroyWindow(w);
    }
    return 0;
  }
  if (m == WM_CLOSE) {
    ::DestroyWindow(w);
    return 0;
  }
  if (m == WM_DESTROY) {
    // Clearing the handle stops the message loop from passing messages to a dead window and lets
    // ShowSetups create a new one.
    gSetups = nullptr;
    ::EnableWindow(gMain, TRUE);
    RefreshList();
  }
  return ::DefWindowProcA(w, m, wp, lp);
}

void ShowSetups(HWND owner) {
  // One such window at a time, because its controls are reached through the single handle gSetups.
  if (gSetups) {
    ::SetForegroundWindow(gSetups);
    return;
  }
  ::ShowWindow(owner, SW_RESTORE);
  // The owner is restored first because Windows hides the owned windows of a minimised one.
  // Disabling the owner further down makes this plain window act as a modal one.
  gSetups = ::CreateWindowExA(WS_EX_DLGMODALFRAME, "RunwellSetups", "Runwell Set-ups", WS_POPUP | WS_CAPTION | WS_SYSMENU,
                              80, 80, 520, 420, owner, nullptr, gInstance, nullptr);
  HFONT font = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
  // Creates children of gSetups, so it can be used just after that window exists.
  auto make = [font](const char* cls, const char* text, DWORD style, int x, int y, int cx, int cy, int id) {
    HWND h = ::CreateWindowExA(std::string(cls) == "EDIT" || std::string(cls) == "LISTBOX" ? WS_EX_CLIENTEDGE : 0, cls,
                               text, WS_CHILD | WS_VISIBLE | style, x, y, cx, cy, gSetups, (HMENU)(INT_PTR)id, gInstance, nullptr);
    ::SendMessageA(h, WM_SETFONT, (WPARAM)font, 0);
  };
  make("LISTBOX", "", WS_VSCROLL | LBS_NOTIFY, 8, 8, 160, 330, ID_SLIST);
  for (int i = 0; i < kFields; ++i) {
    // Labels are not looked up later, so they share the id -1. The last of the ten rows ends at
    // 264, above the check boxes at 272.
    make("STATIC", kFieldLabels[i], 0, 180, 10 + i * 26, 100, 20, -1);
    make("EDIT", "", ES_AUTOHSCROLL | WS_TABSTOP, 285, 8 + i * 26, 215, 22, ID_FIELD + i);
  }
  for (int i = 0; i < kChecks; ++i)
    make("BUTTON", kCheckLabels[i], BS_AUTOCHECKBOX | WS_TABSTOP, 180, 272 + i * 22, 320, 20, ID_CHECK + i);
  const char* buttons[] = {"&New", "&Save", "&Delete", "&Close"};
  // Relies on the ids from ID_NEW to ID_CLOSE following the order of the button texts.
  for (int i = 0; i < 4; ++i) make("BUTTON", buttons[i], BS_PUSHBUTTON | WS_TABSTOP, 180 + i * 82, 350, 76, 26, ID_NEW + i);
  gEditing = gSettings.setups.empty() ? -1 : 0;
  FillSetupList();
  ShowSetup(gEditing);
  ::EnableWindow(owner, FALSE);
  ::ShowWindow(gSetups, SW_SHOW);
}

std::string SettingsPath(const char* cmdLine) {
  const char* at = std::strstr(cmdLine, "/ini:");
  // A quoted path may hold blanks: /ini:"C:\My Files\a.ini" gives C:\My Files\a.ini, and without a
  // closing quote the rest of the line is taken. An unquoted path ends at the first blank.
  if (at) {
    std::string p = at + 5;
    if (!p.empty() && p[0] == '"') {
      size_t end = p.find('"', 1);
      return p.substr(1, end == std::string::npos ? std::string::npos : end - 1);
    }
    return p.substr(0, p.find(' '));
  }
  char exe[MAX_PATH] = "";
  ::GetModuleFileNameA(nullptr, exe, MAX_PATH);
  std::string path = exe;
  // Without a separator, npos + 1 wraps to 0 and the result is plain "rw.ini".
  return path.substr(0, path.find_last_of("\\/") + 1) + "rw.ini";
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR cmdLine, int show) {
  gInstance = instance;
  HANDLE single = ::CreateMutexA(nullptr, TRUE, "Runwell.OutputQueue");
  // Must directly follow CreateMutexA, before another call can change the last error. If the first
  // instance has no window yet, this one just ends.
  if (::GetLastError() == ERROR_ALREADY_EXISTS) {
    if (HWND first = ::FindWindowA(kQueueWindowClass, nullptr)) {
      ::ShowWindow(first, SW_RESTORE);
      ::SetForegroundWindow(first);
    }
    return 0;
  }
  gSettings.Load(SettingsPath(cmdLine ? cmdLine : ""));
  // Lives on the stack of WinMain, so gQueue is valid until the function returns. The settings are
  // loaded first.
  RwQueue queue(gSettings);
  gQueue = &queue;

  WNDCLASSA wc{};
  wc.lpfnWndProc = MainProc;
  wc.hInstance = instance;
  wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
  // Windows takes a system colour number plus one in place of a brush.
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.hIcon = ::LoadIcon(nullptr, IDI_APPLICATION);
  wc.lpszClassName = kQueueWindowClass;
  ::RegisterClassA(&wc);
  wc.lpfnWndProc = SetupsProc;
  wc.lpszClassName = "RunwellSetups";
  ::RegisterClassA(&wc);
  gMain = ::CreateWindowExA(0, kQueueWindowClass, "Runwell - Output Queue", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                            CW_USEDEFAULT, 560, 300, nullptr, nullptr, instance, nullptr);
  if (!gMain) return 1;
  Layout(gMain);
  ::ShowWindow(gMain, show);
  RefreshList();

  // Comes after the window and the queue are ready, since conversations can arrive from here on.
  // The CBF flags keep out advise requests and registration notices, for which the callback has no
  // case.
  if (::DdeInitializeA(&gDde, DdeCallback, APPCLASS_STANDARD | CBF_FAIL_ADVISES | CBF_SKIP_REGISTRATIONS |
                       CBF_SKIP_UNREGISTRATIONS, 0) != DMLERR_NO_ERROR)
    return 2;
  gService = ::DdeCreateStringHandleA(gDde, kQueueService, CP_WINANSI);
  gTopic = ::DdeCreateStringHandleA(gDde, kQueueTopic, CP_WINANSI);
  ::DdeNameService(gDde, gService, nullptr, DNS_REGISTER);

  MSG msg;
  while (::GetMessageA(&msg, nullptr, 0, 0) > 0) {
    // Gives the set-up window its Tab, Enter and Esc keys. A message handled there must not be
    // dispatched a second time.
    if (gSetups && ::IsDialogMessageA(gSetups, &msg)) continue;
    ::TranslateMessage(&msg);
    ::DispatchMessageA(&msg);
  }
  ::DdeNameService(gDde, gService, nullptr, DNS_UNREGISTER);
  ::DdeFreeStringHandle(gDde, gService);
  ::DdeFreeStringHandle(gDde, gTopic);
  ::DdeUninitialize(gDde);
  // Cleared after DdeUninitialize, when the callback can no longer run and reach for it.
  gQueue = nullptr;
  ::CloseHandle(single);
  return 0;
}
