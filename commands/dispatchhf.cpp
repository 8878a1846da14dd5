// The command dispatcher: runs each command of the command loop with its status and parameter record,
// with the dispatcher's own steps around some of the calls (cursor, default command, kept colour layer,
// sub-kinds written into the record, refusals), and carries out new, open and the document switch.
#include "commands/dispatch.h"
#include "commands/currentenv.h"
#include "commands/dispatchtables.h"
#include "commands/docservices.h"
#include "commands/menustatus.h"
#include "palettes/toolpalette.h"
#include "commands/handlers.h"
#include "commands/hdhoffset.h"
#include "engine/common/common.h"
#include "engine/edit2/edit2.h"
#include "engine/editing/editing.h"
#include <algorithm>
#include <cstring>

namespace {

constexpr HFRow kRows[] = {
    {90, 90, HF_ProgramSetup},
    {100, 100, nullptr},
    {110, 110, nullptr},
    {120, 120, HF_CloseDoc},
    {130, 130, HF_SaveDoc},
    {140, 140, HF_SaveAsDoc},
    {150, 150, HF_RevertDoc},
    {160, 160, HF_MergeDoc},
    {165, 165, nullptr},
    {170, 170, HF_OpenTemplate},
    {175, 175, HF_SaveTemplateAs},
    {210, 210, HF_SetPageSize},
    {310, 310, HF_Print},
    {320, 320, HF_DrawPrintRegMark},
    {400, 400, HF_Undo},
    {410, 410, HF_Redo},
    {500, 500, HF_CutToClipboard},
    {510, 510, HF_CopyToClipboard},
    {520, 520, HF_PasteFromClipboard},
    {530, 530, HF_Clear},
    {540, 540, HF_Duplicate},
    {550, 550, HF_StepRepeat},
    {600, 600, HF_SelectAll},
    {610, 610, HF_MoveTemplate},
    {620, 620, HF_DeleteTemplate},
    {625, 625, HF_SelectTemplate},
    {630, 630, HF_EditTemplate},
    {635, 635, HF_ImageMarquee},
    {640, 640, HF_ImageLasso},
    {650, 650, HF_ImageEraser},
    {655, 655, HF_ImagePencil},
    {660, 660, HF_ImageLine},
    {665, 665, HF_PaintBucket},
    {670, 670, HF_PaintBox},
    {675, 675, HF_PaintCut},
    {680, 680, HF_PaintCopy},
    {685, 685, HF_PaintPaste},
    {690, 690, HF_PaintClear},
    {700, 700, HF_Sketch},
    {710, 713, HF_Rotate},
    {715, 715, HF_Move},
    {720, 720, HF_Scale},
    {725, 725, HF_MoveRotateScale},
    {730, 730, HF_Fit},
    {740, 740, HF_MirrorHoriz},
    {745, 745, HF_MirrorVert},
    {750, 750, HF_ConvertToPath},
    {755, 755, HF_AlignChar},
    {760, 767, HF_Align},
    {775, 776, HF_Spacing},
    {780, 780, HF_ArcDistribute},
    {790, 790, HF_CurveDistribute},
    {1000, 1000, HF_DrawText},
    {1005, 1005, HF_DrawArcText},
    {1020, 1020, HF_DrawRect},
    {1030, 1030, HF_DrawRoundRect},
    {1040, 1040, HF_DrawOval},
    {1045, 1045, HF_DrawCircle},
    {1055, 1055, HF_Measure},
    {1060, 1060, HF_DrawPath},
    {1065, 1065, HF_RegPolygon},
    {1070, 1070, HF_IrregPoly},
    {1080, 1080, HF_Starburst},
    {1090, 1090, HF_DrawInline},
    {1095, 1095, HF_DrawOutline},
    {1110, 1110, HF_HorzPanel},
    {1130, 1130, HF_RegMark},
    {1140, 1140, HF_PanelSetup},
    {1150, 1150, HF_CutPanel},
    {1155, 1155, HF_FillPlot},
    {1180, 1180, HF_DrawMode},
    {1190, 1190, HF_PanelMode},
    {1195, 1195, HF_PaintMode},
    {1200, 1200, HF_Distort},
    {1210, 1217, HF_MergeObjects},
    {1219, 1219, HF_Difference},
    {1220, 1220, HF_DropShadow},
    {1230, 1230, HF_BlockShadow},
    {1232, 1232, HF_CastShadow},
    {1234, 1234, HF_BlockShadow},
    {1235, 1235, HF_Intersect},
    {1240, 1240, HF_Trapping},
    {1245, 1245, HF_Stroke},
    {1250, 1250, HF_ReversePaths},
    {1252, 1252, HF_SolidPaths},
    {1254, 1254, HF_HolePaths},
    {1256, 1256, HF_AutomaticPaths},
    {1270, 1270, HF_GinsuCut},
    {1280, 1280, HF_Stripe},
    {1281, 1281, HF_RadientStripe},
    {1282, 1282, HF_CircularStripe},
    {1283, 1283, HF_GradientStripe},
    {1300, 1300, HF_Digitize},
    {1310, 1310, HF_Vectorize},
    {1315, 1315, HF_Centerlining},
    {1317, 1317, HF_PhotoCut},
    {1320, 1320, HF_NewScan},
    {1322, 1322, HF_NewScanAndTrace},
    {1325, 1325, HF_ScanSetup},
    {1330, 1330, HF_PlotMacro},
    {1590, 1590, HF_TextSpecs},
    {1591, 1591, HF_EditKern},
    {1610, 1610, HF_FindReplace},
    {1640, 1640, HF_BreakApart},
    {1641, 1641, HF_JoinTogether},
    {1650, 1650, HF_ChangeLayerStatus},
    {1800, 1800, HF_UnGroup},
    {1810, 1810, HF_Group},
    {1820, 1820, HF_BringToFront},
    {1825, 1825, HF_BringForward},
    {1830, 1830, HF_SendToBack},
    {1835, 1835, HF_SendBackward},
    {1840, 1840, HF_UnCompound},
    {1850, 1850, HF_Compound},
    {2000, 2000, HF_MakeGuide},
    {2010, 2010, HF_CreateGuide},
    {2020, 2020, HF_ReleaseAllGuide},
    {2030, 2030, HF_LockGuides},
    {2040, 2040, HF_HideGuides},
    {2100, 2100, HF_LineLabel},
    {2110, 2110, HF_PolylineLabel},
    {2150, 2150, HF_HorizontalDimension},
    {2160, 2160, HF_VerticalDimension},
    {2170, 2170, HF_ObliqueDimension},
    {2320, 2320, HF_InstallNorvaFONT},
    {2500, 2500, HF_HoleFilling},
    {2510, 2510, HF_NoiseCleaning},
    {2605, 2605, HF_JobInfo},
    {2610, 2610, HF_AccountInfo},
    {2615, 2615, HF_EstEditor},
    {2705, 2705, HF_ReleaseJXOwner},
    {2810, 2810, HF_ConnectPaths},
    {2815, 2815, HF_CurveSketch},
    {2850, 2850, HF_Linearize},
    {2851, 2851, HF_AddPoint},
    {2852, 2852, HF_DeletePoint},
    {2853, 2853, HF_CloseOpenPath},
    {2854, 2854, HF_RoundCorner},
    {2855, 2855, HF_Corner},
    {2856, 2856, HF_SplitPath},
    {2857, 2857, HF_BreakPath},
    {2858, 2858, HF_Smoothen},
    {2860, 2860, HF_AlignPoints},
    {2863, 2863, HF_SystemInfo},
    {2864, 2864, HF_SmoothPath},
    {2867, 2867, HF_ApplyLength},
    {2868, 2868, HF_ApplyAngle},
    {2869, 2869, HF_JoinPoints},
    {2870, 2870, HF_MakeArc},
    {2871, 2871, HF_RmSfIntersect},
    {2872, 2872, HF_HorizontalAlign},
    {2873, 2873, HF_VerticalAlign},
    {2874, 2874, HF_StraightAngles},
    {2910, 2910, HF_SaveJobEstHeader},
    {2915, 2915, HF_SaveJobEstFooter},
    {2976, 2976, HF_Nesting},
    {2990, 2990, HF_MoveStartPoint},
};

const NVDocumentServices* gServices = nullptr;

unsigned char* Block(LocalEnv* env) { return env->paramBlock; }

void ActivateCursor(int slot) { SetActiveCursor(gCurAry->cursor[slot]); }
void ActivateDrawingCursor(LocalEnv* env) { ActivateCursor(env->snapOn ? 8 : 7); }

// The 16-bit words of a record that some rows set or read (records start their fields after byte 4).
void SetRecordWord(void* record, int offset, short value) {
    if (record) std::memcpy(static_cast<char*>(record) + offset, &value, sizeof value);
}
short RecordWord(void* record, int offset) {
    short value = 0;
    if (record) std::memcpy(&value, static_cast<char*>(record) + offset, sizeof value);
    return value;
}

// The effects may leave another colour layer active; the document keeps the one that was active.
int CallKeepingLayer(LocalEnv* env, HFHandler handler, FuncStatus* status, void* record) {
    auto layer = env->activeLayer;
    int result = CallHF(handler, status, record);
    env->activeLayer = layer;
    return result;
}

int NewOrOpen(short id, FuncStatus* status) {
    if (!gServices) return 1;   // no application object yet
    if (id == 100) { if (gServices->NewFile) gServices->NewFile(); }
    else if (gServices->OpenFile) gServices->OpenFile();

    LocalEnv* env = CurrentEnv();
    if (env && env->docWindow) {
        env->defaultCommand = 700;
        env->savedDefaultCommand = env->defaultCommand;
        env->currentCommand = env->defaultCommand;
        // A pending open ends the command loop so that the main loop can carry it out.
        status->status = gGlobalEnv->pendingOpenKind ? -11 : 0;
        status->inputFlags = 0;
        DoTextMenuStatus(0);
    }
    return 1;
}

int SwitchToActivatedDocument() {
    const NVDocumentServices* s = gServices;
    if (!s || !s->ActivatedDocument) return 1;
    TNVDocWindow* doc = s->ActivatedDocument();
    if (!doc) return 1;
    TNVDocWindow* previous = s->CurrentDocument ? s->CurrentDocument() : nullptr;

    if (s->GetPalettesPos) s->GetPalettesPos();
    FlushMenuIcon(1);
    if (s->StoreMainPalette) s->StoreMainPalette();
    if (s->DocEnvToLocalEnv) s->DocEnvToLocalEnv(doc);

    LocalEnv* env = CurrentEnv();
    if (env) {
        if (env->drawWindow) {
            if (!env->viewDC) {
                HDC dc = ::GetDC(env->viewWindow);
                env->viewDC = env->viewDC2 = env->viewDC3 = dc;
            }
            if (s->PaintDrawWindow) s->PaintDrawWindow();
        }
        env->pendingCommand = env->defaultCommand;
    }
    if (s->SetPalettesPos) s->SetPalettesPos();
    if (s->ShowFloatPalettes) {
        s->ShowFloatPalettes(doc, SW_SHOW);
        if (previous && previous != doc) s->ShowFloatPalettes(previous, SW_HIDE);
    }
    ReadMenuIcon();
    UpdateFontSizeCheckMark();
    UpdateFontCheckMark();
    UpdateJustifyCheckMark();
    UpdateLayoutCheckMark();
    return 1;
}

}  // namespace

