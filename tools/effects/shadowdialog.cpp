/*
 * Runs the shadow dialogs' shared work: gathering the selection's size and colours, converting
 * record values to dialog items and back, and previewing the shadow on a sample letter. Painting
 * goes through an off-screen bitmap where one could be made. A value field counts as changed when
 * it is left or at OK; Commit then raises the response that brings offset, angle and distance into
 * line and redraws. Dragging writes the same fields from the mouse, at the preview's scale.
 * Lengths are kept in drawing units and turned to percent only for show.
 */
#include "tools/effects/shadowdialog.h"
#include "engine/resources/resids.h"
#include "tools/effects/shadowmath.h"
#include <windowsx.h>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The end position for EM_SETSEL: the first 32 characters are selected, which is the whole text of
// any shorter field.
constexpr int kSelectAll = 32;

std::vector<std::string> ColourNames() {
    std::vector<std::string> names;
    for (int32_t c = GetFirstColorFromColorHead(); c; GetNextColorFromColorHead(&c)) {
        char name[kMaxLayerName + 1] = "";
        short status = 0;
        // The number of names so far is the index of the next colour. A name that cannot be read
        // is still added, empty, so that later names keep their places.
        GetLayerInfoByLayerIndex(static_cast<int>(names.size()), &status, nullptr, name);
        names.push_back(name);
    }
    return names;
}

// The letter's outline at 0, 0 as a region.
HRGN LetterRegion(const TNVLetterA& letter, double scale) {
    // The counter follows the outer outline in one array, and ALTERNATE makes it a hole. The
    // caller owns the region and has to delete it.
    POINT points[TNVLetterA::OUTER + TNVLetterA::COUNTER];
    letter.GetOutlineLetterA(0, 0, scale, scale, points, points + TNVLetterA::OUTER);
    const INT counts[2] = {TNVLetterA::OUTER, TNVLetterA::COUNTER};
    return ::CreatePolyPolygonRgn(points, counts, 2, ALTERNATE);
}

}  // namespace

// ---- the steps before each dialog ------------------------------------------------------------------

bool NVBeginShadowDialog(int typeList, NVShadowSetup* s) {
    DrawingDatabase* db = NVGetCurrentDrawing();
    if (!db || GetSelectCount() == 0) {
        ShowAnyMessage(IDS_SHADOW_SELECT);
        return false;
    }
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    FindStackExtent(&x0, &y0, &x1, &y1, 1, 0);
    s->selHeight = std::fabs(y1 - y0);
    s->selWidth = std::fabs(x1 - x0);
    std::vector<std::string> names = ColourNames();
    s->colours = nvshadow::ColourList(names);
    s->colourCount = static_cast<int>(names.size());
    int objectColour = 0, active = 0;
    // The first selected entity stands for the whole selection's colour.
    GetColorInfoByEntityPtr(db->Selection()[0], nullptr, &objectColour);
    GetColorInfoByColorPtr(db->ColorLayerByIndex(db->ActiveColorIndex()), nullptr, &active);
    // A negative colour number is replaced by 0, so that it can serve as an index.
    s->objectColour = std::max(objectColour, 0);
    // The default is worked out as a colour index and turned into a place in the combo, which
    // lists the colours in reverse.
    s->colourChoice = static_cast<short>(
        NVShadowColourOfChoice(nvshadow::DefaultShadowColour(active, s->objectColour, s->colourCount), s->colourCount));
    char types[512] = "";
    GetResString(typeList, types, sizeof types);
    s->types = types;
    return true;
}

// The combo runs backwards through the colours, so the same formula serves both ways: of 8
// colours, choice 2 is colour 5, and choice 5 is colour 2.
int NVShadowColourOfChoice(int choice, int count) { return count - choice - 1; }

// Record types count from 1, combo choices from 0. With four types, 0 and 1 both give choice 0,
// and 9 gives choice 3.
short NVShadowTypeChoice(int16_t type, int n) { return static_cast<short>(std::clamp<int>(type, 1, n) - 1); }

