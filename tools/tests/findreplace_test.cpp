// Find and replace over the texts of a drawing: the matching rules, and the dialog as the user works
// it (Find Next, Replace, Replace All), each change an undo step.
#include "commands/handlers.h"
#include "engine/edit2/edit2.h"
#include "engine/resources/resids.h"
#include "tools/tests/textfixture.h"
#include "tools/text/findtext.h"
#include <cstring>

namespace {
using namespace texttest;
using shapetest::DialogDriver;

// Each row searches from byte offset `from` and expects the match's index counted from the start
// of the text, or -1. In "cat catalog" from 1, the "cat" at 0 is already passed, so the plain
// search finds the one inside "catalog" at 4. The whole-word search rejects that one and has
// nothing left.
TEST(FindInText, MatchesByCaseAndWholeWord) {
    struct Case {
        const char* text;
        const char* what;
        bool whole, ignore;
        int from, expected;
    } cases[] = {
        {"cat catalog", "cat", false, false, 1, 4},
        {"cat catalog", "cat", true, false, 1, -1},
        {"catalog cat", "cat", true, false, 0, 8},   // ends the block
        {"cat. cat_ cat ", "cat", true, false, 1, 5},  // before a full stop, an underscore, a space
        {"cats cat9", "cat", true, false, 0, -1},      // a letter or a digit does not end a word
        {"x\tcat", "cat", true, false, 0, -1},         // nor does a tab start one
        {"SALE sale", "sale", false, false, 0, 5},
        {"SALE sale", "sale", false, true, 0, 0},
        {"Sale", "SALE", true, true, 0, 0},
        {"abc", "abcd", false, false, 0, -1},
        {"aaa", "aa", false, false, 1, 1},
    };
    for (const Case& c : cases) {
        // The search gets a copy whose bytes are compared with the row afterwards, so a search
        // that ignores case must not leave folded letters behind.
        std::string text = c.text;
        EXPECT_EQ(NVFindInText(text.c_str(), static_cast<int>(text.size()), c.from, c.what,
                               static_cast<int>(std::strlen(c.what)), NVFindOptions{c.whole, c.ignore}),
                  c.expected)
            << c.text << " / " << c.what;
        EXPECT_EQ(text, c.text) << "the text keeps its letter case";
    }
}

// The calls build on one another in a single 16-byte buffer, so their order matters: each offset
// and length refers to the text the previous call left.
TEST(FindInText, ReplacesInPlaceAndRefusesWhatWouldNotFit) {
    char buffer[16] = "one two three";
    EXPECT_TRUE(NVReplaceInBuffer(buffer, sizeof buffer, 4, 3, "2"));
    EXPECT_STREQ(buffer, "one 2 three");
    EXPECT_TRUE(NVReplaceInBuffer(buffer, sizeof buffer, 4, 1, "four"));
    EXPECT_STREQ(buffer, "one four three");
    // "one four three" has 14 characters. Taking out 3 and putting in 6 makes 17, plus the
    // terminator, which is more than the 16 bytes given.
    EXPECT_FALSE(NVReplaceInBuffer(buffer, sizeof buffer, 0, 3, "eleven"));
    EXPECT_STREQ(buffer, "one four three") << "a refused replacement leaves the text";
    EXPECT_TRUE(NVReplaceInBuffer(buffer, sizeof buffer, 0, 4, ""));
    EXPECT_STREQ(buffer, "four three");
}

// Fixture for the dialog tests. A test queues its dialog steps on `driver` first and then calls
// Run, because the dialog is worked from inside HF_FindReplace. Results are read from the drawing,
// the recorded messages and `record`.
class FindReplace : public TextDocument {
protected:
    // A zeroed record means empty search and replacement strings and both options off.
    void SetUp() override {
        TextDocument::SetUp();
        std::memset(&record, 0, sizeof record);
    }
    // Runs the command; the driver's steps work the dialog.
    void Run() {
        // The tests all leave the dialog by Cancel, and the command still has to report FS_DONE.
        fs = FuncStatus{};
        HF_FindReplace(&fs, &record);
        EXPECT_EQ(fs.status, FS_DONE);
        EXPECT_EQ(driver.Unexpected, 0);
    }
    std::vector<std::string> Strings() const {
        std::vector<std::string> out;
        for (const TextData* t : Texts()) out.push_back(t->text);
        return out;
    }
    std::vector<std::string> Told() const {
        std::vector<std::string> out;
        for (const NVMessage& m : messages.Seen) out.push_back(m.text);
        return out;
    }
    // Expected messages are read from the resources, so the tests check which message was told and
    // do not depend on its wording.
    static std::string Res(int id) {
        char s[512] = "";
        GetResString(id, s, sizeof s);
        return s;
    }
    // The resource string itself is the printf format here, so its placeholder has to fit a string
    // argument; Count does the same with an integer.
    static std::string Res(int id, const char* value) {
        char s[800];
        std::snprintf(s, sizeof s, Res(id).c_str(), value);
        return s;
    }
    static std::string Count(int n) {
        char s[800];
        std::snprintf(s, sizeof s, Res(IDS_REPLACED_COUNT).c_str(), n);
        return s;
    }
    // Sends only the button's notification and does not touch its check state. Inside the fixture
    // this name hides shapetest::Press, which is why the option boxes are pressed with the
    // qualified name.
    static void Press(HWND d, int id) { ::SendMessageA(d, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)::GetDlgItem(d, id)); }
    // Returns the selection in edit control 102 as start and end, the end exclusive: "two" in "one
    // two" gives {4, 7}.
    static std::pair<int, int> Selected(HWND d) {
        DWORD a = 0, b = 0;
        ::SendDlgItemMessageA(d, 102, EM_GETSEL, (WPARAM)&a, (LPARAM)&b);
        return {static_cast<int>(a), static_cast<int>(b)};
    }

