// Find file: the comparisons, the criteria and result lists, the search over a tree of drawings, and
// the dialog as the user works it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "documents/findcore.h"
#include "documents/findfile.h"
#include "documents/findsearch.h"
#include "documents/tests/findfixture.h"
#include "engine/common/common.h"
#include "tests/support/dialoguser.h"
#include "tests/support/pump.h"
#include "tests/support/testsupport.h"

namespace {

using nvtest::DosDate;
using nvtest::DosTime;

// Follows a search from its smallest parts to the finished dialog. Typed values become criteria,
// held in field order; the search walks a folder and reports each drawing that meets all of them;
// the results are kept sorted by name or date. The first tests call these parts directly, the
// later ones build a small tree of drawings on disk, one per fixture. The dialog tests queue
// handlers with DialogUser before the blocking call, work the controls by number inside it, and
// check the collected lines and messages after it returns.
TEST(FindCompare, StringEqualityAndDateOperators) {
    struct S { const char* text; int op; const char* value; bool match; };
    // Case does not matter in these comparisons. The row with "the bank" guards the end
    // comparison: counting back eight characters from the end of "Bank" would start before the
    // text.
    for (const S& c : {S{"Main Street Bakery", kFindContains, "street", true}, S{"Main Street", kFindContains, "bank", false},
                       S{"Main Street", kFindBeginsWith, "main", true}, S{"Main Street", kFindBeginsWith, "street", false},
                       S{"Main Street", kFindEndsWith, "street", true},
                       S{"Bank", kFindEndsWith, "the bank", false},  // a value longer than the text
                       S{"Bank", kFindEquals, "bank", true}, S{"Bank", kFindDiffers, "bank", false},
                       S{"Bank", kFindLacks, "an", false}, S{"Bank", kFindLacks, "cafe", true}})
        EXPECT_EQ(NVFindCheckString(c.text, c.op, c.value), c.match) << c.text << " " << c.op << " " << c.value;
    // A job number with capitals is found by the value as typed (values are kept in lower case).
    EXPECT_TRUE(NVFindCheckEquality("J-7", kFindIs, "j-7"));
    EXPECT_FALSE(NVFindCheckEquality("J-7", kFindIsNot, "j-7"));
    // An operator that this function does not know gives no match; it is not treated as one of the
    // two it has.
    EXPECT_FALSE(NVFindCheckEquality("J-7", kFindContains + 2, "j-7")) << "no other operator";

    // File times move in steps of two seconds, so 15:00:02 is the first time after 15:00:00 that a
    // file can have.
    const uint16_t day = DosDate(1997, 1, 5), before = DosDate(1997, 1, 4), three = DosTime(15, 0, 0);
    struct D { uint16_t fd, ft; int op; uint16_t d, t; bool match; };
    // A criterion with time 0 means the whole day: 23:00 still counts as on or before that day.
    // With a time given the comparison goes to the second, and 15:00:02 is no longer on or before
    // 15:00:00.
    for (const D& c : {D{day, DosTime(9, 0, 0), kFindOn, day, 0, true}, D{day, DosTime(9, 0, 0), kFindOn, day, three, false},
                       D{day, three, kFindOn, day, three, true}, D{before, three, kFindOnOrBefore, day, three, true},
                       D{day, DosTime(15, 0, 2), kFindOnOrBefore, day, three, false},
                       D{day, DosTime(23, 0, 0), kFindOnOrBefore, day, 0, true},
                       D{day, DosTime(15, 0, 2), kFindOnOrAfter, day, three, true},
                       D{before, DosTime(23, 0, 0), kFindOnOrAfter, day, 0, false}, D{before, 0, kFindNotOn, day, 0, true},
                       D{day, three, kFindNotOn, day, 0, false}})
        EXPECT_EQ(NVFindCheckDate(c.fd, c.ft, c.op, c.d, c.t), c.match) << c.fd << ":" << c.ft << " op " << c.op;
}

NVFindCriterion Criterion(int field, int op, const char* value) {
    NVFindCriterion c;
    // A value that is refused is reported here, but the test goes on with an empty criterion.
    // Wrong values are therefore tested by calling NVFindMakeCriterion directly.
    EXPECT_EQ(NVFindMakeCriterion(field, op, "F" + std::to_string(field), "op", value, &c), 0) << value;
    return c;
}

TEST(FindCriteria, OneLinePerFieldInFieldOrderAndDatesInTheirNormalForm) {
    NVFindCriteria list;
    // Insert returns the position the line got. Field 3 goes into the empty list at 0, field 0
    // goes before it, 18 goes to the end at 2, and 14 then takes position 2 and pushes 18 to 3.
    EXPECT_EQ(list.Insert(Criterion(3, kFindContains, "Bakery")), 0);
    EXPECT_EQ(list.Insert(Criterion(0, kFindEndsWith, ".NV")), 0);
    EXPECT_EQ(list.Insert(Criterion(18, kFindContains, "sign")), 2);
    EXPECT_EQ(list.Insert(Criterion(14, kFindOnOrAfter, "1/5/97")), 2);
    std::vector<int> fields;
    for (const NVFindCriterion& c : list.Lines()) fields.push_back(c.field);
    EXPECT_EQ(fields, (std::vector<int>{0, 3, 14, 18}));
    EXPECT_EQ(list.Lines()[1].line, "F3 op Bakery");
    // The line shown keeps the capitals as typed, while the value used for comparing is in lower
    // case.
    EXPECT_EQ(list.Lines()[1].value, "bakery");
    // The two-digit year is written out in full, so the user sees which century was understood.
    EXPECT_EQ(list.Lines()[2].line, "F14 op 1/5/1997");
    // Both parts travel in one number: the field, 14, in the low 16 bits and 2 above them,
    // together 131086.
    EXPECT_EQ(list.Lines()[2].ItemData(), 2u * 65536u + 14u);
    // Replaced in place.
    EXPECT_EQ(list.Replace(Criterion(3, kFindEquals, "first bank")), 1);
    EXPECT_EQ(list.Lines().size(), 4u);
    EXPECT_EQ(list.Lines()[1].op, kFindEquals);

    // Values lose their leading blanks and are cut to 31 characters; dates are checked.
    EXPECT_EQ(NVFindTrimValue("   Bakery"), "Bakery");
    EXPECT_EQ(NVFindTrimValue(std::string(40, 'a')).size(), 31u);
    struct Bad { const char* value; int result; };
    // The result tells the messages apart: 1 for a wrong form, 2 for a day that does not exist, 3
    // for one too early, as file dates begin in 1980. A time without seconds, such as 10:30, is a
    // wrong form. The null pointer is accepted where just the result is wanted.
    for (const Bad& b : {Bad{"2/29/1999", 2}, Bad{"1/1/1979", 3}, Bad{"13/1/99", 2}, Bad{"1/1", 1}, Bad{"1/5/1997 10:30", 1}})
        EXPECT_EQ(NVFindMakeCriterion(1, kFindOn, "F", "on", b.value, nullptr), b.result) << b.value;
    EXPECT_EQ(NVFindMakeCriterion(0, kFindContains, "F", "c", "13/1/99", nullptr), 0) << "only date fields are dates";
}

TEST(FindCriteria, JobInformationIsComparedFieldByFieldAndADamagedBlockCannotOverrun) {
    // The block is zeroed first, so each text copied into it is terminated and the fields left out
    // are empty. Texts sit at fixed offsets: job number at 2, customer at 34, date at 514.
    unsigned char block[kJobInfoBlockBytes] = {};
    std::strcpy(reinterpret_cast<char*>(block + 2), "J-7");
    std::strcpy(reinterpret_cast<char*>(block + 34), "Main Street Bakery");
    std::strcpy(reinterpret_cast<char*>(block + 514), "1/5/1997");
    NVFindCriteria list;
    list.Insert(Criterion(kFindFieldName, kFindContains, "nothing"));  // the file name: not looked at here
    list.Insert(Criterion(2, kFindIs, "j-7"));
    list.Insert(Criterion(3, kFindBeginsWith, "main"));
    list.Insert(Criterion(14, kFindOnOrBefore, "1/6/1997"));
    // Every criterion on the job information has to hold. The one on the file name would fail
    // here, and the block is accepted only because it is passed over.
    EXPECT_TRUE(list.AcceptsJobInfo(block));
    list.Replace(Criterion(14, kFindOnOrAfter, "1/6/1997"));
    EXPECT_FALSE(list.AcceptsJobInfo(block));
    // A job date that is no date rejects the file.
    list.Replace(Criterion(14, kFindNotOn, "1/6/1997"));
    EXPECT_TRUE(list.AcceptsJobInfo(block));
    std::strcpy(reinterpret_cast<char*>(block + 514), "soon");
    // "Not on" might seem to be true of a text that is no date, yet the block is refused: an
    // unreadable date meets no date criterion.
    EXPECT_FALSE(list.AcceptsJobInfo(block));

    // The customer's 64 bytes without a terminator: compared as 64 characters, not what follows.
    unsigned char damaged[kJobInfoBlockBytes];
    std::memset(damaged, 'a', sizeof damaged);
    NVFindCriteria ends;
    // A value is cut to 31 characters, so 31 is the longest that can be compared. The 64
    // characters of the field are not equal to it.
    ends.Insert(Criterion(3, kFindEquals, std::string(64, 'a').substr(0, 31).c_str()));
    EXPECT_FALSE(ends.AcceptsJobInfo(damaged));
    NVFindCriteria length;
    length.Insert(Criterion(3, kFindEndsWith, "aaaa"));
    // The unterminated field still takes part with its 64 characters; it is not treated as empty.
    EXPECT_TRUE(length.AcceptsJobInfo(damaged));
}

TEST(FindResults, ByNameOrNewestFirstEqualKeysAfterResortedKeepingTheSelection) {
    auto r = [](const char* name, const char* folder, uint16_t day) {
        return NVFindResult{name, folder, DosDate(2001, 1, day), 0};
    };
    NVFindResults byName(kFindByName);
    // Inserted out of order on purpose. Names are compared without regard to case, so the two
    // cafes tie and the folder decides: c:\a before c:\b.
    for (const NVFindResult& x : {r("Cafe.nv", "c:\\b", 3), r("bank.nv", "c:\\a", 9), r("cafe.nv", "c:\\a", 1), r("zoo.nv", "c:\\a", 9)})
        byName.Insert(x);
    std::vector<std::string> lines;
    for (const NVFindResult& x : byName.All()) lines.push_back(x.Line());
    // Line writes the name in lower case, whereas the stored name keeps its capitals, as the list
    // of names further down shows.
    EXPECT_EQ(lines, (std::vector<std::string>{"bank.nv\tc:\\a", "cafe.nv\tc:\\a", "cafe.nv\tc:\\b", "zoo.nv\tc:\\a"}));

    // Resorted by date: newest first, the two of day 9 in the order they stood; the selection follows.
    size_t cafeB = 2;
    // Resort takes the selected position and returns where that entry stands afterwards. Here it
    // is 2 both times: zoo.nv moves ahead of the selected file and the other cafe moves behind it.
    // For that reason the folder is checked, not the number.
    size_t now = byName.Resort(kFindByDate, cafeB);
    std::vector<std::string> names;
    for (const NVFindResult& x : byName.All()) names.push_back(x.name);
    EXPECT_EQ(names, (std::vector<std::string>{"bank.nv", "zoo.nv", "Cafe.nv", "cafe.nv"}));
    EXPECT_EQ(byName.At(now).folder, "c:\\b");
    // Inserted by date, a file of an equal date goes after those there.
    EXPECT_EQ(byName.PlaceOf(r("new.nv", "c:\\", 9)), 2u);
    // Edited: by date it becomes the first.
    EXPECT_EQ(byName.Touch(3, DosDate(2002, 1, 1), 0), 0u);
    EXPECT_EQ(byName.At(0).name, "cafe.nv");
    NVFindResults stays(kFindByName);
    stays.Insert(r("a.nv", "c:\\", 1));
    stays.Insert(r("b.nv", "c:\\", 1));
    // The new date is stored, but it plays no part in the order by name, so position 1 is returned
    // unchanged.
    EXPECT_EQ(stays.Touch(1, DosDate(2002, 1, 1), 0), 1u) << "by name it keeps its place";
}

class FindSearch : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(tree.Make(nvtest::ScratchFolder("findsearch"))); }
    // Runs one search and returns the bare names. They are sorted because the order in which a
    // disk lists its files is not fixed; capitals sort first, so Bakery.nv comes before bank.nv.
    std::vector<std::string> Run(const NVFindCriteria& criteria, bool subFolders, int stopAfter = -1) {
        std::vector<std::string> found;
        NVFindSearch s;
        // The search holds a pointer to the criteria and works through callbacks that refer to
        // local variables, so all of them must outlive the call to NVSearchFolder.
        s.criteria = &criteria;
        s.subFolders = subFolders;
        s.found = [&](const NVFindResult& r) { found.push_back(r.name); };
        int entries = 0;
        s.keepGoing = [&] { return stopAfter < 0 || ++entries < stopAfter; };
        NVSearchFolder(tree.root, s);
        std::sort(found.begin(), found.end());
        return found;
    }
    nvtest::FindTree tree;
};

