// Saving bitmap templates as raster files: the command that saves one, the writer the drawing save
// also uses for each template that must be saved first, and the JPEG compression question.
#include "documents/templatesave.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "commands/handlers.h"
#include "documents/filedialogs.h"
#include "documents/formatcodes.h"
#include "engine/common/common.h"
#include "engine/resources/resids.h"
#include "engine/tiffimgs/tiffimgs.h"
#include "framework/module.h"

namespace {

// The command's template: the last placed image of the drawing layers, or with several there the
// first selected one.
tagNewImageRecord* ChooseTemplate() {
    // An entity index of 0 stands for "none" in both last and chosen. Only images directly in a
    // layer's own chain are counted, and with a single one the selection is not consulted.
    DrawingDatabase* db = NVGetCurrentDrawing();
    if (!db) return nullptr;
    int32_t last = 0, count = 0;
    db->ForEachInChain(kHeadDrawing, [&](int32_t layer) {
        if (db->Entry(layer).type == kEntLayer)
            db->ForEachInChain(db->Entry(layer).ownChain, [&](int32_t e) {
                if (db->Entry(e).type == kEntImage) last = e, ++count;
                return true;
            });
        return true;
    });
    if (count > 1) {
        int32_t chosen = 0;
        // The traversal runs over the whole selection; testing chosen first keeps the first hit.
        // If no template is selected, last still names the last image found.
        TraverseSelectStack([&](int32_t e) {
            if (!chosen && IsTemplateObject(e)) chosen = e;
        });
        if (chosen) last = chosen;
    }
    const auto* placed = last ? std::get_if<ImageData>(db->Data(last)) : nullptr;
    return placed ? GetImagePtrByImageID(placed->imageId) : nullptr;
}

HWND DocWindow() { return CurrentEnvOrEmpty().docWindow; }

// Only a backslash separates folders here: "C:\art\logo.bmp" gives "logo.bmp", and a path without
// one comes back whole. The path must not be null.
std::string FileNamePart(const char* path) {
    const char* slash = std::strrchr(path, '\\');
    return slash ? slash + 1 : path;
}

}  // namespace

// Looks at the file name alone and minds case: "C:\tmp\_nv12.tmp" gives 1, "C:\_nv\a.bmp" gives 0.
int IsWorkingFileName(const char* path) {
    if (!path) return 0;
    return std::strncmp(FileNamePart(path).c_str(), "_nv", 3) == 0 ? 1 : 0;
}

// Codes without a case of their own fall to BMP, so an unknown code still yields a format to
// write.
int TemplateLibraryFormat(short rasterCode) {
    switch (rasterCode) {
        case kRasTIFF: return NVIMG_FILE_TIFF;
        case kRasPCX: return NVIMG_FILE_PCX;
        case kRasPICT: return NVIMG_FILE_PICT;
        case kRasGIF: return NVIMG_FILE_GIF;
        case kRasJPEG: return NVIMG_FILE_JPEG;
        case kRasTARGA: return NVIMG_FILE_TARGA;
        case kRasPNG: return NVIMG_FILE_PNG;
        default: return NVIMG_FILE_BMP;
    }
}

// Compression and quality run in opposite directions: 25 gives 75, while 130 is first cut to 100
// and gives 0.
int JpegQualityOf(int compression) { return 100 - std::clamp(compression, 0, 100); }

