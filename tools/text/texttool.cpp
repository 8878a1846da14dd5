// The text and arc-text tools (1000, 1005).
#include "tools/text/texttool.h"
#include "commands/handlers.h"
#include "commands/menustatus.h"
#include "engine/common/shapeinput.h"
#include "engine/edit2/textdialogs.h"
#include "engine/resources/resids.h"
#include "tools/text/textkern.h"
#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

enum : int { PROMPT_PLACE = 12, PROMPT_TYPE = 13, PROMPT_ARC_START = 97 };
enum : short { TEXT_TOOL_RUNNING = 2, TEXT_TOOL_IDLE = 1 };
// Bits of the input-flags word after a point (getcoord.h: Shift, Alt, Ctrl).
enum : short { INPUT_DIAMETER = 1, INPUT_PLACEMENT = 2, INPUT_THREE_POINTS = 4 };
enum : short { CLICK_DOUBLE = 1, CLICK_DRAG = 2 };

// The tool runs in the current document only (its entry sees to it).
LocalEnv& Env() { return *CurrentEnv(); }

void Cursor(int slot) {
    if (gCurAry) SetActiveCursor(gCurAry->cursor[slot]);
}

POINT ToPixels(double x, double y) {
    POINT p{};
    (*_gDrawScreen)->DrawingToScreen(x, y, &p);
    return p;
}

// Disposes the editor only if it was started, and clears the flag so that a second call cannot
// dispose it twice. The characters go in either case.
void Dispose(TextEntry& t) {
    if (t.editorRunning) MTEDispose(&t.editor);
    t.editorRunning = false;
    DisposeCharInfoHandle(&t.chars);
}

// An empty text: the typing character with code 0 as characters 0 and 1.
void MakeEmpty(TextEntry& t) {
    t.typing.code = 0;
    InsertCharInfoContent(&t.chars, 0, &t.typing);
    InsertCharInfoContent(&t.chars, 1, &t.typing);
    t.editor.length = 0;
}

// Sets the end mark and the length together, so the two agree. The mark is a copy of the typing
// character with code 0, which leaves t.typing itself unchanged; a negative length counts as 0.
void EndText(TextEntry& t, int length) {
    CharInfo end = t.typing;
    end.code = 0;
    end.doubleByte = 0;
    InsertCharInfoContent(&t.chars, std::max(length, 0), &end);
    t.editor.length = static_cast<short>(std::max(length, 0));
}

// The text's style becomes the one chosen in a dialog.
void TakeCurrentStyle(TextEntry& t) {
    MTEStringInfoSetToCurrent(&t.info);
    MTECharInfoSetToCurrent(&t.typing);
}

// A text dialog over the buffer: the arc one in arc mode (its circle written first).
int RunTextDialog(TextEntry& t, char* buffer, int wholeText) {
    // The radius is tested as well as t.arc, because the plain text tool can pick up a text that
    // already runs round an arc.
    if (t.arc || t.info.arcRadius != 0) {
        WriteArcSpec(t);
        return DoArcTextSpecDialog(TextDocWindow(), &Env(), &Env().arcTextSpec, buffer, wholeText, 0);
    }
    return DoTextSpecDialog(TextDocWindow(), &Env(), buffer, wholeText, 0);
}

// After an arc dialog: the text follows the circle the dialog left, about the same centre.
void FollowArcSpec(TextEntry& t, bool keepCentre) {
    if (!t.arc && t.info.arcRadius == 0) return;
    const ArcTextSpec& spec = Env().arcTextSpec;
    // The centre must be worked out before arcRadius and arcStart are overwritten below. With the
    // text starting at (10, 0), radius 10 and start angle 0, the centre is (0, 0); a new radius of
    // 15 then moves the start to (15, 0). With keepCentre the stored centre is used instead.
    double cx = keepCentre ? t.arcData.cx : t.info.x - std::fabs(t.info.arcRadius) * std::cos(t.info.arcStart);
    double cy = keepCentre ? t.arcData.cy : t.info.y - std::fabs(t.info.arcRadius) * std::sin(t.info.arcStart);
    t.arcData.radius = spec.radius;
    t.arcData.start = spec.startAngle;
    t.arcData.cx = cx;
    t.arcData.cy = cy;
    t.info.arcRadius = spec.radius;
    t.info.arcStart = spec.startAngle;
    t.info.x = cx + std::fabs(spec.radius) * std::cos(spec.startAngle);
    t.info.y = cy + std::fabs(spec.radius) * std::sin(spec.startAngle);
}

// Gives a picked text back to the drawing when the tool cannot go on with it.
void GiveBackPicked(TextEntry& t) {
    // Follows the SetMark(5) that Interactive issued before deleting the picked text. Undo runs
    // only if that deletion took place; otherwise it would reach back to something else.
    SetMark(6);
    if (t.pickedRemoved) {
        Undo();
        Regen();
    }
    t.pickedRemoved = false;
}