TEST_F(FindSearch, OnlyDrawingsWithJobInformationThatMeetEveryCriterion) {
    NVFindCriteria none;
    EXPECT_EQ(Run(none, false), (std::vector<std::string>{"Bakery.nv", "bank.nv"})) << "no text file, no broken drawing";
    EXPECT_EQ(Run(none, true), (std::vector<std::string>{"Bakery.nv", "bank.nv", "cafe.nv", "museum.nv"}));

    NVFindCriteria city;
    city.Insert(Criterion(5, kFindEquals, "springfield"));
    EXPECT_EQ(Run(city, true), (std::vector<std::string>{"Bakery.nv", "cafe.nv"}));
    // A second criterion narrows the result. cafe.nv meets the city but not the letter, and drops
    // out.
    city.Insert(Criterion(kFindFieldName, kFindBeginsWith, "b"));
    EXPECT_EQ(Run(city, true), (std::vector<std::string>{"Bakery.nv"}));

    NVFindCriteria job;
    job.Insert(Criterion(2, kFindIs, "J-1"));
    EXPECT_EQ(Run(job, true), (std::vector<std::string>{"museum.nv"}));
    NVFindCriteria notes;
    notes.Insert(Criterion(18, kFindContains, "bakery"));
    EXPECT_EQ(Run(notes, true), (std::vector<std::string>{"cafe.nv"}));
}

