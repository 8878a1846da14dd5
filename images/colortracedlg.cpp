// The colour-trace dialog (template IDD_COLOR_TRACE) and its parameter callback.
//
// The work image is the source until the first reduction, then the latest reduction, which lives in
// the caller's slot. Each change first takes a one-level undo snapshot; the undo button swaps the
// current state with it. The view shows the work image fitted, zoomed or panned; the tool strip
// beside it picks the pixel tool (fill, magic wand, pencil) or a view command (fit, zoom, previous
// view, pan).
#include "images/colortracedlg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/common/drawdb.h"
#include "engine/common/genericdlg.h"
#include "engine/common/imagerec.h"
#include "engine/common/messages.h"
#include "engine/common/nvscrollbar.h"
#include "engine/common/resmodule.h"
#include "engine/common/screen.h"
#include "engine/editing/editing.h"
#include "engine/resources/resids.h"
#include "framework/stacking.h"
#include "images/changecolor.h"
#include "images/hsv.h"
#include "images/vinyllib.h"
#include "palettes/colorbars.h"

short NVFlagsToBarStatus(short flags) {
    if (flags & CT_SELECTED) return 1;
    if (flags & CT_SHOWN) return 2;
    return 3;
}

short NVBarStatusToFlags(short status, bool active) {
    const short f = status == 1 ? 3 : status == 2 ? 2 : 0;
    return static_cast<short>(f + (active ? CT_ACTIVE : 0));
}

namespace {

enum : int {
    ID_COUNT = 100,
    ID_VINYL = 400,
    ID_UNDO = 500,
    ID_VENDORS = 703,
    ID_LINES = 704,
    ID_TOLERANCE = 800,
    ID_VSCROLL = 801,
    ID_HSCROLL = 802,
    ID_BAR = 1100,
    ID_VIEW = 1101,
    ID_TOOLS = 1102,
    ID_ACTION = 1103,
    ID_POINTER = 1104,
    ID_COUNT_MENU = 1105,
    ID_TOL_TEXT = 1106,
    ID_BAR_PLACE = 1107,
    ID_PRESET_FIRST = 1500,
    ID_RESET = 1513,
    ID_PENCIL_SIZES = 300,
};
enum : int { TOOL_FILL, TOOL_WAND, TOOL_PENCIL, TOOL_FIT, TOOL_ZOOM, TOOL_PREVIOUS, TOOL_PAN, TOOL_NONE };
enum : UINT_PTR { TIMER_ACTION = 1, TIMER_WAND = 2 };
enum : int { ITEM_VINYL = 2, ITEM_REDUCTION = 3 };

const char* const kToolNames[8] = {"Fill", "Wand", "Pencil", "Fit", "Zoom", "Back", "Pan", ""};

double GetScale(double x) {
    if (!(x > 0)) return 1;
    double s = 1;
    while (s * 2 <= x) s *= 2;
    while (s > x) s /= 2;
    return s;
}
int CT_GetPixelWidth(double scale) { return scale <= 1 ? 1 : static_cast<int>(std::ceil(scale)); }

// Draws part of an image (bitmap coordinates, row 0 at the top) stretched into a screen rectangle.
void DrawImagePart(HDC dc, const tagNewImageRecord* image, const RECT& src, const RECT& dst) {
    if (!image || !image->dib) return;
    auto* base = static_cast<uint8_t*>(::GlobalLock(image->dib));
    if (!base) return;
    auto* bmi = reinterpret_cast<BITMAPINFO*>(base);
    const BITMAPINFOHEADER& h = bmi->bmiHeader;
    const int colours = h.biBitCount <= 8 ? (h.biClrUsed ? static_cast<int>(h.biClrUsed) : 1 << h.biBitCount) : 0;
    const uint8_t* bits = base + h.biSize + colours * sizeof(RGBQUAD);
    const int height = std::abs(h.biHeight);
    ::SetStretchBltMode(dc, COLORONCOLOR);
    ::StretchDIBits(dc, dst.left, dst.top, dst.right - dst.left, dst.bottom - dst.top, src.left, height - src.bottom,
                    src.right - src.left, src.bottom - src.top, bits, bmi, DIB_RGB_COLORS, SRCCOPY);
    ::GlobalUnlock(image->dib);
}

class TNVColorTraceDialog : public TNVGenericDialog {
public:
    TNVColorTraceDialog(TWindow* parent, tagNewImageRecord* source, const RECT* bound, tagNewImageRecord** slot,
                        short* flags, short* count, short* slider, int32_t* vendor, short unit, int decimals,
                        ItemDataInfo* items, short itemCount)
        : TNVGenericDialog(parent, IDD_COLOR_TRACE, unit, decimals, items, itemCount, GetResModule()),
          Source(source), Slot(slot), CallerCount(count), CallerFlags(flags), Slider(slider), VendorOut(vendor),
          Vendor(*vendor), Unit(unit), Decimals(decimals) {
        *Slot = nullptr;
        Work = source;
        InitRect = CurRect = IM_BoundToRect(bound);
        for (int i = 0; i < 14; ++i) {
            char t[16] = "";
            ::LoadStringA(GetResHInstance(), 22550 + i, t, sizeof t);
            Presets[i] = t;
        }
        Tolerance = new TNVScrollBar(this, ID_TOLERANCE);
        VScroll = new TNVScrollBar(this, ID_VSCROLL);
        HScroll = new TNVScrollBar(this, ID_HSCROLL);
        VScroll->ChildIndex = 1, HScroll->ChildIndex = 2;
        Bar = new NV_MULDLGColorBar(this, ID_BAR, 6, 282, 17, 0, nullptr, 1, 0, 18, 18, 30, 1, GetResModule());
    }
    ~TNVColorTraceDialog() override {
        KillTimer(TIMER_ACTION);
        KillTimer(TIMER_WAND);
        MO_FreeMagicWandRLRegion(&WandRows, WandFirst, WandLast);
        DisposeImageRecord(UndoImage);
        delete Bar;
        delete Tolerance;
        delete VScroll;
        delete HScroll;
    }

    // For the tests: the state a user sees.
    int ColourCount() const { return Bar->GetCount(); }
    const tagNewImageRecord* WorkImage() const { return Work; }
    int CurrentTool() const { return Tool; }
    int ActivePosition() const { return Active; }
    double ViewScale() const { return Scale; }

protected:
    void SetupWindow() override;
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;
    void EvCommand(UINT id, HWND control, UINT code) override;
    LRESULT WMChildResponse(WPARAM index, LPARAM controlClass) override;
    void CheckEnability() override;
    void Ok() override;
    void CmCancel() override;
    void Paint(HDC dc, bool erase, const TRect& rect) override;

private:
    // ---- colour bar ----
    void RefreshEntireColorBar() {
        Bar->clearColors();
        Entries.clear();
        if (N > 0) {
            Entries.resize(N);
            for (int i = 0; i < N; ++i) {
                tagColorInfo& e = Entries[i];
                e.color = Palette[i].rgbRed | Palette[i].rgbGreen << 8 | Palette[i].rgbBlue << 16 | NV_PALETTE_RELATIVE;
                e.colorIndex = Index[i];
                e.status = NVFlagsToBarStatus(Flags[i]);
                if (Flags[i] & CT_ACTIVE) Active = i;
                std::snprintf(e.name, sizeof e.name, "%d, %d, %d", Palette[i].rgbRed, Palette[i].rgbGreen, Palette[i].rgbBlue);
            }
            Bar->refreshColors(Entries.data(), N);
        }
        BarOffset = 0;
        if (Active >= N) Active = N - 1;
        RedrawPointer();
        CheckEnability();
    }
    void GetEntireColorBar() {
        const int n = Bar->GetCount();
        const tagColorInfo* e = Bar->GetEntries();
        N = static_cast<short>(n);
        for (int i = 0; i < n; ++i) {
            const COLORREF c = e[i].color;
            Palette[i] = RGBQUAD{GetBValue(c), GetGValue(c), GetRValue(c), 0};
            Index[i] = static_cast<short>(e[i].colorIndex);
            Flags[i] = NVBarStatusToFlags(e[i].status, i == Active);
        }
    }

