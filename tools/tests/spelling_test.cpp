// The spelling check: the words it hands to the speller, the dictionaries' paths, and the check run
// over fixture drawings with the speller library and a small dictionary: its messages when it cannot
// run, and words replaced, skipped and learnt from the dialog.
#include "commands/handlers.h"
#include "engine/edit2/edit2.h"
#include "engine/resources/resids.h"
#include "engine/speller/dictfile.h"
#include "tests/support/filebytes.h"
#include "tests/support/testsupport.h"
#include "tools/tests/textfixture.h"
#include "tools/text/spelllib.h"
#include "tools/text/spellwords.h"
#include <cstring>

namespace {
using namespace texttest;
using shapetest::DialogDriver;

// Collects the words by calling NVNextSpellWord until it finds no more. The position and length
// are passed by address, so the search reports each word through them. Without a lead function no
// byte counts as the first half of a double-byte character.
std::vector<std::string> Words(const std::string& text, bool (*lead)(unsigned char) = nullptr) {
    std::vector<std::string> out;
    int at = 0, n = 0;
    auto isLead = [lead](unsigned char b) { return lead && lead(b); };
    while (NVNextSpellWord(text.data(), static_cast<int>(text.size()), &at, &n, isLead)) {
        out.push_back(text.substr(static_cast<size_t>(at), static_cast<size_t>(n)));
        // Steps past the word just found, since the next search starts from this position.
        at += n;
    }
    return out;
}

TEST(SpellWords, WordsAreRunsOfPlainBytes) {
    EXPECT_TRUE(Words("  \r\n \t \r\n").empty());
    EXPECT_EQ(Words("caf\xE9 cr\xE8me"), (std::vector<std::string>{"caf", "cr", "me"})) << "split at accented letters";
    EXPECT_EQ(Words("SALE, (today)!"), (std::vector<std::string>{"SALE,", "(today)!"})) << "punctuation goes along";
    // The second byte, 0x40, is '@' when it stands alone. Expecting "xy" and not "@xy" shows that
    // it is consumed together with its lead byte 0x81.
    EXPECT_EQ(Words("ab\x81\x40xy", [](unsigned char b) { return b == 0x81; }), (std::vector<std::string>{"ab", "xy"}))
        << "a double-byte character is passed over whole";
    // Offset 4 is the "t" of "two". The context starts at that offset, so "one" is left out, and
    // it stops before the line break.
    EXPECT_EQ(NVSpellContextLine("one two\r\nthree", 15, 4), "two");
    // A line longer than the limit is cut: 600 characters in, 511 out.
    EXPECT_EQ(NVSpellContextLine(std::string(600, 'a').c_str(), 600, 0).size(), 511u);

    char path[260];
    // With the flag true the whole path comes out in upper case, and a folder that already ends in
    // a backslash gets no second one. With false, below, the case is kept and the missing
    // backslash is added.
    EXPECT_TRUE(NVDictionaryPath("C:\\dict\\", "Shop", ".dct", true, path, sizeof path));
    EXPECT_STREQ(path, "C:\\DICT\\SHOP.DCT");
    EXPECT_TRUE(NVDictionaryPath("C:\\dict", "shop", ".spl", false, path, sizeof path));
    EXPECT_STREQ(path, "C:\\dict\\shop.spl");
    // The folder and backslash take 8 characters, the name 255 and the extension 4: 267 in all,
    // more than the 260 bytes of the buffer.
    const std::string longName(255, 'n');
    EXPECT_FALSE(NVDictionaryPath("C:\\dict", longName.c_str(), ".spl", false, path, sizeof path)) << "beyond MAX_PATH";
    EXPECT_FALSE(NVDictionaryPath("C:\\dict", "", ".spl", false, path, sizeof path));
}

// A text document with a scratch dictionary folder of its own. mainDictPath holds the folder and
// userDictPath the bare name "shop", from which both the main dictionary shop.spl and the user
// dictionary SHOP.DCT are found. Changing that name in a test therefore changes both files.
class Spelling : public TextDocument {
protected:
    void SetUp() override {
        TextDocument::SetUp();
        folder = nvtest::ScratchFolder("spelling");
        std::vector<std::string> words = {"the", "sign", "shop", "open", "sale", "today", "signs"};
        // The list above is in no order, so it is sorted with the speller's own routine before it
        // is serialised.
        NVSortWords(&words);
        ASSERT_TRUE(nvtest::WriteFileBytes(folder + "\\shop.spl", NVSerializeDictionary(words, NVDictKind::Main)));
        std::snprintf(gGlobalEnv->mainDictPath, sizeof gGlobalEnv->mainDictPath, "%s", folder.c_str());
        std::snprintf(gGlobalEnv->userDictPath, sizeof gGlobalEnv->userDictPath, "shop");
        NVSetSpellerFolder(nvtest::ProgramFolder().c_str());
    }
    // The base class is torn down last, after the check that no speller library is still loaded.
    void TearDown() override {
        NVSetSpellerFolder(nullptr);
        EXPECT_EQ(hSpellInst, nullptr) << "the library is freed after each check";
        TextDocument::TearDown();
    }
    // Runs one of the two spelling commands on a fresh status, so that the result of an earlier
    // check cannot pass for this one.
    int Check(bool wholeDrawing) {
        // Byte 4 starts as 7, a value neither command is expected to leave. Finding 1 or 0 there
        // afterwards proves that the handler wrote it: 1 for the whole drawing, 0 for the
        // selection.
        unsigned char record[6] = {0, 0, 0, 0, 7, 0};
        fs = FuncStatus{};
        int r = wholeDrawing ? HF_CheckDocumentSpelling(&fs, record) : HF_CheckSelectedSpelling(&fs, record);
        EXPECT_EQ(record[4], wholeDrawing ? 1 : 0);
        EXPECT_EQ(driver.Unexpected, 0);
        return r;
    }
    // Hands over the messages and empties the recorder, so each call gives just those shown since
    // the call before.
    std::vector<std::string> Told() {
        std::vector<std::string> out;
        for (const NVMessage& m : messages.Seen) out.push_back(m.text);
        messages.Seen.clear();
        return out;
    }
    // Expected messages are read from the resources, so the tests do not depend on their wording.
    static std::string Res(int id) {
        char s[512] = "";
        GetResString(id, s, sizeof s);
        return s;
    }
    std::vector<std::string> Strings() const {
        std::vector<std::string> out;
        for (const TextData* t : Texts()) out.push_back(t->text);
        return out;
    }
    // Sends just the click notice, which is enough for push buttons. It hides shapetest::Press,
    // which also changes the marks of radio buttons and check boxes.
    static void Press(HWND d, int id) { ::SendMessageA(d, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)::GetDlgItem(d, id)); }
    static std::vector<std::string> Suggestions(HWND d) {
        std::vector<std::string> out;
        HWND list = ::GetDlgItem(d, 600);
        for (LRESULT i = 0, n = ::SendMessageA(list, LB_GETCOUNT, 0, 0); i < n; ++i) {
            char s[256] = "";
            ::SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(s));
            out.push_back(s);
        }
        return out;
    }

    std::string folder;
    // Lives as long as the fixture, so its steps are used up in order across all checks of a test.
    DialogDriver driver;
    NVMessageRecorder messages;
};

