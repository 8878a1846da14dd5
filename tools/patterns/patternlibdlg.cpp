// Pattern libraries: the document's library (left) and another library file (right) side by side,
// patterns copied from either to the other under names not taken there, patterns removed from the
// other one, and a sample of the pattern chosen last. Both files change as the user works; copies
// made when the dialog opens put both back on Cancel.
#include "tools/patterns/patterndialogs.h"

#include <cstring>
#include <string>
#include <vector>

#include "engine/common/common.h"
#include "framework/module.h"
#include "engine/resources/resids.h"
#include "patterns/patternfill.h"
#include "patterns/patternlib.h"

namespace {

enum : int {
    kListCurrent = 600,
    kListOther = 601,
    kTransfer = 500,
    kRemove = 501,
    kCopyToOther = 502,
    kPreviewSwitch = 400,
    kPreviewFrame = 1000,
    kOtherName = 1201,
};
constexpr char kFilter[] = "Pattern Library (*.pat)|*.pat||";

// LB_GETSELCOUNT answers LB_ERR (-1) for a list without multiple selection, and any count of zero
// or less gives an empty vector here, so callers need only test for emptiness.
std::vector<int> Selected(HWND list) {
    const int n = static_cast<int>(::SendMessageA(list, LB_GETSELCOUNT, 0, 0));
    std::vector<int> items(n > 0 ? static_cast<size_t>(n) : 0);
    if (n > 0) ::SendMessageA(list, LB_GETSELITEMS, static_cast<WPARAM>(n), reinterpret_cast<LPARAM>(items.data()));
    return items;  // ascending
}

// LB_GETTEXTLEN leaves out the terminator that LB_GETTEXT writes, hence one extra byte that is
// trimmed off afterwards. An index outside the list gives LB_ERR and so an empty string.
std::string ItemText(HWND list, int index) {
    const LRESULT n = ::SendMessageA(list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    if (n < 0) return std::string();
    std::string s(static_cast<size_t>(n) + 1, '\0');
    ::SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(s.data()));
    s.resize(static_cast<size_t>(n));
    return s;
}

// Compares exactly, case included, which LB_FINDSTRINGEXACT would not do. It reads the list box
// and not the library file, so names added a moment ago already count.
bool Holds(HWND list, const std::string& name) {
    const int n = static_cast<int>(::SendMessageA(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i)
        if (ItemText(list, i) == name) return true;
    return false;
}

// A pattern of a library loaded into the workspace for one copy, and dropped again.
struct Loaded {
    // Zero when the pattern could not be loaded; test it before use.
    int32_t entity;
    Loaded(const char* library, const std::string& name) : entity(NVLoadPatternSample(library, name.c_str())) {}
    ~Loaded() { NVDropPatternSample(entity); }
    // A second owner of the same entity would drop the sample twice.
    Loaded(const Loaded&) = delete;
    Loaded& operator=(const Loaded&) = delete;
};

// Copies and removals go straight into the library files while the dialog is open; Ok only throws
// the backups away, and Cancel writes them back. Side decides which list the transfer button, the
// remove button and the sample work on.
class TNVLoadPatternLib : public TNVGenericDialog {
public:
    // The caller keeps ownership of preview, which must outlive the dialog because clicks on the
    // switch write through it.
    TNVLoadPatternLib(TWindow* parent, const std::string& other, ItemDataInfo* items, int* preview)
        : TNVGenericDialog(parent, IDD_PATTERN_LIBRARIES, 1, GetDecimalPoint(), items, 1, GetResModule()),
          Other(other), Preview(preview) {}
    // After Cancel the backups still exist and are deleted here. Ok has emptied the names by then,
    // so nothing is deleted twice.
    ~TNVLoadPatternLib() override {
        for (const char* f : {BackupCurrent, BackupOther})
            if (f[0]) ::DeleteFileA(f);
    }

protected:
    void SetupWindow() override {
        TNVGenericDialog::SetupWindow();
        char caption[128] = "";
        if (GetResString(8158, caption, sizeof caption)) ::SetWindowTextA(Handle, caption);
        const LocalEnv* env = CurrentEnv();
        // Without an environment the path stays empty, the backup copy below fails and the dialog
        // closes again.
        Current = env ? env->patternFile : "";
        // Both files are kept as they are now; without the copies Cancel could not put them back.
        if (!GetATempFileName(BackupCurrent) || !GetATempFileName(BackupOther) ||
            !::CopyFileA(Current.c_str(), BackupCurrent, FALSE) || !::CopyFileA(Other.c_str(), BackupOther, FALSE)) {
            ShowAnyMessage(IDS_PATTERN_NO_BACKUP, Handle);
            // Keeps CmCancel from copying backups that may be missing or incomplete over the
            // libraries. Ready2 stays false on this path, yet the posted IDCANCEL still gets
            // through EvCommand.
            Failed = true;
            ::PostMessageA(Handle, WM_COMMAND, IDCANCEL, 0);
            return;
        }
        SetItemText(kOtherName, Other.c_str());
        Fill(kListCurrent, Current);
        Fill(kListOther, Other);
        ::SetWindowPos(GetItemHandle(kCopyToOther), nullptr, -1, -1, 1, 1, SWP_NOZORDER);
        Side = 0;
        Caption();
        // Until this point commands, painting and enabling are held back, since they rely on both
        // lists being filled and Side being set.
        Ready2 = true;
        CheckEnability();
    }

    void EvCommand(UINT id, HWND control, UINT code) override {
        if (!Ready2 && id != IDCANCEL) return;
        if ((id == kListCurrent || id == kListOther) && (code == LBN_SETFOCUS || code == LBN_SELCHANGE)) {
            // Focus comes first because it sets Side and clears the opposite list, and both calls
            // below read the result.
            if (code == LBN_SETFOCUS) Focus(id == kListOther ? 1 : 0);
            DrawFillSelected();
            CheckEnability();
            return;
        }
        switch (id) {
        case kTransfer:
            if (code != BN_CLICKED) return;
            if (Side == 1) Copy(kListOther, Other, kListCurrent, Current, true);
            else Copy(kListCurrent, Current, kListOther, Other, false);
            CheckEnability();
            return;
        // The button for this command is moved to a single pixel outside the client area, out of
        // the mouse's reach. It copies from left to right whatever Side says.
        case kCopyToOther:
            if (code == BN_CLICKED) Copy(kListCurrent, Current, kListOther, Other, false);
            return;
        case kRemove:
            if (code == BN_CLICKED) Remove();
            return;
        case kPreviewSwitch:
            TNVGenericDialog::EvCommand(id, control, code);
            if (code == BN_CLICKED) {
                *Preview = *Preview ? 0 : 1;
                DrawFillSelected();
            }
            return;
        default:
            TNVGenericDialog::EvCommand(id, control, code);
        }
    }

    void CheckEnability() override {
        if (!Ready2) return;
        const bool other = !Selected(GetItemHandle(kListOther)).empty();
        const bool current = !Selected(GetItemHandle(kListCurrent)).empty();
        TDialog::EnableItem(kTransfer, Side == 1 ? other : current);
        // Patterns can be removed only from the other library, never from the document's own.
        TDialog::EnableItem(kRemove, Side == 1 && other);
    }

    void Ok() override {
        ::DeleteFileA(BackupCurrent);
        ::DeleteFileA(BackupOther);
        // Empty names tell the destructor that there is nothing left to delete.
        BackupCurrent[0] = BackupOther[0] = '\0';
        CloseWindow(IDOK);
    }

    // Copying the whole files back undoes additions and removals together; only the menu entries
    // have to be taken out one by one.
    void CmCancel() override {
        if (!Failed) {
            ::CopyFileA(BackupCurrent, Current.c_str(), FALSE);
            ::CopyFileA(BackupOther, Other.c_str(), FALSE);
            // The pattern menu forgets the copies it took in.
            for (const std::string& name : AddedToMenu) RemovePatternMenuItem(name.c_str());
        }
        CloseWindow(IDCANCEL);
    }

    void Paint(HDC dc, bool, const TRect&) override {
        if (Ready2) DrawFillSelected(dc);
    }

private:
    void Fill(int listId, const std::string& library) {
        HWND list = GetItemHandle(listId);
        ::SendMessageA(list, LB_RESETCONTENT, 0, 0);
        std::vector<std::string> names;
        int damaged = 0;
        if (NVPatternLibraryNames(library.c_str(), &names, &damaged) && damaged)
            NVTellDamagedPatternLibrary(library.c_str(), Handle);
        for (const std::string& n : names) ::SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(n.c_str()));
        // Both lists start with their first pattern selected; an empty library has nothing to
        // select.
        if (!names.empty()) ::SendMessageA(list, LB_SETSEL, TRUE, 0);
    }

    // The list that last had the focus is the side patterns are copied from.
    void Focus(int side) {
        Side = side;
        // Index -1 makes LB_SETSEL act on the whole list, so after a change of focus the opposite
        // side has no selection left.
        HWND other = GetItemHandle(side == 0 ? kListOther : kListCurrent);
        ::SendMessageA(other, LB_SETSEL, FALSE, -1);
        Caption();
    }

    void Caption() {
        char copy[64] = "";
        if (!GetResString(8119, copy, sizeof copy)) std::strcpy(copy, "Copy");
        // The arrow points at the receiving list: right for Side 0, left for Side 1.
        const std::string text = Side == 0 ? std::string(copy) + " -->" : "<-- " + std::string(copy);
        SetItemText(kTransfer, text.c_str());
    }

    // The selected patterns of one list copied into the other library, each under a name the other
    // list does not hold yet; copies into the document's library join its pattern menu.
    void Copy(int fromList, const std::string& fromLib, int toList, const std::string& toLib, bool intoCurrent) {
        HWND from = GetItemHandle(fromList), to = GetItemHandle(toList);
        // The indices are taken once before the loop and stay valid, because new rows go into the
        // other list.
        for (int index : Selected(from)) {
            Loaded pattern(fromLib.c_str(), ItemText(from, index));
            if (!pattern.entity) continue;  // a pattern that cannot be loaded is passed over
            DrawingDatabase& ws = NVPatternWorkspace();
            PatternData p = *ws.Pattern(pattern.entity);
            // Each finished copy is added to the target list at the end of its pass, so the next
            // one in the same run cannot be given the same name.
            p.name = NVFreePatternName(p.name, [&](const std::string& n) { return Holds(to, n); }, 2);
            p.changed = false;
            p.libraryName.clear();
            // The new name has to be in the workspace before the entity is appended to the file. A
            // failure of either step ends the whole run; copies already made stay, and the sample
            // is still dropped on leaving the loop.
            if (ws.ReplaceData(pattern.entity, p) || AppendPatternIntoFile(toLib.c_str(), ws, pattern.entity) != 1) break;
            if (intoCurrent) {
                AddNewPatternMenuItem(p.name.c_str());
                SetPatternMenuBitmap(p.name.c_str(), nullptr);
                // Remembered so that Cancel can take the entry out of the menu again.
                AddedToMenu.push_back(p.name);
            }
            ::SendMessageA(to, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(p.name.c_str()));
        }
    }

    void Remove() {
        HWND list = GetItemHandle(kListOther);
        int k = 0;
        for (int index : Selected(list)) {
            // With rows 1, 3 and 4 selected, the rows deleted are 1, 2 and 2. This relies on
            // Selected returning ascending indices.
            const int at = index - k++;  // the earlier ones are gone
            // The name must be read before its row goes, since the deletion from the file needs
            // it.
            const std::string name = ItemText(list, at);
            ::SendMessageA(list, LB_DELETESTRING, static_cast<WPARAM>(at), 0);
            DeletePatternFromFile(Other.c_str(), name.c_str());
        }
        CheckEnability();
        DrawFillSelected();
    }

    // Screen coordinates are turned into client coordinates, the rectangle passing as two points.
    // Without the frame control the result is an empty rectangle.
    RECT PreviewRect() const {
        RECT r{};
        HWND frame = GetItemHandle(kPreviewFrame);
        if (!frame) return r;
        ::GetWindowRect(frame, &r);
        ::MapWindowPoints(nullptr, Handle, reinterpret_cast<POINT*>(&r), 2);
        return r;
    }

    void DrawFillSelected(HDC given = nullptr) {
        // A context handed in by Paint belongs to the caller; only one fetched here is released at
        // the end.
        HDC dc = given ? given : ::GetDC(Handle);
        if (!dc) return;
        const RECT r = PreviewRect();
        // One pixel is left on each side for the black frame drawn last.
        const RECT inside{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
        HWND list = GetItemHandle(Side == 1 ? kListOther : kListCurrent);
        const std::vector<int> chosen = Selected(list);
        if (!*Preview) {
            HBRUSH b = ::CreateSolidBrush(::GetSysColor(COLOR_WINDOW));
            ::FillRect(dc, &inside, b);
            ::DeleteObject(b);
        } else if (!chosen.empty()) {
            HDC work = ::CreateCompatibleDC(dc);
            // Made compatible with dc and not with work, because a fresh memory context holds a
            // monochrome bitmap and would yield another one.
            HBITMAP bitmap = work ? ::CreateCompatibleBitmap(dc, inside.right - inside.left, inside.bottom - inside.top) : nullptr;
            if (bitmap) {
                // The old bitmap is selected back before the new one is deleted, as GDI does not
                // delete a bitmap still selected into a context.
                HGDIOBJ old = ::SelectObject(work, bitmap);
                ::SetBkColor(work, ::GetSysColor(COLOR_WINDOW));
                const std::string& library = Side == 1 ? Other : Current;
                // With several patterns selected, the topmost one is shown: for rows 3 and 5 that
                // is row 3.
                DrawPatternTileWithFileName(dc, work, &inside, ItemText(list, chosen.front()).c_str(), library.c_str());
                ::SelectObject(work, old);
                ::DeleteObject(bitmap);
            }
            if (work) ::DeleteDC(work);
        }
        ::FrameRect(dc, &r, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
        if (!given) ::ReleaseDC(Handle, dc);
    }

    std::string Other, Current;
    int* Preview;
    char BackupCurrent[MAX_PATH] = "", BackupOther[MAX_PATH] = "";
    bool Ready2 = false, Failed = false;
    // 0 for the document's library on the left, 1 for the other one on the right.
    int Side = 0;
    std::vector<std::string> AddedToMenu;
};

}  // namespace

int DoLoadPatternLibrary(HWND parent) {
    std::string folder = GetWorkingPath();
    if (!folder.empty() && folder.back() != '\\') folder += '\\';
    char path[MAX_PATH] = "";
    const std::string beside = folder + "pattern.pat";
    // The high bit of GetKeyState means the key is down. Holding Ctrl brings up the file dialog
    // even when pattern.pat exists in the working folder.
    const bool ask = (::GetKeyState(VK_CONTROL) & 0x8000) != 0 || !PatternFileExists(beside.c_str());
    if (ask) {
        std::snprintf(path, sizeof path, "%s", folder.c_str());
        if (!OpenVRPDoc(path, -1, kFilter, parent)) return 0;
    } else {
        std::snprintf(path, sizeof path, "%s", beside.c_str());
    }
    // Any non-zero answer turns the file away before the dialog opens or a backup is made.
    if (CheckLibraryFormat(path)) {
        TellUser(123, parent);
        return 0;
    }
    LocalEnv* env = CurrentEnv();
    if (!env) return 0;
    // Put back after the dialog however it ends, so the environment's value survives both OK and
    // Cancel.
    const short temp = env->tempPattern;
    int preview = 1;
    ItemDataInfo item;
    SetItemDataInfo(&item, NV_ITEM_CHECK, NV_DATA_SWITCH, &preview, sizeof preview);
    TWindow* owner = TWindow::FromHandle(parent);
    TNVLoadPatternLib dialog(owner, path, &item, &preview);
    // FromHandle finds no window object when the parent was not created by the framework; the raw
    // handle then serves as owner.
    if (!owner) dialog.SetOwner(parent);
    TModule* module = GetResModule();
    // Without a module the result is -1, which the caller sees as a cancel.
    const int result = module ? module->ExecDialog(&dialog) : -1;
    env->tempPattern = temp;
    return result == IDOK ? 1 : 0;
}

int HF_LoadPatternLibrary(FuncStatus* status, void*) {
    const LocalEnv* env = CurrentEnv();
    // Cancelling, a rejected file and a missing environment all end as FS_CANCELLED; the return
    // value is 0 in every case.
    status->status = env && DoLoadPatternLibrary(env->docWindow) ? FS_DONE : FS_CANCELLED;
    return 0;
}
