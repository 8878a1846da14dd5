#include "engine/edit2/textblocks.h"

#include <cstdio>
#include <string>
#include <variant>
#include <vector>

#include "engine/common/drawdb.h"
#include "engine/common/textentity.h"
#include "engine/edit2/formats.h"

namespace {

std::vector<int32_t> gBlocks;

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

const TextData* Block(const DrawingDatabase* db, int index) {
    if (!db || index < 0 || index >= static_cast<int>(gBlocks.size())) return nullptr;
    const EntityData* data = db->Data(gBlocks[static_cast<size_t>(index)]);
    return data ? std::get_if<TextData>(data) : nullptr;
}

}  // namespace

int SCInitTextBlock(int, int) {
    gBlocks.clear();
    const DrawingDatabase* db = NVGetCurrentDrawing();
    if (!db) return 0;
    for (int32_t layer : db->ChainMembers(kHeadDrawing))
        for (int32_t e : db->ChainMembers(db->Entry(layer).ownChain)) Collect(*db, e, 0);
    for (int32_t e : db->ChainMembers(kHeadCommon)) Collect(*db, e, 0);
    return static_cast<int>(gBlocks.size());
}

int SCGetTextBlock(int index, char* text, int size) {
    const TextData* t = Block(NVGetCurrentDrawing(), index);
    if (!t || !text || size <= 0) return 0;
    std::snprintf(text, static_cast<size_t>(size), "%s", t->text.c_str());
    return 1;
}

int SCPutTextBlock(int index, const char* text) {
    DrawingDatabase* db = NVGetCurrentDrawing();
    const TextData* t = Block(db, index);
    if (!t || !text) return 0;
    if (t->text == text) return 1;
    TextData changed = *t;
    changed.text = text;
    // The new letters look like the first of the old: its font, size and angle, without kerning.
    if (!t->chars.empty()) {
        TextCharAttr first = t->chars.front();
        first.doubleByte = 0;
        first.kerning = 0;
        changed.chars.assign(changed.text.size(), first);
    }
    // A text shown by its letters' outlines gets the outlines of its new letters.
    changed.outline.clear();
    if (!t->outline.empty()) NVOutlineOfText(changed, &changed.outline);
    return db->ReplaceData(gBlocks[static_cast<size_t>(index)], changed) == 0 ? 1 : 0;
}

void SCTerminate() { gBlocks.clear(); }