// The typing loop's menu state: what needs a selection or the clipboard's text.
void UpdateTypingMenus(TextEntry& t) {
    HWND frame = gGlobalEnv ? gGlobalEnv->mainFrame : nullptr;
    HMENU menu = frame ? ::GetMenu(frame) : nullptr;
    if (!menu) return;
    UINT sel = MF_BYCOMMAND | (t.HasSelection() ? MF_ENABLED : MF_DISABLED | MF_GRAYED);
    for (UINT id : {CMD_CUTTOCLIPBOARD, CMD_COPYTOCLIPBOARD, CMD_CLEAR, CMD_CHECKSELECTEDSPELLING})
        ::EnableMenuItem(menu, id, sel);
    ::EnableMenuItem(menu, CMD_PASTEFROMCLIPBOARD,
                     MF_BYCOMMAND | (::IsClipboardFormatAvailable(CF_TEXT) ? MF_ENABLED : MF_DISABLED | MF_GRAYED));
}

// Selects by dragging from the caret index (or, extending, from the selection's start); false when
// the drag ended without its point.
bool DragSelect(TextEntry& t, int extend, short caret) {
    // The record holds the addresses of this call's own parameters, so it is usable only until the
    // function returns. GetCoord therefore has to finish in here.
    MTEClickRecord click{&t.editor, t.Chars(), &t.info, &extend, &caret};
    NVClearCoordInfo();
    GetCoordLive& live = NVCoordInfo()->live;
    live.twoPoint = 1;
    live.noAutoScroll = 1;
    NVSetRubberBand(RubMTEClick, &click);
    double x = 0, y = 0;
    return GetCoord(&x, &y, t.fs) == FS_POINT;
}

void ClickWhileTyping(TextEntry& t, double x, double y) {
    POINT p = ToPixels(x, y);
    bool drag = t.fs->keyOrClick == CLICK_DRAG;
    // An empty text has no characters to hit, so every click on it counts as outside and ends the
    // text.
    int index = t.Length() > 0 ? MTEGetCaretIndex(t.Chars(), &t.info, p.x, p.y) : -1;
    if (index < 0) {
        // Outside the text: the click starts the next action, as if the tool were not running.
        HWND view = Env().viewWindow;
        LPARAM at = MAKELPARAM(p.x, p.y);
        // After a drag the button is still to count as held, so the release is posted first and
        // the press last. A plain click is posted as a complete press and release.
        if (drag) {
            ::PostMessageA(view, WM_LBUTTONUP, 0, at);
            ::PostMessageA(view, WM_LBUTTONDOWN, MK_LBUTTON, at);
        } else {
            ::PostMessageA(view, WM_LBUTTONDOWN, MK_LBUTTON, at);
            ::PostMessageA(view, WM_LBUTTONUP, 0, at);
        }
        t.done = true;
        return;
    }
    int extend = (t.fs->inputFlags & INPUT_DIAMETER) != 0;
    short caret = static_cast<short>(index);
    if (drag) {
        if (!DragSelect(t, extend, caret)) t.done = true;
    } else {
        // The old selection is inverted back before its bounds change; afterwards the range that
        // was highlighted would no longer be known.
        if (t.HasSelection()) MTEInvertChars(t.Chars(), &t.info, t.editor.selStart, t.editor.selEnd);
        // When extending, selStart stays as the anchor. With selStart 3 and a click at 8, the
        // selection becomes 3 to 8; without extending both ends become 8, which is a bare caret.
        if (!extend) t.editor.selStart = caret;
        t.editor.selEnd = caret;
        // With a bare caret, new keys take the style of the character after it, or of the last one
        // when the caret stands at the end: in a text of 5 characters, caret 5 takes character 4.
        if (t.editor.selStart == t.editor.selEnd && caret < t.Length()) t.typing = t.Chars()[caret];
        else if (t.editor.selStart == t.editor.selEnd && caret > 0) t.typing = t.Chars()[caret - 1];
        // Only the style is wanted from the copied character; its kerning belongs to its own place
        // in the text.
        t.typing.kerning = 0;
    }
    MTEGetCaretShape(&t.editor, t.Chars(), &t.info);
    t.editor.clickWord1 = t.editor.clickWord2 = 0;
}

void KeyWhileTyping(TextEntry& t) {
    short key = t.fs->keyOrClick;
    // 27 is Escape: it ends the text as typed and does not discard it, since the loop goes on to
    // Ending.
    if (key == 27) {
        t.done = true;
        return;
    }
    // Made unsigned so that the shift below gives the plain high byte. A key of 0x82A0 would be
    // negative as a short; here its high byte is 0x82, and doubleByte becomes 2 if that is a lead
    // byte. A key of 0x41 has high byte 0 and stays single.
    uint16_t code = static_cast<uint16_t>(key);
    t.typing.code = code;
    t.typing.doubleByte = (code >> 8) != 0 && MTEIsDBCSLeadByte(static_cast<unsigned char>(code >> 8)) ? 2 : 0;
    // The handle is passed rather than the character pointer, because typing can make the block
    // grow and move.
    MTEKey(&t.editor, ::GetKeyState(VK_CONTROL) < 0, &t.chars, &t.info, &t.typing, 0);
    Env().modified = 1;
}

