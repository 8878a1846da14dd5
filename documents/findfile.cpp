/*
 * Runs the dialog that searches folders for drawings that meet a list of criteria. Setup fills the
 * drive, folder and operator lists, and each criterion added goes both into Criteria and into a
 * list box. A search starts in Folder and reports its finds through callbacks into Results and the
 * result list, while the dialog keeps handling messages so that it can be stopped. List box
 * indexes serve directly as indexes into Criteria and Results, so each pair must change together.
 * The flag Searching guards the actions on results, and SetUp holds back reactions to controls
 * until setup is done.
 */
#include "documents/findfile.h"

#include <windows.h>
#include <winnetwk.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <initializer_list>
#include <direct.h>

#include "commands/handlers.h"
#include "documents/filepreview.h"
#include "documents/findsearch.h"
#include "documents/jobinfofile.h"
#include "engine/common/common.h"
#include "engine/resources/resids.h"

namespace {

// kListing is a scratch list box: Windows fills it with the drive entries, which are then read
// back one by one.
enum : int {
    kDrives = 700, kSubFolders = 400, kField = 701, kOperator = 702, kValue = 100, kSortBy = 703,
    kShowPreview = 401, kInfo = 101,
    kFolders = 600, kCriteria = 601, kFound = 602, kListing = 699,
    kFind = 500, kAdd = 501, kRemove = 502, kDelete = 503, kJobInfo = 504, kPreview = 1101,
};
// Items of the generic dialog, in binding order.
enum : int { kItemDrives, kItemSubFolders, kItemField, kItemOperator, kItemValue, kItemSortBy, kItemPreview, kItemInfo };
// Folder list kinds.
enum : int { kSubFolder = 10, kAbove = 11, kCurrent = 12 };
// Bitmaps of the resource library: drive types 2 to 6, then the three folder kinds.
enum : int { kFirstBitmap = 170, kBitmapCount = 8 };
// Pixels of pure blue in the pictures are left out when they are drawn, so the line's background
// shows through.
constexpr COLORREF kTransparent = RGB(0, 0, 255);
// The wait cursor steps no oftener than this, so that the search does not spend its time on it.
constexpr DWORD kCursorStepMs = 150;

// The buffer holds 511 characters and the terminator, and it starts as an empty text.
std::string Res(int id) {
    char text[512] = "";
    GetResString(id, text, sizeof text);
    return text;
}

// The cast to unsigned char is needed because tolower is undefined for negative values, which
// characters above 127 have where char is signed.
std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Reads a line of a list box or combo box. An index without a line gives a negative length and so
// an empty string.
std::string ListText(HWND list, int index, bool combo) {
    LRESULT n = ::SendMessageA(list, combo ? CB_GETLBTEXTLEN : LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    if (n < 0) return {};
    // One byte more for the terminator that the message writes. The reported length may exceed the
    // real one, so the string is cut at its terminator afterwards.
    std::string s(static_cast<size_t>(n) + 1, '\0');
    ::SendMessageA(list, combo ? CB_GETLBTEXT : LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(s.data()));
    s.resize(std::strlen(s.c_str()));
    return s;
}

// The root of a full path ("c:\" or "\\server\share\") and the folders below it.
void SplitPath(const std::string& path, std::string* root, std::vector<std::string>* parts) {
    // start is the index of the first character below the root. "c:\a\b" gives 3, root "c:\" and
    // the parts "a" and "b".
    size_t start = 0;
    if (path.size() >= 2 && path[1] == ':') {
        start = path.size() > 2 && path[2] == '\\' ? 3 : 2;
    } else if (path.rfind("\\\\", 0) == 0) {
        // For "\\srv\share\x" server is 5 and share is 11, so start is 12 and the root
        // "\\srv\share\".
        size_t server = path.find('\\', 2);
        size_t share = server == std::string::npos ? std::string::npos : path.find('\\', server + 1);
        // A share with no backslash after it is root as a whole.
        start = share == std::string::npos ? path.size() : share + 1;
    }
    *root = path.substr(0, start);
    // "c:" and "\\srv\share" get their closing backslash here, so folders can be appended to the
    // root directly.
    if (!root->empty() && root->back() != '\\') *root += '\\';
    parts->clear();
    std::string part;
    // The loop goes one step past the last character so that the last part is stored too. Empty
    // parts, from doubled or closing backslashes, are dropped.
    for (size_t i = start; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '\\') {
            if (!part.empty()) parts->push_back(part);
            part.clear();
        } else {
            part += path[i];
        }
    }
}

std::string CurrentDirectory() {
    char buf[MAX_PATH] = "";
    // When the buffer is too small the call returns the size it needs, not 0, so both ends are
    // tested. Either failure gives an empty string.
    DWORD n = ::GetCurrentDirectoryA(sizeof buf, buf);
    return n > 0 && n < sizeof buf ? std::string(buf) : std::string();
}

// The job information dialog edits a found drawing's block; true when the user confirmed it.
bool EditFoundJobInfo(HWND dialog, unsigned char* block) {
    // The dialog works on the raw bytes through a cast, so the structure must be exactly as long
    // as the block read from the file and written back.
    static_assert(sizeof(tagJobInfo) == kJobInfoBlockBytes, "the job information block of a file");
    return DoJobInfo(dialog, reinterpret_cast<tagJobInfo*>(block));
}

}  // namespace

