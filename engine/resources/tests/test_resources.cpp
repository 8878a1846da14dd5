// The resource libraries: the menus, keys and texts that the program finds in them by number and name.
#include "engine/common/common.h"
#include "engine/resources/resids.h"
#include <gtest/gtest.h>
#include <windows.h>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// Tests the menus, accelerators and strings of the switchable resource libraries against what the
// program's code expects to find by number, position and name. The fixture loads the standard
// library before a test and again after it, because tests switch libraries and the current one is
// shared state. Helpers turn resources into plain values: a menu becomes a flat list of entries
// with their paths from the bar, a string is read by number, and a format or list text is split
// into its parts. The tests compare those values with tables written out here, so a change to a
// menu or text that the program relies on needs the matching table changed too.
struct MenuEntry {
    UINT id;              // 0 for separators and placeholders
    std::string text;     // caption as stored, "&" and "\t..." included
    std::vector<int> pos; // positions from the bar down to the item
    bool popup;
};

// The buffer starts empty, so an item without text, such as a separator, comes back as an empty
// string. Captions longer than 255 characters are cut to fit.
std::string ItemText(HMENU menu, int pos) {
    char buf[256] = "";
    ::GetMenuStringA(menu, static_cast<UINT>(pos), buf, sizeof buf, MF_BYPOSITION);
    return buf;
}

// Walks the menu depth first and adds a popup before its own items. The path is passed by value
// and extended by one index per level, so the third item of the second popup gets the path {1, 2}.
void Collect(HMENU menu, std::vector<int> at, std::vector<MenuEntry>& out) {
    int count = ::GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        std::vector<int> pos = at;
        pos.push_back(i);
        HMENU sub = ::GetSubMenu(menu, i);
        // GetMenuItemID gives -1 for an item that opens a popup, so 0 is stored there instead and
        // the popup flag tells it from a separator.
        out.push_back({sub ? 0u : ::GetMenuItemID(menu, i), ItemText(menu, i), pos, sub != nullptr});
        if (sub) Collect(sub, pos, out);
    }
}

// Owns the menu handle and destroys it, sub-menus included, at the end of the scope. Copying is
// disabled because two owners would destroy the same handle twice. Handles taken from it with
// GetSubMenu must not be used after it is gone or be destroyed on their own.
struct Menu {
    HMENU h;
    explicit Menu(HMENU m) : h(m) {}
    Menu(const Menu&) = delete;
    Menu& operator=(const Menu&) = delete;
    ~Menu() { if (h) ::DestroyMenu(h); }
    // A null handle gives an empty list, so a test that only loops over the entries would pass
    // without a menu. The entries hold copies of the captions and stay valid after the menu is
    // destroyed.
    std::vector<MenuEntry> Entries() const {
        std::vector<MenuEntry> out;
        if (h) Collect(h, {}, out);
        return out;
    }
};

// Reads from whichever library is current at the time of the call, so the same number can give a
// different text after a switch.
std::string Res(int id) {
    char buf[1024];
    GetResString(id, buf, sizeof buf);
    return buf;
}

// The printf conversions of a format, in order ("%%" is not one).
std::string Conversions(const std::string& f) {
    // Collects one letter per conversion, so "%-5.2f of %s" gives "fs" and a plain text gives an
    // empty string. Length and precision are dropped: "%ld" counts as "d".
    std::string out;
    for (size_t i = 0; i < f.size(); ++i) {
        if (f[i] != '%') continue;
        // Steps over both characters of "%%"; otherwise the second one would be taken for the
        // start of a new conversion.
        if (i + 1 < f.size() && f[i + 1] == '%') { ++i; continue; }
        size_t j = i + 1;
        while (j < f.size() && std::strchr("-+ #0123456789.l", f[j])) ++j;
        // A text that ends inside a conversion, such as "50%", adds "?", which matches no expected
        // letter and so makes the comparison fail.
        out += j < f.size() ? f[j] : '?';
        // Continues after the conversion letter, since the loop's own increment moves past j.
        i = j;
    }
    return out;
}

// The last character of the text is taken as its separator, so "a|b|" gives "a" and "b". A text
// without a closing separator would be split at its own last letter, which is why the list test
// checks the ending first.
std::vector<std::string> ListEntries(const std::string& list) {
    std::vector<std::string> out;
    // back() must not be called on an empty string, so this test has to come first.
    if (list.empty()) return out;
    char sep = list.back();
    std::string cur;
    for (char c : list) {
        // Two separators in a row give an empty entry, which callers can detect. Nothing is left
        // over in cur after the loop, because the last character is itself a separator.
        if (c == sep) { out.push_back(cur); cur.clear(); }
        else cur += c;
    }
    return out;
}

// Every test leaves the standard library loaded.
class ResourceLibrary : public ::testing::Test {
protected:
    // A fatal failure here makes the test framework skip the test body, so no test runs on a
    // library that did not load.
    void SetUp() override { ASSERT_TRUE(LoadResourceModule(NV_DEFAULT_RESOURCE_LIBRARY)); }
    // Runs even when an assertion has ended the test early, so a library switched to in a test
    // does not leak into the next one.
    void TearDown() override { LoadResourceModule(NV_DEFAULT_RESOURCE_LIBRARY); }
};

