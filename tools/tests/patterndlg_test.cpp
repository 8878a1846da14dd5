// The pattern editor and the pattern library transfer, driven as a user works them in a real
// document window: a pattern made from the selection, its values held to their bounds, renamed,
// deleted; patterns copied between libraries and removed; Cancel leaving every file as it was.
#include "documents/tests/docfixture.h"
#include "patterns/tests/patternfixture.h"
#include "tools/patterns/patterndialogs.h"
#include <cstdlib>

namespace {

using nvtest::ByteVec;
using nvtest::DialogUser;
using nvtest::Press;
using nvtest::ReadFileBytes;

// Reads a dialog field as a number; text that does not start with one gives 0.
double Field(HWND d, int id) {
    char text[64] = {};
    ::GetDlgItemTextA(d, id, text, sizeof text);
    return std::atof(text);
}

// Types into a value field and leaves it, as the user tabs on.
void TypeAndLeave(HWND d, int id, const char* text) {
    ::SetFocus(::GetDlgItem(d, id));
    ::SetDlgItemTextA(d, id, text);
    ::SetFocus(::GetDlgItem(d, IDOK));
}

// List boxes and combo boxes need different messages, which `combo` selects. Neither text message
// takes a buffer size, so every entry must fit 64 bytes with its terminator.
std::vector<std::string> ListTexts(HWND list, bool combo) {
    std::vector<std::string> out;
    const int n = static_cast<int>(::SendMessageA(list, combo ? CB_GETCOUNT : LB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        char text[64] = {};
        ::SendMessageA(list, combo ? CB_GETLBTEXT : LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        out.push_back(text);
    }
    return out;
}

// Picks an entry of the editor's name list as the user does.
void ChooseName(HWND d, int index) {
    // Setting the selection by message does not notify the dialog, so CBN_SELCHANGE has to be sent
    // by hand.
    HWND combo = ::GetDlgItem(d, 701);
    ::SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    ::SendMessageA(d, WM_COMMAND, MAKEWPARAM(701, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
}

// Typing in the name box renames the current pattern. The edit notification is what tells the
// dialog that the name changed.
void TypeName(HWND d, const char* name) {
    HWND combo = ::GetDlgItem(d, 701);
    ::SetWindowTextA(combo, name);
    ::SendMessageA(d, WM_COMMAND, MAKEWPARAM(701, CBN_EDITCHANGE), reinterpret_cast<LPARAM>(combo));
}

// Fixture with a real document window, its drawing and two filled boxes, `left` and `right`. The
// tests queue their dialog steps on a DialogUser and then call the function that opens the dialog.
class PatternDialogs : public nvtest::DocFixture {
protected:
    void SetUp() override {
        DocFixture::SetUp();
        DialogUser user;
        // SetupDoc opens the page size dialog, so the answer must be queued before it is called.
        user.Then("Page Size", [](HWND d) { Press(d, IDOK); });
        doc = client->SetupDoc("Untitle1.NV", 1, 0);
        nvtest::Pump();
        ASSERT_NE(doc, nullptr);
        db = doc->Drawing.get();
        // The boxes are given as centre and half sizes: 0.5 to 1.5 and 1.5 to 2.5 across. Together
        // they make a selection of 2 by 0.5.
        db->StoreBox(BoxData{1, 1, 0.5, 0.25}, kFillSolid, 0, &left);
        db->StoreBox(BoxData{2, 1, 0.5, 0.25}, kFillSolid, 0, &right);
    }
    void TearDown() override {
        // PatternTransfer points the working path at the test folder, so it is put back before the
        // base fixture cleans up.
        SetWorkingPath(savedWorking.c_str());
        DocFixture::TearDown();
    }
    const char* Library() const { return doc->Env.patternFile; }
    // A library of patterns of those names, as the library code makes them.
    void Fill(const std::string& path, const std::vector<std::string>& names) {
        // The patterns are made in a separate database, so the document's drawing holds none of
        // them and its objects stay as they were.
        DrawingDatabase source;
        source.StoreColorLayer(RGBColor{0, 0, 0}, "Black");
        for (const std::string& n : names)
            ASSERT_EQ(AppendPatternIntoFile(path.c_str(), source, pattest::MakePattern(source, n)), 1) << n;
    }
    // Reads the names from the file on each call, so a test sees what was saved and not what a
    // dialog still holds. The check is an EXPECT because ASSERT cannot be used in a function that
    // returns a value.
    std::vector<std::string> Names(const std::string& path) const {
        std::vector<std::string> names;
        EXPECT_TRUE(NVPatternLibraryNames(path.c_str(), &names));
        return names;
    }

    TNVDocWindow* doc = nullptr;
    // Borrowed from `doc`, which owns the drawing; it is valid only as long as the document is.
    DrawingDatabase* db = nullptr;
    int32_t left = 0, right = 0;
    // Taken when the fixture object is constructed, before any SetUp can change the path.
    std::string savedWorking = GetWorkingPath();
};

// One visit to the editor takes each value past its bounds; after OK the pattern is read back from
// the library. The steps depend on each other, since width, height and shift are computed from
// what the earlier ones left.
TEST_F(PatternDialogs, APatternMadeFromTheSelectionKeepsItsValuesInBounds) {
    ASSERT_TRUE(Names(Library()).empty());
    db->InsertSelection(left);
    db->InsertSelection(right);
    DialogUser user;
    // Shows that the dialog really opened; without it, checks inside a step that never ran could
    // not fail.
    bool ran = false;
    user.Then("Pattern Editor", [&](HWND d) {
        ran = true;
        // An empty library: the selection (2 by 0.5 inches) became Pattern 1, and New is spent.
        EXPECT_EQ(nvtest::Text(d, 701), "Pattern 1");
        EXPECT_NEAR(Field(d, 100), 2.0, 1e-6);
        EXPECT_NEAR(Field(d, 101), 0.5, 1e-6);
        EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(d, 501)));
        EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(d, 500))) << "the only pattern cannot be deleted";
        // Proportions kept: the width follows the height.
        TypeAndLeave(d, 101, "0.2");
        // 0.2 is raised to 0.3, and the width follows in the ratio 2.0 to 0.5: 0.3 * 4 = 1.2.
        EXPECT_NEAR(Field(d, 101), 0.3, 1e-6) << "the least height";
        EXPECT_NEAR(Field(d, 100), 1.2, 1e-6) << "the width keeps the tile's proportions";
        ::CheckDlgButton(d, 401, BST_UNCHECKED);
        ::SendMessageA(d, WM_COMMAND, MAKEWPARAM(401, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(d, 401)));
        TypeAndLeave(d, 100, "0.05");
        EXPECT_NEAR(Field(d, 100), 0.1, 1e-6) << "the least width";
        EXPECT_NEAR(Field(d, 101), 0.3, 1e-6) << "the height stays without proportions";
        // Back to a width of 2, which the shift values below are measured against.
        TypeAndLeave(d, 100, "2");
        // Rows: a shift of 2.5 tiles is half a tile, one tile stays one tile.
        ::CheckRadioButton(d, 300, 301, 300);
        ::SendMessageA(d, WM_COMMAND, MAKEWPARAM(300, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(d, 300)));
        // Choosing rows opens field 104 and closes 105, so only one of the two shifts can be
        // entered.
        EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(d, 104)));
        EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(d, 105)));
        TypeAndLeave(d, 104, "5");
        // 5 over a tile of 2 is 2.5 tiles. The whole tiles drop out and half a tile is left: 1.0,
        // or 50 percent.
        EXPECT_NEAR(Field(d, 104), 1.0, 1e-6);
        EXPECT_NEAR(Field(d, 106), 50, 1e-6) << "the shift as a share of the tile";
        TypeAndLeave(d, 104, "2");
        // Exactly one tile is kept and not reduced to 0.
        EXPECT_NEAR(Field(d, 104), 2.0, 1e-6);
        TypeAndLeave(d, 106, "150");
        // The percentage is cut off at 100 and does not wrap as the length does; 150 would
        // otherwise become 50.
        EXPECT_NEAR(Field(d, 106), 100, 1e-6);
        EXPECT_NEAR(Field(d, 104), 2.0, 1e-6) << "a hundred percent is the whole tile";
        TypeAndLeave(d, 106, "25");
        // A quarter of the 2.0 tile: each of the two shift fields updates the other.
        EXPECT_NEAR(Field(d, 104), 0.5, 1e-6);
        TypeAndLeave(d, 108, "-5");
        EXPECT_NEAR(Field(d, 108), 0, 1e-6) << "no negative spacing";
        TypeAndLeave(d, 109, "40");
        Press(d, IDOK);
    });
    EXPECT_EQ(DoModifyPatternFill(), 1);
    EXPECT_TRUE(ran);
    ASSERT_EQ(Names(Library()), (std::vector<std::string>{"Pattern 1"}));
    EXPECT_EQ(GetPatternMenuNames(), (std::vector<std::string>{"Pattern 1"}));
    int32_t temp = 0;
    // The pattern is loaded into the temporary workspace under an entry number of its own.
    ASSERT_EQ(RetrievePatternFromFile(Library(), "Pattern 1", &temp), 1);
    // Copied by value, because the next line discards the workspace entry it comes from.
    const PatternData p = *NVPatternWorkspace().Pattern(temp);
    DiscardTempPattern();
    EXPECT_NEAR(p.tileWidth, 2.0, 1e-6);
    EXPECT_NEAR(p.tileHeight, 0.3, 1e-6);
    // Mode 0 is the rows choice made with button 300.
    EXPECT_EQ(p.shiftMode, 0);
    EXPECT_NEAR(p.rowShift, 0.5, 1e-6);
    EXPECT_EQ(p.shiftPercent, 25);
    EXPECT_DOUBLE_EQ(p.hSpacing, 0);
    EXPECT_DOUBLE_EQ(p.vSpacing, 40) << "each spacing keeps its own value";
    EXPECT_FALSE(nvtest::FileExists(doc->Env.patternBackup)) << "OK leaves no backup";
}