TEST_F(FindSearch, FileDatesByDayAndToTheSecond) {
    NVFindCriteria day;
    day.Insert(Criterion(kFindFieldFileDate, kFindOnOrBefore, "1/5/1997"));
    // bank.nv dates from 15:00:02 on this day. It counts when the whole day is meant and drops out
    // below, where the limit is 15:00:00.
    EXPECT_EQ(Run(day, true), (std::vector<std::string>{"Bakery.nv", "bank.nv", "museum.nv"}));
    NVFindCriteria upTo;
    upTo.Insert(Criterion(kFindFieldFileDate, kFindOnOrBefore, "1/5/1997 15:00:00"));
    EXPECT_EQ(Run(upTo, true), (std::vector<std::string>{"Bakery.nv", "museum.nv"}));
    NVFindCriteria after;
    // The same moment can be typed with a 12-hour clock: 3:00:02 pm is 15:00:02, exactly the time
    // of bank.nv, which the operator includes.
    after.Insert(Criterion(kFindFieldFileDate, kFindOnOrAfter, "1/5/97 3:00:02 pm"));
    EXPECT_EQ(Run(after, true), (std::vector<std::string>{"bank.nv", "cafe.nv"}));
    NVFindCriteria ordered;
    // Field 14 is a date inside the job information, unrelated to the date of the file, so it
    // selects a different set.
    ordered.Insert(Criterion(14, kFindOn, "1/5/1997"));
    EXPECT_EQ(Run(ordered, true), (std::vector<std::string>{"Bakery.nv"}));
}