// Every string number the program asks for.
std::vector<int> NumberedTexts() {
    // Only presence is checked for these numbers, in both libraries. What a text must contain is
    // left to the tests for formats, lists, presets, units and scales.
    std::vector<int> ids = {
        // start-up, shutdown, documents, saving, file dialogs
        6148, 6017, 6146, 22572, 22574, 22577, 8223, 1119, 1120, 1574, 12036, 12038, 6059, 6016, 6012,
        6141, 6013, 6014, 6015, 6044, 6045, 6046, 8204, 1011, 1012, 1013, 8138, 8139, 8140, 8141, 8199,
        1577, 1578, 12128, 12149, 12150,
        // find file, system information, template item, shapes, text, effects, patterns
        8023, 8024, 8025, 8026, 8027, 8028, 8029, 8030, 8031, 8032, 8033, 8034, 8035, 8036, 8037, 8038,
        3086, 3087, 40254, 40265, 8070, 8071, 8072, 8073, 22578, 8000, 8010, 8069, 8002, 8003, 8004,
        8005, 8001, 8198, 8158, 8119, 25030, 25031, 25032, 25034, 25035,
        11024, 11025, 11026, 11027, 11028, 11029, 11030, 11031, 11032, 11033, 11034, 11035, 11036,
        // cut, plot and print
        8008, 8009, 8011, 8012, 8013, 8014, 8015, 8017, 8020, 8021, 8022, 8053, 8060, 8061, 8063,
        8065, 8068, 8108, 8109, 8110, 8111, 8195, 6006, 6050, 29700, 29750,
        // bitmaps, scanning, colour trace
        6039, 6139, 12136, 8086, 6021, 22570, 22571, 11100, 11101, 11103,
        // estimate
        22055, 22056, 22058, 22059, 22097, 22098, 22104, 22105, 22106, 22107, 22122, 22123, 22124,
        22125, 22126, 22540, 22541, 22542, 22543, 22544, 22576,
        // engine messages by code
        3, 6, 7, 9, 15, 19, 24, 26, 30, 39, 41, 69, 70, 71, 102, 110, 111, 112, 119, 123, 124, 154,
        155, 353, 354, 355, 356,
        NV_STR_WARNING_BASE + 3, NV_STR_WARNING_BASE + 16, NV_STR_WARNING_BASE + 20,
        NV_STR_WARNING_BASE + 40,
        NV_STR_PARSEERR_BASE + 4, NV_STR_PARSEERR_BASE + 5, NV_STR_PARSEERR_BASE + 6,
        NV_STR_PARSEERR_BASE + 9, NV_STR_PARSEERR_BASE + 10,
        NV_STR_STATUS_BASE + 10, NV_STR_RESLIB_NAME,
    };
    // Both ends are included, so range(50, 60) adds eleven numbers.
    auto range = [&](int first, int last) { for (int i = first; i <= last; ++i) ids.push_back(i); };
    range(50, 60);          // scanner messages
    range(22550, 22563);    // colour count presets
    // 22097 and 22098 are also in the list above. A repeated number does no harm, as it only means
    // a second lookup.
    range(22024, 22028); range(22040, 22045); range(22050, 22054); range(22060, 22099);
    range(22101, 22103); range(22110, 22114); ids.push_back(22120); range(22200, 22208);
    range(22300, 22313); range(22350, 22366); range(22400, 22413); range(22450, 22466);
    // These are offsets from NV_STR_PROMPT_BASE, not string numbers themselves.
    for (int p : {6, 9, 10, 12, 13, 14, 29, 30, 31, 32, 38, 39, 40, 41, 42, 79, 80, 81, 82, 85, 86, 87,
                  88, 89, 90, 91, 92, 93, 94, 97, 101, 102, 103})
        ids.push_back(NV_STR_PROMPT_BASE + p);
    return ids;
}

// ---- the library itself -------------------------------------------------------------------------

TEST_F(ResourceLibrary, StartsWithTheStandardLibraryFromTheProgramFolder) {
    // Drops the library that SetUp loaded, so the checks start with none and the standard one has
    // to come back on request. GetResHInstance is asked first, and the number, module and text are
    // checked after it.
    FreeResourceModule();
    EXPECT_NE(GetResHInstance(), nullptr);
    EXPECT_EQ(GetResLibraryNumber(), NV_DEFAULT_RESOURCE_LIBRARY);
    EXPECT_NE(GetResModule(), nullptr);
    EXPECT_EQ(Res(NV_STR_RESLIB_NAME), "Standard texts");
}

TEST_F(ResourceLibrary, SwitchesToAnotherLibraryAndBack) {
    ASSERT_TRUE(SwitchNewResource(1));
    EXPECT_EQ(GetResLibraryNumber(), 1);
    EXPECT_EQ(Res(NV_STR_RESLIB_NAME), "Alternate texts");
    {
        // The inner block destroys this bar before the next switch, and the second bar is created
        // from the library loaded then.
        Menu bar(CreateNVMenu());
        ASSERT_NE(bar.h, nullptr);
        MarkResourceLibraryInMenu(bar.h);
        // A library's item is CMD_RESLIB_FIRST plus its number, so library 1 is CMD_RESLIB_FIRST +
        // 1. Both items are checked, because the mark must stand on the current library and be
        // absent from the other.
        EXPECT_EQ(::GetMenuState(bar.h, CMD_RESLIB_FIRST + 1, MF_BYCOMMAND) & MF_CHECKED, UINT(MF_CHECKED));
        EXPECT_EQ(::GetMenuState(bar.h, CMD_RESLIB_FIRST + 2, MF_BYCOMMAND) & MF_CHECKED, 0u);
    }
    ASSERT_TRUE(SwitchNewResource(2));
    EXPECT_EQ(GetResLibraryNumber(), 2);
    EXPECT_EQ(Res(NV_STR_RESLIB_NAME), "Standard texts");
    Menu bar(CreateNVMenu());
    MarkResourceLibraryInMenu(bar.h);
    EXPECT_EQ(::GetMenuState(bar.h, CMD_RESLIB_FIRST + 1, MF_BYCOMMAND) & MF_CHECKED, 0u);
    EXPECT_EQ(::GetMenuState(bar.h, CMD_RESLIB_FIRST + 2, MF_BYCOMMAND) & MF_CHECKED, UINT(MF_CHECKED));
}

TEST_F(ResourceLibrary, AFailedSwitchKeepsTheCurrentLibrary) {
    // The handle is kept for comparison: a failed switch must leave the very same module in place,
    // not load the library again under a new handle.
    HINSTANCE before = GetResHInstance();
    for (int n : {77, 0, -1, 0x400}) {
        EXPECT_FALSE(SwitchNewResource(n)) << n;
        EXPECT_EQ(GetResHInstance(), before) << n;
        // 2 is the number of the standard library that SetUp loaded.
        EXPECT_EQ(GetResLibraryNumber(), 2) << n;
        // Reading a text shows that the kept handle can still be used, which the comparison of
        // handles alone would not.
        EXPECT_EQ(Res(6146), "Closing Norvane-Studio...") << n;
    }
}

