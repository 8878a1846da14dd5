// System information: the dialog with what the machine has, its report saved as text or printed,
// and the system configuration editor.
#include <windows.h>
#include <commdlg.h>

#include <cstdio>
#include <string>
#include <vector>

#include "commands/handlers.h"
#include "engine/common/common.h"
#include "engine/resources/resids.h"
#include "framework/dialog.h"
#include "framework/module.h"
#include "shell/appwindow.h"
#include "shell/sysinfo.h"
#include "shell/sysreport.h"

namespace {

// Collects facts about the machine, shows them in a dialog and writes the same facts to a text
// file or a printer. HF_SystemInfo runs the dialog, whose SetupWindow takes one snapshot through
// NVGatherSysInfo and keeps it in Info. Saving and printing both go through SaveSystemInfo, so
// they report the values from when the dialog opened, not fresh ones. Printing first writes the
// report to a temporary file, which NVPrintTextFile then reads back and splits into pages.
std::string Yes(bool yes) {
    char text[64] = "";
    GetResString(yes ? 3086 : 3087, text, sizeof text);
    // An absent resource text leaves the buffer empty, and the English word is used instead.
    return text[0] ? text : (yes ? "Yes" : "No");
}

// Takes any function of the form (buffer, size). If it fails, the buffer normally stays empty and
// so does the result.
std::string Folder(UINT (*get)(LPSTR, UINT)) {
    char dir[MAX_PATH] = "";
    get(dir, sizeof dir);
    return dir;
}
// GetWindowsDirectoryA has the system's calling convention, which differs from that of a plain
// function pointer on 32-bit x86; this wrapper makes it fit Folder.
UINT WindowsDir(LPSTR b, UINT n) { return ::GetWindowsDirectoryA(b, n); }

// Only fixed disks are measured; a removable, network or absent drive gives "N/A".
std::string Drive(const char* root) {
    if (::GetDriveTypeA(root) != DRIVE_FIXED) return "N/A";
    ULARGE_INTEGER avail{}, total{}, free{};
    if (!::GetDiskFreeSpaceExA(root, &avail, &total, &free)) return "N/A";
    // Uses the space available to the current user, which disk quotas can make smaller than the
    // total free space.
    return NVDiskText(true, avail.QuadPart, total.QuadPart);
}

}  // namespace

// Builds the snapshot field by field. The text buffer is reused throughout, so each value has to
// be copied into its field before the next call overwrites it.
NVSysInfo NVGatherSysInfo() {
    using F = NVSysInfo;
    NVSysInfo in;
    OSVERSIONINFOA v{};
    // The system recognises the structure's version by its size, so the size must be set before
    // the call; the same holds for the rasterizer and memory structures below.
    v.dwOSVersionInfoSize = sizeof v;
    ::GetVersionExA(&v);
    in.field[F::Platform] = IsWin32s() ? "Win32s" : IsWindows95() ? "Windows 95" : "Windows NT";
    char text[256];
    // On Windows 95 the high word of the build number repeats the version, so only the low word is
    // kept: 0x040003B6 becomes 950, giving "4.0.950".
    std::snprintf(text, sizeof text, "%lu.%lu.%lu", v.dwMajorVersion, v.dwMinorVersion, v.dwBuildNumber & 0xFFFF);
    in.field[F::Version] = text;
    in.field[F::Mode] = "Enhanced";  // every 32-bit system runs in what was once called enhanced mode
    RASTERIZER_STATUS rs{};
    rs.nSize = sizeof rs;
    in.field[F::TrueTypeEnabled] = Yes(::GetRasterizerCaps(&rs, sizeof rs) && (rs.wFlags & TT_ENABLED));
    in.field[F::TrueTypeOnly] = Yes(::GetProfileIntA("TrueType", "TTOnly", 0) != 0);
    // The version is looked up only when the type manager is really loaded; a left-over atm.ini
    // alone still gives "N/A". A missing entry shows as "?".
    if (NVATMProperlyLoaded()) {
        std::string ini = Folder(WindowsDir) + "\\atm.ini";
        ::GetPrivateProfileStringA("Settings", "Version", "?", text, 128, ini.c_str());
        in.field[F::TypeManager] = text;
    } else {
        in.field[F::TypeManager] = "N/A";
    }
    SYSTEM_INFO si{};
    ::GetSystemInfo(&si);
    in.field[F::Processor] = NVProcessorName(si.dwProcessorType);
    in.field[F::Coprocessor] = Yes(true);  // every processor a 32-bit system runs on has one
    MEMORYSTATUSEX m{};
    m.dwLength = sizeof m;
    ::GlobalMemoryStatusEx(&m);
    in.field[F::FreeMemory] = NVKiloText(m.ullAvailPhys);
    // Resource heaps have had no fixed size since 32-bit systems: the part of memory in use stands in.
    std::snprintf(text, sizeof text, "%lu%%", 100 - m.dwMemoryLoad);
    // Both heaps show the same figure, the load taken from 100: with 35 percent of memory in use,
    // the text is "65%".
    in.field[F::GdiHeap] = in.field[F::UserHeap] = text;
    in.field[F::DiskC] = Drive("C:\\");
    in.field[F::DiskD] = Drive("D:\\");
    in.field[F::Ram] = NVKiloText(m.ullTotalPhys);
    in.field[F::PageFile] = NVKiloText(m.ullTotalPageFile);
    std::string sysIni = Folder(WindowsDir) + "\\system.ini";
    ::GetPrivateProfileStringA("boot.description", "display.drv", "", text, 128, sysIni.c_str());
    in.field[F::Display] = text;
    NVFontFamily* families = nullptr;
    short count = 0;
    GetFontFamilyInfo(&families, &count);
    std::vector<NVSysFontFamily> list;
    // A null family list gives no entries, and the second bound below keeps the style index under
    // NV_MAX_FONT_STYLES whatever count the family reports.
    for (short i = 0; families && i < count; ++i) {
        NVSysFontFamily f;
        f.name = families[i].Name;
        for (short s = 0; s < families[i].StyleCount && s < NV_MAX_FONT_STYLES; ++s)
            f.styles.emplace_back(families[i].Styles[s].Name, families[i].Kind);
        list.push_back(f);
    }
    int styles = 0;
    // The style total comes back through the pointer, so the field can be filled only after this
    // call.
    in.fonts = NVFontListLines(list, &styles);
    in.field[F::FontStyles] = std::to_string(styles);
    return in;
}

