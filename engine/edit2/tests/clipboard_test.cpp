// The clipboard between two documents: what is copied or cut in one pastes into the other with its
// colours, as one undo step; damaged or missing data pastes nothing.
#include "engine/edit2/tests/editfixture.h"
#include "engine/resources/resids.h"
#include <cstring>
#include <string>

namespace {

using edittest::Document;
using edittest::Take;

// The clipboard needs an owner window for SetClipboardData to take the data.
void PutRawBytes(HWND owner, const void* bytes, size_t n) {
    // A failed ASSERT leaves this helper but not the test that called it. Emptying the clipboard
    // while it is open for the owner makes that window its owner, which SetClipboardData relies
    // on.
    ASSERT_TRUE(::OpenClipboard(owner));
    ::EmptyClipboard();
    // The clipboard takes movable memory. At least one byte is asked for, because a movable block
    // of 0 bytes is created discarded and could not be locked.
    HGLOBAL h = ::GlobalAlloc(GMEM_MOVEABLE, n ? n : 1);
    std::memcpy(::GlobalLock(h), bytes, n);
    ::GlobalUnlock(h);
    ::SetClipboardData(NVDrawingClipboardFormat(), h);
    ::CloseClipboard();
}

// A copy of the drawing on the clipboard, empty when the clipboard cannot be opened or holds no
// drawing. GlobalSize may round the block up, so the copy can be a little longer than what was put
// there.
std::vector<unsigned char> ClipboardBytes() {
    std::vector<unsigned char> out;
    if (!::OpenClipboard(nullptr)) return out;
    // The handle stays the clipboard's: it is not freed here, and its bytes are copied before the
    // clipboard is closed.
    if (HGLOBAL h = ::GetClipboardData(NVDrawingClipboardFormat())) {
        auto* p = static_cast<unsigned char*>(::GlobalLock(h));
        out.assign(p, p + ::GlobalSize(h));
        ::GlobalUnlock(h);
    }
    ::CloseClipboard();
    return out;
}

void EmptyTheClipboard() {
    if (::OpenClipboard(nullptr)) {
        ::EmptyClipboard();
        ::CloseClipboard();
    }
}

class Clipboard : public ::testing::Test {
protected:
    void SetUp() override {
        EmptyTheClipboard();
        // The input state is global and outlives a test, so each test starts from zeros.
        std::memset(gGInfo, 0, sizeof *gGInfo);
        // A: a blue box and a path in red, and an oval that stays behind.
        a.MakeCurrent();
        int32_t blue = a.db.StoreColorLayer(RGBColor{0, 0, 255}, "Blue");
        // StoreColorLayer gives an entity, while the active colour is set by index, hence the
        // conversion.
        a.db.SetActiveColorIndex(a.db.ColorIndexOfLayer(blue));
        box = a.Box(2, 2, 1, 0.5);
        a.db.SetPenWidth(box, 30);
        a.db.SetActiveColorIndex(1);
        int32_t sub = 0;
        a.db.StoreCompound(0, kFillNone, &path, &sub);
        a.db.StoreMoveTo(sub, 0, 0, false, nullptr);
        a.db.StoreCurveTo(sub, 1, 1, 2, 1, 3, 0, nullptr);
        a.db.SetActiveColorIndex(0);
        stays = a.Oval(5, 5, 1, 1);
        // Drops the steps of building the drawing, so that UndoSteps counts what the commands add.
        a.db.FreeUndoMemory();
        // The path is selected before the box, the reverse of their drawing order, so the paste
        // test can tell which of the two orders decides.
        a.db.InsertSelection(path);
        a.db.InsertSelection(box);
    }
    // The globals are taken off the documents before these are destroyed with the fixture.
    void TearDown() override {
        EmptyTheClipboard();
        _gLocalEnv = &nullLocalEnv;
        NVSetCurrentScreens(nullptr, nullptr);
        NVSetCurrentDrawing(nullptr);
    }
    // The status starts as cancelled, so a handler that sets none does not pass for one that
    // finished.
    short Run(int (*handler)(FuncStatus*, void*)) {
        FuncStatus fs{FS_CANCELLED, 0, 0, 0};
        handler(&fs, nullptr);
        return fs.status;
    }