// Each library the switch menu offers exists beside the program.
TEST_F(ResourceLibrary, EveryOfferedLibraryCanBeLoaded) {
    // The bar is created once, before the loop starts switching libraries. The loop works on
    // copied entries, so it does not depend on which library is current.
    Menu bar(CreateNVMenu());
    int offered = 0;
    for (const MenuEntry& e : bar.Entries()) {
        if (e.popup || e.id < CMD_RESLIB_FIRST || e.id > CMD_RESLIB_LAST) continue;
        ++offered;
        // Subtracting the base gives back the library number: CMD_RESLIB_FIRST + 2 loads library
        // 2.
        EXPECT_TRUE(SwitchNewResource(static_cast<int>(e.id - CMD_RESLIB_FIRST))) << e.text;
    }
    // Without this count the test would pass on a menu that offers no library at all.
    EXPECT_EQ(offered, 2);
}

// ---- main menu ----------------------------------------------------------------------------------

// Where the user finds each command: the menu-bar popup that holds it. The routing's own file, help
// and window commands stand for the commands they queue (CMD_APP_NEWFILE for CMD_NEWDOC,
// CMD_APP_OPENFILE for CMD_OPENDOC, CMD_APP_OPENBITMAP for CMD_OPENTEMPLATE, the scanning ones for
// CMD_NEWSCAN, CMD_NEWSCANANDTRACE and CMD_SCANSETUP, CMD_APP_NORVAHELP and CMD_APP_HELPFORHELP for
// CMD_NORVAHELP and CMD_HELPHELP). Not on the menu: CMD_ENDCOMMAND and CMD_SWITCHDOC (sent by the
// program itself), CMD_CHANGEFONT (the Font entries), CMD_MERGEOBJECTS_KIND4 (the same combine kind as
// CMD_MERGEOBJECTS_FUSE), CMD_ENDPROGRAM (the close box).
const std::vector<std::pair<int, std::vector<UINT>>>& CommandsByPopup() {
    // Built on the first call and then shared by reference. Each row pairs a position on the menu
    // bar with the commands expected somewhere below it, at whatever depth. The test below
    // compares in both directions, so a command added to or taken off the menu must be added or
    // taken off here as well.
    static const std::vector<std::pair<int, std::vector<UINT>>> table = {
        {NV_MENUPOS_FILE, {CMD_APP_NEWFILE, CMD_APP_OPENFILE, CMD_APP_OPENLAYOUT, CMD_MERGEDOC, CMD_CLOSEDOC,
                           CMD_SAVEDOC, CMD_SAVEASDOC, CMD_REVERTDOC, CMD_APP_OPENBITMAP, CMD_SAVETEMPLATEAS,
                           CMD_SELECTTEMPLATE, CMD_MOVETEMPLATE, CMD_DELETETEMPLATE, CMD_EDITTEMPLATE,
                           CMD_APP_NEWSCAN, CMD_APP_NEWSCANANDTRACE, CMD_APP_SCANNERSETUP, CMD_SETPAGESIZE,
                           CMD_PRINTSETUP, CMD_PRINT, CMD_DRAWPRINTREGMARK, CMD_CUTPANEL, CMD_FILLPLOT,
                           CMD_PANELSETUP, CMD_PLOTTERSETUP, CMD_PLOTMACRO, CMD_KEEPOWNERSHIP,
                           CMD_RELEASEJXOWNER, CMD_RECONNECT, CMD_JOBINFO, CMD_ACCOUNTINFO, CMD_ESTEDITOR,
                           CMD_SAVEJOBESTHEADER, CMD_SAVEJOBESTFOOTER, CMD_EXIT}},
        {NV_MENUPOS_EDIT, {CMD_UNDO, CMD_REDO, CMD_CUTTOCLIPBOARD, CMD_COPYTOCLIPBOARD,
                           CMD_PASTEFROMCLIPBOARD, CMD_CLEAR, CMD_DUPLICATE, CMD_STEPREPEAT, CMD_SELECTALL,
                           CMD_IMAGEMARQUEE, CMD_IMAGELASSO, CMD_IMAGEPENCIL, CMD_IMAGELINE, CMD_IMAGEERASER,
                           CMD_PAINTBUCKET, CMD_PAINTBOX, CMD_PAINTCUT, CMD_PAINTCOPY, CMD_PAINTPASTE,
                           CMD_PAINTCLEAR, CMD_PREFERENCE, CMD_RESLIB_FIRST + 1, CMD_RESLIB_FIRST + 2}},
        {NV_MENUPOS_ARRANGE, {CMD_SKETCH, CMD_DRAWRECT, CMD_DRAWROUNDRECT, CMD_DRAWOVAL, CMD_DRAWCIRCLE,
                              CMD_REGPOLYGON, CMD_IRREGPOLY, CMD_STARBURST, CMD_DRAWPATH, CMD_DIGITIZE,
                              CMD_LINELABEL, CMD_POLYLINELABEL, CMD_HORIZONTALDIMENSION,
                              CMD_VERTICALDIMENSION, CMD_OBLIQUEDIMENSION, CMD_MOVE, CMD_ROTATE,
                              CMD_ROTATE_CENTRE, CMD_ROTATE_POINT, CMD_ROTATE_ANGLE, CMD_SCALE,
                              CMD_MOVEROTATESCALE, CMD_FIT, CMD_MIRRORHORIZ, CMD_MIRRORVERT, CMD_ALIGN_LEFT,
                              CMD_ALIGN_RIGHT, CMD_ALIGN_TOP, CMD_ALIGN_BOTTOM, CMD_ALIGN_HCENTRES,
                              CMD_ALIGN_VCENTRES, CMD_ALIGN_CENTRES, CMD_ALIGN_PAGE, CMD_SPACING_HORZ,
                              CMD_SPACING_VERT, CMD_ARCDISTRIBUTE, CMD_CURVEDISTRIBUTE, CMD_BRINGTOFRONT,
                              CMD_BRINGFORWARD, CMD_SENDTOBACK, CMD_SENDBACKWARD, CMD_GROUP, CMD_UNGROUP,
                              CMD_COMPOUND, CMD_UNCOMPOUND, CMD_CONVERTTOPATH, CMD_CURVESKETCH, CMD_ADDPOINT,
                              CMD_DELETEPOINT, CMD_SPLITPATH, CMD_BREAKPATH, CMD_CLOSEOPENPATH,
                              CMD_CONNECTPATHS, CMD_JOINPOINTS, CMD_GINSUCUT, CMD_ROUNDCORNER, CMD_CORNER,
                              CMD_SMOOTHEN, CMD_SMOOTHPATH, CMD_LINEARIZE, CMD_STRAIGHTANGLES, CMD_MAKEARC,
                              CMD_ALIGNPOINTS, CMD_HORIZONTALALIGN, CMD_VERTICALALIGN, CMD_APPLYLENGTH,
                              CMD_APPLYANGLE, CMD_MOVESTARTPOINT, CMD_RMSFINTERSECT, CMD_MAKEGUIDE,
                              CMD_CREATEGUIDE, CMD_RELEASEALLGUIDE, CMD_LOCKGUIDES, CMD_HIDEGUIDES,
                              CMD_NESTING, CMD_HORZPANEL, CMD_REGMARK}},
        {NV_MENUPOS_VIEW, {CMD_ZOOM, CMD_ZOOMIN, CMD_ZOOMOUT, CMD_ZOOMALL, CMD_ZOOMACTUAL, CMD_PREVSCREEN,
                           CMD_PAN, CMD_REDRAW, CMD_MEASURE, CMD_DRAWMODE, CMD_PANELMODE, CMD_PAINTMODE,
                           CMD_TOGGLETEMPLATE, CMD_TOGGLETEMPLATE_FADED, CMD_TOGGLETEMPLATE_HIDE,
                           CMD_DOSHOWCOLOR, CMD_DOSHOWFILLS, CMD_DOSHOWDIRECTION, CMD_DOSHOWPREVIEW,
                           CMD_CHANGELAYERSTATUS, CMD_TOGGLERULER, CMD_TOGGLEGRID, CMD_TOGGLESNAP,
                           CMD_SETRULERORIGIN, CMD_SETDRAWINGUNIT_INCHES, CMD_SETDRAWINGUNIT_FEET,
                           CMD_SETDRAWINGUNIT_MM, CMD_SETDRAWINGUNIT_CM, CMD_SETDRAWINGUNIT_METRES,
                           CMD_SETDRAWINGUNIT_FRACTIONS, CMD_SETFONTUNIT_POINTS, CMD_SETFONTUNIT_INCHES,
                           CMD_SETFONTUNIT_MM, CMD_SETFONTUNIT_CM, CMD_SETFONTUNIT_FEET,
                           CMD_SETFONTUNIT_PICAS, CMD_TOGGLEREADOUT, CMD_TOGGLEINFOBOX, CMD_TOGGLECOLORBAR,
                           CMD_TOGGLECOLORCOMMAND, CMD_TOGGLEVIEWTOOL, CMD_TOGGLEEDITTOOL}},
        {NV_MENUPOS_TEXT, {CMD_DRAWTEXT, CMD_DRAWARCTEXT, CMD_CHANGELEFTJUSTIFY, CMD_CHANGECENTERJUSTIFY,
                           CMD_CHANGERIGHTJUSTIFY, CMD_CHANGEFULLJUSTIFY, CMD_CHANGEVERTALIGN, CMD_CHANGESIZE,
                           CMD_MODIFYSIZE, CMD_TEXTSPECS, CMD_KERNTEXT_NONE, CMD_KERNTEXT_TIGHT,
                           CMD_KERNTEXT_NORMAL, CMD_KERNTEXT_LOOSE, CMD_KERNTEXT_VERYLOOSE, CMD_KERNTEXT_EVEN,
                           CMD_EDITKERN, CMD_ALIGNCHAR, CMD_UPPERCASE, CMD_LOWERCASE, CMD_TITLECASE,
                           CMD_SENTENCECASE, CMD_SWITCHCASE, CMD_COPYSTYLE, CMD_APPLYSTYLE, CMD_BREAKAPART,
                           CMD_JOINTOGETHER, CMD_FINDREPLACE, CMD_CHECKSELECTEDSPELLING,
                           CMD_CHECKDOCUMENTSPELLING, CMD_TOGGLENEWTEXT, CMD_INSTALLNORVAFONT,
                           CMD_PROGRAMSETUP}},
        {NV_MENUPOS_EFFECTS, {CMD_MERGEOBJECTS_WELD, CMD_MERGEOBJECTS_TRIM, CMD_MERGEOBJECTS_INTERSECT,
                              CMD_MERGEOBJECTS_EXCLUDE, CMD_MERGEOBJECTS_FUSE, CMD_MERGEOBJECTS_SIMPLE,
                              CMD_MERGEOBJECTS, CMD_DIFFERENCE, CMD_INTERSECT, CMD_DRAWINLINE,
                              CMD_DRAWOUTLINE, CMD_STROKE, CMD_TRAPPING, CMD_CONTOURBLEED, CMD_DROPSHADOW, CMD_BLOCKSHADOW,
                              CMD_CASTSHADOW, CMD_PERSPECTIVESHADOW, CMD_SOLIDPATHS, CMD_HOLEPATHS,
                              CMD_AUTOMATICPATHS, CMD_REVERSEPATHS, CMD_STRIPE, CMD_GRADIENTSTRIPE,
                              CMD_CIRCULARSTRIPE, CMD_RADIENTSTRIPE, CMD_DISTORT, CMD_VECTORIZE,
                              CMD_CENTERLINING, CMD_PHOTOCUT, CMD_HOLEFILLING, CMD_NOISECLEANING}},
        {NV_MENUPOS_FILL, {CMD_FILLMENU_NONE, CMD_FILLMENU_SOLID, CMD_MODIFYPATTERNFILL, CMD_LOADPATTERNLIBRARY}},
        {NV_MENUPOS_WINDOW, {CMD_CASCADE, CMD_TILE, CMD_ARRANGEICONS, CMD_CLOSEALL}},
        {NV_MENUPOS_HELP, {CMD_APP_NORVAHELP, CMD_CMDHELP, CMD_APP_HELPFORHELP, CMD_SYSTEMINFO,
                           CMD_APP_ABOUTINFO}},
    };
    return table;
}

