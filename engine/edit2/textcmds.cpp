// The text style commands outside the text tool: font, size, size change, justification, vertical
// text, the text specification, the kerning dialog, and copying and applying a style. Each changes
// the document's current text style; with texts selected it changes them too, each stored again in
// its place, in one undo step.
#include "engine/edit2/edit2.h"
#include "engine/edit2/editsupport.h"
#include "engine/edit2/textdialogs.h"
#include "engine/resources/resids.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The commands run on the current document only (the dispatchers see to it).
LocalEnv& Env() { return *CurrentEnv(); }
HWND DocWindow() { return CurrentEnvOrEmpty().docWindow; }

bool IsBreak(uint16_t c) { return c == 10 || c == 13; }

std::vector<int32_t> SelectedTexts() {
    std::vector<int32_t> out;
    TraverseSelectStack([&](int32_t e) {
        if (IsText(e)) out.push_back(e);
    });
    return out;
}

// Opens each selected text, lets the change work on it and stores it again in its place; the
// selection's old and new areas are drawn again. The number of texts changed.
template <class Change>
int RestyleSelectedTexts(Change change) {
    // The change callback gets the text's settings, its characters and their number without the
    // end mark. It edits them in place and returns false to leave that text as it is; a text that
    // cannot be opened or stored is passed over as well, and the rest go on. One character handle
    // serves all the texts, so nothing in it may be relied on from one text to the next.
    DrawingDatabase* db = NVGetCurrentDrawing();
    std::vector<int32_t> texts = SelectedTexts();
    if (!db || texts.empty()) return 0;
    StringInstance chars{};
    if (!NewCharInfoHandle(&chars)) return 0;
    double x0, y0, x1, y1;
    if (FindStackExtent(&x0, &y0, &x1, &y1, 0, 0)) (*_gDrawScreen)->NewUpdateArea(x0, y0, x1, y1);
    int changed = 0;
    {
        // The inner block ends the undo step before the redraw, with all the replacements inside
        // it.
        NVUndoStep step(db);
        for (int32_t e : texts) {
            StringInfo info{};
            short count = 0;
            if (!ConvertToMTEFormat(e, &chars, &info, &count, nullptr)) continue;
            int32_t list = 0;
            GetEntityLayerHead(e, &list);
            if (!change(info, chars, static_cast<int>(count))) continue;
            int32_t now = 0;
            if (StoreEntireString(&info, chars.chars, list, &now) && now) {
                NVPutTextInPlaceOf(now, e);
                ++changed;
            }
        }
    }
    DisposeCharInfoHandle(&chars);
    if (FindStackExtent(&x0, &y0, &x1, &y1, 0, 0)) (*_gDrawScreen)->AppendUpdateArea(x0, y0, x1, y1);
    UpdateUpdateArea(5);
    return changed;
}

// Every character in the family and style.
void SetFont(StringInstance& chars, int n, short family, short style) {
    for (int i = 0; i < n; ++i) {
        chars.chars[i].fontFamily = family;
        chars.chars[i].fontStyle = style;
    }
}

// The whole text at one size (its line spacing keeps its share of the size).
void SetSize(StringInfo& info, StringInstance& chars, int n, double size) {
    // The size seen is scale times baseSize, so the wanted size is divided by the scale. With size
    // 24, scale 2, an old base of 10 and line spacing of 12, the base becomes 12 and the spacing
    // 14.4, still 1.2 times the base. The offsets go to 0 so that no letter differs.
    double scale = info.scale > 0 ? info.scale : 1.0;
    double base = size / scale;
    if (info.baseSize > 0) info.lineSpacing *= base / info.baseSize;
    info.baseSize = base;
    for (int i = 0; i < n; ++i) chars.chars[i].sizeOffset = 0;
}

// Switches characters and flag together: if the conversion to vertical fails, the flag stays too.
// Turning back to horizontal closes up the array over every line break, and the loop runs to i ==
// n so that the end mark moves along: "A", break, "B", end becomes "A", "B", end. The caller's
// count is not updated, so the text has to be measured again afterwards.
void SetVertical(StringInfo& info, StringInstance& chars, int n, bool vertical) {
    if ((info.vertical != 0) == vertical) return;
    if (vertical) {
        NVHorzToVert conversion{0, 0, ::GetTickCount()};
        if (!MTETextHorzToVert(&chars, &conversion)) return;
    } else {
        int w = 0;
        for (int i = 0; i <= n; ++i)
            if (!IsBreak(chars.chars[i].code)) chars.chars[w++] = chars.chars[i];
    }
    info.vertical = vertical ? 1 : 0;
}

int Done(FuncStatus* status) { return NVFinish(status, FS_DONE); }