    // The command receives this unnamed struct by plain address, so the order and sizes of the
    // fields are the contract with HF_FindReplace. Moving or resizing one shifts what the command
    // reads after it.
    struct {
        int32_t unused;
        char find[128];
        char replace[128];
        int32_t wholeWord;
        int32_t ignoreCase;
    } record;
    DialogDriver driver;
    NVMessageRecorder messages;
};

// Every row runs the dialog once with Replace All. In the whole-word row, two matches in the first
// text and one before the underscore in the second make the count 3, while "catalog" and "cat1"
// stay.
TEST_F(FindReplace, ReplaceAllOverFixtureDrawings) {
    struct Case {
        std::vector<std::string> texts;
        const char* find;
        const char* with;
        bool whole, ignore;
        std::vector<std::string> expected;
        int count;
    } cases[] = {
        {{"SALE today", "Sale\rsale"}, "sale", "deal", false, true, {"deal today", "deal\rdeal"}, 3},
        {{"Sale sale"}, "sale", "deal", false, false, {"Sale deal"}, 1},
        {{"cat catalog cat.", "cat_x cat1"}, "cat", "dog", true, false, {"dog catalog dog.", "dog_x cat1"}, 3},
        // A replacement holding the search string: each occurrence that was there is replaced once.
        {{"a a", "a"}, "a", "aa", false, false, {"aa aa", "aa"}, 3},
        {{"OPEN"}, "closed", "x", false, false, {"OPEN"}, 0},
    };
    for (const Case& c : cases) {
        // Each row needs an empty drawing, as the checks compare all texts and the exact number of
        // undo steps.
        db.Clear();
        db.StoreColorLayer(RGBColor{0, 0, 0}, "Black");
        for (size_t i = 0; i < c.texts.size(); ++i) {
            std::string s = c.texts[i];
            // StoreText takes '|' as the line break, while the stored text holds '\r'.
            for (char& ch : s) if (ch == '\r') ch = '|';
            ASSERT_NE(StoreText(s, 0.5, 2.5 - 0.8 * static_cast<double>(i)), 0);
        }
        // The recorder belongs to the fixture and would otherwise still hold the previous row's
        // count message.
        messages.Seen.clear();
        driver.Then([&](HWND d) {
            shapetest::Type(d, 100, c.find);
            shapetest::Type(d, 101, c.with);
            if (c.whole) shapetest::Press(d, 400);
            if (c.ignore) shapetest::Press(d, 401);
            Press(d, 502);
            shapetest::Cancel(d);
        });
        Run();
        EXPECT_EQ(Strings(), c.expected) << c.find;
        EXPECT_EQ(Told(), std::vector<std::string>{Count(c.count)}) << c.find;
        // A search that replaces nothing, like "closed" in "OPEN", must not leave an empty undo
        // step.
        EXPECT_EQ(db.UndoSteps(), c.count ? 1u : 0u) << "Replace All is one undo step";
        // What the dialog showed stays in the command's record.
        EXPECT_STREQ(record.find, c.find);
        EXPECT_STREQ(record.replace, c.with);
        EXPECT_EQ(record.wholeWord, c.whole ? 1 : 0);
        EXPECT_EQ(record.ignoreCase, c.ignore ? 1 : 0);
        // The record keeps the last row's strings and options. Clearing it lets the next row press
        // only the boxes it wants, starting from both off.
        std::memset(&record, 0, sizeof record);
    }
}

