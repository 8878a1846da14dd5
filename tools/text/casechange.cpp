// The case commands on selected texts (1630 upper, 1631 lower, 1632 title, 1633 sentence, 1634
// switched).
#include "commands/handlers.h"
#include "engine/common/common.h"
#include "tools/text/casetext.h"
#include "tools/text/textcase.h"
#include "tools/text/textkern.h"
#include "tools/text/textselection.h"
#include <vector>

namespace {

// A code above 0xFF holds two bytes with the lead byte high: 0x8341 is tested by its 0x83.
bool IsDoubleByte(uint16_t code) { return code > 0xFF && MTEIsDBCSLeadByte(static_cast<unsigned char>(code >> 8)); }

int CaseCommand(FuncStatus* fs, short mode) {
    BeginSelectionUpdate();
    // Marks 5 and 6 enclose the work on all the texts, so one Undo takes back the whole command.
    SetMark(5);
    for (int32_t e : SelectedEntities()) {
        if (!IsText(e)) continue;
        unsigned long now = 0;
        // Only the low word of the result tells whether a text was stored. When it is 0, the old
        // text stays as it was.
        if (MTEModifyCaseAttrs(static_cast<unsigned long>(e), &now, mode) & 0xFFFF) NVPutTextInPlaceOf(static_cast<int32_t>(now), e);
    }
    SetMark(6);
    EndSelectionUpdate();
    if (fs) fs->status = FS_DONE;
    return 1;
}

}  // namespace

int MTEModifyCase(CharInfo* chars, StringInfo*, short mode) {
    int n = MTEStrLen(chars);
    if (n == 0) return 0;
    std::vector<uint16_t> codes(static_cast<size_t>(n));
    // The codes are copied out because title and sentence case depend on the neighbouring letters,
    // so the string is changed as a whole. Sizes, kerning and other attributes stay in chars.
    for (int i = 0; i < n; ++i) codes[static_cast<size_t>(i)] = chars[i].code;
    NVChangeCase(codes.data(), n, mode, IsDoubleByte);
    for (int i = 0; i < n; ++i) chars[i].code = codes[static_cast<size_t>(i)];
    return 1;
}

int _MTEModifyCaseAttrs(StringInfo* info, StringInstance* chars, unsigned long list, short mode,
                        unsigned long* newEntity) {
    if (newEntity) *newEntity = 0;
    if (!MTEModifyCase(chars->chars, info, mode)) return 0;
    // Kerning follows the case change, because a pair's value depends on its letters. It fills
    // only letters that have none, so a value already there stays.
    ApplyPairKerning(info, chars);
    int32_t e = 0;
    int r = StoreEntireString(info, chars->chars, static_cast<int32_t>(list), &e);
    if (newEntity) *newEntity = static_cast<unsigned long>(e);
    return r;
}

// Stores the changed text in the old one's list but leaves the old one standing; the caller has to
// replace it. newEntity starts as 0, so a text that cannot be opened or is empty gives no entity.
int MTEModifyCaseAttrs(unsigned long entity, unsigned long* newEntity, short mode) {
    if (newEntity) *newEntity = 0;
    StringInstance chars{};
    if (!NewCharInfoHandle(&chars)) return 0;
    StringInfo info{};
    short count = 0;
    int r = 0;
    if (ConvertToMTEFormat(static_cast<int32_t>(entity), &chars, &info, &count, nullptr)) {
        int32_t list = 0;
        GetEntityLayerHead(static_cast<int32_t>(entity), &list);
        r = _MTEModifyCaseAttrs(&info, &chars, static_cast<unsigned long>(list), mode, newEntity);
    }
    DisposeCharInfoHandle(&chars);
    return r;
}

int HF_UpperCase(FuncStatus* fs, void*) { return CaseCommand(fs, CASE_UPPER); }
int HF_LowerCase(FuncStatus* fs, void*) { return CaseCommand(fs, CASE_LOWER); }
int HF_TitleCase(FuncStatus* fs, void*) { return CaseCommand(fs, CASE_TITLE); }
int HF_SentenceCase(FuncStatus* fs, void*) { return CaseCommand(fs, CASE_SENTENCE); }
int HF_SwitchCase(FuncStatus* fs, void*) { return CaseCommand(fs, CASE_SWITCH); }