TEST_F(PatternDialogs, CancelLeavesTheLibraryAndTheMenuAsTheyWere) {
    Fill(Library(), {"A", "B", "C"});
    // The menu has to be read again after Fill, which wrote to the file alone.
    ASSERT_EQ(InitializePatternMenu(), 1);
    // The whole file is compared byte for byte, so even a rewrite with the same patterns in
    // another layout would show.
    const ByteVec before = ReadFileBytes(Library());
    const std::vector<std::string> menu = GetPatternMenuNames();
    DialogUser user;
    user.Then("Pattern Editor", [&](HWND d) {
        EXPECT_EQ(nvtest::Text(d, 701), "A") << "nothing selected: the first pattern";
        EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(d, 501))) << "nothing to make a pattern of";
        // Deleting ends this dialog and the editor opens again on what remains, which is why a
        // second step with the same title follows.
        Press(d, 500);
    });
    user.Then("Pattern Editor", [&](HWND d) {
        EXPECT_EQ(ListTexts(::GetDlgItem(d, 701), true), (std::vector<std::string>{"B", "C"}));
        EXPECT_EQ(nvtest::Text(d, 701), "B");
        TypeName(d, "Bee");
        // Moving to another pattern keeps the typed name: the list then holds "Bee" where "B" was.
        ChooseName(d, 1);
        EXPECT_EQ(ListTexts(::GetDlgItem(d, 701), true), (std::vector<std::string>{"Bee", "C"}));
        EXPECT_EQ(nvtest::Text(d, 701), "C");
        Press(d, IDCANCEL);
    });
    // The editor returns 1 even when cancelled, so the result does not tell whether anything
    // changed; the file and the menu do.
    EXPECT_EQ(DoModifyPatternFill(), 1);
    EXPECT_EQ(user.Left(), 0u);
    EXPECT_EQ(ReadFileBytes(Library()), before);
    EXPECT_EQ(GetPatternMenuNames(), menu);
}

