// Paint mode on a placed black-and-white bitmap in a real document: entering it, the tools' pixels
// under scripted mouse input, undo, the selections, leaving it (the pixels stored, kept over a save
// and reopen), and the placed-image commands.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "commands/dispatch.h"
#include "documents/tests/docfixture.h"
#include "engine/common/common.h"
#include "engine/resources/cmdids.h"
#include "images/paintmode.h"
#include "images/paintselect.h"
#include "images/placedimages.h"
#include "tests/support/imagefixture.h"

namespace {

using Rows = std::vector<std::string>;

// A 10 by 10 pixel bitmap at 10 dpi placed with its top left at (1, 2): one inch square.
constexpr int kSize = 10;
constexpr double kLeft = 1.0, kTop = 2.0;

// The drawing point at the middle of a pixel.
double X(int px) { return kLeft + (px + 0.5) / kSize; }
double Y(int py) { return kTop - (py + 0.5) / kSize; }

class Painting : public nvtest::DocFixture {
protected:
    void SetUp() override {
        DocFixture::SetUp();
        nvtest::DialogUser user;
        user.Then("Page Size", [](HWND d) { nvtest::Press(d, IDOK); });
        doc = client->SetupDoc("Untitle1.NV", 1, 0);
        nvtest::Pump();
        ASSERT_NE(doc, nullptr);
        file = Path("mark.tif");
        // Ink in the left half of the top row and a dot at (5, 5).
        Place(file, {"#####.....", "..........", "..........", "..........", "..........", ".....#....",
                     "..........", "..........", "..........", ".........."},
              1, kLeft, kTop, &entity);
    }
    void TearDown() override {
        NVInstallInputScript(nullptr);
        DocFixture::TearDown();
    }

    // Writes the picture as a file, reads it back as a record and places it.
    tagNewImageRecord* Place(const std::string& path, const Rows& rows, int bits, double left, double top, int32_t* e) {
        tagNewImageRecord* r = nvtest::MakeImageRecord(kSize, kSize, bits, kSize, [&](int x, int y) {
            return rows[y][x] == '#' ? 0u : 0xFFFFFFu;
        });
        EXPECT_EQ(NVIMG_WriteFile(r, path.c_str(), NVIMG_FILE_TIFF, 0), NVIMG_SUCCESS);
        DisposeImageRecord(r);
        tagNewImageRecord* image = CreateImageRecord();
        EXPECT_EQ(NVIMG_ReadFile(path.c_str(), image), NVIMG_SUCCESS);
        LinkImageRecord(image);
        image->left = left, image->top = top;
        StoreImage(left + image->width / 2, top - image->height / 2, image->width / 2, image->height / 2,
                   image->unitsPerInch, image->id, Env().workListHead, e, path.c_str());
        Env().currentImage = image;
        return image;
    }
    LocalEnv& Env() { return *_gLocalEnv; }
    DrawingDatabase& Db() { return *NVGetCurrentDrawing(); }
    const ImageData* Placed() { return std::get_if<ImageData>(Db().Data(entity)); }

    Rows Pixels() {
        Rows out(kSize, std::string(kSize, '?'));
        NVPaintCanvas c;
        if (!NVIMG_BeginPaint(Env().currentImage, &c)) return {};
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) out[y][x] = c.Ink(x, y) ? '#' : '.';
        NVIMG_EndPaint(Env().currentImage, &c);
        return out;
    }
    void EnterPaintMode() {
        ResetSelectStack();
        InsertSelectStack(entity);
        EXPECT_EQ(Run(HF_PaintMode), FS_DONE);
        ASSERT_EQ(Env().mode, DOC_MODE_PAINT);
    }
    // Runs a tool on a script of mouse input; the status it ended with.
    int Tool(int (*command)(FuncStatus*, void*), NVInputScript script, int16_t width = 1) {
        unsigned char record[8] = {};
        std::memcpy(record + 4, &width, sizeof width);
        NVInstallInputScript(&script);
        int status = Run(command, record);
        NVInstallInputScript(nullptr);
        return status;
    }

    TNVDocWindow* doc = nullptr;
    std::string file;
    int32_t entity = 0;
};