// The first selected text opened into the handle (made here; the caller disposes of it); false when
// there is none or it cannot be opened.
bool OpenFirstText(const std::vector<int32_t>& texts, StringInstance* chars, StringInfo* info, short* count) {
    // Success means at least one character, so callers may read chars[0].
    if (texts.empty() || !NewCharInfoHandle(chars)) return false;
    return ConvertToMTEFormat(texts[0], chars, info, count, nullptr) && *count > 0;
}

void TellKernFont(short family, short style) {
    char face[LF_FACESIZE] = "", name[32] = "";
    if (CIDsToFontName(family, style, face, name)) SetActiveFontForKern(face, name);
}

// Takes 1 for left, 0 for centre and -1 for right, the same values in the document's style and in
// a text's settings.
int Justify(FuncStatus* status, short justification) {
    Env().justification = justification;
    RestyleSelectedTexts([&](StringInfo& info, StringInstance&, int) {
        info.justification = justification;
        return true;
    });
    return Done(status);
}

}  // namespace

// The code comes from the status argument, or from the document's subId when that is missing or 0.
// Zero or NV_FONT_ASK opens the font choice, starting from the current font; other codes are
// decoded to a family and style. The document's font is written only once a font is settled, so
// cancelling or an unknown code changes nothing.
int HF_ChangeFont(FuncStatus* status, void*) {
    if (!CurrentEnv()) return NVFinish(status, FS_CANCELLED);
    LocalEnv& env = Env();
    short code = status && status->argument ? status->argument : env.subId;
    short family = env.fontFamily, style = env.fontStyle;
    if (code == 0 || code == NV_FONT_ASK) {
        char face[LF_FACESIZE] = "", name[32] = "";
        CIDsToFontName(family, style, face, name);
        if (!GetSelectFont(DocWindow(), face, name) || !CFontNameToIDs(face, name, &family, &style))
            return NVFinish(status, FS_CANCELLED);
    } else if (!DecodeFontID(code, &family, &style)) {
        return NVFinish(status, FS_CANCELLED);
    }
    env.fontFamily = family;
    env.fontStyle = style;
    TellKernFont(family, style);
    RestyleSelectedTexts([&](StringInfo&, StringInstance& chars, int n) {
        SetFont(chars, n, family, style);
        return true;
    });
    return Done(status);
}

// Takes its code the way HF_ChangeFont does. A code that gives no positive size leads to the
// dialog, which starts from the current size.
int HF_ChangeSize(FuncStatus* status, void*) {
    if (!CurrentEnv()) return NVFinish(status, FS_CANCELLED);
    LocalEnv& env = Env();
    short code = status && status->argument ? status->argument : env.subId;
    double size = DecodeFontSize(code);
    if (!(size > 0)) {
        size = env.textSize;
        if (!DoChangeFontSize(DocWindow(), &size)) return NVFinish(status, FS_CANCELLED);
    }
    env.textSize = size;
    RestyleSelectedTexts([&](StringInfo& info, StringInstance& chars, int n) {
        SetSize(info, chars, n, size);
        return true;
    });
    return Done(status);
}

// The record holds two doubles from byte 4 on, the factor and the amount added, and the dialog
// gets a pointer straight into it. A factor that is not positive counts as 1, and no size falls
// below 0.001.
int HF_ModifySize(FuncStatus* status, void* record) {
    if (!CurrentEnv()) return NVFinish(status, FS_CANCELLED);
    if (!record) return NVFinish(status, FS_CANCELLED);
    double* pair = reinterpret_cast<double*>(static_cast<char*>(record) + 4);
    if (!DoModifyTextSize(DocWindow(), pair)) return NVFinish(status, FS_CANCELLED);
    double factor = pair[0] > 0 ? pair[0] : 1.0, add = pair[1];
    auto changed = [&](double size) { return std::max(size * factor + add, 0.001); };
    LocalEnv& env = Env();
    env.textSize = changed(env.textSize > 0 ? env.textSize : 1.0);
    // Works on sizes as seen, then turns them back into offsets from the new base. With scale 1,
    // base 12, a letter offset of 6, factor 1.5 and 2 added, the letter goes from 18 to 29, the
    // base from 12 to 20, and the new offset is 9. In between, sizeOffset holds the letter's full
    // size. The old baseSize is needed for every letter and for the line spacing, so it is
    // overwritten last.
    RestyleSelectedTexts([&](StringInfo& info, StringInstance& chars, int n) {
        double scale = info.scale > 0 ? info.scale : 1.0;
        // Each letter's own size changes the same way.
        for (int i = 0; i < n; ++i) {
            double own = (info.baseSize + chars.chars[i].sizeOffset) * scale;
            chars.chars[i].sizeOffset = static_cast<float>(changed(own) / scale);
        }
        double base = changed(info.baseSize * scale) / scale;
        for (int i = 0; i < n; ++i) chars.chars[i].sizeOffset = static_cast<float>(chars.chars[i].sizeOffset - base);
        if (info.baseSize > 0) info.lineSpacing *= base / info.baseSize;
        info.baseSize = base;
        return true;
    });
    return Done(status);
}

