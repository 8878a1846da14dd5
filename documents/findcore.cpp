/*
 * Decides which files match the user's find criteria and keeps the files found in display order.
 * NVFindMakeCriterion turns typed input into a criterion with a lower-case value, and the checks
 * lower just the file's text, so values must come in that form. A file has to pass AcceptsFile,
 * which needs its name and date, and AcceptsJobInfo, which needs its job information block; each
 * skips the fields the other handles. The results stay sorted by Order, which insertion relies on.
 */
#include "documents/findcore.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "documents/jobinfofile.h"

namespace {

using Ops = NVFindOperators;
// Field number = index. The texts' offsets and sizes are those of the job information block.
const NVFindField kFields[kFindFieldCount] = {
    {Ops::String, -1, 0},       {Ops::Date, -1, 0},         {Ops::Equality, 2, 32},    {Ops::String, 34, 64},
    {Ops::String, 98, 64},      {Ops::String, 162, 32},     {Ops::Equality, 194, 32},  {Ops::Equality, 226, 32},
    {Ops::Equality, 258, 32},   {Ops::Equality, 290, 32},   {Ops::Equality, 322, 32},  {Ops::Equality, 354, 64},
    {Ops::Equality, 418, 64},   {Ops::Equality, 482, 32},   {Ops::Date, 514, 32},      {Ops::Date, 546, 32},
    {Ops::Equality, 578, 32},   {Ops::Equality, 610, 32},   {Ops::String, 642, 256},   {Ops::String, 898, 256},
    {Ops::String, 1154, 256},
};

std::string Lower(std::string s) {
    // The cast matters: tolower is undefined for the negative values a plain char can hold.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// A text of the block: up to its terminator, and never past its own bytes (a damaged file may have
// none).
std::string BlockText(const unsigned char* block, const NVFindField& f) {
    // Fields with offset -1 have no text in the block; their size is 0, so no byte would be read
    // for them.
    const char* p = reinterpret_cast<const char*>(block + f.offset);
    return std::string(p, strnlen(p, static_cast<size_t>(f.size)));
}

// A date text parsed; false when it is none.
bool ParseDate(const std::string& text, uint16_t* date, uint16_t* time) {
    char buf[64];
    // The parser gets a local buffer, so text beyond 63 characters is cut off before parsing.
    std::snprintf(buf, sizeof buf, "%s", text.c_str());
    return ParseDateTimeText(buf, date, time) == 0;
}

}  // namespace

const NVFindField& NVFindFieldInfo(int field) {
    // A number out of range falls back to entry 0, so callers get a valid reference but not an
    // error.
    return kFields[field >= 0 && field < kFindFieldCount ? field : 0];
}

int NVFindOperatorListId(int field) {
    switch (NVFindFieldInfo(field).operators) {
    case Ops::String: return 8024;
    case Ops::Date: return 8025;
    default: return 8026;
    }
}

// An empty value passes contains, begins with and ends with, and fails lacks. An unknown operator
// accepts the text, whereas NVFindCheckEquality rejects it.
bool NVFindCheckString(const std::string& text, int op, const std::string& value) {
    const std::string t = Lower(text);
    switch (op) {
    case kFindContains: return t.find(value) != std::string::npos;
    case kFindBeginsWith: return t.compare(0, value.size(), value) == 0;
    // The size test must come first: with a longer value the subtraction would wrap and compare
    // would throw.
    case kFindEndsWith: return value.size() <= t.size() && t.compare(t.size() - value.size(), value.size(), value) == 0;
    case kFindEquals: return t == value;
    case kFindDiffers: return t != value;
    case kFindLacks: return t.find(value) == std::string::npos;
    default: return true;
    }
}

bool NVFindCheckEquality(const std::string& text, int op, const std::string& value) {
    // The value is kept in lower case, so the text is compared in lower case too: "J-7" is job j-7.
    const std::string t = Lower(text);
    if (op == kFindIs) return t == value;
    if (op == kFindIsNot) return t != value;
    return false;
}

bool NVFindCheckDate(uint16_t fileDate, uint16_t fileTime, int op, uint16_t date, uint16_t time) {
    // A time of 0 means the whole day, so a criterion without a time matches a file of that date
    // at whatever hour. Midnight, if it is also 0, cannot be told apart from no time.
    const bool same = fileDate == date && (time == 0 || fileTime == time);
    switch (op) {
    case kFindOn: return same;
    case kFindOnOrBefore: return fileDate < date || (fileDate == date && (time == 0 || fileTime <= time));
    case kFindOnOrAfter: return fileDate > date || (fileDate == date && (time == 0 || fileTime >= time));
    case kFindNotOn: return !same;
    default: return true;
    }
}

// Trailing blanks are kept. The cut to kFindValueChars comes after the leading blanks are skipped,
// so they use up none of the length; a value of blanks alone becomes empty.
std::string NVFindTrimValue(const std::string& typed) {
    size_t start = 0;
    while (start < typed.size() && (typed[start] == ' ' || typed[start] == '\t')) ++start;
    return typed.substr(start, kFindValueChars);
}

// Returns 0 on success, or the date parser's non-zero code with out left untouched. A null out
// just checks the value.
int NVFindMakeCriterion(int field, int op, const std::string& fieldLabel, const std::string& opLabel,
                        const std::string& value, NVFindCriterion* out) {
    std::string v = value;
    if (NVFindIsDateField(field)) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%s", v.c_str());
        uint16_t d = 0, t = 0;
        if (int r = ParseDateTimeText(buf, &d, &t)) return r;
        // The text is taken back from the buffer, so a form the parser may have left there is what
        // gets stored and shown.
        v = buf;
    }
    if (out) {
        out->field = field;
        out->op = op;
        // The value is lowered for matching, while the line shown keeps its letter case.
        out->value = Lower(v);
        out->line = fieldLabel + " " + opLabel + " " + v;
    }
    return 0;
}