TEST_F(ResourceLibrary, EveryCommandIsOnTheMenuBarOnceWhereAUserLooksForIt) {
    // Both libraries must offer the same commands in the same popups, since the program finds the
    // popups by position whichever library is loaded.
    for (int lib : {2, 1}) {
        ASSERT_TRUE(SwitchNewResource(lib));
        Menu bar(CreateNVMenu());
        ASSERT_NE(bar.h, nullptr);
        std::map<UINT, std::vector<const MenuEntry*>> found;
        // The map above keeps pointers into this vector, so it has to be a named local and must
        // not grow once the pointers are taken.
        std::vector<MenuEntry> entries = bar.Entries();
        for (const MenuEntry& e : entries)
            if (!e.popup && e.id) found[e.id].push_back(&e);
        for (const auto& [popup, ids] : CommandsByPopup()) {
            for (UINT id : ids) {
                // Indexing adds an empty row for a command the menu lacks. The assertion that
                // follows then ends the test, so the last loop can read where[0] without meeting
                // an empty row.
                const auto& where = found[id];
                ASSERT_EQ(where.size(), 1u) << "library " << lib << ", command " << id;
                // The first index of the path is the popup on the bar, so a command inside a
                // nested sub-menu still counts for its top-level popup.
                EXPECT_EQ(where[0]->pos[0], popup)
                    << "command " << id << " (" << where[0]->text << ") stands in the wrong menu";
            }
        }
        // Nothing on the menu that the table does not place.
        std::set<UINT> placed;
        // The reverse check: an item found on the menu but missing from the table is reported with
        // its caption.
        for (const auto& row : CommandsByPopup()) placed.insert(row.second.begin(), row.second.end());
        for (const auto& [id, where] : found)
            EXPECT_TRUE(placed.count(id)) << "unplaced item " << id << " " << where[0]->text;
    }
}

