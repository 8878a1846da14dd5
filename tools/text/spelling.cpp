// The spelling check of the selected texts (CMD_CHECKSELECTEDSPELLING) or of the whole drawing
// (CMD_CHECKDOCUMENTSPELLING), run inside a waiting command as well: each word is put to the speller,
// and at the first one it does not know the spelling dialog carries the check through the rest of the
// texts, replacing, skipping or learning each word it stops at. A replacement is an undo step.
#include "commands/handlers.h"
#include "engine/common/common.h"
#include "engine/edit2/edit2.h"
#include "engine/resources/resids.h"
#include "framework/module.h"
#include "tools/text/findtext.h"
#include "tools/text/spelllib.h"
#include "tools/text/spellwords.h"
#include "tools/text/textmessages.h"

#include <cstring>
#include <string>

namespace {

// The order is that of the items array built in CheckSpelling, and SetItemCurrData and
// GetItemCurrData use the same numbers.
enum : int { ITEM_WORD, ITEM_REPLACEMENT, ITEM_COUNT };
enum : int { ID_CONTEXT = 102, ID_REPLACE = 500, ID_CHECK = 501, ID_SKIP = 502, ID_LEARN = 503, ID_SUGGESTIONS = 600 };
constexpr int kBufferBytes = 2048;
constexpr int kWordBytes = 255;
constexpr int kMaxSuggestions = 62;
constexpr UINT kWarning = MB_OK | MB_ICONEXCLAMATION;

bool IsLead(unsigned char b) { return MTEIsDBCSLeadByte(b) != 0; }

// Fits the speller's call to the form NVFindMisspelling expects, adding the open speller context
// and the user dictionary.
short SpellWord(const char* word, int length, int32_t* at, int32_t* count) {
    int32_t extra = 0;
    return gSpeller.SpellTextBlock(&spContext, word, length, at, count, &extra, &userDictContext);
}

bool FindMisspelling(const char* text, int from, int* offset, int* length) {
    return NVFindMisspelling(text, static_cast<int>(std::strlen(text)), from, SpellWord, IsLead, offset, length);
}

// The misspelled word as its item holds it (longer words are cut to the item's size).
void CopyWord(char* word, const char* text, int offset, int length) {
    // A word of 300 bytes is cut to 254 and a 0. The caller's length stays 300, so a replacement
    // still takes out the whole word in the text.
    int n = length < kWordBytes - 1 ? length : kWordBytes - 1;
    std::memcpy(word, text + offset, static_cast<size_t>(n));
    word[n] = '\0';
}

// Carries on the check that CheckSpelling began. Buffer belongs to CheckSpelling and holds the
// text of CurrentBlock; WordOffset and WordLength mark the word in question there, and Word is its
// copy for the item and the speller. The button handlers other than Check move WordOffset on and
// end in GoOn, which shows the next word or closes the dialog.
class TNVSpellingDialog : public TNVGenericDialog {
public:
    TNVSpellingDialog(TWindow* parent, ItemDataInfo* items, short blockCount, short block, int32_t offset,
                      int32_t length, char* buffer)
        : TNVGenericDialog(parent, IDD_SPELLING, GetUnitType(), GetDecimalPoint(), items, ITEM_COUNT, GetResModule()),
          BlockCount(blockCount), CurrentBlock(block), WordOffset(offset), WordLength(length), Buffer(buffer) {
        TextLength = static_cast<int32_t>(std::strlen(Buffer));
        CopyWord(Word, Buffer, WordOffset, WordLength);
    }

protected:
    void SetupWindow() override {
        TNVGenericDialog::SetupWindow();
        ::SendDlgItemMessageA(Handle, ID_CONTEXT, EM_LIMITTEXT, kBufferBytes, 0);
        // Must be filled before SetupAltsList, which hands it to the speller. The list has room
        // for 62 suggestions and one more null pointer as its end.
        Corrections = NVSpellCorrections{};
        Corrections.list = Suggestions;
        Corrections.poolBytes = 511;
        Corrections.maxCount = kMaxSuggestions;
        SetupAltsList();
        ShowContext();
        ShowReplacementState();
    }

