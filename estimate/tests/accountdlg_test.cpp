// The estimate sheet command worked as a user would: the sheet opens on the drawing, rows are added
// from the popup's commands and the price pickers, values typed, and OK keeps the sheet with the
// drawing and its total as the job price; Cancel and a refused password keep things as they were.
#include "estimate/accountdlg.h"
#include "estimate/esttypedlg.h"
#include "estimate/formsdlg.h"

#include <cstring>
#include <string>

#include "commands/handlers.h"
#include "estimate/estdatabase.h"
#include "estimate/estengine.h"
#include "estimate/estkeep.h"
#include "estimate/estlink.h"
#include "estimate/tests/estdoc.h"
#include "estimate/tests/estfixture.h"
#include "tests/support/dialoguser.h"
#include "tests/support/testsupport.h"

namespace {

const char kSheet[] = "Estimate Sheet";
// Global because ScratchProgram gets nothing but the buffer; SetUp fills it before the hook is
// installed.
std::string gProgram;

// Gives the length without the zero, or 0 when the path and its zero do not fit, so a path is
// never cut short.
int ScratchProgram(char* buf, int size) {
  if (gProgram.size() >= static_cast<size_t>(size)) return 0;
  std::memcpy(buf, gProgram.c_str(), gProgram.size() + 1);
  return static_cast<int>(gProgram.size());
}

TNVAccountDialog* Sheet(HWND d) { return dynamic_cast<TNVAccountDialog*>(TWindow::FromHandle(d)); }
int Items(HWND d, int id) { return static_cast<int>(::SendDlgItemMessageA(d, id, LB_GETCOUNT, 0, 0)); }
// Posted, not sent: the step returns first and the commands then run in the order they were
// posted. A sent command that opens a picker would hold the step inside that modal dialog.
void Command(HWND d, int id) { ::PostMessageA(d, WM_COMMAND, static_cast<WPARAM>(id), 0); }

// Each test starts with a drawing of one red box, a price database in a scratch ESTIMATE folder
// and a record for one sign. The dialogs are modal, so a test queues its steps in user before it
// calls the command and checks the results after the command returns.
class SheetCommand : public esttest::EstDocument {
 protected:
  void SetUp() override {
    EstDocument::SetUp();
    NVLinkEstimateEngine();
    const std::string folder = nvtest::ScratchFolder("estsheet");
    ::CreateDirectoryA((folder + "\\ESTIMATE").c_str(), nullptr);
    gProgram = folder + "\\norvane.exe";
    // From here the estimate code takes the scratch folder for the program's folder. Only the path
    // is made up; no norvane.exe is written there.
    gEstEngine.programPath = ScratchProgram;
    FixDb fix = FullFixDb();
    fix.groups[3].types[0].name = "Cut Length";  // the built-in prices go by the row names
    ASSERT_TRUE(WriteEstDb(folder + "\\ESTIMATE\\estprice.dat", fix));
    dbFile = folder + "\\ESTIMATE\\estprice.dat";
    red = db->StoreColorLayer(RGBColor{255, 0, 0}, "Red");
    ASSERT_EQ(db->SetActiveColorIndex(0), 0);
    BoxData b;
    // Centre 6 and half sizes 6 put the box from 0 to 12 inches both ways.
    b.cx = b.cy = 6;
    b.hw = b.hh = 6;  // one square foot, 48 inches of cut
    ASSERT_EQ(db->StoreBox(b, kFillSolid, 0, nullptr), 0);
    record.signCount = 1;
  }
  void TearDown() override {
    // The hooks are global, so they are emptied here; otherwise the scratch path would reach into
    // the next test.
    gEstEngine = {};
    EstDocument::TearDown();
  }
  nvtest::DialogUser user;
  NVMessageRecorder messages;
  AccountInfoRecord record{};
  std::string dbFile;
  int32_t red = 0;
};

TEST_F(SheetCommand, TheAcceptedSheetIsKeptWithTheDrawingAndComesBack) {
  bool panelsOff = false, printOff = false;
  // The starting values are ones the checks below refuse, so a step that never ran cannot pass
  // unnoticed.
  int colours = -1;
  user.Then(kSheet, [&](HWND d) {
        colours = Items(d, IDC_EST_COLOURS);
        panelsOff = !::IsWindowEnabled(::GetDlgItem(d, IDC_EST_USE_PANELS));
        printOff = !::IsWindowEnabled(::GetDlgItem(d, IDC_EST_PRINT));
        Command(d, EST_CMD_MEASURED_ROW);   // the empty row becomes the cut length
        Command(d, EST_CMD_INSERT_BELOW);
        Command(d, EST_CMD_DATABASE_ROW);   // a colour-area row, priced in the picker
      })
      .Then("Choose a Price", [&](HWND d) { nvtest::Press(d, IDOK); })
      .Then(kSheet, [&](HWND d) {
        TNVAccountDialog* s = Sheet(d);
        ASSERT_NE(s, nullptr);
        ASSERT_EQ(s->Sheet.Count(), 2);
        // Clicking the colour assigns it to the current colour-area row.
        RECT item;
        ::SendDlgItemMessageA(d, IDC_EST_COLOURS, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item));
        // The click is sent to the list itself as button down and up, in the list's own
        // coordinates, a few pixels inside the first colour's rectangle.
        HWND list = ::GetDlgItem(d, IDC_EST_COLOURS);
        ::SendMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(item.left + 4, item.top + 2));
        ::SendMessageA(list, WM_LBUTTONUP, 0, MAKELPARAM(item.left + 4, item.top + 2));
        nvtest::SetText(d, IDC_EST_SIGNS, "2");
        nvtest::Press(d, IDOK);
      });
  HF_AccountInfo(&fs, &record);
  // Zero steps left means that each queued dialog really came up; without this a missing picker
  // could go unseen.
  EXPECT_EQ(user.Left(), 0u);
  EXPECT_EQ(fs.status, FS_DONE);
  EXPECT_EQ(colours, 1);
  EXPECT_TRUE(panelsOff) << "no colour has area on the panels";
  EXPECT_TRUE(printOff) << "nothing to print yet";
  // The typed 2 reaches the record on OK and doubles the 40.00 of the two rows, so the job price
  // is 80.00.
  EXPECT_DOUBLE_EQ(record.signCount, 2);
  EXPECT_EQ(env.modified, 1);
  EXPECT_EQ(pEstDB, nullptr) << "the database is freed";
  // Cut length 4 ft at 0.10 raised to the 5.00 minimum; 1 sq ft of red at 2.50 + 20 % raised to 35.
  EXPECT_DOUBLE_EQ(env.jobInfo.price, (5.0 + 35.0) * 2);
  std::vector<unsigned char> kept;
  ASSERT_TRUE(GetKeptEstimateSheet(&env, &kept));

  // Opened again: the rows come back, the colour still belongs to its row, Print is enabled.
  int rows = 0;
  std::string second;
  bool printOn = false;
  char colourRow[8] = "";
  user.Then(kSheet, [&](HWND d) {
    TNVAccountDialog* s = Sheet(d);
    rows = s->Sheet.Count();
    second = s->Sheet.Row(1)->name;
    printOn = ::IsWindowEnabled(::GetDlgItem(d, IDC_EST_PRINT));
    // The row is a zero-based index, so "1" is the second row, the vinyl one. An empty colour list
    // leaves the text empty and fails the comparison below.
    if (!s->Sheet.figures.colours.empty()) std::snprintf(colourRow, sizeof colourRow, "%d", s->Sheet.figures.colours[0].row);
    nvtest::Press(d, IDCANCEL);
  });
  // The first run left FS_DONE, so the status is set to another value to show that Cancel does not
  // write it.
  fs.status = FS_CANCELLED;
  HF_AccountInfo(&fs, &record);
  EXPECT_EQ(rows, 2);
  EXPECT_EQ(second, "Vinyl");
  EXPECT_TRUE(printOn);
  EXPECT_STREQ(colourRow, "1");
  EXPECT_EQ(fs.status, FS_CANCELLED) << "a cancelled sheet leaves the status";
}