// Edits the whole text in the text dialog (a double click). False when the text could not be put in
// the dialog's buffer: it stays as typed.
void DoubleClickDialog(TextEntry& t) {
    HGLOBAL handle = nullptr;
    char* buffer = NewTextBuffer(&handle);
    if (!buffer) return;
    if (NVCharsToBuffer(t.Chars(), 0, t.Length(), buffer, NV_TEXT_BUFFER_BYTES, false) < 0) {
        ShowAnyMessage(IDS_TEXT_TOO_LONG);
        FreeTextBuffer(handle);
        return;
    }
    // The area is measured and redrawn while the old characters are still there; once the dialog's
    // text is read in, their extent is lost.
    if (t.Length() > 0) {
        double x0, y0, x1, y1;
        TextRangeArea(t, 0, t.Length(), &x0, &y0, &x1, &y1);
        PortRedraw(x0, y0, x1, y1, 5);
    }
    MTECopyStringInfoToCur(&t.info, t.Chars());
    if (RunTextDialog(t, buffer, 0)) {
        // The style has to be taken before the buffer is read, because ReadTextBuffer gives each
        // character the style in t.typing. On cancel neither happens and the text keeps its old
        // characters and style.
        TakeCurrentStyle(t);
        FollowArcSpec(t, false);
        EndText(t, ReadTextBuffer(t, buffer));
    }
    FreeTextBuffer(handle);
}

// Puts a picked text in the dialog: its style shown, the dialog's settings and text back. The text
// stays as it was on cancel, and when it is too long for the dialog.
void PickedTextDialog(TextEntry& t) {
    HGLOBAL handle = nullptr;
    char* buffer = NewTextBuffer(&handle);
    if (!buffer) return;
    if (NVCharsToBuffer(t.Chars(), 0, t.Length(), buffer, NV_TEXT_BUFFER_BYTES, false) >= 0) {
        MTECopyStringInfoToCur(&t.info, t.Chars());
        if (RunTextDialog(t, buffer, 1)) {
            TakeCurrentStyle(t);
            FollowArcSpec(t, false);
            EndText(t, ReadTextBuffer(t, buffer));
        }
    } else {
        ShowAnyMessage(IDS_TEXT_TOO_LONG);
    }
    FreeTextBuffer(handle);
}

// Ending: kerning, the store, the redraw; the status the command loop goes on with.
int Ending(TextEntry& t, LocalEnv* startEnv) {
    // Works in a fixed order: measure, kern, close the editor, store, redraw. The extent is taken
    // before kerning so that it covers the letters where they were shown during typing.
    int n = std::max<int>(t.Length(), 0);
    EndText(t, n);
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0, angle = 0;
    bool hasArea = MTEGetExtent(t.Chars(), &t.info, &x0, &y0, &x1, &y1, &angle, 0, n) != 0;
    // For a slanted text the extent is turned into the upright box that encloses it, as the redraw
    // calls below take only two corners.
    if (hasArea && !FEQ(angle, 0.0))
        CalculateRotateBoxExtent((x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2, (y1 - y0) / 2, angle, &x0, &y0, &x1, &y1);
    ApplyPairKerning(&t.info, &t.chars);
    // Word kerning is limited to new texts, so a picked text is not spaced by it again at each
    // edit.
    if (t.isNew && Env().kerningMode != 0) KernTextWords(&t.info, &t.chars, 0, n, Env().kerningMode);
    if (t.editorRunning) MTEDispose(&t.editor);
    t.editorRunning = false;
    // A wait that ended because its document went stores nothing into another one.
    bool sameDocument = CurrentEnv() == startEnv && startEnv->docWindow;
    int32_t entity = 0;
    if (sameDocument && StoreEntireString(&t.info, t.Chars(), t.target, &entity) && entity) {
        double a0, b0, a1, b1;
        if (FindEntityExtent(&a0, &b0, &a1, &b1, entity, 0)) {
            if (hasArea) {
                // The redraw joins the stored entity's box with the typed one, so nothing of
                // either stays behind. If typing covered x from 0 to 12 and the entity covers 1 to
                // 10, the area runs from 0 to 12. Both x0 and x1 are compared, so their order does
                // not matter.
                a0 = std::min({a0, x0, x1}), b0 = std::min({b0, y0, y1});
                a1 = std::max({a1, x0, x1}), b1 = std::max({b1, y0, y1});
            }
            PortRegen(a0, b0, a1, b1, 5);
        }
    } else if (sameDocument && hasArea) {
        // Nothing was stored: the view lets go of the letters drawn while editing.
        PortRegen(std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1), 5);
    }
    DisposeCharInfoHandle(&t.chars);
    SetMark(6);
    // An ending by key, point or no status becomes FS_DONE and returns 1. Another status, such as
    // a command chosen while typing, is left in place with a return of 0, so the caller can act on
    // it.
    short st = t.fs->status;
    if (st == 0 || st == FS_KEY || st == FS_POINT) {
        t.fs->status = FS_DONE;
        return 1;
    }
    return 0;
}

