// The command table: lookups, and the parameter-block layout that the running sum of record sizes
// gives, against every place the program and the engine reach by fixed offset.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include "engine/common/common.h"

namespace {

// The pointer starts as null, so a call that leaves it unset is caught by the null check in the
// first test. The other helpers index the result without checking it.
const FuncInfo* Table() {
  FuncInfo* table = nullptr;
  NVGetFuncInfo(&table);
  return table;
}

// Record offsets as the start-up computes them: the sum of the sizes of the rows before.
std::map<short, int> RunningOffsets(int* total = nullptr) {
  std::map<short, int> offsets;
  int sum = 0;
  for (int row = 0; row < NV_FUNC_ROWS; ++row) {
    // Unused rows get no entry, yet their size still goes into the sum. If an id stood in two
    // rows, the later row's offset would replace the earlier one.
    if (Table()[row].id != 0) offsets[Table()[row].id] = sum;
    sum += Table()[row].recordSize;
  }
  if (total) *total = sum;
  return offsets;
}

// Gives -1 for an id without a row, so the size checks below fail for that id instead of reading
// in front of the table.
int SizeOf(short id) {
  int row = GetFuncIndex(id);
  return row < 0 ? -1 : Table()[row].recordSize;
}

TEST(FuncTable, HasAllRowsAndUniqueIds) {
  const FuncInfo* table = Table();
  // Ends the test on null, because the loop below reads through the pointer.
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table, funcInfo);
  std::set<short> seen;
  int used = 0;
  for (int row = 0; row < NV_FUNC_ROWS; ++row) {
    if (table[row].id == 0) {
      // An unused row must take no room, or every record after it would move.
      EXPECT_EQ(table[row].recordSize, 0) << "unused row " << row;
      continue;
    }
    ++used;
    EXPECT_GT(table[row].id, 0) << "row " << row;
    // The second member of the insert result is false when the id is already in the set, which is
    // how a repeated id shows.
    EXPECT_TRUE(seen.insert(table[row].id).second) << "id " << table[row].id << " twice";
    // Command fields start after the first four bytes of a record, so no used row may be shorter
    // than that.
    EXPECT_GE(table[row].recordSize, 4) << "id " << table[row].id;
    // Looking an id up must lead back to its own row. With a repeated id, one of the two rows
    // would fail here.
    EXPECT_EQ(GetFuncIndex(table[row].id), row);
  }
  EXPECT_EQ(used, static_cast<int>(seen.size()));
  // Keeps a nearly empty table from passing, since the loop checks only the size of unused rows.
  EXPECT_GT(used, 200);
}

TEST(FuncTable, UnknownIdsAreNegative) {
  // Zero marks unused rows, so looking it up must not find one of them. Any negative result
  // passes, as SizeOf tests only the sign.
  for (short id : {0, -1, -CMD_SKETCH, 1, 5, 701, 2999, 3000, 9999, CMD_APP_NEWFILE, CMD_ENDPROGRAM})
    EXPECT_LT(GetFuncIndex(id), 0) << id;
}

TEST(FuncTable, BlockFitsAndOffsetsStartAsTheRunningSum) {
  int total = 0;
  std::map<short, int> offsets = RunningOffsets(&total);
  // The sum is the offset just past the last record, so a total equal to the block size still
  // fits.
  EXPECT_LE(total, NV_PARAM_BLOCK_SIZE);
  for (auto [id, offset] : offsets)
    EXPECT_EQ(Table()[GetFuncIndex(id)].recordOffset, offset) << "id " << id;
}

// Records that the program or the engine reaches at a fixed block offset start exactly there.
TEST(FuncTable, FixedRecordStarts) {
  struct Start { short id; int offset; };
  // Each start depends on the sizes of all rows before it. Four more bytes in a row before
  // CMD_SETPAGESIZE would move every start listed here, since 98 is the lowest. From 5108 to 5122
  // there are 14 bytes, exactly what CMD_APPLYLENGTH needs in DescribedRecordsFitTheirFields.
  const Start starts[] = {
      {CMD_SETPAGESIZE, 98},          // page rectangle at 110
      {CMD_MODIFYSIZE, 934},          // text-size pair at 938
      {CMD_MERGEOBJECTS, 1526},       // combine
      {CMD_VECTORIZE, 2678},          // vectorising settings at 2682
      {CMD_SCANSETUP, 2780},          // scanner set-up
      {CMD_PANELSETUP, 2832},         // panel set-up
      {CMD_SETRULERORIGIN, 3238},     // linked records
      {CMD_TOGGLEGRID, 3494},
      {CMD_TEXTSPECS, 3754},
      {CMD_DIGITIZE, 4196},
      {CMD_TOGGLESNAP, 4254},
      {CMD_CHANGELAYERSTATUS, 4292},  // layer-status words at 4296, 4298
      {CMD_PREFERENCE, 4324},         // display switches from 4328
      {CMD_APPLYLENGTH, 5108},        // apply length
      {CMD_APPLYANGLE, 5122},         // apply angle
      {CMD_DOSHOWPREVIEW, 5478},      // display switches at 5482, 5488, 6930
      {CMD_DOSHOWDIRECTION, 5484},
      {CMD_HIDEGUIDES, 6926},
  };
  std::map<short, int> offsets = RunningOffsets();
  for (const Start& s : starts) {
    // The check must come before the lookup, because operator[] would add a missing id with offset
    // 0.
    ASSERT_TRUE(offsets.count(s.id)) << s.id;
    EXPECT_EQ(offsets[s.id], s.offset) << "id " << s.id;
  }
}

