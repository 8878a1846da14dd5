// What the find-file dialog decides without windows: its fields and operators, the criteria list,
// whether a file meets the criteria (its name and date, the job information stored in it), and the
// result list in name or date order. Standard C++ only.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

enum : int { kFindFieldCount = 21, kFindValueChars = 31 };
enum : int { kFindFieldName = 0, kFindFieldFileDate = 1 };

// The three operator lists; the index within a list is the operator.
enum class NVFindOperators { String, Equality, Date };
enum : int {
    kFindContains = 0, kFindBeginsWith = 1, kFindEndsWith = 2, kFindEquals = 3, kFindDiffers = 4, kFindLacks = 5,
};
enum : int { kFindIs = 0, kFindIsNot = 1 };
enum : int { kFindOn = 0, kFindOnOrBefore = 1, kFindOnOrAfter = 2, kFindNotOn = 3 };

struct NVFindField {
    NVFindOperators operators;
    int offset;  // of its text in the job information block; -1 for the file's name and date
    int size;    // bytes of that text, its terminator included
};
// Field 0 to 20 (an index out of range is taken as the file name).
const NVFindField& NVFindFieldInfo(int field);
// The resource string listing the operators of the field (8024, 8025 or 8026).
int NVFindOperatorListId(int field);
inline bool NVFindIsDateField(int field) { return NVFindFieldInfo(field).operators == NVFindOperators::Date; }

// The comparisons; value is lower case. Text: any case, lower-cased for the comparison.
bool NVFindCheckString(const std::string& text, int op, const std::string& value);
// Equals (0) or differs (1), without regard to case; any other operator fails.
bool NVFindCheckEquality(const std::string& text, int op, const std::string& value);
// DOS dates and times compare in time order as numbers; a criterion time of 0 means no time.
bool NVFindCheckDate(uint16_t fileDate, uint16_t fileTime, int op, uint16_t date, uint16_t time);

// One criterion: its field, its operator and its value (lower case; for date fields in the form the
// date parser writes), and the line the criteria list shows.
struct NVFindCriterion {
    int field = 0;
    int op = 0;
    std::string value;
    std::string line;
    // The list's item data: operator x 65536 + field.
    uint32_t ItemData() const { return static_cast<uint32_t>(op) * 65536u + static_cast<uint32_t>(field); }
};

// A typed value as a criterion takes it: leading blanks removed, at most 31 characters.
std::string NVFindTrimValue(const std::string& typed);

// Makes a criterion from the field's and operator's labels and a trimmed value. For date fields the
// value is checked and written in its normal form: the result is the parser's (0 accepted, 1 wrong
// form, 2 out of range, 3 year out of range); other fields always give 0.
int NVFindMakeCriterion(int field, int op, const std::string& fieldLabel, const std::string& opLabel,
                        const std::string& value, NVFindCriterion* out);

// At most one criterion per field, in ascending field order.
class NVFindCriteria {
public:
    const std::vector<NVFindCriterion>& Lines() const { return List; }
    bool Empty() const { return List.empty(); }
    // The index of the field's criterion, -1 when it has none.
    int IndexOfField(int field) const;
    // Puts a criterion for a field that has none before the first one of a larger field; its index.
    int Insert(const NVFindCriterion& c);
    // Puts it in the place of the field's criterion (which must be there); its index.
    int Replace(const NVFindCriterion& c);
    void Remove(int index);
    void Clear() { List.clear(); }

    // The file name and date criteria. A date value that no longer parses rejects every file.
    bool AcceptsFile(const std::string& name, uint16_t date, uint16_t time) const;
    // Every other criterion against a job information block (1418 bytes); a job date that does not
    // parse rejects the file.
    bool AcceptsJobInfo(const unsigned char* block) const;

private:
    std::vector<NVFindCriterion> List;
};

// A found file. The line the result list shows is the name, a tab and the folder, in lower case.
struct NVFindResult {
    std::string name;
    std::string folder;
    uint16_t date = 0, time = 0;
    std::string Line() const;
    // The same without the lower case, as the file is named.
    std::string NamedLine() const { return name + "\t" + folder; }
    uint32_t Stamp() const { return static_cast<uint32_t>(date) << 16 | time; }
};

enum : int { kFindByName = 0, kFindByDate = 1 };

// The results in their order: by name (the lines compared byte by byte) or by date, newest first;
// a result whose key equals others' goes after them.
class NVFindResults {
public:
    explicit NVFindResults(int order = kFindByName) : Order(order) {}
    int GetOrder() const { return Order; }
    size_t Size() const { return Items.size(); }
    const NVFindResult& At(size_t i) const { return Items[i]; }
    const std::vector<NVFindResult>& All() const { return Items; }
    // Where a result goes, and putting it there; its index.
    size_t PlaceOf(const NVFindResult& r) const;
    size_t Insert(const NVFindResult& r);
    void Remove(size_t index);
    void Clear() { Items.clear(); }
    // Orders the list again; the index that `selected` has afterwards (npos stays npos).
    size_t Resort(int order, size_t selected);
    // A result's new date and time; by date it becomes the first. Its index afterwards.
    size_t Touch(size_t index, uint16_t date, uint16_t time);

private:
    bool Before(const NVFindResult& a, const NVFindResult& b) const;
    int Order;
    std::vector<NVFindResult> Items;
};