// The typing loop, from the editor's start to the end of the text.
int TypingLoop(TextEntry& t, POINT caretAt, bool dragStart, LocalEnv* startEnv) {
    // The readout works through pointers into t, so t must stay at the same address for the whole
    // loop.
    t.readout.chars = &t.chars;
    t.readout.info = &t.info;
    t.readout.editor = &t.editor;
    t.readout.typing = &t.typing;
    if (!MTENew(&t.editor, t.Chars())) {
        // The picked text has already been deleted from the drawing at this point, so giving up
        // without this step would lose it.
        GiveBackPicked(t);
        Dispose(t);
        return 0;
    }
    t.editorRunning = true;
    // Even an empty text has a character 0, the end mark, and that mark carries the style to type
    // in.
    t.typing = t.Chars()[0];
    int caret = MTEGetCaretIndex(t.Chars(), &t.info, caretAt.x, caretAt.y);
    // A text picked near its letters rather than on them: the caret where the click was nearest.
    if (caret < 0 && !t.isNew && t.Length() > 0) caret = NVNearestCaretIndex(t.Chars(), &t.info, caretAt.x, caretAt.y);
    // A miss puts the caret at 0. Otherwise the index is held within the text: with 5 characters
    // and caret 5, the style comes from character 4; with none, from the end mark at 0.
    if (caret < 0) caret = 0;
    else t.typing = t.Chars()[std::min(caret, std::max(t.Length() - 1, 0))];
    t.typing.kerning = 0;
    t.editor.selStart = t.editor.selEnd = static_cast<short>(caret);
    MTEGetCaretShape(&t.editor, t.Chars(), &t.info);
    t.done = false;
    if (dragStart) {
        // A drag that ends without its point ends the text as it stands.
        if (!DragSelect(t, 0, static_cast<short>(caret))) return Ending(t, startEnv);
        MTEGetCaretShape(&t.editor, t.Chars(), &t.info);
    }
    // Each pass sets up one wait, then acts on the status it brought: a click, a key, a readout
    // value or a command. The pass ends by working out the caret again, unless the text is done.
    while (!t.done) {
        if (gGlobalEnv->newText) break;
        UpdateTypingMenus(t);
        // Deleting the last character leaves length 0; the end marks are written again so that
        // later reads of character 0 find a valid one.
        if (t.Length() < 1) MakeEmpty(t);
        // Built anew in each pass, since the character block may have moved during the last one
        // and an older pointer would be stale.
        MTETypingRecord typingRec{&t.editor, t.Chars(), &t.info, 0, &t.target};
        // The settings below are made after this clear and repeated for each wait, so that nothing
        // set for an earlier wait carries over.
        NVClearCoordInfo();
        GetCoordLive& live = NVCoordInfo()->live;
        live.readoutValue = &t.readout.buffer.size;
        live.readoutInit = TextEditReadoutInit;
        live.readoutInitData = &t.readout;
        live.readoutProcess = static_cast<ReadoutProc>(TextEditReadoutProcess);
        live.readoutProcessData = &t.readout;
        NVSetIdleCallback(MTEIdle, &t.editor);
        NVSetRubberBand(RubDrawIdleText, &typingRec);
        live.typing = 1;
        double x = 0, y = 0;
        GetCoordOnly(&x, &y, t.fs);
        short st = t.fs->status;
        // Tested before the ordinary click, which would only move the caret. The loop is left
        // whether the dialog was accepted, cancelled or not opened, so a double click always
        // finishes the text.
        if (st == FS_POINT && t.fs->keyOrClick == CLICK_DOUBLE) {
            MTEResetCaret(&t.editor);
            DoubleClickDialog(t);
            break;
        }
        MTEResetCaret(&t.editor);
        // A clear command that carries key 7 or 8 is treated as that key. Both st and the stored
        // status change, so it goes to KeyWhileTyping and not to the command handler.
        if (st == CMD_CLEAR && (t.fs->keyOrClick == 7 || t.fs->keyOrClick == 8)) st = t.fs->status = FS_KEY;
        if (st == FS_POINT) {
            ClickWhileTyping(t, x, y);
        } else if (st == FS_KEY) {
            KeyWhileTyping(t);
        } else if (st == FS_READOUT) {
            // The readout's callback has applied the value.
        } else if (st > 0) {
            while (!t.done && t.fs->status > 0) HandleTextCommand(t);
        } else if (st == FS_CANCELLED) {
            // The wait had nothing to wait for (its document went, the program quits): the text ends.
            t.done = true;
        }
        if (!t.done) MTEGetCaretShape(&t.editor, t.Chars(), &t.info);
    }
    return Ending(t, startEnv);
}