    void EvCommand(UINT id, HWND control, UINT notifyCode) override {
        switch (id) {
        case ID_SUGGESTIONS:
            if (notifyCode == LBN_SELCHANGE) ChangeCorrection();
            return;
        case ID_REPLACE: Replace(); return;
        case ID_CHECK: Check(); return;
        case ID_SKIP: Skip(); return;
        case ID_LEARN: Learn(); return;
        default: break;
        }
        TNVGenericDialog::EvCommand(id, control, notifyCode);
    }

    LRESULT WMChildResponse(WPARAM indexInClass, LPARAM controlClass) override {
        LRESULT r = TNVGenericDialog::WMChildResponse(indexInClass, controlClass);
        // Turns Replace on as soon as the replacement field is no longer empty. ReplacementPresent
        // saves reading the field again after that; turning the button off is left to
        // ShowReplacementState.
        if (!ReplacementPresent && controlClass == NV_ID_VALUE && indexInClass == 1 && !Replacement().empty()) {
            ReplacementPresent = true;
            TDialog::EnableItem(ID_REPLACE, true);
        }
        return r;
    }

private:
    std::string Replacement() {
        char text[256] = "";
        GetItemCurrData(ITEM_REPLACEMENT, text, sizeof text);
        return text;
    }
    void SetReplacement(const char* text) {
        char copy[256];
        std::snprintf(copy, sizeof copy, "%s", text ? text : "");
        SetItemCurrData(ITEM_REPLACEMENT, copy, sizeof copy);
    }
    void ShowReplacementState() {
        ReplacementPresent = !Replacement().empty();
        TDialog::EnableItem(ID_REPLACE, ReplacementPresent);
    }
    void ShowContext() { SetItemText(ID_CONTEXT, NVSpellContextLine(Buffer, TextLength, WordOffset).c_str()); }

