/*
 * Numbers the texts of the current drawing, gives them out as plain bytes and takes them back
 * changed. SCInitTextBlock fills gBlocks with entity ids, and the index into that list is the
 * block number the other calls take, so it has to run first. Reading and writing both go through
 * Block, which checks the id against the drawing afresh, and OpenText, which holds the characters
 * for one call. A write stores a new entity and puts its id into the same slot, so block numbers
 * stay good.
 */
#include "engine/edit2/textblocks.h"

#include <algorithm>
#include <variant>
#include <vector>

#include "engine/common/common.h"

namespace {

std::vector<int32_t> gBlocks;

bool IsBreak(uint16_t code) { return code == 10 || code == 13; }

// An entity at depth 64 is still taken if it is a text, but a group there is not opened.
void Collect(const DrawingDatabase& db, int32_t entity, int depth) {
    const EntityData* data = db.Data(entity);
    if (data && std::holds_alternative<TextData>(*data)) {
        gBlocks.push_back(entity);
        return;
    }
    // Groups nest; a damaged drawing could nest them without end.
    if (db.Entry(entity).type == kEntGroup && depth < 64)
        for (int32_t m : db.ChainMembers(db.Entry(entity).ownChain)) Collect(db, m, depth + 1);
}

int32_t Block(int index) {
    if (index < 0 || index >= static_cast<int>(gBlocks.size())) return 0;
    const DrawingDatabase* db = NVGetCurrentDrawing();
    int32_t e = gBlocks[static_cast<size_t>(index)];
    return db && db->IsLive(e) && IsText(e) ? e : 0;
}

// A text entity's characters and settings, released on leaving.
struct OpenText {
    StringInstance chars{};
    StringInfo info{};
    int count = 0;
    bool ok = false;
    explicit OpenText(int32_t e) {
        short n = 0;
        ok = NewCharInfoHandle(&chars) && ConvertToMTEFormat(e, &chars, &info, &n, nullptr);
        count = ok ? MTEStrLen(chars.chars) : 0;
    }
    ~OpenText() { DisposeCharInfoHandle(&chars); }
    OpenText(const OpenText&) = delete;
    OpenText& operator=(const OpenText&) = delete;
};

}  // namespace

int SCInitTextBlock(int selectedOnly, int) {
    gBlocks.clear();
    const DrawingDatabase* db = NVGetCurrentDrawing();
    if (!db) return 0;
    if (selectedOnly) {
        for (int32_t e : db->Selection()) Collect(*db, e, 0);
    } else {
        // Entities sit one step down, in the chain each layer owns; the common chain further on
        // holds them directly.
        for (int32_t layer : db->ChainMembers(kHeadDrawing))
            for (int32_t e : db->ChainMembers(db->Entry(layer).ownChain)) Collect(*db, e, 0);
        for (int32_t e : db->ChainMembers(kHeadCommon)) Collect(*db, e, 0);
    }
    return static_cast<int>(gBlocks.size());
}

int SCGetTextBlock(int index, char* text, int size) {
    if (!text || size <= 0) return 0;
    text[0] = '\0';
    int32_t e = Block(index);
    if (!e) return 0;
    OpenText t(e);
    return t.ok && NVCharsToBuffer(t.chars.chars, 0, t.count, text, size, false) >= 0 ? 1 : 0;
}

int SCPutTextBlock(int index, const char* text) {
    int32_t e = Block(index);
    if (!e || !text) return 0;
    OpenText t(e);
    if (!t.ok) return 0;
    std::vector<uint16_t> codes;
    for (int pos = 0;;) {
        CharInfo c{};
        if (!MTEGetBufNextChar(text, &pos, &c, 1)) break;
        codes.push_back(c.code);
    }
    const CharInfo* old = t.chars.chars;
    const int n = t.count, m = static_cast<int>(codes.size());
    // What stays: the characters before and after the change.
    int head = 0;
    while (head < n && head < m && old[head].code == codes[static_cast<size_t>(head)]) ++head;
    // The tail stops short of the head so that no character counts twice: from "aa" to "a", head
    // is 1 and tail stays 0. From "cat" to "cart", head is 2 and tail 1, so only the "r" is new,
    // modelled on the "a".
    int tail = 0;
    while (tail < n - head && tail < m - head && old[n - 1 - tail].code == codes[static_cast<size_t>(m - 1 - tail)]) ++tail;
    if (head == n && head == m) return 1;

    std::vector<CharInfo> now(old, old + head);
    CharInfo model{};
    if (head < n - tail) model = old[head];
    else if (head > 0) model = old[head - 1];
    else if (n > 0) model = old[0];
    else MTECharInfoSetToCurrent(&model);
    for (int i = head; i < m - tail; ++i) {
        CharInfo c = model;
        NVSetCharCode(&c, codes[static_cast<size_t>(i)]);
        c.kerning = 0;
        now.push_back(c);
    }
    now.insert(now.end(), old + n - tail, old + n);
    now.push_back(CharInfo{});
    // The new characters, and the one before them that now meets another, take the font's kerning.
    for (int i = std::max(head - 1, 0); i < m - tail && i + 1 < m; ++i) {
        CharInfo& c = now[static_cast<size_t>(i)];
        if (IsBreak(c.code) || IsBreak(now[static_cast<size_t>(i) + 1].code)) continue;
        // The kept character before the change holds on to kerning it already has; its value is
        // replaced only when it is 0.
        if (i >= head || c.kerning == 0) c.kerning = NVPairKerning(&t.info, now.data(), i);
    }
    int32_t list = 0;
    GetEntityLayerHead(e, &list);
    int32_t stored = 0;
    // The old text is replaced only after the new one is stored, so a failure here leaves it as it
    // was.
    if (!StoreEntireString(&t.info, now.data(), list, &stored) || !stored) return 0;
    NVPutTextInPlaceOf(stored, e);
    gBlocks[static_cast<size_t>(index)] = stored;
    return 1;
}

void SCTerminate() { gBlocks.clear(); }