// Takes the text from the dialog first and asks for its place afterwards. Until the point is given
// nothing has been stored, so each early exit only has to free what the run holds.
int DialogEntry(TextEntry& t) {
    HGLOBAL handle = nullptr;
    char* buffer = NewTextBuffer(&handle);
    if (!buffer) {
        t.fs->status = FS_CANCELLED;
        Dispose(t);
        return 0;
    }
    int length = 0;
    // A cancelled dialog leaves length at 0, so cancelling and accepting an empty text both end at
    // the same test below.
    if (RunTextDialog(t, buffer, 1)) {
        TakeCurrentStyle(t);
        TextStyleCurToNew(&Env());
        length = ReadTextBuffer(t, buffer);
        // The conversion for vertical text can change the number of characters, which is why the
        // length is counted again after it. Arc text is left out of it.
        if (!t.arc && t.info.vertical) {
            NVHorzToVert conversion{0, 0, ::GetTickCount()};
            MTETextHorzToVert(&t.chars, &conversion);
        }
        length = MTEStrLen(t.Chars());
    }
    FreeTextBuffer(handle);
    EndText(t, length);
    if (length == 0) {
        Dispose(t);
        t.fs->status = FS_CANCELLED;
        return 0;
    }
    ApplyPairKerning(&t.info, &t.chars);
    if (Env().kerningMode != 0) KernTextWords(&t.info, &t.chars, 0, length, Env().kerningMode);
    // The rubber band reads t.info through the place record, so the arc has to be in it before the
    // wait starts.
    if (t.arc) {
        t.info.arcRadius = Env().arcTextSpec.radius;
        t.info.arcStart = Env().arcTextSpec.startAngle;
    }
    NVClearCoordInfo();
    if (t.fs->inputFlags & INPUT_PLACEMENT) NVCoordInfo()->live.placement = 1;
    MTEPlaceRecord place{&t.info, t.Chars()};
    NVSetRubberBand(RubArcText, &place);
    SetCommandText(PROMPT_PLACE);
    double x = 0, y = 0;
    if (GetCoord(&x, &y, t.fs) != FS_POINT) {
        Dispose(t);
        return 0;
    }
    // With the click at (20, 10), radius 5 and start angle 0, the text starts at (25, 10). A
    // radius of -5 gives the same point, since only its size counts here.
    if (t.arc) {
        // The click is the circle's centre; the text starts where the start angle points.
        t.info.x = x + std::fabs(t.info.arcRadius) * std::cos(t.info.arcStart);
        t.info.y = y + std::fabs(t.info.arcRadius) * std::sin(t.info.arcStart);
    } else {
        t.info.x = x;
        t.info.y = y;
    }
    // The marks 5 and 6 enclose the store, as they do in the interactive path.
    SetMark(5);
    int32_t entity = 0;
    if (StoreEntireString(&t.info, t.Chars(), t.target, &entity) && entity) {
        double a0, b0, a1, b1;
        if (FindEntityExtent(&a0, &b0, &a1, &b1, entity, 0)) PortRegen(a0, b0, a1, b1, 5);
    }
    SetMark(6);
    Dispose(t);
    t.fs->status = FS_DONE;
    return 1;
}