// result must have room for MAX_PATH characters, since Ok() writes up to that many. The bitmaps
// belong to the dialog until its destructor; one that did not load stays null and is skipped when
// drawing.
TNVFindFileDialog::TNVFindFileDialog(TWindow* parent, int resourceId, char* result, ItemDataInfo* items, short count,
                                     TModule* module)
    : TNVGenericDialog(parent, resourceId, GetUnitType(), GetDecimalPoint(), items, count, module), Result(result) {
    HINSTANCE res = GetResHInstance();
    for (int i = 0; i < kBitmapCount; ++i)
        Bitmaps[i] = res ? ::LoadBitmapA(res, MAKEINTRESOURCEA(kFirstBitmap + i)) : nullptr;
}

TNVFindFileDialog::~TNVFindFileDialog() {
    for (HBITMAP& b : Bitmaps)
        if (b) ::DeleteObject(b);
}

void TNVFindFileDialog::SetupWindow() {
    TNVGenericDialog::SetupWindow();
    if (HWND frame = GetItemHandle(kPreview)) {
        ::GetWindowRect(frame, &PreviewRect);
        ::MapWindowPoints(nullptr, Handle, reinterpret_cast<POINT*>(&PreviewRect), 2);
        // The control only marks the place: the dialog draws the preview and its frame there.
        ::ShowWindow(frame, SW_HIDE);
    }
    // Every drive and folder line is as high as the text or the folder picture, whichever is higher.
    HDC dc = ::GetDC(Handle);
    // The text is measured in the dialog's own font, because a fresh device context holds the
    // system font.
    HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(::SendMessageA(Handle, WM_GETFONT, 0, 0)));
    TEXTMETRICA tm{};
    ::GetTextMetricsA(dc, &tm);
    ::SelectObject(dc, old);
    ::ReleaseDC(Handle, dc);
    // Bitmaps[5] is the subfolder picture. Without it the height stays 0 and the text alone
    // decides.
    BITMAP bm{};
    if (Bitmaps[5]) ::GetObjectA(Bitmaps[5], sizeof bm, &bm);
    ItemHeight = std::max<int>(tm.tmHeight, bm.bmHeight);
    ::SendMessageA(GetItemHandle(kFolders), LB_SETITEMHEIGHT, 0, ItemHeight);
    ::SendMessageA(GetItemHandle(kDrives), CB_SETITEMHEIGHT, 0, ItemHeight);
    ::SendMessageA(GetItemHandle(kDrives), CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), ItemHeight);

    // The base class has set up the controls by now. The operator list depends on the field
    // selected, and the order of the results on the sort box, so both are read from the controls.
    DriveListInit();
    DirListInit(CurrentDirectory());
    FindBy2Init();
    Results = NVFindResults(Combo(kSortBy) == kFindByDate ? kFindByDate : kFindByName);
    // One tab stop, in dialog units, lines up the folders behind the names, which a tab separates.
    int tab = 50;
    ::SendMessageA(GetItemHandle(kFound), LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&tab));
    // From here on the combo boxes, painting and CheckEnability() take effect. Before this the
    // lists and PreviewRect are not ready for them.
    SetUp = true;
    CheckEnability();
}

// No selection counts as the first entry, so the result can always serve as a field, operator or
// order number.
int TNVFindFileDialog::Combo(int id) const {
    LRESULT sel = ::SendMessageA(GetItemHandle(id), CB_GETCURSEL, 0, 0);
    return sel < 0 ? 0 : static_cast<int>(sel);
}

std::string TNVFindFileDialog::FieldLabel(int field) const { return ListText(GetItemHandle(kField), field, true); }
// Reads the operator list now shown, so op must belong to the field that list was filled for.
std::string TNVFindFileDialog::OperatorLabel(int op) const { return ListText(GetItemHandle(kOperator), op, true); }

int TNVFindFileDialog::Box(const std::string& text, UINT style) {
    return NVMessageBox(text.c_str(), style | MB_TASKMODAL, Handle);
}

// ---- drives and folders ----------------------------------------------------------------------------

