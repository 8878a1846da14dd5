/*
 * Keeps the open documents and the recently used files in two doubly linked lists, and mirrors the
 * recent files in the File menu. InitChildList builds both lists and fills the recent one from the
 * settings file; opening and failing files then change menu and list together, and deleting the
 * recent entries writes them back. The list runs from oldest to newest while the menu shows the
 * newest on top. Menu positions depend on FileMenuCount, which has to be taken before the first
 * recent item is put in.
 */
#include "shell/doclist.h"
#include "shell/appwindow.h"
#include "shell/docaccess.h"
#include "shell/docwalk.h"
#include "commands/docservices.h"
#include "palettes/palettesettings.h"
#include "engine/common/common.h"
#include "engine/resources/resids.h"
#include <cctype>
#include <cstdio>
#include <cstring>

// Both lists are null before InitChildList and again after DeleteDocLists, so the functions below
// test them before use.
ChildList* gChildList = nullptr;
RecentList* gRecentList = nullptr;
// The number of the File menu's own items. It is also the position of the separator, and the
// recent items start one below: with 12 own items the separator is at 12 and the first recent file
// at 13.
int FileMenuCount = 0;

namespace {
// Runs 0 to 15 and names the next recent item 9200 + counter.
int RecentCounter = 0;

// Ignores case; a null on either side is never equal, not even to another null.
bool SameText(const char* a, const char* b) { return a && b && ::lstrcmpiA(a, b) == 0; }

HMENU BarPopup(int position) { return NVMenuBarPopup(position); }

std::string ItemText(HMENU menu, int position) {
    char text[260] = "";
    ::GetMenuStringA(menu, static_cast<UINT>(position), text, sizeof text, MF_BYPOSITION);
    return text;
}

// The key is a format with one %d for the number: "RecentFile%d" with 3 writes RecentFile3.
void SetSetting(const char* file, const char* key, int n, const char* value) {
    char name[32];
    std::snprintf(name, sizeof name, key, n);
    ::WritePrivateProfileStringA("NORVANE", name, value, file);
}
}  // namespace

// --- ChildList --------------------------------------------------------------------------------------

ChildList::Node* ChildList::Find(TNVDocWindow* doc) const {
    for (Node* n = First; n; n = n->next)
        if (n->doc == doc) return n;
    return nullptr;
}

// Takes the node out of the chain without freeing it, so MoveToTail can link the same node in
// again. A walk standing on the node is moved on, so Iter is not left pointing at memory that
// Delete then frees.
void ChildList::Unlink(Node* n) {
    (n->prev ? n->prev->next : First) = n->next;
    (n->next ? n->next->prev : Last) = n->prev;
    if (Iter == n) Iter = n->next;
    --N;
}

// Appends without looking for a duplicate. The list holds the pointer only: removing an entry does
// not delete the document.
void ChildList::AddChild(TNVDocWindow* doc) {
    Node* n = new Node{doc, Last, nullptr};
    (Last ? Last->next : First) = n;
    Last = n;
    ++N;
}

void ChildList::Delete(TNVDocWindow* doc) {
    if (Node* n = Find(doc)) {
        Unlink(n);
        delete n;
    }
}

void ChildList::MoveToTail(TNVDocWindow* doc) {
    Node* n = Find(doc);
    if (!n || n == Last) return;
    Unlink(n);
    n->prev = Last;
    n->next = nullptr;
    (Last ? Last->next : First) = n;
    Last = n;
    // Unlink took one off the count; the node is back, so the count is restored.
    ++N;
}

// The walk's position is kept in the list itself, so only one walk can run at a time; starting a
// second one moves the first.
TNVDocWindow* ChildList::GoFirstDoc() {
    Iter = First;
    return Iter ? Iter->doc : nullptr;
}

TNVDocWindow* ChildList::GoNextDoc() {
    if (Iter) Iter = Iter->next;
    return Iter ? Iter->doc : nullptr;
}

void ChildList::DeleteAll() {
    while (First) {
        Node* n = First;
        First = n->next;
        delete n;
    }
    Last = Iter = nullptr;
    N = 0;
}

// --- RecentList -------------------------------------------------------------------------------------

