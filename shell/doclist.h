// The open documents in order of their last activation, the recent files, and the File menu entries
// that show the recent files.
#pragma once
#include <windows.h>
#include <string>
#include "engine/resources/cmdids.h"

class TNVDocWindow;

enum : int { NV_MAX_DOCUMENTS = 4, NV_MAX_RECENT = 4 };

// The open document windows; the last node is the one activated most recently.
class ChildList {
public:
    ChildList() = default;
    ~ChildList() { DeleteAll(); }
    ChildList(const ChildList&) = delete;
    ChildList& operator=(const ChildList&) = delete;

    void AddChild(TNVDocWindow* doc);
    // Unlinks the document's node (the window itself stays).
    void Delete(TNVDocWindow* doc);
    void MoveToTail(TNVDocWindow* doc);
    TNVDocWindow* GetLastDoc() const { return Last ? Last->doc : nullptr; }
    TNVDocWindow* GoFirstDoc();
    TNVDocWindow* GoNextDoc();
    // Frees the nodes (not the windows).
    void DeleteAll();
    short Count() const { return N; }

private:
    struct Node {
        TNVDocWindow* doc;
        Node* prev;
        Node* next;
    };
    Node* Find(TNVDocWindow* doc) const;
    void Unlink(Node* n);
    Node* First = nullptr;
    Node* Last = nullptr;
    Node* Iter = nullptr;
    short N = 0;
};

// The recent files, oldest first; paths are kept in lower case. The settings are written by
// DeleteAll (and so by the destructor) into `settingsFile`.
class RecentList {
public:
    explicit RecentList(std::string settingsFile) : SettingsFile(std::move(settingsFile)) {}
    ~RecentList() { DeleteAll(); }
    RecentList(const RecentList&) = delete;
    RecentList& operator=(const RecentList&) = delete;

    void Add(const char* path, int type);
    // Removes the first entry with this path (case-insensitive).
    void Delete(const char* path);
    // The entry's file type, -1 when the path is not listed.
    int FindFileType(const char* path) const;
    // Writes "RecentFile%d" and "RecentFileType%d" for 1 to 4 (1 the oldest, empty when unused),
    // then frees the entries.
    void DeleteAll();
    int Count() const { return N; }
    // The n-th entry from the oldest (0-based); null past the end.
    const char* PathAt(int n) const;

private:
    struct Node {
        char path[260];
        int type;
        Node* prev;
        Node* next;
    };
    std::string SettingsFile;
    Node* First = nullptr;
    Node* Last = nullptr;
    int N = 0;
};

extern ChildList* gChildList;
extern RecentList* gRecentList;
// Item count of the File menu as first seen; 0 until counted.
extern int FileMenuCount;

// Makes both lists and puts the recent files of the program's settings file into the File menu.
void InitChildList();
// Deletes both lists; the recent files are written to the settings file.
void DeleteDocLists();
// 1 when fewer than four documents are open; otherwise tells the user (resource string 12038) and 0.
int CheckDocLimit();
// The open document whose window title is `title` (case-insensitive), or null.
TNVDocWindow* FindDocWithTitle(const char* title);
// Removes the document made last after its creation failed.
void DeleteLastDoc();
// Removes a path from the recent files and from the File menu.
void RemoveRecentMenuItem(const char* path);
// A titled document closed: its path goes to the top of the recent files.
void AddRecentMenuItem(const char* path, int type);

// The same on a given File menu and list (start-up and tests; the own items are FileMenuCount): loads
// the settings file's recent files into `fileMenu`; adds; removes.
void NVLoadRecentFiles(HMENU fileMenu, RecentList& list, const char* settingsFile);
void NVAddRecentFile(HMENU fileMenu, RecentList& list, const char* path, int type);
void NVRemoveRecentFile(HMENU fileMenu, RecentList& list, const char* path);
// The menu bar's popup at a position of the program's own menus (File 0, ...), also while a maximised
// document's system menu stands first on the bar; null when there is none. Of the program's frame, or
// of the bar given.
HMENU NVMenuBarPopup(int position);
HMENU NVMenuBarPopup(HMENU bar, int position);
// Restarts the identifier counter of the recent items (tests).
void NVResetRecentCounter();
