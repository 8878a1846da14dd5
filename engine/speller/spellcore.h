// What the speller knows of words: a dictionary's words with their letter case, the words of a text
// that no dictionary holds, and suggestions by edit distance. Standard C++ only.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

class NVWordSet {
public:
    NVWordSet() = default;
    // The words in NVWordOrder (as a dictionary file keeps them).
    explicit NVWordSet(std::vector<std::string> words) : Words_(std::move(words)) {}
    const std::vector<std::string>& Words() const { return Words_; }

    // Whether a word as written is one of the set's: as it stands; a word kept in small letters also
    // with a capital first letter or in capitals; any word in capitals ("PARIS" for "Paris", which
    // "paris" is not).
    bool Accepts(const std::string& written) const;
    // Adds a valid word in its place; false when it is not valid or there already.
    bool Add(const std::string& word);

private:
    std::vector<std::string> Words_;
};

struct NVSpellFinding {
    size_t offset = 0;
    size_t length = 0;
};

// The first word of text[0, length) that neither set accepts (user may be null). Words are runs of
// letters, digits, apostrophes and hyphens with the apostrophes and hyphens at their ends taken off;
// words with a digit are not checked; a hyphened word that no set holds is checked part by part.
bool NVFirstMisspelling(const char* text, size_t length, const NVWordSet& main, const NVWordSet* user,
                        NVSpellFinding* finding);

// Words near the misspelled one (at most two edits, one for words of three letters or fewer), nearest
// first, written in the word's own case pattern; at most maxCount of them and poolBytes of text with
// a terminator each.
std::vector<std::string> NVSuggest(const std::string& word, const NVWordSet& main, const NVWordSet* user,
                                   size_t maxCount, size_t poolBytes);
