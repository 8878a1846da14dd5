// Commands chosen while the text tool waits for keys and clicks: those that make sense inside the
// text being typed work on its characters and selection; others run transparently when they may,
// or end the text and run next.
#include "tools/text/texttool.h"
#include "commands/dispatch.h"
#include "commands/hdhoffset.h"
#include "commands/menustatus.h"
#include "engine/edit2/textdialogs.h"
#include "engine/resources/resids.h"
#include "tools/text/textcase.h"
#include "tools/text/textkern.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The tool runs in the current document only (its entry sees to it).
LocalEnv& Env() { return *CurrentEnv(); }

bool IsBreak(uint16_t code) { return code == 10 || code == 13; }

int SelFrom(const TextEntry& t) { return std::min(t.editor.selStart, t.editor.selEnd); }
int SelTo(const TextEntry& t) { return std::max(t.editor.selStart, t.editor.selEnd); }

void Readout(TextEntry& t, short code) { TextEditReadoutProcess(code, &t.readout, &t.readout.buffer, 0); }

// Deletes the selection through the editor, as the Delete key does.
void DeleteSelection(TextEntry& t) {
    if (!t.HasSelection()) return;
    // The typing template takes on the attributes of the first selected character before that
    // character goes. Its code is replaced, since the copied letter itself is not to be sent as a
    // key, and its kerning is cleared afterwards so that the old letter's spacing does not stay in
    // the template.
    t.typing = t.Chars()[SelFrom(t)];
    t.typing.code = 7;
    MTEKey(&t.editor, 0, &t.chars, &t.info, &t.typing, 0);
    t.typing.kerning = 0;
}

// A double-byte character sits in one code with its lead byte on top: 0x8140 is tested by 0x81.
bool IsDoubleByte(uint16_t code) { return code > 0xFF && MTEIsDBCSLeadByte(static_cast<unsigned char>(code >> 8)); }

// The case of the selected characters; double-byte characters stay as they are.
void CaseOfSelection(TextEntry& t, short mode) {
    // The codes go through a plain array because NVChangeCase knows nothing of CharInfo; their
    // number does not change, so each goes back to its own place. The selection's beginning counts
    // as a start: title case on the "llo" of "hello" gives "heLlo".
    int from = SelFrom(t), to = SelTo(t);
    std::vector<uint16_t> codes;
    for (int i = from; i < to; ++i) codes.push_back(t.Chars()[i].code);
    NVChangeCase(codes.data(), static_cast<int>(codes.size()), mode, IsDoubleByte);
    for (int i = from; i < to; ++i) t.Chars()[i].code = codes[static_cast<size_t>(i - from)];
    Readout(t, 0);
}