// Typed numbers reach the record only through OK, but a check box writes its value at the click.
// So 5 signs and the discount of -10 are dropped on Cancel, while the surcharge goes from 0 to 1
// and stays.
TEST_F(SheetCommand, CancelKeepsTheSheetValuesButNotTheSwitches) {
  user.Then(kSheet, [&](HWND d) {
    nvtest::SetText(d, IDC_EST_SIGNS, "5");
    nvtest::SetText(d, IDC_EST_DISCOUNT, "-10");
    ::SendDlgItemMessageA(d, IDC_EST_SURCHARGE, BM_CLICK, 0, 0);
    nvtest::Press(d, IDCANCEL);
  });
  HF_AccountInfo(&fs, &record);
  EXPECT_DOUBLE_EQ(record.signCount, 1);
  EXPECT_DOUBLE_EQ(record.discount, 0);
  EXPECT_EQ(record.applySurcharge, 1) << "the switches are written as they change";
  EXPECT_EQ(env.estimateSheetHandle, nullptr);
  EXPECT_EQ(env.modified, 0);
}

// The database from SetUp is overwritten by one with a password. Cancelling the prompt must end
// the command before the sheet is made, and the tree already begun must be freed.
TEST_F(SheetCommand, ARefusedPasswordOpensNoSheet) {
  FixDb fix = FullFixDb();
  fix.password = "Sesame";
  ASSERT_TRUE(WriteEstDb(dbFile, fix));
  bool masked = false;
  user.Then("Please Enter Password", [&](HWND d) {
    // The style bit is tested by AND; a nonzero result turns into true.
    masked = ::GetWindowLongA(::GetDlgItem(d, IDC_EST_PASSWORD_TEXT), GWL_STYLE) & ES_PASSWORD;
    nvtest::Press(d, IDCANCEL);
  });
  HF_AccountInfo(&fs, &record);
  EXPECT_TRUE(masked);
  EXPECT_EQ(fs.status, FS_CANCELLED);
  EXPECT_EQ(user.Worked.size(), 1u) << "no sheet after the prompt";
  EXPECT_EQ(pEstDB, nullptr);
}