// Covers the link between a drawing and its library: a pattern in use can be renamed and resized
// but not deleted.
TEST_F(PatternDialogs, ARenamedPatternTheDrawingUsesFollowsUnderItsNewName) {
    Fill(Library(), {"A", "B"});
    db->InsertSelection(left);
    ASSERT_EQ(ApplyPatternToObject("B"), 1);
    uint8_t id = 0;
    // The drawing's own number for the pattern, kept to show below that the rename does not change
    // it.
    ASSERT_TRUE(GetPatternInfoByPatternName(&id, "B", nullptr));
    NVMessageRecorder messages;
    DialogUser user;
    user.Then("Pattern Editor", [&](HWND d) {
        EXPECT_EQ(nvtest::Text(d, 701), "B") << "the pattern of the selected object";
        // The deletion is refused with message 119, and the editor still opens again, so a second
        // step is needed here too.
        Press(d, 500);
    });
    user.Then("Pattern Editor", [&](HWND d) {
        EXPECT_EQ(ListTexts(::GetDlgItem(d, 701), true).size(), 2u) << "a pattern the drawing uses stays";
        TypeName(d, "Brick");
        TypeAndLeave(d, 100, "3");
        Press(d, IDOK);
    });
    EXPECT_EQ(DoModifyPatternFill(), 1);
    ASSERT_EQ(messages.Seen.size(), 1u);
    EXPECT_EQ(messages.Seen[0].number, 119);
    EXPECT_EQ(Names(Library()), (std::vector<std::string>{"A", "Brick"})) << "renamed where it stood";
    int32_t e = 0;
    uint8_t now = 0;
    ASSERT_TRUE(GetPatternInfoByPatternName(&now, "Brick", &e));
    // Objects refer to their pattern by this number. As it stays the same, the filled box needs no
    // change to follow the new name.
    EXPECT_EQ(now, id);
    EXPECT_NEAR(db->Pattern(e)->tileWidth, 3.0, 1e-6) << "the drawing shows the library's version";
    EXPECT_EQ(db->Entry(left).pattern, id);
}

