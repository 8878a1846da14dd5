/*
 * Keeps menu items, tool palettes and the document's text style in step with the selection and
 * mode. The static gSave holds the style to return to: DoTextMenuStatus fills it while nothing is
 * selected, lets a selected text overwrite the environment's style, and copies the saved one back
 * once the selection is gone. The palette functions exchange the draw, plot and paint palettes
 * through the shared mainPalette pointer and then have the document services store the new one.
 */
#include "commands/menustatus.h"
#include "commands/cmdloop.h"
#include "commands/docservices.h"
#include "palettes/toolpalette.h"
#include "engine/common/common.h"
#include "engine/edit2/edit2links.h"
#include "engine/tiffimgs/tiffimgs.h"

namespace {
NVTextStyleSave gSave{};

void SaveStyle(const LocalEnv* env) {
    gSave.angle = env->textAngle;
    gSave.size = env->textSize;
    gSave.style1 = env->textStyle1;
    gSave.style2 = env->textStyle2;
    gSave.justification = env->justification;
    gSave.family = env->fontFamily;
    gSave.style = env->fontStyle;
    gSave.kerning = env->kerningMode;
}

// The kerning mode stays the document's own.
void RestoreStyle(LocalEnv* env) {
    env->textAngle = gSave.angle;
    env->textSize = gSave.size;
    env->textStyle1 = gSave.style1;
    env->textStyle2 = gSave.style2;
    env->justification = gSave.justification;
    env->fontFamily = gSave.family;
    env->fontStyle = gSave.style;
}

void FontNameStep(const LocalEnv* env) {
    // The names start empty so that a lookup that writes nothing still passes valid strings on.
    char face[LF_FACESIZE] = "", style[32] = "";
    CIDsToFontName(env->fontFamily, env->fontStyle, face, style);
    SetActiveFontForKern(face, style);
}

void UpdateTextCheckMarks() {
    UpdateFontSizeCheckMark();
    UpdateFontCheckMark();
    UpdateJustifyCheckMark();
}

// The first selected object, in selection order, that is a text the text tools edit; 0 for none.
int32_t FirstSelectedText() {
    int32_t found = 0;
    TraverseSelectStack([&](int32_t e) {
        // The callback cannot stop the walk, so later entries return at once and the first match
        // stands.
        if (found) return;
        const ListEntry& entry = _gListPtr[e];
        // Only the low four bits of the subtype are compared; the higher bits do not affect the
        // match.
        if (entry.type == kEntCompound && (entry.subtype & 0x0F) == kSubText) found = e;
    });
    return found;
}

// The selected text's style becomes the document's.
void TakeStyleOfSelectedText(LocalEnv* env) {
    int32_t text = FirstSelectedText();
    if (!text) return;
    StringInstance chars{};
    if (!NewCharInfoHandle(&chars)) return;
    StringInfo info{};
    short count = 0, justification = 1;
    // A failed conversion leaves the style alone but still falls through to the disposal below,
    // since the handle already exists.
    if (ConvertToMTEFormat(text, &chars, &info, &count, &justification)) {
        env->textAngle = RadToDegree(info.angle);
        // Base size 2, scale 3 and line spacing 4 give textSize 6, textStyle1 2 and textStyle2 3;
        // the spacing factor uses the unscaled size.
        env->textSize = info.baseSize * info.scale;
        env->textStyle1 = info.baseSize > 0 ? info.lineSpacing / info.baseSize : 0;  // a factor of the size
        env->textStyle2 = info.scale;
        env->justification = justification;
        // The first character's font stands for the whole text; an empty text keeps the
        // environment's font.
        if (count > 0) {
            env->fontFamily = chars.chars[0].fontFamily;
            env->fontStyle = chars.chars[0].fontStyle;
        }
        FontNameStep(env);
        UpdateTextCheckMarks();
        gSave.fromSelection = 1;
    }
    DisposeCharInfoHandle(&chars);
}

void StoreCurrentMainPalette() {
    const NVDocumentServices* s = NVGetDocumentServices();
    if (s && s->StoreMainPalette) s->StoreMainPalette();
}

// The palette that takes the place of another one: same place, same arrangement.
void SwapPalette(BitmapToolPalette* from, BitmapToolPalette* to) {
    // Needs both palettes. The geometry is read from the old one first, and mainPalette changes
    // last.
    POINT origin{};
    tagButtonDimension dimension{};
    from->GetPaletteDimension(&origin, &dimension);
    from->Show(SW_HIDE);
    to->SetPaletteDimension(origin, dimension);
    to->HilightActiveButton(0);
    to->Show(SW_SHOW);
    mainPalette = to;
}

void SetShowFillsToggle() {
    if (viewToolPalette)
        viewToolPalette->AdjustToggleButtonHiliteStatusByID(CMD_DOSHOWFILLS, CurrentEnvOrEmpty().showFills);
}
}  // namespace

const NVTextStyleSave& NVGetTextStyleSave() { return gSave; }

