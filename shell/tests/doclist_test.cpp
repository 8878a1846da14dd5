// The document list and limit, and the recent files in the File menu and the settings file.
#include "shell/doclist.h"
#include "engine/common/common.h"
#include "tests/support/testsupport.h"
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include <vector>

namespace {

// The address is made up, 0x2000 for document 2, with no window behind it: such a pointer may be
// stored and compared but not dereferenced.
TNVDocWindow* Doc(int n) { return reinterpret_cast<TNVDocWindow*>(static_cast<uintptr_t>(0x1000 * n)); }

// GoNextDoc takes no argument, so the list keeps the position of the walk itself; do not start a
// second walk of the same list inside this one.
std::vector<TNVDocWindow*> Order(ChildList& list) {
    std::vector<TNVDocWindow*> out;
    for (TNVDocWindow* d = list.GoFirstDoc(); d; d = list.GoNextDoc()) out.push_back(d);
    return out;
}

TEST(ChildList, KeepsActivationOrderAndUnlinks) {
    ChildList list;
    for (int i = 1; i <= 3; ++i) list.AddChild(Doc(i));
    list.MoveToTail(Doc(1));
    EXPECT_EQ(Order(list), (std::vector<TNVDocWindow*>{Doc(2), Doc(3), Doc(1)}));
    EXPECT_EQ(list.GetLastDoc(), Doc(1));
    // The order is now 2, 3, 1, so the deletions take a middle entry, then the tail, and later the
    // only one left. GetLastDoc has to follow each change at the tail.
    list.Delete(Doc(3));
    list.Delete(Doc(1));
    EXPECT_EQ(Order(list), (std::vector<TNVDocWindow*>{Doc(2)}));
    EXPECT_EQ(list.GetLastDoc(), Doc(2));
    EXPECT_EQ(list.Count(), 1);
    list.Delete(Doc(2));
    EXPECT_EQ(list.GetLastDoc(), nullptr);
    EXPECT_EQ(list.GoFirstDoc(), nullptr);
}

TEST(ChildList, AtMostFourDocuments) {
    ChildList* saved = gChildList;
    ChildList list;
    // CheckDocLimit is given no list, so the global pointer has to lead to the local one during
    // the test and go back before that list is destroyed.
    gChildList = &list;
    NVMessageRecorder rec;
    for (int i = 1; i <= 3; ++i) list.AddChild(Doc(i));
    EXPECT_EQ(CheckDocLimit(), 1);
    list.AddChild(Doc(4));
    EXPECT_EQ(CheckDocLimit(), 0);
    // One message after two checks shows that the allowed call, with three documents open, raised
    // none.
    ASSERT_EQ(rec.Seen.size(), 1u);
    EXPECT_EQ(rec.Seen[0].caption, "Norvane-Studio");
    list.Delete(Doc(2));
    EXPECT_EQ(CheckDocLimit(), 1);
    gChildList = saved;
}

// Gives each test a settings file path and a File menu with three items of its own at positions 0
// to 2. A separator is then expected at position 3 and the newest recent file at position 4.
struct RecentFiles : ::testing::Test {
    std::string ini;
    HMENU file = nullptr;
    int savedCount = 0;
    void SetUp() override {
        ini = nvtest::ScratchFolder("recent") + "\\norvane.ini";
        file = ::CreatePopupMenu();
        for (UINT id : {CMD_APP_NEWFILE, CMD_APP_OPENFILE, CMD_EXIT}) ::AppendMenuA(file, MF_STRING, id, "own");
        // The count is a global, so TearDown puts it back for tests that run later.
        savedCount = FileMenuCount;
        FileMenuCount = 3;
        // Starts the menu identifiers from the beginning, so the expected numbers do not depend on
        // which tests ran before.
        NVResetRecentCounter();
    }
    void TearDown() override {
        ::DestroyMenu(file);
        FileMenuCount = savedCount;
    }
    void Put(const char* key, const char* value) { ::WritePrivateProfileStringA("NORVANE", key, value, ini.c_str()); }
    // A missing key and an empty value both come back as an empty string.
    std::string Get(const char* key) {
        char text[260] = "";
        ::GetPrivateProfileStringA("NORVANE", key, "", text, sizeof text, ini.c_str());
        return text;
    }
    // The recent items from the top, and whether a separator stands before them.
    std::vector<std::string> Items() {
        std::vector<std::string> out;
        for (int pos = FileMenuCount + 1; pos < ::GetMenuItemCount(file); ++pos) {
            char text[260] = "";
            ::GetMenuStringA(file, static_cast<UINT>(pos), text, sizeof text, MF_BYPOSITION);
            out.push_back(text);
        }
        return out;
    }
    bool Separator() {
        // The count is checked first because GetMenuState returns -1 for a position that does not
        // exist, and that value has the separator bit set.
        return ::GetMenuItemCount(file) > FileMenuCount &&
               (::GetMenuState(file, static_cast<UINT>(FileMenuCount), MF_BYPOSITION) & MF_SEPARATOR);
    }
};

// Key 1 holds the oldest file, so the menu shows the keys in reverse, and the empty fourth key
// adds no item.
TEST_F(RecentFiles, LoadShowsTheNewestFirstAndAMissingTypeTakesThePrevious) {
    Put("RecentFile1", "c:\\a.nv");
    Put("RecentFileType1", "7");
    Put("RecentFile2", "c:\\b.nv");
    Put("RecentFile3", "c:\\C.nv");
    Put("RecentFileType3", "2");
    Put("RecentFile4", "");
    RecentList list("");
    NVLoadRecentFiles(file, list, ini.c_str());
    EXPECT_TRUE(Separator());
    EXPECT_EQ(Items(), (std::vector<std::string>{"c:\\C.nv", "c:\\b.nv", "c:\\a.nv"}));
    // File 2 has no type key and takes the 7 of file 1. The lookup also has to ignore case.
    EXPECT_EQ(list.FindFileType("c:\\B.NV"), 7);
    EXPECT_EQ(list.FindFileType("c:\\c.nv"), 2);
    EXPECT_EQ(list.FindFileType("c:\\d.nv"), -1);
}

TEST_F(RecentFiles, ClosingAddsOnTopOnceAndDropsTheOldestBeyondFour) {
    RecentList list("");
    for (const char* p : {"c:\\1.nv", "c:\\2.nv", "c:\\3.nv"}) NVAddRecentFile(file, list, p, 0);
    NVAddRecentFile(file, list, "C:\\1.NV", 0);  // already listed: moves to the top, once
    EXPECT_EQ(Items(), (std::vector<std::string>{"C:\\1.NV", "c:\\3.nv", "c:\\2.nv"}));
    NVAddRecentFile(file, list, "c:\\4.nv", 0);
    NVAddRecentFile(file, list, "c:\\5.nv", 0);
    // With four files allowed, adding 5 pushes out 2, which became the oldest when 1 moved to the
    // top.
    EXPECT_EQ(Items(), (std::vector<std::string>{"c:\\5.nv", "c:\\4.nv", "C:\\1.NV", "c:\\3.nv"}));
    EXPECT_EQ(list.Count(), 4);
    EXPECT_EQ(list.FindFileType("c:\\2.nv"), -1);
    NVAddRecentFile(file, list, "", 0);  // an untitled drawing never enters
    EXPECT_EQ(list.Count(), 4);
}

// Built with append: "literal" + string trips a false warning of this compiler.
std::string JobPath(int i) {
    std::string p = "c:\\signs\\job";
    p += std::to_string(i);
    p += ".nv";
    return p;
}

TEST_F(RecentFiles, SurviveARestartThroughTheSettingsFile) {
    {
        // The inner block ends the list's life before the keys are read, since its destructor
        // writes them.
        RecentList list(ini);
        for (int i = 1; i <= 5; ++i) {
            std::string p = JobPath(i);
            NVAddRecentFile(file, list, p.c_str(), i);
        }
    }  // the list writes the settings when it goes (at exit)
    // Of five files job1 was dropped. The rest are written oldest first, so job2 has key 1 and
    // job5 key 4.
    EXPECT_EQ(Get("RecentFile1"), "c:\\signs\\job2.nv");
    EXPECT_EQ(Get("RecentFileType1"), "2");
    EXPECT_EQ(Get("RecentFile4"), "c:\\signs\\job5.nv");

    HMENU fresh = ::CreatePopupMenu();
    for (UINT id : {CMD_APP_NEWFILE, CMD_APP_OPENFILE, CMD_EXIT}) ::AppendMenuA(fresh, MF_STRING, id, "own");
    // After the swap the fixture's helpers read the new menu and TearDown destroys it, while fresh
    // holds the old one, destroyed in this test.
    std::swap(file, fresh);
    std::vector<std::string> before;
    // Counts down because the menu shows the newest first, the reverse of the order in the
    // settings.
    for (int i = 5; i >= 2; --i) before.push_back(JobPath(i));
    RecentList again(ini);
    NVLoadRecentFiles(file, again, ini.c_str());
    EXPECT_EQ(Items(), before);
    EXPECT_EQ(again.FindFileType("c:\\signs\\job3.nv"), 3);
    ::DestroyMenu(fresh);

    // Fewer files leave the remaining keys empty.
    again.Delete("c:\\signs\\job5.nv");
    again.Delete("c:\\signs\\job4.nv");
    // The keys are expected to hold job2 and job3, the files listed just before this call, rather
    // than an emptied list.
    again.DeleteAll();
    EXPECT_EQ(Get("RecentFile2"), "c:\\signs\\job3.nv");
    EXPECT_EQ(Get("RecentFile3"), "");
    EXPECT_EQ(Get("RecentFileType4"), "");
}

TEST_F(RecentFiles, IdentifiersStartAgainAfterSixteenAndTheVisibleItemsAreRenumbered) {
    RecentList list("");
    for (int i = 0; i < 16; ++i) NVAddRecentFile(file, list, ("c:\\f" + std::to_string(i) + ".nv").c_str(), 0);
    // Sixteen additions use the offsets 0 to 15, so the newest item, at the top, has the last of
    // them.
    EXPECT_EQ(::GetMenuItemID(file, FileMenuCount + 1), static_cast<UINT>(CMD_RECENT_FIRST + 15));
    NVAddRecentFile(file, list, "c:\\new.nv", 0);
    std::vector<UINT> ids;
    for (int pos = FileMenuCount + 1; pos < ::GetMenuItemCount(file); ++pos)
        ids.push_back(::GetMenuItemID(file, pos));
    // The four shown took 9200-9203 from the top, the oldest (9203) was dropped, the new one is 9204.
    EXPECT_EQ(ids, (std::vector<UINT>{9204, 9200, 9201, 9202}));
    EXPECT_EQ(Items().front(), "c:\\new.nv");
}

TEST_F(RecentFiles, RemovingTheLastAlsoRemovesTheSeparator) {
    RecentList list("");
    NVAddRecentFile(file, list, "c:\\a.nv", 0);
    NVAddRecentFile(file, list, "c:\\b.nv", 0);
    // The path differs in case from the one added, so removal must ignore case too. One file
    // remains, and the separator stays with it.
    NVRemoveRecentFile(file, list, "C:\\A.NV");
    EXPECT_TRUE(Separator());
    NVRemoveRecentFile(file, list, "c:\\b.nv");
    // The menu is back to its own three items, which shows that the separator went as well.
    EXPECT_EQ(::GetMenuItemCount(file), FileMenuCount);
    EXPECT_EQ(list.Count(), 0);
}

}  // namespace