// Fixed-offset fields lie wholly inside their command's record, after its first four bytes.
TEST(FuncTable, FixedFieldsLieInsideTheirRecords) {
  struct Field { int offset; int width; short id; };
  // Widths are in bytes. The first entry runs from 110 to 142 in a record that starts at 98, so it
  // begins 12 bytes in and needs a record of at least 44 bytes.
  const Field fields[] = {
      {110, 32, CMD_SETPAGESIZE}, {938, 16, CMD_MODIFYSIZE}, {1530, 2, CMD_MERGEOBJECTS},
      {2682, 20, CMD_VECTORIZE}, {2784, 2, CMD_SCANSETUP}, {2906, 2, CMD_PANELSETUP},
      {2912, 32, CMD_PANELSETUP}, {2944, 8, CMD_PANELSETUP}, {2952, 8, CMD_PANELSETUP},
      {3048, 4, CMD_PANELSETUP}, {3056, 4, CMD_PANELSETUP}, {3072, 4, CMD_PANELSETUP},
      {3808, 1, CMD_TEXTSPECS}, {3809, 1, CMD_TEXTSPECS}, {3810, 4, CMD_TEXTSPECS},
      {4296, 2, CMD_CHANGELAYERSTATUS}, {4298, 2, CMD_CHANGELAYERSTATUS}, {4328, 2, CMD_PREFERENCE},
      {4352, 2, CMD_PREFERENCE}, {4358, 2, CMD_PREFERENCE}, {4360, 6, CMD_PREFERENCE},
      {4370, 2, CMD_PREFERENCE}, {4376, 2, CMD_PREFERENCE}, {5482, 2, CMD_DOSHOWPREVIEW},
      {5488, 2, CMD_DOSHOWDIRECTION}, {6930, 4, CMD_HIDEGUIDES},
  };
  std::map<short, int> offsets = RunningOffsets();
  for (const Field& f : fields) {
    // A missing id gets offset 0 here, but SizeOf then gives -1 and the end check below fails.
    int start = offsets[f.id];
    // Equality is allowed: 5482 is exactly 5478 + 4, the first byte open to a field.
    EXPECT_GE(f.offset, start + 4) << "block " << f.offset;
    EXPECT_LE(f.offset + f.width, start + SizeOf(f.id)) << "block " << f.offset;
  }
}

// Every record whose fields a command describes holds them (the end of its last field).
TEST(FuncTable, DescribedRecordsFitTheirFields) {
  // Sizes count from the start of the record, so they include its first four bytes.
  // CMD_SETPAGESIZE needs 110 + 32 - 98 = 44. Odd values such as 67 and 21 show that the ends are
  // not rounded up.
  const std::pair<short, int> needs[] = {
      {CMD_SAVEDOC, 8}, {CMD_SAVEASDOC, 38}, {CMD_SETPAGESIZE, 44}, {CMD_PREFERENCE, 54}, {CMD_PRINT, 156},
      {CMD_IMAGEPENCIL, 6}, {CMD_IMAGELINE, 6}, {CMD_ROTATE, 26}, {CMD_ROTATE_CENTRE, 26},
      {CMD_ROTATE_POINT, 26}, {CMD_ROTATE_ANGLE, 26}, {CMD_ALIGN_LEFT, 6}, {CMD_ALIGN_PAGE, 6},
      {CMD_SPACING_HORZ, 6}, {CMD_SPACING_VERT, 6}, {CMD_DRAWRECT, 22}, {CMD_DRAWROUNDRECT, 67},
      {CMD_DRAWOVAL, 22}, {CMD_DRAWCIRCLE, 14}, {CMD_REGPOLYGON, 24}, {CMD_STARBURST, 32},
      {CMD_PANELSETUP, 364}, {CMD_DISTORT, 18}, {CMD_MERGEOBJECTS, 21}, {CMD_DROPSHADOW, 60},
      {CMD_BLOCKSHADOW, 60}, {CMD_CASTSHADOW, 36}, {CMD_PERSPECTIVESHADOW, 60}, {CMD_STRIPE, 52},
      {CMD_RADIENTSTRIPE, 30}, {CMD_CIRCULARSTRIPE, 50}, {CMD_GRADIENTSTRIPE, 58}, {CMD_VECTORIZE, 24},
      {CMD_SCANSETUP, 6}, {CMD_MODIFYSIZE, 20}, {CMD_KERNTEXT_NONE, 6}, {CMD_KERNTEXT_EVEN, 6},
      {CMD_TEXTSPECS, 60}, {CMD_CHECKSELECTEDSPELLING, 5}, {CMD_CHECKDOCUMENTSPELLING, 5},
      {CMD_FINDREPLACE, 268}, {CMD_CHANGELAYERSTATUS, 8}, {CMD_TOGGLETEMPLATE, 8},
      {CMD_TOGGLETEMPLATE_HIDE, 8}, {CMD_DOSHOWPREVIEW, 6}, {CMD_DOSHOWDIRECTION, 6},
      {CMD_SETRULERORIGIN, 20}, {CMD_SETDRAWINGUNIT_INCHES, 6}, {CMD_SETDRAWINGUNIT_FRACTIONS, 6},
      {CMD_SETFONTUNIT_POINTS, 6}, {CMD_SETFONTUNIT_PICAS, 6}, {CMD_HIDEGUIDES, 8}, {CMD_ACCOUNTINFO, 68},
      {CMD_ROUNDCORNER, 14}, {CMD_SMOOTHEN, 6}, {CMD_ALIGNPOINTS, 16}, {CMD_SMOOTHPATH, 6},
      {CMD_APPLYLENGTH, 14}, {CMD_APPLYANGLE, 14}, {CMD_JOINPOINTS, 14}, {CMD_MAKEARC, 14},
      {CMD_HORIZONTALALIGN, 8}, {CMD_VERTICALALIGN, 8}, {CMD_SAVEJOBESTHEADER, 6},
      {CMD_SAVEJOBESTFOOTER, 6}, {CMD_NESTING, 40},
  };
  // A longer record passes. An id without a row gives -1 and fails.
  for (auto [id, bytes] : needs) EXPECT_GE(SizeOf(id), bytes) << "id " << id;
}