void TNVFindFileDialog::DriveListInit() {
    HWND listing = GetItemHandle(kListing), drives = GetItemHandle(kDrives);
    ::SendMessageA(listing, LB_RESETCONTENT, 0, 0);
    ::SendMessageA(listing, LB_DIR, DDL_DRIVES | DDL_EXCLUSIVE, reinterpret_cast<LPARAM>("*"));
    ::SendMessageA(drives, CB_RESETCONTENT, 0, 0);
    // _getdrive counts from 1 for a:, while the item data counts from 0, so c: is 3 there and 2
    // here.
    const int current = _getdrive() - 1;
    int n = static_cast<int>(::SendMessageA(listing, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        std::string entry = Lower(ListText(listing, i, false));  // "[-c-]"
        // The letter is the third character; an entry that has none there is passed over.
        if (entry.size() < 3 || entry[2] < 'a' || entry[2] > 'z') continue;
        const char letter = entry[2];
        const int drive = letter - 'a';
        const int type = DriveType(drive);
        // Types 0 and 1 are drives that are unknown or have no root. They also have no picture, as
        // those begin with type 2.
        if (type == 0 || type == 1) continue;
        std::string text = std::string(1, letter) + ":  ";
        // Only fixed and RAM drives are asked for a label and network drives for their share;
        // other types show the letter alone.
        if (type == DRIVE_FIXED || type == DRIVE_RAMDISK) {
            char root[4] = {letter, ':', '\\', 0}, label[MAX_PATH] = "";
            if (::GetVolumeInformationA(root, label, sizeof label, nullptr, nullptr, nullptr, nullptr, 0))
                text += Lower(label);
        } else if (type == DRIVE_REMOTE) {
            char local[3] = {letter, ':', 0}, remote[MAX_PATH] = "";
            DWORD size = sizeof remote;
            if (::WNetGetConnectionA(local, remote, &size) == NO_ERROR) text += Lower(remote);
        }
        // The message returns where the line went, which matters if the box sorts. The item data
        // is the type in the high word and the drive in the low one: a fixed c: is 3 x 65536 + 2 =
        // 196610.
        LRESULT at = ::SendMessageA(drives, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
        ::SendMessageA(drives, CB_SETITEMDATA, static_cast<WPARAM>(at), static_cast<LPARAM>(type * 65536 + drive));
        if (drive == current) ::SendMessageA(drives, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
    }
    UpdateFieldValue(kItemDrives);
}

void TNVFindFileDialog::DirListInit(const std::string& path) {
    // Closing backslashes go, except that a root such as "c:\" with its three characters keeps its
    // own.
    std::string p = path;
    while (p.size() > 3 && p.back() == '\\') p.pop_back();
    HWND list = GetItemHandle(kFolders);
    ::SendMessageA(list, WM_SETREDRAW, FALSE, 0);
    ::SendMessageA(list, LB_RESETCONTENT, 0, 0);
    // The lists show names in lower case; the folder keeps the case the files are named in.
    Folder = p;
    ::SetWindowTextA(list, Lower(Folder).c_str());
    std::string root;
    std::vector<std::string> parts;
    SplitPath(Folder, &root, &parts);
    // Packs the kind into the high word and the depth into the low one. For "c:\a\b" the lines are
    // the root (above, 0), a (above, 1), b (current, 2) and its subfolders (depth 3).
    auto add = [&](const std::string& text, int kind, int depth) {
        const std::string shown = Lower(text);
        LRESULT at = ::SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(shown.c_str()));
        ::SendMessageA(list, LB_SETITEMDATA, static_cast<WPARAM>(at), static_cast<LPARAM>(kind * 65536 + depth));
    };
    add(root, parts.empty() ? kCurrent : kAbove, 0);
    for (size_t i = 0; i < parts.size(); ++i)
        add(parts[i], i + 1 == parts.size() ? kCurrent : kAbove, static_cast<int>(i) + 1);
    const int current = static_cast<int>(parts.size());

    std::vector<std::string> subs;
    WIN32_FIND_DATAA entry;
    std::string pattern = (Folder.back() == '\\' ? Folder : Folder + "\\") + "*.*";
    HANDLE h = ::FindFirstFileA(pattern.c_str(), &entry);
    // A folder that cannot be listed still shows its path, with no subfolders below.
    if (h != INVALID_HANDLE_VALUE) {
        do {
            // The test for a leading dot drops "." and "..", and with them every other folder
            // whose name begins with a dot.
            if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && entry.cFileName[0] != '.' &&
                !(entry.dwFileAttributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)))
                subs.push_back(entry.cFileName);
        } while (::FindNextFileA(h, &entry));
        ::FindClose(h);
    }
    // Sorted without regard to case, to match the lower case in which the names appear.
    std::sort(subs.begin(), subs.end(), [](const std::string& a, const std::string& b) { return Lower(a) < Lower(b); });
    for (const std::string& s : subs) add(s, kSubFolder, current + 1);

    ::SendMessageA(list, WM_SETREDRAW, TRUE, 0);
    ::SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(current), 0);
    // Scrolls so that the parent stays visible just above the current folder.
    if (current > 0) ::SendMessageA(list, LB_SETTOPINDEX, static_cast<WPARAM>(current - 1), 0);
    ::InvalidateRect(list, nullptr, TRUE);
}

bool TNVFindFileDialog::ShowFolder(const std::string& folder) {
    // Changing the process's current directory is also the test whether the folder can be entered.
    // On failure the list and Folder stay as they were.
    if (folder.empty() || !::SetCurrentDirectoryA(folder.c_str())) return false;
    // The path is read back from Windows, so Folder holds its full form whatever was passed in.
    DirListInit(CurrentDirectory());
    return true;
}