// Runs the text specification dialog on the selection, or on the whole text without one. The
// characters travel as bytes: written into a buffer, handed to the dialog, read back as new
// characters and put in the place of the old range. Cancelling the dialog leaves the characters
// alone, and each way out after the buffer is made must free it.
void TextSpecOfSelection(TextEntry& t) {
    HGLOBAL handle = nullptr;
    char* buffer = NewTextBuffer(&handle);
    if (!buffer) return;
    bool whole = !t.HasSelection();
    int from = whole ? 0 : SelFrom(t), to = whole ? t.Length() : SelTo(t);
    if (NVCharsToBuffer(t.Chars(), from, to, buffer, NV_TEXT_BUFFER_BYTES, t.info.vertical != 0) < 0) {
        ShowAnyMessage(IDS_TEXT_TOO_LONG);
        FreeTextBuffer(handle);
        return;
    }
    MTECopyStringInfoToCur(&t.info, &t.Chars()[std::min(from, std::max(t.Length() - 1, 0))]);
    int ok;
    bool arc = t.arc || t.info.arcRadius != 0;
    if (arc) {
        t.arcData.radius = t.info.arcRadius;
        t.arcData.start = t.info.arcStart;
        WriteArcSpec(t);
        ok = DoArcTextSpecDialog(TextDocWindow(), &Env(), &Env().arcTextSpec, buffer, whole ? 1 : 0, 0);
    } else {
        ok = DoTextSpecDialog(TextDocWindow(), &Env(), buffer, whole ? 1 : 0, 0);
    }
    if (!ok) {
        FreeTextBuffer(handle);
        return;
    }
    MTEResetCaret(&t.editor);
    // The old range is measured and redrawn now, because the steps below change the text's
    // geometry and then the letters themselves.
    if (to > from) {
        double x0, y0, x1, y1;
        TextRangeArea(t, from, to, &x0, &y0, &x1, &y1);
        PortRedraw(x0, y0, x1, y1, 5);
    }
    // MTEStringInfoSetToCurrent overwrites t.info from the current settings; the centre of the
    // arc, the size and angle of a partly changed text and the test for a change of direction all
    // need the earlier values.
    const StringInfo before = t.info;
    const bool wasVertical = t.info.vertical != 0;
    MTEStringInfoSetToCurrent(&t.info);
    if (arc) {
        // The circle the dialog left, about the text's own centre.
        double cx = before.x - std::fabs(before.arcRadius) * std::cos(before.arcStart);
        double cy = before.y - std::fabs(before.arcRadius) * std::sin(before.arcStart);
        // With x 50, radius -10 and start 0 the centre lies at x 40; a new radius of 20 then puts
        // x at 60. The sign of the radius does not enter, as fabs is taken both times.
        t.info.arcRadius = Env().arcTextSpec.radius;
        t.info.arcStart = Env().arcTextSpec.startAngle;
        t.info.x = cx + std::fabs(t.info.arcRadius) * std::cos(t.info.arcStart);
        t.info.y = cy + std::fabs(t.info.arcRadius) * std::sin(t.info.arcStart);
    }
    // When the whole text is edited, t.info itself takes the new size and angle, so the letters
    // need no offsets.
    float sizeOffset = 0;
    double angleOffset = 0;
    if (!whole && t.Length() > 0) {
        // Part of the text: it keeps its own angle and size, the new letters carry the dialog's.
        t.info.angle = before.angle;
        t.info.scale = before.scale;
        t.info.baseSize = before.baseSize;
        t.info.lineSpacing = before.lineSpacing;
        GetTextTransformMatrix(&t.info);
        double scale = t.info.scale > 0 ? t.info.scale : 1.0;
        angleOffset = DegreeToRad(Env().textAngle) - t.info.angle;
        // The offset is in units before scaling: for a wanted size of 24, a scale of 2 and a base
        // size of 10 it is 24 / 2 - 10 = 2. A scale of 0 or less counts as 1, which keeps the
        // division valid.
        sizeOffset = static_cast<float>(Env().textSize / scale - t.info.baseSize);
    }
    CharInfo style{};
    MTECharInfoSetToCurrent(&style);
    t.typing.fontFamily = style.fontFamily;
    t.typing.fontStyle = style.fontStyle;
    t.typing.word8 = style.word8;
    t.typing.styleLong = style.styleLong;
    t.typing.styleWord = style.styleWord;
    const bool nowVertical = t.info.vertical != 0;
    const bool toVertical = !arc && nowVertical && !wasVertical, toHorizontal = !arc && !nowVertical && wasVertical;
    // The new characters from the buffer.
    std::vector<CharInfo> fresh;
    int pos = 0;
    CharInfo c = t.typing;
    while (MTEGetBufNextChar(buffer, &pos, &c, 1)) {
        // Turning to vertical puts a break between all characters: "AB" becomes A, 13, B. Turning
        // back drops the breaks again. Those already in the buffer are skipped both ways, so none
        // is doubled, and the line breaks of a horizontal text are not kept.
        if ((toVertical || toHorizontal) && IsBreak(c.code)) continue;
        CharInfo n = c;
        n.fontFamily = style.fontFamily;
        n.fontStyle = style.fontStyle;
        n.kerning = 0;
        n.sizeOffset = sizeOffset;
        n.angleOffset = angleOffset;
        fresh.push_back(n);
        if (toVertical) {
            CharInfo br = n;
            br.code = 13;
            br.doubleByte = 0;
            fresh.push_back(br);
        }
    }
    FreeTextBuffer(handle);
    if (toVertical && !fresh.empty()) fresh.pop_back();  // no break after the last
    // The range's place takes the new characters; what follows moves with them.
    std::vector<CharInfo> all(t.Chars(), t.Chars() + from);
    all.insert(all.end(), fresh.begin(), fresh.end());
    all.insert(all.end(), t.Chars() + to, t.Chars() + t.Length());
    if (NVCharsTextBytes(all.data(), 0, static_cast<int>(all.size())) > NV_MAX_TEXT_BYTES) {
        ShowAnyMessage(IDS_TEXT_TOO_LONG);
        return;
    }
    // The array ends in one blank CharInfo that length does not count. Replacing the range [1, 3)
    // of "abcd" by "XYZ" makes 5 characters and 6 entries, so length is 5 and the caret stands at
    // 1 + 3 = 4.
    all.push_back(CharInfo{});
    if (!NVEnsureCharCapacity(&t.chars, static_cast<int>(all.size()))) return;
    std::copy(all.begin(), all.end(), t.Chars());
    t.editor.length = static_cast<short>(all.size() - 1);
    t.editor.selEnd = static_cast<short>(from + static_cast<int>(fresh.size()));
    t.editor.selStart = t.editor.selEnd;
    Readout(t, 0);
}