// Takes the obstacles one at a time: no text, no usable library, no main dictionary, a damaged
// user dictionary. Each is put right before the next, so that a single cause explains each
// message.
TEST_F(Spelling, TellsWhyItCannotCheck) {
    EXPECT_EQ(Check(true), 0);
    EXPECT_EQ(Told(), std::vector<std::string>{Res(IDS_SPELL_NO_TEXT)});
    EXPECT_EQ(fs.status, FS_CANCELLED);

    StoreText("the sign", 0.5, 2.5);
    // No library in the folder, and a library that lacks an entry point: spelling is unavailable.
    for (std::string where : {folder, nvtest::ProgramFolder() + "\\..\\tests\\partialspeller"}) {
        NVSetSpellerFolder(where.c_str());
        EXPECT_EQ(Check(true), 0);
        EXPECT_EQ(Told(), std::vector<std::string>{Res(IDS_SPELL_UNAVAILABLE)}) << where;
    }
    NVSetSpellerFolder(nvtest::ProgramFolder().c_str());

    std::snprintf(gGlobalEnv->userDictPath, sizeof gGlobalEnv->userDictPath, "missing");
    EXPECT_EQ(Check(true), 0);
    // A dictionary problem gives two messages: the particular reason, then the general one that
    // there is no dictionary to check with.
    EXPECT_EQ(Told(), (std::vector<std::string>{"Dictionary not found.", Res(IDS_SPELL_NO_DICTIONARY)}));
    ASSERT_TRUE(nvtest::WriteFileText(folder + "\\damaged.spl", "NVSP but nothing after"));
    std::snprintf(gGlobalEnv->userDictPath, sizeof gGlobalEnv->userDictPath, "damaged");
    EXPECT_EQ(Check(true), 0);
    EXPECT_EQ(Told(), (std::vector<std::string>{"Error 02: Can't open dictionary.", Res(IDS_SPELL_NO_DICTIONARY)}));

    // A damaged user dictionary is not made anew over the user's words.
    std::snprintf(gGlobalEnv->userDictPath, sizeof gGlobalEnv->userDictPath, "shop");
    const std::string taught = "words the user taught";
    ASSERT_TRUE(nvtest::WriteFileText(folder + "\\SHOP.DCT", taught));
    EXPECT_EQ(Check(true), 0);
    EXPECT_EQ(Told(), (std::vector<std::string>{"Warning: Cannot create user dictionary.", Res(IDS_SPELL_NO_DICTIONARY)}));
    EXPECT_EQ(nvtest::ReadFileBytes(folder + "\\SHOP.DCT"), nvtest::ByteVec(taught.begin(), taught.end()));
    ::DeleteFileA((folder + "\\SHOP.DCT").c_str());

    // Spaces and line breaks alone, and known words, are no misspelling.
    StoreText("THE SIGN|OPEN TODAY", 0.5, 1.5);
    // The stored words are in capitals and the dictionary is in small letters, so this also shows
    // that case does not matter.
    EXPECT_EQ(Check(true), 1);
    EXPECT_EQ(Told(), std::vector<std::string>{Res(IDS_SPELL_ALL_CORRECT)});
    EXPECT_EQ(fs.status, FS_DONE);
    EXPECT_TRUE(nvtest::FileExists(folder + "\\SHOP.DCT")) << "a missing user dictionary is made";
}