TEST_F(SheetCommand, ADamagedDatabaseIsToldAndTheSheetOpensWithoutPrices) {
  // The first byte is the format code, and 7 is neither of the codes 1 and 2 that the fixtures
  // write, so the reader gives up there.
  ASSERT_TRUE(WriteBytes(dbFile, {7, 1, 2, 3}));
  int shownRows = 0;
  user.Then(kSheet, [&](HWND d) {
    shownRows = Sheet(d)->Sheet.Count();
    nvtest::Press(d, IDCANCEL);
  });
  HF_AccountInfo(&fs, &record);
  // A new sheet has one empty row, with or without prices.
  EXPECT_EQ(shownRows, 1);
  bool told = false;
  // Either the resource id or the word in the text will do, and the result is gathered over all
  // messages, so other messages may come before or after it.
  for (const NVMessage& m : messages.Seen) told |= m.resourceId == IDS_EST_NO_DATABASE || m.text.find("database") != std::string::npos;
  EXPECT_TRUE(told);
}

}  // namespace

namespace {

TEST_F(SheetCommand, TheEditorIsLookedForBesideTheProgramAndAMissingOneIsTold) {
  // The test program's folder has no estimate editor.
  fs.status = FS_CANCELLED;
  // The status was set to FS_CANCELLED above, so FS_DONE shows that the handler wrote it even
  // though no editor could be started.
  HF_EstEditor(&fs, nullptr);
  EXPECT_EQ(fs.status, FS_DONE);
  ASSERT_EQ(messages.Seen.size(), 1u);
  EXPECT_NE(messages.Seen[0].text.find("could not be started"), std::string::npos);
}

}  // namespace