// Infinities and values that are not numbers become 0, so that a damaged record cannot spoil the
// preview's sums.
double NVFiniteValue(double v) { return std::isfinite(v) ? v : 0.0; }
double NVFiniteSize(double v) { return std::isfinite(v) && v > 0 ? v : 0.0; }

NVOffsetShadowValues NVOffsetShadowStart(int16_t type, int n, double size, double dx, double dy, double second,
                                         int32_t showPercent, const NVShadowSetup& setup) {
    NVOffsetShadowValues v;
    v.type = NVShadowTypeChoice(type, n);
    v.colour = setup.colourChoice;
    // Choice 0 is percent and 1 drawing units, the reverse of the record's flag.
    v.unit = showPercent ? 0 : 1;
    v.size = NVFiniteSize(size);
    v.dx = NVFiniteValue(dx);
    v.dy = NVFiniteValue(dy);
    // Angle and distance are derived from the offset rather than taken from the record, so the two
    // descriptions agree from the start: an offset of 3, 4 shows about 53.13 degrees and a
    // distance of 5.
    v.angle = RadToDegree(nvshadow::TurnInto(FindAngle(0, 0, v.dx, v.dy)));
    v.distance = std::hypot(v.dx, v.dy);
    v.second = NVFiniteSize(second);
    v.height = setup.selHeight;
    v.width = setup.selWidth;
    return v;
}

// The last argument of each call is the bound member's size in bytes: 2 for the shorts, 8 for the
// doubles.
void NVBindOffsetShadowItems(ItemDataInfo* items, NVOffsetShadowValues& v, const NVShadowSetup& setup) {
    using D = TNVOffsetShadowDialog;
    SetComboItemDataInfo(&items[D::ITEM_TYPE], NV_DATA_WHOLE, &v.type, setup.types.c_str(), 2);
    SetItemDataInfo(&items[D::ITEM_SIZE], NV_ITEM_VALUE, NV_DATA_LENGTH, &v.size, 8);
    SetComboItemDataInfo(&items[D::ITEM_COLOUR], NV_DATA_WHOLE, &v.colour, setup.colours.c_str(), 2);
    SetItemDataInfo(&items[D::ITEM_DX], NV_ITEM_VALUE, NV_DATA_LENGTH, &v.dx, 8);
    SetItemDataInfo(&items[D::ITEM_DY], NV_ITEM_VALUE, NV_DATA_LENGTH, &v.dy, 8);
    SetItemDataInfo(&items[D::ITEM_ANGLE], NV_ITEM_VALUE, NV_DATA_PLAIN, &v.angle, 8);
    SetItemDataInfo(&items[D::ITEM_DISTANCE], NV_ITEM_VALUE, NV_DATA_LENGTH, &v.distance, 8);
    SetRButtonDataInfo(&items[D::ITEM_UNIT], 2, NV_DATA_WHOLE, &v.unit, 2);
    SetItemDataInfo(&items[D::ITEM_SECOND], NV_ITEM_VALUE, NV_DATA_LENGTH, &v.second, 8);
    SetItemDataInfo(&items[D::ITEM_HEIGHT], NV_ITEM_VALUE, NV_DATA_LENGTH, &v.height, 8);
    SetItemDataInfo(&items[D::ITEM_WIDTH], NV_ITEM_VALUE, NV_DATA_LENGTH, &v.width, 8);
}

void NVTakeOffsetShadowItems(const ItemDataInfo* items, NVOffsetShadowValues& v, const NVShadowSetup& setup) {
    using D = TNVOffsetShadowDialog;
    GetItemData(&items[D::ITEM_TYPE], &v.type, 2);
    GetItemData(&items[D::ITEM_COLOUR], &v.colour, 2);
    // The unit is read before the lengths, because it decides below whether they need converting
    // from percent.
    GetItemData(&items[D::ITEM_UNIT], &v.unit, 2);
    double* lengths[] = {&v.size, &v.dx, &v.dy, &v.second};
    // Must stay in step with the array above, entry for entry. Angle and distance are not read
    // back, since the offset already holds them.
    const int from[] = {D::ITEM_SIZE, D::ITEM_DX, D::ITEM_DY, D::ITEM_SECOND};
    const double base = nvshadow::PercentBase(setup.selHeight, setup.selWidth);
    const double factor = GetUnitConvertFactor(GetUnitType());
    for (int i = 0; i < 4; ++i) {
        GetItemData(&items[from[i]], lengths[i], 8);
        if (v.unit == 0) *lengths[i] = nvshadow::FromPercent(*lengths[i], base, factor);
    }
}