// Adds a second library, pattern.pat in the working folder, to the document's own. List 600 shows
// the document's library and 601 the other.
class PatternTransfer : public PatternDialogs {
protected:
    void SetUp() override {
        // The base has to run first, since Library() reads the document it creates.
        PatternDialogs::SetUp();
        SetWorkingPath(folder.c_str());
        other = folder + "\\pattern.pat";
        Fill(other, {"A", "B", "C", "D", "E"});
        Fill(Library(), {"A", "A 2"});
        ASSERT_EQ(InitializePatternMenu(), 1);
    }
    // The notification is sent by hand as well, because SetFocus does nothing when the list
    // already has the focus.
    static void Focus(HWND d, int list) {
        ::SetFocus(::GetDlgItem(d, list));
        ::SendMessageA(d, WM_COMMAND, MAKEWPARAM(list, LBN_SETFOCUS), reinterpret_cast<LPARAM>(::GetDlgItem(d, list)));
    }
    // Clears the list with index -1, selects the given positions and then notifies the dialog,
    // which LB_SETSEL does not do. Positions count in the list as it is now, so they shift after a
    // copy or a removal.
    static void SelectOnly(HWND d, int list, std::initializer_list<int> items) {
        HWND l = ::GetDlgItem(d, list);
        ::SendMessageA(l, LB_SETSEL, FALSE, -1);
        for (int i : items) ::SendMessageA(l, LB_SETSEL, TRUE, i);
        ::SendMessageA(d, WM_COMMAND, MAKEWPARAM(list, LBN_SELCHANGE), reinterpret_cast<LPARAM>(l));
    }
    std::string other;
};

// The first visit copies and removes and then cancels; the second starts from the restored files
// and keeps its changes. The positions used in the second hold only if Cancel really restored both
// libraries.
TEST_F(PatternTransfer, CopiesTakeFreeNamesRemovalsTakeTheChosenAndCancelPutsBothBack) {
    const ByteVec mine = ReadFileBytes(Library()), theirs = ReadFileBytes(other);
    DialogUser user;
    user.Then("Pattern Libraries", [&](HWND d) {
        EXPECT_EQ(ListTexts(::GetDlgItem(d, 600), false), (std::vector<std::string>{"A", "A 2"}));
        EXPECT_EQ(ListTexts(::GetDlgItem(d, 601), false), (std::vector<std::string>{"A", "B", "C", "D", "E"}));
        EXPECT_EQ(nvtest::Text(d, 500), "Copy -->");
        Focus(d, 601);
        EXPECT_EQ(nvtest::Text(d, 500), "<-- Copy") << "the button points away from the list last in use";
        SelectOnly(d, 601, {0, 2});
        ::SendMessageA(d, WM_COMMAND, MAKEWPARAM(500, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(d, 500)));
        // Positions 0 and 2 are "A" and "C". "A" and "A 2" are taken, so the first copy becomes "A
        // 3", while "C" is free and keeps its name.
        EXPECT_EQ(ListTexts(::GetDlgItem(d, 600), false), (std::vector<std::string>{"A", "A 2", "A 3", "C"}));
        SelectOnly(d, 601, {1, 3});
        ::SendMessageA(d, WM_COMMAND, MAKEWPARAM(501, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(d, 501)));
        // Copying left this list as it was, so positions 1 and 3 are still "B" and "D".
        EXPECT_EQ(ListTexts(::GetDlgItem(d, 601), false), (std::vector<std::string>{"A", "C", "E"}));
        Focus(d, 600);
        EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(d, 501))) << "only the other library loses patterns";
        Press(d, IDCANCEL);
    });
    // Here the result does tell the two endings apart: 0 after Cancel, 1 after OK.
    EXPECT_EQ(DoLoadPatternLibrary(doc->GetHandle()), 0);
    EXPECT_EQ(user.Left(), 0u);
    EXPECT_EQ(ReadFileBytes(Library()), mine);
    EXPECT_EQ(ReadFileBytes(other), theirs);
    EXPECT_EQ(GetPatternMenuNames(), (std::vector<std::string>{"A", "A 2"})) << "the copies left the menu";

    // The same with OK: the changes stay, and the copies join the pattern menu.
    user.Then("Pattern Libraries", [&](HWND d) {
        Focus(d, 601);
        SelectOnly(d, 601, {0});
        ::SendMessageA(d, WM_COMMAND, MAKEWPARAM(500, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(d, 500)));
        // Position 4 is "E", there again after the cancelled visit.
        SelectOnly(d, 601, {4});
        ::SendMessageA(d, WM_COMMAND, MAKEWPARAM(501, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(d, 501)));
        Focus(d, 600);
        // Position 1 is "A 2". With the document's list in use the copy goes the other way, and as
        // the name is free there it is added at the end unchanged.
        SelectOnly(d, 600, {1});
        ::SendMessageA(d, WM_COMMAND, MAKEWPARAM(500, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(d, 500)));
        Press(d, IDOK);
    });
    EXPECT_EQ(DoLoadPatternLibrary(doc->GetHandle()), 1);
    EXPECT_EQ(Names(Library()), (std::vector<std::string>{"A", "A 2", "A 3"}));
    EXPECT_EQ(Names(other), (std::vector<std::string>{"A", "B", "C", "D", "A 2"}));
    // The menu follows the document's library only: "A 3" joins it, while the changes to the other
    // library do not show.
    EXPECT_EQ(GetPatternMenuNames(), (std::vector<std::string>{"A", "A 2", "A 3"}));
}

