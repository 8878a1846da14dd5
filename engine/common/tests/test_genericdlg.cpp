// The generic dialog: items bound to variables are shown in the dialog's unit, edited live, checked on
// OK and handed back only through GetItemData.
#include "engine/common/common.h"
#include "engine/common/geometry.h"
#include "framework/module.h"
#include "tests/support/dialoguser.h"
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

namespace {

constexpr int kTemplate = 9100;
const char kCaption[] = "Generic Test";

// The starting values make rounding visible. A third of an inch is 8.4667 mm and shows as 8.47,
// and reading that text back would give about 0.33346, so a test can tell a kept value from a
// reparsed one.
struct Bound {
    double length = 1.0 / 3.0;  // inches
    short whole = 7;
    double angle = NV_PI / 2;     // radians
    char text[16] = "Sign";
    double size = 2.0;
    short radio = 1;
    int32_t check = 1;
    short combo = 1;
};

// Items in the template's order: value fields 100-104, radio buttons 300-302, check box 400, combo 700.
void Bind(ItemDataInfo* items, Bound& b) {
    // The last argument is the size of the variable in bytes and must match its type. Binding also
    // loads the current value into the item, so changing the variable later does not change what
    // the item holds.
    SetItemDataInfo(&items[0], NV_ITEM_VALUE, NV_DATA_LENGTH, &b.length, 8);
    SetItemDataInfo(&items[1], NV_ITEM_VALUE, NV_DATA_WHOLE, &b.whole, 2);
    SetItemDataInfo(&items[2], NV_ITEM_VALUE, NV_DATA_ANGLE, &b.angle, 8);
    SetItemDataInfo(&items[3], NV_ITEM_VALUE, NV_DATA_TEXT, b.text, 16);
    SetItemDataInfo(&items[4], NV_ITEM_VALUE, NV_DATA_SIZE, &b.size, 8);
    // Three radio buttons share this one item, and the variable holds the zero-based choice: 1
    // means button 301. Its place in the array, 5, is the index EnablingDialog asks for.
    SetRButtonDataInfo(&items[5], 3, NV_DATA_WHOLE, &b.radio, 2);
    SetItemDataInfo(&items[6], NV_ITEM_CHECK, NV_DATA_SWITCH, &b.check, 4);
    // The closing bar ends the last entry and adds no empty one, so the list has three.
    SetComboItemDataInfo(&items[7], NV_DATA_WHOLE, &b.combo, "Inch|Foot|Metre|", 2);
}

// Uses the same order and sizes as Bind, so a change to one must be made in the other. Tests call
// it after the dialog has closed with OK.
void CopyBack(ItemDataInfo* items, Bound& b) {
    GetItemData(&items[0], &b.length, 8);
    GetItemData(&items[1], &b.whole, 2);
    GetItemData(&items[2], &b.angle, 8);
    GetItemData(&items[3], b.text, 16);
    GetItemData(&items[4], &b.size, 8);
    GetItemData(&items[5], &b.radio, 2);
    GetItemData(&items[6], &b.check, 4);
    GetItemData(&items[7], &b.combo, 2);
}

bool Checked(HWND d, int id) { return ::IsDlgButtonChecked(d, id) == BST_CHECKED; }
// Sends a real click, so the button changes state and its parent gets the usual notification.
// Setting the check state directly would skip that notification.
void Click(HWND d, int id) { ::SendMessageA(::GetDlgItem(d, id), BM_CLICK, 0, 0); }
bool Enabled(HWND d, int id) { return ::IsWindowEnabled(::GetDlgItem(d, id)) != 0; }

class GenericDialog : public ::testing::Test {
protected:
    // Each test gets a new fixture, so values edited in one test do not reach the next.
    GenericDialog() : exe("tests", ::GetModuleHandleA(nullptr)) { Bind(items, b); }
    // Runs the plain generic dialog in millimetres with two decimals.
    int Run() {
        // The count of 8 must match the items array and what Bind fills. The result of Execute is
        // the id of the button that closed the dialog.
        TNVGenericDialog dialog(nullptr, kTemplate, NV_UNIT_MILLIMETRE, 2, items, 8, &exe);
        return dialog.Execute();
    }
    TModule exe;
    Bound b;
    ItemDataInfo items[8];
    nvtest::DialogUser user;
    NVMessageRecorder messages;
};

TEST_F(GenericDialog, ShowsTheBoundValuesInItsUnitAndCancelLeavesThem) {
    std::vector<std::string> shown;
    bool radio = false, check = false;
    int entries = 0, chosen = -1;
    // Steps are queued before Run, because Run returns only once the dialog has closed. The step
    // therefore stores what it sees in locals that are checked afterwards.
    user.Then(kCaption, [&](HWND d) {
        for (int id : {100, 101, 102, 103, 104, 200, 204}) shown.push_back(nvtest::Text(d, id));
        radio = !Checked(d, 300) && Checked(d, 301) && !Checked(d, 302);
        check = Checked(d, 400);
        entries = static_cast<int>(::SendDlgItemMessageA(d, 700, CB_GETCOUNT, 0, 0));
        chosen = static_cast<int>(::SendDlgItemMessageA(d, 700, CB_GETCURSEL, 0, 0));
        // Changes a field first, so that cancelling has something to discard.
        nvtest::SetText(d, 100, "99");
        nvtest::Press(d, IDCANCEL);
    });
    EXPECT_EQ(Run(), IDCANCEL);
    // Lengths are held in inches: 2.0 * 25.4 = 50.8, with no trailing zero for the second decimal.
    // The angle of half pi radians shows as 90 degrees. Controls 200 and 204 hold the unit text.
    EXPECT_EQ(shown, (std::vector<std::string>{"8.47", "7", "90", "Sign", "50.8", "mm", "mm"}));
    EXPECT_TRUE(radio);
    EXPECT_TRUE(check);
    EXPECT_EQ(entries, 3);
    EXPECT_EQ(chosen, 1);
    EXPECT_EQ(b.length, 1.0 / 3.0) << "a cancelled dialog writes nothing";
}

TEST_F(GenericDialog, OkHandsTheTypedValuesBackThroughGetItemData) {
    user.Then(kCaption, [](HWND d) {
        nvtest::SetText(d, 100, "25.4");
        nvtest::SetText(d, 101, "-12");
        nvtest::SetText(d, 102, "45");
        nvtest::SetText(d, 103, "Board");
        nvtest::SetText(d, 104, "12.7");
        Click(d, 302);
        Click(d, 400);
        ::SendDlgItemMessageA(d, 700, CB_SETCURSEL, 2, 0);
        // CB_SETCURSEL sends no selection-change notification, so the new choice must be picked up
        // without one.
        nvtest::Press(d, IDOK);
    });
    ASSERT_EQ(Run(), IDOK);
    EXPECT_EQ(b.length, 1.0 / 3.0) << "the dialog itself never writes a variable";
    CopyBack(items, b);
    // The typed text is in millimetres, so 25.4 becomes 1 inch and 12.7 becomes 0.5. The 45
    // degrees come back as a quarter of pi.
    EXPECT_DOUBLE_EQ(b.length, 1.0);
    EXPECT_EQ(b.whole, -12);
    EXPECT_DOUBLE_EQ(b.angle, NV_PI / 4);
    EXPECT_STREQ(b.text, "Board");
    EXPECT_DOUBLE_EQ(b.size, 0.5);
    EXPECT_EQ(b.radio, 2);
    EXPECT_EQ(b.check, 0);
    EXPECT_EQ(b.combo, 2);
}

TEST_F(GenericDialog, UntouchedFieldsGiveTheirValuesBackExactly) {
    user.Then(kCaption, [](HWND d) { nvtest::Press(d, IDOK); });
    ASSERT_EQ(Run(), IDOK);
    CopyBack(items, b);
    // Compared exactly on purpose: a value parsed from the shown text would differ in the fourth
    // decimal.
    EXPECT_EQ(b.length, 1.0 / 3.0) << "shown as 8.47 mm, kept as it was";
    EXPECT_EQ(b.angle, NV_PI / 2);
    EXPECT_EQ(b.size, 2.0);
}

TEST_F(GenericDialog, AFieldTypedOverAndBackGivesTheValueItShowed) {
    user.Then(kCaption, [](HWND d) {
        nvtest::SetText(d, 100, "99");
        // The text ends as it began, so the original third of an inch must return, neither 99 /
        // 25.4 nor 8.47 / 25.4.
        nvtest::SetText(d, 100, "8.47");
        nvtest::Press(d, IDOK);
    });
    ASSERT_EQ(Run(), IDOK);
    CopyBack(items, b);
    EXPECT_EQ(b.length, 1.0 / 3.0) << "not the 99 mm typed in between";
}

TEST_F(GenericDialog, OkIsRefusedWhileAFieldHoldsNoValidValue) {
    std::vector<int> told;
    // Builds a step that notes the message raised by the previous OK, then types a new text and
    // tries again. Field and text are captured by value because they are gone when the step runs;
    // the list of messages is shared by reference.
    auto retry = [&](int field, const char* text) {
        return [&, field, text](HWND d) {
            // Records 0 when there is no message, since back() on an empty vector is undefined.
            told.push_back(messages.Seen.empty() ? 0 : messages.Seen.back().number);
            nvtest::SetText(d, field, text);
            nvtest::Press(d, IDOK);
        };
    };
    // A refused OK leaves the dialog open, so all five steps belong to the single Run call below.
    user.Then(kCaption, [](HWND d) { nvtest::SetText(d, 101, "abc"); nvtest::Press(d, IDOK); })
        .Then(kCaption, retry(101, "2.5"))     // after "abc"
        .Then(kCaption, retry(101, "40000"))   // after a fraction in a whole number
        .Then(kCaption, [&](HWND d) {         // after a number too large for 16 bits
            told.push_back(messages.Seen.back().number);
            nvtest::SetText(d, 101, "3");
            // Field 101 is valid by now, which leaves the zero size as the only reason to refuse.
            nvtest::SetText(d, 104, "0");
            nvtest::Press(d, IDOK);
        })
        .Then(kCaption, retry(104, "25.4"));   // after a size of 0
    ASSERT_EQ(Run(), IDOK);
    EXPECT_EQ(told, (std::vector<int>{NV_MSG_NOT_A_NUMBER, NV_MSG_NOT_A_NUMBER, NV_MSG_NOT_A_NUMBER,
                                      NV_MSG_INVALID_SIZE}));
    // Four refusals give four messages; the last OK must add none.
    EXPECT_EQ(messages.Seen.size(), 4u);
    CopyBack(items, b);
    EXPECT_EQ(b.whole, 3);
    EXPECT_DOUBLE_EQ(b.size, 1.0);
}

// Enables the first value field only while the third radio button is chosen, and keeps the reports.
class EnablingDialog : public TNVGenericDialog {
public:
    using TNVGenericDialog::TNVGenericDialog;
    std::vector<std::pair<int, int>> Reports;

protected:
    void CheckEnability() override {
        short mode = 0;
        // Reads the choice as it stands in the open dialog, two bytes wide to match mode. Item 5
        // is the radio group, and 2 is its third button.
        GetItemCurrData(5, &mode, 2);
        EnableItem(0, mode == 2);
    }
    LRESULT WMChildResponse(WPARAM index, LPARAM cls) override {
        // Notes the report before passing it on, so the base class still handles it and supplies
        // the result.
        Reports.emplace_back(static_cast<int>(index), static_cast<int>(cls));
        return TNVGenericDialog::WMChildResponse(index, cls);
    }
};

TEST_F(GenericDialog, ChildReportsKeepEnablingInStepWithTheLiveValues) {
    std::vector<bool> enabled;
    user.Then(kCaption, [&](HWND d) {
        // Taken before any click: the bound choice is 1, so the field must already be disabled
        // when the dialog opens.
        enabled.push_back(Enabled(d, 100));
        Click(d, 302);
        enabled.push_back(Enabled(d, 100));
        enabled.push_back(Enabled(d, 200));
        nvtest::SetText(d, 101, "9");
        Click(d, 400);
        ::SendMessageA(d, WM_COMMAND, MAKEWPARAM(700, CBN_SELCHANGE), 0);
        Click(d, 300);
        enabled.push_back(Enabled(d, 100));
        // A disabled field is not checked on OK and keeps its value.
        nvtest::SetText(d, 100, "not a length");
        nvtest::Press(d, IDOK);
    });
    EnablingDialog dialog(nullptr, kTemplate, NV_UNIT_INCH, 3, items, 8, &exe);
    ASSERT_EQ(dialog.Execute(), IDOK);
    EXPECT_EQ(enabled, (std::vector<bool>{false, true, true, false}));
    using R = std::pair<int, int>;
    // Each pair is an index within a kind of control and the first id of that kind. Field 101
    // reports {1, 100}, while button 302 reports {0, 300} because the three buttons form one item.
    // The last pair comes from the text set in the disabled field.
    EXPECT_EQ(dialog.Reports, (std::vector<R>{{0, 300}, {1, 100}, {0, 400}, {0, 700}, {0, 300}, {0, 100}}));
    EXPECT_TRUE(messages.Seen.empty());
    CopyBack(items, b);
    EXPECT_EQ(b.length, 1.0 / 3.0);
    EXPECT_EQ(b.whole, 9);
    EXPECT_EQ(b.radio, 0);
}

TEST(GenericDialogNumbers, WhatCountsAsANumber) {
    for (const char* ok : {"12", "-1.5", " 3 ", "+2", "1e3", "2.5E-2", ".5", "5."})
        EXPECT_TRUE(TNVGenericDialog::CheckLegalFloat(ok)) << ok;
    // "1e" has no exponent digits, "." has no digits at all, and "1e999" is too large for a
    // double.
    for (const char* bad : {"", " ", "abc", "1.2.3", "1e", "--1", "12 in", "1e999", "."})
        EXPECT_FALSE(TNVGenericDialog::CheckLegalFloat(bad)) << bad;
    EXPECT_DOUBLE_EQ(TNVGenericDialog::StrToFloat("2.5"), 2.5);
}

TEST(GenericDialogItems, ListsAndVariableSizes) {
    EXPECT_EQ(SplitItemList("User Setup,"), std::vector<std::string>{"User Setup"});
    // With bars in the list, a comma is part of an entry; in the list without bars above, the
    // comma ends the entry.
    EXPECT_EQ(SplitItemList("a|b,c|"), (std::vector<std::string>{"a", "b,c"}));
    EXPECT_TRUE(SplitItemList("").empty());

    float narrow = 1.5f;
    ItemDataInfo item;
    SetItemDataInfo(&item, NV_ITEM_VALUE, NV_DATA_LENGTH, &narrow, 4);
    EXPECT_DOUBLE_EQ(item.value, 1.5);
    double wide = 0;
    // The size passed in chooses the type written, whatever size was bound: 8 bytes gives a double
    // here.
    EXPECT_EQ(GetItemData(&item, &wide, 8), 1) << "a float binding gives a double when asked";
    EXPECT_DOUBLE_EQ(wide, 1.5);
    char three[3] = {'x', 'y', 'z'};
    // A size that fits no number returns 0 and leaves the buffer untouched.
    EXPECT_EQ(GetItemData(&item, three, 3), 0) << "no number of three bytes";
    EXPECT_EQ(three[0], 'x');

    unsigned char flag = 7;
    SetItemDataInfo(&item, NV_ITEM_CHECK, NV_DATA_SWITCH, &flag, 1);
    EXPECT_EQ(item.value, 1.0) << "any non-zero switch is on";

    char text[6] = "abc";
    SetItemDataInfo(&item, NV_ITEM_VALUE, NV_DATA_TEXT, text, 6);
    item.text = "longer than the buffer";
    EXPECT_EQ(GetItemData(&item, text, 6), 1);
    // Six bytes hold five characters and the closing zero, so the text is cut after "longe".
    EXPECT_STREQ(text, "longe");

    short big = 0;
    SetItemDataInfo(&item, NV_ITEM_VALUE, NV_DATA_WHOLE, &big, 2);
    // Sets the item directly to a value far outside 16 bits, to show that copying out stops at
    // 32767 and does not wrap.
    item.value = 1e9;
    GetItemData(&item, &big, 2);
    EXPECT_EQ(big, 32767) << "a whole number is held within its variable";
}

}  // namespace
