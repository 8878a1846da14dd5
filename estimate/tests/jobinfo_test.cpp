// Job information: the price check, the price label, and the dialog worked as a user would.
#include "estimate/jobinfo.h"

#include <cstring>
#include <string>

#include "commands/handlers.h"
#include "estimate/tests/estdoc.h"
#include "tests/support/dialoguser.h"

namespace {

const char kCaption[] = "Job Information";

// Each case pairs a text with the decimal point in force, so "12,50" fails with '.' and passes
// with ','. The empty text is legal, while a space or a currency sign is not. "1-2" passes because
// the check is about characters, not about whether they form a number.
TEST(JobInfoPrice, TheCharacterTestFollowsTheDecimalPoint) {
  struct Case {
    const char* text;
    char point;
    bool legal;
  } cases[] = {
      {"12.50", '.', true}, {"12,50", '.', false}, {"12,50", ',', true}, {"1-2", '.', true},
      {"", '.', true},      {"+3", '.', true},     {"12 50", '.', false}, {"$12", '.', false},
  };
  for (const Case& c : cases) EXPECT_EQ(JobInfoPriceIsLegal(c.text, c.point), c.legal) << c.text;
}

TEST(JobInfoPrice, TheLabelTakesTheCurrencyOnlyWhereTheTemplateSaysSo) {
  EXPECT_EQ(FormatJobPriceLabel("Price %s:", "$"), "Price $:");
  EXPECT_EQ(FormatJobPriceLabel("Price:", "$"), "Price:");
  // Only the first %s is replaced. The %d, the second %s and the closing % must come through
  // unchanged, which a printf-style call with this template would not do.
  EXPECT_EQ(FormatJobPriceLabel("%d %s %s 100%", "EUR"), "%d EUR %s 100%") << "a stray % is only text";
}

class JobInfoDialog : public esttest::EstDocument {
 protected:
  nvtest::DialogUser user;
};

TEST_F(JobInfoDialog, OkStoresTheTextsAndThePriceAndMarksTheDrawing) {
  std::strcpy(env.jobInfo.number, "J-17");
  env.jobInfo.price = 1234.5;
  std::string shownPrice, shownNumber;
  // Registered before HF_JobInfo is called, because the dialog has to be worked while that call is
  // still running. The shown texts are captured before they are overwritten.
  user.Then(kCaption, [&](HWND d) {
    shownPrice = nvtest::Text(d, IDC_JOB_PRICE);
    shownNumber = nvtest::Text(d, 100);
    nvtest::SetText(d, 101, "Harbour Signs");
    nvtest::SetText(d, 116, "Two-colour vinyl, installed");
    nvtest::SetText(d, IDC_JOB_PRICE, "12.50");
    nvtest::Press(d, IDOK);
  });
  HF_JobInfo(&fs, nullptr);
  EXPECT_EQ(user.Left(), 0u);
  EXPECT_EQ(fs.status, FS_DONE);
  // The stored 1234.5 is shown with two decimals.
  EXPECT_EQ(shownPrice, "1234.50");
  EXPECT_EQ(shownNumber, "J-17");
  EXPECT_STREQ(env.jobInfo.text101, "Harbour Signs");
  EXPECT_STREQ(env.jobInfo.notes, "Two-colour vinyl, installed");
  EXPECT_DOUBLE_EQ(env.jobInfo.price, 12.5);
  EXPECT_EQ(env.modified, 1);
}

TEST_F(JobInfoDialog, AnIllegalPriceKeepsTheDialogOpenWithThePriceSelected) {
  DWORD selection = 0;
  bool stillOpen = false;
  user.Then(kCaption, [&](HWND d) {
        nvtest::SetText(d, 101, "Changed");
        nvtest::SetText(d, IDC_JOB_PRICE, "12,50");
        ::SendMessageA(d, WM_COMMAND, IDOK, 0);
        // The OK was sent, not posted, so it has been dealt with by the time visibility and
        // selection are read.
        stillOpen = ::IsWindowVisible(d) != 0;
        selection = static_cast<DWORD>(::SendDlgItemMessageA(d, IDC_JOB_PRICE, EM_GETSEL, 0, 0));
        nvtest::Press(d, IDCANCEL);
      });
  HF_JobInfo(&fs, nullptr);
  EXPECT_TRUE(stillOpen);
  // EM_GETSEL packs the start into the low word and the end into the high word; 0 to 5 covers the
  // five characters of "12,50".
  EXPECT_EQ(LOWORD(selection), 0);
  EXPECT_EQ(HIWORD(selection), 5);
  EXPECT_STREQ(env.jobInfo.text101, "") << "Cancel changes nothing";
  EXPECT_EQ(env.modified, 0);
  EXPECT_EQ(fs.status, FS_DONE);
}

TEST_F(JobInfoDialog, DoJobInfoEditsABlockThatNeedNotEndItsTexts) {
  tagJobInfo block{};
  std::memset(block.number, 'N', sizeof block.number);  // no terminator, as a damaged file may have
  std::string shown;
  user.Then(kCaption, [&](HWND d) {
    shown = nvtest::Text(d, 100);
    nvtest::SetText(d, 100, "A much longer job number than the field can hold");
    nvtest::Press(d, IDOK);
  });
  ASSERT_TRUE(DoJobInfo(doc->GetHandle(), &block));
  // The text stops at 31 characters both ways: the unterminated field is shown as 31 letters, and
  // the longer typed text is stored as 31 characters and a terminator.
  EXPECT_EQ(shown, std::string(31, 'N'));
  EXPECT_EQ(std::strlen(block.number), 31u) << "cut to the field";
}

}  // namespace