void KerningDialog(TextEntry& t) {
    std::string pairs;
    if (t.HasSelection()) {
        for (int i = SelFrom(t); i < SelTo(t) && pairs.size() < 499; ++i)
            pairs += static_cast<char>(t.Chars()[i].code & 0xFF);
    } else {
        // Without a selection the pair is the two characters around the caret; at either end of
        // the text there is none and the dialog gets an empty string.
        int at = t.editor.selEnd;
        if (at > 0 && at < t.Length()) {
            pairs += static_cast<char>(t.Chars()[at - 1].code & 0xFF);
            pairs += static_cast<char>(t.Chars()[at].code & 0xFF);
        }
    }
    // The pairs are those of the font of the text's first letter there.
    const CharInfo& lead = t.Chars()[std::min(SelFrom(t), std::max(t.Length() - 1, 0))];
    char family[LF_FACESIZE] = "", style[32] = "";
    if (CIDsToFontName(lead.fontFamily, lead.fontStyle, family, style)) SetActiveFontForKern(family, style);
    short changed = 0;
    void* record = nullptr;
    GetHDHPara(Env().paramBlock, CMD_EDITKERN, &record);
    EditKerningDialog(pairs.c_str(), &changed, record);
    // The new pair values go to every letter; line breaks keep their spacing. Without a change the
    // letters keep what they have.
    if (!changed) return;
    // The last character has no right neighbour to be kerned towards, so the loop stops before it.
    for (int i = 0; i + 1 < t.Length(); ++i)
        if (!IsBreak(t.Chars()[i].code)) t.Chars()[i].kerning = NVPairKerning(&t.info, t.Chars(), i);
    Readout(t, 0);
}

void CopyStyle(TextEntry& t) {
    LocalEnv& env = Env();
    // With the caret after the last of 5 letters the index is min(5, 4) = 4, so the last letter
    // gives the style.
    const CharInfo& c = t.Chars()[std::min(SelFrom(t), std::max(t.Length() - 1, 0))];
    env.copiedSize = t.info.scale * t.info.baseSize;
    env.copiedFamily = c.fontFamily;
    env.copiedStyle = c.fontStyle;
    env.styleCopied = 1;
    if (HMENU menu = gGlobalEnv->mainFrame ? ::GetMenu(gGlobalEnv->mainFrame) : nullptr)
        ::EnableMenuItem(menu, CMD_APPLYSTYLE, MF_BYCOMMAND | MF_ENABLED);
}