TEST_F(Painting, PaintModeStartsOnlyOnOneSelectedBlackAndWhiteBitmap) {
    int32_t grey = 0, box = 0;
    Place(Path("grey.tif"), Rows(kSize, std::string(kSize, '.')), 8, 4, 2, &grey);
    StoreBox(6, 6, 1, 1, 0, 0, 0, Env().workListHead, &box);
    struct Case {
        std::vector<int32_t> selected;
        int message;
    } cases[] = {{{}, 6039}, {{box}, 6039}, {{entity, box}, 6139}, {{grey}, 12136}};
    for (const Case& k : cases) {
        NVMessageRecorder messages;
        ResetSelectStack();
        for (int32_t e : k.selected) InsertSelectStack(e);
        EXPECT_EQ(Run(HF_PaintMode), FS_DONE);
        ASSERT_EQ(messages.Seen.size(), 1u);
        EXPECT_EQ(messages.Seen[0].number, k.message);
        EXPECT_EQ(Env().mode, DOC_MODE_DRAW);
    }
    tagNewImageRecord* source = GetImagePtrByImageID(Placed()->imageId);
    // Outside paint mode the tools leave the current image alone: what they painted would never be kept.
    Env().currentImage = source;
    NVInputScript stroke;
    stroke.Click(X(1), Y(3)).Click(X(8), Y(3));
    EXPECT_EQ(Tool(HF_ImagePencil, stroke), FS_CANCELLED);
    EXPECT_EQ(Pixels()[3], "..........");
    EnterPaintMode();
    // The placed object shows an editable copy, which is the image the tools work on.
    EXPECT_NE(Env().currentImage, source);
    EXPECT_EQ(Placed()->imageId, Env().currentImage->id);
    EXPECT_STREQ(Env().currentImage->fileName, file.c_str());
    EXPECT_EQ(GetSelectCount(), 0u);
    EXPECT_EQ(Pixels()[0], "#####.....");
}

TEST_F(Painting, APencilStrokeIsUndoneAndStoredWhenPaintModeEnds) {
    EnterPaintMode();
    // Pressed on clear pixels the pencil draws ink, through every pixel between the mouse positions.
    NVInputScript stroke;
    stroke.Click(X(1), Y(3)).Move(X(8), Y(3)).Click(X(8), Y(4));
    EXPECT_EQ(Tool(HF_ImagePencil, stroke), FS_DONE);
    Rows painted = Pixels();
    EXPECT_EQ(painted[3], ".########.");
    EXPECT_EQ(painted[4], "........#.");
    // Pressed on ink it clears.
    NVInputScript clearing;
    clearing.Click(X(0), Y(0)).Click(X(6), Y(0));
    EXPECT_EQ(Tool(HF_ImagePencil, clearing), FS_DONE);
    EXPECT_EQ(Pixels()[0], "..........");
    // Undo (the Edit menu's, in paint mode) takes back the last stroke, and again puts it back.
    FuncStatus undo{};
    DispatchHFFunction(CMD_UNDO, &undo);
    EXPECT_EQ(undo.status, FS_DONE);
    EXPECT_EQ(Pixels(), painted);
    EXPECT_EQ(Run(HF_PaintUndo), FS_DONE);
    EXPECT_EQ(Pixels()[0], "..........");
    painted = Pixels();

    EXPECT_EQ(Run(HF_DrawMode), FS_DONE);
    EXPECT_EQ(Env().mode, DOC_MODE_DRAW);
    const std::string stored = Placed()->fileName;
    EXPECT_NE(stored, file);
    EXPECT_NE(stored.find("_nv"), std::string::npos);
    EXPECT_EQ(stored.substr(stored.size() - 4), ".tff");
    EXPECT_STREQ(Env().currentImage->firstFileName, file.c_str());
    // The stored file holds the painting.
    tagNewImageRecord* reread = CreateImageRecord();
    ASSERT_EQ(NVIMG_ReadFile(stored.c_str(), reread), NVIMG_SUCCESS);
    tagNewImageRecord* current = Env().currentImage;
    Env().currentImage = reread;
    EXPECT_EQ(Pixels(), painted);
    Env().currentImage = current;
    DisposeImageRecord(reread);

    // Saving the drawing asks where the painted bitmap, held in a working file, is to be kept; opened
    // again, the drawing shows the painting from there.
    const std::string kept = Path("painted.tif");
    {
        nvtest::DialogUser user;
        user.Then("Save Drawing", [&](HWND d) {
            nvtest::TypeName(d, Path("painted.nv"));
            nvtest::Press(d, IDOK);
        });
        user.Then("Save Bitmap Template", [&](HWND d) {
            nvtest::TypeName(d, kept);
            nvtest::Press(d, IDOK);
        });
        SaveDocRecord rec{};
        EXPECT_EQ(Run(HF_SaveDoc, &rec), FS_DONE);
        EXPECT_EQ(user.Left(), 0u);
        EXPECT_EQ(user.Cancelled, 0);
    }
    EXPECT_EQ(Placed()->fileName, kept);
    doc->Env.modified = 0;
    delete doc;
    nvtest::Pump();
    ASSERT_NE(Open(Path("painted.nv")), nullptr);
    entity = 0;
    for (int32_t e = kFirstFreeEntity; e < Db().EntryCount(); ++e)
        if (Db().IsLive(e) && Db().Entry(e).type == kEntImage) entity = e;
    ASSERT_NE(entity, 0);
    Env().currentImage = GetImagePtrByImageID(Placed()->imageId);
    ASSERT_NE(Env().currentImage, nullptr);
    EXPECT_STREQ(Env().currentImage->fileName, kept.c_str());
    EXPECT_EQ(Pixels(), painted);
    ::DeleteFileA(stored.c_str());
}

