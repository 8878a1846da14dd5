// Break apart (1640): each selected text of lines becomes one text per line, each where its line
// stood. Join together (1641): the selected texts become one, each the next lines of the first.
#include "tools/text/breakjoin.h"
#include "commands/handlers.h"
#include "tools/text/textselection.h"
#include <algorithm>
#include <vector>

int MTEBreakApartText(StringInfo* info, StringInstance* chars, int32_t list, short line, int32_t* newEntity,
                      int* lastLine) {
    if (newEntity) *newEntity = 0;
    if (lastLine) *lastLine = 1;
    if (!info || !chars || !chars->chars) return 0;
    StringInstance piece{};
    if (!NewCharInfoHandle(&piece)) return 0;
    const CharInfo* c = chars->chars;
    int n = MTEStrLen(c);
    if (n < 1) {
        DisposeCharInfoHandle(&piece);
        return 0;
    }
    // Down the text's own frame: each break lowers the next line by the line spacing and its own
    // extra spacing, as the text is laid out.
    double v = 0;
    int s = 0, result = 0;
    for (int i = 0;; ++i) {
        int j = MTEGetNextCROrEnd(c, s, n);
        if (i == line) {
            StringInfo L = *info;
            TransformATMPoint(&L.x, &L.y, 0, v, info->x, info->y, info->transform);
            GetTextTransformMatrix(&L);
            bool worth = j - s > 1 || (j - s == 1 && c[s].code != ' ');
            for (int k = s; k < j && worth; ++k)
                if (!InsertCharInfoContent(&piece, k - s, &c[k])) worth = false;
            CharInfo end{};
            if (worth && InsertCharInfoContent(&piece, j - s, &end))
                result = StoreEntireString(&L, piece.chars, list, newEntity);
            if (j < n && lastLine) *lastLine = 0;
            break;
        }
        if (j >= n || j + 1 >= n) break;  // no line of that number (an ending break makes none)
        v -= info->lineSpacing + c[j].kerning;
        s = j + 1;
    }
    DisposeCharInfoHandle(&piece);
    return result;
}

int MTEMergeCharInfo(StringInfo* first, StringInstance* a, StringInfo* next, StringInstance* b) {
    if (!first || !a || !a->chars || !next || !b || !b->chars) return 0;
    int na = MTEStrLen(a->chars), nb = MTEStrLen(b->chars);
    if (nb < 1) return 1;
    double descent = 0, ascent = 0;
    GetMaxAscentDescent(first, a->chars, 0, na, nullptr, &descent);
    GetMaxAscentDescent(next, b->chars, 0, nb, &ascent, nullptr);
    const double fs = first->scale > 0 ? first->scale : 1.0, ns = next->scale > 0 ? next->scale : 1.0;
    // The lines meet: the next one's ascent touches the first one's descent.
    CharInfo br = na > 0 ? a->chars[0] : b->chars[0];
    br.code = 13;
    br.doubleByte = 0;
    br.kerning = static_cast<float>((descent + ascent) / fs - first->lineSpacing);
    if (!InsertCharInfoContent(a, na, &br)) return 0;
    for (int k = 0; k < nb; ++k) {
        CharInfo c = b->chars[k];
        // Each letter keeps its size, and its kerning its length.
        if (!FEQ(first->scale, 0.0)) {
            c.sizeOffset = static_cast<float>((next->baseSize + c.sizeOffset) * ns / fs - first->baseSize);
            c.kerning = static_cast<float>(c.kerning * ns / fs);
        }
        if (!InsertCharInfoContent(a, na + 1 + k, &c)) return 0;
    }
    CharInfo end{};
    return InsertCharInfoContent(a, na + 1 + nb, &end);
}