// Makes the style kept by CopyStyle the current one and gives it to the selected letters; without
// a selection the loop has no turn and only the current settings change.
void ApplyStyle(TextEntry& t) {
    LocalEnv& env = Env();
    env.fontFamily = env.copiedFamily;
    env.fontStyle = env.copiedStyle;
    env.textSize = env.copiedSize;
    char family[LF_FACESIZE] = "", style[32] = "";
    CIDsToFontName(env.fontFamily, env.fontStyle, family, style);
    SetActiveFontForKern(family, style);
    for (int i = SelFrom(t); i < SelTo(t); ++i) {
        t.Chars()[i].fontFamily = env.copiedFamily;
        t.Chars()[i].fontStyle = env.copiedStyle;
        t.Chars()[i].sizeOffset = static_cast<float>(env.textSize - t.info.baseSize);
    }
    Readout(t, 7);
}

// The command's argument chooses the way: 0 asks and sends the command round again, NV_FONT_ASK
// asks and goes on at once, and another value is a font packed into a code. The current font
// changes only after the names have been resolved to ids, so a cancelled dialog or an unknown font
// leaves it alone.
void ChooseFont(TextEntry& t) {
    LocalEnv& env = Env();
    short code = t.fs->argument;
    char family[LF_FACESIZE] = "", style[32] = "";
    if (code == 0) {
        // Ask, with the selected letters as the sample; the choice comes back as a font code.
        std::string sample;
        for (int i = SelFrom(t); i < SelTo(t) && sample.size() < 255; ++i) {
            uint16_t c = t.Chars()[i].code;
            if (c > 0xFF && sample.size() < 254) sample += static_cast<char>(c >> 8);
            sample += static_cast<char>(c & 0xFF);
        }
        CIDsToFontName(env.fontFamily, env.fontStyle, family, style);
        short f = 0, s = 0;
        if (DoModifyFont(TextDocWindow(), family, style, sample.c_str()) && CFontNameToIDs(family, style, &f, &s) &&
            IsFontActive(f)) {
            t.fs->argument = EncodeFontID(f, s);
            t.fs->status = CMD_CHANGEFONT;
        }
        return;
    }
    if (code == NV_FONT_ASK) {
        CIDsToFontName(env.fontFamily, env.fontStyle, family, style);
        if (!GetSelectFont(TextDocWindow(), family, style)) return;
    } else {
        short f = 0, s = 0;
        if (!DecodeFontID(code, &f, &s) || !CIDsToFontName(f, s, family, style)) return;
    }
    short f = 0, s = 0;
    if (!CFontNameToIDs(family, style, &f, &s)) return;
    env.fontFamily = f;
    env.fontStyle = s;
    SetActiveFontForKern(family, style);
    Readout(t, 7);
    UpdateFontCheckMark();
    // An empty text has no letters to carry the font, so the typing template takes it.
    if (t.Length() == 0) {
        t.typing.fontFamily = f;
        t.typing.fontStyle = s;
    }
}

void ChooseSize(TextEntry& t) {
    short code = t.fs->argument;
    // A non-zero argument is a size in coded form; with 0 the dialog gets the readout buffer's own
    // size to change. Either way the current size is then taken from that buffer, if it is
    // positive.
    if (code != 0) {
        t.readout.buffer.size = DecodeFontSize(code);
        Readout(t, 1);
    } else if (DoChangeFontSize(TextDocWindow(), &t.readout.buffer.size)) {
        Readout(t, 1);
    }
    if (t.readout.buffer.size > 0) Env().textSize = t.readout.buffer.size;
    UpdateFontSizeCheckMark();
}

// Any other command: run inside the text when it may, else the text ends and it runs next.
void OtherCommand(TextEntry& t, short id) {
    LocalEnv& env = Env();
    // The colour bars end a running command with this one; inside the text a colour is only chosen.
    if (id != CMD_ENDCOMMAND) {
        int row = GetFuncIndex(id);
        if (row < 0) {
            t.fs->status = FS_DONE;  // unknown: nothing runs, the typing goes on
        } else if (funcInfo[row].callable) {
            // The command may set a cursor of its own, so the text tool's is fetched before and
            // set again after; the tool highlight likewise returns to the running command.
            HCURSOR cursor = gCurAry ? gCurAry->cursor[CURS_ACTIVE] : nullptr;
            HiliteActiveTool(id);
            DispatchCallable(id, t.fs);
            HiliteActiveTool(env.currentCommand);
            if (cursor) SetActiveCursor(cursor);
        } else {
            // The status still holds id, set by the caller, so the command is there to run once
            // the text has ended.
            t.done = true;
            return;
        }
    } else {
        t.fs->status = FS_DONE;
    }
}

}  // namespace

