// The speller: its dictionary files, which words it finds misspelled and what it suggests, and the
// library itself loaded by name as the program loads it.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/speller/dictfile.h"
#include "engine/speller/speller.h"
#include "engine/speller/spellcore.h"
#include "tests/support/filebytes.h"
#include "tests/support/testsupport.h"

namespace {

// Checks the speller at three levels. The dictionary tests serialize a sorted word list, parse it
// back and damage its bytes in one way at a time; the word tests run the checking and suggesting
// functions on word sets in memory; the library tests load the DLL and go through its entry points
// with real files. kWords, sorted once at start-up, is the vocabulary shared by all but the last
// test, which opens the dictionary beside the program. In the library tests a context starts
// zeroed, is opened and used, and is closed before the Speller holding the DLL is destroyed.
std::vector<std::string> Sorted(std::vector<std::string> w) {
    NVSortWords(&w);
    return w;
}

// New words can go anywhere in this list because Sorted puts them in the order that NVWordSet and
// the file format expect. The mix of small, capital-first, all-capital and mixed-case words is
// what the case rules are tried on, and a word added here can change which suggestion comes first
// below.
const std::vector<std::string> kWords = Sorted({"the", "sign", "shop", "Paris", "NASA", "don't", "well", "known",
                                                 "open", "sale", "signs", "McDonald", "shin"});

// The FNV-1a hash a dictionary file keeps of its words, for files the tests damage on purpose.
void Rehash(std::vector<unsigned char>* f) {
    // The arithmetic is unsigned 32-bit, so it wraps as FNV-1a needs. Hashing starts after the
    // header, which keeps the stored hash out of its own input.
    uint32_t h = 2166136261u;
    for (size_t i = kNVDictHeaderBytes; i < f->size(); ++i) h = (h ^ (*f)[i]) * 16777619u;
    // Stored low byte first in bytes 16 to 19: a hash of 0x11223344 becomes 44 33 22 11.
    for (int i = 0; i < 4; ++i) (*f)[16 + i] = static_cast<unsigned char>(h >> (8 * i));
}

TEST(SpellerDictionary, RoundTripKeepsEveryWordAndItsCase) {
    for (NVDictKind kind : {NVDictKind::Main, NVDictKind::User}) {
        std::vector<unsigned char> bytes = NVSerializeDictionary(kWords, kind);
        std::vector<std::string> back;
        ASSERT_EQ(NVParseDictionary(bytes.data(), bytes.size(), kind, &back), NVDictError::None);
        EXPECT_EQ(back, kWords);
        // One kind's file is not taken for the other.
        NVDictKind other = kind == NVDictKind::Main ? NVDictKind::User : NVDictKind::Main;
        EXPECT_EQ(NVParseDictionary(bytes.data(), bytes.size(), other, &back), NVDictError::Damaged);
    }
    std::vector<unsigned char> empty = NVSerializeDictionary({}, NVDictKind::User);
    // The vector starts with a word in it, so the test also shows that parsing a file without
    // words clears what the caller had.
    std::vector<std::string> back{"x"};
    EXPECT_EQ(NVParseDictionary(empty.data(), empty.size(), NVDictKind::User, &back), NVDictError::None);
    EXPECT_TRUE(back.empty());
}

TEST(SpellerDictionary, DamagedFilesAreRefusedWhole) {
    const std::vector<unsigned char> good = NVSerializeDictionary(kWords, NVDictKind::Main);
    // Each damage function edits a fresh copy of the good file. Where it ends with Rehash, the
    // stored hash matches the damaged bytes again, so the refusal has to come from the check of
    // the words themselves; "a word changed" leaves the hash stale on purpose.
    struct Case {
        const char* what;
        void (*damage)(std::vector<unsigned char>*);
        NVDictError expected;
    } cases[] = {
        {"cut in the header", [](auto* f) { f->resize(10); }, NVDictError::Damaged},
        {"cut in the words", [](auto* f) { f->resize(f->size() - 3); }, NVDictError::Damaged},
        {"a byte added", [](auto* f) { f->push_back('x'); }, NVDictError::Damaged},
        {"another version", [](auto* f) { (*f)[4] = 2; }, NVDictError::Damaged},
        {"a word changed", [](auto* f) { (*f)[22] ^= 1; }, NVDictError::Damaged},
        {"more words than there are", [](auto* f) { (*f)[8] += 1; }, NVDictError::Damaged},
        {"a count no file can hold", [](auto* f) { (*f)[11] = 0x7F; }, NVDictError::TooLarge},
        {"a word of length 0", [](auto* f) { (*f)[20] = 0; Rehash(f); }, NVDictError::Damaged},
        {"a control byte in a word", [](auto* f) { (*f)[21] = '\t'; Rehash(f); }, NVDictError::Damaged},
        {"words out of order", [](auto* f) {
             // Swap the first two words' letters (both of the same length as the file holds them).
             std::vector<std::string> w = {"aa", "bb"};
             *f = NVSerializeDictionary(w, NVDictKind::Main);
             // A word is stored as a length byte and then its letters, and the first length is at
             // byte 20. "aa" therefore has its letters at 21 and 22, "bb" its length at 23 and its
             // letters at 24 and 25. Swapping the letters alone leaves both lengths right and only
             // the order wrong.
             std::swap((*f)[21], (*f)[24]);
             std::swap((*f)[22], (*f)[25]);
             Rehash(f);
         }, NVDictError::Damaged},
        {"a word twice", [](auto* f) {
             *f = NVSerializeDictionary({"aa", "aa"}, NVDictKind::Main);
         }, NVDictError::Damaged},
    };
    for (const Case& c : cases) {
        std::vector<unsigned char> f = good;
        c.damage(&f);
        // Starts non-empty so that the check below can tell a cleared result from an untouched
        // one.
        std::vector<std::string> words{"kept?"};
        EXPECT_EQ(NVParseDictionary(f.data(), f.size(), NVDictKind::Main, &words), c.expected) << c.what;
        EXPECT_TRUE(words.empty()) << c.what;
    }
}

TEST(SpellerWords, FindsTheFirstWordNoDictionaryHolds) {
    const NVWordSet main(kWords);
    // Kept with a capital first letter, so "Norvane" and "NORVANE" pass while small letters would
    // not.
    const NVWordSet user(Sorted({"Norvane"}));
    struct Case {
        const char* text;
        int offset;  // -1: all correct
        int length;
    } cases[] = {
        {"the sign shop", -1, 0},
        {"THE SIGN SHOP", -1, 0},  // capitals, as signs are lettered
        {"The Sign", -1, 0},
        {"tHe", 0, 3},
        {"Paris PARIS", -1, 0},
        {"paris", 0, 5},           // a name keeps its capital
        {"NASA", -1, 0},
        {"Nasa", 0, 4},
        {"MCDONALD McDonald", -1, 0},
        {"(sign), \"sale\"!", -1, 0},  // punctuation around a word is not the word's
        {"the sgin", 4, 4},
        {"sign-shop", -1, 0},
        {"well-knwn", 5, 4},       // a hyphened word: the part that is wrong
        {"24x36 50% 2nd", -1, 0},  // words with digits are not checked
        {"don't 'open'", -1, 0},
        {"dont", 0, 4},
        {"Norvane NORVANE", -1, 0},  // the user's own words
        {"", -1, 0},
        {"--- ''", -1, 0},
    };
    for (const Case& c : cases) {
        NVSpellFinding f;
        bool found = NVFirstMisspelling(c.text, std::strlen(c.text), main, &user, &f);
        EXPECT_EQ(found, c.offset >= 0) << c.text;
        // The offset and length are compared only when a finding was both made and expected; an
        // expected offset of -1 would turn into a huge size_t.
        if (found && c.offset >= 0) {
            EXPECT_EQ(f.offset, static_cast<size_t>(c.offset)) << c.text;
            EXPECT_EQ(f.length, static_cast<size_t>(c.length)) << c.text;
        }
    }
    NVSpellFinding f;
    // The same word passes in the table above with the user set; with a null user set it has to be
    // reported.
    EXPECT_TRUE(NVFirstMisspelling("Norvane", 7, main, nullptr, &f)) << "without the user's dictionary";
}

TEST(SpellerWords, SuggestsNearWordsInTheWordsOwnCase) {
    const NVWordSet main(kWords);
    struct Case {
        const char* word;
        const char* first;
    } cases[] = {{"sgin", "sign"},  // before "shin", as near: two letters swapped {"SGIN", "SIGN"}, {"Sihn", "Sign"}, {"paris", "Paris"},
                 {"shpo", "shop"}, {"sal", "sale"}, {"dont", "don't"}};
    // Only the first suggestion is compared, since the order behind it is not what is tested.
    // "sal" has three letters and so is allowed one edit, which the added "e" of "sale" uses up;
    // "dont" reaches "don't" by adding the apostrophe.
    for (const Case& c : cases) {
        std::vector<std::string> s = NVSuggest(c.word, main, nullptr, 62, 511);
        ASSERT_FALSE(s.empty()) << c.word;
        EXPECT_EQ(s[0], c.first) << c.word;
    }
    EXPECT_TRUE(NVSuggest("xyzzyq", main, nullptr, 62, 511).empty());
    // The limits of the request hold: count and bytes.
    EXPECT_EQ(NVSuggest("sigs", main, nullptr, 1, 511).size(), 1u);
    // Four bytes have room for three letters and a terminator. "sign" would need five, and "the",
    // the one word of kWords short enough, is too many edits away, so nothing is left to return.
    EXPECT_TRUE(NVSuggest("sigs", main, nullptr, 62, 4).empty());
}

// ---- the library, loaded by name ------------------------------------------------------------------

struct Speller {
    // Stays null when the library does not load, and so do the pointers below; a test has to
    // assert dll before it calls through them.
    HMODULE dll = nullptr;
    NVOpenMainDictionaryFn openMain = nullptr;
    NVCloseMainDictionaryFn closeMain = nullptr;
    NVSpellTextBlockFn spell = nullptr;
    NVDoCorrectionsFn corrections = nullptr;
    NVOpenUserDictionaryFn openUser = nullptr;
    NVCreateUserDictionaryFn createUser = nullptr;
    NVCloseUserDictionaryFn closeUser = nullptr;
    NVAddUserWordFn addWord = nullptr;
    Speller() {
        // The full path makes Windows load the copy in the program's folder and not one found by
        // searching.
        dll = ::LoadLibraryA((nvtest::ProgramFolder() + "\\" + kNVSpellerLibrary).c_str());
        if (!dll) return;
        // All ten names are looked up here, including SetSpellerCharMap and SetSpellerAccess,
        // which get no pointer of their own. EXPECT is used because a gtest ASSERT returns from
        // its function and cannot stand in a constructor.
        for (const char* name : kNVSpellerEntries) EXPECT_NE(::GetProcAddress(dll, name), nullptr) << name;
        openMain = reinterpret_cast<NVOpenMainDictionaryFn>(::GetProcAddress(dll, "OpenMainDictionary"));
        closeMain = reinterpret_cast<NVCloseMainDictionaryFn>(::GetProcAddress(dll, "CloseMainDictionary"));
        spell = reinterpret_cast<NVSpellTextBlockFn>(::GetProcAddress(dll, "SpellTextBlock"));
        corrections = reinterpret_cast<NVDoCorrectionsFn>(::GetProcAddress(dll, "DoCorrections"));
        openUser = reinterpret_cast<NVOpenUserDictionaryFn>(::GetProcAddress(dll, "OpenUserDictionary"));
        createUser = reinterpret_cast<NVCreateUserDictionaryFn>(::GetProcAddress(dll, "CreateUserDictionary"));
        closeUser = reinterpret_cast<NVCloseUserDictionaryFn>(::GetProcAddress(dll, "CloseUserDictionary"));
        addWord = reinterpret_cast<NVAddUserWordFn>(::GetProcAddress(dll, "AddUserWord"));
    }
    ~Speller() {
        // The function pointers are dead after this, so contexts have to be closed earlier.
        if (dll) ::FreeLibrary(dll);
    }
    short Check(NVSpellContext* c, const char* text, NVUserDictContext* u, int32_t* off = nullptr, int32_t* len = nullptr) {
        // Starting at -1 lets a caller tell an offset the library wrote from one it left alone, as
        // 0 is a real offset.
        int32_t o = -1, l = -1, extra = -1;
        short r = spell(c, text, static_cast<int32_t>(std::strlen(text)), &o, &l, &extra, u);
        if (off) *off = o;
        if (len) *len = l;
        return r;
    }
};

uint32_t FirstWord(const void* context) {
    uint32_t w;
    // Copied out because the context is a plain byte array, with no promise of the alignment a
    // uint32_t read would want.
    std::memcpy(&w, context, 4);
    return w;
}

TEST(SpellerLibrary, ChecksCorrectsAndLearnsThroughItsEntryPoints) {
    Speller s;
    ASSERT_NE(s.dll, nullptr);
    const std::string dir = nvtest::ScratchFolder("speller");
    const std::string mainPath = dir + "\\small.spl", userPath = dir + "\\SMALL.DCT";
    ASSERT_TRUE(nvtest::WriteFileBytes(mainPath, NVSerializeDictionary(kWords, NVDictKind::Main)));

    NVSpellContext c{};
    EXPECT_EQ(s.openMain(&c, (dir + "\\missing.spl").c_str(), 0), NV_DICT_NOT_FOUND);
    ASSERT_TRUE(nvtest::WriteFileText(dir + "\\text.spl", "the sign shop\n"));
    EXPECT_EQ(s.openMain(&c, (dir + "\\text.spl").c_str(), 0), NV_DICT_DAMAGED);
    // Checked after both failed attempts: neither may leave the context looking open. The same
    // context is then used for the attempt that succeeds.
    EXPECT_EQ(FirstWord(&c), 0u);
    ASSERT_EQ(s.openMain(&c, mainPath.c_str(), 0), NV_DICT_OPENED);
    EXPECT_NE(FirstWord(&c), 0u);

    NVUserDictContext u{};
    // Opening a missing user dictionary reports it and leaves the making of the file to the
    // separate create call, which also leaves the new dictionary open.
    EXPECT_EQ(s.openUser(&u, userPath.c_str(), nullptr), NV_DICT_NOT_FOUND);
    ASSERT_EQ(s.createUser(&u, userPath.c_str(), 0, nullptr), NV_DICT_OPENED);
    EXPECT_NE(FirstWord(&u), 0u) << "the program reads the first word to know the dictionary is open";

    int32_t off = 0, len = 0;
    EXPECT_EQ(s.Check(&c, "THE SIGN SHOP", &u), NV_SPELL_CORRECT);
    EXPECT_EQ(s.Check(&c, "Norvane,", &u, &off, &len), NV_SPELL_MISSPELLED);
    EXPECT_EQ(off, 0);
    EXPECT_EQ(len, 7) << "the comma is not part of the word";

    // Room for the 62 suggestions asked for and the null pointer after them.
    char* list[63] = {};
    NVSpellCorrections request{};
    request.list = list;
    request.poolBytes = 511;
    request.maxCount = 62;
    EXPECT_GT(s.corrections(&c, "SHPO", &request, &u), 0);
    ASSERT_NE(list[0], nullptr);
    EXPECT_STREQ(list[0], "SHOP");
    // The null must follow directly after the last suggestion, so a caller can walk the list
    // without reading count.
    EXPECT_EQ(list[request.count], nullptr);

    EXPECT_EQ(s.addWord(&u, "Norvane", 0, 1, 0), 0);
    // A space cannot be part of a word, so this is turned down with a non-zero result.
    EXPECT_NE(s.addWord(&u, "two words", 0, 1, 0), 0);
    EXPECT_EQ(s.Check(&c, "Norvane,", &u), NV_SPELL_CORRECT);
    s.closeUser(&u);
    EXPECT_EQ(FirstWord(&u), 0u);

    // The word was written at once: the dictionary opened again knows it.
    ASSERT_EQ(s.openUser(&u, userPath.c_str(), nullptr), NV_DICT_OPENED);
    // The file holds "Norvane"; the form in capitals passes by the case rule, so this shows that
    // the word came back from disk with its case.
    EXPECT_EQ(s.Check(&c, "NORVANE", &u), NV_SPELL_CORRECT);
    s.closeUser(&u);
    // A user dictionary is never made over a file that is there, whatever it holds.
    const nvtest::ByteVec before = nvtest::ReadFileBytes(userPath);
    EXPECT_EQ(s.createUser(&u, userPath.c_str(), 0, nullptr), NV_DICT_EXISTS);
    ASSERT_TRUE(nvtest::WriteFileText(dir + "\\BROKEN.DCT", "NVUD and then nothing sound"));
    EXPECT_EQ(s.openUser(&u, (dir + "\\BROKEN.DCT").c_str(), nullptr), NV_DICT_DAMAGED);
    // The file is damaged but exists, and existing is enough to refuse.
    EXPECT_EQ(s.createUser(&u, (dir + "\\BROKEN.DCT").c_str(), 0, nullptr), NV_DICT_EXISTS);
    EXPECT_EQ(nvtest::ReadFileBytes(userPath), before);
    // The context was closed before these failed calls, and none of them may make it look open
    // again.
    EXPECT_EQ(FirstWord(&u), 0u);
    s.closeMain(&c);
    EXPECT_EQ(FirstWord(&c), 0u);
}

TEST(SpellerLibrary, TheShippedDictionaryKnowsEverydayWords) {
    Speller s;
    ASSERT_NE(s.dll, nullptr);
    NVSpellContext c{};
    ASSERT_EQ(s.openMain(&c, (nvtest::ProgramFolder() + "\\american.spl").c_str(), 0), NV_DICT_OPENED);
    // A zeroed user context counts as closed, so only the main dictionary is consulted.
    NVUserDictContext none{};
    EXPECT_EQ(s.Check(&c, "GRAND OPENING! Everything must go, today's prices.", &none), NV_SPELL_CORRECT);
    int32_t off = 0, len = 0;
    EXPECT_EQ(s.Check(&c, "Fresh Bread Bakerry", &none, &off, &len), NV_SPELL_MISSPELLED);
    // "Fresh " and "Bread " take six characters each, which puts the third word at 12.
    EXPECT_EQ(off, 12);
    EXPECT_EQ(len, 7);
    char* list[63] = {};
    // Filled by position: the list is the third field, then come a reserved field, the 511 bytes
    // of text and the 62 suggestions.
    NVSpellCorrections request{0, 0, list, 0, 511, 62};
    s.corrections(&c, "Bakerry", &request, &none);
    ASSERT_NE(list[0], nullptr);
    // One "r" removed gives the dictionary word, and the capital first letter of the word asked
    // about is carried over.
    EXPECT_STREQ(list[0], "Bakery");
    s.closeMain(&c);
}

}  // namespace