// ---- the family ---------------------------------------------------------------------------------------

TNVShadowDialog::TNVShadowDialog(TWindow* parent, int resourceId, double selHeight, double selWidth,
                                 ItemDataInfo* items, short count, double letterScale, int objectColour,
                                 TModule* module)
    : TNVGenericDialog(parent, resourceId, GetUnitType(), GetDecimalPoint(), items, count, module),
      LetterScale(letterScale), SelHeight(selHeight), SelWidth(selWidth), ColourCount(GetColorCount()),
      ObjectColour(objectColour), UnitFactor(GetUnitConvertFactor(GetUnitType())) {
    // Two copies of one shape, because the object and its shadow are moved to different places.
    ObjectRgn = LetterRegion(Letter, LetterScale);
    ShadowRgn = LetterRegion(Letter, LetterScale);
    MoveCursor = ::LoadCursorA(GetResHInstance(), MAKEINTRESOURCEA(IDC_SHADOW_MOVE));
    if (!MoveCursor) MoveCursor = ::LoadCursorA(nullptr, IDC_SIZEALL);
    // The sample letter stands for the selection: its height is the selection's.
    PreviewScale = yDeviceToDlgUnit(107) * LetterScale / nvshadow::PercentBase(SelHeight, SelWidth);
}

TNVShadowDialog::~TNVShadowDialog() {
    if (ObjectRgn) ::DeleteObject(ObjectRgn);
    if (ShadowRgn) ::DeleteObject(ShadowRgn);
    // A bitmap cannot be deleted while it is selected into a context, so the old one goes back
    // first. MemDC is set only together with MemBitmap, as SetupWindow drops it otherwise, so
    // OldBitmap is valid here.
    if (MemDC) {
        ::SelectObject(MemDC, OldBitmap);
        ::DeleteDC(MemDC);
    }
    if (MemBitmap) ::DeleteObject(MemBitmap);
}

void TNVShadowDialog::SetupWindow() {
    TNVGenericDialog::SetupWindow();
    // The frame control's screen rectangle is brought into the dialog's own coordinates, in which
    // painting and mouse positions are given.
    if (HWND frame = GetItemHandle(PREVIEW_FRAME)) {
        ::GetWindowRect(frame, &Frame);
        ::MapWindowPoints(nullptr, Handle, reinterpret_cast<POINT*>(&Frame), 2);
    }
    PreviewWidth = Frame.right - Frame.left;
    PreviewHeight = Frame.bottom - Frame.top;
    CentreX = PreviewWidth * 0.5;
    CentreY = PreviewHeight * 0.5;
    LocalEnv* env = CurrentEnv();
    HDC like = env && env->viewDC ? env->viewDC : nullptr;
    HDC screen = like ? nullptr : ::GetDC(nullptr);
    MemDC = ::CreateCompatibleDC(like ? like : screen);
    if (MemDC && PreviewWidth > 0 && PreviewHeight > 0)
        MemBitmap = ::CreateCompatibleBitmap(like ? like : screen, PreviewWidth, PreviewHeight);
    if (screen) ::ReleaseDC(nullptr, screen);
    // Without a bitmap the context goes too, and a null MemDC tells BeginPreview to draw directly.
    if (MemDC && !MemBitmap) {
        ::DeleteDC(MemDC);
        MemDC = nullptr;
    }
    if (MemDC) OldBitmap = ::SelectObject(MemDC, MemBitmap);
}

// The letter's position is rounded within the preview before the frame's corner is added, so the
// result is in dialog coordinates.
POINT TNVShadowDialog::PreviewPoint(double u, double v) const {
    return POINT{Frame.left + nvshadow::LetterRound(PixelX(u)), Frame.top + nvshadow::LetterRound(PixelY(v))};
}

