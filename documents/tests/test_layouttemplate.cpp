// Layout templates and merging: a template's texts filled in make a new untitled drawing that is
// saved under a name of its own; drawings merged into the current one, each as one undo step.
#include "documents/tests/docfixture.h"
#include "engine/edit2/edit2.h"

namespace {

using nvtest::Pump;
using nvtest::TypeName;
using Templates = nvtest::DocFixture;

// A template: a red box, and the texts given (one per line of the sign).
std::string WriteTemplate(const std::string& path, const std::vector<std::string>& texts) {
    // Both drawings the tests open come from here. The layer is stored before the box and the
    // texts because entities go into the colour that is active when they are stored.
    DrawingDatabase db;
    db.StoreColorLayer(RGBColor{200, 0, 0}, "Red");
    BoxData box;
    // Centre and half sizes put the box at 0.5 to 11.5 by 0.5 to 7.5, inside the 12 by 8 page
    // written below.
    box.cx = 6, box.cy = 4, box.hw = 5.5, box.hh = 3.5;
    db.StoreBox(box, kFillNone, 0, nullptr);
    // The first text stands at 6 and the following ones 2 lower, so two texts lie at 6 and 4. An
    // empty list leaves the box alone in the drawing.
    double y = 6;
    for (const std::string& s : texts) {
        TextData t;
        t.x = 1, t.y = y, t.size = 1, t.font = "Arial", t.style = "Regular", t.text = s;
        db.StoreText(t, kFillSolid, 0, nullptr);
        y -= 2;
    }
    FILE* f = std::fopen(path.c_str(), "wb+");
    // A fatal ASSERT needs a function that returns void, so a helper that returns the path can
    // only use EXPECT.
    EXPECT_EQ(NVWriteNativeFile(f, db, NVScriptPage{0, 0, 12, 8}, nullptr, 0, nullptr), 1);
    std::fclose(f);
    return path;
}

// Goes through the layers in chain order and through the entities of each layer's own chain, so
// the result is ordered by layer first. Entities of another type give a null pointer and are
// passed over; a text nested in a group would not be found.
std::vector<std::string> TextsOf(const DrawingDatabase& db) {
    std::vector<std::string> out;
    for (int32_t layer : db.ChainMembers(kHeadDrawing))
        for (int32_t e : db.ChainMembers(db.Entry(layer).ownChain))
            if (const auto* t = std::get_if<TextData>(db.Data(e))) out.push_back(t->text);
    return out;
}

TEST_F(Templates, ALayoutTemplateBecomesANewUntitledDrawingWithItsTextsFilledIn) {
    const std::string path = WriteTemplate(Path("shopsign.NV"), {"SHOP NAME", "Phone\rHours"});
    // The bytes are taken before the open, so that the comparison after the save covers both
    // steps.
    const nvtest::ByteVec original = nvtest::ReadFileBytes(path);
    std::vector<std::string> listed;
    std::string shown;
    nvtest::DialogUser user;
    // The answer is queued before the open, since the dialog comes up while the open is running.
    // The lambda writes into locals by reference; they are checked after the pump.
    user.Then("Fill In the Layout", [&](HWND d) {
        for (int i = 0; i < 2; ++i) {
            // LB_GETTEXT leaves the buffer alone when the row does not exist, so a short list
            // would show up as an empty string.
            char line[128] = "";
            ::SendDlgItemMessageA(d, 600, LB_GETTEXT, i, reinterpret_cast<LPARAM>(line));
            listed.push_back(line);
        }
        // Read before the test selects a row, which proves that the dialog starts on the first
        // text. LB_SETCURSEL sends no notification of its own, so LBN_SELCHANGE has to be sent by
        // hand for the dialog to switch texts.
        shown = nvtest::Text(d, 100);
        ::SetDlgItemTextA(d, 100, "Joe's Signs");
        ::SendDlgItemMessageA(d, 600, LB_SETCURSEL, 1, 0);
        ::SendMessageA(d, WM_COMMAND, MAKEWPARAM(600, LBN_SELCHANGE), reinterpret_cast<LPARAM>(::GetDlgItem(d, 600)));
        ::SetDlgItemTextA(d, 100, "555-1234\r\nOpen daily");
        // No selection change follows the second entry, so OK itself must take over what is still
        // in the edit control.
        nvtest::Press(d, IDOK);
    });
    // Tells the open that follows what kind it is, so it has to be set before each OpenFileName
    // call.
    gGlobalEnv->openKindInProgress = OPEN_KIND_LAYOUT_TEMPLATE;
    client->OpenFileName(path.c_str(), 0);
    Pump();
    // Zero answers left means the dialog really appeared; without this, the later checks would not
    // say why they fail.
    EXPECT_EQ(user.Left(), 0u);
    TNVDocWindow* doc = Current();
    ASSERT_NE(doc, nullptr);
    // A list row shows a number and the first line of its text: "Phone\rHours" is listed as "2.
    // Phone".
    EXPECT_EQ(listed, (std::vector<std::string>{"1.  SHOP NAME", "2.  Phone"}));
    EXPECT_EQ(shown, "SHOP NAME");
    // The edit control separates lines with \r\n, while the drawing keeps a single \r.
    EXPECT_EQ(TextsOf(*doc->Drawing), (std::vector<std::string>{"Joe's Signs", "555-1234\rOpen daily"}));
    EXPECT_EQ(doc->Env.untitled, 1);
    EXPECT_EQ(doc->Env.modified, 1);
    // rfind with position 0 can match at the start alone, which makes it a prefix test.
    EXPECT_EQ(std::string(doc->Env.path).rfind("Untitle", 0), 0u) << doc->Env.path;
    char caption[MAX_PATH] = "";
    ::GetWindowTextA(doc->GetHandle(), caption, sizeof caption);
    EXPECT_STREQ(caption, doc->Env.path);
    EXPECT_EQ(doc->Drawing->UndoSteps(), 0u) << "the drawing starts here";

    // Save asks for a name; the template stays as it was.
    EXPECT_EQ(SaveUnder(Path("joes.NV")), FS_DONE);
    EXPECT_EQ(doc->Env.untitled, 0);
    EXPECT_EQ(nvtest::ReadFileBytes(path), original);
    FILE* f = std::fopen(Path("joes.NV").c_str(), "rb");
    ASSERT_NE(f, nullptr);
    DrawingDatabase saved;
    NVScriptResult res;
    // Reading into a fresh database checks what reached the disk and not what the open window
    // holds.
    EXPECT_EQ(NVReadNativeFile(f, saved, NVScriptReadOptions{}, nullptr, &res), 1);
    std::fclose(f);
    EXPECT_EQ(TextsOf(saved), (std::vector<std::string>{"Joe's Signs", "555-1234\rOpen daily"}));
}

TEST_F(Templates, CancellingTheTextsOpensNothingAndATemplateWithoutTextsStillOpensUntitled) {
    const std::string path = WriteTemplate(Path("cancel.NV"), {"NAME"});
    {
        nvtest::DialogUser user;
        user.Then("Fill In the Layout", [](HWND d) { nvtest::Press(d, IDCANCEL); });
        gGlobalEnv->openKindInProgress = OPEN_KIND_LAYOUT_TEMPLATE;
        client->OpenFileName(path.c_str(), 0);
        Pump();
        EXPECT_EQ(user.Left(), 0u);
        // Cancel must leave no window behind, not even an empty one.
        EXPECT_EQ(DocCount(), 0);
    }
    // Without texts there is nothing to fill in, and still no Save can write over the template.
    const std::string bare = WriteTemplate(Path("bare.NV"), {});
    // Has no answers queued; an empty Worked list after the pump shows that no dialog was
    // answered.
    nvtest::DialogUser none;
    gGlobalEnv->openKindInProgress = OPEN_KIND_LAYOUT_TEMPLATE;
    client->OpenFileName(bare.c_str(), 0);
    Pump();
    EXPECT_TRUE(none.Worked.empty());
    ASSERT_NE(Current(), nullptr);
    EXPECT_EQ(Current()->Env.untitled, 1);
    // Compared without case, as Windows file names are, so a path differing in case alone would
    // still count as the template.
    EXPECT_NE(::lstrcmpiA(Current()->Env.path, bare.c_str()), 0);
}

// ---- merging ---------------------------------------------------------------------------------------

using Merging = nvtest::DocFixture;

TEST_F(Merging, TwoDrawingsMergedEachAsOneStepInTheirColoursAndTakenBackByUndo) {
    // The current drawing: a red box. Merged: a drawing with a blue oval, then an HPGL line.
    const std::string current = WriteTemplate(Path("current.NV"), {});
    DrawingDatabase other;
    other.StoreColorLayer(RGBColor{0, 0, 255}, "Blue");
    // Centre 2,2 with radii 1 and 0.5 gives a lower left corner at 1,1.5, which the merge has to
    // move to the click.
    other.StoreOval(2, 2, 1, 0.5, 0, kFillSolid, 0, nullptr);
    FILE* f = std::fopen(Path("oval.NV").c_str(), "wb+");
    ASSERT_EQ(NVWriteNativeFile(f, other, NVScriptPage{0, 0, 4, 4}, nullptr, 0, nullptr), 1);
    std::fclose(f);
    // HPGL has 1016 plotter units to the inch, so the line runs from the origin to 1,1.
    ASSERT_TRUE(nvtest::WriteFileText(Path("line.plt"), "IN;SP1;PU0,0;PD1016,1016;"));
    ASSERT_TRUE(nvtest::WriteFileBytes(Path("damaged.NV"), nvtest::ByteVec(400, 0x33)));

    TNVDocWindow* doc = Open(current);
    ASSERT_NE(doc, nullptr);
    DrawingDatabase& db = *doc->Drawing;
    // Counts are compared with this one, so the test doesn't depend on what the template holds.
    const size_t before = db.ChainMembers(db.WorkListHead()).size();
    const int activeColour = db.ActiveColorIndex();
    // Runs one merge from dialog to result. A null name cancels the file dialog, type is the row
    // of the type list, and input supplies the clicks for placing, or is null where none are
    // wanted.
    auto merge = [&](const char* name, int type, NVInputScript* input) {
        nvtest::DialogUser user;
        user.Then("Merge or Import a Drawing", [&](HWND d) {
            ::SendDlgItemMessageA(d, 1136, CB_SETCURSEL, static_cast<WPARAM>(type), 0);
            ::SendMessageA(d, WM_COMMAND, MAKEWPARAM(1136, CBN_SELCHANGE), reinterpret_cast<LPARAM>(::GetDlgItem(d, 1136)));
            // Lets the dialog finish its reaction to the new type before the name is typed.
            Pump();
            TypeName(d, name ? Path(name) : std::string());
            nvtest::Press(d, name ? IDOK : IDCANCEL);
        });
        if (input) NVInstallInputScript(input);
        int status = Run(HF_MergeDoc);
        // Taken out again after each merge, because the script is a local of the test and its
        // clicks must not reach a later command.
        NVInstallInputScript(nullptr);
        EXPECT_EQ(user.Left(), 0u);
        return status;
    };

    // The open dialog cancelled: no step.
    EXPECT_EQ(merge(nullptr, 0, nullptr), FS_CANCELLED);
    EXPECT_EQ(db.UndoSteps(), 0u);

    NVInputScript drop;
    drop.Click(5, 5);
    EXPECT_EQ(merge("oval.NV", 0, &drop), FS_DONE);
    NVMessageRecorder rec;
    // Gets no input script, so this merge has to finish without a click for placement.
    EXPECT_EQ(merge("line.plt", 7, nullptr), FS_DONE);  // the type list's HPGL entry
    EXPECT_TRUE(rec.Seen.empty());
    std::vector<int32_t> objects = db.ChainMembers(db.WorkListHead());
    ASSERT_EQ(objects.size(), before + 2);
    // Merged objects are appended, so index before is the first new one, the oval, and before + 1
    // is the line.
    NVExtent oval = db.EntityExtent(objects[before]);
    EXPECT_NEAR(oval.xmin, 5, 1e-9);
    EXPECT_NEAR(oval.ymin, 5, 1e-9);
    EXPECT_EQ(db.RenderInfo(objects[before]).colour, NVColorRefFromRGB(RGBColor{0, 0, 255}));
    EXPECT_EQ(db.ActiveColorIndex(), activeColour) << "the colour active before the merges";
    EXPECT_EQ(db.UndoSteps(), 2u);

    // A damaged drawing merges nothing, says so, and leaves no step.
    NVInputScript again;
    // A click is ready, so the cancelled status can't be put down to a placement that got no
    // input.
    again.Click(1, 1);
    EXPECT_EQ(merge("damaged.NV", 0, &again), FS_CANCELLED);
    EXPECT_FALSE(rec.Seen.empty());
    EXPECT_EQ(db.UndoSteps(), 2u);
    EXPECT_EQ(db.ChainMembers(db.WorkListHead()).size(), before + 2);

    // Steps come off last first: one object goes with each undo, until the count is back at
    // before.
    Run(HF_Undo);
    EXPECT_EQ(db.ChainMembers(db.WorkListHead()).size(), before + 1);
    Run(HF_Undo);
    EXPECT_EQ(db.ChainMembers(db.WorkListHead()).size(), before);
}

}  // namespace
