// Bitmap templates kept with drawings and saved as raster files: reopened drawings get their
// pictures back (the ones that cannot be read are named once), Save Bitmap As picks the template and
// the format, JPEG asks its compression, and the display commands leave paint mode alone.
#include "documents/tests/docfixture.h"

#include "documents/formatcodes.h"
#include "documents/templatesave.h"
#include "engine/tiffimgs/tiffimgs.h"
#include "tests/support/imagefixture.h"

namespace {

using nvtest::DocFixture;

// A w x h picture of one colour at 10 dpi, written as a file of the format.
void WritePicture(const std::string& path, int w, int h, uint8_t red, int format) {
    tagNewImageRecord* r = nvtest::MakeImageRecord(w, h, 24, 10, [red](int, int) { return uint32_t{red} << 16; });
    ASSERT_EQ(NVIMG_WriteFile(r, path.c_str(), format, 90), NVIMG_SUCCESS);
    DisposeImageRecord(r);
}

// Places a picture file as a template of the current drawing, as the open command leaves it.
int32_t Place(const std::string& path, double x, double y) {
    tagNewImageRecord* image = CreateImageRecord();
    EXPECT_EQ(OpenAnyImage(nullptr, path.c_str(), image, 0, 1, 0), 1);
    LinkImageRecord(image);
    int32_t e = 0;
    EXPECT_EQ(StoreImage(x + image->width / 2, y + image->height / 2, image->width / 2, image->height / 2, 1.0,
                         image->id, CurrentEnv()->workListHead, &e, image->fileName),
              0);
    return e;
}

int Pixels(const std::string& path) {
    NVImgInfo info;
    return NVIMG_L_FileInfo(path.c_str(), &info) == NVIMG_SUCCESS ? static_cast<int>(info.width * info.height) : -1;
}

class TemplateFiles : public DocFixture {
protected:
    // A new empty drawing, its page accepted.
    TNVDocWindow* NewEmpty() {
        nvtest::DialogUser user;
        user.Then("Page Size", [](HWND d) { nvtest::Press(d, IDOK); });
        TNVDocWindow* doc = client->SetupDoc("Untitle1.NV", 1, 0);
        nvtest::Pump();
        return doc;
    }
};

TEST_F(TemplateFiles, AReopenedDrawingGetsItsPicturesBackAndNamesTheFilesItCannotRead) {
    std::string a = Path("a.png"), b = Path("b.bmp"), drawing = Path("sign.NV");
    WritePicture(a, 20, 10, 255, NVIMG_FILE_PNG);
    WritePicture(b, 30, 10, 128, NVIMG_FILE_BMP);
    ASSERT_NE(NewDrawing(), nullptr);  // it holds a template too (logo.tif, id 42), whose file goes
    CurrentEnv()->templateShown = 2;
    Place(a, 1, 1);
    Place(b, 5, 1);
    // Two placed images that came in under one identifier (as a merge can bring them).
    DrawingDatabase* db = NVGetCurrentDrawing();
    for (int32_t e = kFirstFreeEntity; e < db->EntryCount(); ++e)
        if (const auto* im = db->IsLive(e) ? std::get_if<ImageData>(db->Data(e)) : nullptr) {
            ImageData same = *im;
            same.imageId = 7;
            db->ReplaceData(e, same);
        }
    ASSERT_EQ(SaveUnder(drawing), FS_DONE);
    ASSERT_TRUE(::DeleteFileA(Picture().c_str()));
    NVMessageRecorder messages;
    ASSERT_NE(Open(drawing), nullptr);
    ASSERT_EQ(messages.Seen.size(), 1u);
    EXPECT_NE(messages.Seen[0].text.find("logo.tif"), std::string::npos) << messages.Seen[0].text;
    // Both pictures are back, each under an identifier of its own that its entity carries.
    int records = 0;
    db = NVGetCurrentDrawing();
    for (int32_t e = kFirstFreeEntity; e < db->EntryCount(); ++e) {
        const auto* im = db->IsLive(e) ? std::get_if<ImageData>(db->Data(e)) : nullptr;
        if (!im || im->fileName.find("logo.tif") != std::string::npos) continue;
        tagNewImageRecord* r = GetImagePtrByImageID(im->imageId);
        ASSERT_NE(r, nullptr) << im->fileName;
        EXPECT_EQ(im->fileName, r->fileName);
        EXPECT_EQ(r->rect.right, im->fileName == a ? 20 : 30);
        ++records;
    }
    EXPECT_EQ(records, 2);
    EXPECT_NE(GetImagePtrByImageID(7), nullptr);
}

TEST_F(TemplateFiles, SaveBitmapAsSavesTheLastTemplateOrTheSelectedOneInTheChosenFormat) {
    std::string a = Path("first.png"), b = Path("second.png");
    WritePicture(a, 20, 10, 255, NVIMG_FILE_PNG);
    WritePicture(b, 30, 10, 128, NVIMG_FILE_PNG);
    ASSERT_NE(NewEmpty(), nullptr);
    CurrentEnv()->templateShown = 2;
    int32_t first = Place(a, 1, 1);
    Place(b, 5, 1);
    std::string out1 = Path("out1.tif"), out2 = Path("out2.jpg");
    {
        nvtest::DialogUser user;
        user.Then("Save Bitmap Template", [&](HWND d) {
            nvtest::TypeName(d, out1);
            nvtest::Press(d, IDOK);
        });
        EXPECT_EQ(Run(HF_SaveTemplateAs), FS_DONE);
        EXPECT_EQ(user.Left(), 0u);
    }
    EXPECT_EQ(Pixels(out1), 300);  // none selected: the last one
    EXPECT_EQ(CurrentEnv()->modified, 1);
    // The selected one, as JPEG: the warning, then the compression, typed beyond the scale.
    InsertSelectStack(first);
    gPrefs->lastTemplateType = kRasJPEG;
    NVMessageRecorder messages;
    {
        nvtest::DialogUser user;
        user.Then("Save Bitmap Template", [&](HWND d) {
            nvtest::TypeName(d, out2);
            nvtest::Press(d, IDOK);
        });
        user.Then("JPEG Compression", [](HWND d) {
            EXPECT_EQ(nvtest::Text(d, 100), "25");
            EXPECT_EQ(::GetScrollPos(::GetDlgItem(d, 800), SB_CTL), 25);
            // The bar moved by a page sets the value; a value typed beyond the scale is set back.
            ::SendMessageA(d, WM_HSCROLL, SB_PAGERIGHT, reinterpret_cast<LPARAM>(::GetDlgItem(d, 800)));
            EXPECT_EQ(nvtest::Text(d, 100), "35");
            nvtest::SetText(d, 100, "250");
            EXPECT_EQ(nvtest::Text(d, 100), "100");
            EXPECT_EQ(::GetScrollPos(::GetDlgItem(d, 800), SB_CTL), 100);
            nvtest::SetText(d, 100, "-4");
            EXPECT_EQ(nvtest::Text(d, 100), "0");
            nvtest::SetText(d, 100, "100");
            nvtest::Press(d, IDOK);
        });
        EXPECT_EQ(Run(HF_SaveTemplateAs), FS_DONE);
        EXPECT_EQ(user.Left(), 0u);
    }
    NVImgInfo info;
    ASSERT_EQ(NVIMG_L_FileInfo(out2.c_str(), &info), NVIMG_SUCCESS);
    EXPECT_EQ(info.format, NVImgFormat::JPEG);
    EXPECT_EQ(info.width, 20u);
    EXPECT_STREQ(GetImagePtrByImageID(1)->fileName, out2.c_str());
    // Hidden templates are not saved.
    CurrentEnv()->templateShown = 0;
    EXPECT_EQ(Run(HF_SaveTemplateAs), FS_CANCELLED);
}

TEST_F(TemplateFiles, DisplayCommandsChangeNothingInPaintMode) {
    ASSERT_NE(NewEmpty(), nullptr);
    LocalEnv* env = CurrentEnv();
    env->templateShown = 2;
    env->mode = DOC_MODE_PAINT;
    unsigned char record[16] = {};
    record[6] = 2;  // hide
    EXPECT_EQ(Run(HF_ToggleTemplate, record), FS_DONE);
    EXPECT_EQ(env->templateShown, 2);
    env->mode = DOC_MODE_DRAW;
    EXPECT_EQ(Run(HF_ToggleTemplate, record), FS_DONE);
    EXPECT_EQ(env->templateShown, 0);
    record[6] = 1;
    Run(HF_ToggleTemplate, record);
    EXPECT_EQ(env->templateShown, 1);
}

TEST(TemplateFormats, CodesQualitiesAndWorkingFiles) {
    struct { short code; int format; } codes[] = {{kRasTIFF, NVIMG_FILE_TIFF}, {kRasPCX, NVIMG_FILE_PCX},
                                                 {kRasPICT, NVIMG_FILE_PICT}, {kRasGIF, NVIMG_FILE_GIF},
                                                 {kRasJPEG, NVIMG_FILE_JPEG}, {kRasTARGA, NVIMG_FILE_TARGA},
                                                 {kRasPNG, NVIMG_FILE_PNG}, {kRasBMP, NVIMG_FILE_BMP},
                                                 {kRasWMF, NVIMG_FILE_BMP}};
    for (auto c : codes) EXPECT_EQ(TemplateLibraryFormat(c.code), c.format) << c.code;
    EXPECT_EQ(JpegQualityOf(0), 100);
    EXPECT_EQ(JpegQualityOf(25), 75);
    EXPECT_EQ(JpegQualityOf(100), 0);
    EXPECT_EQ(JpegQualityOf(250), 0);
    EXPECT_EQ(IsWorkingFileName("C:\\Temp\\_nv12.tmp"), 1);
    EXPECT_EQ(IsWorkingFileName("_nvscan.tif"), 1);
    EXPECT_EQ(IsWorkingFileName("C:\\_nv\\scan.tif"), 0);  // the folder's name does not count
    EXPECT_EQ(IsWorkingFileName(nullptr), 0);
}

}  // namespace
