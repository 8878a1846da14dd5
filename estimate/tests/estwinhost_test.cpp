// The password prompt (the program's dialog 6009) and the Win32 defaults behind the engine link.
#include "estimate/estengine.h"
#include "estimate/estlink.h"

#ifdef _WIN32
#include <windows.h>

#include <cstring>
#include <thread>

#include <gtest/gtest.h>

namespace {

struct Seen {
  bool masked = false;
  bool found = false;
};

// Plays the user: waits for the prompt, types into it and presses a button.
std::thread User(const char* caption, const char* text, int button, Seen* seen) {
  return std::thread([=] {
    for (int i = 0; i < 500; ++i) {
      HWND dlg = FindWindowA("#32770", caption);
      // The dialog is ready once it shows with its controls.
      if (dlg && IsWindowVisible(dlg) && GetDlgItem(dlg, IDC_EST_PASSWORD_TEXT)) {
        seen->found = true;
        HWND edit = GetDlgItem(dlg, IDC_EST_PASSWORD_TEXT);
        seen->masked = edit && (GetWindowLongA(edit, GWL_STYLE) & ES_PASSWORD);
        SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
        PostMessageA(dlg, WM_COMMAND, static_cast<WPARAM>(button), 0);
        return;
      }
      Sleep(10);
    }
  });
}

class PasswordPrompt : public ::testing::Test {
 protected:
  void SetUp() override { NVLinkEstimatePasswordPrompt(); }
  void TearDown() override { gEstEngine.askPassword = nullptr; }
};

TEST_F(PasswordPrompt, IsMaskedAndHandsBackTheText) {
  Seen seen;
  std::thread user = User("Please Enter Password", "Sesame", IDOK, &seen);
  char typed[32] = {};
  int ok = EstAskPassword("Please Enter Password", typed, sizeof typed);
  user.join();
  ASSERT_TRUE(seen.found);
  EXPECT_TRUE(seen.masked);
  EXPECT_EQ(ok, 1);
  EXPECT_STREQ(typed, "Sesame");
}

TEST_F(PasswordPrompt, CancelAndTheTextLimit) {
  Seen seen;
  std::thread user = User("Try Again", "Sesame", IDCANCEL, &seen);
  char typed[32] = {};
  EXPECT_EQ(EstAskPassword("Try Again", typed, sizeof typed), 0);
  user.join();
  EXPECT_STREQ(typed, "");

  // The control takes no more than the buffer holds.
  std::thread longer = User("Try Again", "abcdefghij", IDOK, &seen);
  char small[5] = {};
  EXPECT_EQ(EstAskPassword("Try Again", small, sizeof small), 1);
  longer.join();
  EXPECT_STREQ(small, "abcd");
}

TEST(EstWinHost, WithoutThePromptNobodyIsAsked) {
  char typed[8] = "x";
  EXPECT_EQ(EstHostAskPassword("Please Enter Password", typed, sizeof typed), 0);
  EXPECT_STREQ(typed, "");
}

TEST(EstWinHost, ProgramPathIsThisProgram) {
  char path[512];
  int n = EstHostProgramPath(path, sizeof path);
  ASSERT_GT(n, 0);
  EXPECT_EQ(static_cast<size_t>(n), std::strlen(path));
  EXPECT_NE(std::strstr(path, ".exe"), nullptr);
  char tiny[4];
  EXPECT_EQ(EstHostProgramPath(tiny, sizeof tiny), 0);
}

}  // namespace
#endif