int HF_BreakApart(FuncStatus* fs, void*) {
    if (!fs) return 0;
    fs->status = FS_CANCELLED;
    std::vector<int32_t> texts = SelectedEntities();
    if (texts.empty()) return 0;
    StringInstance chars{};
    if (!NewCharInfoHandle(&chars)) return 0;
    DrawingDatabase* db = NVGetCurrentDrawing();
    BeginSelectionUpdate();
    SetMark(5);
    std::vector<int32_t> selection;
    for (int32_t e : texts) {
        StringInfo info{};
        short count = 0;
        if (!IsLineText(e) || !ConvertToMTEFormat(e, &chars, &info, &count, nullptr)) continue;
        int32_t list = 0;
        GetEntityLayerHead(e, &list);
        // The lines' letters: a blank line gives no piece, a line with letters must give one.
        std::vector<bool> blank;
        for (int s = 0;;) {
            int j = MTEGetNextCROrEnd(chars.chars, s, count);
            blank.push_back(j - s < 1 || (j - s == 1 && chars.chars[s].code == ' '));
            if (j >= count) break;
            s = j + 1;
        }
        std::vector<int32_t> pieces;
        bool failed = false;
        int last = 0;
        for (short k = 0; !last && static_cast<size_t>(k) < blank.size(); ++k) {
            int32_t piece = 0;
            if (MTEBreakApartText(&info, &chars, list, k, &piece, &last) && piece) pieces.push_back(piece);
            else if (!blank[static_cast<size_t>(k)]) failed = true;
        }
        if (failed) {
            for (int32_t p : pieces) DeleteEntity(p);
            selection.push_back(e);
            continue;
        }
        // The lines stand where the text stood in the drawing order, top line first.
        int32_t after = e;
        for (int32_t p : pieces) {
            if (db->OwnerHead(p) == db->OwnerHead(e)) db->MoveAfter(p, after);
            after = p;
            selection.push_back(p);
        }
        int32_t parent = 0;
        GetEntityLayerHead(e, &parent);
        DeleteElement(e, parent, 1);
    }
    SetMark(6);
    DisposeCharInfoHandle(&chars);
    ResetSelectStack();
    for (int32_t p : selection) InsertSelectStack(p);
    if (LocalEnv* env = CurrentEnv()) env->selectionCount = GetSelectCount();
    EndSelectionUpdate();
    fs->status = FS_DONE;
    return 1;
}

int HF_JoinTogether(FuncStatus* fs, void*) {
    if (!fs) return 0;
    fs->status = FS_CANCELLED;
    std::vector<int32_t> texts = SelectedEntities();
    if (texts.empty() || std::any_of(texts.begin(), texts.end(), [](int32_t e) { return !IsLineText(e); })) return 0;
    StringInstance joined{};
    if (!NewCharInfoHandle(&joined)) return 0;
    BeginSelectionUpdate();
    SetMark(5);
    StringInfo first{};
    short count = 0;
    int32_t list = 0;
    bool all = ConvertToMTEFormat(texts[0], &joined, &first, &count, nullptr) != 0;
    if (all) GetEntityLayerHead(texts[0], &list);
    for (size_t i = 1; all && i < texts.size(); ++i) {
        StringInstance scratch{};
        if (!NewCharInfoHandle(&scratch)) {
            all = false;
            break;
        }
        StringInfo next{};
        short n = 0;
        // A text that cannot be opened, or a join that cannot grow, leaves every text as it was.
        all = ConvertToMTEFormat(texts[i], &scratch, &next, &n, nullptr) && MTEMergeCharInfo(&first, &joined, &next, &scratch);
        DisposeCharInfoHandle(&scratch);
    }
    int32_t made = 0;
    if (all && MTEStrLen(joined.chars) > 0 && list && StoreEntireString(&first, joined.chars, list, &made) && made) {
        DrawingDatabase* db = NVGetCurrentDrawing();
        if (db->OwnerHead(made) == db->OwnerHead(texts[0])) db->MoveAfter(made, texts[0]);
        for (int32_t e : texts) {
            int32_t parent = 0;
            GetEntityLayerHead(e, &parent);
            DeleteElement(e, parent, 1);
        }
        ResetSelectStack();
        InsertSelectStack(made);
        if (LocalEnv* env = CurrentEnv()) env->selectionCount = GetSelectCount();
    }
    SetMark(6);
    DisposeCharInfoHandle(&joined);
    EndSelectionUpdate();
    fs->status = FS_DONE;
    return 1;
}
