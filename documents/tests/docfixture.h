// Real document windows for the tests of the drawing files: an MDI frame with the program's client,
// a preference memory of the tests' own (new drawings 4 by 3 inches), the program's own file
// dialogs, a scratch folder, and the steps a user takes: a new drawing full of entities, opening,
// running a command.
#pragma once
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
#include "engine/tiffimgs/tiffimgs.h"
#include "tests/support/dialoguser.h"
#include "tests/support/filebytes.h"
#include "tests/support/imagefixture.h"
#include "tests/support/testsupport.h"
#include <gtest/gtest.h>
#include <cstring>
#include <memory>
#include <string>

namespace nvtest {

inline bool Exists(const std::string& path) { return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

inline void PutDouble(unsigned char* b, int off, double v) { std::memcpy(b + off, &v, sizeof v); }

// One of every kind of entity, nested and in several lists; the placed image shows the picture file.
inline void BuildEveryEntity(DrawingDatabase& db, const std::string& picture = "logo.tif") {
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
    im.cx = 30, im.cy = 5, im.hw = 2, im.hh = 1.5, im.unitsPerInch = 300, im.imageId = 42, im.fileName = picture;
    db.StoreImage(im, 0, &img);
    db.GroupEntities({a, b, img}, &grp);
    db.StoreOval(0, 0, 0.5, 0.5, 0, kFillSolid, db.AddDrawingLayer(kHeadDrawing), nullptr);
    db.StoreOval(2, 2, 0.5, 0.5, 0, kFillSolid, kHeadCommon, nullptr);
}

// The file name field of either kind of file dialog.
inline void TypeName(HWND dialog, const std::string& name) {
    HWND field = ::GetDlgItem(dialog, 1152);
    if (!field) field = ::GetDlgItem(dialog, 1148);
    ASSERT_NE(field, nullptr);
    ::SetWindowTextA(field, name.c_str());
}

class DocFixture : public ::testing::Test {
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

        // The client takes the frame as the program's main frame; the palettes ask it whether a
        // modal window is up, so a dead one left behind would keep them from taking clicks.
        savedMainFrame = gGlobalEnv ? gGlobalEnv->mainFrame : nullptr;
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
        if (gGlobalEnv) gGlobalEnv->mainFrame = savedMainFrame;
        frame.reset();
        gPrefs = savedPrefs;
        Win95DialogsFlag = savedFlag;
        _gLocalEnv = &nullLocalEnv;
        NVSetCurrentScreens(nullptr, nullptr);
        NVSetCurrentDrawing(nullptr);
    }

    std::string Path(const char* name) const { return folder + "\\" + name; }
    // The picture the drawings' placed image shows (a drawing opened again reads it): made once per test.
    std::string Picture() {
        std::string path = Path("logo.tif");
        if (!Exists(path)) {
            tagNewImageRecord* r = MakeImageRecord(2, 4, 24, 2, [](int, int) { return 0u; });
            EXPECT_EQ(NVIMG_WriteFile(r, path.c_str(), NVIMG_FILE_TIFF, 0), NVIMG_SUCCESS);
            DisposeImageRecord(r);
        }
        return path;
    }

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
        BuildEveryEntity(*doc->Drawing, Picture());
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
    // An HPGL file written at plt (a line, or the text given) and imported as a new untitled drawing
    // through the open path, its page accepted; the current document afterwards.
    TNVDocWindow* ImportHPGL(const std::string& plt, const char* hpgl = "IN;SP1;PU0,0;PD1016,1016;") {
        EXPECT_TRUE(nvtest::WriteFileText(plt, hpgl));
        nvtest::DialogUser user;
        user.Then("Page Size", [](HWND d) { nvtest::Press(d, IDOK); });
        client->OpenFileName(plt.c_str(), kVecHPGL);
        Pump();
        EXPECT_EQ(user.Left(), 0u);
        return Current();
    }
    // File > Open, the name typed into the open dialog; the current document afterwards.
    TNVDocWindow* OpenThroughDialog(const std::string& path) {
        nvtest::DialogUser user;
        user.Then("Open Drawing", [&](HWND d) {
            TypeName(d, path);
            nvtest::Press(d, IDOK);
        });
        client->OpenFile();
        Pump();
        EXPECT_EQ(user.Left(), 0u);
        return Current();
    }
    // File > Save of an untitled drawing, the name typed into the save dialog; the command's status.
    int SaveUnder(const std::string& name) {
        nvtest::DialogUser user;
        user.Then("Save Drawing", [&](HWND d) {
            TypeName(d, name);
            nvtest::Press(d, IDOK);
        });
        SaveDocRecord rec{};
        int status = Run(HF_SaveDoc, &rec);
        EXPECT_EQ(user.Left(), 0u);
        return status;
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
    HWND savedMainFrame = nullptr;
    TNVAppWindow* client = nullptr;
    std::unique_ptr<TMDIFrame> frame;
    std::string folder;
    int savedFlag = 0;
};

}  // namespace nvtest