// The messages are compared as one ordered list at the end: one for the empty search, two for the
// end, two for not found.
TEST_F(FindReplace, FindNextWalksTheTextsAndTellsTheEndOncePerPress) {
    StoreText("one two", 0.5, 2.5);
    StoreText("two|three", 0.5, 1.5);
    std::vector<std::pair<int, int>> selections;
    std::vector<std::string> shown;
    std::string caption;
    driver.Then([&](HWND d) {
        // Pressed before anything is typed, this gives the empty-search message.
        Press(d, 500);
        shapetest::Type(d, 100, "two");
        // Replace (501) is enabled only while a match is shown.
        EXPECT_FALSE(shapetest::Enabled(d, 501));
        for (int i = 0; i < 2; ++i) {
            Press(d, 500);
            selections.push_back(Selected(d));
            shown.push_back(shapetest::Text(d, 102));
            EXPECT_TRUE(shapetest::Enabled(d, 501));
        }
        // Read while a match is current; typing a new search string turns the caption back to the
        // first-search one.
        caption = shapetest::Text(d, 500);
        Press(d, 500);  // past the last: the end, and again
        EXPECT_FALSE(shapetest::Enabled(d, 501));
        Press(d, 500);
        shapetest::Type(d, 100, "four");  // nowhere: not found, and a new search each time
        EXPECT_EQ(shapetest::Text(d, 500), Res(IDS_FIND_FIRST));
        Press(d, 500);
        Press(d, 500);
        shapetest::Cancel(d);
    });
    Run();
    EXPECT_EQ(selections, (std::vector<std::pair<int, int>>{{4, 7}, {0, 3}}));
    // The stored '\r' appears as "\r\n" in the edit control.
    EXPECT_EQ(shown, (std::vector<std::string>{"one two", "two\r\nthree"}));
    EXPECT_EQ(caption, Res(IDS_FIND_NEXT));
    const std::string end = Res(IDS_FIND_AT_END, kNVMessageCaption);
    EXPECT_EQ(Told(), (std::vector<std::string>{Res(IDS_FIND_EMPTY), end, end, Res(IDS_FIND_NOT_FOUND),
                                                Res(IDS_FIND_NOT_FOUND)}));
    EXPECT_EQ(db.UndoSteps(), 0u);
}

TEST_F(FindReplace, ReplaceIsOneUndoStepAndGoesOnAfterIt) {
    StoreText("ab ab", 0.5, 2.5);
    int32_t spaces = StoreText("abc", 0.5, 1.5);
    ASSERT_NE(spaces, 0);
    std::pair<int, int> next;
    driver.Then([&](HWND d) {
        shapetest::Type(d, 100, "ab");
        Press(d, 500);
        Press(d, 501);  // with nothing: the match goes
        EXPECT_EQ(shapetest::Text(d, 102), " ab");
        EXPECT_FALSE(shapetest::Enabled(d, 501));
        Press(d, 500);  // the next match is the following one, not one byte on
        // Removing the first "ab" moves the second from 3 to 1, so the selection is {1, 3}.
        next = Selected(d);
        Press(d, 500);  // "abc": found in the second text
        // A changed search string starts a new search, and "abc" occurs only in the second text.
        shapetest::Type(d, 100, "abc");
        shapetest::Type(d, 101, " ");
        Press(d, 500);
        Press(d, 501);  // a text of a space alone has nothing to show: refused, kept
        EXPECT_EQ(shapetest::Text(d, 102), "abc");
        shapetest::Cancel(d);
    });
    Run();
    EXPECT_EQ(next, (std::pair<int, int>{1, 3}));
    EXPECT_EQ(Strings(), (std::vector<std::string>{" ab", "abc"}));
    EXPECT_EQ(Told(), std::vector<std::string>{Res(IDS_TEXT_NOT_CHANGED)});
    // The refused replacement adds no step, so the single Undo below brings back "ab ab".
    EXPECT_EQ(db.UndoSteps(), 1u);
    Undo();
    EXPECT_EQ(Strings(), (std::vector<std::string>{"ab ab", "abc"}));
}

}  // namespace