// The routing gives identifiers ranges of their own: a menu item in another item's range would
// be taken for a font, a size, a recent file, a library switch or a document.
TEST_F(ResourceLibrary, MenuItemsKeepToTheRoutingRanges) {
    Menu bar(CreateNVMenu());
    for (const MenuEntry& e : bar.Entries()) {
        if (e.popup || e.id == 0) continue;
        bool command = e.id <= CMD_LAST_COMMAND;
        bool own = e.id >= CMD_APP_FIRST && e.id <= CMD_APP_LAST;
        // The lower bound is left out because CMD_RESLIB_FIRST itself would stand for library 0,
        // and a switch to 0 is refused.
        bool library = e.id > CMD_RESLIB_FIRST && e.id <= CMD_RESLIB_LAST;
        bool window = e.id >= CMD_CASCADE && e.id <= CMD_CLOSEALL;
        bool fill = e.id >= CMD_FILLMENU_NONE && e.id <= CMD_FILLMENU_PATTERN_LAST;
        // One matching range is enough. The message gives the number and caption of an item that
        // falls outside all five.
        EXPECT_TRUE(command || own || library || window || fill) << e.id << " " << e.text;
    }
}

TEST_F(ResourceLibrary, PopupsStandWhereTheCodeLooksForThem) {
    Menu bar(CreateNVMenu());
    HMENU m = bar.h;
    ASSERT_EQ(::GetMenuItemCount(m), NV_MENU_POPUPS);
    for (int i = 0; i < NV_MENU_POPUPS; ++i) EXPECT_NE(::GetSubMenu(m, i), nullptr) << i;

    // File: Exit is its last item, so the recent files are appended below it.
    HMENU file = ::GetSubMenu(m, NV_MENUPOS_FILE);
    EXPECT_EQ(::GetMenuItemID(file, ::GetMenuItemCount(file) - 1), UINT(CMD_EXIT));

    // View holds the template item itself, not in a sub-menu.
    // Its caption is the one draw and plot mode give it back.
    HMENU view = ::GetSubMenu(m, NV_MENUPOS_VIEW);
    // Stays -1 if the item is missing or sits in a sub-menu, because GetMenuItemID returns -1 for
    // the popup that would hold it. The assertion after the loop then stops the test before the
    // position is used.
    int templates = -1;
    for (int i = 0; i < ::GetMenuItemCount(view); ++i)
        if (::GetMenuItemID(view, i) == CMD_TOGGLETEMPLATE) templates = i;
    ASSERT_GE(templates, 0);
    EXPECT_EQ(ItemText(view, templates), Res(40254));

    // Text: the three popups removed by caption when there is no font list; Font and Size hold
    // only their greyed placeholder until the code fills them.
    HMENU text = ::GetSubMenu(m, NV_MENUPOS_TEXT);
    EXPECT_EQ(ItemText(text, NV_TEXTPOS_FONT), "Fo&nt");
    EXPECT_EQ(ItemText(text, NV_TEXTPOS_SIZE), "&Size");
    EXPECT_EQ(ItemText(text, NV_TEXTPOS_STYLE), "St&yle");
    for (int pos : {NV_TEXTPOS_FONT, NV_TEXTPOS_SIZE}) {
        HMENU sub = ::GetSubMenu(text, pos);
        ASSERT_NE(sub, nullptr);
        ASSERT_EQ(::GetMenuItemCount(sub), 1);
        // With the id 0 the placeholder stands for no command, and being greyed it cannot be
        // chosen.
        EXPECT_EQ(::GetMenuItemID(sub, 0), 0u);
        EXPECT_TRUE(::GetMenuState(sub, 0, MF_BYPOSITION) & MF_GRAYED);
    }
    EXPECT_NE(::GetSubMenu(text, NV_TEXTPOS_STYLE), nullptr);

    // Effects: the owner-drawn items in their popups, positions 0 to 4 all popups.
    HMENU effects = ::GetSubMenu(m, NV_MENUPOS_EFFECTS);
    for (int i = 0; i <= 4; ++i) EXPECT_NE(::GetSubMenu(effects, i), nullptr) << i;
    const std::pair<int, std::vector<UINT>> drawn[] = {
        {NV_EFFECTSPOS_COMBINE, {CMD_MERGEOBJECTS_WELD, CMD_MERGEOBJECTS_TRIM, CMD_MERGEOBJECTS_INTERSECT, CMD_MERGEOBJECTS_EXCLUDE, CMD_MERGEOBJECTS_FUSE}},
        {NV_EFFECTSPOS_SHADOW, {CMD_DROPSHADOW, CMD_BLOCKSHADOW, CMD_CASTSHADOW, CMD_PERSPECTIVESHADOW}},
        {NV_EFFECTSPOS_STRIPE, {CMD_STRIPE, CMD_GRADIENTSTRIPE, CMD_CIRCULARSTRIPE, CMD_RADIENTSTRIPE}},
    };
    // GetMenuState returns -1 for a command that the popup does not contain, so any other value
    // means the item is there.
    for (const auto& [pos, ids] : drawn)
        for (UINT id : ids)
            EXPECT_NE(::GetMenuState(::GetSubMenu(effects, pos), id, MF_BYCOMMAND), UINT(-1)) << id;

    // Window: exactly its own items before the document list, second popup from the right.
    HMENU window = ::GetSubMenu(m, NV_MENUPOS_WINDOW);
    // Ties the two constants together: with Help last at NV_MENU_POPUPS - 1, Window has to be the
    // one before it.
    EXPECT_EQ(NV_MENUPOS_WINDOW, NV_MENU_POPUPS - 2);
    ASSERT_EQ(::GetMenuItemCount(window), NV_WINDOWMENU_OWNITEMS);
    EXPECT_EQ(::GetMenuItemID(window, 0), UINT(CMD_CASCADE));
    EXPECT_EQ(::GetMenuItemID(window, NV_WINDOWMENU_OWNITEMS - 1), UINT(CMD_CLOSEALL));
}