TEST_F(Painting, LeavingAgainNamesANewFileAndKeepsTheFirst) {
    std::vector<std::string> stored;
    for (int round = 0; round < 2; ++round) {
        EnterPaintMode();
        NVInputScript dot;
        dot.Click(X(round), Y(9)).Click(X(round), Y(9));
        EXPECT_EQ(Tool(HF_ImagePencil, dot), FS_DONE);
        EXPECT_EQ(Run(HF_DrawMode), FS_DONE);
        stored.push_back(Placed()->fileName);
        EXPECT_STREQ(Env().currentImage->firstFileName, file.c_str());
    }
    EXPECT_NE(stored[0], stored[1]);
    EXPECT_NE(stored[1], file);
    EXPECT_EQ(Pixels()[9], "##........");
    // The drawing's save asks once, for the picture the drawing shows (not for the first working file,
    // which nothing shows any more).
    nvtest::DialogUser user;
    user.Then("Save Drawing", [&](HWND d) {
        nvtest::TypeName(d, Path("twice.nv"));
        nvtest::Press(d, IDOK);
    });
    user.Then("Save Bitmap Template", [&](HWND d) {
        nvtest::TypeName(d, Path("twice.tif"));
        nvtest::Press(d, IDOK);
    });
    SaveDocRecord rec{};
    EXPECT_EQ(Run(HF_SaveDoc, &rec), FS_DONE);
    EXPECT_EQ(user.Left(), 0u);
    EXPECT_EQ(user.Cancelled, 0);
    EXPECT_EQ(Placed()->fileName, Path("twice.tif"));
    for (const std::string& f : stored) ::DeleteFileA(f.c_str());
}

TEST_F(Painting, PixelsThatCannotBeStoredKeepTheDrawingInPaintMode) {
    EnterPaintMode();
    NVInputScript dot;
    dot.Click(X(9), Y(9)).Click(X(9), Y(9));
    EXPECT_EQ(Tool(HF_ImagePencil, dot), FS_DONE);
    char tmp[MAX_PATH] = "", temp[MAX_PATH] = "";
    ::GetEnvironmentVariableA("TMP", tmp, sizeof tmp);
    ::GetEnvironmentVariableA("TEMP", temp, sizeof temp);
    const std::string nowhere = Path("no such folder") + "\\";
    ::SetEnvironmentVariableA("TMP", nowhere.c_str());
    ::SetEnvironmentVariableA("TEMP", nowhere.c_str());
    {
        NVMessageRecorder messages;
        EXPECT_EQ(Run(HF_DrawMode), FS_CANCELLED);
        ASSERT_EQ(messages.Seen.size(), 1u);
        EXPECT_EQ(messages.Seen[0].number, NVIMG_ERR_WRITE);
    }
    ::SetEnvironmentVariableA("TMP", tmp[0] ? tmp : nullptr);
    ::SetEnvironmentVariableA("TEMP", temp[0] ? temp : nullptr);
    EXPECT_EQ(Env().mode, DOC_MODE_PAINT);
    EXPECT_EQ(Placed()->fileName, file);
    EXPECT_EQ(Pixels()[9][9], '#');
    // Once the folder is there again, leaving stores them.
    EXPECT_EQ(Run(HF_DrawMode), FS_DONE);
    EXPECT_EQ(Env().mode, DOC_MODE_DRAW);
    EXPECT_NE(Placed()->fileName, file);
    ::DeleteFileA(Placed()->fileName.c_str());
}