TEST_F(FindSearch, StoppingKeepsWhatWasFound) {
    NVFindCriteria none;
    std::vector<std::string> all = Run(none, true);
    NVFindSearch s;
    s.criteria = &none;
    s.subFolders = true;
    std::vector<std::string> found;
    s.found = [&](const NVFindResult& r) { found.push_back(r.name); };
    // Stopped as soon as the first drawing is found.
    s.keepGoing = [&] { return found.empty(); };
    // A false result tells the caller that the search was broken off and that the results may be
    // incomplete.
    EXPECT_FALSE(NVSearchFolder(tree.root, s));
    ASSERT_EQ(found.size(), 1u);
    // Which drawing comes first depends on the disk, so the test asks just that it is one of the
    // full result.
    EXPECT_NE(std::find(all.begin(), all.end(), found[0]), all.end());
}

// ---- the dialog ----------------------------------------------------------------------------------

class FindDialog : public ::testing::Test {
protected:
    // The dialog starts in the current folder, so the tree has to be made and entered before it
    // opens. The old folder is kept because the setting belongs to the whole process.
    void SetUp() override {
        ASSERT_TRUE(tree.Make(nvtest::ScratchFolder("finddialog")));
        char cwd[MAX_PATH];
        ::GetCurrentDirectoryA(sizeof cwd, cwd);
        saved = cwd;
        ASSERT_TRUE(::SetCurrentDirectoryA(tree.root.c_str()));
    }
    // Leaving the tree also frees it: Windows does not remove a folder that is a process's current
    // one.
    void TearDown() override { ::SetCurrentDirectoryA(saved.c_str()); }