COLORREF TNVShadowDialog::ColourOf(int index) const {
    RGBColor c{};
    // A colour that cannot be looked up shows as black.
    if (!GetColorInfoByIndex(index, &c)) return 0;
    return NVColorRefFromRGB(c);
}

// Gives the context to draw on, with 0, 0 at the preview's corner in either case. Every call needs
// an EndPreview with the same target and the returned context, which shows the bitmap or undoes
// the SaveDC made here.
HDC TNVShadowDialog::BeginPreview(HDC target) {
    RECT all{0, 0, PreviewWidth, PreviewHeight};
    HDC dc = MemDC;
    if (!dc) {
        // No off-screen bitmap: straight onto the dialog, inside the frame.
        dc = target;
        ::SaveDC(dc);
        ::IntersectClipRect(dc, Frame.left, Frame.top, Frame.right, Frame.bottom);
        ::SetViewportOrgEx(dc, Frame.left, Frame.top, nullptr);
    }
    FillColorRectangle(dc, &all, 0xFFFFFF);
    return dc;
}

void TNVShadowDialog::EndPreview(HDC target, HDC preview) {
    RECT all{0, 0, PreviewWidth, PreviewHeight};
    ZRTFrameRect(preview, &all, 0);
    if (preview == MemDC)
        ::BitBlt(target, Frame.left, Frame.top, PreviewWidth, PreviewHeight, MemDC, 0, 0, SRCCOPY);
    else
        ::RestoreDC(target, -1);
}

void TNVShadowDialog::Redraw() {
    if (!Handle || PreviewWidth <= 0) return;
    HDC dc = ::GetDC(Handle);
    DrawShadow(dc);
    ::ReleaseDC(Handle, dc);
}

void TNVShadowDialog::Paint(HDC dc, bool, const TRect&) {
    if (PreviewWidth > 0) DrawShadow(dc);
}

double TNVShadowDialog::ItemValue(int index) {
    double v = 0;
    GetItemCurrData(index, &v, sizeof v);
    return v;
}

void TNVShadowDialog::SetItemValue(int index, double v) { SetItemCurrData(index, &v, sizeof v); }

void TNVShadowDialog::CheckColor(UINT notifyCode) {
    // CBN_SELENDOK arrives when the user has settled on an entry, so merely browsing the open list
    // does not redraw.
    if (notifyCode != CBN_SELENDOK) return;
    int choice = static_cast<int>(::SendMessageA(GetItemHandle(COLOUR_COMBO), CB_GETCURSEL, 0, 0));
    ShadowColour = NVShadowColourOfChoice(choice, ColourCount);
    Redraw();
}

bool TNVShadowDialog::EvSetCursor() {
    // WM_SETCURSOR carries no position, so the one from the last mouse move is used. During a drag
    // the move cursor stays even outside the frame.
    if (!Dragging && !InFrame(LastMouse)) return false;
    ::SetCursor(MoveCursor);
    return true;
}

// Tells the dialog that a value field has been changed, in the form of the response
// WMChildResponse expects. Items that are missing or of another kind are passed over.
void TNVShadowDialog::Commit(int item) {
    ItemDataInfo* it = GetItem(item);
    if (!it || it->kind != NV_ITEM_VALUE) return;
    // Only a changed number is taken: what is no number stays for OK to refuse.
    std::string text = GetItemText(it->controlId);
    if (text == it->shown || !CheckLegalFloat(text.c_str())) return;
    // Responses count value fields only. For a combo, a value, a combo and a value, the last one
    // has index 1. The item itself is a value field, so the count ends on it.
    int indexInClass = -1;
    for (int i = 0, n = 0; i <= item; ++i)
        if (GetItem(i)->kind == NV_ITEM_VALUE) indexInClass = n++;
    SendMessage(NV_WM_CHILDRESPONSE, static_cast<WPARAM>(indexInClass), NV_ID_VALUE);
    KeepShown(item);
}

