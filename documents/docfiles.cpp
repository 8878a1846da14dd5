// What the drawing file code needs of the program's documents (dochooks.h): the placement of a merged
// drawing with the mouse, the fills a loaded drawing brings for the document's working lists, and the
// highlights cleared before a save.
#include "documents/dochooks.h"
#include "documents/templatesave.h"
#include "engine/common/common.h"
#include "engine/edit2/edit2.h"
#include "patterns/patternfill.h"
#include "patterns/patternlib.h"
#include <string>

namespace {

// Fill definitions nest no deeper than the drawings the reader accepts.
constexpr int kMaxNameDepth = kMaxScriptNesting;

int PlaceBox(double pageX, double pageY, double boxWidth, double boxHeight, double* dropX, double* dropY) {
    short status = 0;
    double spare = 0.0;
    return PutBoxWithTab(&status, pageX, pageY, boxWidth, boxHeight, dropX, dropY, &spare);
}

// A fill definition's name: the first line of the first text among the entity and its members.
std::string FillName(const DrawingDatabase& db, int32_t entity, int depth) {
    if (const auto* text = std::get_if<TextData>(db.Data(entity))) {
        std::string name = text->text.substr(0, text->text.find_first_of("\r\n"));
        return name.substr(0, NV_FILL_NAME_MAX);
    }
    if (depth >= kMaxNameDepth || !db.Entry(entity).ownChain) return "";
    for (int32_t member : db.ChainMembers(db.Entry(entity).ownChain)) {
        std::string name = FillName(db, member, depth + 1);
        if (!name.empty()) return name;
    }
    return "";
}

// The gradients and stripes (list 12, a stripe by its fill kind) of the drawing just loaded go into
// the document's working lists, each name once; its patterns (list 11) into the document's pattern
// library (in place of entries of the same name) and its pattern menu. After a merge every pattern of
// the drawing is reloaded from that library, so that one name stands for one pattern; an opened
// drawing is the library's only source, so nothing would change.
void HarvestFills(int merge) {
    LocalEnv* env = CurrentEnv();
    const DrawingDatabase* db = NVGetCurrentDrawing();
    if (!env || !db) return;
    for (int32_t fill : db->ChainMembers(kHeadGradients)) {
        bool stripe = db->Entry(fill).fill == kFillStripe;
        NVAppendFillToList(stripe ? env->stripeFile : env->gradientFile,
                           stripe ? NV_FILL_LIST_STRIPES : NV_FILL_LIST_GRADIENTS, FillName(*db, fill, 0));
    }
    for (int32_t pattern : db->ChainMembers(kHeadPatterns)) {
        const PatternData* p = db->Pattern(pattern);
        if (!p || AppendPatternIntoFile(env->patternFile, *db, pattern) != 1) continue;
        AddNewPatternMenuItem(p->name.c_str());
        SetPatternMenuBitmap(p->name.c_str(), nullptr);
    }
    if (merge) UpdateNewPatternChangeToDataBase();
}

}  // namespace

void NVInstallDocFileHooks() {
    NVDocFileHooks hooks;
    hooks.placeBox = PlaceBox;
    hooks.harvestFills = HarvestFills;
    hooks.clearAttentions = ClearAllAttentions;
    hooks.saveChangedTemplates = SaveChangedTemplates;
    NVSetDocFileHooks(hooks);
}