// Mode 0 prepares for a possible selection, 1 returns to the saved style, 2 only requests a
// check-mark refresh at the next return, and 3 makes the current style the saved one. With size 1
// saved, a selected text of size 3 sets the environment to 3, and mode 1 after deselecting brings
// back 1.
void DoTextMenuStatus(short mode) {
    LocalEnv* env = CurrentEnv();
    if (!env) return;
    bool selection = env->selectionCount > 0;
    switch (mode) {
    case 0:
        if (!selection) {
            SaveStyle(env);
            gSave.fromSelection = 0;
        } else {
            // The style in gSave must stay untouched here, or mode 1 would have nothing earlier to
            // return to.
            TakeStyleOfSelectedText(env);
        }
        break;
    case 1:
        if (selection) break;
        RestoreStyle(env);
        FontNameStep(env);
        if (gSave.fromSelection) UpdateTextCheckMarks();
        break;
    case 2:
        gSave.fromSelection = 1;
        break;
    case 3:
        if (selection) break;
        SaveStyle(env);
        FontNameStep(env);
        gSave.fromSelection = 0;
        break;
    default:
        break;
    }
}

void NewProcessMenuStatus() {
    // Runs first so that the item states set below have the last word.
    ProcessMenuStatus();
    const LocalEnv& env = CurrentEnvOrEmpty();
    HWND frame = gGlobalEnv ? gGlobalEnv->mainFrame : nullptr;
    HMENU bar = frame ? ::GetMenu(frame) : nullptr;
    if (bar) {
        bool canCopy = env.docWindow && env.selectionCount > 0 && env.mode == DOC_MODE_DRAW;
        UINT copyState = MF_BYCOMMAND | (canCopy ? MF_ENABLED : MF_GRAYED);
        ::EnableMenuItem(bar, CMD_CUTTOCLIPBOARD, copyState);
        ::EnableMenuItem(bar, CMD_COPYTOCLIPBOARD, copyState);
        bool canPaste = env.docWindow && whatFormatIsInClipBoard(env.viewWindow) != 0;
        ::EnableMenuItem(bar, CMD_PASTEFROMCLIPBOARD, MF_BYCOMMAND | (canPaste ? MF_ENABLED : MF_GRAYED));
        // In paint mode Undo takes back the last paint step; the paint tools work only there.
        const bool painting = env.docWindow && env.mode == DOC_MODE_PAINT;
        // Outside paint mode Undo keeps the state it had after ProcessMenuStatus.
        if (painting) ::EnableMenuItem(bar, CMD_UNDO, MF_BYCOMMAND | (CanUndoBitmap() ? MF_ENABLED : MF_GRAYED));
        for (UINT id : {CMD_IMAGEMARQUEE, CMD_IMAGELASSO, CMD_IMAGEPENCIL, CMD_IMAGELINE, CMD_IMAGEERASER,
                        CMD_PAINTBUCKET, CMD_PAINTBOX, CMD_PAINTCUT, CMD_PAINTCOPY, CMD_PAINTPASTE, CMD_PAINTCLEAR})
            ::EnableMenuItem(bar, id, MF_BYCOMMAND | (painting ? MF_ENABLED : MF_GRAYED));
    }
    // Palettes are updated even when there is no frame or menu bar.
    ProcessToolPaletteStatus(env.selectionCount > 0, env.selectionInfo);
}

void SetActiveCursor(HCURSOR cursor) {
    if (gCurAry) gCurAry->cursor[CURS_ACTIVE] = cursor;
    ::SetCursor(cursor);
}

void HiliteModeTool(short mode) {
    switch (mode) {
    case DOC_MODE_DRAW:
        // Repeating a mode whose palette is already the main one does nothing; two null pointers
        // also count as equal.
        if (mainPalette != drawToolPalette) HiliteActiveTool(CMD_DRAWMODE);
        break;
    case DOC_MODE_PLOT:
        if (mainPalette != plotToolPalette) HiliteActiveTool(CMD_PANELMODE);
        break;
    case DOC_MODE_PAINT:
        if (mainPalette != paintToolPalette) HiliteActiveTool(CMD_PAINTMODE);
        break;
    default:
        break;
    }
}

// The result is 1 on every path, so it does not tell whether a swap took place.
int HiliteActiveNewToolPalette(short id) {
    switch (id) {
    case CMD_PANELMODE:
        if (!drawToolPalette || !plotToolPalette) return 1;
        // The draw palette is taken as the one being left, whatever mainPalette names.
        SwapPalette(drawToolPalette, plotToolPalette);
        SetShowFillsToggle();
        break;
    case CMD_DRAWMODE:
        if (!plotToolPalette || !drawToolPalette || !paintToolPalette) return 1;
        // The main palette tells which mode is being left; anything but the plot palette is
        // treated as paint.
        if (mainPalette == plotToolPalette) {
            SwapPalette(plotToolPalette, drawToolPalette);
            SetShowFillsToggle();
        } else {
            SwapPalette(paintToolPalette, drawToolPalette);
        }
        break;
    case CMD_PAINTMODE:
        if (!paintToolPalette || !drawToolPalette) return 1;
        SwapPalette(drawToolPalette, paintToolPalette);
        break;
    default:
        if (mainPalette) mainPalette->AdjustHiliteStatusByID(id);
        if (viewToolPalette) viewToolPalette->AdjustHiliteStatusByID(id);
        // No palette was exchanged, so the store step after the switch is skipped.
        return 1;
    }
    StoreCurrentMainPalette();
    return 1;
}
