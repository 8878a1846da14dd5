/*
 * Finds misspelled words in a text and ranks corrections for them, using a main word set and an
 * optional user set. NVFirstMisspelling cuts the text into words and asks NVWordSet::Accepts about
 * them, which finds the case forms by binary search and then applies the rules for capitals.
 * NVSuggest instead measures the edit distance to each word of both sets, sorts the near ones and
 * writes them in the case of the misspelled word. The searches need the words in NVWordOrder,
 * which Add preserves.
 */
#include "engine/speller/spellcore.h"
#include "engine/speller/dictfile.h"

#include <algorithm>
#include <tuple>

namespace {

bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool IsLower(char c) { return c >= 'a' && c <= 'z'; }
bool IsLetter(char c) { return IsUpper(c) || IsLower(c); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
char Lower(char c) { return IsUpper(c) ? static_cast<char>(c - 'A' + 'a') : c; }
char Upper(char c) { return IsLower(c) ? static_cast<char>(c - 'a' + 'A') : c; }

std::string ToUpper(std::string s) {
    for (char& c : s) c = Upper(c);
    return s;
}

// Needs at least one capital: "DON'T" and "A1" count, "123" does not.
bool AllCaps(const std::string& s) {
    return std::any_of(s.begin(), s.end(), IsUpper) && std::none_of(s.begin(), s.end(), IsLower);
}

// The words of the set that differ from the folded word only in letter case.
template <typename Fn>
void EachCaseForm(const std::vector<std::string>& words, const std::string& folded, Fn fn) {
    // NVWordOrder compares folded letters first, so the list is also sorted by folded form alone.
    // The search lands on the first case form, and the loop runs to the last.
    auto at = std::lower_bound(words.begin(), words.end(), folded,
                               [](const std::string& w, const std::string& f) { return NVFoldCase(w) < f; });
    for (; at != words.end() && NVFoldCase(*at) == folded; ++at) fn(*at);
}

bool Accepted(const std::string& w, const NVWordSet& main, const NVWordSet* user) {
    return main.Accepts(w) || (user && user->Accepts(w));
}

bool TokenChar(char c) { return IsLetter(c) || IsDigit(c) || c == '\'' || c == '-'; }

// Edit distance with swapped neighbours counting as one edit, letter case aside; more than `limit`
// gives limit + 1.
size_t Distance(const std::string& a, const std::string& b, size_t limit) {
    const size_t n = a.size(), m = b.size();
    // Each edit changes the length by at most one, so a larger gap settles the answer without the
    // table.
    if ((n > m ? n - m : m - n) > limit) return limit + 1;
    std::vector<size_t> prev2(m + 1), prev(m + 1), row(m + 1);
    for (size_t j = 0; j <= m; ++j) prev[j] = j;
    for (size_t i = 1; i <= n; ++i) {
        row[0] = i;
        size_t best = row[0];
        for (size_t j = 1; j <= m; ++j) {
            size_t cost = Lower(a[i - 1]) == Lower(b[j - 1]) ? 0 : 1;
            size_t v = std::min({prev[j] + 1, row[j - 1] + 1, prev[j - 1] + cost});
            // Swapped neighbours cost one edit over the row two back: "teh" and "the" are 1 apart,
            // not 2.
            if (i > 1 && j > 1 && Lower(a[i - 1]) == Lower(b[j - 2]) && Lower(a[i - 2]) == Lower(b[j - 1]))
                v = std::min(v, prev2[j - 2] + 1);
            row[j] = v;
            best = std::min(best, v);
        }
        // No later row can hold a value below this row's smallest, so the result is already beyond
        // the limit.
        if (best > limit) return limit + 1;
        // The two swaps move the rows back by one without copying. row then holds the oldest
        // values, which the next pass overwrites.
        prev2.swap(prev);
        prev.swap(row);
    }
    return std::min(prev[m], limit + 1);
}

// Gives words of the same letters the same key: "teh" and "the" both become "eht".
std::string SortedLetters(const std::string& w) {
    std::string s = NVFoldCase(w);
    std::sort(s.begin(), s.end());
    return s;
}

// The suggestion written as the misspelled word is: in capitals, with a capital first letter, or as
// the dictionary has it.
std::string InCaseOf(const std::string& word, const std::string& suggestion) {
    // A single capital counts as a capital first letter: for "A", the suggestion "an" becomes
    // "An", not "AN".
    if (word.size() > 1 && AllCaps(word)) return ToUpper(suggestion);
    std::string s = suggestion;
    if (!word.empty() && IsUpper(word[0]) && !s.empty()) s[0] = Upper(s[0]);
    return s;
}

}  // namespace

// A stored "apple" accepts "apple", "Apple" and "APPLE", but not "aPPLE". A stored "Paris" accepts
// "Paris" and "PARIS", but not "paris", since its capital is part of the spelling.
bool NVWordSet::Accepts(const std::string& written) const {
    if (written.empty()) return false;
    bool ok = false;
    const bool caps = AllCaps(written);
    EachCaseForm(Words_, NVFoldCase(written), [&](const std::string& w) {
        if (ok) return;
        if (w == written || (caps && ToUpper(w) == written)) ok = true;
        else if (w == NVFoldCase(w) && IsUpper(written[0]) && written.substr(1) == w.substr(1)) ok = true;
    });
    return ok;
}

bool NVWordSet::Add(const std::string& word) {
    if (!NVValidWord(word)) return false;
    // One search finds both a repeat and the place that keeps the order. Only an exact repeat is
    // refused; another case form goes in as a word of its own.
    auto at = std::lower_bound(Words_.begin(), Words_.end(), word, NVWordOrder);
    if (at != Words_.end() && *at == word) return false;
    Words_.insert(at, word);
    return true;
}

bool NVFirstMisspelling(const char* text, size_t length, const NVWordSet& main, const NVWordSet* user,
                        NVSpellFinding* finding) {
    size_t at = 0;
    while (at < length) {
        while (at < length && !TokenChar(text[at])) ++at;
        size_t end = at;
        while (end < length && TokenChar(text[end])) ++end;
        size_t from = at, to = end;
        // Moved on before the trimming, so that each continue below goes to the next token.
        at = end;
        while (from < to && (text[from] == '\'' || text[from] == '-')) ++from;
        while (to > from && (text[to - 1] == '\'' || text[to - 1] == '-')) --to;
        if (from == to) continue;
        std::string word(text + from, to - from);
        // Tokens with a digit, such as "B2", are never reported.
        if (std::any_of(word.begin(), word.end(), IsDigit)) continue;
        // The whole word is tried first, so a hyphened entry in a set counts even if its parts are
        // unknown. A word over the length limit is not looked up but reported whole.
        if (word.size() <= kNVMaxWordLength && Accepted(word, main, user)) continue;
        // A hyphened word: its first part that no set holds.
        bool partBad = false;
        if (word.find('-') != std::string::npos && word.size() <= kNVMaxWordLength) {
            size_t p = 0;
            while (p < word.size() && !partBad) {
                size_t q = word.find('-', p);
                if (q == std::string::npos) q = word.size();
                // Only apostrophes at the end are dropped, so the part still starts at from + p.
                // In "well-knwon" the bad part has p = 5 and length 5.
                std::string part = word.substr(p, q - p);
                while (!part.empty() && part.back() == '\'') part.pop_back();
                if (!part.empty() && !Accepted(part, main, user)) {
                    finding->offset = from + p;
                    finding->length = part.size();
                    partBad = true;
                }
                p = q + 1;
            }
            if (!partBad) continue;
            return true;
        }
        finding->offset = from;
        finding->length = word.size();
        return true;
    }
    return false;
}

std::vector<std::string> NVSuggest(const std::string& word, const NVWordSet& main, const NVWordSet* user,
                                   size_t maxCount, size_t poolBytes) {
    std::vector<std::string> out;
    if (word.empty() || word.size() > kNVMaxWordLength) return out;
    // Two edits would turn a word of three letters into almost any other, so short words get one.
    const size_t limit = word.size() <= 3 ? 1 : 2;
    const bool apostrophe = word.find('\'') != std::string::npos;
    const char first = Lower(word[0]);
    // Nearest first; then words of the same letters (two letters swapped is the commonest slip),
    // that begin with the same letter, that have an apostrophe only when the word has one, and that
    // are as long; then in dictionary order.
    typedef std::tuple<size_t, int, int, int, size_t, std::string> Candidate;
    const std::string letters = SortedLetters(word);
    std::vector<Candidate> found;
    for (const NVWordSet* set : {&main, user}) {
        if (!set) continue;
        for (const std::string& w : set->Words()) {
            size_t d = Distance(word, w, limit);
            if (d > limit) continue;
            // The flags are 0 for a match and 1 otherwise, so matches sort first.
            int otherFirst = Lower(w[0]) != first;
            int otherApostrophe = (w.find('\'') != std::string::npos) != apostrophe;
            size_t lengthGap = w.size() > word.size() ? w.size() - word.size() : word.size() - w.size();
            // The folded form sorts ties in dictionary order, and the word behind the zero byte
            // keeps its own case. Valid words hold no zero byte, so the first one is the
            // separator.
            found.emplace_back(d, SortedLetters(w) != letters, otherFirst, otherApostrophe, lengthGap,
                               NVFoldCase(w) + '\0' + w);
        }
    }
    std::sort(found.begin(), found.end());
    size_t bytes = 0;
    for (const Candidate& c : found) {
        const std::string& key = std::get<5>(c);
        std::string s = InCaseOf(word, key.substr(key.find('\0') + 1));
        // Changing the case can make two entries equal: for "Polsih", both "Polish" and "polish"
        // become "Polish", which is listed once.
        if (s == word || std::find(out.begin(), out.end(), s) != out.end()) continue;
        // The extra byte is for the ending zero. The first suggestion that does not fit ends the
        // list, so no shorter but worse one takes its place.
        if (out.size() >= maxCount || bytes + s.size() + 1 > poolBytes) break;
        bytes += s.size() + 1;
        out.push_back(std::move(s));
    }
    return out;
}
