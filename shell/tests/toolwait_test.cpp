// Commands chosen while a drawing tool waits, in the running program with real input: each shape tool
// draws, and at once the user chooses a command by its key, through the menu with the keyboard, or the
// frame is sent the command while the drawing's input is still queued. Every command must do what it
// does when chosen at rest, whatever the moment it arrives.
#include "shell/tests/programuser.h"
#include "shell/app.h"
#include "shell/docwindow.h"
#include "engine/common/common.h"
#include "engine/edit2/edit2.h"
#include "engine/resources/cmdids.h"
#include "tests/support/dialoguser.h"
#include "tests/support/testsupport.h"
#include <gtest/gtest.h>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

LocalEnv& Env() { return *_gLocalEnv; }
ScreenInfo& View() { return **_gDrawScreen; }
HWND ViewWindow() { return _gLocalEnv->viewWindow; }
DrawingDatabase& Db() { return *NVGetCurrentDrawing(); }
bool HaveDocument() { return _gLocalEnv && _gLocalEnv->docWindow && _gLocalEnv->viewWindow; }
size_t Objects() { return Db().ChainMembers(Db().WorkListHead()).size(); }
bool Running(short id) { return HaveDocument() && Env().currentCommand == id && !nvtest::DialogOpen(); }

POINT Px(double x, double y) {
    POINT p{};
    View().DrawingToScreen(x, y, &p);
    return p;
}

// Real input, as the user's hand makes it: it goes through the system's input queue, behind any input
// already there.
struct Hand {
    std::vector<INPUT> in;
    void Mouse(POINT client, DWORD flags) {
        POINT s = client;
        ::ClientToScreen(ViewWindow(), &s);
        INPUT i{};
        i.type = INPUT_MOUSE;
        i.mi.dx = (s.x * 65536 + 32768) / ::GetSystemMetrics(SM_CXSCREEN);
        i.mi.dy = (s.y * 65536 + 32768) / ::GetSystemMetrics(SM_CYSCREEN);
        i.mi.dwFlags = flags | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE;
        in.push_back(i);
    }
    void Drag(POINT a, POINT b) {
        Mouse(a, 0);
        Mouse(a, MOUSEEVENTF_LEFTDOWN);
        Mouse(POINT{(2 * a.x + b.x) / 3, (2 * a.y + b.y) / 3}, 0);
        Mouse(POINT{(a.x + 2 * b.x) / 3, (a.y + 2 * b.y) / 3}, 0);
        Mouse(b, 0);
        Mouse(b, MOUSEEVENTF_LEFTUP);
    }
    void Click(POINT p) {
        Mouse(p, 0);
        Mouse(p, MOUSEEVENTF_LEFTDOWN);
        Mouse(p, MOUSEEVENTF_LEFTUP);
    }
    void Key(WORD vk, bool up) {
        INPUT i{};
        i.type = INPUT_KEYBOARD;
        i.ki.wVk = vk;
        i.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
        in.push_back(i);
    }
    void Press(WORD vk) {
        Key(vk, false);
        Key(vk, true);
    }
    void Chord(WORD modifier, WORD vk) {
        Key(modifier, false);
        Press(vk);
        Key(modifier, true);
    }
    void Send() {
        if (!in.empty()) ::SendInput(static_cast<UINT>(in.size()), in.data(), sizeof(INPUT));
        in.clear();
    }
};