void TNVShadowDialog::EvCommand(UINT id, HWND control, UINT notifyCode) {
    for (int i = 0; i < GetItemCount(); ++i) {
        const ItemDataInfo* it = GetItem(i);
        if (it->kind != NV_ITEM_VALUE || it->controlId != static_cast<int>(id)) continue;
        if (notifyCode == EN_KILLFOCUS && Ready) Commit(i);
        return;  // a value is taken when the field is left, not at every key
    }
    // The generic handling runs first, so a combo's new choice can be read when the checks below
    // use it. Until Ready, the checks are left out.
    TNVGenericDialog::EvCommand(id, control, notifyCode);
    if (!Ready) return;
    if (id == TYPE_COMBO) CheckRelief(notifyCode);
    else if (id == COLOUR_COMBO) CheckColor(notifyCode);
}

void TNVShadowDialog::Ok() {
    // Pressing Enter can bring up OK without the focus leaving the field, so no EN_KILLFOCUS has
    // committed it; that is done here before the values are tested.
    HWND focus = ::GetFocus();
    for (int i = 0; i < GetItemCount(); ++i)
        if (GetItem(i)->kind == NV_ITEM_VALUE && focus && focus == GetItemHandle(GetItem(i)->controlId)) Commit(i);
    if (ProcessOkValue() && ValuesTaken()) CloseWindow(IDOK);
}

// Looks at the first n value fields only. If one of them has the focus, its text is selected so
// that typing replaces it.
void TNVShadowDialog::SelectFocusedField(int n) {
    HWND focus = ::GetFocus();
    for (int i = 0, seen = 0; i < GetItemCount() && seen < n; ++i) {
        const ItemDataInfo* it = GetItem(i);
        if (it->kind != NV_ITEM_VALUE) continue;
        ++seen;
        if (focus && focus == GetItemHandle(it->controlId)) {
            ::SendMessageA(focus, EM_SETSEL, 0, kSelectAll);
            return;
        }
    }
}

LRESULT TNVShadowDialog::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_LBUTTONDOWN:
        EvLButtonDown(POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)});
        return TRUE;
    case WM_MOUSEMOVE:
        LastMouse = POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
        return TRUE;
    case WM_SETCURSOR:
        // The window under the cursor comes in wp: only the dialog's own surface gets the move
        // cursor, while its controls keep theirs.
        if (reinterpret_cast<HWND>(wp) == Handle && EvSetCursor()) {
            HandledReturnsValue = true;
            return TRUE;
        }
        return FALSE;
    default: return TNVGenericDialog::WindowProc(msg, wp, lp);
    }
}

// OffsetRgn moves by a distance, not to a position, so each placing has to be undone before the
// next or the moves add up. The offsets are remembered for that: a region moved by 60, 70 goes
// back by -60, -70. Undoing twice does no harm, as the second move is by 0.
void TNVShadowDialog::PlaceRegions(bool place, double dx, double dy) {
    if (!place) {
        ::OffsetRgn(ObjectRgn, -Placed.x, -Placed.y);
        ::OffsetRgn(ShadowRgn, -ShadowPlaced.x, -ShadowPlaced.y);
        Placed = ShadowPlaced = POINT{0, 0};
        return;
    }
    Placed = PreviewPoint(0, 0);
    ShadowPlaced = PreviewPoint(dx, dy);
    ::OffsetRgn(ObjectRgn, Placed.x, Placed.y);
    ::OffsetRgn(ShadowRgn, ShadowPlaced.x, ShadowPlaced.y);
}

// Runs its own message loop until the capture is lost, NVNextDragMessage returns false or a mouse
// move comes without the left button. Each move is passed on in dialog coordinates with the state
// of Shift, and the preview is redrawn after it.
void TNVShadowDialog::DragLoop(const std::function<void(POINT, bool)>& move) {
    Dragging = true;
    ::SetCapture(Handle);
    for (MSG m; ::GetCapture() == Handle && NVNextDragMessage(&m);) {  // a window that came up ends it
        ::TranslateMessage(&m);
        ::DispatchMessageA(&m);
        // Other messages have been dispatched by now and need nothing more here.
        if (m.message != WM_MOUSEMOVE || (m.hwnd != Handle && !::IsChild(Handle, m.hwnd))) continue;
        if (!(m.wParam & MK_LBUTTON)) break;
        POINT cursor{GET_X_LPARAM(m.lParam), GET_Y_LPARAM(m.lParam)};
        if (m.hwnd != Handle) ::MapWindowPoints(m.hwnd, Handle, &cursor, 1);
        move(cursor, (m.wParam & MK_SHIFT) || ::GetKeyState(VK_SHIFT) < 0);
        Redraw();
    }
    // Released only if it is still held here; otherwise it would be taken from the window that now
    // has it.
    if (::GetCapture() == Handle) ::ReleaseCapture();
    Dragging = false;
}