namespace {

// The compression value (item 0) with a scroll bar beside it that follows it both ways; a value
// typed beyond the scale is set to its nearest end.
class TNVJPEGCompressDialog : public TNVGenericDialog {
public:
    TNVJPEGCompressDialog(TWindow* parent, ItemDataInfo* item)
        : TNVGenericDialog(parent, IDD_JPEG_COMPRESSION, GetUnitType(), 0, item, 1, GetResModule()),
          Bar(new TNVScrollBar(this, 800)) {}
    ~TNVJPEGCompressDialog() override { delete Bar; }
    const char* GetClassName() const override { return "TNVGetJPEGCompressOption"; }

protected:
    void SetupWindow() override {
        TNVGenericDialog::SetupWindow();
        // The base class has to set up the window first, because the bar is created as its child
        // and takes its position from the item's value.
        Bar->Create();
        Bar->SetRange(0, 100);
        Bar->SetPosition(Value());
    }
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override {
        // Scroll messages from anything other than this bar go on to the base class.
        if ((msg == WM_HSCROLL || msg == WM_VSCROLL) && Bar->IsFrom(lp)) {
            Bar->Scrolled(LOWORD(wp));
            return TRUE;
        }
        return TNVGenericDialog::WindowProc(msg, wp, lp);
    }
    LRESULT WMChildResponse(WPARAM index, LPARAM controlClass) override {
        // The base class handles the response first, so that Value() below reads what the item
        // holds after the change.
        LRESULT result = TNVGenericDialog::WMChildResponse(index, controlClass);
        if (controlClass == NV_ID_VALUE) {
            // A typed 130 becomes 100: it is written back to the item and the bar moves to its
            // end. A value within the scale is not rewritten, only the bar follows.
            short typed = Value(), v = static_cast<short>(std::clamp<int>(typed, 0, 100));
            if (v != typed) SetItemCurrData(0, &v, sizeof v);
            Bar->SetPosition(v);
        } else if (controlClass == NV_ID_SCROLLBAR) {
            short v = static_cast<short>(Bar->GetPosition());
            SetItemCurrData(0, &v, sizeof v);
        }
        return result;
    }

private:
    short Value() {
        short v = 0;
        GetItemCurrData(0, &v, sizeof v);
        return v;
    }
    TNVScrollBar* Bar;
};

}  // namespace

int TNVGetJPEGCompressOption(HWND, short* compression) {
    if (!compression) return 0;
    ItemDataInfo item;
    SetItemDataInfo(&item, NV_ITEM_VALUE, NV_DATA_WHOLE, compression, sizeof *compression);
    TNVJPEGCompressDialog dialog(TWindow::FromHandle(CurrentEnvOrEmpty().docWindow), &item);
    TModule* module = GetResModule();
    if (!module || module->ExecDialog(&dialog) != IDOK) return 0;
    // Reached only after OK, so a cancelled dialog does not get this far. The value is clamped
    // once more, which keeps the result within 0 to 100 whatever the item holds.
    GetItemData(&item, compression, sizeof *compression);
    *compression = static_cast<short>(std::clamp<int>(*compression, 0, 100));
    return 1;
}

// Writes env->currentImage, not an image passed in, so callers have to set that field first. Image
// record and drawing are changed only after the file has been written.
int SaveTemplate(char* path, short rasterCode) {
    LocalEnv* env = CurrentEnv();
    tagNewImageRecord* image = env ? env->currentImage : nullptr;
    if (!path || !image) {
        ShowStatusMsg(-1);
        return 0;
    }
    int quality = 75;
    if (rasterCode == kRasJPEG) {
        short compression = 25;
        // A cancelled question ends the save without a message, before any file is touched.
        if (!TNVGetJPEGCompressOption(DocWindow(), &compression)) return 0;
        quality = JpegQualityOf(compression);
    }
    const int format = TemplateLibraryFormat(rasterCode);
    if (!NVIMG_CanWrite(format)) {
        ShowStatusMsg(NVIMG_ERR_NO_WRITER);
        return 0;
    }
    if (!image->dib) {
        ShowStatusMsg(-2);
        return 0;
    }
    char text[256] = "";
    GetResString(8204, text, sizeof text);
    std::string label = text;
    // The name is put in by replacing the text, not by a printf call, so a percent sign in a file
    // name does no harm.
    if (size_t at = label.find("%s"); at != std::string::npos) label.replace(at, 2, FileNamePart(path));
    AnimateWaitCursor(0);
    InitProgressBar(DocWindow(), "0%", "100%", label.c_str());
    SetProgressBar(50);
    int status = NVIMG_WriteFile(image, path, format, quality);
    SetProgressBar(100);
    ReleaseProgressBar();
    AnimateWaitCursor(2);
    if (status != NVIMG_SUCCESS) {
        ShowStatusMsg(status);
        ::MessageBeep(MB_ICONHAND);
        return 0;
    }
    // SaveChangedTemplates picks images by this flag, so it may be cleared only once the pixels
    // are in a file.
    image->flags &= ~NV_IMAGE_EDITED;
    image->savedFormat = rasterCode;
    std::snprintf(image->fileName, sizeof image->fileName, "%s", path);
    // The drawing names the saved file for its template from now on.
    DrawingDatabase* db = NVGetCurrentDrawing();
    // Several entries can place the same image, so the whole table is searched by image id. Each
    // hit is changed through a copy and ReplaceData; entries that already have the name are left
    // alone.
    for (int32_t e = kFirstFreeEntity; db && e < db->EntryCount(); ++e) {
        const auto* placed = db->IsLive(e) ? std::get_if<ImageData>(db->Data(e)) : nullptr;
        if (placed && placed->imageId == image->id && placed->fileName != image->fileName) {
            ImageData renamed = *placed;
            renamed.fileName = image->fileName;
            db->ReplaceData(e, renamed);
        }
    }
    return 1;
}

