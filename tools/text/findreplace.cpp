// Find and replace (CMD_FINDREPLACE): a string searched for in the texts of the drawing, block by
// block, and replaced once or everywhere, each replacement an undo step of its own (Replace All one
// for all).
#include "commands/handlers.h"
#include "engine/common/common.h"
#include "engine/edit2/edit2.h"
#include "engine/resources/resids.h"
#include "framework/module.h"
#include "tools/text/findtext.h"
#include "tools/text/textmessages.h"

#include <cstring>
#include <string>

namespace {

#pragma pack(push, 1)
// Packed so that the layout is fixed to the byte: 4 + 128 + 128 + 4 + 4 = 268, with wholeWord at
// 260. HF_FindReplace uses the fields both to fill the dialog's items and to take their last
// values back.
struct FindReplaceRecord {
    int32_t unused;
    char find[128];
    char replace[128];
    int32_t wholeWord;
    int32_t ignoreCase;
};
#pragma pack(pop)
static_assert(sizeof(FindReplaceRecord) == 268 && offsetof(FindReplaceRecord, wholeWord) == 260);

// These values index the array that HF_FindReplace fills and are also the numbers GetItemCurrData
// is asked for, so a new item needs its place in both.
enum : int { ITEM_FIND, ITEM_REPLACE, ITEM_WHOLE_WORD, ITEM_IGNORE_CASE, ITEM_COUNT };
enum : int { ID_FIND = 100, ID_TEXT = 102, ID_FIND_NEXT = 500, ID_REPLACE = 501, ID_REPLACE_ALL = 502 };
// The size counts the closing 0, so a block's text has at most 2047 bytes and its offsets fit the
// short fields below.
constexpr int kBlockBytes = 2048;
constexpr UINT kWarning = MB_OK | MB_ICONEXCLAMATION;

// Between two searches Buffer holds the text of CurrentBlock, with any replacement already in it,
// and MatchOffset tells where to go on. FromStart overrides both: the next search reads block 0
// again. Exhausted means that a continued search ran past the last block; it lasts until ResetFind
// clears it, after a change of the search text or a Replace All.
class TNVFindReplaceDialog : public TNVGenericDialog {
public:
    TNVFindReplaceDialog(TWindow* parent, ItemDataInfo* items, const char* find)
        : TNVGenericDialog(parent, IDD_FIND_REPLACE, GetUnitType(), GetDecimalPoint(), items, ITEM_COUNT,
                           GetResModule()) {
        TakeSearch(find);
        // Opens the text blocks for as long as the dialog object lives; the destructor's
        // SCTerminate ends that, so no block may be read or stored after it.
        BlockCount = static_cast<short>(SCInitTextBlock(0, 1));
    }
    ~TNVFindReplaceDialog() override { SCTerminate(); }

protected:
    void SetupWindow() override {
        TNVGenericDialog::SetupWindow();
        ::SendDlgItemMessageA(Handle, ID_TEXT, EM_LIMITTEXT, kBlockBytes, 0);
        // Set only once the base class has built the window. Until then EvCommand passes
        // everything to the base, so an EN_UPDATE sent while the find field is being filled does
        // not start a reset.
        SetUp = true;
        TDialog::EnableItem(ID_REPLACE, false);
    }

    void EvCommand(UINT id, HWND control, UINT notifyCode) override {
        if (SetUp) {
            switch (id) {
            case ID_FIND_NEXT: FindNext(); return;
            case ID_REPLACE: Replace(); return;
            case ID_REPLACE_ALL: ReplaceAll(); return;
            case ID_FIND:
                // Leaves by break, not return, so the base class still gets the notification for
                // its own item.
                if (notifyCode == EN_UPDATE) FindTextChanged();
                break;
            default: break;
            }
        }
        TNVGenericDialog::EvCommand(id, control, notifyCode);
    }

private:
    // Keeps Search and SearchLength in step; a text over 149 bytes is cut, and null counts as
    // empty.
    void TakeSearch(const char* text) {
        std::snprintf(Search, sizeof Search, "%s", text ? text : "");
        SearchLength = static_cast<short>(std::strlen(Search));
    }
    // Read from the dialog at each search, so a switch changed between two Find Next clicks takes
    // effect without starting over.
    NVFindOptions Options() {
        int32_t whole = 0, ignore = 0;
        GetItemCurrData(ITEM_WHOLE_WORD, &whole, sizeof whole);
        GetItemCurrData(ITEM_IGNORE_CASE, &ignore, sizeof ignore);
        return NVFindOptions{whole != 0, ignore != 0};
    }
    std::string ReplaceText() {
        char text[128] = "";
        GetItemCurrData(ITEM_REPLACE, text, sizeof text);
        return text;
    }
    bool ReadBlock(int block) {
        if (!SCGetTextBlock(block, Buffer, sizeof Buffer)) return false;
        TextLength = static_cast<short>(std::strlen(Buffer));
        return true;
    }
    void ShowBlock(const char* text) { SetItemText(ID_TEXT, text); }
    void SetButtonCaption(int stringId) {
        char caption[64] = "";
        GetResString(stringId, caption, sizeof caption);
        SetItemText(ID_FIND_NEXT, caption);
    }
    void Tell(int stringId) { NVTextMessage(Handle, stringId, kWarning); }