// One dialog stays open for the whole check and moves on from word to word, so a single step
// handles all four misspellings.
TEST_F(Spelling, ReplaceSkipAndLearnFromTheDialog) {
    StoreText("THE SGIN SHOP", 0.5, 2.5);
    StoreText("NORVANE sael,|tday", 0.5, 1.5);
    std::vector<std::string> seen, context;
    std::vector<std::string> firstSuggestions;
    driver.Then([&](HWND d) {
        seen.push_back(shapetest::Text(d, 100));
        firstSuggestions = Suggestions(d);
        EXPECT_EQ(shapetest::Text(d, 101), "SIGN");
        // The click is sent, not posted: the dialog has handled it on return, and field 100
        // already shows the next word.
        Press(d, 500);  // Replace
        seen.push_back(shapetest::Text(d, 100));
        Press(d, 503);  // Learn NORVANE
        seen.push_back(shapetest::Text(d, 100));
        context.push_back(shapetest::Text(d, 102));
        Press(d, 500);  // sael -> sale; the comma stays
        seen.push_back(shapetest::Text(d, 100));
        Press(d, 502);  // Skip tday: the end
    });
    EXPECT_EQ(Check(true), 1);
    EXPECT_EQ(seen, (std::vector<std::string>{"SGIN", "NORVANE", "sael", "tday"}));
    EXPECT_EQ(firstSuggestions.at(0), "SIGN");
    EXPECT_EQ(context, std::vector<std::string>{"sael,"});
    EXPECT_EQ(Strings(), (std::vector<std::string>{"THE SIGN SHOP", "NORVANE sale,\rtday"}));
    EXPECT_EQ(Told(), std::vector<std::string>{Res(IDS_SPELL_ENDED)});
    // The two steps are SGIN and sael. Learning NORVANE and skipping tday change no text and add
    // none.
    EXPECT_EQ(db.UndoSteps(), 2u) << "each replacement is an undo step";
    // Takes back the last replacement only, which also leaves "sael" misspelled for the check that
    // follows.
    Undo();
    EXPECT_EQ(Strings()[1], "NORVANE sael,\rtday");

    // The learnt word is known from then on; a check of the selection sees the selected text only.
    ResetSelectStack();
    // The selection is set by hand, so the stack and the count in the environment must be kept in
    // agreement.
    InsertSelectStack(Objects()[1]);
    env.selectionCount = 1;
    seen.clear();
    driver.Then([&](HWND d) {
        seen.push_back(shapetest::Text(d, 100));
        shapetest::Cancel(d);
    });
    EXPECT_EQ(Check(false), 1);
    // NORVANE stands before "sael" in this text, so stopping first at "sael" shows that the learnt
    // word was found.
    EXPECT_EQ(seen, std::vector<std::string>{"sael"});
    EXPECT_EQ(Told(), std::vector<std::string>{Res(IDS_SPELL_ENDED)});
}

}  // namespace