void RecentList::Add(const char* path, int type) {
    Node* n = new Node{};
    // A null path is stored as an empty one, and a path too long for the node is cut.
    std::snprintf(n->path, sizeof n->path, "%s", path ? path : "");
    // The cast to unsigned char matters for accented letters: tolower is undefined for negative
    // values other than EOF.
    for (char* c = n->path; *c; ++c) *c = static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
    n->type = type;
    n->prev = Last;
    (Last ? Last->next : First) = n;
    Last = n;
    ++N;
}

void RecentList::Delete(const char* path) {
    for (Node* n = First; n; n = n->next) {
        if (!SameText(n->path, path)) continue;
        (n->prev ? n->prev->next : First) = n->next;
        (n->next ? n->next->prev : Last) = n->prev;
        delete n;
        --N;
        // Only the first match is removed. The loop must end here because its next step would read
        // the freed node.
        return;
    }
}

int RecentList::FindFileType(const char* path) const {
    for (Node* n = First; n; n = n->next)
        if (SameText(n->path, path)) return n->type;
    return -1;
}

// Index 0 is the oldest entry; an index past the end gives null.
const char* RecentList::PathAt(int index) const {
    Node* n = First;
    for (int i = 0; n && i < index; ++i) n = n->next;
    return n ? n->path : nullptr;
}

// Saves the entries before freeing them, oldest first from number 1. Three entries fill
// RecentFile1 to RecentFile3, and the higher numbers up to NV_MAX_RECENT are emptied so that
// removed files do not return at the next load. Without a settings file name nothing is written.
void RecentList::DeleteAll() {
    if (!SettingsFile.empty()) {
        int number = 1;
        for (Node* n = First; n && number <= NV_MAX_RECENT; n = n->next, ++number) {
            char type[16];
            std::snprintf(type, sizeof type, "%d", n->type);
            SetSetting(SettingsFile.c_str(), "RecentFile%d", number, n->path);
            SetSetting(SettingsFile.c_str(), "RecentFileType%d", number, type);
        }
        for (; number <= NV_MAX_RECENT; ++number) {
            SetSetting(SettingsFile.c_str(), "RecentFile%d", number, "");
            SetSetting(SettingsFile.c_str(), "RecentFileType%d", number, "");
        }
        // Written once: a second call (the destructor after DeleteDocLists) must not empty the keys.
        SettingsFile.clear();
    }
    while (First) {
        Node* n = First;
        First = n->next;
        delete n;
    }
    Last = nullptr;
    N = 0;
}

// A maximised document puts its system menu, a picture item, first on the bar. The bar itself says so:
// a document that closes still stands there while the program no longer counts it as the current one.
HMENU NVMenuBarPopup(int position) {
    HWND frame = gGlobalEnv ? gGlobalEnv->mainFrame : nullptr;
    return NVMenuBarPopup(frame ? ::GetMenu(frame) : nullptr, position);
}

HMENU NVMenuBarPopup(HMENU bar, int position) {
    if (!bar) return nullptr;
    MENUITEMINFOA first{};
    first.cbSize = sizeof first;
    first.fMask = MIIM_FTYPE;
    // With the picture item in front, the caller's position 0 is really item 1 on the bar, so
    // every position moves up by one.
    if (::GetMenuItemInfoA(bar, 0, TRUE, &first) && (first.fType & MFT_BITMAP)) ++position;
    return ::GetSubMenu(bar, position);
}

// --- The File menu's recent items -------------------------------------------------------------------

void NVResetRecentCounter() { RecentCounter = 0; }

// Expects a menu with just its own items, FileMenuCount of them. With 12 own items and two saved
// paths, the separator lands at 12, the first path at 13, and the second also at 13, pushing the
// first to 14. The list receives them in reading order, so its tail is the menu's top.
void NVLoadRecentFiles(HMENU fileMenu, RecentList& list, const char* settingsFile) {
    if (!fileMenu) return;
    int type = 0;
    bool first = true;
    for (int n = 1; n <= NV_MAX_RECENT; ++n) {
        char key[32], path[260] = "";
        std::snprintf(key, sizeof key, "RecentFile%d", n);
        ::GetPrivateProfileStringA("NORVANE", key, "", path, sizeof path, settingsFile);
        // An empty key is a gap, not the end: later numbers are still read.
        if (!path[0]) continue;
        // A missing type takes the type of the entry read before.
        std::snprintf(key, sizeof key, "RecentFileType%d", n);
        type = static_cast<int>(::GetPrivateProfileIntA("NORVANE", key, type, settingsFile));
        if (first) ::AppendMenuA(fileMenu, MF_SEPARATOR, 0, nullptr);
        first = false;
        // Each goes above the one before: the newest (the last key) ends at the top.
        ::InsertMenuA(fileMenu, static_cast<UINT>(FileMenuCount + 1), MF_BYPOSITION | MF_STRING,
                      CMD_RECENT_FIRST + RecentCounter, path);
        list.Add(path, type);
        ++RecentCounter;
    }
}