void TNVFindFileDialog::SelectDrive() {
    HWND drives = GetItemHandle(kDrives);
    LRESULT sel = ::SendMessageA(drives, CB_GETCURSEL, 0, 0);
    if (sel < 0) return;
    // The low word is the drive counted from 0, while _getdrive and _chdrive count from 1; hence
    // the + 1 below and the before - 1 further down.
    const int drive = static_cast<int>(::SendMessageA(drives, CB_GETITEMDATA, static_cast<WPARAM>(sel), 0) & 0xFFFF);
    const int before = _getdrive();
    if (drive + 1 == before) return;
    std::string folder;
    // Windows keeps a current folder for each drive, so changing the drive alone leads to the
    // folder last used there. An empty string stands for either call failing.
    if (_chdrive(drive + 1) == 0) folder = CurrentDirectory();
    if (!folder.empty()) {
        DirListInit(folder);
        return;
    }
    // A drive without a disk, or one that cannot be read: the one before stays.
    _chdrive(before);
    // The combo box already shows the drive that failed, so the line of the earlier one is looked
    // up by its item data and selected again.
    int n = static_cast<int>(::SendMessageA(drives, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i)
        if ((::SendMessageA(drives, CB_GETITEMDATA, static_cast<WPARAM>(i), 0) & 0xFFFF) == before - 1)
            ::SendMessageA(drives, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
    UpdateFieldValue(kItemDrives);
}

void TNVFindFileDialog::SelectDir() {
    HWND list = GetItemHandle(kFolders);
    LRESULT sel = ::SendMessageA(list, LB_GETCURSEL, 0, 0);
    if (sel < 0) return;
    const LRESULT data = ::SendMessageA(list, LB_GETITEMDATA, static_cast<WPARAM>(sel), 0);
    // Undoes the packing of DirListInit(): kind in the high word, depth in the low one.
    const int kind = static_cast<int>(data >> 16), depth = static_cast<int>(data & 0xFFFF);
    std::string target;
    if (kind == kCurrent) return;
    if (kind == kAbove) {
        std::string root;
        std::vector<std::string> parts;
        SplitPath(Folder, &root, &parts);
        target = root;
        // Joins the root and the first depth parts. In "c:\a\b\c" the line b has depth 2 and gives
        // "c:\a\b"; the root has depth 0 and gives "c:\". The root ends in a backslash, so the
        // first part gets none.
        for (int i = 0; i < depth && i < static_cast<int>(parts.size()); ++i)
            target += (i ? "\\" : "") + parts[static_cast<size_t>(i)];
    } else {
        // The folder as it is named (the list shows it in lower case).
        const std::string base = Folder.back() == '\\' ? Folder : Folder + "\\";
        target = base + ListText(list, static_cast<int>(sel), false);
        // The directory entry supplies the name in its real case. If it is not found the lower
        // case name is used, which Windows takes as the same folder.
        WIN32_FIND_DATAA entry;
        HANDLE h = ::FindFirstFileA(target.c_str(), &entry);
        if (h != INVALID_HANDLE_VALUE) {
            target = base + entry.cFileName;
            ::FindClose(h);
        }
    }
    ShowFolder(target);
}

// Windows asks for the height while the controls are being created, before SetupWindow() has
// measured it. Its proposal then stands, and SetupWindow() sets the heights by message later.
void TNVFindFileDialog::MeasureItem(MEASUREITEMSTRUCT* m) {
    if (m && ItemHeight > 0) m->itemHeight = static_cast<UINT>(ItemHeight);
}

void TNVFindFileDialog::DrawItem(const DRAWITEMSTRUCT* d) {
    if (!d || (d->CtlID != kFolders && d->CtlID != kDrives)) return;
    const bool combo = d->CtlID == kDrives;
    // An item of -1 means the list is empty or nothing is selected: there is no text to read, only
    // a focus frame to draw.
    if (d->itemID == static_cast<UINT>(-1)) {
        if (d->itemAction & ODA_FOCUS) ::DrawFocusRect(d->hDC, &d->rcItem);
        return;
    }
    if (d->itemAction & (ODA_DRAWENTIRE | ODA_SELECT)) {
        const bool selected = (d->itemState & ODS_SELECTED) != 0;
        const LRESULT data = d->itemData;
        // For a drive the high word is its type and the low word its number; for a folder they are
        // its kind and depth.
        const int kind = static_cast<int>(data >> 16), depth = static_cast<int>(data & 0xFFFF);
        // Drive types 2 to 6 become pictures 0 to 4, so a fixed drive (3) takes picture 1. The
        // folder kinds take 5, 6 and 7.
        int picture = combo ? kind - 2 : kind == kSubFolder ? 5 : kind == kAbove ? 6 : 7;
        // The range test covers drive types without a picture; such a line shows only its text.
        HBITMAP bitmap = picture >= 0 && picture < kBitmapCount ? Bitmaps[picture] : nullptr;
        // Four pixels for each level: the root is indented by 4, a folder of depth 2 by 12.
        const int indent = combo ? 0 : (depth + 1) * 4;
        const COLORREF back = ::GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW);
        const COLORREF fore = ::GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
        HBRUSH brush = ::CreateSolidBrush(back);
        ::FillRect(d->hDC, &d->rcItem, brush);
        ::DeleteObject(brush);
        int width = 0;
        if (bitmap) {
            BITMAP bm{};
            ::GetObjectA(bitmap, sizeof bm, &bm);
            width = bm.bmWidth;
            HDC mem = ::CreateCompatibleDC(d->hDC);
            // The old bitmap must be selected back before the context is deleted: a bitmap still
            // selected in a context cannot be deleted by the destructor.
            HGDIOBJ old = ::SelectObject(mem, bitmap);
            // Centres the picture in the line, which is higher when the font is.
            const int y = d->rcItem.top + (d->rcItem.bottom - d->rcItem.top - bm.bmHeight) / 2;
            ::TransparentBlt(d->hDC, d->rcItem.left + indent, y, bm.bmWidth, bm.bmHeight, mem, 0, 0, bm.bmWidth,
                             bm.bmHeight, kTransparent);
            ::SelectObject(mem, old);
            ::DeleteDC(mem);
        }
        const std::string text = ListText(d->hwndItem, static_cast<int>(d->itemID), combo);
        ::SetBkColor(d->hDC, back);
        ::SetTextColor(d->hDC, fore);
        RECT r = d->rcItem;
        // The text begins 4 pixels after the picture, or after the indent alone when there is
        // none.
        r.left += width + indent + 4;
        ::ExtTextOutA(d->hDC, r.left, r.top, ETO_OPAQUE | ETO_CLIPPED, &r, text.c_str(), static_cast<UINT>(text.size()), nullptr);
    }
    // DrawFocusRect inverts pixels, so a second call erases the frame. A change of focus therefore
    // draws once to show or remove it, and a full redraw adds it only to the line that has the
    // focus.
    if ((d->itemAction & ODA_FOCUS) || ((d->itemAction & ODA_DRAWENTIRE) && (d->itemState & ODS_FOCUS)))
        ::DrawFocusRect(d->hDC, &d->rcItem);
}

// ---- criteria --------------------------------------------------------------------------------------

void TNVFindFileDialog::FindBy2Init() {
    // An operator is only an index into its field's list, so another field needs the list filled
    // anew and the choice set back to the first entry.
    HWND ops = GetItemHandle(kOperator);
    ::SendMessageA(ops, CB_RESETCONTENT, 0, 0);
    for (const std::string& entry : SplitItemList(Res(NVFindOperatorListId(Combo(kField)))))
        ::SendMessageA(ops, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.c_str()));
    ::SendMessageA(ops, CB_SETCURSEL, 0, 0);
    UpdateFieldValue(kItemOperator);
}