namespace {

// What a key typed into a field leaves there.
std::string Typed(HWND d, int id, const char* keys) {
  HWND field = ::GetDlgItem(d, id);
  ::SetWindowTextA(field, "");
  // The characters go in as WM_CHAR, so the field's key filter sees each one; setting the text
  // directly would pass it by. They are sent, not posted, so the text can be read back at once.
  for (const char* k = keys; *k; ++k) ::SendMessageA(field, WM_CHAR, static_cast<WPARAM>(*k), 0);
  return nvtest::Text(d, id);
}

TEST_F(SheetCommand, KeysScrollingAndReset) {
  std::string signs, discount, rangeText, tooMany;
  bool barOffAt6 = false, barOnAt7 = false;
  int rowsAfterReset = 0;
  std::string signsAfterReset;
  user.Then(kSheet, [&](HWND d) {
        // Ten digits are typed and nine stay: the tenth is refused without disturbing those before
        // it.
        tooMany = Typed(d, IDC_EST_SIGNS, "1234567890");
        signs = Typed(d, IDC_EST_SIGNS, "1a-2.5");
        // The same minus sign that the signs field drops is kept here, since a discount may be
        // negative; only the x goes.
        discount = Typed(d, IDC_EST_DISCOUNT, "-1x0");
        // One row is there at the start, so five inserts make six. They are posted, which is why
        // the count is read in the next step.
        for (int i = 0; i < 5; ++i) Command(d, EST_CMD_INSERT);
      })
      .Then(kSheet, [&](HWND d) {
        HWND bar = ::GetDlgItem(d, IDC_EST_SCROLL);
        // Six rows fit without scrolling. The seventh turns the bar on with range 0..1, one
        // position for each row beyond the sixth.
        barOffAt6 = !::IsWindowEnabled(bar) && Sheet(d)->Sheet.Count() == 6;
        Command(d, EST_CMD_INSERT);
      })
      .Then(kSheet, [&](HWND d) {
        HWND bar = ::GetDlgItem(d, IDC_EST_SCROLL);
        int lo = -1, hi = -1;
        ::GetScrollRange(bar, SB_CTL, &lo, &hi);
        barOnAt7 = ::IsWindowEnabled(bar) != 0;
        rangeText = std::to_string(lo) + ".." + std::to_string(hi);
        // The answer has to wait in messages before the command runs, because the reset asks for
        // confirmation first.
        messages.Answer(IDOK);
        Command(d, EST_CMD_RESET);
      })
      .Then(kSheet, [&](HWND d) {
        rowsAfterReset = Sheet(d)->Sheet.Count();
        signsAfterReset = nvtest::Text(d, IDC_EST_SIGNS);
        nvtest::Press(d, IDCANCEL);
      });
  HF_AccountInfo(&fs, &record);
  EXPECT_EQ(user.Left(), 0u);
  EXPECT_EQ(signs, "12.5") << "letters and the minus sign are dropped";
  EXPECT_EQ(tooMany, "123456789") << "a number the sheet cannot show is refused";
  EXPECT_EQ(discount, "-10");
  EXPECT_TRUE(barOffAt6);
  EXPECT_TRUE(barOnAt7);
  EXPECT_EQ(rangeText, "0..1");
  EXPECT_EQ(rowsAfterReset, 1);
  EXPECT_EQ(signsAfterReset, "1") << "the field shows the value the totals use again";
}

// The first run has an empty list: Export and Delete are off, and Select only brings up a message,
// so the dialog is still there for the second step to cancel. The second run deletes the one saved
// form.
TEST_F(SheetCommand, TheFormsDialogOnAnEmptyAndAOneFormFile) {
  bool exportOff = false, deleteOff = false, exportOn = false;
  user.Then("Estimate Forms", [&](HWND d) {
    exportOff = !::IsWindowEnabled(::GetDlgItem(d, 500));
    deleteOff = !::IsWindowEnabled(::GetDlgItem(d, 501));
    nvtest::Press(d, 503);  // Select without a form
  }).Then("Estimate Forms", [&](HWND d) { nvtest::Press(d, IDCANCEL); });
  FormsInFileInfo forms;
  int changed = -1;
  // Starts as "x" to show that a cancelled dialog empties the name instead of leaving the caller's
  // text.
  char name[31] = "x";
  messages.Answer(IDOK);
  EXPECT_FALSE(DoForms(doc->GetHandle(), &forms, &changed, name, sizeof name));
  EXPECT_TRUE(exportOff);
  EXPECT_TRUE(deleteOff);
  ASSERT_FALSE(messages.Seen.empty());
  EXPECT_NE(messages.Seen[0].text.find("Choose a form"), std::string::npos);
  EXPECT_STREQ(name, "");

  char path[512];
  ASSERT_EQ(GetFormFileName(path, sizeof path), 1);
  EstFormSheet form;
  form.rows.resize(1);
  // Saving through the same forms object puts the new form in the list that the next DoForms
  // shows.
  ASSERT_EQ(SaveOneForm("Shop front", form, path, &forms), 1);
  user.Then("Estimate Forms", [&](HWND d) {
        exportOn = ::IsWindowEnabled(::GetDlgItem(d, 500));
        // Queued before the button is pressed, since deleting asks first and goes on with Yes.
        messages.Answer(IDYES);
        nvtest::Press(d, 501);  // delete it
      })
      .Then("Estimate Forms", [&](HWND d) {
        deleteOff = !::IsWindowEnabled(::GetDlgItem(d, 501));
        nvtest::Press(d, IDCANCEL);
      });
  // Deleting takes effect at once: the dialog is cancelled and returns false, yet changed is 1 and
  // the form is gone. A caller must look at changed whatever the result.
  EXPECT_FALSE(DoForms(doc->GetHandle(), &forms, &changed, name, sizeof name));
  EXPECT_TRUE(exportOn);
  EXPECT_TRUE(deleteOff) << "deleting the only form";
  EXPECT_EQ(changed, 1);
  EXPECT_EQ(GetNumOfForms(&forms), 0);
}

}  // namespace