void NVAddRecentFile(HMENU fileMenu, RecentList& list, const char* path, int type) {
    if (!fileMenu || !path || !path[0]) return;
    // Covers a start in which InitChildList found no File menu: the items present now are taken as
    // the menu's own.
    if (FileMenuCount == 0) FileMenuCount = ::GetMenuItemCount(fileMenu);
    if (::GetMenuItemCount(fileMenu) <= FileMenuCount) ::AppendMenuA(fileMenu, MF_SEPARATOR, 0, nullptr);
    int firstItem = FileMenuCount + 1;
    // There are 16 identifiers for recent items. When they are used up with, say, three items
    // shown, those take 9200 to 9202 and the new file gets 9203, so no two items share one.
    if (RecentCounter >= (CMD_RECENT_LAST - CMD_RECENT_FIRST + 1)) {
        RecentCounter = 0;
        // The identifiers start again: the items still shown take new ones from the top.
        for (int pos = firstItem; pos < ::GetMenuItemCount(fileMenu); ++pos) {
            // The text is read first because deleting the item loses it; inserting at the same
            // position keeps the order.
            std::string text = ItemText(fileMenu, pos);
            ::DeleteMenu(fileMenu, static_cast<UINT>(pos), MF_BYPOSITION);
            ::InsertMenuA(fileMenu, static_cast<UINT>(pos), MF_BYPOSITION | MF_STRING,
                          CMD_RECENT_FIRST + RecentCounter++, text.c_str());
        }
    }
    // A file already listed is taken out of menu and list, then added again as the newest. Doing
    // this before the limit is tested keeps a reopened file from pushing out another one.
    for (int pos = firstItem; pos < ::GetMenuItemCount(fileMenu); ++pos) {
        if (!SameText(ItemText(fileMenu, pos).c_str(), path)) continue;
        ::DeleteMenu(fileMenu, static_cast<UINT>(pos), MF_BYPOSITION);
        list.Delete(path);
        break;
    }
    // The difference is the number of recent items shown: 12 own items, the separator and 4 files
    // make 17, and 17 - 13 = 4. At the limit the bottom item, the oldest, makes room.
    if (::GetMenuItemCount(fileMenu) - firstItem >= NV_MAX_RECENT) {
        int bottom = ::GetMenuItemCount(fileMenu) - 1;
        // The item's text is the path, and the list entry is found by it, so it is copied before
        // the item goes.
        std::string oldest = ItemText(fileMenu, bottom);
        ::DeleteMenu(fileMenu, static_cast<UINT>(bottom), MF_BYPOSITION);
        list.Delete(oldest.c_str());
    }
    ::InsertMenuA(fileMenu, static_cast<UINT>(firstItem), MF_BYPOSITION | MF_STRING,
                  CMD_RECENT_FIRST + RecentCounter, path);
    list.Add(path, type);
    ++RecentCounter;
}

void NVRemoveRecentFile(HMENU fileMenu, RecentList& list, const char* path) {
    // Without a known count of own items, the menu's own entries could be mistaken for recent
    // files.
    if (!fileMenu || !path || FileMenuCount <= 0) return;
    int firstItem = FileMenuCount + 1;
    for (int pos = firstItem; pos < ::GetMenuItemCount(fileMenu); ++pos) {
        if (!SameText(ItemText(fileMenu, pos).c_str(), path)) continue;
        ::DeleteMenu(fileMenu, static_cast<UINT>(pos), MF_BYPOSITION);
        list.Delete(path);
        break;
    }
    // The separator goes with the last recent item.
    if (::GetMenuItemCount(fileMenu) == firstItem) ::DeleteMenu(fileMenu, static_cast<UINT>(FileMenuCount), MF_BYPOSITION);
}

// --- The program's lists ----------------------------------------------------------------------------