    // The state of a search begun afresh: from the first block, nothing found, Replace off.
    void ResetFind() {
        SetButtonCaption(IDS_FIND_FIRST);
        Exhausted = false;
        // MatchOffset can keep its old value here, because DoFindText starts at 0 while FromStart
        // is set.
        FromStart = true;
        TDialog::EnableItem(ID_REPLACE, false);
        CurrentBlock = 0;
        Match = nullptr;
        ShowBlock("");
    }
    void FindTextChanged() {
        TakeSearch(GetItemText(ID_FIND).c_str());
        ResetFind();
    }

    // Searches on from the match (or from the first block) to the last block; true when found.
    bool DoFindText() {
        const NVFindOptions options = Options();
        AnimateWaitCursor(0);
        bool found = false, readable = true;
        // FindNext has already moved MatchOffset one byte past the last match. Matches may
        // therefore overlap: "aa" in "aaa" is found at 0 and then at 1.
        int from = MatchOffset;
        if (FromStart) {
            CurrentBlock = 0;
            from = 0;
            readable = ReadBlock(0);
        }
        for (int block = CurrentBlock; readable && block < BlockCount; ++block) {
            AnimateWaitCursor(1);
            // The current block is already in Buffer and is searched from where the last match
            // left off; only the later blocks are read, each from its first byte.
            if (block != CurrentBlock) {
                if (!ReadBlock(block)) break;
                from = 0;
            }
            int at = NVFindInText(Buffer, TextLength, from, Search, SearchLength, options);
            if (at < 0) continue;
            // The text is set before the selection, since setting it would drop the selection. A
            // match at 10 with a search text of 5 bytes selects 10 to 15.
            ShowBlock(Buffer);
            MatchOffset = static_cast<short>(at);
            Match = Buffer + at;
            ::SendDlgItemMessageA(Handle, ID_TEXT, EM_SETSEL, static_cast<WPARAM>(at), at + SearchLength);
            CurrentBlock = static_cast<short>(block);
            found = true;
            break;
        }
        if (!found) {
            ShowBlock("");
            Match = nullptr;
        } else if (FromStart) {
            SetButtonCaption(IDS_FIND_NEXT);
            FromStart = false;
        }
        AnimateWaitCursor(2);
        return found;
    }

    void FindNext() {
        if (SearchLength == 0) return Tell(IDS_FIND_EMPTY);
        if (Exhausted) {
            NVTextMessageWith(Handle, IDS_FIND_AT_END, kWarning, kNVMessageCaption);
            return;
        }
        // Taken before the search, which clears FromStart on a hit. It decides below between "not
        // found at all" and "no more to the end".
        const bool fromStart = FromStart;
        ++MatchOffset;
        if (DoFindText()) {
            TDialog::EnableItem(ID_REPLACE, true);
            return;
        }
        Exhausted = true;
        // After a failed first search the state stays at the start, so the next click searches the
        // whole drawing again instead of reporting the end.
        if (fromStart) {
            Tell(IDS_FIND_NOT_FOUND);
            Exhausted = false;
            MatchOffset = 0;
        } else {
            NVTextMessageWith(Handle, IDS_FIND_AT_END, kWarning, kNVMessageCaption);
        }
        TDialog::EnableItem(ID_REPLACE, false);
    }

    // Works on the match that Find Next has left in Buffer. Once stored, Match is cleared and the
    // button goes off, so the same place can't be replaced twice without another search.
    void Replace() {
        if (!Match) return;
        const std::string with = ReplaceText();
        char before[kBlockBytes];
        // Kept because the replacement is made in Buffer before the drawing accepts it; a refused
        // store puts these bytes back.
        std::memcpy(before, Buffer, sizeof before);
        bool stored = false;
        if (NVReplaceInBuffer(Buffer, sizeof Buffer, MatchOffset, SearchLength, with.c_str())) {
            // The two marks enclose this one store, which makes it an undo step of its own.
            SetMark(5);
            stored = SCPutTextBlock(CurrentBlock, Buffer) == 1;
            SetMark(6);
        }
        // FindNext adds 1 before it searches. A match at 10 replaced by 3 bytes gives 12 here and
        // a search from 13, so the new text itself is not searched.
        if (stored) {
            // Find Next goes on right after the replacement.
            MatchOffset = static_cast<short>(MatchOffset + static_cast<int>(with.size()) - 1);
            TextLength = static_cast<short>(std::strlen(Buffer));
            Match = nullptr;
            ShowBlock(Buffer);
            Regen();
        } else {
            // The drawing kept its text, and so does the buffer.
            std::memcpy(Buffer, before, sizeof Buffer);
            Tell(IDS_TEXT_NOT_CHANGED);
        }
        TDialog::EnableItem(ID_REPLACE, false);
    }

