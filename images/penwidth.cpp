// The pen width of the image pencil and line: four samples, one per width, a click on one chooses it
// and the chosen one is framed.
#include "images/penwidth.h"

#include <cstring>

#include "commands/handlers.h"
#include "engine/common/common.h"
#include "engine/common/outputsupport.h"
#include "engine/resources/resids.h"

namespace {
enum : int { FIRST_SAMPLE = 1101 };
}

int NVPenWidthAt(const RECT samples[4], POINT p) {
    for (int k = 0; k < 4; ++k)
        if (::PtInRect(&samples[k], p)) return k + 1;
    return 0;
}

TNVImagePencilDialog::TNVImagePencilDialog(TWindow* parent, int resourceId, ItemDataInfo* items, short count,
                                           int16_t* width, TModule* module)
    : TNVGenericDialog(parent, resourceId, 1, GetDecimalPoint(), items, count, module), Width(width) {}

TNVImagePencilDialog::~TNVImagePencilDialog() = default;

void TNVImagePencilDialog::SetupWindow() {
    TNVGenericDialog::SetupWindow();
    for (int k = 0; k < 4; ++k) {
        Samples[k] = RECT{};
        if (HWND frame = GetItemHandle(FIRST_SAMPLE + k)) {
            ::GetWindowRect(frame, &Samples[k]);
            ::MapWindowPoints(nullptr, Handle, reinterpret_cast<POINT*>(&Samples[k]), 2);
        }
    }
    if (HDC dc = ::GetDC(Handle)) {
        DrawLines(dc);
        ::ReleaseDC(Handle, dc);
    }
}

void TNVImagePencilDialog::DrawLines(HDC dc) {
    COLORREF background = ::GetSysColor(COLOR_WINDOW);
    if (background == 0) background = 0xFFFFFF;  // black lines need a light ground
    for (int k = 0; k < 4; ++k) {
        const RECT& r = Samples[k];
        FillColorRectangle(dc, &r, background);
        HPEN pen = ::CreatePen(PS_SOLID, k + 1, RGB(0, 0, 0));
        HGDIOBJ old = ::SelectObject(dc, pen);
        const int x = (r.left + r.right) / 2;
        ::MoveToEx(dc, x, r.top + 10, nullptr);
        ::LineTo(dc, x, r.bottom - 10);
        ::SelectObject(dc, old);
        ::DeleteObject(pen);
    }
    // A width of 0 draws one pixel wide, as 1 does; a width beyond the samples frames none.
    const int chosen = Width ? (*Width <= 1 ? 0 : *Width - 1) : -1;
    if (chosen < 0 || chosen > 3) return;
    RECT r = Samples[chosen];
    ::InflateRect(&r, -1, -1);
    HPEN pen = ::CreatePen(PS_SOLID, 3, RGB(0, 0, 0));
    HGDIOBJ oldPen = ::SelectObject(dc, pen);
    HGDIOBJ oldBrush = ::SelectObject(dc, ::GetStockObject(NULL_BRUSH));
    ::Rectangle(dc, r.left, r.top, r.right, r.bottom);
    ::SelectObject(dc, oldBrush);
    ::SelectObject(dc, oldPen);
    ::DeleteObject(pen);
}

LRESULT TNVImagePencilDialog::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_LBUTTONDOWN: {
        const int w = NVPenWidthAt(Samples, POINT{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))});
        if (w && Width) {
            *Width = static_cast<int16_t>(w);
            if (HDC dc = ::GetDC(Handle)) {
                DrawLines(dc);
                ::ReleaseDC(Handle, dc);
            }
        }
        return 0;
    }
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = ::BeginPaint(Handle, &ps);
        DrawLines(dc);
        ::EndPaint(Handle, &ps);
        return 0;
    }
    default:
        return TNVGenericDialog::WindowProc(msg, wp, lp);
    }
}

namespace {
// Runs the picker on the width kept after the record's four leading bytes; the tool runs whatever
// the answer (with the width as it was after Cancel).
int PickWidth(void* record) {
    if (!record) return 1;
    int16_t width = 1;
    std::memcpy(&width, static_cast<char*>(record) + 4, sizeof width);
    LocalEnv* env = CurrentEnv();
    HWND docWindow = env ? env->docWindow : nullptr;
    TWindow* parent = docWindow ? TWindow::FromHandle(docWindow) : nullptr;
    TNVImagePencilDialog dialog(parent, IDD_PEN_WIDTH, nullptr, 0, &width, GetResModule());
    if (!parent) dialog.SetOwner(docWindow);
    if (dialog.Execute() == IDOK) std::memcpy(static_cast<char*>(record) + 4, &width, sizeof width);
    return 1;
}
}  // namespace

int HDH_ImagePencil(void* record) { return PickWidth(record); }
int HDH_ImageLine(void* record) { return PickWidth(record); }