int HF_ChangeLeftJustify(FuncStatus* status, void*) { return CurrentEnv() ? Justify(status, 1) : NVFinish(status, FS_CANCELLED); }
int HF_ChangeCenterJustify(FuncStatus* status, void*) { return CurrentEnv() ? Justify(status, 0) : NVFinish(status, FS_CANCELLED); }
int HF_ChangeRightJustify(FuncStatus* status, void*) { return CurrentEnv() ? Justify(status, -1) : NVFinish(status, FS_CANCELLED); }

// The document's setting is flipped once and the selected texts other than arc text follow it, so
// a mixed selection comes out uniform instead of each text being flipped.
int HF_ChangeVertAlign(FuncStatus* status, void*) {
    if (!CurrentEnv()) return NVFinish(status, FS_CANCELLED);
    LocalEnv& env = Env();
    env.verticalText = env.verticalText ? 0 : 1;
    bool vertical = env.verticalText != 0;
    RestyleSelectedTexts([&](StringInfo& info, StringInstance& chars, int n) {
        if (info.arcRadius != 0) return false;  // arc text runs along its circle
        SetVertical(info, chars, n, vertical);
        return true;
    });
    return Done(status);
}

// The first selected text loads the document's style, the dialog edits that style, and the
// selected texts then take it from there. The buffer is zeroed, so with no text selected the
// dialog opens empty.
int HF_TextSpecs(FuncStatus* status, void*) {
    if (!CurrentEnv()) return NVFinish(status, FS_CANCELLED);
    LocalEnv& env = Env();
    std::vector<int32_t> texts = SelectedTexts();
    HGLOBAL handle = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, NV_TEXT_BUFFER_BYTES);
    char* buffer = handle ? static_cast<char*>(::GlobalLock(handle)) : nullptr;
    if (!buffer) {
        if (handle) ::GlobalFree(handle);
        return NVFinish(status, FS_CANCELLED);
    }
    // One selected text: its text and style in the dialog, both come back. Several: their first's
    // style, which all take. None: the current style.
    StringInstance chars{};
    StringInfo first{};
    bool one = texts.size() == 1;
    ArcTextSpec* arc = nullptr;
    if (!texts.empty() && NewCharInfoHandle(&chars)) {
        short count = 0;
        if (ConvertToMTEFormat(texts[0], &chars, &first, &count, nullptr)) {
            MTECopyStringInfoToCur(&first, chars.chars);
            // A negative result means the characters did not go into the buffer; the text in the
            // dialog is then read-only and the selected text keeps its characters.
            if (NVCharsToBuffer(chars.chars, 0, count, buffer, NV_TEXT_BUFFER_BYTES, first.vertical != 0) < 0) one = false;
            if (first.arcRadius != 0) {
                env.arcTextSpec.radius = first.arcRadius;
                env.arcTextSpec.startAngle = first.arcStart;
                arc = &env.arcTextSpec;
            }
        }
        DisposeCharInfoHandle(&chars);
    }
    int ok = NVTextSpecDialog(DocWindow(), &env, arc, buffer, one);
    if (ok && !texts.empty()) {
        std::string text = buffer;
        RestyleSelectedTexts([&](StringInfo& info, StringInstance& c, int n) {
            // The centre of the circle, taken before the settings are overwritten. The text's
            // point is later put on the new circle round the same centre: with the point at (5,
            // 0), radius 3 and start 0 the centre is (2, 0), and a new radius of 4 gives the point
            // (6, 0).
            double cx = info.x - std::fabs(info.arcRadius) * std::cos(info.arcStart);
            double cy = info.y - std::fabs(info.arcRadius) * std::sin(info.arcStart);
            const bool had = info.vertical != 0;
            MTEStringInfoSetToCurrent(&info);
            const bool want = info.vertical != 0;
            if (info.arcRadius != 0 && arc) {
                info.arcRadius = arc->radius;
                info.arcStart = arc->startAngle;
                info.x = cx + std::fabs(info.arcRadius) * std::cos(info.arcStart);
                info.y = cy + std::fabs(info.arcRadius) * std::sin(info.arcStart);
            }
            CharInfo style = c.chars[0];
            MTECharInfoSetToCurrent(&style);
            if (one) {
                // The text as typed, in the style chosen.
                int pos = 0, k = 0;
                CharInfo ch = style;
                while (MTEGetBufNextChar(text.c_str(), &pos, &ch, 1) && InsertCharInfoContent(&c, k, &ch)) ++k;
                // An empty CharInfo at k ends the text after the typed characters, whatever still
                // lies behind it.
                CharInfo end{};
                InsertCharInfoContent(&c, k, &end);
                n = k;
            }
            for (int i = 0; i < n; ++i) {
                c.chars[i].fontFamily = style.fontFamily;
                c.chars[i].fontStyle = style.fontStyle;
                c.chars[i].sizeOffset = 0;
                c.chars[i].angleOffset = 0;
            }
            // The text as typed in the dialog came without the breaks of vertical text; a text kept as
            // it was has them when it was vertical.
            info.vertical = one ? 0 : had ? 1 : 0;
            // For a single vertical text that stays vertical, the flag was just set to 0, so
            // SetVertical makes the breaks anew; among several texts a vertical one has it at 1
            // and nothing is done. The length is measured again because the typed text may differ
            // in length.
            if (info.arcRadius == 0) SetVertical(info, c, MTEStrLen(c.chars), want);
            else info.vertical = 0;
            // An emptied text is not stored, so the old one stays in the drawing.
            return MTEStrLen(c.chars) > 0;
        });
    }
    ::GlobalUnlock(handle);
    ::GlobalFree(handle);
    return NVFinish(status, ok ? FS_DONE : FS_CANCELLED);
}