int NVFindCriteria::IndexOfField(int field) const {
    for (size_t i = 0; i < List.size(); ++i)
        if (List[i].field == field) return static_cast<int>(i);
    return -1;
}

int NVFindCriteria::Insert(const NVFindCriterion& c) {
    // Keeps the list in ascending field order, with a new criterion after those of the same field:
    // adding field 5 to 2, 5, 9 puts it at index 2.
    auto at = std::find_if(List.begin(), List.end(), [&](const NVFindCriterion& l) { return l.field > c.field; });
    auto placed = List.insert(at, c);
    return static_cast<int>(placed - List.begin());
}

// Replaces the first criterion of the field, if there is one; further ones for that field stay.
int NVFindCriteria::Replace(const NVFindCriterion& c) {
    int i = IndexOfField(c.field);
    if (i < 0) return Insert(c);
    List[static_cast<size_t>(i)] = c;
    return i;
}

void NVFindCriteria::Remove(int index) {
    if (index >= 0 && index < static_cast<int>(List.size())) List.erase(List.begin() + index);
}

// The criteria are joined by "and", so an empty list accepts the file. A date value that does not
// parse rejects it.
bool NVFindCriteria::AcceptsFile(const std::string& name, uint16_t date, uint16_t time) const {
    for (const NVFindCriterion& c : List) {
        if (c.field == kFindFieldName && !NVFindCheckString(name, c.op, c.value)) return false;
        if (c.field == kFindFieldFileDate) {
            uint16_t d = 0, t = 0;
            if (!ParseDate(c.value, &d, &t) || !NVFindCheckDate(date, time, c.op, d, t)) return false;
        }
    }
    return true;
}

bool NVFindCriteria::AcceptsJobInfo(const unsigned char* block) const {
    // A missing block is refused even when no criterion would look at it.
    if (!block) return false;
    for (const NVFindCriterion& c : List) {
        if (c.field == kFindFieldName || c.field == kFindFieldFileDate) continue;
        const NVFindField& f = NVFindFieldInfo(c.field);
        const std::string text = BlockText(block, f);
        bool ok = true;
        switch (f.operators) {
        case Ops::String: ok = NVFindCheckString(text, c.op, c.value); break;
        case Ops::Equality: ok = NVFindCheckEquality(text, c.op, c.value); break;
        case Ops::Date: {
            uint16_t fd = 0, ft = 0, d = 0, t = 0;
            // A file whose own date text does not parse is rejected for each date operator,
            // including "not on".
            ok = ParseDate(text, &fd, &ft) && ParseDate(c.value, &d, &t) && NVFindCheckDate(fd, ft, c.op, d, t);
            break;
        }
        }
        if (!ok) return false;
    }
    return true;
}

// The tab sorts below printable characters, so "ab" comes before "abc" whatever their folders; the
// folder decides between equal names.
std::string NVFindResult::Line() const { return Lower(name + "\t" + folder); }

bool NVFindResults::Before(const NVFindResult& a, const NVFindResult& b) const {
    // Larger stamps come first. Both comparisons are strict, as the standard sorting and searching
    // functions require.
    if (Order == kFindByDate) return a.Stamp() > b.Stamp();
    return a.Line() < b.Line();
}

// Needs Items already sorted by the current Order, since the search is binary.
size_t NVFindResults::PlaceOf(const NVFindResult& r) const {
    // After every result it does not come before: equal keys keep the order they were found in.
    return static_cast<size_t>(
        std::upper_bound(Items.begin(), Items.end(), r, [this](const NVFindResult& a, const NVFindResult& b) {
            return Before(a, b);
        }) -
        Items.begin());
}

size_t NVFindResults::Insert(const NVFindResult& r) {
    size_t at = PlaceOf(r);
    Items.insert(Items.begin() + static_cast<std::ptrdiff_t>(at), r);
    return at;
}

void NVFindResults::Remove(size_t index) {
    if (index < Items.size()) Items.erase(Items.begin() + static_cast<std::ptrdiff_t>(index));
}

size_t NVFindResults::Resort(int order, size_t selected) {
    // Order is set before sorting because Before reads it.
    Order = order;
    std::vector<std::pair<NVFindResult, bool>> tagged;
    tagged.reserve(Items.size());
    // The selection travels with its item as a flag, since its index changes. With b, a and b
    // selected, sorting by name gives a, b and returns 1.
    for (size_t i = 0; i < Items.size(); ++i) tagged.emplace_back(Items[i], i == selected);
    std::stable_sort(tagged.begin(), tagged.end(),
                     [this](const auto& a, const auto& b) { return Before(a.first, b.first); });
    // This value is returned when the selected index matched no item.
    size_t now = static_cast<size_t>(-1);
    for (size_t i = 0; i < tagged.size(); ++i) {
        Items[i] = tagged[i].first;
        if (tagged[i].second) now = i;
    }
    return now;
}

size_t NVFindResults::Touch(size_t index, uint16_t date, uint16_t time) {
    if (index >= Items.size()) return index;
    NVFindResult r = Items[index];
    r.date = date;
    r.time = time;
    // Outside date order the stamp is no part of the key, so the item keeps its place.
    if (Order != kFindByDate) {
        Items[index] = r;
        return index;
    }
    Items.erase(Items.begin() + static_cast<std::ptrdiff_t>(index));
    // The item goes to the front without a comparison, so date order holds only if no other result
    // has a later stamp.
    Items.insert(Items.begin(), r);
    return 0;
}
