// Kerning (1580 to 1585) and the text switches: the new-text switch (2926).
#include "tools/text/textkern.h"
#include "commands/handlers.h"
#include "commands/menustatus.h"
#include "engine/editing/editing.h"
#include "tools/text/textselection.h"
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// The 0 code counts as a separator, so a word also ends at the end of the text.
bool IsSeparator(uint16_t c) { return c == ' ' || c == '\t' || c == 10 || c == 13 || c == 0; }
bool IsBreak(uint16_t c) { return c == 10 || c == 13; }

// The mode is copied out bytewise from offset 4, which needs no alignment of the record. Without a
// record the mode is 0, which removes kerning.
short RecordMode(void* record) {
    short mode = 0;
    if (record) std::memcpy(&mode, static_cast<char*>(record) + 4, sizeof mode);
    return mode;
}

}  // namespace

// Fills in only kerning that is still 0, so values set earlier survive. The last character has no
// partner and is left out; line breaks are skipped.
void ApplyPairKerning(StringInfo* info, StringInstance* chars) {
    if (!info || !chars || !chars->chars) return;
    CharInfo* c = chars->chars;
    int n = MTEStrLen(c);
    for (int i = 0; i < n - 1; ++i) {
        if (IsBreak(c[i].code) || !FEQ(c[i].kerning, 0.0)) continue;
        c[i].kerning = NVPairKerning(info, c, i);
    }
}

// Kerns the characters from first up to, but not including, end, word by word. Each word is copied
// to a scratch text, outlined in the scratch head and measured there, and the results are written
// back into chars. Returns 0 only when the scratch text can't be made; a range under two
// characters has no pair and counts as done.
int KernTextWords(StringInfo* info, StringInstance* chars, int first, int end, short mode) {
    if (!info || !chars || !chars->chars || end - first < 2) return 1;
    StringInstance scratch{};
    if (!NewCharInfoHandle(&scratch)) return 0;
    StringInfo word;
    MTEStringInfoInit(&word);
    word.baseSize = info->baseSize;
    word.scale = info->scale;
    GetTextTransformMatrix(&word);
    CharInfo* c = chars->chars;
    if (mode == 0) {
        // Mode 0 needs no outlines: it sets the kerning of everything but line breaks back to 0.
        for (int i = first; i < end; ++i)
            if (!IsBreak(c[i].code)) c[i].kerning = 0;
    } else {
        AnimateWaitCursor(0);
        int i = first;
        while (i < end) {
            AnimateWaitCursor(1);
            while (i < end && IsSeparator(c[i].code) && c[i].code != 0) ++i;
            if (i >= end) break;
            int j = i;
            while (j < end && !IsSeparator(c[j].code)) ++j;
            int count = j - i;
            if (count >= 2) {
                bool copied = true;
                for (int k = 0; k < count && copied; ++k) {
                    AnimateWaitCursor(1);
                    CharInfo one = c[i + k];
                    // The copy is measured without its present kerning, so kerning a text a second
                    // time doesn't build on the first result.
                    one.kerning = 0;
                    one.styleLong = 0;
                    copied = InsertCharInfoContent(&scratch, k, &one) != 0;
                }
                // A 0 code right after the word ends it in the scratch text, whatever earlier
                // words have left behind it.
                CharInfo end0{};
                copied = copied && InsertCharInfoContent(&scratch, count, &end0);
                c = chars->chars;
                if (copied) {
                    CleanWorkHead(kHeadScratch);
                    // s starts as the width of the character after the word and KernOneWord may
                    // change it. The difference becomes that character's kerning if it is a space:
                    // a width of 0.25 and a result of 0.22 give -0.03.
                    double w = FloatCharWidth(&word, &c[j]), s = w;
                    int made = MTETextOutline(kHeadScratch, &scratch, &word, count, 4, 0, 0, 0, 0);
                    double x0 = 0, y0 = 0, x1 = 0, y1 = 0, angle = 0;
                    MTEGetLineTextExtent(scratch.chars, &word, &x0, &y0, &x1, &y1, &angle, 0, count);
                    // A word without an outline keeps the kerning it had, and the loop goes on
                    // with the next one.
                    if (made) {
                        std::vector<double> buffer(static_cast<size_t>(count) + 2, 0.0);
                        if (KernOneWord(kHeadScratch, std::fabs(y1 - y0), count, 1, mode, buffer.data(), &s)) {
                            for (int k = 0; k < count; ++k) c[i + k].kerning = static_cast<float>(buffer[static_cast<size_t>(k)]);
                            if (j < end && c[j].code == ' ') c[j].kerning = static_cast<float>(s - w);
                        }
                    }
                    CleanWorkHead(kHeadScratch);
                }
            }
            // Steps over the separator that ended the word. This also gets past a 0 code inside
            // the range, where the word found is empty and i would otherwise stand still.
            i = j + 1;
        }
        AnimateWaitCursor(2);
    }
    DisposeCharInfoHandle(&scratch);
    return 1;
}

int HF_KernText(FuncStatus* fs, void* record) {
    if (!fs) return 0;
    LocalEnv* env = CurrentEnv();
    if (!env) {
        fs->status = FS_CANCELLED;
        return 0;
    }
    short mode = RecordMode(record);
    // The mode is kept and the menu updated even when nothing is selected. In that case it also
    // goes into kerningCopy, and the command ends with FS_CANCELLED.
    env->kerningMode = mode;
    ProcessMenuStatus();
    fs->status = FS_CANCELLED;
    if (GetSelectCount() == 0) {
        env->kerningCopy = mode;
        return 0;
    }
    StringInstance chars{};
    if (!NewCharInfoHandle(&chars)) return 0;
    ClearAllAttentions();
    BeginSelectionUpdate();
    SetMark(5);
    DrawingDatabase* db = NVGetCurrentDrawing();
    for (int32_t e : SelectedEntities()) {
        // Selected entities that are not texts, or that carry kFlag2Marked, are passed over.
        if (!IsText(e) || (db->Entry(e).flags2 & kFlag2Marked)) continue;
        int32_t now = 0;
        // Removing kerning has its own path through ModifySelectedKerning, without the conversion
        // and measuring below.
        if (mode == 0) {
            if (!ModifySelectedKerning(e, &now)) {
                ResetSelectStack();
                break;
            }
            NVPutTextInPlaceOf(now, e);
            continue;
        }
        StringInfo info{};
        short count = 0;
        if (!ConvertToMTEFormat(e, &chars, &info, &count, nullptr)) continue;
        int32_t list = 0;
        GetEntityLayerHead(e, &list);
        if (!KernTextWords(&info, &chars, 0, count, mode)) break;
        // The kerned text is stored before the old one goes, so that a failed store loses nothing.
        if (!StoreEntireString(&info, chars.chars, list, &now) || !now) {
            ResetSelectStack();
            break;
        }
        NVPutTextInPlaceOf(now, e);
    }
    // Reached after a break as well, so the mark, the character handle and the selection update
    // are closed on each way out of the loop.
    SetMark(6);
    DisposeCharInfoHandle(&chars);
    env->selectionCount = GetSelectCount();
    EndSelectionUpdate();
    fs->status = FS_DONE;
    return 1;
}

int HF_ToggleNewText(FuncStatus* fs, void*) {
    // Any nonzero value becomes 0, and 0 becomes 1; the check mark is updated after the change so
    // that it shows the new state.
    gGlobalEnv->newText = gGlobalEnv->newText ? 0 : 1;
    UpdateLayoutCheckMark();
    if (fs) fs->status = FS_DONE;
    return 1;
}
