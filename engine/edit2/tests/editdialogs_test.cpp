// The parameter dialogs of the editing commands, driven as a user would: values shown from the record in
// the drawing unit, refused input named and kept, the record written only on OK.
#include "engine/edit2/tests/editfixture.h"
#include "engine/edit2/editsupport.h"
#include "engine/resources/resids.h"
#include <cmath>
#include <functional>
#include <string>

namespace {

using edittest::EditTest;

// The steps run on the dialog as soon as it has filled its fields (before it is shown: a dialog
// mapped on the virtual display takes seconds to go away again).
std::vector<std::function<void(HWND)>> gSteps;
std::vector<std::string> gShown;  // texts of the fields asked for, as the dialog showed them
HHOOK gHook = nullptr;

LRESULT CALLBACK AfterMessage(int code, WPARAM wp, LPARAM lp) {
    const auto* m = reinterpret_cast<const CWPRETSTRUCT*>(lp);
    if (code == HC_ACTION && m->message == WM_INITDIALOG) {
        std::vector<std::function<void(HWND)>> steps = std::move(gSteps);
        gSteps.clear();
        for (auto& step : steps) step(m->hwnd);
    }
    return ::CallNextHookEx(gHook, code, wp, lp);
}

int Drive(int (*dialog)(void*), void* record, std::vector<std::function<void(HWND)>> steps) {
    gSteps = std::move(steps);
    gHook = ::SetWindowsHookExA(WH_CALLWNDPROCRET, AfterMessage, nullptr, ::GetCurrentThreadId());
    int r = dialog(record);
    ::UnhookWindowsHookEx(gHook);
    return r;
}

auto Type(int id, const char* text) {
    return [=](HWND d) { ::SetDlgItemTextA(d, id, text); };
}
auto Show(int id) {
    return [=](HWND d) {
        char text[64] = {};
        ::GetDlgItemTextA(d, id, text, sizeof text);
        gShown.push_back(text);
    };
}
auto Press(int id) {
    return [=](HWND d) { ::SendMessageA(::GetDlgItem(d, id), BM_CLICK, 0, 0); };
}

class EditDialogs : public EditTest {
protected:
    void SetUp() override {
        EditTest::SetUp();
        gShown.clear();
    }
};

TEST_F(EditDialogs, DuplicateShowsAndTakesLengthsInTheDrawingUnit) {
    d.draw.drawingUnit = NV_UNIT_MILLIMETRE;
    d.draw.SetUnitConvertFactor();
    void* record = d.Record(CMD_DUPLICATE);
    // A record never filled shows the defaults.
    EXPECT_EQ(Drive(HDH_Duplicate, record, {Show(100), Show(101), Show(1200), Type(100, "25.4"), Type(101, " -12.7 "),
                                            Press(IDOK)}),
              1);
    EXPECT_EQ(gShown, (std::vector<std::string>{"6.35", "-6.35", "mm"}));
    NVDuplicateValues v = NVReadDuplicate(record);
    EXPECT_DOUBLE_EQ(v.dx, 1.0);
    EXPECT_DOUBLE_EQ(v.dy, -0.5);

    // Cancel keeps the record.
    EXPECT_EQ(Drive(HDH_Duplicate, record, {Type(100, "99"), Press(IDCANCEL)}), 0);
    EXPECT_DOUBLE_EQ(NVReadDuplicate(record).dx, 1.0);
}

TEST_F(EditDialogs, RefusedValuesAreNamedAndTheDialogStaysOpen) {
    void* record = d.Record(CMD_STEPREPEAT);
    EXPECT_EQ(Drive(HDH_StepRepeat, record,
                    {Type(100, "0"), Press(IDOK), Type(100, "4"), Type(101, "1,5"), Press(IDOK), Type(101, "1.5"),
                     Press(IDOK)}),
              1);
    ASSERT_EQ(messages.Seen.size(), 2u);
    EXPECT_EQ(messages.Seen[0].resourceId, IDS_EDIT_BAD_COUNT);
    EXPECT_EQ(messages.Seen[1].resourceId, IDS_EDIT_NOT_A_NUMBER);
    NVStepRepeatValues v = NVReadStepRepeat(record);
    EXPECT_EQ(v.count, 4);
    EXPECT_DOUBLE_EQ(v.dx, 1.5);
    EXPECT_DOUBLE_EQ(v.dy, 0.0);

    messages.Seen.clear();
    EXPECT_EQ(Drive(HDH_Move, d.Record(CMD_MOVE), {Type(100, "abc"), Press(IDOK), Press(IDCANCEL)}), 0);
    EXPECT_EQ(messages.Seen.size(), 1u);
    EXPECT_EQ(NVReadMove(d.Record(CMD_MOVE)).dx, 0.0);
}

TEST_F(EditDialogs, RotateAndMirrorKeepTheirChoices) {
    void* rotate = d.Record(CMD_ROTATE_ANGLE);
    EXPECT_EQ(Drive(HDH_Rotate, rotate, {Show(100), Type(100, "-45"), Press(301), Press(IDOK)}), 1);
    EXPECT_EQ(gShown, (std::vector<std::string>{"90"}));
    NVRotateValues r = NVReadRotate(rotate);
    EXPECT_NEAR(r.angle, -std::acos(-1.0) / 4, 1e-12);
    EXPECT_TRUE(r.eachOwnCentre);

    void* mirror = d.Record(CMD_MIRRORHORIZ);
    EXPECT_EQ(Drive(HDH_MirrorHoriz, mirror, {Press(302), Press(400), Press(IDOK)}), 1);
    NVMirrorValues m = NVReadMirror(mirror);
    EXPECT_EQ(m.about, NV_MIRROR_PAGE);
    EXPECT_TRUE(m.copy);

    // And the command takes them: a copy mirrored about the page's centre line (x = 4).
    int32_t e = d.Oval(1, 1, 0.5, 0.5);
    Select({e});
    EXPECT_EQ(Run(HF_MirrorHoriz, CMD_MIRRORHORIZ), FS_DONE);
    std::vector<int32_t> now = d.Objects();
    ASSERT_EQ(now.size(), 2u);
    EXPECT_DOUBLE_EQ(std::get<OvalData>(*d.db.Data(now[1])).cx, 7.0);
    EXPECT_DOUBLE_EQ(std::get<OvalData>(*d.db.Data(e)).cx, 1.0);
}

}  // namespace
