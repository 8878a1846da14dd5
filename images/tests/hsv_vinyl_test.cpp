// The hue, saturation and value conversions, the percentage and count fields, and the vinyl colour
// library reader on whole and damaged files.
#include "images/hsv.h"
#include "images/vinyllib.h"
#include <gtest/gtest.h>
#include "tests/support/testsupport.h"
#include <string>

namespace {

TEST(Hsv, ToColour) {
    // The inputs are percentages, the hue's of the full circle. Colours read 0x02BBGGRR, red in
    // the low byte. Hue 33 is 118.8 degrees, 1.2 short of pure green, so red keeps 1.2 / 60 of 255
    // = 5.1, cut to 0x05.
    struct Case {
        int h, s, v;
        uint32_t colour;
    } cases[] = {
        {0, 0, 100, 0x02FFFFFF},    // white
        {0, 0, 0, 0x02000000},      // black
        {0, 0, 50, 0x027F7F7F},     // grey, truncated
        {100, 100, 100, 0x020000FF}, // hue 360 is red again
        {0, 100, 100, 0x020000FF},
        {33, 100, 100, 0x0200FF05},  // just short of green (118.8 degrees)
        {50, 100, 100, 0x02FFFF00},  // cyan
        {66, 100, 100, 0x02FF0A00},  // nearly blue
        {83, 100, 100, 0x02FF00F9},  // nearly magenta
    };
    for (const Case& c : cases) EXPECT_EQ(HSL_TO_RGB(c.h, c.s, c.v), c.colour) << c.h << " " << c.s << " " << c.v;
}

TEST(Hsv, FromColour) {
    // The percentages are cut, not rounded: magenta's 300 degrees are 83.3 percent and give 83,
    // and grey's 128 of 255 gives 50. A colour without saturation has hue 0.
    struct Case {
        uint32_t colour;
        short h, s, v;
    } cases[] = {
        {0x0000FF00, 33, 100, 100},  // green: 120 / 360
        {0x000000FF, 0, 100, 100},   // red
        {0x00FF0000, 66, 100, 100},  // blue
        {0x00FF00FF, 83, 100, 100},  // magenta: 300 - 360 + 360
        {0x00808080, 0, 0, 50},
        {0x00000000, 0, 0, 0},
        {0xFF0000FF, 0, 100, 100},   // the flag byte is ignored
    };
    for (const Case& c : cases) {
        short h, s, v;
        RGB_TO_HSL(&h, &s, &v, c.colour);
        EXPECT_EQ(h, c.h) << std::hex << c.colour;
        EXPECT_EQ(s, c.s) << std::hex << c.colour;
        EXPECT_EQ(v, c.v) << std::hex << c.colour;
    }
    // Through both conversions a colour may come out a little darker, never lighter.
    short h, s, v;
    RGB_TO_HSL(&h, &s, &v, 0x00336699);
    const uint32_t back = HSL_TO_RGB(h, s, v);
    // Looks at red, the largest part, which depends on the value alone: 0x99 is 153, or 60 percent
    // of 255. The lower bound allows for what cutting to whole percentages may lose.
    EXPECT_LE(back & 0xFF, 0x99u);
    EXPECT_GE(back & 0xFF, 0x99u - 5);
}

TEST(CountField, AcceptsWholeValuesInRangeAndPutsBackTheRest) {
    // Each row gives the new text, the text last accepted and the limit, then what the field must
    // show. A number above the limit becomes the limit (25612 gives 256), and anything with a
    // character other than a digit gives back the accepted text. An empty field stays empty so
    // that the user can go on typing.
    struct Case {
        const char* typed;
        const char* accepted;
        int most;
        const char* text;
        // True in the rows where the shown text differs from the typed one.
        bool replaced;
    } cases[] = {
        {"150", "40", 100, "100", true}, {"5x", "40", 100, "40", true}, {"", "40", 100, "", false},
        {"0", "40", 100, "0", false},    {"100", "", 100, "100", false}, {"300", "8", 256, "256", true},
        {"12a", "8", 256, "8", true},    {"-3", "8", 256, "8", true},   {"25612", "8", 256, "256", true},
    };
    for (const Case& c : cases) {
        NVFieldCheck r = NVCheckCountText(c.typed, c.accepted, c.most);
        EXPECT_STREQ(r.text, c.text) << c.typed;
        EXPECT_EQ(r.replaced, c.replaced) << c.typed;
    }
}

// Passes the length along with the data, so a text with a NUL inside reaches the parser whole.
VinylLibrary Parse(const std::string& text) {
    VinylLibrary lib;
    ParseVinylLibrary(text.data(), text.size(), lib);
    return lib;
}

TEST(VinylLibrary, ReadsVendorsProductLinesAndColours) {
    // The sample mixes what a file may hold: TAB or space after a prefix, both kinds of line end,
    // and comment lines, which are passed over once a product line is open.
    VinylLibrary lib = Parse(
        "%V%\tSignfilm\r\n"
        "%T% Gloss 50\r\n"
        "Red\tR100\t65535\t0\t0\r\n"
        "a comment line\r\n"
        "Mid Blue\tB20\t0\t32768\t65535\tdeep\tblue\r\n"
        "%T%\tMatte\n"
        "Black\tK1\t0\t0\t0\tMatte black\n"
        "%V% Other\n"
        "%T% Cast\n"
        "x\n"
        "White\tW\t65535\t65535\t65535\t\n");
    EXPECT_EQ(lib.error, VINYL_OK);
    ASSERT_EQ(lib.vendors.size(), 2u);
    EXPECT_STREQ(lib.vendors[0].name, "Signfilm");
    EXPECT_EQ(lib.vendors[0].lines, 2);
    EXPECT_EQ(lib.vendors[1].firstLine, 2);
    ASSERT_EQ(lib.lines.size(), 3u);
    EXPECT_STREQ(lib.lines[0].name, "Gloss 50");
    EXPECT_EQ(lib.lines[0].colours, 2);
    EXPECT_EQ(lib.lines[2].firstColour, 3);
    ASSERT_EQ(lib.colours.size(), 4u);
    EXPECT_STREQ(lib.colours[0].name, "Red");
    EXPECT_EQ(lib.colours[0].red, 255);
    EXPECT_EQ(lib.colours[0].green, 0);
    // The text is the code, a TAB and the description. The TAB stays even without a description,
    // and further TABs in the description are kept.
    EXPECT_EQ(lib.colours[0].text, "R100\t");
    // Parts are 16-bit numbers of which the high byte counts: 32768 / 256 = 128.
    EXPECT_EQ(lib.colours[1].green, 128);
    EXPECT_EQ(lib.colours[1].text, "B20\tdeep\tblue");
    EXPECT_EQ(lib.colours[2].text, "K1\tMatte black");
    ASSERT_EQ(lib.LinesOf(1).size(), 1u);
    EXPECT_STREQ(lib.LinesOf(1)[0]->name, "Cast");
    // A vendor index past the end gives an empty list.
    EXPECT_TRUE(lib.LinesOf(2).empty());
}

TEST(VinylLibrary, DamagedFilesStopAtTheLineWithItsCodeAndKeepWhatCameBefore) {
    // The line number counts from 1, blank lines included, and is 0 without an error. The last
    // three numbers are what must be left. A second product line after an empty one removes the
    // empty one, and the vendor too if that was its only line: hence 0, 0, 0 in one row and 1, 1,
    // 1 in the next. The row with a NUL gives its length of 25, as the string would otherwise end
    // there.
    struct Case {
        const char* name;
        std::string text;
        int error, line;
        size_t vendors, lines, colours;
    } cases[] = {
        {"a comment first", "no tabs at all\n%V% A\n", VINYL_ERR_NO_LINE, 1, 0, 0, 0},
        {"a colour first", "Red\tR\t1\t2\t3\n", VINYL_ERR_NO_LINE, 1, 0, 0, 0},
        {"a comment right after a vendor", "%V% A\nhello\n", VINYL_ERR_NO_LINE, 2, 1, 0, 0},
        {"a product line before any vendor", "%T% Gloss\n", VINYL_ERR_NO_VENDOR, 1, 0, 0, 0},
        {"two vendors in a row", "%V% A\n%V% B\n", VINYL_ERR_EMPTY_VENDOR, 2, 1, 0, 0},
        {"a vendor after an empty product line", "%V% A\n%T% L\n%V% B\n", VINYL_ERR_EMPTY_VENDOR, 3, 1, 1, 0},
        {"two product lines in a row: the vendor goes with the first", "%V% A\n%T% L\n%T% M\n", VINYL_ERR_EMPTY_LINE, 3,
         0, 0, 0},
        {"two product lines in a row after a full one", "%V% A\n%T% L\nc\tk\t1\t1\t1\n%T% M\n%T% N\n",
         VINYL_ERR_EMPTY_LINE, 5, 1, 1, 1},
        {"a colour with a name and code only", "%V% A\n%T% L\nRed\tR100\n", VINYL_ERR_COLOUR, 3, 1, 1, 0},
        {"a colour with two numbers", "%V% A\n%T% L\nRed\tR\t1\t2\n", VINYL_ERR_COLOUR, 3, 1, 1, 0},
        {"a colour without the TAB after green", "%V% A\n%T% L\nRed\tR\t1\t2 3\n", VINYL_ERR_COLOUR, 3, 1, 1, 0},
        {"a colour with words for numbers", "%V% A\n%T% L\nRed\tR\tx\ty\tz\n", VINYL_ERR_COLOUR, 3, 1, 1, 0},
        {"an empty product line at the end loads", "%V% A\n%T% L\n", VINYL_OK, 0, 1, 1, 0},
        {"short lines and lowercase prefixes", "\n\nab\n%v% A\n", VINYL_ERR_NO_LINE, 4, 0, 0, 0},
        {"a NUL ends a line's text", std::string("%V% A\n%T% L\nRed\tR\t1\0\t2\t3\n", 25), VINYL_ERR_COLOUR, 3, 1, 1, 0},
        {"nothing", "", VINYL_OK, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        VinylLibrary lib = Parse(c.text);
        EXPECT_EQ(lib.error, c.error) << c.name;
        EXPECT_EQ(lib.errorLine, c.line) << c.name;
        EXPECT_EQ(lib.vendors.size(), c.vendors) << c.name;
        EXPECT_EQ(lib.lines.size(), c.lines) << c.name;
        EXPECT_EQ(lib.colours.size(), c.colours) << c.name;
    }
}

TEST(VinylLibrary, BoundsNamesTextsAndLines) {
    // Both are longer than the reader keeps: names are cut to 47 characters, and the description
    // makes the line longer than one read.
    const std::string sixty(60, 'n'), long300(300, 'd');
    VinylLibrary lib = Parse("%V% " + sixty + "\n%T% L\n" + sixty + "\tcode\t0\t0\t0\t" + long300 + "\n");
    // The 300-character line is read in pieces: the rest after 255 characters is a comment.
    EXPECT_EQ(lib.error, VINYL_OK);
    ASSERT_EQ(lib.colours.size(), 1u);
    EXPECT_EQ(std::string(lib.vendors[0].name), sixty.substr(0, 47));
    EXPECT_EQ(std::string(lib.colours[0].name), sixty.substr(0, 47));
    EXPECT_LE(lib.colours[0].text.size(), size_t{VINYL_TEXT_MAX});
    // Colour values out of range keep their high byte's bits; negative ones too.
    lib = Parse("%V% A\n%T% L\nc\tk\t-1\t70000\t256\n");
    ASSERT_EQ(lib.colours.size(), 1u);
    // In 16 bits -1 is 0xFFFF, whose high byte is 255. 70000 is 0x11170, where bits 8 to 15 are
    // 0x11, and 256 is 0x0100, which gives 1.
    EXPECT_EQ(lib.colours[0].red, 255);
    EXPECT_EQ(lib.colours[0].green, 0x11);
    EXPECT_EQ(lib.colours[0].blue, 1);
}

}  // namespace

namespace {
// The library shipped beside the program reads whole.
TEST(VinylLibrary, TheSampleBesideTheProgramReads) {
    VinylLibrary lib;
    // A true result means the file could be read; the format's own errors are in lib.error, so
    // both are checked.
    ASSERT_TRUE(ReadVinylLibraryFile((nvtest::ProgramFolder() + "\\VINYL\\SAMPLE.LIB").c_str(), lib));
    EXPECT_EQ(lib.error, VINYL_OK);
    EXPECT_EQ(lib.vendors.size(), 2u);
    EXPECT_EQ(lib.lines.size(), 3u);
    EXPECT_EQ(lib.colours.size(), 15u);
    // A file that cannot be opened gives false.
    EXPECT_FALSE(ReadVinylLibraryFile("Z:\\no\\such\\file.lib", lib));
}
}  // namespace