    // Asks the speller for suggestions to Word, shows them and proposes the first as the
    // replacement, or an empty text when there are none. It overwrites what was in the replacement
    // field.
    void SetupAltsList() {
        // Cleared first, so that the count below comes to 0 if the speller writes no suggestion,
        // instead of showing those of the last word.
        Suggestions[0] = nullptr;
        gSpeller.DoCorrections(&spContext, Word, &Corrections, &userDictContext);
        SuggestionCount = 0;
        while (SuggestionCount < kMaxSuggestions && Suggestions[SuggestionCount]) ++SuggestionCount;
        HWND list = GetItemHandle(ID_SUGGESTIONS);
        ::SendMessageA(list, LB_RESETCONTENT, 0, 0);
        for (int i = 0; i < SuggestionCount; ++i)
            ::SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Suggestions[i]));
        if (SuggestionCount > 0) ::SendMessageA(list, LB_SETCURSEL, 0, 0);
        SetReplacement(SuggestionCount > 0 ? Suggestions[0] : "");
    }

    void ChangeCorrection() {
        HWND list = GetItemHandle(ID_SUGGESTIONS);
        LRESULT i = ::SendMessageA(list, LB_GETCURSEL, 0, 0);
        // The list box index is used directly in Suggestions, so the list has to keep the array's
        // order. A negative index means that nothing is selected.
        if (i < 0 || i >= SuggestionCount) return;
        SetReplacement(Suggestions[i]);
        ShowReplacementState();
    }

    void Replace() {
        const std::string with = Replacement();
        // The replacement is made in Buffer first. If it doesn't fit or the store is refused, the
        // old bytes come back and the dialog stays on the same word.
        char before[kBufferBytes];
        std::memcpy(before, Buffer, sizeof before);
        bool stored = false;
        if (NVReplaceInBuffer(Buffer, kBufferBytes, WordOffset, WordLength, with.c_str())) {
            SetMark(5);
            stored = SCPutTextBlock(CurrentBlock, Buffer) == 1;
            SetMark(6);
        }
        if (!stored) {
            std::memcpy(Buffer, before, sizeof before);
            NVTextMessage(Handle, IDS_TEXT_NOT_CHANGED, kWarning);
            return;
        }
        Regen();
        // Goes on after the new text and the byte behind it: a 3-byte replacement at 10 continues
        // at 14. At the end of the text this is one past TextLength, which FindNextWord takes as
        // the end of the block.
        WordOffset += static_cast<int32_t>(with.size()) + 1;
        TextLength = static_cast<int32_t>(std::strlen(Buffer));
        GoOn();
    }

    // The text is left as it is; the check goes on at the first byte after the word.
    void Skip() {
        WordOffset += WordLength;
        GoOn();
    }

    void Learn() {
        // A result other than 0 is only printed; the check moves on past the word either way.
        if (short r = gSpeller.AddUserWord(&userDictContext, Word, 0, 1, 0)) Printf("AddUserWord [%s]: %d", Word, r);
        Skip();
    }

    void Check() {
        // SetupAltsList puts the first suggestion into the field, so the user's own text is saved
        // before it and set again after it.
        const std::string kept = Replacement();
        SetupAltsList();
        ShowContext();
        SetItemCurrData(ITEM_WORD, Word, sizeof Word);
        SetReplacement(kept.c_str());
        ShowReplacementState();
    }

    // To the next misspelled word, or the dialog closes when there is none.
    void GoOn() {
        if (!FindNextWord()) {
            // Closing with IDCANCEL makes the dialog's result differ from IDOK, which is what
            // brings up the closing message in CheckSpelling.
            CloseWindow(IDCANCEL);
            return;
        }
        // WordOffset and WordLength are new by now. Word has to be copied before SetupAltsList
        // asks for its suggestions, and the button state comes last because it depends on the
        // replacement set there.
        CopyWord(Word, Buffer, WordOffset, WordLength);
        SetItemCurrData(ITEM_WORD, Word, sizeof Word);
        SetupAltsList();
        ShowContext();
        ShowReplacementState();
    }

    // Looks through the rest of the current block, then through the later blocks from their start;
    // it never goes back. The block number and the offsets change only on a hit, but Buffer is
    // overwritten by each block read, so after false it may no longer match them.
    bool FindNextWord() {
        int offset = 0, length = 0;
        if (WordOffset < TextLength && FindMisspelling(Buffer, WordOffset, &offset, &length)) {
            WordOffset = offset;
            WordLength = length;
            return true;
        }
        for (int block = CurrentBlock + 1; block < BlockCount; ++block) {
            if (!SCGetTextBlock(block, Buffer, kBufferBytes)) continue;
            if (FindMisspelling(Buffer, 0, &offset, &length)) {
                CurrentBlock = static_cast<short>(block);
                TextLength = static_cast<int32_t>(std::strlen(Buffer));
                WordOffset = offset;
                WordLength = length;
                return true;
            }
        }
        return false;
    }

    short BlockCount;
    short CurrentBlock;
    short SuggestionCount = 0;
    int32_t WordOffset;
    int32_t WordLength;
    int32_t TextLength = 0;
    char Word[kWordBytes] = "";
    char* Buffer;
    char* Suggestions[kMaxSuggestions + 1] = {};
    NVSpellCorrections Corrections{};
    bool ReplacementPresent = false;
};