// The centre and radius of the arc; false (the tool ends) when no circle was given.
bool ArcSetUp(TextEntry& t, double x1, double y1, short flags) {
    // The first two values are the first point; the last two are filled in later, when the
    // three-point circle needs the second point as well.
    double p1[4] = {x1, y1, 0, 0};
    double x = 0, y = 0;
    if (flags & INPUT_DIAMETER) {
        NVClearCoordInfo();
        NVSetRubberBand(RubDiameterCircle, p1);
        NVCoordInfo()->live.twoPoint = 1;
        if (GetCoord(&x, &y, t.fs) != FS_POINT) return false;
        // The two points are the ends of a diameter: (0, 0) and (10, 0) give the centre (5, 0) and
        // the radius 5.
        t.arcData.cx = (x1 + x) * 0.5;
        t.arcData.cy = (y1 + y) * 0.5;
        t.arcData.radius = Distance(t.arcData.cx, t.arcData.cy, x1, y1);
    } else if (flags & INPUT_THREE_POINTS) {
        NVClearCoordInfo();
        NVSetRubberBand(RubLine, p1);
        NVCoordInfo()->live.twoPoint = 1;
        if (GetCoord(&x, &y, t.fs) != FS_POINT) return false;
        // The zero radius is a signal to Interactive, which then opens the arc dialog and does not
        // start typing.
        if (FEQ(Distance(x1, y1, x, y), 0.0)) {
            t.arcData.cx = x1;
            t.arcData.cy = y1;
            t.arcData.radius = 0;
        } else {
            p1[2] = x, p1[3] = y;
            NVClearCoordInfo();
            NVSetRubberBand(Rub3PtsCircle, p1);
            NVCoordInfo()->live.twoPoint = 1;
            double x3 = 0, y3 = 0;
            if (GetCoord(&x3, &y3, t.fs) != FS_POINT) return false;
            if (!ThreePointCenter(&t.arcData.cx, &t.arcData.cy, &t.arcData.radius, x1, y1, x, y, x3, y3)) {
                t.fs->status = FS_POINT;  // three points on a line give no circle
                return false;
            }
        }
    } else {
        // Without a modifier the first point is where the text starts and the second is the
        // centre.
        NVClearCoordInfo();
        NVCoordInfo()->live.arcPick = 1;
        Cursor(CURS_ARC_PICK);
        SetCommandText(PROMPT_ARC_START);
        NVSetRubberBand(RubCenterCircle1, p1);
        // The result is kept so that the I-beam cursor comes back before either outcome is acted
        // on.
        bool ok = GetCoord(&x, &y, t.fs) == FS_POINT;
        Cursor(CURS_IBEAM);
        if (!ok) return false;
        SetCommandText(PROMPT_TYPE);
        t.arcData.cx = x;
        t.arcData.cy = y;
        t.arcData.radius = Distance(x, y, x1, y1);
    }
    TakeCurrentStyle(t);
    // Taken from the centre towards the first point, so in all three ways of giving the circle the
    // text begins at the first click. It must precede WriteArcSpec, which copies it to the
    // document.
    t.arcData.start = FindAngle(t.arcData.cx, t.arcData.cy, x1, y1);
    WriteArcSpec(t);
    // The text runs round the circle from the first point.
    t.info.arcRadius = t.arcData.radius;
    t.info.arcStart = t.arcData.start;
    t.info.x = x1;
    t.info.y = y1;
    return true;
}