TEST_F(ResourceLibrary, AccessKeysAreUniqueWithinEachPopup) {
    Menu bar(CreateNVMenu());
    // The path of the parent popup is the key, so the same letter may be used again in another
    // popup. Captions on the bar itself share the empty path and are compared with one another.
    std::map<std::vector<int>, std::map<char, std::string>> keys;  // popup path -> key -> caption
    for (const MenuEntry& e : bar.Entries()) {
        // Cuts off the key hint after the tab. Without a tab, find returns npos and substr keeps
        // the whole caption.
        std::string caption = e.text.substr(0, e.text.find('\t'));
        size_t amp = caption.find('&');
        if (amp == std::string::npos || amp + 1 >= caption.size()) continue;
        std::vector<int> parent(e.pos.begin(), e.pos.end() - 1);
        // Access keys ignore case, so "&Size" and "&style" would clash on "s". The cast to
        // unsigned char is needed because tolower is undefined for negative values, which accented
        // letters can have in a plain char.
        char key = static_cast<char>(std::tolower(static_cast<unsigned char>(caption[amp + 1])));
        // emplace leaves an existing key as it is, so on a clash the iterator points to the
        // earlier caption and the message can name both.
        auto [it, fresh] = keys[parent].emplace(key, caption);
        EXPECT_TRUE(fresh) << "\"" << caption << "\" and \"" << it->second << "\" share the key " << key;
    }
}

// ---- accelerators -------------------------------------------------------------------------------

std::vector<ACCEL> AcceleratorTable() {
    HACCEL h = NVLoadAccelerators();
    if (!h) return {};
    // Called without a buffer, CopyAcceleratorTable returns the number of entries; the second call
    // then fills the vector. The copy lets the table be destroyed before the entries are returned.
    std::vector<ACCEL> t(static_cast<size_t>(::CopyAcceleratorTableA(h, nullptr, 0)));
    ::CopyAcceleratorTableA(h, t.data(), static_cast<int>(t.size()));
    ::DestroyAcceleratorTable(h);
    return t;
}

// The key a menu item's hint names ("Ctrl+Shift+S", "Del", "F2", "Ctrl+Num +"), as an accelerator.
bool ParseHint(std::string hint, BYTE& flags, WORD& key) {
    // Strips the modifiers from the front and then matches what is left. "Ctrl+Shift+S" gives
    // FVIRTKEY, FCONTROL and FSHIFT with the key S, and "Ctrl+Num +" leaves "Num +", which is
    // VK_ADD. The result is false for a hint it cannot read.
    flags = FVIRTKEY;
    // Repeats until a pass strips nothing, so the modifiers may stand in any order.
    for (bool more = true; more;) {
        more = false;
        for (auto [name, flag] : {std::pair{"Ctrl+", FCONTROL}, {"Shift+", FSHIFT}, {"Alt+", FALT}}) {
            // The hint must be longer than the prefix, so that something is left to be the key.
            if (hint.rfind(name, 0) == 0 && hint.size() > std::strlen(name)) {
                flags |= flag;
                hint.erase(0, std::strlen(name));
                more = true;
            }
        }
    }
    static const std::map<std::string, WORD> named = {
        {"Del", VK_DELETE}, {"Ins", VK_INSERT}, {"Num +", VK_ADD}, {"Num -", VK_SUBTRACT}};
    if (auto it = named.find(hint); it != named.end()) { key = it->second; return true; }
    // Virtual key codes of letters and digits equal their upper-case ASCII codes, so the character
    // itself can serve as the key.
    if (hint.size() == 1 && std::isalnum(static_cast<unsigned char>(hint[0]))) {
        key = static_cast<WORD>(std::toupper(static_cast<unsigned char>(hint[0])));
        return true;
    }
    // A lone "F" has already been taken as a letter above. For "F12", n is 12 and the key is VK_F1
    // + 11.
    if (hint.size() >= 2 && hint[0] == 'F') {
        int n = std::atoi(hint.c_str() + 1);
        if (n >= 1 && n <= 12) { key = static_cast<WORD>(VK_F1 + n - 1); return true; }
    }
    return false;
}

