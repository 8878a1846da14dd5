// The current document's placed images: its list of image records and what opens them.
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/resources/resids.h"
#include "engine/tiffimgs/tiffimgs.h"

namespace {

// Without a current environment the list counts as empty, so the searches below find nothing.
tagNewImageRecord* Head() {
    LocalEnv* env = CurrentEnv();
    return env ? env->templateList : nullptr;
}

bool IdTaken(int32_t id, const tagNewImageRecord* except) {
    for (const tagNewImageRecord* r = Head(); r; r = r->next)
        if (r != except && r->id == id) return true;
    return false;
}

}  // namespace

// Zero stands for no image; linking a record gives it a positive id if it has none.
int32_t GetImageIDByImagePtr(const tagNewImageRecord* image) { return image ? image->id : 0; }

tagNewImageRecord* GetImagePtrByImageID(int32_t id) {
    if (id <= 0) return nullptr;
    for (tagNewImageRecord* r = Head(); r; r = r->next)
        if (r->id == id) return r;
    return nullptr;
}

// Appends the record, so the list keeps the order of linking. A record already in the list is left
// as it is and counts as success. The record is not changed when 0 is returned.
int LinkImageRecord(tagNewImageRecord* image) {
    LocalEnv* env = CurrentEnv();
    if (!env || !image) return 0;
    int32_t most = 0;
    // Points at the link to be written, the list head or the last record's next, so an empty list
    // needs no case of its own.
    tagNewImageRecord** end = &env->templateList;
    for (tagNewImageRecord* r = env->templateList; r; r = r->next) {
        if (r == image) return 1;
        most = std::max(most, r->id);
        end = &r->next;
    }
    // A free positive id is kept. With 2 and 5 in the list, a record asking for 3 keeps it, while
    // one asking for 5 or 0 gets 6.
    if (image->id <= 0 || IdTaken(image->id, image)) image->id = most + 1;
    image->next = nullptr;
    *end = image;
    return 1;
}

// Takes the record out without freeing it.
void UnlinkImageRecord(tagNewImageRecord* image) {
    LocalEnv* env = CurrentEnv();
    if (!env || !image) return;
    // Walking the links rather than the records lets the first one be removed like the others.
    for (tagNewImageRecord** at = &env->templateList; *at; at = &(*at)->next) {
        if (*at == image) {
            *at = image->next;
            break;
        }
    }
    image->next = nullptr;
    // The current image must not point at a removed record; it moves to the first one left, or to
    // null.
    if (env->currentImage == image) env->currentImage = env->templateList;
}

void UnlinkAndDisposeImageRecord(tagNewImageRecord* image) {
    // Unlinking reads and writes the record, so it must come before the disposal.
    UnlinkImageRecord(image);
    DisposeImageRecord(image);
}

void DisposeAllImageRecords() {
    LocalEnv* env = CurrentEnv();
    if (!env) return;
    tagNewImageRecord* r = env->templateList;
    // The list is detached first, so the environment holds no pointer to a record being freed.
    env->templateList = nullptr;
    env->currentImage = nullptr;
    while (r) {
        tagNewImageRecord* next = r->next;
        DisposeImageRecord(r);
        r = next;
    }
}

// Fills a record the caller supplies; it is neither linked nor disposed of here, even when reading
// fails.
int OpenAnyImage(HDC*, const char* path, tagNewImageRecord* image, int, int report, int) {
    NVIMG_InstallDrawHook();
    int status = NVIMG_ReadFile(path, image);
    if (status == NVIMG_SUCCESS) return 1;
    if (report) ShowStatusMsg(status);
    return 0;
}

// Gives each live image entity a record and returns how many could not be read.
int LoadPlacedImages(int report) {
    DrawingDatabase* db = NVGetCurrentDrawing();
    if (!db || !CurrentEnv()) return 0;
    NVIMG_InstallDrawHook();
    std::string missing;
    int failed = 0;
    for (int32_t e = kFirstFreeEntity; e < db->EntryCount(); ++e) {
        if (!db->IsLive(e) || db->Entry(e).type != kEntImage) continue;
        const auto* placed = std::get_if<ImageData>(db->Data(e));
        if (!placed) continue;
        const tagNewImageRecord* has = GetImagePtrByImageID(placed->imageId);
        // Entities with the same id and file name share one record, and an entity without a name
        // accepts any record with its id.
        if (has && (placed->fileName.empty() || placed->fileName == has->fileName)) continue;
        tagNewImageRecord* image = placed->fileName.empty() ? nullptr : CreateImageRecord();
        if (!image || NVIMG_ReadFile(placed->fileName.c_str(), image) != NVIMG_SUCCESS) {
            DisposeImageRecord(image);
            ++failed;
            // Only the first ten names are listed, though all failures are counted.
            if (failed <= 10) missing += "\n" + (placed->fileName.empty() ? std::string("?") : placed->fileName);
            continue;
        }
        // The record takes the place and size the entity was given.
        image->id = has ? 0 : placed->imageId;
        // The entity holds its centre and half sizes: cx 10 and hw 4 give left 6 and width 8. The
        // top is cy plus hh, as y grows upwards.
        image->left = placed->cx - placed->hw;
        image->top = placed->cy + placed->hh;
        image->width = 2 * placed->hw;
        image->height = 2 * placed->hh;
        LinkImageRecord(image);
        // Linking may have chosen another id, as when the wanted one belongs to a different file.
        // The entity must then be given the new id, or it would refer to the wrong record.
        if (image->id != placed->imageId) {
            ImageData renamed = *placed;
            renamed.imageId = image->id;
            db->ReplaceData(e, renamed);
        }
    }
    if (failed && report) {
        char text[512] = "";
        GetResString(IDS_IMAGES_NOT_READ, text, sizeof text);
        std::string all = std::string(text) + missing;
        if (failed > 10) all += "\n...";
        NVMessageBox(all.c_str(), MB_OK | MB_ICONWARNING);
    }
    return failed;
}