// A command as the user reaches it: its key, its menu (popup letter and item letter) and its number.
struct Command {
    const char* name;
    UINT id;
    WORD modifier, key;     // the accelerator (modifier 0: the key alone)
    char menu, item;        // Alt+menu, then the item's underlined letter
    bool clickAfter;        // the command waits for a point of its own: a click in the view follows
};
const Command kUndo{"Undo", CMD_UNDO, VK_CONTROL, 'Z', 'E', 'U', false};
const Command kRedo{"Redo", CMD_REDO, VK_CONTROL, 'Y', 'E', 'R', false};
const Command kCut{"Cut", CMD_CUTTOCLIPBOARD, VK_CONTROL, 'X', 'E', 'T', false};
const Command kCopy{"Copy", CMD_COPYTOCLIPBOARD, VK_CONTROL, 'C', 'E', 'C', false};
const Command kPaste{"Paste", CMD_PASTEFROMCLIPBOARD, VK_CONTROL, 'V', 'E', 'P', false};
const Command kSelectAll{"Select All", CMD_SELECTALL, VK_CONTROL, 'A', 'E', 'A', false};
const Command kZoomIn{"Zoom In", CMD_ZOOMIN, VK_CONTROL, VK_ADD, 'V', 'I', false};
const Command kRedraw{"Redraw", CMD_REDRAW, 0, VK_F5, 'V', 'R', false};
const Command kZoom{"Zoom", CMD_ZOOM, 0, VK_F2, 'V', 'Z', true};

// How, and when, the command comes after the drawing.
enum class Way {
    Key,        // its key, in the same stroke of input as the drawing
    Menu,       // the menu with the keyboard, in the same stroke
    SentInDrag, // the frame is sent the command while the button is down, the release still to come
    SentLater,  // the frame is sent the command once the tool waits again
};
const char* WayName(Way w) {
    switch (w) {
    case Way::Key: return "key";
    case Way::Menu: return "menu";
    case Way::SentInDrag: return "sent during the drag";
    case Way::SentLater: return "sent later";
    }
    return "";
}

void Choose(Hand& hand, const Command& c, Way way, POINT clickAt) {
    switch (way) {
    case Way::Key:
        if (c.modifier) hand.Chord(c.modifier, c.key);
        else hand.Press(c.key);
        break;
    case Way::Menu:
        hand.Chord(VK_MENU, static_cast<WORD>(c.menu));
        hand.Press(static_cast<WORD>(c.item));
        break;
    case Way::SentInDrag:
    case Way::SentLater:
        ::PostMessageA(nvtest::ProgramFrame(), WM_COMMAND, c.id, 0);
        break;
    }
    if (c.clickAfter) hand.Click(clickAt);
}

struct Tool {
    const char* name;
    short id;
};
const Tool kTools[] = {{"box", CMD_DRAWRECT}, {"oval", CMD_DRAWOVAL}, {"circle", CMD_DRAWCIRCLE},
                       {"irregular polygon", CMD_IRREGPOLY}};

// One shape of the tool around (x, y), in inches on the page; the release of its last press is left
// to `release`.
void DrawShape(Hand& hand, Hand& release, short tool, double x, double y) {
    POINT last{};
    if (tool == CMD_IRREGPOLY) {
        POINT corners[] = {Px(x, y), Px(x + 0.6, y), Px(x + 0.6, y + 0.4), Px(x, y + 0.4)};
        for (POINT p : corners) hand.Click(p);
        last = corners[0];  // on the start point: the polygon closes
        hand.Mouse(last, 0);
        hand.Mouse(last, MOUSEEVENTF_LEFTDOWN);
    } else {
        POINT a = Px(x, y);
        last = Px(x + 0.6, y + 0.4);
        hand.Mouse(a, 0);
        hand.Mouse(a, MOUSEEVENTF_LEFTDOWN);
        hand.Mouse(POINT{(2 * a.x + last.x) / 3, (2 * a.y + last.y) / 3}, 0);
        hand.Mouse(POINT{(a.x + 2 * last.x) / 3, (a.y + 2 * last.y) / 3}, 0);
        hand.Mouse(last, 0);
    }
    release.Mouse(last, MOUSEEVENTF_LEFTUP);
}

// What is left once the program has handled it all, for the comparison with the same at rest.
struct Outcome {
    size_t objects = 0;
    uint32_t selected = 0;
    bool canRedo = false;
    short command = 0;
    double zoom = 0;  // scale against the scale before
    bool operator==(const Outcome& o) const {
        return objects == o.objects && selected == o.selected && canRedo == o.canRedo && command == o.command &&
               std::fabs(zoom - o.zoom) < 1e-9;
    }
};
std::string Describe(const Outcome& o) {
    return std::to_string(o.objects) + " objects, " + std::to_string(o.selected) + " selected, redo " +
           (o.canRedo ? "yes" : "no") + ", command " + std::to_string(o.command) + ", zoom " + std::to_string(o.zoom);
}