TEST_F(ResourceLibrary, KeyHintsInTheMenuAreTheKeysOfTheTable) {
    std::vector<ACCEL> table = AcceleratorTable();
    // An empty vector also stands for a table that could not be loaded, so this check covers both
    // cases.
    ASSERT_FALSE(table.empty());
    Menu bar(CreateNVMenu());
    std::set<UINT> onMenu;
    for (const MenuEntry& e : bar.Entries()) {
        if (e.popup) continue;
        // Recorded before the hint is looked at, because a key in the table may run a command
        // whose caption shows no hint.
        onMenu.insert(e.id);
        size_t tab = e.text.find('\t');
        if (tab == std::string::npos) continue;
        BYTE flags = 0;
        WORD key = 0;
        ASSERT_TRUE(ParseHint(e.text.substr(tab + 1), flags, key)) << e.text;
        bool bound = false;
        // FNOINVERT is masked out because it only affects menu highlighting and is not part of the
        // key combination. The other flags must match exactly, so Ctrl+S is not accepted for
        // Ctrl+Shift+S.
        for (const ACCEL& a : table)
            if ((a.fVirt & ~FNOINVERT) == flags && a.key == key) {
                EXPECT_EQ(a.cmd, e.id) << e.text;
                bound = true;
            }
        EXPECT_TRUE(bound) << e.text << ": the table has no such key";
    }
    // The other direction: each key combination may occur once in the table, and its command must
    // be on the menu. The flags belong to the set's key, so the same letter with other modifiers
    // is a different entry.
    std::set<std::pair<int, int>> keys;
    for (const ACCEL& a : table) {
        EXPECT_TRUE(keys.insert({a.fVirt & ~FNOINVERT, a.key}).second) << "key " << a.key << " twice";
        EXPECT_TRUE(onMenu.count(a.cmd)) << "key " << a.key << " runs " << a.cmd << ", which no menu shows";
    }
}

LRESULT CALLBACK RecordCommand(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    // Stores the command number plus one, because GetProp returns null for a missing property and
    // command 0 would look the same. LOWORD drops the high word, which only says that the message
    // came from an accelerator.
    if (msg == WM_COMMAND) ::SetPropA(w, "cmd", reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(LOWORD(wp)) + 1));
    return ::DefWindowProcA(w, msg, wp, lp);
}