TEST_F(Painting, LeavingWithoutPaintingWritesNoFile) {
    EnterPaintMode();
    EXPECT_EQ(Run(HF_DrawMode), FS_DONE);
    EXPECT_EQ(Placed()->fileName, file);
    EXPECT_EQ(Env().mode, DOC_MODE_DRAW);
}

TEST_F(Painting, TheToolsPaintTheirPixels) {
    struct Case {
        const char* name;
        int (*command)(FuncStatus*, void*);
        NVInputScript script;
        int16_t width;
        Rows want;
    } cases[] = {
        // The straight line leaves its end pixel out.
        {"line", HF_ImageLine, NVInputScript().Click(X(2), Y(8)).Click(X(7), Y(8)), 1,
         {"#####.....", "..........", "..........", "..........", "..........", ".....#....", "..........",
          "..........", "..#####...", ".........."}},
        // A wider pen covers the end as well (its square reaches a row further down).
        {"wide line", HF_ImageLine, NVInputScript().Click(X(9), Y(2)).Click(X(9), Y(7)), 2,
         {"#####.....", "..........", ".........#", ".........#", ".........#", ".....#...#", ".........#",
          ".........#", ".........#", ".........."}},
        // A box dragged past the image is clipped to it, both corners included.
        {"box", HF_PaintBox, NVInputScript().Click(X(7), Y(7)).Move(X(8), Y(8)).Click(X(14), Y(14)), 1,
         {"#####.....", "..........", "..........", "..........", "..........", ".....#....", "..........",
          ".......###", ".......###", ".......###"}},
        // The bucket fills everything clear joined to the press.
        {"bucket", HF_PaintBucket, NVInputScript().Click(X(9), Y(9)), 1, Rows(kSize, std::string(kSize, '#'))},
    };
    EnterPaintMode();
    const Rows original = Pixels();
    for (Case& k : cases) {
        EXPECT_EQ(Tool(k.command, k.script, k.width), FS_DONE) << k.name;
        EXPECT_EQ(Pixels(), k.want) << k.name;
        EXPECT_TRUE(Env().currentImage->flags & NV_IMAGE_EDITED) << k.name;
        // Each tool took the undo copy before it painted.
        EXPECT_EQ(Run(HF_PaintUndo), FS_DONE) << k.name;
        EXPECT_EQ(Pixels(), original) << k.name;
    }
}

TEST_F(Painting, TheEraserClearsAlongItsPathAndAToolEndedEarlyPaintsNothing) {
    EnterPaintMode();
    // So near that the eraser covers less than two pixels: single pixels along the path.
    (*_gDrawScreen)->AssignDrawingVars(1.5, 1.5, 400.0);
    NVInputScript erase;
    erase.Click(X(0), Y(0)).Move(X(3), Y(0)).Click(X(3), Y(0));
    EXPECT_EQ(Tool(HF_ImageEraser, erase), FS_DONE);
    EXPECT_EQ(Pixels()[0], "....#.....");
    EXPECT_EQ(Pixels()[5], ".....#....");
    // Further away its square of 8 screen pixels each way clears a block around the press.
    (*_gDrawScreen)->AssignDrawingVars(1.5, 1.5, 20.0);
    NVInputScript block;
    block.Click(X(5), Y(5)).Click(X(5), Y(5));
    EXPECT_EQ(Tool(HF_ImageEraser, block), FS_DONE);
    EXPECT_EQ(Pixels()[0], "....#.....");
    EXPECT_EQ(Pixels()[5], "..........");
    // Escape during the box's drag takes its feedback out again.
    const Rows before = Pixels();
    NVInputScript cancelled;
    cancelled.Click(X(1), Y(1)).Move(X(6), Y(6)).Cancel();
    EXPECT_EQ(Tool(HF_PaintBox, cancelled), FS_CANCELLED);
    EXPECT_EQ(Pixels(), before);
}