namespace {

TEST_F(SheetCommand, ThePriceAndStylePickers) {
  // No sheet is open to read the database for the pickers, so the test reads it here and frees it
  // at the end.
  ReadEstDataBase();
  std::string types, items, itemsAfter;
  bool okOn = false;
  user.Then("Choose a Price", [&](HWND d) {
        okOn = ::IsWindowEnabled(::GetDlgItem(d, IDOK));
        // Written as count/selection: "2/0" is two entries with the first one selected.
        types = std::to_string(Items(d, 600)) + "/" + std::to_string(::SendDlgItemMessageA(d, 600, LB_GETCURSEL, 0, 0));
        items = std::to_string(Items(d, 601)) + "/" + std::to_string(::SendDlgItemMessageA(d, 601, LB_GETCURSEL, 0, 0));
        // The second type has no items: OK goes off.
        ::SendDlgItemMessageA(d, 600, LB_SETCURSEL, 1, 0);
        ::SendMessageA(d, WM_COMMAND, MAKEWPARAM(600, LBN_SELCHANGE), reinterpret_cast<LPARAM>(::GetDlgItem(d, 600)));
        // Selecting by LB_SETCURSEL sends no LBN_SELCHANGE, so the step sends the notification
        // itself; without it the item list and OK would still belong to the first type.
        itemsAfter = std::to_string(Items(d, 601)) + (::IsWindowEnabled(::GetDlgItem(d, IDOK)) ? " on" : " off");
        nvtest::Press(d, IDCANCEL);
      })
      .Then("Choose a Lettering Style", [&](HWND d) { nvtest::Press(d, IDOK); });
  // Marker values that no picker result has, to show whether Cancel wrote to any of the buffers
  // checked below.
  char type[32] = "kept", item[32] = "kept", unit[16] = "kept";
  double cost = -1, markup = -1, minimum = -1, surcharge = -1;
  EXPECT_EQ(SelectTypeItem(doc->GetHandle(), 0, type, item, &cost, &markup, &minimum, &surcharge, unit), 0);
  EXPECT_TRUE(okOn) << "the first type and its first item are chosen at once";
  EXPECT_EQ(types, "2/0");
  EXPECT_EQ(items, "2/0");
  EXPECT_EQ(itemsAfter, "0 off");
  EXPECT_STREQ(type, "kept") << "Cancel leaves the buffers";
  EXPECT_DOUBLE_EQ(cost, -1);

  // Group 4 holds the lettering styles and gets the other dialog: the style's name comes back as
  // the type, and item is emptied instead of keeping "kept".
  EXPECT_EQ(SelectTypeItem(doc->GetHandle(), 4, type, item, &cost, &markup, &minimum, &surcharge, unit), 1);
  EXPECT_STREQ(type, "Helvetica");
  EXPECT_STREQ(item, "") << "a lettering style has no item";
  // The database has five groups, 0 to 4, so 9 returns 0 before any dialog; the count of worked
  // dialogs stays at two.
  EXPECT_EQ(SelectTypeItem(doc->GetHandle(), 9, type, item, &cost, &markup, &minimum, &surcharge, unit), 0);
  EXPECT_EQ(user.Worked.size(), 2u) << "a group the database lacks opens no dialog";
  ClearEstDataBase();
}

}  // namespace