void TNVShadowDialog::DragLetter(POINT start, POINT cursor, double startX, double startY, const RECT& box) {
    nvshadow::Pixel p{cursor.x, cursor.y};
    // The cursor is limited before it is used, so that the letter's box stays in the frame.
    nvshadow::KeepInView({Frame.left, Frame.top, Frame.right, Frame.bottom}, {start.x, start.y}, &p,
                         {box.left, box.top, box.right, box.bottom});
    LetterX = startX + (p.x - start.x) / PreviewScale;
    // Screen y grows downwards and the drawing's upwards, hence the minus. Both positions count
    // from the start of the drag, so errors do not add up over its moves.
    LetterY = startY - (p.y - start.y) / PreviewScale;
}

// ---- drop and block ------------------------------------------------------------------------------------

TNVOffsetShadowDialog::TNVOffsetShadowDialog(TWindow* parent, int resourceId, double selHeight, double selWidth,
                                             ItemDataInfo* items, short count, short unitSwitch, double letterScale,
                                             int objectColour, TModule* module)
    : TNVShadowDialog(parent, resourceId, selHeight, selWidth, items, count, letterScale, objectColour, module),
      UnitChoice(unitSwitch ? 1 : 0) {}

// The angle is left out because it is no length, and the selection's height and width because they
// show in drawing units under either choice.
bool TNVOffsetShadowDialog::PercentItem(int item) const {
    return item == ITEM_SIZE || item == ITEM_DX || item == ITEM_DY || item == ITEM_DISTANCE || item == ITEM_SECOND;
}

// The counterpart of Unshown. The fields hold shown numbers, so code that needs a length in
// drawing units goes through Length and SetLength.
double TNVOffsetShadowDialog::Shown(double length) const {
    return UnitChoice ? length : nvshadow::ToPercent(length, nvshadow::PercentBase(SelHeight, SelWidth), UnitFactor);
}
double TNVOffsetShadowDialog::Unshown(double value) const {
    return UnitChoice ? value : nvshadow::FromPercent(value, nvshadow::PercentBase(SelHeight, SelWidth), UnitFactor);
}

short TNVOffsetShadowDialog::ReliefType() {
    short t = 0;
    GetItemCurrData(ITEM_TYPE, &t, sizeof t);
    return t;
}

// The first two types take no size: theirs is set to 0 and the field disabled. From choice 2 on,
// the user can enter one.
void TNVOffsetShadowDialog::ReliefSizeRule(short type) {
    if (type < 2) SetItemValue(ITEM_SIZE, 0);
    EnableItem(ITEM_SIZE, type >= 2);
}

bool TNVOffsetShadowDialog::ValuesTaken() {
    // A disabled field is not tested, since the user could not correct it. The first negative size
    // is refused and keeps the dialog open.
    for (int item : {ITEM_SIZE, ITEM_SECOND})
        if (::IsWindowEnabled(GetItemHandle(GetItem(item)->controlId)) && ItemValue(item) < 0)
            return RefuseItem(item, NV_MSG_INVALID_SIZE);
    return true;
}

double TNVOffsetShadowDialog::Length(int item) { return Unshown(ItemValue(item)); }
void TNVOffsetShadowDialog::SetLength(int item, double length) { SetItemValue(item, Shown(length)); }