// Waits for the first point, then looks for a text under it. A text that is found is opened for
// editing; otherwise a new one starts there, after its circle is set up in arc mode. The text is
// then finished in a dialog or in the typing loop, and both end in Ending.
int Interactive(TextEntry& t) {
    // Noted before the first wait, because the current document may change during one; Ending
    // stores only if it is still the same.
    LocalEnv* startEnv = CurrentEnv();
    NVClearCoordInfo();
    if (t.arc) {
        NVCoordInfo()->live.arcPick = 1;
        Cursor(CURS_ARC_PICK);
        SetCommandText(PROMPT_ARC_START);
    } else {
        Cursor(CURS_IBEAM);
        SetCommandText(PROMPT_PLACE);
    }
    if (t.fs->keyOrClick == CLICK_DRAG) {
        // The tool was started by a drag: its press is the first point.
        MSG m;
        ::PeekMessageA(&m, nullptr, 0x5100, 0x5105, PM_REMOVE);
        NVCoordInfo()->live.firstPoint = 1;
    }
    double x1 = 0, y1 = 0;
    short got = GetCoord(&x1, &y1, t.fs);
    if (t.arc) Cursor(CURS_IBEAM);
    if (got != FS_POINT) {
        Dispose(t);
        return 0;
    }
    // Read now, since later waits write their own result into the same status record. The input
    // flags below are copied for the same reason: ArcSetUp waits for more points before they are
    // last used.
    bool dragStart = t.fs->keyOrClick == CLICK_DRAG;
    // The colour and the target list are read again here, as either may have changed during the
    // wait.
    TakeActiveColour(t);
    t.target = Env().workListHead;
    SetCommandText(PROMPT_TYPE);
    MTECleanCharInfo(t.Chars(), 512);
    const short flags = t.fs->inputFlags;

    NVExtent view{(*_gDrawScreen)->x1, (*_gDrawScreen)->y2, (*_gDrawScreen)->x2, (*_gDrawScreen)->y1};
    // The pick gets copies because it takes their addresses, while x1 and y1 must stay the clicked
    // point for the caret and the text's start.
    double px = x1, py = y1;
    int32_t picked = select_entity(&px, &py, &view, 0, 1);
    // An entity that cannot be selected, or is not a text, counts as no hit, and a new text starts
    // there.
    if (picked && (_gListPtr[picked].flags & kFlagNotSelectable)) picked = 0;
    if (picked && !IsText(picked)) picked = 0;
    if (picked) t.isNew = false;
    POINT caretAt = ToPixels(x1, y1);
    t.info.x = x1;
    t.info.y = y1;

    if (t.arc && !picked) {
        if (!ArcSetUp(t, x1, y1, flags)) {
            Dispose(t);
            return 0;
        }
        // The circle's points have used up the drag, so it must not start a selection in the new
        // text.
        dragStart = false;
    } else if (!picked) {
        TakeCurrentStyle(t);
    }

    // Opening the text.
    t.typing.code = 0;
    InsertCharInfoContent(&t.chars, 0, &t.typing);
    InsertCharInfoContent(&t.chars, 1, &t.typing);
    if (!t.arc) t.info.x = x1, t.info.y = y1;
    CollectUpdateArea(0, 0);
    // Set before the picked text is deleted, so that the deletion falls within what Undo takes
    // back.
    SetMark(5);
    short count = 0, justification = 1;
    if (picked && ConvertToMTEFormat(picked, &t.chars, &t.info, &count, &justification)) {
        // The edited text goes back into the list it came from and not into the current work list.
        GetEntityLayerHead(picked, &t.target);
        int32_t parent = 0;
        GetEntityLayerHead(picked, &parent);
        // The entity leaves the drawing while its characters are edited; Ending stores the result
        // as an entity again.
        DeleteElement(picked, parent, 1);
        t.pickedRemoved = true;
        t.editor.length = count;
        if (!Env().showFills || Env().offscreenDC) {
            // The regeneration comes before the letters are drawn, or it would paint over them.
            if (Env().offscreenDC) Regen();
            if (Env().viewDC) ::SetTextColor(Env().viewDC, t.info.textColor);
            MTEDrawTextOnly(t.Chars(), &t.info, 0, count, 0, 0, 1);
        }
        // The stored form has the start point but no centre, so the centre is found by going back
        // along the radius. A start at (15, 10) with radius 5 and angle 0 gives (10, 10).
        if (t.arc || t.info.arcRadius != 0) {
            t.arcData.radius = t.info.arcRadius;
            t.arcData.start = t.info.arcStart;
            t.arcData.cx = t.info.x - std::fabs(t.info.arcRadius) * std::cos(t.info.arcStart);
            t.arcData.cy = t.info.y - std::fabs(t.info.arcRadius) * std::sin(t.info.arcStart);
        }
        if (flags & INPUT_THREE_POINTS) {
            PickedTextDialog(t);
            return Ending(t, startEnv);
        }
    } else if (picked && (flags & INPUT_THREE_POINTS)) {
        // A text that cannot be opened: the dialog gives a new one instead.
        HGLOBAL handle = nullptr;
        if (char* buffer = NewTextBuffer(&handle)) {
            if (RunTextDialog(t, buffer, 1)) {
                TakeCurrentStyle(t);
                EndText(t, ReadTextBuffer(t, buffer));
            }
            FreeTextBuffer(handle);
        }
        return Ending(t, startEnv);
    } else if (t.arc && FEQ(t.arcData.radius, 0.0)) {
        // Three points with the second on the first: the arc text comes from its dialog.
        HGLOBAL handle = nullptr;
        if (char* buffer = NewTextBuffer(&handle)) {
            if (RunTextDialog(t, buffer, 0)) {
                TakeCurrentStyle(t);
                // The centre is kept as clicked, because with a radius of 0 it was set directly
                // and the dialog supplies only the radius and the angle.
                FollowArcSpec(t, true);
                EndText(t, ReadTextBuffer(t, buffer));
            }
            FreeTextBuffer(handle);
        }
        return Ending(t, startEnv);
    }
    return TypingLoop(t, caretAt, dragStart, startEnv);
}

}  // namespace

// ---- shared helpers ------------------------------------------------------------------------------------

HWND TextDocWindow() { return CurrentEnvOrEmpty().docWindow; }

// Falls back to black when there is no drawing, when the colour id leads to no layer, or when the
// entry found does not hold layer data.
void TakeActiveColour(TextEntry& t) {
    DrawingDatabase* db = NVGetCurrentDrawing();
    uint16_t id = GetActiveColorID();
    int32_t layer = db ? db->ColorLayerById(id) : 0;
    const auto* l = layer ? std::get_if<LayerData>(db->Data(layer)) : nullptr;
    t.colour = l ? RGB(l->colour.red, l->colour.green, l->colour.blue) : RGB(0, 0, 0);
    MTEGetTextColor(t.colour, &t.info);
    if (HDC dc = Env().viewDC) ::SetTextColor(dc, t.colour);
}