void InitChildList() {
    NVTraceCall("InitChildList");
    delete gChildList;
    delete gRecentList;
    gChildList = new ChildList();
    gRecentList = new RecentList(GetInitProfileName());
    RecentCounter = 0;
    HMENU file = BarPopup(NV_MENUPOS_FILE);
    // Without a File menu both lists still exist, but no saved files are read.
    if (!file) return;
    // Whatever the menu holds at this moment counts as its own, so this comes before the recent
    // files are loaded.
    FileMenuCount = ::GetMenuItemCount(file);
    InitFileMenuCount(FileMenuCount);
    NVLoadRecentFiles(file, *gRecentList, GetInitProfileName());
}

void DeleteDocLists() {
    delete gChildList;
    gChildList = nullptr;
    delete gRecentList;
    gRecentList = nullptr;
}

void AddRecentMenuItem(const char* path, int type) {
    if (gRecentList) NVAddRecentFile(BarPopup(NV_MENUPOS_FILE), *gRecentList, path, type);
}

void RemoveRecentMenuItem(const char* path) {
    if (gRecentList) NVRemoveRecentFile(BarPopup(NV_MENUPOS_FILE), *gRecentList, path);
}

int CheckDocLimit() {
    // The windows are the truth; the list may lag behind a window still being made or destroyed.
    int open = 0;
    ForEachDocWindow(gAppWindow ? gAppWindow->GetHandle() : nullptr, [&](HWND) { ++open; });
    // The larger count decides: 3 windows and 4 list entries count as 4 documents.
    if (gChildList && gChildList->Count() > open) open = gChildList->Count();
    if (open < NV_MAX_DOCUMENTS) return 1;
    char text[256] = "";
    GetResString(12038, text, sizeof text);
    NVMessageBox(text, MB_OK);
    return 0;
}

// Uses the list's single walk position, so it must not be called from inside another walk over
// gChildList. A document without a window handle is compared by the path in its environment.
TNVDocWindow* FindDocWithTitle(const char* title) {
    if (!gChildList || !title) return nullptr;
    for (TNVDocWindow* doc = gChildList->GoFirstDoc(); doc; doc = gChildList->GoNextDoc()) {
        HWND h = NVDocHandle(doc);
        char text[260] = "";
        if (h) ::GetWindowTextA(h, text, sizeof text);
        else if (LocalEnv* env = NVDocEnv(doc)) std::snprintf(text, sizeof text, "%s", env->path);
        if (SameText(text, title)) return doc;
    }
    return nullptr;
}

void DeleteLastDoc() {
    if (!gChildList || !gChildList->GetLastDoc()) return;
    // The Window menu lists the documents after its own items and a separator; the half-made one
    // may already stand there.
    if (HMENU window = BarPopup(NV_MENUPOS_WINDOW)) {
        int n = ::GetMenuItemCount(window);
        // The count matches only if the last document already has its entry: with two documents
        // that is the own items, the separator and two more. The test has to run before the list
        // shrinks below.
        if (n == NV_WINDOWMENU_OWNITEMS + 1 + gChildList->Count())
            ::DeleteMenu(window, static_cast<UINT>(n - 1), MF_BYPOSITION);
    }
    TNVDocWindow* doc = gChildList->GetLastDoc();
    // Leaves the list before the object is deleted, so the list never holds a pointer to a deleted
    // document.
    gChildList->Delete(doc);
    NVDocDelete(doc);
    TNVDocWindow* last = gChildList->GetLastDoc();
    if (!last) {
        // A null docWindow is how the command code recognises that no document is open.
        if (LocalEnv* env = CurrentEnv()) env->docWindow = nullptr;
        hasOld = 0;
        return;
    }
    // This must come first: CurrentEnv below has to return the remaining document's environment.
    NVDocMakeCurrent(last);
    if (LocalEnv* env = CurrentEnv()) {
        // One device context is shared by all three fields, and it is fetched only when the
        // environment has none.
        if (!env->viewDC && env->viewWindow) env->viewDC = env->viewDC2 = env->viewDC3 = ::GetDC(env->viewWindow);
        if (env->viewWindow) ::InvalidateRect(env->viewWindow, nullptr, TRUE);
    }
    if (const NVDocumentServices* s = NVGetDocumentServices(); s && s->SetPalettesPos) s->SetPalettesPos();
    NVDocShowFloatPalettes(last, SW_SHOW);
}