void TNVOffsetShadowDialog::ShowUnit(short unit) {
    std::vector<double> lengths;
    // All lengths are read while UnitChoice still names the old unit. After the change, a field
    // showing 50 percent would be read as a length of 50.
    for (int i = 0; i < GetItemCount(); ++i) lengths.push_back(PercentItem(i) ? Length(i) : 0);
    UnitChoice = unit;
    for (int i = 0; i < GetItemCount(); ++i) {
        if (!PercentItem(i)) continue;
        GetItem(i)->label = UnitChoice ? "" : "%";
        SetLength(i, lengths[static_cast<size_t>(i)]);
    }
}

void TNVOffsetShadowDialog::SetupWindow() {
    // The record's lengths come in drawing units: with the percent unit they show in percent.
    for (int i = 0; i < GetItemCount(); ++i)
        if (PercentItem(i) && !UnitChoice) {
            GetItem(i)->value = Shown(GetItem(i)->value);
            GetItem(i)->label = "%";
        }
    TNVShadowDialog::SetupWindow();
    // The colour item holds the combo's place, which is turned back into a colour index for
    // drawing.
    ShadowColour = NVShadowColourOfChoice(static_cast<int>(GetItem(ITEM_COLOUR)->value), ColourCount);
}

void TNVOffsetShadowDialog::CheckEnability() {
    if (!Ready) return;
    // Only a real change of unit rewrites the fields; converting at every call would round the
    // lengths again and again.
    short unit = 1;
    GetItemCurrData(ITEM_UNIT, &unit, sizeof unit);
    if (unit != UnitChoice) ShowUnit(unit);
}

void TNVOffsetShadowDialog::PolarFromOffset() {
    // Length takes percent out first, because the angle and distance have to come from true
    // lengths. The letter's position cancels out of the distance.
    const double dx = Length(ITEM_DX), dy = Length(ITEM_DY);
    SetLength(ITEM_DISTANCE, Distance(LetterX, LetterY, LetterX + dx, LetterY + dy));
    SetItemValue(ITEM_ANGLE, RadToDegree(nvshadow::TurnInto(FindAngle(0, 0, dx, dy))));
}

void TNVOffsetShadowDialog::OffsetFromPolar() {
    double s = 0, c = 0;
    // A distance of 10 at 30 degrees gives an offset of about 8.66 across and 5 up.
    GetSinCos(DegreeToRad(ItemValue(ITEM_ANGLE)), &s, &c);
    const double distance = Length(ITEM_DISTANCE);
    SetLength(ITEM_DX, distance * c);
    SetLength(ITEM_DY, distance * s);
}

LRESULT TNVOffsetShadowDialog::WMChildResponse(WPARAM indexInClass, LPARAM controlClass) {
    LRESULT result = TNVGenericDialog::WMChildResponse(indexInClass, controlClass);
    if (controlClass != NV_ID_VALUE) return result;
    // Indices 1 and 2 are the offset, 3 and 4 the angle and distance. Whichever pair is edited,
    // the other follows, so the two never describe different shadows.
    switch (indexInClass) {
    case 1:
    case 2: PolarFromOffset(); Redraw(); break;
    case 3:
    case 4: OffsetFromPolar(); Redraw(); break;
    default: break;
    }
    SelectFocusedField(SelectFields);
    return result;
}

void TNVOffsetShadowDialog::DragShadow(POINT start, POINT cursor, bool shift, double startDx, double startDy) {
    // At a scale of 2 pixels per unit, a move of 20 pixels right and 10 down adds 10 to dx and
    // takes 5 from dy.
    double dx = startDx + (cursor.x - start.x) / PreviewScale, dy = startDy - (cursor.y - start.y) / PreviewScale;
    double angle = RadToDegree(nvshadow::TurnInto(FindAngle(LetterX, LetterY, LetterX + dx, LetterY + dy)));
    // With Shift, the angle is first brought to one of eight directions, and the offset is then
    // fitted to that sector.
    if (shift) {
        short sector = 0;
        nvshadow::EightAngle(&angle, &sector);
        nvshadow::ShiftEqualise(sector, &dx, &dy);
    }
    SetLength(ITEM_DX, dx);
    SetLength(ITEM_DY, dy);
    SetItemValue(ITEM_ANGLE, angle);
    // Computed last, from the offset as Shift has left it, so that all four fields agree.
    SetLength(ITEM_DISTANCE, std::hypot(dx, dy));
}