void TextRangeArea(TextEntry& t, int from, int to, double* x0, double* y0, double* x1, double* y1) {
    double angle = 0;
    MTEGetExtent(t.Chars(), &t.info, x0, y0, x1, y1, &angle, from, to);
    // The corners are passed by value as a centre and half sizes, so the call can write its result
    // over the same four variables.
    if (!FEQ(angle, 0.0))
        CalculateRotateBoxExtent((*x0 + *x1) / 2, (*y0 + *y1) / 2, (*x1 - *x0) / 2, (*y1 - *y0) / 2, angle, x0, y0, x1, y1);
}

// Works on a copy of the typing character, so t.typing keeps its code. For "abc" the characters go
// to 0, 1 and 2, the end mark to 3, and 3 is returned. If an insertion fails, the count covers
// only what was stored.
int ReadTextBuffer(TextEntry& t, const char* buffer) {
    int pos = 0, n = 0;
    CharInfo c = t.typing;
    c.kerning = 0;
    while (MTEGetBufNextChar(buffer, &pos, &c, 1)) {
        if (!InsertCharInfoContent(&t.chars, n, &c)) break;  // the text ends before what does not fit
        ++n;
    }
    EndText(t, n);
    return n;
}

// The block is movable, so it must be locked to get a pointer. The caller holds both: the pointer
// to use and the handle for FreeTextBuffer. On failure both are null and there is nothing to free.
char* NewTextBuffer(HGLOBAL* handle) {
    *handle = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, NV_TEXT_BUFFER_BYTES);
    char* p = *handle ? static_cast<char*>(::GlobalLock(*handle)) : nullptr;
    if (!p && *handle) {
        ::GlobalFree(*handle);
        *handle = nullptr;
    }
    return p;
}

void FreeTextBuffer(HGLOBAL handle) {
    if (!handle) return;
    ::GlobalUnlock(handle);
    ::GlobalFree(handle);
}

void WriteArcSpec(TextEntry& t) {
    Env().arcTextSpec.radius = t.arcData.radius;
    Env().arcTextSpec.startAngle = t.arcData.start;
}

// Prepares one run, then hands it to the dialog or the interactive path, each of which frees the
// characters before it returns.
int TextEntryCommand(FuncStatus* fs, short arc) {
    if (!fs) return 0;
    TextEntry t;
    t.fs = fs;
    t.arc = arc != 0;
    t.startColour = GetActiveColorID();
    TakeActiveColour(t);
    t.target = Env().workListHead;
    if (!NewCharInfoHandle(&t.chars)) {
        fs->status = FS_CANCELLED;
        return 0;
    }
    // Zero length and equal selection ends are needed before MTENew runs, because the dialog path
    // and the early steps already read or set the length.
    std::memset(&t.editor, 0, sizeof t.editor);
    // The new-text style has to become the current one first, since the records below are filled
    // from the current style.
    TextStyleNewToCur();
    MTEStringInfoInit(&t.info);
    MTEStringInfoSetToCurrent(&t.info);
    // Needed again although TakeActiveColour has set it, because t.info has been initialised since
    // then.
    MTEGetTextColor(t.colour, &t.info);
    MTECharInfoSetToCurrent(&t.typing);
    if (fs->inputFlags & FS_FLAG_DIALOG) return DialogEntry(t);
    return Interactive(t);
}

namespace {
// Without a current document the run is refused here, as everything further in uses CurrentEnv()
// unchecked.
int RunTextTool(FuncStatus* status, short arc) {
    LocalEnv* env = CurrentEnv();
    if (!env) {
        if (status) status->status = FS_CANCELLED;
        return 0;
    }
    env->textToolState = TEXT_TOOL_RUNNING;
    int r = TextEntryCommand(status, arc);
    env->textToolState = TEXT_TOOL_IDLE;
    return r;
}
}  // namespace

int HF_DrawText(FuncStatus* status, void*) { return RunTextTool(status, 0); }
int HF_DrawArcText(FuncStatus* status, void*) { return RunTextTool(status, 1); }

int HDH_DrawArcText(void*) { return 1; }

// Draws the circle for the default arc input: the cursor is the centre and data holds the first
// point, which stays on the circle. With the centre at (3, 4) and the point at (0, 0) the radius
// is 5, and the box runs from (-2, 9) to (8, -1). Ellipse leaves out the right and bottom edges,
// hence the added 1.
void RubCenterCircle1(POINT* cursor, void* data, short, short, short*) {
    const double* p = static_cast<const double*>(data);
    HDC dc = CurrentEnvOrEmpty().viewDC;
    if (!p || !cursor || !dc) return;
    double cx = 0, cy = 0;
    (*_gDrawScreen)->ScreenToDrawing(cursor->x, cursor->y, &cx, &cy);
    double r = Distance(cx, cy, p[0], p[1]);
    POINT a{}, b{};
    (*_gDrawScreen)->DrawingToScreen(cx - r, cy + r, &a);
    (*_gDrawScreen)->DrawingToScreen(cx + r, cy - r, &b);
    ::Ellipse(dc, a.x, a.y, b.x + 1, b.y + 1);
}