    static TNVFindFileDialog* Of(HWND d) { return dynamic_cast<TNVFindFileDialog*>(TWindow::FromHandle(d)); }
    // Setting the selection by message does not notify the dialog, so the notification a user's
    // choice would cause is sent by hand. Without it the dialog would not learn of the change.
    static void Choose(HWND d, int combo, int index) {
        ::SendDlgItemMessageA(d, combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
        ::SendMessageA(d, WM_COMMAND, MAKEWPARAM(combo, CBN_SELCHANGE), reinterpret_cast<LPARAM>(::GetDlgItem(d, combo)));
    }
    // The field and the operator are given as positions in their lists. The command goes straight
    // to the dialog, so it arrives even where the button itself is disabled.
    static void AddCriterion(HWND d, int field, int op, const char* value) {
        Choose(d, 701, field);
        Choose(d, 702, op);
        ::SetDlgItemTextA(d, 100, value);
        ::SendMessageA(d, WM_COMMAND, MAKEWPARAM(501, BN_CLICKED), 0);
    }
    static void Find(HWND d) { ::SendMessageA(d, WM_COMMAND, MAKEWPARAM(500, BN_CLICKED), 0); }
    static std::vector<std::string> Lines(HWND d, int list) {
        std::vector<std::string> out;
        int n = static_cast<int>(::SendDlgItemMessageA(d, list, LB_GETCOUNT, 0, 0));
        for (int i = 0; i < n; ++i) {
            char text[MAX_PATH] = "";
            ::SendDlgItemMessageA(d, list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
            out.push_back(text);
        }
        return out;
    }
    // As with the combo boxes, the list sends no notification of its own for a selection made by
    // message.
    static void Select(HWND d, int index) {
        ::SendDlgItemMessageA(d, 602, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
        ::SendMessageA(d, WM_COMMAND, MAKEWPARAM(602, LBN_SELCHANGE), reinterpret_cast<LPARAM>(::GetDlgItem(d, 602)));
    }

    nvtest::FindTree tree;
    std::string saved;
};

TEST_F(FindDialog, CriteriaAreAddedReplacedOnlyWhenAskedAndWrongDatesAreRefused) {
    NVMessageRecorder rec;
    rec.Answer(IDNO);  // keep the first criterion for the field
    std::vector<std::string> criteria, afterNo;
    nvtest::DialogUser user;
    user.Then("Find File", [&](HWND d) {
        EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(d, 501))) << "nothing typed";
        AddCriterion(d, 3, kFindContains, "  Bakery");
        // The blanks are taken off in the edit field too, so the user sees the value that is used.
        EXPECT_EQ(nvtest::Text(d, 100), "Bakery");
        AddCriterion(d, 2, kFindIs, "J-7");
        criteria = Lines(d, 601);
        // Field 3 has a line already, so this asks whether to replace it, and the recorder answers
        // no.
        AddCriterion(d, 3, kFindEquals, "First Bank");
        afterNo = Lines(d, 601);
        AddCriterion(d, 1, kFindOn, "2/29/1999");
        AddCriterion(d, 1, kFindOn, "1/1");
        AddCriterion(d, 5, kFindIs, "");
        nvtest::Press(d, IDCANCEL);
    });
    // Filled beforehand to show that cancelling empties the path, so a caller cannot take an old
    // name for a choice.
    char path[MAX_PATH] = "x";
    EXPECT_EQ(DoFindFileDialog(nullptr, path), 0);
    EXPECT_EQ(path[0], 0);
    EXPECT_EQ(user.Left(), 0u);
    // Field 2 stands before field 3 although it was added later.
    EXPECT_EQ(criteria, (std::vector<std::string>{"Job No. is J-7", "Customer contains Bakery"}));
    EXPECT_EQ(afterNo, criteria) << "answered no: unchanged";
    // One question and three refusals, in the order of the attempts. The two valid criteria gave
    // no message.
    ASSERT_EQ(rec.Seen.size(), 4u);
    EXPECT_NE(rec.Seen[0].text.find("Replace"), std::string::npos);
    EXPECT_EQ(rec.Seen[1].text, "That date does not exist.");
    // Searching backwards from position 0 tests for a beginning. The example date that follows in
    // the message is left open.
    EXPECT_EQ(rec.Seen[2].text.rfind("The date is not in the expected form. Write it like this: ", 0), 0u) << rec.Seen[2].text;
    EXPECT_EQ(rec.Seen[3].text, "Type a value for the criterion first.");
}

TEST_F(FindDialog, FindsBySubFoldersSortsByDateAndOpensTheChosenFile) {
    std::vector<std::string> top, deep, byDate;
    std::string info, folder;
    nvtest::DialogUser user;
    user.Then("Find File", [&](HWND d) {
        folder = Of(d)->CurrentFolder();
        Find(d);  // no criteria: every drawing with job information in the folder
        top = Lines(d, 602);
        ::CheckDlgButton(d, 400, BST_CHECKED);
        AddCriterion(d, 5, kFindIs, "springfield");
        // A new search starts from an empty list: bank.nv was found before and must be gone now.
        Find(d);
        deep = Lines(d, 602);
        // Sorting after the search reorders the lines already there; no second search is needed.
        // cafe.nv, from 2001, passes bakery.nv, from 1997.
        Choose(d, 703, kFindByDate);
        byDate = Lines(d, 602);
        Select(d, 0);
        info = nvtest::Text(d, 101);
        EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(d, IDOK)));
        nvtest::Press(d, IDOK);
    });
    char path[MAX_PATH] = "";
    ASSERT_EQ(DoFindFileDialog(nullptr, path), 1);
    EXPECT_EQ(user.Left(), 0u);
    const std::string root = [&] {
        std::string r = tree.root;
        // The dialog lists folders in lower case, so the expected path is lowered as well. The
        // cast is needed because tolower is undefined for negative characters.
        for (char& c : r) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return r;
    }();
    EXPECT_EQ(::lstrcmpiA(folder.c_str(), root.c_str()), 0) << folder;
    EXPECT_EQ(top, (std::vector<std::string>{"bakery.nv\t" + root, "bank.nv\t" + root}));
    EXPECT_EQ(deep, (std::vector<std::string>{"bakery.nv\t" + root, "cafe.nv\t" + root + "\\jobs"}));
    EXPECT_EQ(byDate, (std::vector<std::string>{"cafe.nv\t" + root + "\\jobs", "bakery.nv\t" + root}));
    EXPECT_EQ(::lstrcmpiA(path, (tree.jobs + "\\cafe.nv").c_str()), 0) << path;
    EXPECT_NE(info.find("3/1/2001 9:30:00am"), std::string::npos) << info;
}