    // ---- reduction ----
    void Reduce(int wanted) {
        ClearWand();
        if (wanted == (Reduced ? Bar->GetCount() : 0)) return;
        UpdateUndoImage(false);
        short method = 0;
        GetItemCurrData(ITEM_REDUCTION, &method, sizeof method);
        short n = static_cast<short>(std::clamp(wanted, 1, 256));
        CT_PosterizePreview(method, Source, &InitRect, &n, Palette, Flags, Index, Slot);
        if (!*Slot) {
            ShowAnyMessage(IDS_TRACE_MEMORY, Handle);
            ResetDialog();
            return;
        }
        N = n;
        Fresh = true;
        Work = *Slot;
        CurRect = Work->rect;
        CountPending = true;
        CT_UpdateVisibility(Work, Palette, Flags, Index, N);
        Active = 0;
        RefreshImage();
        RefreshEntireColorBar();
    }
    void ApplyCountText() {
        if (!CountPending) return;
        const int n = std::atoi(Accepted.c_str());
        CountPending = false;
        if (n > 0) Reduce(n);
    }
    void ResetDialog() {
        DisposeImageRecord(UndoImage);
        UndoImage = nullptr;
        UndoRect = CurRect, UndoTool = Tool, UndoMode = 1;
        Work = Source;
        SetItemText(ID_COUNT, "");
        Accepted.clear();
        Bar->clearColors();
        Entries.clear();
        Reduced = false, UndoNoReduction = false;
        CurRect = InitRect;
        RefreshImage();
        Tool = PrevTool = TOOL_FIT;
        CheckEnability();
        EnableControl(IDOK, false);
    }
    void ResetCount() {
        SetItemText(ID_COUNT, "");
        Accepted.clear();
        if (Reduced) {
            UpdateUndoImage(false);
            Bar->clearColors();
            Entries.clear();
            Reduced = false;
            Work = Source;
            CurRect = InitRect;
            RefreshImage();
        }
        Tool = PrevTool = TOOL_FIT;
        CheckEnability();
    }

    // ---- undo ----
    void UpdateUndoImage(bool pixelEdit) {
        if (!pixelEdit || Fresh) {
            DisposeImageRecord(UndoImage);
            UndoImage = nullptr;
        }
        UndoRect = CurRect, UndoTool = Tool, UndoMode = 1;
        SetUndoText();
        if (!*Slot) {
            UndoNoReduction = true;
            return;
        }
        UndoNoReduction = false;
        GetEntireColorBar();
        std::memcpy(UndoPalette, Palette, sizeof Palette);
        std::memcpy(UndoFlags, Flags, sizeof Flags);
        std::memcpy(UndoIndex, Index, sizeof Index);
        UndoN = N;
        if (pixelEdit) {
            if (Fresh || !UndoImage) {
                Fresh = false;
                DisposeImageRecord(UndoImage);
                UndoImage = IM_CopyImgRecord(Work);
            } else {
                CT_ImageCopy(Work, UndoImage, &CurRect);
            }
        } else {
            UndoImage = *Slot;
            *Slot = nullptr;
        }
    }
    void UndoImageCmd() {
        ClearWand();
        if (!UndoImage && !UndoNoReduction) return;
        const RECT keptRect = CurRect;
        const int keptTool = Tool;
        RGBQUAD kp[256];
        short kf[256], ki[256], kn = 0;
        if (*Slot) {
            GetEntireColorBar();
            std::memcpy(kp, Palette, sizeof kp), std::memcpy(kf, Flags, sizeof kf), std::memcpy(ki, Index, sizeof ki);
            kn = N;
        }
        if (!UndoNoReduction) {
            std::memcpy(Palette, UndoPalette, sizeof Palette), std::memcpy(Flags, UndoFlags, sizeof Flags);
            std::memcpy(Index, UndoIndex, sizeof Index);
            N = UndoN;
        }
        CurRect = UndoRect;
        tagNewImageRecord* taken = *Slot;
        *Slot = nullptr;
        if (UndoNoReduction) {
            UndoNoReduction = false;
            Reduced = false, CountPending = false;
            Work = Source;
            Bar->clearColors();
            Entries.clear();
            Tool = PrevTool = TOOL_FIT;
            SetItemText(ID_COUNT, "");
            Accepted.clear();
            RefreshImage();
        } else {
            Reduced = true, CountPending = true, KeepTool = true;
            Tool = UndoTool;
            PrevTool = (Tool == TOOL_ZOOM || Tool == TOOL_PAN) ? TOOL_FILL : Tool;
            *Slot = UndoImage;
            Work = *Slot;
            UndoImage = nullptr;
            RefreshImage();
        }
        UndoRect = keptRect, UndoTool = keptTool;
        if (taken) {
            UndoImage = taken;
            std::memcpy(UndoPalette, kp, sizeof kp), std::memcpy(UndoFlags, kf, sizeof kf), std::memcpy(UndoIndex, ki, sizeof ki);
            UndoN = kn;
        } else {
            UndoNoReduction = true;
        }
        Fresh = false;
        if (Reduced) RefreshEntireColorBar();
        else CheckEnability();
        UndoMode = !UndoMode;
        SetUndoText();
    }
    void SetUndoText() {
        char t[32] = "";
        ::LoadStringA(GetResHInstance(), UndoMode ? 22570 : 22571, t, sizeof t);
        SetItemText(ID_UNDO, t);
    }

