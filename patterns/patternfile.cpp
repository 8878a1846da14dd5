/*
 * Reads the index of a pattern library, writes whole libraries and finds names that are free.
 * Reading yields entries and names as two parallel lists, so a position found by name is also the
 * position of the entry. Writing goes header, records, then index, because the index place and the
 * record offsets are known only once the records are down.
 */
#include "patterns/patternfile.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/common/binio.h"
#include "engine/edit2/patternrec.h"

namespace {
constexpr int kOurs = IO_CODE_OURS;
constexpr long kIndexOffsetAt = 124;
}  // namespace

int NVReadPatternIndex(FILE* f, NVPatternIndex* out) {
    *out = NVPatternIndex{};
    NVLibraryIndex table;
    if (!f || !NVReadLibraryTable(f, &table)) return 0;
    out->header = table.header;
    const int order = table.header.byteOrder1;
    const bool mixed = table.header.byteOrder1 != table.header.byteOrder2;
    for (size_t i = 0; i < table.entries.size(); ++i) {
        // Works on a copy whose length may be set to 0 before the check below, so an entry of
        // another kind that loses its bytes is not counted as damaged for a record outside the
        // file.
        NVLibraryEntry e = table.entries[i];
        // Entries of other kinds keep no bytes when the selectors disagree.
        if (mixed && e.kind != kPatternEntryKind) e.length = 0;
        if (!table.whole[i] && e.length != 0) {
            ++out->damaged;
            continue;
        }
        std::string name;
        if (e.kind == kPatternEntryKind && e.length != 0 && !NVPatternRecordName(f, order, e, &name)) ++out->damaged;
        out->entries.push_back(e);
        out->names.push_back(name);
    }
    return 1;
}

int NVFindPatternName(const NVPatternIndex& index, const std::string& name) {
    // Entries of other kinds have an empty name in the list, so an empty search would otherwise
    // match one of them.
    if (name.empty()) return -1;
    for (size_t i = 0; i < index.names.size(); ++i)
        if (index.names[i] == name) return static_cast<int>(i);
    return -1;
}

int NVWriteEmptyPatternLibrary(FILE* f) {
    if (!f || !IOSeek(f, 0, SEEK_SET)) return 0;
    tagGENERIC_HEADERINFO h;
    InitScriptHeader(&h, f, 1, 1);
    h.tableOffset = 0;
    return WriteNorvaSCRIPTHeader(f, &h);
}

int NVWritePatternLibrary(FILE* from, FILE* to, std::vector<NVLibraryRecord>& records) {
    tagGENERIC_HEADERINFO h;
    if (!from || !to || records.size() > kMaxLibraryEntries || !loadFileHeader(from, &h)) return 0;
    const int order = h.byteOrder1;
    char bytes[4096];
    if (!IOSeek(from, 0, SEEK_SET) || !IOReadSTRING(from, kOurs, order, bytes, kScriptHeaderSize) ||
        !IOSeek(to, 0, SEEK_SET) || !IOWriteSTRING(to, kOurs, order, bytes, kScriptHeaderSize))
        return 0;
    for (NVLibraryRecord& r : records) {
        NVLibraryEntry& e = r.entry;
        const long at = IOTell(to);
        if (at < 0) return 0;
        // A made record has no length beforehand: it is measured from the file position before and
        // after the call, so make must leave the position at the record's end.
        if (!r.from) {
            if (!r.make || !r.make(to)) return 0;
            const long end = IOTell(to);
            if (end < at || end - at > INT32_MAX) return 0;
            e.length = static_cast<int32_t>(end - at);
        } else {
            // Tests that the record's end fits in 32 bits without adding first. With a length of
            // 1000, any start above 2147482647 is refused.
            if (e.length < 0 || at > INT32_MAX - e.length) return 0;
            if (e.length > 0 && !IOSeek(r.from, e.offset, SEEK_SET)) return 0;
            for (long left = e.length; left > 0;) {
                const long n = left < static_cast<long>(sizeof bytes) ? left : static_cast<long>(sizeof bytes);
                if (!IOReadSTRING(r.from, kOurs, order, bytes, n) || !IOWriteSTRING(to, kOurs, order, bytes, n)) return 0;
                left -= n;
            }
        }
        // Set only after the copy, which still needs the old offset to find the source. On failure
        // the entries done so far already point into the new file.
        e.offset = static_cast<int32_t>(at);
    }
    const long index = IOTell(to);
    if (index < kScriptHeaderSize || index > INT32_MAX || !IOSeek(to, kIndexOffsetAt, SEEK_SET) ||
        !IOWriteOneLONG4(to, kOurs, order, records.empty() ? 0 : static_cast<int32_t>(index)))
        return 0;
    if (records.empty()) return 1;
    // Writing the header field moved the position, so it must return to the index. The count goes
    // through uint16_t to keep its bits: 40000 is passed as -25536 and read back as 40000 when
    // taken unsigned.
    if (!IOSeek(to, index, SEEK_SET) || !IOWriteOneSHORT2(to, kOurs, order, static_cast<int16_t>(static_cast<uint16_t>(records.size()))))
        return 0;
    for (const NVLibraryRecord& r : records)
        if (!IOWriteOneLONG4(to, kOurs, order, r.entry.kind) || !IOWriteOneLONG4(to, kOurs, order, r.entry.offset) ||
            !IOWriteOneLONG4(to, kOurs, order, r.entry.length))
            return 0;
    return 1;
}

std::string GetDupName(const std::string& name, int n) {
    char text[64];
    auto duplicate = [&] {
        std::snprintf(text, sizeof text, "Duplicate Pattern %d", n);
        return std::string(text);
    };
    if (name.size() >= 32 || name.empty()) return duplicate();
    const size_t space = name.find_last_of(' ');
    size_t digits = space == std::string::npos ? 0 : name.size() - space - 1;
    // Nine digits keep number + 1 inside a 32-bit long. "Brick 9" becomes "Brick 10" and "Brick
    // 007" becomes "Brick 8", while "Brick9" has no space and gets n appended.
    bool numbered = digits > 0 && digits <= 9;
    for (size_t i = 0; numbered && i < digits; ++i) numbered = std::isdigit(static_cast<unsigned char>(name[space + 1 + i])) != 0;
    std::string made;
    if (numbered) {
        const long number = std::strtol(name.c_str() + space + 1, nullptr, 10);
        std::snprintf(text, sizeof text, " %ld", number + 1);
        made = name.substr(0, space) + text;
    } else {
        std::snprintf(text, sizeof text, " %d", n);
        made = name + text;
    }
    return made.size() > kMaxPatternName ? duplicate() : made;
}

std::string NVFreePatternName(const std::string& name, const std::function<bool(const std::string&)>& taken,
                              int first) {
    std::string candidate = name;
    // With "Brick" and "Brick 1" taken and first 1, the candidates are "Brick 1", then "Brick 2",
    // raised from the number in the name rather than from n.
    for (int n = first, tries = 0; taken(candidate) && tries < 100000; ++n, ++tries) candidate = GetDupName(candidate, n);
    return candidate;
}