TEST_F(FindDialog, AFolderDoubleClickedBecomesTheOneSearched) {
    std::string down, up;
    std::vector<std::string> folders, found;
    nvtest::DialogUser user;
    user.Then("Find File", [&](HWND d) {
        auto open = [d](const char* name) {
            HWND list = ::GetDlgItem(d, 600);
            // Searching from -1 covers the list from its first line.
            LRESULT at = ::SendMessageA(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(name));
            ::SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(at), 0);
            ::SendMessageA(d, WM_COMMAND, MAKEWPARAM(600, LBN_DBLCLK), reinterpret_cast<LPARAM>(list));
        };
        open("jobs");
        down = Of(d)->CurrentFolder();
        folders = Lines(d, 600);
        Find(d);
        found = Lines(d, 602);
        // The folder above: by its name on the path shown.
        std::string root = tree.root.substr(tree.root.find_last_of('\\') + 1);
        for (char& c : root) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // The folders above the current one are in the same list as its sub-folders, so going up
        // uses the same double click.
        open(root.c_str());
        up = Of(d)->CurrentFolder();
        nvtest::Press(d, IDCANCEL);
    });
    char path[MAX_PATH];
    EXPECT_EQ(DoFindFileDialog(nullptr, path), 0);
    EXPECT_EQ(user.Left(), 0u);
    EXPECT_EQ(::lstrcmpiA(down.c_str(), tree.jobs.c_str()), 0) << down;
    ASSERT_GE(folders.size(), 2u);
    // The list ends with the path down to the current folder, followed by what lies in it.
    EXPECT_EQ(folders[folders.size() - 2], "jobs");
    EXPECT_EQ(folders.back(), "old") << "its sub-folder";
    // Sub-folders are not searched unless the box is checked, so just the drawing directly in jobs
    // is found.
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].substr(0, found[0].find('\t')), "cafe.nv");
    EXPECT_EQ(::lstrcmpiA(up.c_str(), tree.root.c_str()), 0) << up;
}