    // Goes through all blocks from the first, wherever Find Next stands. The pair of marks lies
    // outside the loop, so all the stores make up one undo step.
    void ReplaceAll() {
        if (SearchLength == 0) return;
        ShowBlock("");
        const NVFindOptions options = Options();
        const std::string with = ReplaceText();
        int count = 0;
        AnimateWaitCursor(0);
        SetMark(5);
        bool stopped = false;
        for (int block = 0; block < BlockCount && !stopped; ++block) {
            AnimateWaitCursor(1);
            if (!ReadBlock(block)) continue;
            ShowBlock(Buffer);
            int made = 0;
            // The length is taken anew on each pass, because every replacement can change it.
            for (int at = 0; (at = NVFindInText(Buffer, static_cast<int>(std::strlen(Buffer)), at, Search,
                                                SearchLength, options)) >= 0;) {
                // A block that would grow too long keeps the replacements that fit.
                if (!NVReplaceInBuffer(Buffer, sizeof Buffer, at, SearchLength, with.c_str())) break;
                ++made;
                ShowBlock(Buffer);
                // Steps over the inserted text. Without this, replacing "a" with "aa" would find
                // its own result again until the buffer was full.
                at += static_cast<int>(with.size());
            }
            if (!made) continue;
            // Only stored replacements are counted. After a refused store the user may go on with
            // the next block or stop; blocks stored before that stay changed.
            if (SCPutTextBlock(block, Buffer) == 1) {
                count += made;
            } else if (NVTextMessage(Handle, IDS_REPLACE_GO_ON, MB_OKCANCEL | MB_ICONEXCLAMATION) == IDCANCEL) {
                stopped = true;
                continue;
            }
            Regen();
        }
        SetMark(6);
        AnimateWaitCursor(2);
        // The buffer now holds another block than the current one: a search begins again.
        ResetFind();
        // After a cancel no count is shown, but the mark has been closed and the search reset all
        // the same.
        if (stopped) return;
        NVTextMessageWith(Handle, IDS_REPLACED_COUNT, MB_OK, count);
    }

    char Search[150] = "";
    short SearchLength = 0;
    char Buffer[kBlockBytes] = "";
    short BlockCount = 0;
    short CurrentBlock = 0;
    short MatchOffset = 0;  // signed: after an empty replacement at the start it stands before it
    short TextLength = 0;
    const char* Match = nullptr;
    bool SetUp = false;
    bool FromStart = true;
    bool Exhausted = false;
};

}  // namespace

int HF_FindReplace(FuncStatus* status, void* record) {
    auto* r = static_cast<FindReplaceRecord*>(record);
    if (!r) return NVCommandUnavailable(status);
    // Puts a 0 in the last byte of both strings before they are read, so each ends within its 128
    // bytes whatever the record held.
    r->find[sizeof r->find - 1] = r->replace[sizeof r->replace - 1] = '\0';
    ItemDataInfo items[ITEM_COUNT];
    SetItemDataInfo(&items[ITEM_FIND], NV_ITEM_VALUE, NV_DATA_TEXT, r->find, sizeof r->find);
    SetItemDataInfo(&items[ITEM_REPLACE], NV_ITEM_VALUE, NV_DATA_TEXT, r->replace, sizeof r->replace);
    SetItemDataInfo(&items[ITEM_WHOLE_WORD], NV_ITEM_CHECK, NV_DATA_SWITCH, &r->wholeWord, 4);
    SetItemDataInfo(&items[ITEM_IGNORE_CASE], NV_ITEM_CHECK, NV_DATA_SWITCH, &r->ignoreCase, 4);
    {
        // The inner braces destroy the dialog, and with it the open text blocks, before the items
        // are read back into the record.
        TNVFindReplaceDialog dialog(TWindow::FromHandle(CurrentEnvOrEmpty().docWindow), items, r->find);
        if (TModule* module = GetResModule()) module->ExecDialog(&dialog);
    }
    // The dialog closes only by Close: what it shows is what the next search starts with.
    GetItemData(&items[ITEM_FIND], r->find, sizeof r->find);
    GetItemData(&items[ITEM_REPLACE], r->replace, sizeof r->replace);
    GetItemData(&items[ITEM_WHOLE_WORD], &r->wholeWord, 4);
    GetItemData(&items[ITEM_IGNORE_CASE], &r->ignoreCase, 4);
    if (status) status->status = FS_DONE;
    return 1;
}
