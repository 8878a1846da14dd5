/*
 * Converts word lists to and from the bytes of a dictionary file, and defines which words are
 * valid and how they are ordered. The parser checks the header, then the hash, then each word, and
 * hands the list over only when everything holds, so a failed parse leaves the caller's vector
 * empty. The serializer checks nothing: words that are not valid, sorted and unique give bytes the
 * parser refuses.
 */
#include "engine/speller/dictfile.h"

#include <algorithm>
#include <cstring>

namespace {

const char* Tag(NVDictKind kind) { return kind == NVDictKind::Main ? "NVSP" : "NVUD"; }

uint32_t Fnv1a(const unsigned char* p, size_t n) {
    uint32_t h = 2166136261u;
    for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 16777619u;
    return h;
}

// The top byte is widened before its shift, since an int would overflow for p[3] of 128 or more.
// Bytes 1, 2, 0, 0 give 1 + 512 = 513.
uint32_t U32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }
void PutU32(std::vector<unsigned char>* out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out->push_back(static_cast<unsigned char>(v >> (8 * i)));
}

}  // namespace

bool NVValidWord(const std::string& word) {
    if (word.empty() || word.size() > kNVMaxWordLength) return false;
    return std::all_of(word.begin(), word.end(), [](char c) {
        unsigned char b = static_cast<unsigned char>(c);
        return b >= 33 && b <= 126;
    });
}

std::string NVFoldCase(const std::string& word) {
    std::string s = word;
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

bool NVWordOrder(const std::string& a, const std::string& b) {
    std::string fa = NVFoldCase(a), fb = NVFoldCase(b);
    // Bytes decide only between case forms, capitals first: "Polish", "polish", "polite".
    return fa != fb ? fa < fb : a < b;
}

void NVSortWords(std::vector<std::string>* words) {
    std::sort(words->begin(), words->end(), NVWordOrder);
    // unique drops only neighbours, so the sort has to come first. It compares exact bytes, so
    // "May" and "may" both stay.
    words->erase(std::unique(words->begin(), words->end()), words->end());
}

NVDictError NVParseDictionary(const unsigned char* data, size_t size, NVDictKind kind, std::vector<std::string>* words) {
    words->clear();
    if (!data || size < kNVDictHeaderBytes || std::memcmp(data, Tag(kind), 4) != 0) return NVDictError::Damaged;
    if (data[4] != 1 || data[5] != 0 || data[6] != 0 || data[7] != 0) return NVDictError::Damaged;
    const uint32_t count = U32(data + 8), bytes = U32(data + 12), hash = U32(data + 16);
    if (count > (kind == NVDictKind::Main ? kNVMaxMainWords : kNVMaxUserWords)) return NVDictError::TooLarge;
    // The size check above keeps this subtraction from wrapping. Equality refuses both a cut file
    // and trailing bytes.
    if (bytes != size - kNVDictHeaderBytes) return NVDictError::Damaged;
    const unsigned char* p = data + kNVDictHeaderBytes;
    // Each word takes at least two bytes: a count larger than that allows cannot be right, and is
    // refused before anything is reserved for it.
    if (count > bytes / 2 || Fnv1a(p, bytes) != hash) return NVDictError::Damaged;
    std::vector<std::string> out;
    out.reserve(count);
    size_t at = 0;
    for (uint32_t i = 0; i < count; ++i) {
        if (at >= bytes) return NVDictError::Damaged;
        size_t n = p[at++];
        // at is already past the length byte and at most bytes, so bytes - at cannot wrap.
        if (n == 0 || n > kNVMaxWordLength || n > bytes - at) return NVDictError::Damaged;
        std::string w(reinterpret_cast<const char*>(p + at), n);
        at += n;
        // The order is strict, so a repeated word is refused as well.
        if (!NVValidWord(w) || (!out.empty() && !NVWordOrder(out.back(), w))) return NVDictError::Damaged;
        out.push_back(std::move(w));
    }
    if (at != bytes) return NVDictError::Damaged;
    words->swap(out);
    return NVDictError::None;
}

std::vector<unsigned char> NVSerializeDictionary(const std::vector<std::string>& words, NVDictKind kind) {
    std::vector<unsigned char> body;
    for (const std::string& w : words) {
        // One byte is enough for the length, as a valid word has at most 64 characters.
        body.push_back(static_cast<unsigned char>(w.size()));
        body.insert(body.end(), w.begin(), w.end());
    }
    std::vector<unsigned char> out(Tag(kind), Tag(kind) + 4);
    out.insert(out.end(), {1, 0, 0, 0});
    PutU32(&out, static_cast<uint32_t>(words.size()));
    PutU32(&out, static_cast<uint32_t>(body.size()));
    PutU32(&out, Fnv1a(body.data(), body.size()));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}