TEST_F(ResourceLibrary, CtrlSIsTranslatedToSave) {
    HACCEL accel = NVLoadAccelerators();
    ASSERT_NE(accel, nullptr);
    WNDCLASSA wc{};
    wc.lpfnWndProc = RecordCommand;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.lpszClassName = "NVAccelProbe";
    ::RegisterClassA(&wc);
    // The window is created without WS_VISIBLE and stays hidden; it is only there to receive the
    // command.
    HWND w = ::CreateWindowA("NVAccelProbe", "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, wc.hInstance, nullptr);
    ASSERT_NE(w, nullptr);

    // The state is saved first and put back right after the translation, ahead of the checks, so
    // the simulated keys do not affect later tests on this thread.
    BYTE saved[256], keys[256];
    ::GetKeyboardState(saved);
    std::memcpy(keys, saved, sizeof keys);
    // TranslateAccelerator reads the modifiers from the thread's key state, not from the message.
    // The high bit, 0x80, marks a key as down.
    keys[VK_CONTROL] = keys[VK_LCONTROL] = 0x80;
    // Clears Shift and Alt, since a key held down while the tests run would turn the combination
    // into a different one.
    keys[VK_SHIFT] = keys[VK_LSHIFT] = keys[VK_RSHIFT] = keys[VK_MENU] = 0;
    ::SetKeyboardState(keys);
    MSG msg{w, WM_KEYDOWN, 'S', 0x001F0001, 0, {0, 0}};
    // Sends WM_COMMAND straight to the window procedure and returns after it is handled, so the
    // property is already set and no message loop is needed.
    int translated = ::TranslateAcceleratorA(w, accel, &msg);
    ::SetKeyboardState(saved);

    EXPECT_NE(translated, 0);
    // The expected command is 130; the added 1 matches the offset used by RecordCommand.
    EXPECT_EQ(reinterpret_cast<UINT_PTR>(::GetPropA(w, "cmd")), 130u + 1);
    ::RemovePropA(w, "cmd");
    ::DestroyWindow(w);
    ::DestroyAcceleratorTable(accel);
}

// ---- menus loaded by name -----------------------------------------------------------------------

TEST_F(ResourceLibrary, NamedMenusHoldTheirCommandsInTheFirstPopup) {
    const std::pair<const char*, std::vector<UINT>> menus[] = {
        {NV_MENU_COLORCMDS, {1001, 1002, 1003, 1004}},
        {NV_MENU_PLOTCOLOR, {1001, 1002}},
    };
    for (const auto& [name, ids] : menus) {
        // Loaded from the current library's module by name. A loaded menu is a bar, so its
        // commands are in the popup at position 0.
        Menu m(::LoadMenuA(GetResHInstance(), name));
        ASSERT_NE(m.h, nullptr) << name;
        HMENU first = ::GetSubMenu(m.h, 0);
        ASSERT_NE(first, nullptr) << name;
        // The count is checked first, so an extra item fails the test and the loop below compares
        // number and order within the popup's bounds.
        ASSERT_EQ(::GetMenuItemCount(first), static_cast<int>(ids.size())) << name;
        for (size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(::GetMenuItemID(first, static_cast<int>(i)), ids[i]);
    }
}

// ---- strings ------------------------------------------------------------------------------------

TEST_F(ResourceLibrary, EveryNumberedTextIsThereInEveryLibrary) {
    for (int lib : {2, 1}) {
        ASSERT_TRUE(SwitchNewResource(lib));
        // An empty result counts as a missing text, and the library number in the message tells
        // which one lacks it.
        for (int id : NumberedTexts()) EXPECT_FALSE(Res(id).empty()) << "library " << lib << ", string " << id;
    }
}

// Texts used as formats take exactly what their callers pass; a stray conversion would read an
// argument that is not there.
TEST_F(ResourceLibrary, FormatsTakeTheArgumentsTheirCallersPass) {
    // Each row gives the conversion letters in the order the arguments are passed: "sd" means a
    // string and then a number. An empty row means the text must hold no conversion at all, so a
    // percent sign in it has to be written "%%".
    const std::pair<int, const char*> formats[] = {
        {6148, "ss"}, {1120, "s"}, {1574, "s"}, {6015, "s"}, {6016, "s"}, {6045, "sd"}, {6046, "sss"},
        {8204, "s"}, {1577, "s"}, {12150, "s"}, {11026, "s"}, {11029, "d"}, {8198, "d"}, {8061, "s"},
        {8063, "ss"}, {8068, "s"}, {8108, "ss"}, {8110, "s"}, {8111, "sss"}, {8223, ""},
        {NV_STR_PARSEERR_BASE + 4, "d"}, {NV_STR_PARSEERR_BASE + 5, "d"}, {NV_STR_PARSEERR_BASE + 6, "d"},
        {NV_STR_PARSEERR_BASE + 9, "d"}, {NV_STR_PARSEERR_BASE + 10, "d"},
        {IDS_COLOR_NEW_NAME, "d"}, {IDS_LIBRARY_DAMAGED, "s"}, {IDS_PATTERN_LIBRARY_DAMAGED, "s"},
        {IDS_PATTERN_LIBRARY_FULL, "s"}, {IDS_PATH_NO_CROSSING, ""}, {IDS_PATH_NOT_JOINED, ""},
        // joined with other text or shown through formats of their own
        {8030, ""}, {8033, ""}, {8034, ""}, {22094, ""}, {22078, ""}, {22083, ""}, {22063, ""}, {22064, ""},
    };
    for (const auto& [id, expected] : formats) EXPECT_EQ(Conversions(Res(id)), expected) << "string " << id;
    // The untitled stem goes into a buffer of 7 characters.
    std::string stem = Res(8223);
    EXPECT_GE(stem.size(), 1u);
    EXPECT_LE(stem.size(), 7u);
}

TEST_F(ResourceLibrary, ListsHoldTheEntriesTheirControlsExpect) {
    const std::pair<int, size_t> lists[] = {
        {8023, 21}, {8024, 6}, {8025, 4}, {8026, 2}, {8029, 2}, {8002, 5}, {8009, 3}, {8195, 3},
        {8008, 2}, {8000, 8}, {8010, 8}, {8069, 5}, {8005, 2}, {8001, 2}, {8086, 4},
    };
    for (const auto& [id, count] : lists) {
        std::string list = Res(id);
        ASSERT_FALSE(list.empty()) << id;
        // Must be checked before splitting, because ListEntries takes whatever character stands
        // last as the separator.
        EXPECT_EQ(list.back(), '|') << id;
        std::vector<std::string> entries = ListEntries(list);
        EXPECT_EQ(entries.size(), count) << id;
        // Catches a doubled separator, which could otherwise still give the right count by
        // standing in for a lost entry.
        for (const std::string& e : entries) EXPECT_FALSE(e.empty()) << id;
    }
    // The distortion types come in two strings read into 512 and 256 bytes and joined under 512.
    std::string first = Res(8003), second = Res(8004);
    EXPECT_LT(second.size(), 256u);
    // Staying under 512 leaves room for the terminating null of the joined text.
    EXPECT_LT(first.size() + second.size(), 512u);
    // Split after joining, as the code uses it: if the first string lost its closing separator,
    // two entries would run together at the seam and the count would fall to 25.
    EXPECT_EQ(ListEntries(first + second).size(), 26u);
    // Texts that other code measures against fixed buffers.
    EXPECT_LE(Res(22578).size(), 29u);
    EXPECT_LE(Res(22105).size(), 79u);
    EXPECT_LE(Res(22106).size(), 63u);
    EXPECT_LE(Res(22124).size(), 35u);
}

TEST_F(ResourceLibrary, ColourCountPresetsReadAsCounts) {
    // Covers the first twelve presets. 22562 and 22563 are left out here, and only their presence
    // is checked through NumberedTexts.
    for (int id = 22550; id <= 22561; ++id) {
        std::string text = Res(id);
        char* end = nullptr;
        long n = std::strtol(text.c_str(), &end, 10);
        // The end pointer must reach the terminator, so "16" passes while "16 colours" does not.
        EXPECT_TRUE(!text.empty() && *end == '\0' && n >= 1 && n <= 256) << id << " \"" << text << "\"";
    }
}

// The estimate's unit tables pair every code the conversion knows with a name, in the right table.
TEST_F(ResourceLibrary, UnitTablesPairEveryConversionCode) {
    // Entry i takes its name from names + i and its code from codes + i, so the two runs of
    // strings must keep the same order and length. The result maps code to name.
    auto table = [](int names, int codes, int count) {
        std::map<std::string, std::string> t;
        std::set<std::string> upperNames;
        for (int i = 0; i < count; ++i) {
            std::string name = Res(names + i), code = Res(codes + i);
            EXPECT_TRUE(t.emplace(code, name).second) << "code " << code << " twice";
            std::string upper;
            // Names are compared in upper case, so two that differ only in case count as the same
            // name.
            for (char c : name) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            EXPECT_TRUE(upperNames.insert(upper).second) << "name " << name << " twice";
        }
        return t;
    };
    // Fourteen entries pair 22300 to 22313 with 22400 to 22413, and the seventeen area entries
    // pair 22350 to 22366 with 22450 to 22466.
    auto linear = table(22300, 22400, 14);
    auto area = table(22350, 22450, 17);
    // The listed codes are the required ones; the table has fourteen entries and may hold others.
    for (const char* code : {"IN", "FT", "YD", "MI", "MM", "CM", "M", "KM"}) EXPECT_TRUE(linear.count(code)) << code;
    for (const char* code : {"SQ_IN", "SQ_FT", "SQ_YD", "SQ_MM", "SQ_CM", "SQ_M"}) EXPECT_TRUE(area.count(code)) << code;
}

TEST_F(ResourceLibrary, ScaleListsEndWithTheTypedScale) {
    for (int base : {29700, 29750}) {
        // Counts up to the first empty string, so the list has no stored length: the number after
        // its last entry must stay unused, and a gap would cut the list short.
        int n = 0;
        while (!Res(base + n).empty()) ++n;
        // There must be at least one fixed scale before the typed one.
        ASSERT_GE(n, 2) << base;
        // Leaves out the last entry, which follows a different rule and is checked after the loop.
        for (int i = 0; i < n - 1; ++i) {
            std::string s = Res(base + i);
            size_t comma = s.find(',');
            ASSERT_NE(comma, std::string::npos) << base + i;
            // Something must stand before the comma, as a bare ",0.5" would have no caption.
            EXPECT_GT(comma, 0u) << base + i;
            char* end = nullptr;
            // Parses from just after the comma. A text such as "Half,0.5" gives 0.5 and ends at
            // the terminator; anything after the number, or a value of zero or less, fails.
            double v = std::strtod(s.c_str() + comma + 1, &end);
            EXPECT_TRUE(*end == '\0' && v > 0) << base + i << " \"" << s << "\"";
        }
        // The missing comma is what sets the last entry apart: it carries no value of its own.
        EXPECT_EQ(Res(base + n - 1).find(','), std::string::npos) << base + n - 1;
    }
}

}  // namespace