int HF_SaveTemplateAs(FuncStatus* status, void*) {
    if (status) status->status = FS_CANCELLED;
    LocalEnv* env = CurrentEnv();
    if (!env || !env->templateShown) return 0;
    // Must come before ResetSelectStack below, since the choice among several images depends on
    // the selection.
    tagNewImageRecord* image = ChooseTemplate();
    if (!image) return 0;
    env->currentImage = image;
    short code = gPrefs ? gPrefs->lastTemplateType : 0;
    ClearAllAttentions();
    ResetSelectStack();
    NVSelectionChanged();
    char name[MAX_PATH];
    // A working file's name would mean nothing to the user, so "untitled" is offered in its place.
    std::snprintf(name, sizeof name, "%s", IsWorkingFileName(image->fileName) ? "untitled" : image->fileName);
    int preview = 0, asTemplate = 1, r = 0;
    if (env->viewWindow && SaveAsNorvaDoc(name, &code, &preview, &asTemplate)) {
        if (gPrefs) gPrefs->lastTemplateType = code;
        if (code > 34) {
            ShowPCMessage(7);
        } else {
            SetCommandText(82);
            r = SaveTemplate(name, code);
            SetCommandText(0);
            // The drawing's entries now name a different file, so the drawing itself needs saving
            // again.
            if (r) env->modified = 1;
        }
    }
    if (status) status->status = r ? FS_DONE : FS_CANCELLED;
    return r;
}

namespace {
bool Shown(const tagNewImageRecord* image) {
    DrawingDatabase* db = NVGetCurrentDrawing();
    for (int32_t e = kFirstFreeEntity; db && e < db->EntryCount(); ++e) {
        const auto* placed = db->IsLive(e) ? std::get_if<ImageData>(db->Data(e)) : nullptr;
        if (placed && placed->imageId == image->id) return true;
    }
    return false;
}
}  // namespace

int SaveChangedTemplates() {
    LocalEnv* env = CurrentEnv();
    if (!env) return 1;
    // SaveTemplate works on currentImage, so the loop points it at each image in turn and the
    // user's own is put back at the end.
    tagNewImageRecord* was = env->currentImage;
    for (tagNewImageRecord* image = env->templateList; image; image = image->next) {
        // Edited pixels, or pixels that live only in a working file, would be lost with the drawing.
        if (!(image->flags & NV_IMAGE_EDITED) && !IsWorkingFileName(image->fileName)) continue;
        // A record no placed object shows (the image as it was before paint mode) has nothing to keep.
        if (!Shown(image)) continue;
        char path[MAX_PATH] = "";
        short code = gPrefs ? gPrefs->lastTemplateType : 0;
        int stop = 0;
        // If the user declines, the image keeps its edited flag and name, so the next save asks
        // about it again.
        if (SaveAsTemplate(path, image, &code, &stop)) {
            if (gPrefs) gPrefs->lastTemplateType = code;
            env->currentImage = image;
            SaveTemplate(path, code);
        }
        // Stop is looked at after the save, so a template accepted in the same answer is still
        // written before the round ends. The result is 1 either way.
        if (stop) break;
    }
    env->currentImage = was;
    return 1;
}