TEST_F(PatternTransfer, CtrlAsksForTheLibraryAndAFileOfAnotherKindIsRefused) {
    const std::string text = folder + "\\notes.pat";
    ASSERT_TRUE(nvtest::WriteFileText(text, "not a library"));
    BYTE keys[256] = {};
    ::GetKeyboardState(keys);
    // The high bit marks a key as held down in the thread's keyboard state, which the code under
    // test can then read as Ctrl.
    keys[VK_CONTROL] = 0x80;
    ::SetKeyboardState(keys);
    NVMessageRecorder messages;
    DialogUser user;
    user.Then("", [&](HWND d) {
        // The qualified helper is for the file dialog; this file's own TypeName writes to the
        // editor's name box.
        nvtest::TypeName(d, text);
        Press(d, IDOK);
    });
    EXPECT_EQ(DoLoadPatternLibrary(doc->GetHandle()), 0);
    // The state outlasts the call, so Ctrl has to be released or later tests would run with it
    // held.
    keys[VK_CONTROL] = 0;
    ::SetKeyboardState(keys);
    EXPECT_EQ(user.Left(), 0u) << "the file dialog came although pattern.pat is there";
    // The refusal is the only message, and no step for the library dialog is queued because the
    // call ends there with 0.
    ASSERT_EQ(messages.Seen.size(), 1u);
    EXPECT_EQ(messages.Seen[0].number, 123);
}

// A damaged library opens with its whole patterns, and the user is told.
TEST_F(PatternTransfer, ADamagedLibraryIsToldAndShowsItsWholePatterns) {
    pattest::Layout layout;
    layout.Add(pattest::SyntheticRecord("Whole")).Add(pattest::SyntheticRecord("Lost")).Add(pattest::SyntheticRecord("Kept"));
    layout.entries[1].offset = 1 << 20;  // beyond the end of the file
    // Replaces the five-pattern library that SetUp wrote to the same path.
    ASSERT_TRUE(nvtest::WriteFileBytes(other, layout.Build()));
    NVMessageRecorder messages;
    DialogUser user;
    user.Then("Pattern Libraries", [&](HWND d) {
        // Only the entry that points outside the file is dropped; the one after it is still read,
        // and the order is kept.
        EXPECT_EQ(ListTexts(::GetDlgItem(d, 601), false), (std::vector<std::string>{"Whole", "Kept"}));
        Press(d, IDCANCEL);
    });
    EXPECT_EQ(DoLoadPatternLibrary(doc->GetHandle()), 0);
    EXPECT_EQ(user.Left(), 0u);
    // The damage is told once for the file, and the text must name it.
    ASSERT_EQ(messages.Seen.size(), 1u);
    EXPECT_NE(messages.Seen[0].text.find("pattern.pat"), std::string::npos) << messages.Seen[0].text;
    EXPECT_NE(messages.Seen[0].text.find("damaged"), std::string::npos) << messages.Seen[0].text;
}

}  // namespace