// Finds the first misspelled word without a dialog, then hands the rest of the check to one. Each
// early return gives back just what has been opened so far: the text blocks, then the library,
// then the speller. The status stays FS_CANCELLED if there is no text, library or dictionary.
int CheckSpelling(FuncStatus* fs, void* record, bool wholeDrawing) {
    if (record) static_cast<unsigned char*>(record)[4] = wholeDrawing ? 1 : 0;
    if (fs) fs->status = FS_CANCELLED;
    const HWND owner = CurrentEnvOrEmpty().docWindow;
    // The first argument chooses the texts: 0 for the whole drawing, 1 for the selection.
    const int blocks = SCInitTextBlock(wholeDrawing ? 0 : 1, 1);
    if (blocks <= 0) {
        NVTextMessage(owner, IDS_SPELL_NO_TEXT, kWarning);
        SCTerminate();
        return 0;
    }
    if (!LoadSpellLib()) {
        NVTextMessage(owner, IDS_SPELL_UNAVAILABLE, kWarning);
        SCTerminate();
        return 0;
    }
    if (OpenSpeller(gGlobalEnv->userDictPath, gGlobalEnv->mainDictPath, -1) != 0) {
        NVTextMessage(owner, IDS_SPELL_NO_DICTIONARY, kWarning);
        SCTerminate();
        FreeSpellLib();
        return 0;
    }
    AnimateWaitCursor(0);
    gSpeller.SetSpellerAccess(&spContext, 768);
    HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, kBufferBytes);
    char* buffer = memory ? static_cast<char*>(::GlobalLock(memory)) : nullptr;
    // The speller is closed before its library is freed, since closing it still needs the library.
    // The memory comes last and copes with a failed allocation or lock.
    auto release = [&] {
        CloseSpeller();
        SCTerminate();
        FreeSpellLib();
        if (buffer) ::GlobalUnlock(memory);
        if (memory) ::GlobalFree(memory);
    };
    if (!buffer) {
        AnimateWaitCursor(2);
        if (fs) fs->status = FS_DONE;
        release();
        return 0;
    }
    for (int block = 0; block < blocks; ++block) {
        AnimateWaitCursor(1);
        int offset = 0, length = 0;
        if (!SCGetTextBlock(block, buffer, kBufferBytes) || !FindMisspelling(buffer, 0, &offset, &length)) continue;
        // The wait cursor ends before the dialog opens and takes input.
        AnimateWaitCursor(2);
        char word[kWordBytes], replacement[256] = "";
        CopyWord(word, buffer, offset, length);
        ItemDataInfo items[ITEM_COUNT];
        SetItemDataInfo(&items[ITEM_WORD], NV_ITEM_VALUE, NV_DATA_TEXT, word, sizeof word);
        SetItemDataInfo(&items[ITEM_REPLACEMENT], NV_ITEM_VALUE, NV_DATA_TEXT, replacement, sizeof replacement);
        int result = -1;
        {
            // The dialog works in this function's buffer, word and replacement, so the braces end
            // it before release frees the buffer.
            TNVSpellingDialog dialog(TWindow::FromHandle(owner), items, static_cast<short>(blocks),
                                     static_cast<short>(block), offset, length, buffer);
            if (TModule* module = GetResModule()) result = module->ExecDialog(&dialog);
        }
        if (result != IDOK) NVTextMessage(owner, IDS_SPELL_ENDED, MB_OK | MB_ICONINFORMATION);
        release();
        if (fs) fs->status = FS_DONE;
        // Returns after one dialog, because the dialog itself has gone through the later blocks.
        return 1;
    }
    // Reached only when no block that could be read held a misspelled word; the dialog has then
    // never been opened.
    AnimateWaitCursor(2);
    NVTextMessage(owner, IDS_SPELL_ALL_CORRECT, MB_OK | MB_ICONINFORMATION);
    if (fs) fs->status = FS_DONE;
    release();
    return 1;
}

}  // namespace

short HDH_CheckSelectedSpelling(void*) {
    Printf("HDH_CheckSelectedSpelling");
    return 1;
}

short HDH_CheckDocumentSpelling(void*) {
    Printf("HDH_CheckDocumentSpelling");
    return 1;
}

// Both commands share one course and differ only in the flag, which selects the texts and is also
// written to byte 4 of the record.
int HF_CheckSelectedSpelling(FuncStatus* status, void* record) { return CheckSpelling(status, record, false); }
int HF_CheckDocumentSpelling(FuncStatus* status, void* record) { return CheckSpelling(status, record, true); }