TEST_F(FindDialog, DeleteAsksFirstAndTakesOnlyTheChosenFile) {
    NVMessageRecorder rec;
    rec.Answer(IDNO);
    rec.Answer(IDYES);
    rec.Answer(IDYES);
    std::vector<std::string> afterNo, afterYes, afterGone;
    nvtest::DialogUser user;
    user.Then("Find File", [&](HWND d) {
        Find(d);
        Select(d, 0);  // bakery
        nvtest::Press(d, 503);
        nvtest::Pump();
        // Read after Pump, when the question has been answered and the list has settled.
        afterNo = Lines(d, 602);
        // Pressed again without choosing again: answering no must leave the file selected.
        nvtest::Press(d, 503);
        nvtest::Pump();
        afterYes = Lines(d, 602);
        // Someone else removes the other file meanwhile.
        ::DeleteFileA((tree.root + "\\bank.nv").c_str());
        // With the bakery gone, position 0 is bank.nv, whose file has just been removed behind the
        // dialog's back.
        Select(d, 0);
        nvtest::Press(d, 503);
        nvtest::Pump();
        afterGone = Lines(d, 602);
        nvtest::Press(d, IDCANCEL);
    });
    char path[MAX_PATH];
    EXPECT_EQ(DoFindFileDialog(nullptr, path), 0);
    EXPECT_EQ(user.Left(), 0u);
    EXPECT_EQ(afterNo.size(), 2u);
    EXPECT_EQ(afterYes.size(), 1u);
    EXPECT_FALSE(nvtest::FileExists(tree.root + "\\Bakery.nv"));
    EXPECT_TRUE(nvtest::FileExists(tree.root + "\\readme.txt"));
    EXPECT_TRUE(nvtest::FileExists(tree.jobs + "\\cafe.nv"));
    EXPECT_TRUE(afterGone.empty());
    // Three questions, one per press, and then the notice about the vanished file. A file that is
    // gone is still asked about first.
    ASSERT_EQ(rec.Seen.size(), 4u);
    EXPECT_NE(rec.Seen[0].text.find("\\Bakery.nv?"), std::string::npos) << rec.Seen[0].text;
    EXPECT_EQ(rec.Seen[3].text, "The file no longer exists. It was taken off the list.");
}