    // ---- colour changes ----
    bool RunChangeColour(tagColorInfo* colours, short n, RGBQUAD* chosen) {
        const COLORREF start = Active >= 0 ? Bar->getColor(Active) : (n > 0 ? colours[0].color : 0);
        return DoChangeColorParam(Handle, colours, n, chosen, start, Unit, Decimals) == 1;
    }
    void AfterChange() {
        CT_UpdateVisibility(Work, Palette, Flags, Index, N);
        RefreshImage();
        RefreshEntireColorBar();
    }
    void EditOneColour(int position) {
        const bool wasSelected = Bar->isSelected(position) != 0;
        tagColorInfo one{};
        Bar->getColor(position, one);
        ClearWand();
        RGBQUAD chosen{};
        if (RunChangeColour(&one, 1, &chosen)) {
            UpdateUndoImage(true);
            Bar->setColorSelected(position, chosen);
            GetEntireColorBar();
            CT_ChangeOneColor(Work, static_cast<short>(one.colorIndex), chosen);
            AfterChange();
        } else {
            Bar->setSelect(position, wasSelected ? 0 : 1);
        }
    }
    void MergeWithDialog() {
        if (!Bar->isAnyColorSelected()) return;
        std::vector<tagColorInfo> picked(Bar->getNumOfSelected());
        Bar->getSelectedColors(picked.data());
        for (tagColorInfo& c : picked) c.status = 2;
        RGBQUAD chosen{};
        if (!RunChangeColour(picked.data(), static_cast<short>(picked.size()), &chosen)) return;
        UpdateUndoImage(true);
        GetEntireColorBar();
        CT_MergeColor(Work, &N, Palette, Flags, Index, chosen);
        AfterChange();
    }
    void MergeIntoActive() {
        GetEntireColorBar();
        if ((N < 2 || !Bar->isAnyColorSelected()) && !WandShown) {
            ClearWand();
            return;
        }
        UpdateUndoImage(true);
        const int a = std::max(0, Active);
        if (WandShown) {
            MO_FillMagicWandRLRegion(Work, WandRows, WandFirst, WandLast, Index[a]);
            ClearWand();
        } else {
            // The active colour takes the others: it is selected too, and first, so the merge keeps it.
            const RGBQUAD keep = Palette[a];
            std::rotate(Palette, Palette + a, Palette + a + 1);
            std::rotate(Flags, Flags + a, Flags + a + 1);
            std::rotate(Index, Index + a, Index + a + 1);
            Flags[0] |= CT_SELECTED;
            CT_MergeColor(Work, &N, Palette, Flags, Index, keep);
            Active = 0;
            CT_UpdateVisibility(Work, Palette, Flags, Index, N);
        }
        RefreshImage();
        RefreshEntireColorBar();
    }
    void DeleteSelected() {
        ClearWand();
        if (!Bar->isAnyColorSelected()) return;
        GetEntireColorBar();
        if (N <= 0) return;
        UpdateUndoImage(false);
        Work = UndoImage;
        CT_RecoverVisibility(Work, Palette, Index, N);
        short method = 0;
        GetItemCurrData(ITEM_REDUCTION, &method, sizeof method);
        tagNewImageRecord* made = nullptr;
        CT_DeleteColor(method, Work, &N, Palette, Flags, Index, &made);
        Fresh = true;
        CT_UpdateVisibility(UndoImage, UndoPalette, UndoFlags, UndoIndex, UndoN);
        if (!made) {
            // Nothing could be deleted: the reduction stays as it was, and so does the undo state.
            *Slot = UndoImage;
            UndoImage = nullptr;
            Work = *Slot;
            std::memcpy(Palette, UndoPalette, sizeof Palette), std::memcpy(Flags, UndoFlags, sizeof Flags);
            std::memcpy(Index, UndoIndex, sizeof Index);
            N = UndoN;
            UndoNoReduction = false;
            RefreshImage();
            RefreshEntireColorBar();
            return;
        }
        *Slot = made;
        Work = made;
        Active = 0;
        CT_UpdateVisibility(made, Palette, Flags, Index, N);
        RefreshImage();
        RefreshEntireColorBar();
    }