class ToolWait : public ::testing::Test {
protected:
    void SetUp() override { prefs = nvtest::ScratchFolder("toolwait") + "\\norvane.prf"; }

    // The program idle again: the tool or the default command waits, no dialog is open.
    void Settled() {
        user.Until([] { return HaveDocument() && !nvtest::DialogOpen() && ::GetCapture() == nullptr; },
                   "the program waiting again");
    }
    // Starts from an empty drawing at its first view with the tool waiting.
    void Fresh(short tool) {
        user.Do([tool] {
            HWND frame = nvtest::ProgramFrame();
            if (Objects() > 0) {
                ::PostMessageA(frame, WM_COMMAND, CMD_SELECTALL, 0);
                ::PostMessageA(frame, WM_COMMAND, CMD_CLEAR, 0);
            }
            ::PostMessageA(frame, WM_COMMAND, CMD_ZOOMALL, 0);
            ::PostMessageA(Env().docWindow, WM_COMMAND, MAKEWPARAM(NV_DOC_PALETTE_BUTTON, static_cast<WORD>(tool)), 0);
        });
        user.Until([tool] { return Running(tool) && Objects() == 0; }, "an empty drawing and the tool waiting");
    }

    // The tool draws one shape and the commands come after it: in the same stroke of input, sent to
    // the frame while the last press is still held, or once the tool waits again.
    void DrawThen(short tool, std::vector<Command> commands, Way way, Outcome* out) {
        auto release = std::make_shared<Hand>();
        user.Do([this, tool, commands, way, release] {
            scaleBefore = View().scale;
            Hand hand;
            DrawShape(hand, *release, tool, 1.0 + 0.1 * (round % 7), 1.0 + 0.1 * (round % 5));
            ++round;
            if (way == Way::Key || way == Way::Menu) {
                hand.in.insert(hand.in.end(), release->in.begin(), release->in.end());
                for (const Command& c : commands) Choose(hand, c, way, Px(5, 2.5));
            }
            hand.Send();
        });
        if (way == Way::SentInDrag) {
            user.Until([] { return ::GetCapture() == ViewWindow(); }, "the last press held in the tool's wait");
            user.Do([commands, release] {
                for (const Command& c : commands) Choose(*release, c, Way::SentInDrag, Px(5, 2.5));
                release->Send();
            });
        }
        if (way == Way::SentLater) {
            user.Until([] { return ::GetCapture() == ViewWindow(); }, "the last press held in the tool's wait");
            user.Do([release] { release->Send(); });
            user.Until([tool] { return Running(tool) && ::GetCapture() == nullptr; }, "the tool waiting again");
            user.Do([commands] {
                for (const Command& c : commands) {
                    Hand hand;
                    Choose(hand, c, Way::SentLater, Px(5, 2.5));
                    hand.Send();
                }
            });
        }
        Settled();
        user.Do([this, out] {
            out->objects = Objects();
            out->selected = Db().SelectionCount();
            out->canRedo = Db().CanRedo();
            out->command = Env().currentCommand;
            out->zoom = View().scale / scaleBefore;
        });
    }

    void Run() {
        nvtest::DialogUser dialogs;
        dialogs.Then("Page Size", [](HWND d) {
            nvtest::SetText(d, 101, "10");
            nvtest::SetText(d, 100, "5");
            nvtest::Press(d, IDOK);
        });
        EXPECT_EQ(user.Run(prefs), 0);
        EXPECT_EQ(dialogs.Cancelled, 0) << "a dialog came that the test did not expect";
    }

    std::string prefs;
    nvtest::ProgramUser user;
    NVMessageRecorder messages;
    double scaleBefore = 1;
    int round = 0;
};

// What each command sequence does when it comes right after a shape, by every way of choosing it; the
// way that waits for the tool to wait again is the command at rest, which the others must match.
struct Case {
    std::vector<Command> commands;
    Outcome expected;  // from an empty drawing with the tool waiting
};