// Exactly the commands the transparent dispatcher runs may run inside another command.
TEST(FuncTable, CallableRowsAreTheTransparentCommands) {
  std::set<short> transparent = {
       CMD_PRINTSETUP, CMD_PREFERENCE, CMD_PAN, CMD_REDRAW, CMD_ZOOMALL, CMD_ZOOMIN, CMD_ZOOMOUT, CMD_ZOOM,
       CMD_ZOOMACTUAL, CMD_PREVSCREEN, CMD_CHANGEFONT, CMD_CHANGESIZE, CMD_MODIFYSIZE,
       CMD_CHANGELEFTJUSTIFY, CMD_CHANGECENTERJUSTIFY, CMD_CHANGERIGHTJUSTIFY, CMD_CHANGEFULLJUSTIFY,
       CMD_CHANGEVERTALIGN, CMD_CHECKSELECTEDSPELLING, CMD_CHECKDOCUMENTSPELLING, CMD_COPYSTYLE,
       CMD_APPLYSTYLE, CMD_TOGGLERULER, CMD_TOGGLEGRID, CMD_TOGGLESNAP, CMD_DOSHOWPREVIEW, CMD_DOSHOWCOLOR,
       CMD_DOSHOWFILLS, CMD_DOSHOWDIRECTION, CMD_SETRULERORIGIN, CMD_TOGGLEREADOUT, CMD_TOGGLEEDITTOOL,
       CMD_TOGGLEINFOBOX, CMD_TOGGLECOLORBAR, CMD_TOGGLECOLORCOMMAND, CMD_TOGGLEVIEWTOOL, CMD_HELPHELP,
       CMD_NORVAHELP, CMD_CMDHELP, CMD_TOGGLENEWTEXT};
  // These loops rely on the ids of each group being consecutive, with the named constants as first
  // and last. An id added in between becomes part of the expected set.
  for (short id = CMD_KERNTEXT_NONE; id <= CMD_KERNTEXT_EVEN; ++id) transparent.insert(id);
  for (short id = CMD_UPPERCASE; id <= CMD_SWITCHCASE; ++id) transparent.insert(id);
  for (short id = CMD_TOGGLETEMPLATE; id <= CMD_TOGGLETEMPLATE_HIDE; ++id) transparent.insert(id);
  for (short id = CMD_SETDRAWINGUNIT_INCHES; id <= CMD_SETDRAWINGUNIT_FRACTIONS; ++id) transparent.insert(id);
  for (short id = CMD_SETFONTUNIT_POINTS; id <= CMD_SETFONTUNIT_PICAS; ++id) transparent.insert(id);
  for (int row = 0; row < NV_FUNC_ROWS; ++row) {
    const FuncInfo& r = Table()[row];
    if (r.id == 0) continue;
    // Compares both ways: a row marked callable but not listed fails, and so does a listed row
    // that is not marked. Any non-zero flag counts as callable.
    EXPECT_EQ(r.callable != 0, transparent.count(r.id) == 1) << "id " << r.id;
  }
}

}  // namespace
