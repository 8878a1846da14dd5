// The drawing file commands on real document windows: save (asking for a name when untitled), open
// through the open dialog, revert with its question, save as in other formats, the close question,
// a damaged file through the open path, and the two kinds of file dialog.
#include "documents/filedialogs.h"
#include "tests/support/pump.h"
#include "documents/savecmds.h"
#include "documents/saving.h"
#include "documents/drawwindow.h"
#include "shell/app.h"
#include "shell/appwindow.h"
#include "shell/docwalk.h"
#include "shell/docwindow.h"
#include "commands/handlers.h"
#include "palettes/palettecreate.h"
#include "palettes/toolpalette.h"
#include "engine/common/common.h"
#include "engine/edit2/formats.h"
#include "tests/support/dialoguser.h"
#include "tests/support/filebytes.h"
#include "tests/support/testsupport.h"
#include <gtest/gtest.h>
#include <cstring>
#include <memory>
#include <string>

namespace {

using nvtest::Pump;

bool Exists(const std::string& path) { return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

void PutDouble(unsigned char* b, int off, double v) { std::memcpy(b + off, &v, sizeof v); }

// One of every kind of entity, nested and in several lists.
void BuildEveryEntity(DrawingDatabase& db) {
    db.StoreColorLayer(RGBColor{255, 0, 0}, "Red");
    db.StoreColorLayer(RGBColor{10, 20, 30}, "Cut line", kLayerHidden);
    db.SetActiveColorIndex(0);
    int32_t e = 0;
    db.StoreOval(1.25, -2.5, 3, 1.5, 33.3, kFillSolid, 0, &e);
    db.SetPenWidth(e, 125);
    BoxData box;
    box.cx = 4, box.cy = 4, box.hw = 2, box.hh = 1, box.hc = 0.3, box.vc = 0.2, box.angle = -10;
    db.StoreBox(box, kFillNone, 0, &e);
    db.StorePolygon({{0, 0}, {1, 0.1}, {0.5, 0.9}}, kFillStripe, 0, &e);
    db.SetActiveColorIndex(1);
    int32_t c = 0, p = 0, hole = 0;
    db.StoreCompound(0, kFillSolid, &c, &p);
    db.StoreMoveTo(p, 0, 0, true, nullptr);
    db.StoreLineTo(p, 10, 0, nullptr);
    db.StoreCurveTo(p, 11, 3, 9, 7, 10, 10, nullptr);
    db.StoreArcTo(p, 5, 10, 5, 0, 180, nullptr);
    db.StoreSubPath(c, &hole);
    db.StoreMoveTo(hole, 2, 2, false, nullptr);
    db.StoreLineTo(hole, 3, 2, nullptr);
    TextData t;
    t.x = 1, t.y = 2, t.size = 0.75, t.angle = 12.5, t.font = "Arial", t.style = "Bold", t.text = "SIGN\rSHOP";
    db.StoreText(t, kFillSolid, 0, &e);
    int32_t a = 0, b = 0, grp = 0, img = 0;
    db.StoreOval(20, 20, 1, 1, 0, kFillSolid, 0, &a);
    db.StoreOval(22, 20, 1, 1, 0, kFillSolid, 0, &b);
    ImageData im;
    im.cx = 30, im.cy = 5, im.hw = 2, im.hh = 1.5, im.unitsPerInch = 300, im.imageId = 42, im.fileName = "logo.tif";
    db.StoreImage(im, 0, &img);
    db.GroupEntities({a, b, img}, &grp);
    db.StoreOval(0, 0, 0.5, 0.5, 0, kFillSolid, db.AddDrawingLayer(kHeadDrawing), nullptr);
    db.StoreOval(2, 2, 0.5, 0.5, 0, kFillSolid, kHeadCommon, nullptr);
}

// The file name field of either kind of file dialog.
void TypeName(HWND dialog, const std::string& name) {
    HWND field = ::GetDlgItem(dialog, 1152);
    if (!field) field = ::GetDlgItem(dialog, 1148);
    ASSERT_NE(field, nullptr);
    ::SetWindowTextA(field, name.c_str());
}

class FileCommands : public ::testing::Test {
protected:
    void SetUp() override {
        savedPrefs = gPrefs;
        prefs = std::make_unique<PrefMem>();
        std::memset(prefs.get(), 0, sizeof *prefs);
        unsigned char* b = prefs->paramBlock;
        PutDouble(b, 126, 4.0);  // new drawings: 4 by 3 inches
        PutDouble(b, 134, 3.0);
        gPrefs = prefs.get();
        savedFlag = Win95DialogsFlag;
        Win95DialogsFlag = 0;
        folder = nvtest::ScratchFolder("savecmds");
        NVSetRememberedFolder(folder.c_str());

        client = new TNVAppWindow;
        frame = std::make_unique<TMDIFrame>("frame", ::CreateMenu(), client);
        frame->Attr.Style = WS_OVERLAPPEDWINDOW | WS_VISIBLE;
        frame->Attr.W = 800;
        frame->Attr.H = 600;
        ASSERT_TRUE(frame->Create());
        savedApp = gAppWindow;
        gAppWindow = client;
        savedReadout = freadout;
        freadout = CreateFloatReadout(frame.get(), frame->GetHandle());
        ASSERT_TRUE(freadout->Create());
        std::memset(gGInfo, 0, sizeof *gGInfo);
    }
    void TearDown() override {
        Pump();
        ForEachDocWindow(client->GetHandle(), [](HWND h) {
            if (auto* d = dynamic_cast<TNVDocWindow*>(TWindow::FromHandle(h))) {
                d->Env.modified = 0;
                delete d;
            }
        });
        delete freadout;
        freadout = savedReadout;
        gAppWindow = savedApp;
        frame.reset();
        gPrefs = savedPrefs;
        Win95DialogsFlag = savedFlag;
        _gLocalEnv = &nullLocalEnv;
        NVSetCurrentScreens(nullptr, nullptr);
        NVSetCurrentDrawing(nullptr);
    }

    std::string Path(const char* name) const { return folder + "\\" + name; }

    TNVDocWindow* Current() const { return _gLocalEnv ? _gLocalEnv->docWindowObj : nullptr; }
    int DocCount() const {
        int n = 0;
        ForEachDocWindow(client->GetHandle(), [&](HWND h) { n += dynamic_cast<TNVDocWindow*>(TWindow::FromHandle(h)) ? 1 : 0; });
        return n;
    }

    // A new untitled drawing holding every kind of entity, modified, on a 10 by 7 inch page.
    TNVDocWindow* NewDrawing() {
        nvtest::DialogUser user;
        user.Then("Page Size", [](HWND d) { nvtest::Press(d, IDOK); });
        TNVDocWindow* doc = client->SetupDoc("Untitle1.NV", 1, 0);
        Pump();
        if (!doc) return nullptr;
        BuildEveryEntity(*doc->Drawing);
        PutDouble(doc->Env.paramBlock, 126, 10.0);
        PutDouble(doc->Env.paramBlock, 134, 7.0);
        std::strcpy(reinterpret_cast<char*>(&doc->Env.jobInfo) + 2, "J-42");
        doc->Env.modified = 1;
        return doc;
    }
    // The file at path opened as a titled document.
    TNVDocWindow* Open(const std::string& path) {
        TNVDocWindow* doc = client->SetupDoc(path.c_str(), 2, 0);
        Pump();
        return doc;
    }
    // The current drawing as the native writer puts it out.
    nvtest::ByteVec CurrentBytes(const char* name) {
        std::string p = Path(name);
        FILE* f = std::fopen(p.c_str(), "wb");
        EXPECT_EQ(TWriteNorvaneDrawing(f, 0, 0), 1);
        std::fclose(f);
        return nvtest::ReadFileBytes(p);
    }
    int Run(int (*command)(FuncStatus*, void*), void* record = nullptr) {
        FuncStatus s{};
        s.status = FS_CANCELLED;
        command(&s, record);
        Pump();
        return s.status;
    }

    std::unique_ptr<PrefMem> prefs;
    PrefMem* savedPrefs = nullptr;
    TNVReadout* savedReadout = nullptr;
    TNVAppWindow* savedApp = nullptr;
    TNVAppWindow* client = nullptr;
    std::unique_ptr<TMDIFrame> frame;
    std::string folder;
    int savedFlag = 0;
};

TEST_F(FileCommands, AnUntitledDrawingSavedUnderANameClosesAndOpensAgainUnchanged) {
    TNVDocWindow* doc = NewDrawing();
    ASSERT_NE(doc, nullptr);
    nvtest::ByteVec before = CurrentBytes("before.tmp");
    std::string saved = Path("every.NV");
    {
        nvtest::DialogUser user;
        // A name typed without an extension gets the native one.
        user.Then("Save Drawing", [&](HWND d) {
            TypeName(d, Path("every"));
            nvtest::Press(d, IDOK);
        });
        SaveDocRecord rec{};
        EXPECT_EQ(Run(HF_SaveDoc, &rec), FS_DONE);
        EXPECT_EQ(user.Left(), 0u);
    }
    ASSERT_TRUE(Exists(saved));
    EXPECT_EQ(doc->Env.untitled, 0);
    EXPECT_EQ(doc->Env.modified, 0);
    EXPECT_EQ(doc->Env.saveFileType, 0);
    EXPECT_STREQ(doc->Env.path, saved.c_str());
    char caption[MAX_PATH] = "";
    ::GetWindowTextA(doc->GetHandle(), caption, sizeof caption);
    EXPECT_STREQ(caption, saved.c_str());

    // Unmodified: it closes without a question.
    EXPECT_EQ(Run(HF_CloseDoc), -11);
    EXPECT_EQ(DocCount(), 0);

    {
        nvtest::DialogUser user;
        user.Then("Open Drawing", [&](HWND d) {
            TypeName(d, saved);
            nvtest::Press(d, IDOK);
        });
        client->OpenFile();
        Pump();
    }
    TNVDocWindow* again = Current();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->Env.untitled, 0);
    EXPECT_STREQ(again->Env.path, saved.c_str());
    // Page, job information and every object, as they were written.
    EXPECT_EQ(CurrentBytes("after.tmp"), before);
    EXPECT_NEAR(*again->DrawScreen.pageWidth, 10.0, 1e-9);
}

TEST_F(FileCommands, RevertAsksAndGoesBackToTheFileOnlyForATitledModifiedDrawing) {
    ASSERT_NE(NewDrawing(), nullptr);
    std::string path = Path("revert.NV");
    std::vector<char> name(path.begin(), path.end());
    name.push_back(0);
    ASSERT_EQ(SaveSignDrawing(name.data(), 0, 0), 1);
    nvtest::ByteVec saved = CurrentBytes("saved.tmp");
    TNVDocWindow* doc = Open(path);
    ASSERT_NE(doc, nullptr);

    struct Case { int untitled, modified; } quiet[] = {{0, 0}, {1, 1}, {1, 0}};
    for (const Case& c : quiet) {
        NVMessageRecorder rec;
        doc->Env.untitled = c.untitled;
        doc->Env.modified = c.modified;
        EXPECT_EQ(Run(HF_RevertDoc), FS_CANCELLED);
        EXPECT_TRUE(rec.Seen.empty()) << c.untitled << c.modified;
    }
    doc->Env.untitled = 0;
    doc->Drawing->StoreOval(50, 50, 1, 1, 0, kFillSolid, 0, nullptr);
    doc->Env.modified = 1;
    {
        NVMessageRecorder rec;
        rec.Answer(IDCANCEL);
        EXPECT_EQ(Run(HF_RevertDoc), FS_CANCELLED);
        ASSERT_EQ(rec.Seen.size(), 1u);
        EXPECT_NE(rec.Seen[0].text.find(path), std::string::npos);
        EXPECT_NE(CurrentBytes("kept.tmp"), saved);
    }
    {
        NVMessageRecorder rec;
        rec.Answer(IDOK);
        EXPECT_EQ(Run(HF_RevertDoc), FS_DONE);
    }
    EXPECT_EQ(doc->Env.modified, 0);
    EXPECT_EQ(doc->Env.mode, DOC_MODE_DRAW);
    EXPECT_EQ(mainPalette, doc->DrawPalette);
    EXPECT_EQ(CurrentBytes("reverted.tmp"), saved);

    // A file gone since keeps the drawing and says so.
    doc->Drawing->StoreOval(50, 50, 1, 1, 0, kFillSolid, 0, nullptr);
    doc->Env.modified = 1;
    nvtest::ByteVec changed = CurrentBytes("changed.tmp");
    ASSERT_TRUE(::DeleteFileA(path.c_str()));
    {
        NVMessageRecorder rec;
        EXPECT_EQ(Run(HF_RevertDoc), FS_CANCELLED);
        EXPECT_EQ(rec.Seen.size(), 2u);
    }
    EXPECT_EQ(CurrentBytes("unreverted.tmp"), changed);
}

TEST_F(FileCommands, SaveAsAnotherFormatWritesACopyAndLeavesTheDocumentAsItWas) {
    ASSERT_NE(NewDrawing(), nullptr);
    std::string path = Path("sign.NV");
    std::vector<char> name(path.begin(), path.end());
    name.push_back(0);
    ASSERT_EQ(SaveSignDrawing(name.data(), 0, 0), 1);
    TNVDocWindow* doc = Open(path);
    ASSERT_NE(doc, nullptr);
    doc->Drawing->StoreOval(5, 5, 1, 1, 0, kFillSolid, 0, nullptr);

    struct Case { short code; const char* written; bool readable; } cases[] = {
        {kVecDXF, "sign.dxf", true},
        {kVecCorelEPS, "sign.eps", false},
    };
    for (const Case& c : cases) {
        doc->Env.modified = 1;
        gPrefs->lastSaveAsType = c.code;
        NVMessageRecorder rec;  // the other-format warning is answered with OK
        nvtest::DialogUser user;
        // The name offered already carries the preselected format's extension.
        user.Then("Save Drawing As", [](HWND d) { nvtest::Press(d, IDOK); });
        SaveAsDocRecord r{};
        EXPECT_EQ(Run(HF_SaveAsDoc, &r), FS_DONE) << c.code;
        ASSERT_TRUE(Exists(Path(c.written))) << c.written;
        EXPECT_STREQ(doc->Env.path, path.c_str());
        EXPECT_EQ(doc->Env.untitled, 0);
        EXPECT_EQ(doc->Env.modified, 1);
        EXPECT_EQ(doc->Env.saveFileType, c.code);
        ASSERT_FALSE(rec.Seen.empty());
        EXPECT_EQ(rec.Seen[0].resourceId ? rec.Seen[0].resourceId : 1577, 1577);
        FILE* f = std::fopen(Path(c.written).c_str(), "rb");
        ASSERT_NE(f, nullptr);
        DrawingDatabase back;
        NVFormatResult res;
        if (c.readable) {
            EXPECT_TRUE(NVImportVector(c.code, f, back, &res)) << res.error;
            EXPECT_GT(res.objects, 5);
        } else {
            char head[5] = "";
            EXPECT_EQ(std::fread(head, 1, 4, f), 4u);
            EXPECT_EQ(std::string(head, 4), "%!PS");
        }
        std::fclose(f);
    }
    // HPGL is written by the same road and reads back.
    std::string plt = Path("sign.plt");
    std::vector<char> pltName(plt.begin(), plt.end());
    pltName.push_back(0);
    ASSERT_EQ(SaveSignDrawing(pltName.data(), kVecHPGL, 0), 1);
    FILE* f = std::fopen(plt.c_str(), "rb");
    DrawingDatabase back;
    NVFormatResult res;
    EXPECT_TRUE(NVReadHPGL(f, back, &res)) << res.error;
    EXPECT_GT(res.objects, 0);
    std::fclose(f);

    // A format without a writer says so and writes nothing.
    {
        gPrefs->lastSaveAsType = kVecDesignCAD;
        NVMessageRecorder rec;
        nvtest::DialogUser user;
        user.Then("Save Drawing As", [](HWND d) { nvtest::Press(d, IDOK); });
        SaveAsDocRecord r{};
        EXPECT_EQ(Run(HF_SaveAsDoc, &r), FS_CANCELLED);
        EXPECT_FALSE(Exists(Path("sign.dc2")));
        ASSERT_FALSE(rec.Seen.empty());
        EXPECT_EQ(rec.Seen.back().function, "ShowPCMessage");
        EXPECT_EQ(rec.Seen.back().number, 7);
    }
    // Cancelling the warning shows the dialog again; cancelling that saves nothing.
    {
        gPrefs->lastSaveAsType = kVecDXF;
        ::DeleteFileA(Path("sign.dxf").c_str());
        NVMessageRecorder rec;
        rec.Answer(IDCANCEL);
        nvtest::DialogUser user;
        user.Then("Save Drawing As", [](HWND d) { nvtest::Press(d, IDOK); })
            .Then("Save Drawing As", [](HWND d) { nvtest::Press(d, IDCANCEL); });
        SaveAsDocRecord r{};
        EXPECT_EQ(Run(HF_SaveAsDoc, &r), FS_CANCELLED);
        EXPECT_EQ(user.Left(), 0u);
        EXPECT_FALSE(Exists(Path("sign.dxf")));
    }
    // The name of an open document is refused.
    {
        gPrefs->lastSaveAsType = 0;
        NVMessageRecorder rec;
        nvtest::DialogUser user;
        user.Then("Save Drawing As", [](HWND d) { nvtest::Press(d, IDOK); });
        SaveAsDocRecord r{};
        EXPECT_EQ(Run(HF_SaveAsDoc, &r), FS_CANCELLED);
        ASSERT_EQ(rec.Seen.size(), 1u);
        EXPECT_NE(rec.Seen[0].text.find("open"), std::string::npos);
    }
}

TEST_F(FileCommands, TheCloseQuestionSavesDiscardsOrKeepsTheDrawing) {
    ASSERT_NE(NewDrawing(), nullptr);
    std::string path = Path("close.NV");
    std::vector<char> name(path.begin(), path.end());
    name.push_back(0);
    ASSERT_EQ(SaveSignDrawing(name.data(), 0, 0), 1);
    nvtest::ByteVec onDisk = nvtest::ReadFileBytes(path);
    delete Current();
    auto answer = [](int button) {
        return [button](HWND d) { nvtest::Press(d, button); };
    };

    // Cancel keeps the document and stops a running exit.
    TNVDocWindow* doc = Open(path);
    ASSERT_NE(doc, nullptr);
    doc->Drawing->StoreOval(9, 9, 1, 1, 0, kFillSolid, 0, nullptr);
    doc->Env.modified = 1;
    gGlobalEnv->exitRequested = 1;
    {
        nvtest::DialogUser user;
        user.Then("Close Drawing", answer(IDCANCEL));
        EXPECT_EQ(Run(HF_CloseDoc), FS_CANCELLED);
    }
    EXPECT_EQ(DocCount(), 1);
    EXPECT_EQ(gGlobalEnv->exitRequested, 0);

    // No closes without saving.
    {
        nvtest::DialogUser user;
        user.Then("Close Drawing", answer(IDNO));
        EXPECT_EQ(Run(HF_CloseDoc), -11);
    }
    EXPECT_EQ(DocCount(), 0);
    EXPECT_EQ(nvtest::ReadFileBytes(path), onDisk);

    // Yes saves a titled drawing under its name.
    doc = Open(path);
    ASSERT_NE(doc, nullptr);
    doc->Drawing->StoreOval(9, 9, 1, 1, 0, kFillSolid, 0, nullptr);
    doc->Env.modified = 1;
    nvtest::ByteVec changed = CurrentBytes("changed.tmp");
    {
        nvtest::DialogUser user;
        user.Then("Close Drawing", answer(IDYES));
        EXPECT_EQ(Run(HF_CloseDoc), -11);
    }
    EXPECT_EQ(DocCount(), 0);
    EXPECT_EQ(nvtest::ReadFileBytes(path), changed);

    // Yes on an untitled drawing asks for a name; without one the drawing stays open.
    ASSERT_NE(NewDrawing(), nullptr);
    {
        nvtest::DialogUser user;
        user.Then("Close Drawing", answer(IDYES)).Then("Save Drawing", answer(IDCANCEL));
        EXPECT_EQ(Run(HF_CloseDoc), FS_CANCELLED);
        EXPECT_EQ(user.Left(), 0u);
    }
    EXPECT_EQ(DocCount(), 1);
    {
        nvtest::DialogUser user;
        user.Then("Close Drawing", answer(IDYES)).Then("Save Drawing", [&](HWND d) {
            TypeName(d, Path("named.NV"));
            nvtest::Press(d, IDOK);
        });
        EXPECT_EQ(Run(HF_CloseDoc), -11);
    }
    EXPECT_EQ(DocCount(), 0);
    EXPECT_TRUE(Exists(Path("named.NV")));
}

TEST_F(FileCommands, ADamagedFileThroughTheOpenDialogIsReportedAndOpensNothing) {
    std::string path = Path("broken.NV");
    nvtest::ByteVec junk(300, 0x5A);
    junk[124] = 0x10;  // a section table inside the header
    ASSERT_TRUE(nvtest::WriteFileBytes(path, junk));
    NVMessageRecorder rec;
    nvtest::DialogUser user;
    user.Then("Open Drawing", [&](HWND d) {
        TypeName(d, path);
        nvtest::Press(d, IDOK);
    });
    client->OpenFile();
    Pump();
    EXPECT_EQ(user.Left(), 0u);
    EXPECT_FALSE(rec.Seen.empty());
    EXPECT_EQ(DocCount(), 0);
    EXPECT_EQ(Current(), nullptr);
}

TEST_F(FileCommands, OwnDialogsOrPlainOnesRememberTheFolderAndGiveTheChosenType) {
    std::string sub = Path("sub");
    ASSERT_TRUE(::CreateDirectoryA(sub.c_str(), nullptr));
    std::string file = sub + "\\plot.plt";
    ASSERT_TRUE(nvtest::WriteFileBytes(file, nvtest::ByteVec{'I', 'N', ';'}));
    for (int plain : {0, 1}) {
        Win95DialogsFlag = plain;
        NVSetRememberedFolder(folder.c_str());
        bool ownControls = false;
        nvtest::DialogUser user;
        user.Then("Open Drawing", [&](HWND d) {
            ownControls = ::GetDlgItem(d, 1107) && ::GetDlgItem(d, 1039);
            TypeName(d, file);
            nvtest::Press(d, IDOK);
        });
        char path[MAX_PATH] = "";
        short code = kVecHPGL;  // preselected, and so the type chosen
        ASSERT_EQ(OpenNorvaDoc(path, &code, 0), 1) << plain;
        EXPECT_EQ(ownControls, plain == 0);
        EXPECT_EQ(::lstrcmpiA(path, file.c_str()), 0) << path;
        EXPECT_EQ(code, kVecHPGL);
        EXPECT_EQ(::lstrcmpiA(NVRememberedFolder(), sub.c_str()), 0) << plain << " " << NVRememberedFolder();
    }
    // A cancelled dialog leaves path and code alone.
    nvtest::DialogUser user;
    user.Then("Open Drawing", [](HWND d) { nvtest::Press(d, IDCANCEL); });
    char path[MAX_PATH] = "kept";
    short code = 4;
    EXPECT_EQ(OpenNorvaDoc(path, &code, 0), 0);
    EXPECT_STREQ(path, "kept");
    EXPECT_EQ(code, 4);
}

}  // namespace