    Document a, b;
    int32_t box = 0, path = 0, stays = 0;
    NVMessageRecorder messages;
};

TEST_F(Clipboard, ASelectionCopiedInOneDocumentPastesIntoAnotherWithItsColours) {
    EXPECT_EQ(whatFormatIsInClipBoard(a.view), NV_CLIP_NONE);
    const edittest::Snapshot copied = Take(a.db);
    ASSERT_EQ(Run(HF_CopyToClipboard), FS_DONE);
    EXPECT_TRUE(Take(a.db) == copied) << "copying changes nothing";
    EXPECT_EQ(a.db.UndoSteps(), 0u);
    EXPECT_EQ(whatFormatIsInClipBoard(a.view), NV_CLIP_DRAWING);

    b.MakeCurrent();
    // An object already there and selected, to show that pasting keeps it in the drawing but takes
    // the selection away from it.
    int32_t existing = b.Oval(0, 0, 1, 1);
    b.db.FreeUndoMemory();
    b.db.InsertSelection(existing);
    const edittest::Snapshot before = Take(b.db);
    ASSERT_EQ(Run(HF_PasteFromClipboard), FS_DONE);
    EXPECT_TRUE(messages.Seen.empty());

    std::vector<int32_t> now = b.Objects();
    ASSERT_EQ(now.size(), 3u);
    EXPECT_EQ(b.db.Selection(), (std::vector<int32_t>{now[1], now[2]})) << "the pasted objects, in drawing order";
    EXPECT_EQ(b.env.selectionCount, 2u);
    // The box came first in the drawing (the order the selection was made in does not count).
    EXPECT_EQ(b.db.Entry(now[1]).type, kEntBox);
    // Equal data includes the box's centre: the paste lands where the original was, without an
    // offset.
    EXPECT_TRUE(*b.db.Data(now[1]) == *a.db.Data(box));
    EXPECT_EQ(b.db.Entry(now[1]).penWidth, 30);
    // Entity numbers belong to their own database, so the two paths are compared by their
    // outlines.
    NVOutline pa, pb;
    a.db.Outline(path, pa);
    b.db.Outline(now[2], pb);
    EXPECT_TRUE(pa == pb);
    EXPECT_EQ(b.db.Entry(now[2]).fill, kFillNone);
    // Red was there already; Blue is added.
    EXPECT_EQ(b.db.ColorCount(), 3);
    EXPECT_EQ(b.db.LayerOfEntity(now[2]), b.red);
    EXPECT_EQ(std::get<LayerData>(*b.db.Data(b.db.LayerOfEntity(now[1]))).name, "Blue");

    EXPECT_EQ(b.db.UndoSteps(), 1u);
    const edittest::Snapshot after = Take(b.db);
    ASSERT_EQ(b.db.Undo(), 0);
    EXPECT_TRUE(Take(b.db) == before);
    EXPECT_EQ(b.db.ColorCount(), 2);
    ASSERT_EQ(b.db.Redo(), 0);
    EXPECT_TRUE(Take(b.db) == after);

    // The clipboard keeps its drawing: a second paste adds the same again.
    ASSERT_EQ(Run(HF_PasteFromClipboard), FS_DONE);
    EXPECT_EQ(b.Objects().size(), 5u);
    // Blue is matched this time, since the first paste left it in the drawing: 3 objects grow to
    // 5, the colours stay 3.
    EXPECT_EQ(b.db.ColorCount(), 3);
}

TEST_F(Clipboard, CutTakesTheSelectionOutInOneUndoStep) {
    const edittest::Snapshot before = Take(a.db);
    ASSERT_EQ(Run(HF_CutToClipboard), FS_DONE);
    EXPECT_EQ(a.Objects(), (std::vector<int32_t>{stays}));
    EXPECT_EQ(a.db.UndoSteps(), 1u);
    ASSERT_EQ(a.db.Undo(), 0);
    EXPECT_TRUE(Take(a.db) == before);

    // Undoing the cut in A has left the clipboard alone, so B still gets both objects.
    b.MakeCurrent();
    ASSERT_EQ(Run(HF_PasteFromClipboard), FS_DONE);
    EXPECT_EQ(b.Objects().size(), 2u);
}

TEST_F(Clipboard, DamagedOrMissingDataPastesNothing) {
    ASSERT_EQ(Run(HF_CopyToClipboard), FS_DONE);
    std::vector<unsigned char> good = ClipboardBytes();
    // Makes sure that the changes below, which start at byte 140, fall inside the data.
    ASSERT_GT(good.size(), 200u);

    b.MakeCurrent();
    const edittest::Snapshot before = Take(b.db);
    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
        int message;
    };
    std::vector<unsigned char> cut(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
    std::vector<unsigned char> lying = good;
    uint32_t huge = 0x7FFFFFFF;
    std::memcpy(lying.data(), &huge, 4);
    std::vector<unsigned char> scrambled = good;
    // Changes every seventh byte and leaves the first 140 as they were, so the damage is met
    // further into the data. An exclusive or with a nonzero value changes each byte it touches.
    for (size_t i = 140; i < scrambled.size(); i += 7) scrambled[i] ^= 0x5A;
    const Case cases[] = {
        {"half of a drawing", cut, IDS_EDIT_CLIP_DAMAGED},
        {"a count beyond the data", lying, IDS_EDIT_CLIP_DAMAGED},
        {"scrambled commands", scrambled, IDS_EDIT_CLIP_DAMAGED},
        {"three bytes", {1, 2, 3}, IDS_EDIT_CLIP_DAMAGED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PutRawBytes(b.doc, c.bytes.data(), c.bytes.size());
        messages.Seen.clear();
        EXPECT_EQ(Run(HF_PasteFromClipboard), FS_CANCELLED);
        ASSERT_EQ(messages.Seen.size(), 1u);
        EXPECT_EQ(messages.Seen[0].resourceId, c.message);
        // What was read before the damage showed must not stay behind, neither as objects nor as
        // an undo step.
        EXPECT_TRUE(Take(b.db) == before);
        EXPECT_EQ(b.db.UndoSteps(), 0u);
    }

    // Text is nothing Paste takes, so the Paste item is not offered for it.
    ASSERT_TRUE(::OpenClipboard(b.doc));
    ::EmptyClipboard();
    // Four letters and the terminating zero that CF_TEXT needs.
    HGLOBAL text = ::GlobalAlloc(GMEM_MOVEABLE, 5);
    std::memcpy(::GlobalLock(text), "sign", 5);
    ::GlobalUnlock(text);
    ::SetClipboardData(CF_TEXT, text);
    ::CloseClipboard();
    EXPECT_EQ(whatFormatIsInClipBoard(b.view), NV_CLIP_NONE);
    messages.Seen.clear();
    EXPECT_EQ(Run(HF_PasteFromClipboard), FS_CANCELLED);
    ASSERT_EQ(messages.Seen.size(), 1u);
    EXPECT_EQ(messages.Seen[0].resourceId, IDS_EDIT_CLIP_NOTHING);
}

TEST_F(Clipboard, ObjectsWithoutAnExtentCopyToo) {
    // Without points the path has no extent, so neither copying nor pasting may take an empty
    // extent for an empty selection.
    int32_t empty = 0, sub = 0;
    a.db.StoreCompound(0, kFillNone, &empty, &sub);  // a path that has no points yet
    a.db.ResetSelection();
    a.db.InsertSelection(empty);
    ASSERT_EQ(Run(HF_CopyToClipboard), FS_DONE);
    b.MakeCurrent();
    EXPECT_EQ(Run(HF_PasteFromClipboard), FS_DONE);
    EXPECT_TRUE(messages.Seen.empty());
    ASSERT_EQ(b.Objects().size(), 1u);
    EXPECT_EQ(b.db.Entry(b.Objects()[0]).type, kEntCompound);
}

}  // namespace