TEST_F(FindDialog, JobInformationIsEditedInTheFileAndTheLineMovesToTheTop) {
    const std::string bank = tree.root + "\\bank.nv", bakery = tree.root + "\\Bakery.nv";
    const nvtest::ByteVec bakeryBefore = nvtest::ReadFileBytes(bakery);
    // Another program holds the bakery's drawing open for reading only, so it cannot be written.
    HANDLE held = ::CreateFileA(bakery.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    std::vector<std::string> byDate, after;
    std::string shownCustomer, selected;
    NVMessageRecorder rec;
    nvtest::DialogUser user;
    user.Then("Find File", [&](HWND d) {
        Choose(d, 703, kFindByDate);
        Find(d);
        byDate = Lines(d, 602);  // bank (15:00:02) before bakery (15:00:00)
        Select(d, 1);            // bakery: it cannot be changed
        // This must end in a message and not in the Job Information dialog, for the next handler
        // in the queue expects that dialog for bank.nv.
        nvtest::Press(d, 504);
        nvtest::Pump();
        Select(d, 0);
        nvtest::Press(d, 504);
    }).Then("Job Information", [&](HWND d) {
        // Number 101 is the customer's field in this dialog; in Find File the same number is the
        // text about the chosen file.
        shownCustomer = nvtest::Text(d, 101);
        ::SetDlgItemTextA(d, 101, "First Savings Bank");
        nvtest::Press(d, IDOK);
    }).Then("Find File", [&](HWND d) {
        after = Lines(d, 602);
        LRESULT sel = ::SendDlgItemMessageA(d, 602, LB_GETCURSEL, 0, 0);
        // The list gives -1 when nothing is selected, which must not be used as an index.
        if (sel >= 0) selected = after[static_cast<size_t>(sel)];
        nvtest::Press(d, IDCANCEL);
    });
    char path[MAX_PATH];
    EXPECT_EQ(DoFindFileDialog(nullptr, path), 0);
    ::CloseHandle(held);
    EXPECT_EQ(user.Left(), 0u);
    ASSERT_EQ(byDate.size(), 2u);
    EXPECT_EQ(byDate[0].substr(0, 7), "bank.nv");
    ASSERT_EQ(rec.Seen.size(), 1u);
    EXPECT_NE(rec.Seen[0].text.find("cannot be changed"), std::string::npos) << rec.Seen[0].text;
    // The refused file has to be the same byte for byte, not merely readable.
    EXPECT_EQ(nvtest::ReadFileBytes(bakery), bakeryBefore);
    EXPECT_EQ(shownCustomer, "First Bank");
    // Written in place: the drawing reads as before, with the new customer; newest, it stays first.
    FILE* f = std::fopen(bank.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    unsigned char block[kJobInfoBlockBytes];
    long offset = 0;
    ASSERT_EQ(ReadJobInfoFromFile(f, block, &offset), 1);
    DrawingDatabase db;
    NVScriptResult res;
    // Reads the entire drawing, not just the job information, to show that writing in place
    // disturbed nothing around the block.
    EXPECT_EQ(NVReadNativeFile(f, db, NVScriptReadOptions{}, nullptr, &res), 1);
    std::fclose(f);
    EXPECT_STREQ(reinterpret_cast<const char*>(block + nvtest::kCustomerAt), "First Savings Bank");
    // A field that was not edited keeps its text, although the block is stored as a whole.
    EXPECT_STREQ(reinterpret_cast<const char*>(block + nvtest::kJobNumberAt), "J-8");
    EXPECT_EQ(res.objects, 1);
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[0].substr(0, 7), "bank.nv");
    EXPECT_EQ(selected, after[0]);
}

TEST_F(FindDialog, FindBecomesStopAndTheDialogCannotEndUnderARunningSearch) {
    // Together with the two drawings already there this makes 42, enough to tell a search that was
    // stopped from one that ran to its end.
    for (int i = 0; i < 40; ++i)
        ASSERT_TRUE(nvtest::WriteFoundDrawing(tree.root + "\\many" + std::to_string(i) + ".nv", {{2, "J"}}));
    struct Seen { bool open; std::string caption; size_t found; bool cancelEnabled; };
    std::vector<Seen> seen;
    nvtest::DialogUser user;
    user.Then("Find File", [&](HWND d) {
        // Find, and at once a second press (Stop) or Esc: each comes while the search runs and stops
        // it; the dialog stays.
        for (WORD second : {WORD(500), WORD(IDCANCEL)}) {
            ::PostMessageA(d, WM_COMMAND, MAKEWPARAM(500, BN_CLICKED), 0);
            ::PostMessageA(d, WM_COMMAND, MAKEWPARAM(second, BN_CLICKED), 0);
            // Both commands are waiting before the first is handled. The search therefore meets
            // the second one when it looks for messages during its own run.
            nvtest::Pump();
            seen.push_back({::IsWindow(d) != 0, nvtest::Text(d, 500), Of(d)->GetResults().Size(),
                            ::IsWindowEnabled(::GetDlgItem(d, IDCANCEL)) != 0});
        }
        // With no search running the same command now closes the dialog, which shows that its
        // earlier meaning was temporary.
        nvtest::Press(d, IDCANCEL);
    });
    char path[MAX_PATH];
    EXPECT_EQ(DoFindFileDialog(nullptr, path), 0);
    ASSERT_EQ(seen.size(), 2u);
    for (const Seen& s : seen) {
        EXPECT_TRUE(s.open);
        EXPECT_EQ(s.caption, "&Find");
        EXPECT_LT(s.found, 10u) << "stopped long before the end";
        EXPECT_TRUE(s.cancelEnabled);
    }
}

TEST_F(FindDialog, ThePreviewShowsTheChosenDrawing) {
    // Black is neither of the expected colours, so a handler that did not run makes both checks
    // fail.
    COLORREF inside = 0, without = 0;
    nvtest::DialogUser user;
    user.Then("Find File", [&](HWND d) {
        Find(d);
        ::CheckDlgButton(d, 401, BST_CHECKED);
        ::SendMessageA(d, WM_COMMAND, MAKEWPARAM(401, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(d, 401)));
        Select(d, 1);  // bank: a blue box
        ::UpdateWindow(d);
        RECT r;
        ::GetWindowRect(::GetDlgItem(d, 1101), &r);
        ::MapWindowPoints(nullptr, d, reinterpret_cast<POINT*>(&r), 2);
        HDC dc = ::GetDC(d);
        // The frame was converted to the dialog's own coordinates, which are those of this device
        // context. The middle of the area lies within the blue box.
        inside = ::GetPixel(dc, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
        ::CheckDlgButton(d, 401, BST_UNCHECKED);
        ::SendMessageA(d, WM_COMMAND, MAKEWPARAM(401, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(d, 401)));
        ::UpdateWindow(d);
        without = ::GetPixel(dc, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
        ::ReleaseDC(d, dc);
        nvtest::Press(d, IDCANCEL);
    });
    char path[MAX_PATH];
    DoFindFileDialog(nullptr, path);
    EXPECT_EQ(user.Left(), 0u);
    EXPECT_EQ(inside, RGB(0, 0, 200));
    // Unchecking the box must wipe the area to white, not just stop further previews.
    EXPECT_EQ(without, RGB(255, 255, 255));
}

}  // namespace