void TNVFindFileDialog::Add() {
    const int field = Combo(kField), op = Combo(kOperator);
    const std::string value = NVFindTrimValue(GetItemText(kValue));
    // The field now shows exactly the value the criterion will take, cut to its maximum length.
    SetItemText(kValue, value.c_str());
    if (value.empty()) {
        Box(Res(8037), MB_OK | MB_ICONWARNING);
        return;
    }
    NVFindCriterion c;
    switch (NVFindMakeCriterion(field, op, FieldLabel(field), OperatorLabel(op), value, &c)) {
    case 0: break;
    case 1: {
        // An example of the form: now.
        std::time_t t = std::time(nullptr);
        // localtime can fail and return null; the message then appears without an example. Months
        // count from 0 and years from 1900, hence the + 1 and + 1900.
        std::tm* now = std::localtime(&t);
        char example[64] = "";
        if (now)
            std::snprintf(example, sizeof example, " %d/%d/%d %d:%02d:%02d", now->tm_mon + 1, now->tm_mday,
                          now->tm_year + 1900, now->tm_hour, now->tm_min, now->tm_sec);
        Box(Res(8030) + example, MB_OK | MB_ICONWARNING);
        return;
    }
    case 2: Box(Res(8031), MB_OK | MB_ICONWARNING); return;
    // What remains is result 3, a year out of range.
    default: Box(Res(8032), MB_OK | MB_ICONWARNING); return;
    }
    HWND list = GetItemHandle(kCriteria);
    // A field can have only one criterion, so a second one replaces the first, and only after the
    // user agrees. Until then neither Criteria nor the list box has changed.
    int at = Criteria.IndexOfField(field);
    if (at >= 0) {
        if (Box(Res(8038), MB_YESNO | MB_ICONQUESTION) != IDYES) return;
        at = Criteria.Replace(c);
        ::SendMessageA(list, LB_DELETESTRING, static_cast<WPARAM>(at), 0);
    } else {
        // Insert() chooses the place by field number, and the line goes to the same index in the
        // list box, which Remove() relies on.
        at = Criteria.Insert(c);
    }
    ::SendMessageA(list, LB_INSERTSTRING, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(c.line.c_str()));
    ::SendMessageA(list, LB_SETITEMDATA, static_cast<WPARAM>(at), static_cast<LPARAM>(c.ItemData()));
    CheckEnability();
}

void TNVFindFileDialog::Remove() {
    HWND list = GetItemHandle(kCriteria);
    LRESULT sel = ::SendMessageA(list, LB_GETCURSEL, 0, 0);
    if (sel < 0) return;
    // The selected line is the index into Criteria, so both must lose the same entry.
    Criteria.Remove(static_cast<int>(sel));
    ::SendMessageA(list, LB_DELETESTRING, static_cast<WPARAM>(sel), 0);
    CheckEnability();
}

// ---- searching -------------------------------------------------------------------------------------

void TNVFindFileDialog::EnableForSearch(bool enable) {
    // Goes by the binding order and stops at the sort box, so the preview switch and the info text
    // are not touched. The Find button is left out as well, as it stops the search.
    for (int i = kItemDrives; i <= kItemSortBy; ++i) EnableItem(i, enable);
    // While the search runs nothing may end the dialog or change the result list under it.
    for (int id : std::initializer_list<int>{kFolders, kCriteria, kFound, IDCANCEL, kAdd, kRemove, IDOK, kDelete, kJobInfo})
        ::EnableWindow(GetItemHandle(id), enable);
}

// A false result makes Go() end the running search.
bool TNVFindFileDialog::PumpOne() { return CheckStatus(Handle); }