TEST_F(Painting, AMarqueeSelectionMovesAndClearLeavesAHole) {
    EnterPaintMode();
    // Lift the top row's ink (0..4, 0..1) and drop it three rows down by dragging it.
    NVInputScript move;
    move.Click(X(0), Y(0)).Move(X(4), Y(1)).Click(X(4), Y(1))   // the frame
        .Click(X(2), Y(0)).Move(X(2), Y(3)).Click(X(2), Y(3))   // dragged inside it
        .Command(CMD_SKETCH);                                   // another command drops it
    EXPECT_EQ(Tool(HF_ImageMarquee, move), CMD_SKETCH);
    EXPECT_EQ(Pixels(), (Rows{"..........", "..........", "..........", "#####.....", "..........", ".....#....",
                              "..........", "..........", "..........", ".........."}));
    // Clear while the selection floats: its place stays cleared, the tool goes on.
    NVInputScript clear;
    clear.Click(X(4), Y(4)).Move(X(6), Y(6)).Click(X(6), Y(6)).Command(CMD_CLEAR).Command(CMD_SKETCH);
    EXPECT_EQ(Tool(HF_ImageMarquee, clear), CMD_SKETCH);
    EXPECT_EQ(Pixels()[5], "..........");
    EXPECT_EQ(Pixels()[3], "#####.....");
    // A drag that ends on its press selects the one pixel.
    EXPECT_EQ(NVMarqueeRect(3, 3, 3, 3, kSize, kSize).Width(), 1);
    EXPECT_EQ(NVMarqueeRect(3, 3, 3, 3, kSize, kSize).Height(), 1);
    EXPECT_EQ(NVMarqueeRect(-5, 2, 20, 4, kSize, kSize).right, kSize);
}

TEST_F(Painting, ALassoAreaMovesAndATinyOutlineSelectsNothing) {
    EnterPaintMode();
    // An outline round the dot at (5, 5), then the dot dragged to (2, 8).
    NVInputScript lasso;
    lasso.Click(X(4), Y(4)).Move(X(7), Y(4)).Move(X(7), Y(7)).Move(X(4), Y(7)).Click(X(4), Y(4))
        .Click(X(5), Y(5)).Move(X(2), Y(8)).Click(X(2), Y(8))
        .Command(CMD_SKETCH);
    EXPECT_EQ(Tool(HF_ImageLasso, lasso), CMD_SKETCH);
    Rows want = {"#####.....", "..........", "..........", "..........", "..........", "..........",
                 "..........", "..........", "..#.......", ".........."};
    EXPECT_EQ(Pixels(), want);
    // Three points enclose nothing: the pixels stay, no trace of the outline is left.
    NVInputScript tiny;
    tiny.Click(X(6), Y(6)).Move(X(8), Y(6)).Click(X(8), Y(8)).Command(CMD_SKETCH);
    EXPECT_EQ(Tool(HF_ImageLasso, tiny), CMD_SKETCH);
    EXPECT_EQ(Pixels(), want);
}

