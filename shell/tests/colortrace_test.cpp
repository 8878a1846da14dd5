// Colour tracing in the running program: a placed photograph traced from Trace Bitmap > Vectorize
// through the colour-trace dialog, its colours as filled paths (the ring with its hole) in colour
// layers of those colours, drawn in place of the photograph, and taken back by one undo.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "documents/tests/docfixture.h"
#include "engine/common/common.h"
#include "engine/tiffimgs/tiffimgs.h"
#include "shell/tests/programdoc.h"
#include "shell/tests/programuser.h"
#include "tests/support/dialoguser.h"
#include "tests/support/imagefixture.h"
#include "tests/support/testsupport.h"

namespace {

using namespace nvdoc;

bool Placed() {
    for (int32_t e = kFirstFreeEntity; e < Db().EntryCount(); ++e)
        if (Db().IsLive(e) && Db().Entry(e).type == kEntImage) return true;
    return false;
}
// The traced paths by the name of their colour layer, with the number of subpaths of each.
std::multimap<std::string, size_t> Traced() {
    std::multimap<std::string, size_t> out;
    for (int32_t e : Db().ChainMembers(Db().DrawingLayerHead())) {
        if (Db().Entry(e).type != kEntCompound) continue;
        const auto* layer = std::get_if<LayerData>(Db().Data(Db().LayerOfEntity(e)));
        NVOutline o;
        Db().Outline(e, o);
        out.emplace(layer ? layer->name : "", o.size());
    }
    return out;
}

// 40 by 30 pixels at 10 dpi (4 by 3 inches): a red ring round a white hole on the left, blue on the
// right, white between.
void WritePhoto(const std::string& path) {
    tagNewImageRecord* r = nvtest::MakeImageRecord(40, 30, 24, 10, [](int x, int y) -> uint32_t {
        if (x >= 20) return 0x0000FF;
        const bool ring = x >= 2 && x < 18 && y >= 2 && y < 28, hole = x >= 6 && x < 14 && y >= 6 && y < 24;
        return ring && !hole ? 0xFF0000 : 0xFFFFFF;
    });
    ASSERT_EQ(NVIMG_WriteFile(r, path.c_str(), NVIMG_FILE_PNG, 0), NVIMG_SUCCESS);
    DisposeImageRecord(r);
}

TEST(ColourTraceInTheProgram, APlacedPhotographIsTracedFromTheMenuIntoColourLayers) {
    const std::string dir = nvtest::ScratchFolder("colortrace"), photo = dir + "\\sign.png";
    WritePhoto(photo);
    nvtest::DialogUser dialogs;
    nvtest::ProgramUser user;
    dialogs.Then("Page Size", [](HWND d) {
        nvtest::SetText(d, 101, "10");
        nvtest::SetText(d, 100, "5");
        nvtest::Press(d, IDOK);
    });
    dialogs.Then("Open Bitmap Template", [photo](HWND d) {
        nvtest::TypeName(d, photo);
        nvtest::Press(d, IDOK);
    });
    dialogs.Then("Colour Trace", [](HWND d) { ::PostMessageA(d, WM_COMMAND, 1501, 0); });  // the preset "3"
    dialogs.Then("Colour Trace", [](HWND d) { nvtest::Press(d, IDOK); });
    user.Until([] { return Running(CMD_SKETCH); }, "a drawing");
    user.Do([] { ChooseMenu(CMD_APP_OPENBITMAP); });
    user.Until([] { return PlacingABox(CMD_OPENTEMPLATE); }, "the photograph to place");
    user.Do([] { nvtest::PostClick(Env().viewWindow, Px(1, 1)); });
    user.Until([] { return Placed() && Running(CMD_SKETCH); }, "the photograph placed");
    user.Do([] { ChooseMenu(CMD_VECTORIZE); });
    user.Until([] { return !Traced().empty() && !nvtest::DialogOpen(); }, "the photograph traced");
    user.Do([] {
        const auto traced = Traced();
        // Red: the ring with its hole; blue: one piece; white: the ground round them (with the hole
        // the ring and its inside make) and the ring's inside.
        std::map<std::string, std::multiset<size_t>> byLayer;
        for (const auto& [name, subpaths] : traced) byLayer[name].insert(subpaths);
        ASSERT_EQ(byLayer.size(), 3u);
        EXPECT_EQ(byLayer["Trace FF0000"], (std::multiset<size_t>{2}));
        EXPECT_EQ(byLayer["Trace 0000FF"], (std::multiset<size_t>{1}));
        EXPECT_EQ(byLayer["Trace FFFFFF"], (std::multiset<size_t>{1, 2}));
        // Drawn in place of the photograph once it is hidden.
        ChooseMenu(CMD_TOGGLETEMPLATE_HIDE);
    });
    user.Until([] { return Env().templateShown == 0; }, "the photograph hidden");
    user.Do([] {
        EXPECT_EQ(ViewPixel(1.3, 3.7), RGB(255, 0, 0));   // the ring, near its top left
        EXPECT_EQ(ViewPixel(4.5, 2.5), RGB(0, 0, 255));   // the blue half
        EXPECT_EQ(ViewPixel(2.0, 2.5), RGB(255, 255, 255));  // the hole
        ChooseMenu(CMD_UNDO);
    });
    user.Until([] { return Traced().empty(); }, "the trace undone");
    user.Do([] { EXPECT_EQ(Db().ColorLayerByName("Trace FF0000"), 0); });
    EXPECT_EQ(user.Run(dir + "\\norvane.prf"), 0);
    EXPECT_EQ(dialogs.Left(), 0u);
    EXPECT_EQ(dialogs.Cancelled, 0);
}

}  // namespace