// Pairs each heading with the file it introduces. The two .ini files follow the actual Windows
// folder, while the other two are fixed at the root of drive C.
std::vector<std::pair<std::string, std::string>> NVSysConfigFiles() {
    std::string windows = Folder(WindowsDir);
    return {{"********** WIN.INI **********\n", windows + "\\win.ini"},
            {"********** SYSTEM.INI **********\n", windows + "\\system.ini"},
            {"********** AUTOEXEC.BAT **********\n", "c:\\autoexec.bat"},
            {"********** CONFIG.SYS **********\n", "c:\\config.sys"}};
}

// Returns the number of pages finished, 0 when the print dialog is cancelled or the job cannot
// start. A device context passed in stays the caller's; with null, the user chooses a printer and
// the context is deleted here.
int NVPrintTextFile(HWND owner, const char* title, const char* path, HDC printer) {
    PRINTDLGA pd{};
    HDC dc = printer;
    if (!dc) {
        pd.lStructSize = sizeof pd;
        pd.hwndOwner = owner;
        // PD_RETURNDC makes the dialog supply the device context. Page ranges and selections are
        // switched off because the whole file is printed.
        pd.Flags = PD_RETURNDC | PD_NOPAGENUMS | PD_NOSELECTION;
        if (!::PrintDlgA(&pd)) return 0;
        dc = pd.hDC;
    }
    std::vector<std::string> lines;
    if (std::FILE* f = std::fopen(path, "r")) {
        // At most 255 characters are read at a time, so a line of 300 characters becomes two
        // printed lines.
        char buf[256];
        while (std::fgets(buf, sizeof buf, f)) lines.push_back(NVPrintedLine(buf));
        std::fclose(f);
    }
    // The height is in device units, so the printed size depends on the printer: 60 units are a
    // tenth of an inch at 600 dpi and a fifth at 300 dpi.
    HFONT font = ::CreateFontA(60, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial");
    // The former font is kept so that it can be selected back before the new one is deleted; a
    // font should not be deleted while a device context still uses it.
    HGDIOBJ old = ::SelectObject(dc, font);
    TEXTMETRICA tm{};
    int lineHeight = ::GetTextMetricsA(dc, &tm) ? tm.tmHeight + tm.tmExternalLeading : 10;
    // Keeps the divisor below positive. With a line height of 64 and a printable height of 6400,
    // fit is 100.
    if (lineHeight <= 0) lineHeight = 10;
    int fit = ::GetDeviceCaps(dc, VERTRES) / lineHeight;
    DOCINFOA di{};
    di.cbSize = sizeof di;
    di.lpszDocName = title;
    int printed = 0;
    if (::StartDocA(dc, &di) > 0) {
        size_t next = 0;
        // Each n is the line count of one page, while next runs on across pages. Lines are placed
        // from i = 1, which leaves one line height free at the top.
        for (int n : NVPrintPageLines(static_cast<int>(lines.size()), fit)) {
            // A page that cannot be started ends the loop, but the document is still closed and
            // the pages already finished are counted.
            if (::StartPage(dc) <= 0) break;
            for (int i = 1; i <= n && next < lines.size(); ++i, ++next)
                ::TextOutA(dc, 0, i * lineHeight, lines[next].c_str(), static_cast<int>(lines[next].size()));
            ::EndPage(dc);
            ++printed;
        }
        ::EndDoc(dc);
    }
    ::SelectObject(dc, old);
    ::DeleteObject(font);
    if (!printer) {
        ::DeleteDC(dc);
        // The print dialog allocates these two blocks and leaves it to its caller to free them.
        if (pd.hDevMode) ::GlobalFree(pd.hDevMode);
        if (pd.hDevNames) ::GlobalFree(pd.hDevNames);
    }
    return printed;
}

TNVSysInfoDlg::TNVSysInfoDlg(TWindow* parent, int resourceId, TModule* module) : TDialog(parent, resourceId, module) {}

void TNVSysInfoDlg::SetupWindow() {
    // Has to come first, as the code below fills the dialog's controls.
    TDialog::SetupWindow();
    CenterOnParent();
    Info = NVGatherSysInfo();
    // Field i belongs to control 100 + i, so the order of the fields and the control numbers in
    // the dialog resource must change together. The limit of 21 characters applies to typing and
    // does not shorten text set by the program.
    for (int i = 0; i < NVSysInfo::kFields; ++i) {
        ::SendDlgItemMessageA(Handle, 100 + i, EM_LIMITTEXT, 21, 0);
        SetItemText(100 + i, Info.field[i].c_str());
    }
    for (const std::string& line : Info.fonts)
        ::SendDlgItemMessageA(Handle, 600, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
}

void TNVSysInfoDlg::CenterOnParent() {
    RECT r{}, p{};
    ::GetWindowRect(Handle, &r);
    HWND parent = ::GetParent(Handle);
    // Without a usable parent rectangle the dialog is centred in the desktop's work area. For a
    // parent from 100 to 900 and a dialog 300 wide, the left edge is 100 + (800 - 300) / 2 = 350.
    if (!parent || !::GetWindowRect(parent, &p)) ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &p, 0);
    int w = r.right - r.left, h = r.bottom - r.top;
    ::SetWindowPos(Handle, nullptr, p.left + (p.right - p.left - w) / 2, p.top + (p.bottom - p.top - h) / 2, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

bool TNVSysInfoDlg::SaveSystemInfo(std::FILE* out) const { return NVWriteSysReport(out, Info, NVSysConfigFiles()); }

void TNVSysInfoDlg::EvCommand(UINT id, HWND control, UINT notifyCode) {
    // Code 0 is a button click; other notifications, such as those of the edit fields and the
    // list, go to the base class.
    if (notifyCode != 0) return TDialog::EvCommand(id, control, notifyCode);
    switch (id) {
        case 500: SysInfoSaveAs(); return;
        case 501: SysInfoViewConfig(); return;
        case 502: SysInfoPrint(); return;
        default: TDialog::EvCommand(id, control, notifyCode);
    }
}

void TNVSysInfoDlg::SysInfoSaveAs() {
    char path[256] = "";
    char system[MAX_PATH] = "";
    ::GetSystemDirectoryA(system, sizeof system);
    // The filter list must end with two null characters; the second is the literal's own
    // terminator.
    static const char kFilter[] = "Text Files(*.txt)\0*.txt\0All Files(*.*)\0*.*\0";
    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = Handle;
    ofn.lpstrFilter = kFilter;
    ofn.lpstrFile = path;
    ofn.nMaxFile = sizeof path;
    ofn.lpstrInitialDir = system;
    ofn.lpstrDefExt = "txt";
    // The overwrite question is asked inside the dialog, which matters because opening with "w"
    // below empties an existing file.
    ofn.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
    if (!::GetSaveFileNameA(&ofn)) return;
    if (std::FILE* f = std::fopen(path, "w")) {
        SaveSystemInfo(f);
        std::fclose(f);
    }
}

void TNVSysInfoDlg::SysInfoViewConfig() {
    // WinExec reports success with a value above 31; smaller values are error codes, such as 2
    // when the program is not found.
    if (::WinExec("sysedit", SW_SHOWNORMAL) < 32)
        ::MessageBoxA(Handle, "Failed on launching \"sysedit.exe\"!", kNVMessageCaption, MB_OK | MB_ICONWARNING);
}

void TNVSysInfoDlg::SysInfoPrint() {
    // The report goes through a working file of the temporary folder, not the current one.
    char dir[MAX_PATH] = "";
    ::GetTempPathA(sizeof dir, dir);
    // GetTempPath returns the folder with its trailing backslash, so the name can follow directly.
    std::string path = std::string(dir) + "_nvsiptf.tmp";
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (!f) return;
    bool written = SaveSystemInfo(f);
    // Closing flushes the report to disk before NVPrintTextFile opens it by name. A report that
    // was not written completely is not printed, and the file is deleted in either case.
    std::fclose(f);
    if (written) NVPrintTextFile(Handle, "System Info", path.c_str(), nullptr);
    ::DeleteFileA(path.c_str());
}

int HF_SystemInfo(FuncStatus* status, void*) {
    TWindow* parent = gAppWindow;
    TNVSysInfoDlg dialog(parent, IDD_SYSTEM_INFO, GetResModule());
    TModule* module = GetResModule();
    // Both ways run the dialog to its end before returning, which the local dialog object depends
    // on. The dialog's result is ignored, so the command counts as done however it was closed.
    if (module) module->ExecDialog(&dialog);
    else dialog.Execute();
    if (status) status->status = FS_DONE;
    return 1;
}