int HF_EditKern(FuncStatus* status, void* record) {
    if (!CurrentEnv()) return NVFinish(status, FS_CANCELLED);
    std::vector<int32_t> texts = SelectedTexts();
    if (texts.empty()) return NVRefuse(status, IDS_EDIT_SELECT_FIRST);
    StringInstance chars{};
    StringInfo info{};
    short count = 0;
    std::string pairs;
    // The kerning font has to be set before the dialog is made, which reads it to find the values.
    // If the text cannot be opened, pairs stays empty and the dialog call ends without a change,
    // as a cancel does.
    if (OpenFirstText(texts, &chars, &info, &count)) {
        for (int i = 0; i < count && pairs.size() < 499; ++i) pairs += static_cast<char>(chars.chars[i].code & 0xFF);
        TellKernFont(chars.chars[0].fontFamily, chars.chars[0].fontStyle);
    }
    DisposeCharInfoHandle(&chars);
    short changed = 0;
    EditKerningDialog(pairs.c_str(), &changed, record);
    if (!changed) return NVFinish(status, FS_CANCELLED);
    // Kerning is taken anew for every character but the last and the breaks, in all the texts
    // restyled, so values set by hand are replaced as well.
    RestyleSelectedTexts([&](StringInfo& i, StringInstance& c, int n) {
        for (int k = 0; k + 1 < n; ++k)
            if (!IsBreak(c.chars[k].code)) c.chars[k].kerning = NVPairKerning(&i, c.chars, k);
        return true;
    });
    return Done(status);
}

// The size copied is scale times baseSize, without the first letter's own offset; the font is that
// of the first letter. styleCopied is what lets HF_ApplyStyle run.
int HF_CopyStyle(FuncStatus* status, void*) {
    if (!CurrentEnv()) return NVFinish(status, FS_CANCELLED);
    LocalEnv& env = Env();
    std::vector<int32_t> texts = SelectedTexts();
    if (texts.empty()) return NVRefuse(status, IDS_EDIT_SELECT_FIRST);
    StringInstance chars{};
    StringInfo info{};
    short count = 0;
    if (OpenFirstText(texts, &chars, &info, &count)) {
        env.copiedSize = info.scale * info.baseSize;
        env.copiedFamily = chars.chars[0].fontFamily;
        env.copiedStyle = chars.chars[0].fontStyle;
        env.styleCopied = 1;
        if (HMENU menu = gGlobalEnv->mainFrame ? ::GetMenu(gGlobalEnv->mainFrame) : nullptr)
            ::EnableMenuItem(menu, CMD_APPLYSTYLE, MF_BYCOMMAND | MF_ENABLED);
    }
    DisposeCharInfoHandle(&chars);
    return Done(status);
}

int HF_ApplyStyle(FuncStatus* status, void*) {
    if (!CurrentEnv()) return NVFinish(status, FS_CANCELLED);
    LocalEnv& env = Env();
    if (!env.styleCopied) return NVFinish(status, FS_CANCELLED);
    env.fontFamily = env.copiedFamily;
    env.fontStyle = env.copiedStyle;
    env.textSize = env.copiedSize;
    TellKernFont(env.fontFamily, env.fontStyle);
    // SetSize divides by each text's own scale, so a style copied from scale 2 and base 12 gives a
    // text of scale 1 the base 24.
    RestyleSelectedTexts([&](StringInfo& info, StringInstance& chars, int n) {
        SetFont(chars, n, env.copiedFamily, env.copiedStyle);
        SetSize(info, chars, n, env.copiedSize);
        return true;
    });
    return Done(status);
}