void HandleTextCommand(TextEntry& t) {
    LocalEnv& env = Env();
    short id = t.fs->status;
    // Cleared before the switch so that a branch can leave a new command in it, as ChooseFont
    // does.
    t.fs->status = FS_DONE;
    switch (id) {
        case CMD_PASTEFROMCLIPBOARD:
            MTEPasteFromScrap(&t.editor, &t.chars, &t.info);
            Regen();
            break;
        case CMD_CUTTOCLIPBOARD:
            if (t.HasSelection()) {
                MTECopyToScrap(&t.editor, t.Chars(), &t.info);
                DeleteSelection(t);
            }
            break;
        case CMD_COPYTOCLIPBOARD:
            MTECopyToScrap(&t.editor, t.Chars(), &t.info);
            break;
        case CMD_CLEAR:
            DeleteSelection(t);
            break;
        case CMD_TEXTSPECS:
            TextSpecOfSelection(t);
            break;
        case CMD_KERNTEXT_NONE: case CMD_KERNTEXT_TIGHT: case CMD_KERNTEXT_NORMAL:
        case CMD_KERNTEXT_LOOSE: case CMD_KERNTEXT_VERYLOOSE: case CMD_KERNTEXT_EVEN:
            if (t.HasSelection()) {
                double x0, y0, x1, y1;
                TextRangeArea(t, SelFrom(t), SelTo(t), &x0, &y0, &x1, &y1);
                PortRedraw(x0, y0, x1, y1, 5);
                // The mode is the distance from CMD_KERNTEXT_NONE, so the six ids must stay
                // consecutive and in the order of the modes 0 to 5.
                KernTextWords(&t.info, &t.chars, SelFrom(t), SelTo(t), static_cast<short>(id - CMD_KERNTEXT_NONE));
                Readout(t, 0);
            }
            break;
        case CMD_CHANGELEFTJUSTIFY:
        case CMD_CHANGECENTERJUSTIFY:
        case CMD_CHANGERIGHTJUSTIFY:
            env.justification = id == CMD_CHANGELEFTJUSTIFY ? 1 : id == CMD_CHANGECENTERJUSTIFY ? 0 : -1;
            Readout(t, 6);
            UpdateJustifyCheckMark();
            break;
        case CMD_CHANGEVERTALIGN:
            t.readout.buffer.vertical = env.verticalText ? 0 : 1;
            Readout(t, 9);
            break;
        case CMD_EDITKERN:
            KerningDialog(t);
            break;
        case CMD_COPYSTYLE:
            CopyStyle(t);
            break;
        case CMD_APPLYSTYLE:
            ApplyStyle(t);
            break;
        case CMD_UPPERCASE:
            CaseOfSelection(t, CASE_UPPER);
            break;
        case CMD_LOWERCASE:
            CaseOfSelection(t, CASE_LOWER);
            break;
        case CMD_SWITCHCASE:
            CaseOfSelection(t, CASE_SWITCH);
            break;
        case CMD_CHANGEFONT:
            ChooseFont(t);
            break;
        case CMD_MODIFYSIZE:
            if (env.blockLink938) DoModifyTextSize(TextDocWindow(), reinterpret_cast<double*>(static_cast<char*>(env.blockLink938) + 4));
            break;
        case CMD_CHANGESIZE:
            ChooseSize(t);
            break;
        default:
            t.fs->status = id;
            OtherCommand(t, id);
            if (t.done) return;
            break;
    }
    // A colour chosen meanwhile: an empty text takes it; a text with letters ends and goes to it.
    uint16_t now = GetActiveColorID();
    if (now != t.startColour) {
        // The new colour becomes the reference, so the next command does not take the same change
        // for another one.
        t.startColour = now;
        TakeActiveColour(t);
        t.target = env.workListHead;
        if (t.Length() > 0) t.done = true;
        else Readout(t, 0);
    }
}
