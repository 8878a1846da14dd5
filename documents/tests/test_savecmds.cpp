// The drawing file commands on real document windows: save (asking for a name when untitled), open
// through the open dialog, revert with its question, save as in other formats, the close question,
// a damaged file through the open path, and the two kinds of file dialog.
#include "documents/tests/docfixture.h"

namespace {

using nvtest::Pump;
using nvtest::BuildEveryEntity;
using nvtest::Exists;
using nvtest::PutDouble;
using nvtest::TypeName;
using FileCommands = nvtest::DocFixture;

TEST_F(FileCommands, AnUntitledDrawingSavedUnderANameClosesAndOpensAgainUnchanged) {
    TNVDocWindow* doc = NewDrawing();
    ASSERT_NE(doc, nullptr);
    nvtest::ByteVec before = CurrentBytes("before.tmp");
    std::string saved = Path("every.NV");
    // A name typed without an extension gets the native one.
    EXPECT_EQ(SaveUnder(Path("every")), FS_DONE);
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

    TNVDocWindow* again = OpenThroughDialog(saved);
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
        // The dialog asks before the file of that name is replaced; the name is then refused.
        ASSERT_EQ(rec.Seen.size(), 2u);
        EXPECT_NE(rec.Seen[0].text.find("Replace"), std::string::npos) << rec.Seen[0].text;
        EXPECT_NE(rec.Seen[1].text.find("open"), std::string::npos) << rec.Seen[1].text;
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
    OpenThroughDialog(path);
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

namespace {

TEST_F(FileCommands, TheSubstrateColourIsSavedWithTheDrawingAndComesBack) {
    // New drawings start on white material.
    for (int off : {4360, 4362, 4364}) prefs->paramBlock[off] = 255;
    TNVDocWindow* doc = NewDrawing();
    ASSERT_NE(doc, nullptr);
    ASSERT_NE(doc->Env.substrate, nullptr);
    EXPECT_EQ(*doc->Env.substrate, (RGBColor{255, 255, 255}));
    *doc->Env.substrate = RGBColor{200, 120, 40};  // the page size dialog's colour choice
    std::string path = Path("material.NV");
    EXPECT_EQ(SaveUnder(path), FS_DONE);
    EXPECT_EQ(Run(HF_CloseDoc), -11);
    TNVDocWindow* again = OpenThroughDialog(path);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(*again->Env.substrate, (RGBColor{200, 120, 40}));
    EXPECT_EQ(again->Env.modified, 0);

    // A drawing written before the colour was kept opens on the material a new drawing has.
    std::string older = Path("nocolour.NV");
    DrawingDatabase db;
    db.StoreColorLayer(RGBColor{0, 0, 0}, "Black");
    db.StoreOval(1, 1, 0.5, 0.5, 0, kFillSolid, 0, nullptr);
    FILE* f = std::fopen(older.c_str(), "wb+");
    ASSERT_EQ(NVWriteNativeFile(f, db, NVScriptPage{0, 0, 6, 4}, nullptr, 0, nullptr), 1);
    std::fclose(f);
    TNVDocWindow* opened = Open(older);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(*opened->Env.substrate, (RGBColor{255, 255, 255}));
    EXPECT_EQ(opened->Drawing->ChainMembers(opened->Drawing->WorkListHead()).size(), 1u);
}

}  // namespace

namespace {

TEST_F(FileCommands, APlainSaveWritesTheOwnFormatUnderAnOwnNameAndWarnsOfAnotherFormatsName) {
    std::string plt = Path("imported.plt");
    ASSERT_NE(ImportHPGL(plt), nullptr);
    const nvtest::ByteVec original = nvtest::ReadFileBytes(plt);

    // The name offered is the imported file's with the native extension; the type list stays put.
    std::string offered;
    bool typeListLocked = false;
    {
        nvtest::DialogUser user;
        user.Then("Save Drawing", [&](HWND d) {
            offered = nvtest::Text(d, 1152);
            typeListLocked = !::IsWindowEnabled(::GetDlgItem(d, 1136));
            nvtest::Press(d, IDOK);
        });
        SaveDocRecord rec{};
        EXPECT_EQ(Run(HF_SaveDoc, &rec), FS_DONE);
        EXPECT_EQ(user.Left(), 0u);
    }
    EXPECT_EQ(offered, "imported.NV");
    EXPECT_TRUE(typeListLocked);
    EXPECT_EQ(::lstrcmpiA(Current()->Env.path, Path("imported.NV").c_str()), 0) << Current()->Env.path;
    EXPECT_EQ(nvtest::ReadFileBytes(plt), original);

    // A name of another format is warned about; Cancel shows the dialog again.
    ASSERT_NE(ImportHPGL(Path("second.plt")), nullptr);
    const nvtest::ByteVec second = nvtest::ReadFileBytes(Path("second.plt"));
    {
        NVMessageRecorder rec;
        rec.Answer(IDYES);  // replace the file of that name: yes, in the dialog
        rec.Answer(IDCANCEL);
        nvtest::DialogUser user;
        user.Then("Save Drawing", [&](HWND d) {
            TypeName(d, Path("second.plt"));
            nvtest::Press(d, IDOK);
        }).Then("Save Drawing", [](HWND d) { nvtest::Press(d, IDCANCEL); });
        SaveDocRecord r{};
        Run(HF_SaveDoc, &r);
        EXPECT_EQ(user.Left(), 0u);
        ASSERT_EQ(rec.Seen.size(), 2u);
        EXPECT_NE(rec.Seen[1].text.find("PLT"), std::string::npos) << rec.Seen[1].text;
    }
    EXPECT_EQ(nvtest::ReadFileBytes(Path("second.plt")), second);
    EXPECT_EQ(Current()->Env.untitled, 1);

    // In the system's dialog the type list is live: another format chosen there gets the warning
    // that formats other than the program's own lose what only it keeps.
    Win95DialogsFlag = 1;
    {
        NVMessageRecorder rec;
        rec.Answer(IDCANCEL);
        nvtest::DialogUser user;
        user.Then("Save Drawing", [&](HWND d) {
            HWND types = ::GetDlgItem(d, 1136);
            ::SendMessageA(types, CB_SETCURSEL, 4, 0);  // DXF
            // As a user's choice in the list ends: the dialogs act on one notification or the other.
            for (WORD note : {CBN_SELCHANGE, CBN_SELENDOK})
                ::SendMessageA(d, WM_COMMAND, MAKEWPARAM(1136, note), reinterpret_cast<LPARAM>(types));
            TypeName(d, Path("third"));
            nvtest::Press(d, IDOK);
        }).Then("Save Drawing", [](HWND d) { nvtest::Press(d, IDCANCEL); });
        SaveDocRecord r{};
        Run(HF_SaveDoc, &r);
        ASSERT_FALSE(rec.Seen.empty());
        EXPECT_EQ(rec.Seen[0].text, NVFormatResString(1577, kNVMessageCaption));
    }
    EXPECT_EQ(Current()->Env.untitled, 1);
}

}  // namespace