TEST_F(Painting, PlacedImagesAreChosenMovedAndDeleted) {
    int32_t second = 0;
    tagNewImageRecord* first = GetImagePtrByImageID(Placed()->imageId);
    tagNewImageRecord* other = Place(Path("other.tif"), Rows(kSize, std::string(kSize, '.')), 1, 1.5, 2.0, &second);
    // Where the two overlap the one nearer the head of the list wins; a miss keeps the candidate.
    EXPECT_EQ(NVImageAtPoint(1.7, 1.5), first);
    EXPECT_EQ(NVImageAtPoint(2.4, 1.5), other);
    EXPECT_EQ(NVImageAtPoint(2.0, 1.0), first);  // edges count
    EXPECT_EQ(NVImageAtPoint(5, 5), nullptr);
    NVInputScript pick;
    pick.Click(1.2, 1.5);
    EXPECT_EQ(Tool(HF_SelectTemplate, pick), FS_DONE);
    EXPECT_EQ(Env().currentImage, first);
    NVInputScript miss;
    miss.Move(2.4, 1.5).Click(8, 6);
    EXPECT_EQ(Tool(HF_SelectTemplate, miss), FS_DONE);
    EXPECT_EQ(Env().currentImage, other);

    // Moving takes the placed object along, as a step that can be undone.
    NVInputScript drag;
    drag.Click(2, 1.5).Click(4, 0.5);
    EXPECT_EQ(Tool(HF_MoveTemplate, drag), FS_DONE);
    const auto* moved = std::get_if<ImageData>(Db().Data(second));
    EXPECT_NEAR(moved->cx, 4.0, 1e-9);
    EXPECT_NEAR(moved->cy, 0.5, 1e-9);
    EXPECT_NEAR(other->left, 3.5, 1e-9);
    EXPECT_EQ(Run(HF_Undo), FS_DONE);
    EXPECT_NEAR(std::get_if<ImageData>(Db().Data(second))->cx, 2.0, 1e-9);

    // Deleting takes the placed object with it.
    EXPECT_EQ(Run(HF_DeleteTemplate), FS_DONE);
    EXPECT_FALSE(Db().IsLive(second));
    EXPECT_EQ(GetImagePtrByImageID(std::get_if<ImageData>(Db().Data(entity))->imageId), first);
    EXPECT_EQ(Env().currentImage, first);
}

TEST(PaintSketch, AScaledBoxKeepsTheImagesProportionsAndShiftKeepsOneDirection) {
    tagNewImageRecord image;
    image.left = 0, image.top = 1, image.width = 1, image.height = 1;
    double grab[2] = {1, 1}, scale = 0, box[4];
    int16_t mode = 3;  // dragging (max x, max y) away from (0, 0)
    NVSketchData s{&image, grab, &mode, &scale};
    NVSketchBox(s, 3, 1, box);
    EXPECT_DOUBLE_EQ(scale, 3);
    EXPECT_EQ((std::vector<double>(box, box + 4)), (std::vector<double>{0, 0, 3, 3}));
    mode = 1;  // (min x, min y) dragged, (1, 1) stays
    NVSketchBox(s, 0.5, -1, box);
    EXPECT_DOUBLE_EQ(scale, 2);
    EXPECT_EQ((std::vector<double>(box, box + 4)), (std::vector<double>{-1, -1, 1, 1}));
    mode = 0;
    NVSketchBox(s, 2, 3, box);
    EXPECT_EQ((std::vector<double>(box, box + 4)), (std::vector<double>{1, 2, 2, 3}));
    double x = 1.5, y = 3;
    ShiftPaintSketch(&x, &y, &s);
    EXPECT_DOUBLE_EQ(x, 1);
    EXPECT_DOUBLE_EQ(y, 3);
    mode = 2;  // scaling: no constraint
    x = 1.5;
    ShiftPaintSketch(&x, &y, &s);
    EXPECT_DOUBLE_EQ(x, 1.5);
}

TEST_F(Painting, ThePenWidthPickerStoresTheClickedWidthOnlyOnOk) {
    unsigned char record[8] = {};
    int16_t width = 2;
    std::memcpy(record + 4, &width, sizeof width);
    auto clickSample = [](HWND d, int id) {
        RECT r{};
        ::GetWindowRect(::GetDlgItem(d, id), &r);
        POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        ::ScreenToClient(d, &p);
        ::SendMessageA(d, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
    };
    nvtest::DialogUser user;
    user.Then("Pen Width", [&](HWND d) {
        clickSample(d, 1104);
        nvtest::Press(d, IDOK);
    });
    user.Then("Pen Width", [&](HWND d) {
        clickSample(d, 1101);
        nvtest::Press(d, IDCANCEL);
    });
    EXPECT_EQ(HDH_ImagePencil(record), 1);
    std::memcpy(&width, record + 4, sizeof width);
    EXPECT_EQ(width, 4);
    EXPECT_EQ(HDH_ImageLine(record), 1);  // cancelled: the tool still runs, with the width as it was
    std::memcpy(&width, record + 4, sizeof width);
    EXPECT_EQ(width, 4);
    EXPECT_EQ(user.Left(), 0u);
}

}  // namespace