TEST_F(ToolWait, EveryShapeToolThenAtOnceACommandDoesWhatItDoesAtRest) {
    const Case cases[] = {
        {{kUndo}, {0, 0, true, CMD_SKETCH, 1}},          // the shape is undone; the tool has ended
        {{kUndo, kRedo}, {1, 0, false, CMD_SKETCH, 1}},  // and done again
        {{kSelectAll}, {1, 1, false, CMD_SKETCH, 1}},
        {{kSelectAll, kCopy}, {1, 1, false, CMD_SKETCH, 1}},
        {{kSelectAll, kCopy, kPaste}, {2, 1, false, CMD_SKETCH, 1}},
        {{kSelectAll, kCut}, {0, 0, false, CMD_SKETCH, 1}},
        {{kZoomIn}, {1, 0, false, 0, 2}},                 // transparent: the tool goes on (0: the tool)
        {{kRedraw}, {1, 0, false, 0, 1}},
        {{kZoom}, {1, 0, false, 0, 2}},                   // its own click zooms in there
    };
    const Way ways[] = {Way::SentLater, Way::Key, Way::Menu, Way::SentInDrag};
    user.Until([] { return Running(CMD_SKETCH); }, "the drawing waiting for input");
    struct Result {
        std::string what;
        Outcome expected;
        Outcome got;
    };
    std::vector<Result> results;
    results.reserve(std::size(kTools) * std::size(cases));
    // Each tool takes every sequence once, the ways turning round so that every tool meets every way and
    // every sequence comes by every way.
    for (size_t t = 0; t < std::size(kTools); ++t)
        for (size_t k = 0; k < std::size(cases); ++k) {
            const Tool& tool = kTools[t];
            const Case& c = cases[k];
            const Way way = ways[(t + k) % std::size(ways)];
            Fresh(tool.id);
            std::string what = std::string(tool.name) + " then";
            for (const Command& cmd : c.commands) what += std::string(" ") + cmd.name;
            what += std::string(" (") + WayName(way) + ")";
            Outcome expected = c.expected;
            if (expected.command == 0) expected.command = tool.id;
            // Each side of a polygon is a step of its own: undo takes back the closing side only.
            if (tool.id == CMD_IRREGPOLY && c.commands.back().id == kUndo.id) expected.objects = 1;
            results.push_back({what, expected, {}});
            DrawThen(tool.id, c.commands, way, &results.back().got);
        }
    Run();
    for (const Result& r : results)
        EXPECT_EQ(r.got, r.expected) << r.what << ": " << Describe(r.got) << " instead of " << Describe(r.expected);
    for (const NVMessage& m : messages.Seen) ADD_FAILURE() << "message " << m.resourceId << ": " << m.text;
}

// Undo while a polygon is still being drawn: each side is done already, so undo takes back the last
// one, by its key or from the menu, as it would once the polygon is finished.
TEST_F(ToolWait, UndoWhileAPolygonIsBeingDrawnTakesBackItsLastSide) {
    user.Until([] { return Running(CMD_SKETCH); }, "the drawing waiting for input");
    for (Way way : {Way::Key, Way::Menu}) {
        Fresh(CMD_IRREGPOLY);
        user.Do([way] {
            Hand hand;
            for (POINT p : {Px(1, 1), Px(2, 1), Px(2, 2)}) hand.Click(p);
            Choose(hand, kUndo, way, POINT{});
            hand.Send();
        });
        Settled();
        user.Do([way] {
            ASSERT_EQ(Objects(), 1u) << WayName(way);
            const int32_t path = Db().ChainMembers(Db().Entry(Db().ChainMembers(Db().WorkListHead())[0]).ownChain)[0];
            EXPECT_EQ(Db().ChainMembers(Db().Entry(path).ownChain).size(), 2u) << WayName(way) << ": the start and one side";
            EXPECT_TRUE(Db().CanRedo()) << WayName(way);
        });
    }
    Run();
    for (const NVMessage& m : messages.Seen) ADD_FAILURE() << "message " << m.resourceId << ": " << m.text;
}

}  // namespace