void TNVFindFileDialog::Go() {
    // The same button starts and stops. A click during the search arrives here again while the
    // first call is still running, so it only clears the flag and leaves the rest to that call.
    if (Searching) {
        Searching = false;  // the search stops at its next step
        return;
    }
    // A value typed but not yet added counts as the criterion when the list is empty. With
    // criteria already present it is ignored.
    if (Criteria.Empty() && !NVFindTrimValue(GetItemText(kValue)).empty()) {
        Add();
        // A value that was refused is not searched for in its place.
        if (Criteria.Empty()) return;
    }
    Results.Clear();
    ::SendMessageA(GetItemHandle(kFound), LB_RESETCONTENT, 0, 0);
    // Also the folder made current again once the search has ended.
    const std::string start = Folder;
    NVFindSearch search;
    // The search only borrows Criteria, and its callbacks hold references to locals here, so
    // nothing may keep them after this call returns.
    search.criteria = &Criteria;
    search.subFolders = ::IsDlgButtonChecked(Handle, kSubFolders) == BST_CHECKED;
    HWND found = GetItemHandle(kFound);
    // Each find goes to the same index in Results and in the list box, so the list is in order
    // while it grows.
    search.found = [&](const NVFindResult& r) {
        size_t at = Results.Insert(r);
        const std::string line = r.Line();
        ::SendMessageA(found, LB_INSERTSTRING, at, reinterpret_cast<LPARAM>(line.c_str()));
        ::SendMessageA(found, LB_SETITEMDATA, at, static_cast<LPARAM>(r.Stamp()));
    };
    DWORD stepped = ::GetTickCount();
    search.keepGoing = [&] {
        // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x90
        // is 160 ms, enough for a step.
        if (::GetTickCount() - stepped >= kCursorStepMs) {
            AnimateWaitCursor(1);
            stepped = ::GetTickCount();
        }
        // Handling messages may stop the search or destroy the window, so both are tested
        // afterwards.
        if (!PumpOne()) Searching = false;
        return Searching && Handle != nullptr;
    };

    // Must be set before the calls below: CheckEnability() and the preview read it, and keepGoing
    // would end the search at once without it.
    Searching = true;
    CheckEnability();
    EnableForSearch(false);
    SetItemText(kFind, Res(8027).c_str());
    // Clears the old picture, since no preview is drawn while Searching is set.
    RedrawPreview();
    AnimateWaitCursor(0);
    NVSearchFolder(start, search);
    AnimateWaitCursor(2);
    Searching = false;
    // The window went away during the search, so there are no controls left to restore.
    if (!Handle) return;
    SetItemText(kFind, Res(8028).c_str());
    // This enables the result buttons regardless of a selection, so CheckEnability() has to follow
    // and switch off those without a use.
    EnableForSearch(true);
    CheckEnability();
    ::SetCurrentDirectoryA(start.c_str());
}

// ---- results ---------------------------------------------------------------------------------------

int TNVFindFileDialog::Selected() const {
    LRESULT sel = ::SendMessageA(GetItemHandle(kFound), LB_GETCURSEL, 0, 0);
    // No selection is a negative number. The bound keeps the index valid for Results even if the
    // box should hold more lines.
    return sel >= 0 && static_cast<size_t>(sel) < Results.Size() ? static_cast<int>(sel) : -1;
}

std::string TNVFindFileDialog::SelectedPath() const {
    int sel = Selected();
    if (sel < 0) return {};
    char path[MAX_PATH];
    // Built from the stored result and not from the list box, whose text is in lower case. No
    // selection gives an empty path.
    PathFromFileListLine(path, Results.At(static_cast<size_t>(sel)).NamedLine().c_str(), sizeof path);
    return path;
}

void TNVFindFileDialog::ShowResults(int select) {
    // Rebuilds the box from Results after their order has changed, so that the indexes agree
    // again. A negative select leaves nothing selected.
    HWND list = GetItemHandle(kFound);
    ::SendMessageA(list, WM_SETREDRAW, FALSE, 0);
    ::SendMessageA(list, LB_RESETCONTENT, 0, 0);
    for (size_t i = 0; i < Results.Size(); ++i) {
        const std::string line = Results.At(i).Line();
        ::SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
        ::SendMessageA(list, LB_SETITEMDATA, i, static_cast<LPARAM>(Results.At(i).Stamp()));
    }
    ::SendMessageA(list, WM_SETREDRAW, TRUE, 0);
    if (select >= 0) ::SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(select), 0);
    ::InvalidateRect(list, nullptr, TRUE);
    RedrawPreview();
    CheckEnability();
}

void TNVFindFileDialog::SelectSortBy() {
    const int order = Combo(kSortBy) == kFindByDate ? kFindByDate : kFindByName;
    if (order == Results.GetOrder()) return;
    int sel = Selected();
    // -1 as size_t is the npos that Resort() passes through unchanged; otherwise the selection
    // follows its result to the new place.
    size_t now = Results.Resort(order, sel < 0 ? static_cast<size_t>(-1) : static_cast<size_t>(sel));
    ShowResults(now == static_cast<size_t>(-1) ? -1 : static_cast<int>(now));
}

void TNVFindFileDialog::SelectFileList(UINT notifyCode) {
    if (notifyCode == LBN_SELCHANGE) {
        // The new selection is previewed at once, if the preview is switched on.
        RedrawPreview();
        CheckEnability();
    } else if (notifyCode == LBN_DBLCLK && Selected() >= 0) {
        Ok();
    }
}

void TNVFindFileDialog::Ok() {
    int sel = Selected();
    // Also reached from the keyboard and by double click, so it does not rely on the button being
    // disabled.
    if (Searching || sel < 0) return;
    // The caller gets name, tab and folder in their real case, cut to MAX_PATH with the
    // terminator, and makes the path from that.
    if (Result) std::snprintf(Result, MAX_PATH, "%s", Results.At(static_cast<size_t>(sel)).NamedLine().c_str());
    CloseWindow(IDOK);
}

void TNVFindFileDialog::CmCancel() {
    // Esc and the close box stop a running search; the dialog stays.
    if (Searching) {
        Searching = false;
        return;
    }
    TNVGenericDialog::CmCancel();
}