    // ---- view ----
    void InitScale(bool asPrevious) {
        if (!asPrevious) SavePrevious();
        ImgW = std::max<LONG>(1, CurRect.right - CurRect.left);
        ImgH = std::max<LONG>(1, CurRect.bottom - CurRect.top);
        const int vw = View.right - View.left, vh = View.bottom - View.top;
        Scale = GetScale(std::min(static_cast<double>(vw) / ImgW, static_cast<double>(vh) / ImgH));
        Origin.x = View.left + static_cast<int>(vw / 2 - ImgW * Scale * 0.5);
        Origin.y = View.top + static_cast<int>(vh / 2 - ImgH * Scale * 0.5);
        ImageRectFromOrigin();
        if (asPrevious) SavePrevious();
        UpdateScrollInfo();
    }
    void SavePrevious() { PrevOrigin = Origin, PrevImageRect = ImageRect, PrevScale = Scale; }
    void ImageRectFromOrigin() {
        ImageRect = RECT{Origin.x, Origin.y, static_cast<LONG>(Origin.x + ImgW * Scale), static_cast<LONG>(Origin.y + ImgH * Scale)};
    }
    void UpdateScrollInfo() {
        const int w = ImageRect.right - ImageRect.left, h = ImageRect.bottom - ImageRect.top;
        const int vw = View.right - View.left, vh = View.bottom - View.top;
        HScroll->SetRange(0, std::max(1, w));
        HScroll->SetPosition(std::clamp<int>((View.left + vw / 2) - Origin.x, 0, std::max(1, w)));
        HScroll->PageStep = std::clamp(vw / 2, 1, std::max(1, w)), HScroll->LineStep = std::clamp(vw / 10, 1, std::max(1, w));
        VScroll->SetRange(0, std::max(1, h));
        VScroll->SetPosition(std::clamp<int>((View.top + vh / 2) - Origin.y, 0, std::max(1, h)));
        VScroll->PageStep = std::clamp(vh / 2, 1, std::max(1, h)), VScroll->LineStep = std::clamp(vh / 10, 1, std::max(1, h));
    }
    void RefreshImage() {
        ImgW = std::max<LONG>(1, CurRect.right - CurRect.left);
        ImgH = std::max<LONG>(1, CurRect.bottom - CurRect.top);
        ImageRectFromOrigin();
        BarOffset = 0;
        HDC dc = ::GetDC(Handle);
        EraseView(dc);
        DisplayTemplate(dc);
        ::ReleaseDC(Handle, dc);
    }
    void EraseView(HDC dc) {
        RECT r = View;
        --r.left, --r.top, ++r.right, ++r.bottom;
        HBRUSH b = ::CreateSolidBrush(::GetSysColor(COLOR_BTNFACE));
        ::FillRect(dc, &r, b);
        ::DeleteObject(b);
    }
    void DisplayTemplate(HDC dc) {
        HRGN clip = ::CreateRectRgnIndirect(&View);
        ::SelectClipRgn(dc, clip);
        RECT src = CurRect, dst = ImageRect;
        if (Scale >= 1) {
            // Only the part under the view, so that screen coordinates stay small.
            const int c0 = std::max(0, static_cast<int>((View.left - ImageRect.left) / Scale) - 1);
            const int r0 = std::max(0, static_cast<int>((View.top - ImageRect.top) / Scale) - 1);
            const int c1 = std::min<int>(ImgW, static_cast<int>((View.right - ImageRect.left) / Scale) + 2);
            const int r1 = std::min<int>(ImgH, static_cast<int>((View.bottom - ImageRect.top) / Scale) + 2);
            if (c1 > c0 && r1 > r0) {
                src = RECT{CurRect.left + c0, CurRect.top + r0, CurRect.left + c1, CurRect.top + r1};
                dst = RECT{static_cast<LONG>(ImageRect.left + c0 * Scale), static_cast<LONG>(ImageRect.top + r0 * Scale),
                           static_cast<LONG>(ImageRect.left + c1 * Scale), static_cast<LONG>(ImageRect.top + r1 * Scale)};
                DrawImagePart(dc, Work, src, dst);
            }
        } else {
            DrawImagePart(dc, Work, src, dst);
        }
        RECT f = ImageRect;
        --f.left, --f.top, ++f.right, ++f.bottom;
        ::FrameRect(dc, &f, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
        ::SelectClipRgn(dc, nullptr);
        ::DeleteObject(clip);
        RECT v = View;
        ++v.right, ++v.bottom;
        ::FrameRect(dc, &v, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
        if (WandShown) DrawWand(dc);
    }
    // Bitmap pixel under a client point; false outside the image.
    bool BitmapCoord(POINT p, int* column, int* row) const {
        const double w = ImageRect.right - ImageRect.left, h = ImageRect.bottom - ImageRect.top;
        if (w <= 0 || h <= 0) return false;
        double c = ImgW * (p.x - ImageRect.left) / w, r = ImgH * (p.y - ImageRect.top) / h;
        *column = CurRect.left + (c < 0 && c > -1 ? -1 : static_cast<int>(c));
        *row = CurRect.top + (r < 0 && r > -1 ? -1 : static_cast<int>(r));
        return *column >= CurRect.left && *column < CurRect.right && *row >= CurRect.top && *row < CurRect.bottom;
    }
    bool ViewCoord(int column, int row, POINT* p) const {
        if (column < CurRect.left || column >= CurRect.right || row < CurRect.top || row >= CurRect.bottom) return false;
        p->x = ImageRect.left + static_cast<LONG>((ImageRect.right - ImageRect.left) * double(column - CurRect.left) / ImgW);
        p->y = ImageRect.top + static_cast<LONG>((ImageRect.bottom - ImageRect.top) * double(row - CurRect.top) / ImgH);
        return true;
    }
    void Zoom(POINT centre, double factor) {
        const double before = Scale;
        PrevOrigin = Origin, PrevImageRect = ImageRect, PrevScale = Scale;
        Scale *= factor;
        const int vh = View.bottom - View.top;
        if (ImgW * Scale < 1 || ImgH * Scale < 1) Scale = before, factor = 1;
        if (CT_GetPixelWidth(Scale) > vh / 3) Scale /= factor, factor = 1;
        if (ImgW * Scale >= 32767 || ImgH * Scale >= 32767) Scale /= factor, factor = 1;
        if (Scale < 1 && factor == 0.5) {
            Scale = GetScale(Scale);
            factor = Scale / before;
        }
        const POINT vc{(View.left + View.right) / 2, (View.top + View.bottom) / 2};
        Origin.x += static_cast<LONG>(vc.x - (centre.x - Origin.x) * factor - Origin.x);
        Origin.y += static_cast<LONG>(vc.y - (centre.y - Origin.y) * factor - Origin.y);
        ImageRectFromOrigin();
        UpdateScrollInfo();
        Redraw();
    }
    void Redraw() {
        HDC dc = ::GetDC(Handle);
        EraseView(dc);
        DisplayTemplate(dc);
        ::ReleaseDC(Handle, dc);
    }

    // ---- the strip, the action button and the pointer ----
    void HiliteCommand(HDC dc) {
        const RECT s = Tools;
        const int h = s.bottom - s.top;
        ::SetBkMode(dc, TRANSPARENT);
        HGDIOBJ oldFont = ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessage(WM_GETFONT)));
        for (int row = 0; row < 7; ++row) {
            RECT r{s.left, s.top + row * h / 8, s.right, s.top + (row + 1) * h / 8};
            const bool usable = Reduced || row >= TOOL_FIT;
            ::FillRect(dc, &r, ::GetSysColorBrush(row == Tool ? COLOR_HIGHLIGHT : COLOR_BTNFACE));
            ::SetTextColor(dc, ::GetSysColor(row == Tool ? COLOR_HIGHLIGHTTEXT : usable ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
            ::DrawTextA(dc, kToolNames[row], -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
            ::FrameRect(dc, &r, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
        }
        const RECT a = Action;
        const bool can = Reduced && Bar->GetCount() >= 2 && (Bar->isAnyColorSelected() || WandShown);
        RECT left{a.left, a.top, (a.left + a.right) / 2, a.bottom}, right{left.right, a.top, a.right, a.bottom};
        ::FillRect(dc, &a, ::GetSysColorBrush(COLOR_BTNFACE));
        ::SetTextColor(dc, ::GetSysColor(can ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
        ::DrawTextA(dc, WandShown ? "Fill" : "Merge", -1, &left, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        ::DrawTextA(dc, "Delete", -1, &right, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        ::FrameRect(dc, &left, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
        ::FrameRect(dc, &right, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
        ::SelectObject(dc, oldFont);
    }
    void HiliteCommand() {
        HDC dc = ::GetDC(Handle);
        HiliteCommand(dc);
        ::ReleaseDC(Handle, dc);
    }
    // By control identifier (EnableItem of the generic dialog takes an item's index).
    void EnableControl(int id, bool on) const { ::EnableWindow(GetItemHandle(id), on); }
    void ShowTriangle(HDC dc) {
        RECT s = PointerStrip;
        ::FillRect(dc, &s, ::GetSysColorBrush(COLOR_BTNFACE));
        HGDIOBJ old = ::SelectObject(dc, ::GetStockObject(BLACK_BRUSH));
        const int bx = PointerStrip.left + 18, by = PointerStrip.bottom - 2;
        if (Active >= 0 && Active - BarOffset >= 0 && Active - BarOffset < 15) {
            const int x = bx + 18 * (Active - BarOffset) + 4;
            POINT t[3] = {{x, by}, {x + 8, by}, {x + 4, by - 8}};
            ::Polygon(dc, t, 3);
        }
        const RECT m = CountMenu;
        const int w = m.right - m.left, h = m.bottom - m.top;
        ::FillRect(dc, &m, ::GetSysColorBrush(COLOR_BTNFACE));
        ::DrawEdge(dc, const_cast<RECT*>(&m), EDGE_RAISED, BF_RECT);
        POINT arrow[3] = {{m.left + w / 4, m.top + h / 3}, {m.right - w / 4, m.top + h / 3}, {(m.left + m.right) / 2, m.bottom - h / 3 - 1}};
        ::Polygon(dc, arrow, 3);
        ::SelectObject(dc, old);
    }
    void RedrawPointer() {
        HDC dc = ::GetDC(Handle);
        ShowTriangle(dc);
        ::ReleaseDC(Handle, dc);
    }
    void DrawTolText(HDC dc) {
        RECT r = TolText;
        ::FillRect(dc, &r, ::GetSysColorBrush(COLOR_BTNFACE));
        char t[16];
        std::snprintf(t, sizeof t, "%d %%", Tolerance->GetPosition());
        ::SetBkMode(dc, TRANSPARENT);
        HGDIOBJ oldFont = ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessage(WM_GETFONT)));
        ::DrawTextA(dc, t, -1, &r, DT_LEFT | DT_TOP | DT_SINGLELINE);
        ::SelectObject(dc, oldFont);
    }

    // ---- the magic wand ----
    void ClearWand() {
        if (!WandShown && !WandRows) return;
        const bool wasShown = WandShown;
        WandShown = false;
        KillTimer(TIMER_WAND);
        MO_FreeMagicWandRLRegion(&WandRows, WandFirst, WandLast);
        if (wasShown && Ready) {
            Redraw();
            HiliteCommand();
        }
    }
    void DrawWand(HDC dc) {
        if (!WandRows) return;
        const int step = Scale >= 1 ? 1 : static_cast<int>(1 / Scale);
        HRGN clip = ::CreateRectRgnIndirect(&View);
        ::SelectClipRgn(dc, clip);
        for (int y = WandFirst; y <= WandLast; ++y) {
            if ((y - CurRect.top) % (2 * step)) continue;
            const bool shift = ((y / (2 * step)) & 1) != (WandPhase & 1);
            for (const NVRunRecord* r = MO_RunIdxToPtr(WandRows[y]); r; r = MO_RunIdxToPtr(r->next)) {
                const int dash = 3 * step;
                for (int x = r->start; x <= r->end; ++x) {
                    if ((((x / dash) + (shift ? 1 : 0)) & 1) != 0) continue;
                    POINT a;
                    if (!ViewCoord(x, y, &a)) continue;
                    RECT px{a.x, a.y, a.x + std::max(1, static_cast<int>(Scale)), a.y + std::max(1, static_cast<int>(Scale))};
                    ::InvertRect(dc, &px);
                }
            }
        }
        ::SelectClipRgn(dc, nullptr);
        ::DeleteObject(clip);
    }

    // ---- presses ----
    void Press(UINT keys, POINT p);
    void PressTools(POINT p);
    void PressAction(POINT p);
    void PressView(UINT keys, POINT p);
    void FillTool(UINT keys, POINT p);
    void WandTool(POINT p);
    void PencilTool(POINT p);
    void PanTool(POINT p);
    // Follows the mouse until the button is let go; the number of moves, the last point in q.
    int Track(POINT p, POINT* q);
    void DrawAPoint(int column, int row, short index);
    void CountMenuPopup(POINT p);
    void ToggleVinyl();
    void FillVendors();
    void PrepareType();

    tagNewImageRecord* Source;
    tagNewImageRecord** Slot;
    short* CallerCount;
    short* CallerFlags;
    short* Slider;
    // The chosen vendor of the library (list 703): item 5 has no control of its own to keep it.
    int32_t* VendorOut;
    int32_t Vendor;
    short Unit;
    int Decimals;

    RGBQUAD Palette[256]{};
    short Flags[256]{}, Index[256]{};
    short N = 0;
    std::vector<tagColorInfo> Entries;
    int Active = -1, BarOffset = 0;

    tagNewImageRecord* Work;
    RECT CurRect, InitRect;

    tagNewImageRecord* UndoImage = nullptr;
    RECT UndoRect{};
    int UndoTool = TOOL_FIT;
    RGBQUAD UndoPalette[256]{};
    short UndoFlags[256]{}, UndoIndex[256]{};
    short UndoN = 0;
    bool UndoNoReduction = false, Fresh = false, KeepTool = false;
    int UndoMode = 1;

    int Tool = TOOL_FIT, PrevTool = TOOL_FIT, PencilSize = 1;
    bool Reduced = false, CountPending = false, DoubleSeen = false, ActionTimer = false;
    int Ticks = 0;
    std::string Accepted;
    std::string Presets[14];
    bool FixingCount = false;

    TNVScrollBar* Tolerance;
    TNVScrollBar* VScroll;
    TNVScrollBar* HScroll;
    NV_MULDLGColorBar* Bar;

    RECT View{}, Tools{}, Action{}, PointerStrip{}, CountMenu{}, TolText{}, CountEdit{};
    LONG ImgW = 1, ImgH = 1;
    POINT Origin{};
    RECT ImageRect{};
    double Scale = 1;
    POINT PrevOrigin{};
    RECT PrevImageRect{};
    double PrevScale = 1;

    int32_t* WandRows = nullptr;
    short WandFirst = 0, WandLast = 0;
    RECT WandBounds{};
    bool WandShown = false;
    int WandPhase = 0;

    VinylLibrary Vinyl;
};

void TNVColorTraceDialog::SetupWindow() {
    TNVGenericDialog::SetupWindow();
    Tolerance->Create();
    VScroll->Create();
    HScroll->Create();
    Bar->Create();
    View = GetItemRect(ID_VIEW);
    Tools = GetItemRect(ID_TOOLS);
    Action = GetItemRect(ID_ACTION);
    PointerStrip = GetItemRect(ID_POINTER);
    CountMenu = GetItemRect(ID_COUNT_MENU);
    TolText = GetItemRect(ID_TOL_TEXT);
    CountEdit = GetItemRect(ID_COUNT);
    const RECT place = GetItemRect(ID_BAR_PLACE);
    Bar->movePalette(place.left, place.top);
    ::SendDlgItemMessageA(Handle, ID_COUNT, EM_LIMITTEXT, 6, 0);
    Tolerance->SetRange(0, 100);
    Tolerance->SetPosition(std::clamp<int>(*Slider, 0, 100));
    Tolerance->LineStep = 1, Tolerance->PageStep = 10;
    InitScale(true);
    SetItemText(ID_COUNT, "");
    SetUndoText();
    // Turned on already: the library is read again.
    int32_t vinyl = 0;
    GetItemCurrData(ITEM_VINYL, &vinyl, sizeof vinyl);
    if (vinyl) ToggleVinyl();
    CheckEnability();
}

void TNVColorTraceDialog::CheckEnability() {
    if (!Bar->GetHandle()) return;
    int32_t vinyl = 0;
    GetItemCurrData(ITEM_VINYL, &vinyl, sizeof vinyl);
    if (!vinyl || Vinyl.vendors.empty()) Vendor = 0;
    EnableControl(ID_VENDORS, vinyl != 0 && !Vinyl.vendors.empty());
    EnableControl(ID_LINES, vinyl != 0 && !Vinyl.vendors.empty());
    EnableControl(ID_UNDO, UndoImage != nullptr || UndoNoReduction);
    if (CountPending) {
        EnableControl(IDOK, true);
        ::EnableWindow(Bar->GetHandle(), TRUE);
        if (KeepTool) KeepTool = false;
        else Tool = PrevTool = TOOL_FILL;
        CountPending = false;
        Reduced = true;
    }
    if (!Reduced) {
        ::EnableWindow(Bar->GetHandle(), FALSE);
        EnableControl(IDOK, false);
        if (Bar->GetCount() == 0) {
            Active = -1, BarOffset = 0;
            Tool = PrevTool = TOOL_FIT;
        }
    }
    HiliteCommand();
}

LRESULT TNVColorTraceDialog::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
    const POINT p{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
    switch (msg) {
    case WM_HSCROLL:
    case WM_VSCROLL:
        if (TNVScrollBar::Route(msg, wp, lp, {Tolerance, VScroll, HScroll})) return TRUE;
        break;
    case WM_LBUTTONDOWN: Press(static_cast<UINT>(wp), p); return TRUE;
    case WM_LBUTTONDBLCLK:
        if (::PtInRect(&Tools, p) && (p.y - Tools.top) * 8 / std::max<LONG>(1, Tools.bottom - Tools.top) == TOOL_PENCIL && Reduced) {
            // The pencil's size.
            short button = static_cast<short>(std::clamp((PencilSize - 1) / 2, 0, 3));
            ItemDataInfo item;
            SetRButtonDataInfo(&item, 4, NV_DATA_WHOLE, &button, sizeof button);
            TNVGenericDialog sizes(this, IDD_PENCIL_SIZE, Unit, Decimals, &item, 1, GetResModule());
            if (sizes.Execute() == IDOK) {
                GetItemData(&item, &button, sizeof button);
                PencilSize = 1 + 2 * std::clamp<int>(button, 0, 3);
            }
        } else if (::PtInRect(&Tools, p) && (p.y - Tools.top) * 8 / std::max<LONG>(1, Tools.bottom - Tools.top) == TOOL_PREVIOUS) {
            PostMessage(WM_LBUTTONDOWN, wp, lp);
        } else if (::PtInRect(&Action, p) && Reduced && (p.x - Action.left) * 2 / std::max<LONG>(1, Action.right - Action.left) == 0) {
            DoubleSeen = true;
        }
        return TRUE;
    case WM_TIMER:
        if (wp == TIMER_ACTION) {
            if (DoubleSeen) {
                DoubleSeen = false, Ticks = 0, ActionTimer = false;
                KillTimer(TIMER_ACTION);
                ClearWand();
                MergeWithDialog();
                HiliteCommand();
            } else if (Ticks < 7) {
                ++Ticks;
            } else {
                KillTimer(TIMER_ACTION);
                ActionTimer = false, Ticks = 0;
                MergeIntoActive();
                HiliteCommand();
            }
            return TRUE;
        }
        if (wp == TIMER_WAND) {
            HDC dc = ::GetDC(Handle);
            DrawWand(dc);
            ++WandPhase;
            DrawWand(dc);
            ::ReleaseDC(Handle, dc);
            return TRUE;
        }
        break;
    case WM_SETCURSOR:
        if (reinterpret_cast<HWND>(wp) == Handle) {
            POINT c;
            ::GetCursorPos(&c);
            ::ScreenToClient(Handle, &c);
            LPCSTR cursor = IDC_ARROW;
            if (::PtInRect(&View, c))
                cursor = Tool == TOOL_FILL ? IDC_CROSS : Tool == TOOL_WAND ? IDC_UPARROW : Tool == TOOL_PENCIL ? IDC_CROSS
                         : Tool == TOOL_ZOOM ? IDC_SIZEALL : Tool == TOOL_PAN ? IDC_HAND : IDC_ARROW;
            ::SetCursor(::LoadCursorA(nullptr, cursor));
            ::SetWindowLongPtrA(Handle, DWLP_MSGRESULT, TRUE);
            return TRUE;
        }
        break;
    case NV_CB_SCROLLED:
        if (static_cast<int>(wp) + 1 != BarOffset) {
            BarOffset = static_cast<int>(wp) + 1;
            RedrawPointer();
        }
        return TRUE;
    case NV_CB_PAINTED: return TRUE;
    case NV_CB_STATUS: {
        const int low = LOWORD(lp), high = static_cast<short>(HIWORD(lp));
        if (low) {
            GetEntireColorBar();
            if (N >= 2) {
                CT_UpdateVisibility(Work, Palette, Flags, Index, N);
                Redraw();
            }
        } else if (high >= 0) {
            EditOneColour(high);
        } else {
            GetEntireColorBar();
        }
        HiliteCommand();
        return TRUE;
    }
    default: break;
    }
    return TNVGenericDialog::WindowProc(msg, wp, lp);
}

void TNVColorTraceDialog::Paint(HDC dc, bool, const TRect&) {
    HiliteCommand(dc);
    DrawTolText(dc);
    DisplayTemplate(dc);
    ShowTriangle(dc);
}

void TNVColorTraceDialog::Press(UINT keys, POINT p) {
    if (CountPending && !::PtInRect(&CountEdit, p)) ApplyCountText();
    if (!::PtInRect(&CountEdit, p) && ::GetFocus() == GetItemHandle(ID_COUNT)) ::SetFocus(GetItemHandle(IDCANCEL));
    if (::PtInRect(&Tools, p)) PressTools(p);
    else if (::PtInRect(&Action, p)) PressAction(p);
    else if (::PtInRect(&PointerStrip, p)) {
        const int at = Bar->getActiveIndex(p.x);
        if (at >= 0) Active = at, RedrawPointer();
    } else if (::PtInRect(&CountMenu, p)) CountMenuPopup(p);
    else if (::PtInRect(&View, p)) PressView(keys, p);
    else ClearWand();
}

void TNVColorTraceDialog::PressTools(POINT p) {
    const int row = (p.y - Tools.top) * 8 / std::max<LONG>(1, Tools.bottom - Tools.top);
    const bool empty = Bar->GetCount() == 0;
    if (row <= TOOL_PENCIL) ClearWand();
    if (row == TOOL_NONE) {
        Tool = (empty && (PrevTool < TOOL_FIT || PrevTool == TOOL_NONE)) ? TOOL_FIT : PrevTool == TOOL_NONE ? TOOL_FILL : PrevTool;
        HiliteCommand();
        return;
    }
    if (row <= TOOL_PENCIL && empty) Tool = (PrevTool < TOOL_FIT || PrevTool == TOOL_NONE) ? TOOL_FIT : PrevTool;
    else Tool = row;
    if (row == TOOL_FIT) {
        InitScale(false);
        Redraw();
        Tool = empty ? TOOL_FIT : PrevTool;
    } else if (row == TOOL_PREVIOUS) {
        std::swap(Origin, PrevOrigin);
        std::swap(ImageRect, PrevImageRect);
        std::swap(Scale, PrevScale);
        Redraw();
        UpdateScrollInfo();
        Tool = PrevTool;
    }
    HiliteCommand();
    PrevTool = Tool;
}

void TNVColorTraceDialog::PressAction(POINT p) {
    if (!Reduced) return;
    if ((p.x - Action.left) * 2 / std::max<LONG>(1, Action.right - Action.left) == 0) {
        if (!ActionTimer) {
            Ticks = 0;
            ActionTimer = SetTimer(TIMER_ACTION, 50) != 0;
        }
    } else {
        DeleteSelected();
    }
    HiliteCommand();
}

int TNVColorTraceDialog::Track(POINT p, POINT* q) {
    int moves = 0;
    *q = p;
    ::SetCapture(Handle);
    MSG m;
    for (;;) {
        if (!::GetMessageA(&m, nullptr, 0, 0)) {
            ::PostQuitMessage(static_cast<int>(m.wParam));
            break;
        }
        if (m.message == WM_LBUTTONUP || m.message == WM_NCLBUTTONUP) {
            if (m.hwnd == Handle) *q = POINT{static_cast<short>(LOWORD(m.lParam)), static_cast<short>(HIWORD(m.lParam))};
            break;
        }
        if (m.message == WM_MOUSEMOVE && m.hwnd == Handle) {
            if (!(m.wParam & MK_LBUTTON)) break;
            *q = POINT{static_cast<short>(LOWORD(m.lParam)), static_cast<short>(HIWORD(m.lParam))};
            ++moves;
            if (Tool == TOOL_PENCIL) {
                int c, r;
                if (BitmapCoord(*q, &c, &r)) DrawAPoint(c, r, Index[std::max(0, Active)]);
            }
            continue;
        }
        ::TranslateMessage(&m);
        ::DispatchMessageA(&m);
    }
    ::ReleaseCapture();
    return moves;
}

void TNVColorTraceDialog::PressView(UINT keys, POINT p) {
    switch (Tool) {
    case TOOL_FILL: FillTool(keys, p); break;
    case TOOL_WAND: WandTool(p); break;
    case TOOL_PENCIL: PencilTool(p); break;
    case TOOL_ZOOM: {
        POINT q;
        const int moves = Track(p, &q);
        double factor = (keys & MK_CONTROL) ? 0.5 : 2;
        POINT centre = p;
        if (moves >= 3 && !(keys & MK_CONTROL)) {
            const double fx = q.x == p.x ? 2 : double(View.right - View.left) / std::abs(q.x - p.x);
            const double fy = q.y == p.y ? 2 : double(View.bottom - View.top) / std::abs(q.y - p.y);
            factor = std::max(1.0, std::floor(std::min(fx, fy)));
            centre = POINT{(p.x + q.x) / 2, (p.y + q.y) / 2};
        }
        Zoom(centre, factor);
        break;
    }
    case TOOL_PAN: PanTool(p); break;
    default: break;
    }
}

void TNVColorTraceDialog::FillTool(UINT keys, POINT p) {
    int c, r;
    if (!BitmapCoord(p, &c, &r) || !Reduced) return;
    short pressed = -1;
    CT_GetPixelColorIndex(Work, c - CurRect.left, r - CurRect.top, &pressed);
    if (pressed < 0) return;
    POINT q;
    const int moves = Track(p, &q);
    const int at = Bar->getColorPositionByColorIndex(pressed);
    auto fillWithActive = [&](int col, int row) {
        if (Active < 0) return;
        RECT changed;
        UpdateUndoImage(true);
        CT_BucketFill(Work, col - CurRect.left, row - CurRect.top, Index[Active], &changed);
        Redraw();
        CheckEnability();
    };
    GetEntireColorBar();
    if (moves < 3) {
        if (keys & MK_CONTROL) {
            if (at != Active) fillWithActive(c, r);
        } else if (keys & MK_SHIFT) {
            const short was = Bar->getColorStatus(at);
            Bar->setSelect(at, 1);
            if (was == 3) {
                GetEntireColorBar();
                CT_UpdateVisibility(Work, Palette, Flags, Index, N);
                Redraw();
            }
            CheckEnability();
        } else if (at >= 0) {
            Active = at;
            RedrawPointer();
        }
    } else if (keys & MK_CONTROL) {
        if (at != Active) fillWithActive(c, r);
    } else {
        int qc, qr;
        short under = -1;
        if (::PtInRect(&View, q) && BitmapCoord(q, &qc, &qr)) CT_GetPixelColorIndex(Work, qc - CurRect.left, qr - CurRect.top, &under);
        if (under >= 0 && under != pressed) {
            RECT changed;
            UpdateUndoImage(true);
            CT_BucketFill(Work, qc - CurRect.left, qr - CurRect.top, pressed, &changed);
            Redraw();
            CheckEnability();
        }
    }
}

void TNVColorTraceDialog::WandTool(POINT p) {
    int c, r;
    if (!BitmapCoord(p, &c, &r) || !Reduced) return;
    short index = -1;
    CT_GetPixelColorIndex(Work, c - CurRect.left, r - CurRect.top, &index);
    if (index < 0) return;
    Active = Bar->getColorPositionByColorIndex(index);
    RedrawPointer();
    ClearWand();
    if (MO_GetMagicWandRLRegion(Work, c - CurRect.left, r - CurRect.top, &index, &WandBounds, &WandRows, &WandFirst, &WandLast)) {
        WandShown = true;
        WandPhase = 0;
        HDC dc = ::GetDC(Handle);
        DrawWand(dc);
        ::ReleaseDC(Handle, dc);
        SetTimer(TIMER_WAND, 200);
    }
    CheckEnability();
}

void TNVColorTraceDialog::DrawAPoint(int column, int row, short index) {
    const int half = std::max(0, PencilSize / 2);
    const int pw = CT_GetPixelWidth(Scale);
    HDC dc = ::GetDC(Handle);
    HRGN clip = ::CreateRectRgnIndirect(&View);
    ::SelectClipRgn(dc, clip);
    for (int x = column - half; x <= column + half; ++x)
        for (int y = row - half; y <= row + half; ++y) {
            POINT at;
            if (!ViewCoord(x, y, &at)) continue;
            RGBQUAD shown{};
            if (!CT_SetPixelColorIndex(Work, x - CurRect.left, y - CurRect.top, index, &shown)) continue;
            RECT px{at.x, at.y, at.x + pw, at.y + pw};
            HBRUSH b = ::CreateSolidBrush(RGB(shown.rgbRed, shown.rgbGreen, shown.rgbBlue));
            ::FillRect(dc, &px, b);
            ::DeleteObject(b);
        }
    ::SelectClipRgn(dc, nullptr);
    ::DeleteObject(clip);
    ::ReleaseDC(Handle, dc);
}

void TNVColorTraceDialog::PencilTool(POINT p) {
    if (!Reduced || Active < 0) return;
    UpdateUndoImage(true);
    int c, r;
    if (BitmapCoord(p, &c, &r)) DrawAPoint(c, r, Index[Active]);
    POINT q;
    Track(p, &q);
    Redraw();
}

void TNVColorTraceDialog::PanTool(POINT p) {
    POINT q;
    Track(p, &q);
    SavePrevious();
    Origin.x += q.x - p.x, Origin.y += q.y - p.y;
    ImageRectFromOrigin();
    UpdateScrollInfo();
    Redraw();
}

void TNVColorTraceDialog::CountMenuPopup(POINT p) {
    ClearWand();
    HMENU menu = ::CreatePopupMenu();
    for (int i = 0; i < 12; ++i) ::AppendMenuA(menu, MF_STRING, ID_PRESET_FIRST + i, Presets[i].c_str());
    ::AppendMenuA(menu, MF_SEPARATOR, 9999, nullptr);
    ::AppendMenuA(menu, MF_STRING, ID_RESET, Presets[13].c_str());
    POINT s = p;
    ::ClientToScreen(Handle, &s);
    ::TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_TOPALIGN, s.x, s.y, 0, Handle, nullptr);
    ::DestroyMenu(menu);
}

void TNVColorTraceDialog::EvCommand(UINT id, HWND control, UINT code) {
    if (id >= ID_PRESET_FIRST && id < ID_PRESET_FIRST + 12) {
        ClearWand();
        const std::string& t = Presets[id - ID_PRESET_FIRST];
        FixingCount = true;
        SetItemText(ID_COUNT, t.c_str());
        FixingCount = false;
        Accepted = t;
        ::SendDlgItemMessageA(Handle, ID_COUNT, EM_SETSEL, 0, -1);
        CountPending = true;
        const int n = std::atoi(t.c_str());
        if (Reduced && n == Bar->GetCount()) {
            CountPending = false;
            return;
        }
        CountPending = false;
        Reduce(n);
        return;
    }
    if (id == ID_RESET) {
        ClearWand();
        ResetCount();
        return;
    }
    if (id == ID_UNDO) {
        UndoImageCmd();
        return;
    }
    if (id == ID_VENDORS) {
        if (code == CBN_SELCHANGE) {
            Vendor = std::max(0, static_cast<int>(::SendDlgItemMessageA(Handle, ID_VENDORS, CB_GETCURSEL, 0, 0)));
            PrepareType();
        }
        return;
    }
    if (id == ID_COUNT) {
        if (code == EN_CHANGE && !FixingCount && Ready) {
            const std::string typed = GetItemText(ID_COUNT);
            const NVFieldCheck c = NVCheckCountText(typed.c_str(), Accepted.c_str(), 256);
            if (c.replaced) {
                FixingCount = true;
                SetItemText(ID_COUNT, c.text);
                ::SendDlgItemMessageA(Handle, ID_COUNT, EM_SETSEL, 0, -1);
                FixingCount = false;
            } else if (Accepted != c.text) {
                Accepted = c.text;
                CountPending = !Accepted.empty();
            }
        } else if (code == EN_KILLFOCUS && CountPending) {
            ApplyCountText();
        }
        return;
    }
    if (id == ID_VINYL && code == BN_CLICKED) {
        TNVGenericDialog::EvCommand(id, control, code);
        ClearWand();
        ToggleVinyl();
        return;
    }
    if (id != ID_BAR) ClearWand();
    TNVGenericDialog::EvCommand(id, control, code);
}

LRESULT TNVColorTraceDialog::WMChildResponse(WPARAM index, LPARAM controlClass) {
    if (controlClass == NV_ID_SCROLLBAR) {
        if (CountPending) ApplyCountText();
        if (index == 0) {
            HDC dc = ::GetDC(Handle);
            DrawTolText(dc);
            ::ReleaseDC(Handle, dc);
            ClearWand();
        } else {
            const int vw = View.right - View.left, vh = View.bottom - View.top;
            if (index == 1) {
                Origin.y = View.top + vh / 2 - VScroll->GetPosition();
            } else {
                Origin.x = View.left + vw / 2 - HScroll->GetPosition();
            }
            ImageRectFromOrigin();
            Redraw();
        }
        return TRUE;
    }
    return TNVGenericDialog::WMChildResponse(index, controlClass);
}

void TNVColorTraceDialog::ToggleVinyl() {
    const bool on = ::IsDlgButtonChecked(Handle, ID_VINYL) == BST_CHECKED;
    if (!on) {
        Vinyl.Clear();
        ::SendDlgItemMessageA(Handle, ID_VENDORS, CB_RESETCONTENT, 0, 0);
        ::SendDlgItemMessageA(Handle, ID_LINES, CB_RESETCONTENT, 0, 0);
        CheckEnability();
        return;
    }
    char path[MAX_PATH] = "";
    char title[96] = "";
    ::LoadStringA(GetResHInstance(), 6021, title, sizeof title);
    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = Handle;
    ofn.lpstrFilter = "Vinyl Lib (*.lib)\0*.lib\0";
    ofn.lpstrFile = path;
    ofn.nMaxFile = sizeof path;
    ofn.lpstrTitle = title;
    // Start where the libraries that come with the program are.
    char folder[MAX_PATH] = "";
    const DWORD n = ::GetModuleFileNameA(nullptr, folder, MAX_PATH);
    if (n > 0 && n < MAX_PATH) {
        if (char* slash = std::strrchr(folder, '\\')) std::snprintf(slash, folder + MAX_PATH - slash, "\\VINYL");
        ofn.lpstrInitialDir = folder;
    }
    ofn.Flags = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST;
    bool loaded = false;
    if (::GetOpenFileNameA(&ofn)) {
        if (!ReadVinylLibraryFile(path, Vinyl)) {
            ShowAnyMessage(IDS_VINYL_NOT_OPENED, Handle);
        } else {
            AnimateWaitCursor(0);
            AnimateWaitCursor(2);
            if (Vinyl.error == VINYL_ERR_MEMORY) {
                ShowAnyMessage(IDS_VINYL_MEMORY, Handle);
            } else if (Vinyl.error) {
                char format[256] = "", text[300];
                ::LoadStringA(GetResHInstance(), IDS_VINYL_PARSE_ERROR + Vinyl.error, format, sizeof format);
                std::snprintf(text, sizeof text, format, Vinyl.errorLine);
                NVMessageBox(text, MB_OK | MB_ICONWARNING, Handle);
            }
            loaded = !Vinyl.vendors.empty();
        }
    }
    if (loaded) {
        FillVendors();
    } else {
        Vinyl.Clear();
        ::CheckDlgButton(Handle, ID_VINYL, BST_UNCHECKED);
        int32_t off = 0;
        SetItemCurrData(ITEM_VINYL, &off, sizeof off);
    }
    CheckEnability();
}

void TNVColorTraceDialog::FillVendors() {
    HWND list = GetItemHandle(ID_VENDORS);
    ::SendMessageA(list, CB_RESETCONTENT, 0, 0);
    for (const VinylVendor& v : Vinyl.vendors) ::SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(v.name));
    if (Vendor < 0 || Vendor >= static_cast<int32_t>(Vinyl.vendors.size())) Vendor = 0;
    ::SendMessageA(list, CB_SETCURSEL, Vendor, 0);
    PrepareType();
}

void TNVColorTraceDialog::PrepareType() {
    HWND list = GetItemHandle(ID_LINES);
    ::SendMessageA(list, CB_RESETCONTENT, 0, 0);
    for (const VinylProductLine* p : Vinyl.LinesOf(Vendor)) ::SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(p->name));
    ::SendMessageA(list, CB_SETCURSEL, 0, 0);
}

void TNVColorTraceDialog::Ok() {
    if (CountPending) ApplyCountText();
    if (!*Slot || !ProcessOkValue()) return;
    *Slider = static_cast<short>(Tolerance->GetPosition());
    *VendorOut = Vendor;
    GetEntireColorBar();
    *CallerCount = N;
    CT_RecoverVisibility(Work, Palette, Index, N);
    for (int i = 0; i < N; ++i) CallerFlags[Index[i] & 0xFF] = Flags[i];
    TNVGenericDialog::Ok();
}

void TNVColorTraceDialog::CmCancel() {
    TNVGenericDialog::CmCancel();
    DisposeImageRecord(*Slot);
    *Slot = nullptr;
}

}  // namespace

int DoColorVecParam(HWND parent, ColorTracingRecord* record, tagNewImageRecord* source, RECT* bound,
                    tagNewImageRecord** slot, short* count, short* flags) {
    if (!record || !source || !bound || !slot || !count || !flags) return 0;
    *slot = nullptr;
    int32_t vinyl = record->useVinylLibrary;
    *count = 2;
    short slider = ToleranceToValue(record->traceTolerance);
    short radioA = record->optionA == 0 ? 1 : 0;
    short radioB = record->optionB != 0 ? 1 : 0;
    int16_t method = record->methodChoice, reduction = record->reductionMethod;
    int32_t vendor = record->vinylVendor;
    char list1[256] = "", list2[256] = "";
    ::LoadStringA(GetResHInstance(), 8086, list1, sizeof list1);
    ::LoadStringA(GetResHInstance(), 8086, list2, sizeof list2);
    ItemDataInfo items[6];
    SetRButtonDataInfo(&items[0], 2, NV_DATA_WHOLE, &radioA, sizeof radioA);
    SetComboItemDataInfo(&items[1], NV_DATA_WHOLE, &method, list1, sizeof method);
    SetItemDataInfo(&items[2], NV_ITEM_CHECK, NV_DATA_SWITCH, &vinyl, sizeof vinyl);
    SetComboItemDataInfo(&items[3], NV_DATA_WHOLE, &reduction, list2, sizeof reduction);
    SetRButtonDataInfo(&items[4], 2, NV_DATA_WHOLE, &radioB, sizeof radioB);
    SetItemDataInfo(&items[5], NV_ITEM_CHECK, NV_DATA_LONG, &vendor, sizeof vendor);
    TWindow* owner = TWindow::FromHandle(parent);
    TNVColorTraceDialog dialog(owner, source, bound, slot, flags, count, &slider, &vendor, GetUnitType(), GetDecimalPoint(),
                               items, 6);
    if (parent && !owner) dialog.SetOwner(parent);
    if (dialog.Execute() != IDOK) {
        DisposeImageRecord(*slot);
        *slot = nullptr;
        return 0;
    }
    GetItemData(&items[0], &radioA, sizeof radioA);
    record->optionA = radioA == 0 ? 1 : 0;
    GetItemData(&items[1], &method, sizeof method);
    record->methodChoice = method;
    GetItemData(&items[2], &vinyl, sizeof vinyl);
    GetItemData(&items[3], &reduction, sizeof reduction);
    record->reductionMethod = reduction;
    GetItemData(&items[4], &radioB, sizeof radioB);
    record->optionB = radioB == 1 ? 1 : 0;
    record->vinylVendor = vinyl ? vendor : 0;
    record->useVinylLibrary = static_cast<int16_t>(vinyl);
    record->traceTolerance = ValueToTolerance(slider);
    return 1;
}