void NVSetDocumentServices(const NVDocumentServices* services) { gServices = services; }
const NVDocumentServices* NVGetDocumentServices() { return gServices; }

std::span<const HFRow> HFRows() { return kRows; }

const HFRow* FindHFRow(short id) {
    auto it = std::find_if(std::begin(kRows), std::end(kRows),
                           [id](const HFRow& r) { return r.first <= id && id <= r.last; });
    return it == std::end(kRows) ? nullptr : it;
}

int DispatchHFFunction(short id, FuncStatus* status) {
    LocalEnv* env = CurrentEnv();
    const HFRow* row = GetFuncIndex(id) < 0 ? nullptr : FindHFRow(id);
    if (!row) {
        status->status = env ? env->defaultCommand : 700;
        return 1;
    }
    if (id == 100 || id == 110) return NewOrOpen(id, status);
    if (id == 165) return SwitchToActivatedDocument();
    // Every other command works on the current document's parameter block.
    if (!env || !env->paramBlock) return 0;

    void* record = nullptr;
    GetHDHPara(env->paramBlock, id, &record);
    HFHandler handler = row->fn;

    switch (id) {
    case 600: {
        int r = CallHF(handler, status, record);
        env->defaultCommand = 700;
        return r;
    }
    case 635: case 660: case 670:
    case 720:
    case 1020: case 1030: case 1040: case 1045: case 1055: case 1060: case 1065: case 1070: case 1080:
    case 1110: case 1130: case 1300:
    case 2100: case 2110: case 2150: case 2160: case 2170:
    case 2850: case 2854: case 2855: case 2858:
        ActivateDrawingCursor(env);
        break;
    case 640: ActivateCursor(16); break;
    case 650: ActivateCursor(14); break;
    case 655: ActivateCursor(13); break;
    case 665: ActivateCursor(19); break;
    case 700:
        ActivateCursor(4);
        // In paint mode with an image being edited the default command selects a part of the image.
        if (mainPalette && mainPalette == paintToolPalette && env->currentImage)
            return CallHF(HF_ImageMarquee, status, record);
        env->defaultCommand = 700;
        break;
    case 710: case 711: case 712: case 713:
        SetRecordWord(record, 24, short(id - 710));
        ActivateCursor(26);
        break;
    case 725:
        if (!env->moveRotateScale) {
            ActivateDrawingCursor(env);
            handler = HF_Scale;
        }
        break;
    case 760: case 761: case 762: case 763: case 764: case 765: case 766: case 767:
        SetRecordWord(record, 4, short(id - 759));
        break;
    case 775: case 776:
        SetRecordWord(record, 4, id == 775 ? 1 : 0);
        break;
    case 1000: case 1005:
        if (!Get_gHasATM()) {   // no font list: the text tools are unavailable
            status->status = env->defaultCommand;
            return 1;
        }
        DoTextMenuStatus(2);
        break;
    case 1090: case 1095: case 1220: case 1230: case 1232: case 1234: case 1245:
    case 1280: case 1281: case 1282: case 1283:
        return CallKeepingLayer(env, handler, status, record);
    case 1180: case 1190: {
        env->defaultCommand = 700;
        int r = CallHF(handler, status, record);
        HiliteModeTool(env->mode);
        return r;
    }
    case 1195: {
        int r = CallHF(handler, status, record);
        env->defaultCommand = env->mode == 2 ? 635 : 700;
        HiliteModeTool(env->mode);
        return r;
    }
    case 1210: case 1211: case 1212: case 1213: case 1214: case 1215: case 1216: case 1217: {
        void* merge = Block(env) + NV_MERGE_OBJECTS_OFFSET;
        if (id >= 1211 && id <= 1215) SetRecordWord(merge, 4, short(id - 1211));
        else if (id >= 1216) SetRecordWord(merge, 4, short(id - 1212));
        return CallKeepingLayer(env, handler, status, merge);
    }
    case 1270: ActivateCursor(0); break;
    case 1310: case 1315: case 1317:
        // Vectorising works on the shown bitmap template; without one nothing runs (status untouched).
        if (env->templateShown == 0) return 0;
        break;
    case 1590: {
        int r = CallHF(handler, status, record);
        if (env->selectionCount == 0) TextStyleCurToNew(env);
        return r;
    }
    case 2815:
        env->defaultCommand = 2815;
        switch (CurveEditMode(0, 0)) {
        case 1:
            ActivateCursor(21);
            status->status = 2867;
            CurveEditMode(0, 1);
            return CallHF(HF_ApplyLength, status, Block(env) + NV_APPLY_LENGTH_OFFSET);
        case 2:
            ActivateCursor(21);
            status->status = 2868;
            CurveEditMode(0, 1);
            return CallHF(HF_ApplyAngle, status, Block(env) + NV_APPLY_ANGLE_OFFSET);
        default:
            ActivateCursor(18);
            break;
        }
        break;
    case 2851: ActivateCursor(2); break;
    case 2852: ActivateCursor(3); break;
    case 2856: ActivateCursor(0); break;
    case 2857: ActivateCursor(1); break;
    case 2860:
        if (RecordWord(record, 4) == 2) ActivateCursor(24);
        break;
    case 2867: case 2868:
        if (RecordWord(record, 4) == 1) ActivateCursor(21);
        break;
    case 2870: ActivateCursor(25); break;
    case 2872:
        if (RecordWord(record, 4) == 1) ActivateCursor(22);
        break;
    case 2873:
        if (RecordWord(record, 4) == 1) ActivateCursor(23);
        break;
    case 2990: ActivateCursor(18); break;
    default:
        break;
    }
    return CallHF(handler, status, record);
}