void TNVFindFileDialog::Delete() {
    const int sel = Selected();
    if (Searching || sel < 0) return;
    const std::string path = SelectedPath();
    if (Box(Res(8033) + path + "?", MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    // Cleared so that an ENOENT left from an earlier call is not taken for this one.
    errno = 0;
    bool drop = std::remove(path.c_str()) == 0;
    if (!drop) {
        // A file that is already gone is reported and leaves the list as well. After any other
        // failure it still exists, so its line stays.
        if (errno == ENOENT) {
            Box(Res(8035), MB_OK | MB_ICONWARNING);
            drop = true;
        } else {
            Box(Res(8036), MB_OK | MB_ICONWARNING);
        }
    }
    if (!drop) return;
    Results.Remove(static_cast<size_t>(sel));
    ::SendMessageA(GetItemHandle(kFound), LB_DELETESTRING, static_cast<WPARAM>(sel), 0);
    RedrawPreview();
    CheckEnability();
}

void TNVFindFileDialog::Jobinfo() {
    const int sel = Selected();
    if (Searching || sel < 0) return;
    const std::string path = SelectedPath();
    // Opening for update needs an existing, writable file, so one that cannot be changed is
    // reported before the user edits anything.
    FILE* f = std::fopen(path.c_str(), "r+b");
    if (!f) {
        char text[MAX_PATH + 256];
        std::snprintf(text, sizeof text, Res(IDS_FIND_NOT_WRITABLE).c_str(), path.c_str());
        Box(text, MB_OK | MB_ICONWARNING);
        return;
    }
    unsigned char block[kJobInfoBlockBytes];
    long offset = 0;
    // offset receives the place of the block in the file, where WriteJobInfoInPlace() puts the
    // edited one.
    if (!ReadJobInfoFromFile(f, block, &offset)) {
        std::fclose(f);
        char text[MAX_PATH + 256];
        // The resource text is the format and takes the path as its only argument.
        std::snprintf(text, sizeof text, Res(IDS_FIND_NO_JOBINFO).c_str(), path.c_str());
        Box(text, MB_OK | MB_ICONWARNING);
        return;
    }
    if (!EditFoundJobInfo(Handle, block)) {
        std::fclose(f);
        return;
    }
    const bool written = WriteJobInfoInPlace(f, block, offset) == 1;
    // Closed before the date is read below, so that buffered data is written and the new time is
    // the file's.
    std::fclose(f);
    if (!written) {
        char text[MAX_PATH + 256];
        std::snprintf(text, sizeof text, Res(IDS_FIND_NOT_WRITABLE).c_str(), path.c_str());
        Box(text, MB_OK | MB_ICONWARNING);
        return;
    }
    // Writing changed the file's time, so the result gets the new one. In date order that moves it
    // to the top, and the list is rebuilt with the selection at the new index. If the date cannot
    // be read, the list stays as it is.
    uint16_t date = 0, time = 0;
    if (!NVFileDosDateTime(path, &date, &time)) return;
    size_t now = Results.Touch(static_cast<size_t>(sel), date, time);
    ShowResults(static_cast<int>(now));
}

// ---- preview and enabling --------------------------------------------------------------------------

void TNVFindFileDialog::DoPreview(HDC dc) {
    RECT area = PreviewRect;
    area.right -= 1;
    area.bottom -= 1;
    // Nothing to draw in an empty area.
    if (area.right <= area.left || area.bottom <= area.top) return;
    HBRUSH back = ::CreateSolidBrush(::GetBkColor(dc));
    ::FillRect(dc, &area, back);
    ::DeleteObject(back);
    const int sel = Selected();
    if (::IsDlgButtonChecked(Handle, kShowPreview) == BST_CHECKED && sel >= 0 && !Searching) {
        // Keeps the drawing one pixel clear of the frame. With PreviewRect from 10 to 110 across,
        // the area ends at 109 and the drawing gets 11 to 108.
        RECT inside = area;
        ::InflateRect(&inside, -1, -1);
        AnimateWaitCursor(0);
        NVPreviewDrawingFile(Handle, SelectedPath().c_str(), inside);
        AnimateWaitCursor(2);
    }
    ::FrameRect(dc, &area, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
}

void TNVFindFileDialog::RedrawPreview() {
    // The area is not erased first, because DoPreview() fills it. UpdateWindow paints before it
    // returns, so Results and the selection must be up to date when this is called.
    if (!Handle) return;
    ::InvalidateRect(Handle, &PreviewRect, FALSE);
    ::UpdateWindow(Handle);
}

void TNVFindFileDialog::EvPaint() {
    PAINTSTRUCT ps;
    // BeginPaint is needed even when the preview is not touched: it marks the window as painted,
    // and without it WM_PAINT would come again and again.
    HDC dc = ::BeginPaint(Handle, &ps);
    RECT overlap;
    // Loading a drawing is costly, so it happens only when the part to be painted meets the
    // preview.
    if (SetUp && ::IntersectRect(&overlap, &ps.rcPaint, &PreviewRect)) DoPreview(dc);
    ::EndPaint(Handle, &ps);
}

void TNVFindFileDialog::CheckEnability() {
    // Called after every change of selection, criteria or search state. During setup it does
    // nothing.
    if (!SetUp || !Handle) return;
    const bool result = Selected() >= 0 && !Searching;
    ::EnableWindow(GetItemHandle(kAdd), !Searching && !NVFindTrimValue(GetItemText(kValue)).empty());
    ::EnableWindow(GetItemHandle(kRemove), !Searching && ::SendMessageA(GetItemHandle(kCriteria), LB_GETCURSEL, 0, 0) >= 0);
    for (int id : std::initializer_list<int>{IDOK, kDelete, kJobInfo}) ::EnableWindow(GetItemHandle(id), result);
    // Stays empty without a usable selection, which clears the info text.
    std::string info;
    if (result) {
        const NVFindResult& r = Results.At(static_cast<size_t>(Selected()));
        char when[32];
        FormatDosDateTime(r.date, r.time, when);
        info = SelectedPath() + "\r\n" + Res(8034) + when;
    }
    // Only a change is shown: putting the same text back would report a change of the field again.
    if (GetItemText(kInfo) != info) SetItemText(kInfo, info.c_str());
}

LRESULT TNVFindFileDialog::WMChildResponse(WPARAM indexInClass, LPARAM controlClass) {
    TNVGenericDialog::WMChildResponse(indexInClass, controlClass);
    // The index counts within the class of check boxes; FindItem turns it into the binding order
    // used by the kItem numbers.
    if (controlClass == NV_ID_CHECK && FindItem(NV_ID_CHECK, static_cast<int>(indexInClass)) == kItemPreview)
        RedrawPreview();
    return 0;
}

void TNVFindFileDialog::EvCommand(UINT id, HWND control, UINT notifyCode) {
    // Moving through an open list sends a change for each line, so the dialog waits until it
    // closes. With the list closed, a change by keyboard counts at once. This spares needless
    // drive changes and sorting.
    const bool closed = notifyCode == CBN_CLOSEUP ||
                        (notifyCode == CBN_SELCHANGE && control && !::SendMessageA(control, CB_GETDROPPEDSTATE, 0, 0));
    switch (id) {
    case kDrives:
        // The combo boxes break rather than return, so the base class also sees their
        // notifications. The buttons and list boxes below are dealt with here alone.
        if (closed && SetUp) SelectDrive();
        break;
    case kField:
        if (closed && SetUp) FindBy2Init();
        break;
    case kSortBy:
        if (closed && SetUp) SelectSortBy();
        break;
    case kFolders:
        if (notifyCode == LBN_DBLCLK) SelectDir();
        return;
    case kCriteria:
        if (notifyCode == LBN_SELCHANGE) CheckEnability();
        return;
    case kFound: SelectFileList(notifyCode); return;
    case kFind: if (notifyCode == BN_CLICKED) Go(); return;
    case kAdd: if (notifyCode == BN_CLICKED) Add(); return;
    case kRemove: if (notifyCode == BN_CLICKED) Remove(); return;
    case kDelete: if (notifyCode == BN_CLICKED) Delete(); return;
    case kJobInfo: if (notifyCode == BN_CLICKED) Jobinfo(); return;
    // Does not go to the base class, so the dialog closes with IDOK only when Ok() finds a
    // selected result.
    case IDOK: Ok(); return;
    default: break;
    }
    TNVGenericDialog::EvCommand(id, control, notifyCode);
}

LRESULT TNVFindFileDialog::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    // The lists draw their own lines; TRUE tells Windows that the message has been handled.
    case WM_MEASUREITEM: MeasureItem(reinterpret_cast<MEASUREITEMSTRUCT*>(lp)); return TRUE;
    case WM_DRAWITEM: DrawItem(reinterpret_cast<const DRAWITEMSTRUCT*>(lp)); return TRUE;
    default: return TNVGenericDialog::WindowProc(msg, wp, lp);
    }
}

int DoFindFileDialog(HWND owner, char* path) {
    // path may be null; otherwise it needs room for MAX_PATH characters and stays empty unless a
    // file is chosen.
    if (path) path[0] = 0;
    // The dialog is given pointers to these variables, so they must outlive it. The sizes passed
    // below have to match their types: 4 for int32_t, 2 for short.
    int32_t subFolders = 0, preview = 0;
    short drive = 0, field = 0, op = 0, sort = 0;
    char value[512] = "", info[512] = "";
    // Kept in named strings because the items hold pointers into them; temporaries would be gone
    // before the dialog opens.
    const std::string fields = Res(8023), orders = Res(8029);
    ItemDataInfo items[8];
    SetComboItemDataInfo(&items[kItemDrives], NV_DATA_WHOLE, &drive, "", 2);
    SetItemDataInfo(&items[kItemSubFolders], NV_ITEM_CHECK, NV_DATA_SWITCH, &subFolders, 4);
    SetComboItemDataInfo(&items[kItemField], NV_DATA_WHOLE, &field, fields.c_str(), 2);
    SetComboItemDataInfo(&items[kItemOperator], NV_DATA_WHOLE, &op, "", 2);
    SetItemDataInfo(&items[kItemValue], NV_ITEM_VALUE, NV_DATA_TEXT, value, sizeof value);
    SetComboItemDataInfo(&items[kItemSortBy], NV_DATA_WHOLE, &sort, orders.c_str(), 2);
    SetItemDataInfo(&items[kItemPreview], NV_ITEM_CHECK, NV_DATA_SWITCH, &preview, 4);
    SetItemDataInfo(&items[kItemInfo], NV_ITEM_VALUE, NV_DATA_TEXT, info, sizeof info);
    char line[MAX_PATH] = "";
    TNVFindFileDialog dialog(nullptr, IDD_FIND_FILE, line, items, 8, GetResModule());
    dialog.SetOwner(owner);
    // Cancelling and an empty line both count as no file. Otherwise line holds name, tab and
    // folder, which become the full path.
    if (dialog.Execute() != IDOK || !line[0]) return 0;
    if (path) PathFromFileListLine(path, line, MAX_PATH);
    return 1;
}
