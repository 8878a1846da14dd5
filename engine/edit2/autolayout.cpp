/*
 * Lets the user edit the texts of a global memory block beside a picture and a size. The slots are
 * unpacked into strings, the dialog edits those, and only OK packs them back into the same block.
 * One text at a time is in the edit field; choosing another list entry or pressing OK first stores
 * the field in the current slot. The block starts with a two-byte count, low byte first, followed
 * by slots of equal size, each with a two-byte length and a zero-terminated text.
 */
#include "engine/edit2/autolayout.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/common/common.h"
#include "engine/resources/resids.h"
#include "framework/dialog.h"

namespace {

enum : int { kPicture = 1101, kTexts = 600, kText = 100, kSize = 200 };

// The edit field shows line breaks as CR LF; a text keeps them as CR.
std::string ToField(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            out += "\r\n";
            // A CR LF pair is one break; without skipping its LF it would turn into two.
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}
std::string FromField(const std::string& field) {
    std::string out;
    for (size_t i = 0; i < field.size(); ++i) {
        // The CR of a pair is dropped and the LF after it becomes the CR that is kept, so the pair
        // leaves one character.
        if (field[i] == '\r' && i + 1 < field.size() && field[i + 1] == '\n') ++i;
        out += field[i] == '\n' ? '\r' : field[i];
    }
    // One byte of the slot is left for the terminating zero.
    if (out.size() >= static_cast<size_t>(kAutoLayoutTextBytes)) out.resize(kAutoLayoutTextBytes - 1);
    return out;
}

// The list shows each text by its number and first line.
std::string ListLine(size_t i, const std::string& text) {
    // A text without a CR makes find return npos, and substr then takes all of it.
    std::string first = text.substr(0, text.find('\r'));
    if (first.size() > 60) first = first.substr(0, 60) + "...";
    return std::to_string(i + 1) + ".  " + first;
}

class TAutoLayoutDialog : public TDialog {
public:
    TAutoLayoutDialog(std::vector<std::string>* texts, HBITMAP picture, double width, double height)
        : TDialog(nullptr, IDD_AUTO_LAYOUT, GetResModule()), Texts(texts), Picture(picture), Width(width),
          Height(height) {}

protected:
    void SetupWindow() override {
        // The control only marks the place of the picture. Its rectangle is turned into client
        // coordinates for EvPaint, and the control is hidden so that it does not cover what is
        // drawn there.
        if (HWND frame = GetItemHandle(kPicture)) {
            ::GetWindowRect(frame, &Area);
            ::MapWindowPoints(nullptr, Handle, reinterpret_cast<POINT*>(&Area), 2);
            ::ShowWindow(frame, SW_HIDE);
        }
        const short unit = GetUnitType();
        const double f = GetUnitConvertFactor(unit);
        char size[128];
        std::snprintf(size, sizeof size, "%.*f x %.*f %s", GetUnitDecimals(unit), Width * f, GetUnitDecimals(unit),
                      Height * f, GetUnitName(unit));
        SetItemText(kSize, size);
        ::SendMessageA(GetItemHandle(kText), EM_LIMITTEXT, kAutoLayoutTextBytes - 1, 0);
        HWND list = GetItemHandle(kTexts);
        for (size_t i = 0; i < Texts->size(); ++i)
            ::SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(ListLine(i, (*Texts)[i]).c_str()));
        // The list has to be filled first, since Show selects an entry in it. With no texts it
        // returns at once and Current keeps its starting value.
        Show(0);
        ::SetFocus(GetItemHandle(kText));
        ::SendMessageA(GetItemHandle(kText), EM_SETSEL, 0, -1);
    }
    void EvCommand(UINT id, HWND control, UINT code) override {
        if (id == kTexts && code == LBN_SELCHANGE) {
            // The field has to be stored before Show changes Current and overwrites the field;
            // otherwise the typed text would be lost.
            Keep();
            LRESULT sel = ::SendMessageA(GetItemHandle(kTexts), LB_GETCURSEL, 0, 0);
            if (sel >= 0) Show(static_cast<size_t>(sel));
            return;
        }
        TDialog::EvCommand(id, control, code);
    }
    void CmOk() override {
        // The text being edited exists only in the field until this call, so it must come before
        // the dialog closes.
        Keep();
        CloseWindow(IDOK);
    }
    void EvPaint() override {
        PAINTSTRUCT ps;
        HDC dc = ::BeginPaint(Handle, &ps);
        DrawPicture(dc);
        ::EndPaint(Handle, &ps);
    }

private:
    void Show(size_t i) {
        if (i >= Texts->size()) return;
        Current = i;
        ::SendMessageA(GetItemHandle(kTexts), LB_SETCURSEL, i, 0);
        SetItemText(kText, ToField((*Texts)[i]).c_str());
    }
    // The field's text goes into its slot, and the list shows its new first line.
    void Keep() {
        // Current starts as the largest size_t, so before the first Show, or with no texts, there
        // is no slot to write.
        if (Current >= Texts->size()) return;
        std::string now = FromField(GetItemText(kText));
        if (now == (*Texts)[Current]) return;
        (*Texts)[Current] = now;
        HWND list = GetItemHandle(kTexts);
        // The list has already moved to the newly clicked entry. Replacing a line can disturb the
        // selection, so it is remembered and set again; the index still fits because the line
        // returns to the same place.
        LRESULT sel = ::SendMessageA(list, LB_GETCURSEL, 0, 0);
        ::SendMessageA(list, LB_DELETESTRING, Current, 0);
        ::SendMessageA(list, LB_INSERTSTRING, Current, reinterpret_cast<LPARAM>(ListLine(Current, now).c_str()));
        ::SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(sel), 0);
    }
    void DrawPicture(HDC dc) {
        const int w = Area.right - Area.left, h = Area.bottom - Area.top;
        // Area stays empty when the dialog has no picture control, and nothing is drawn then.
        if (w <= 0 || h <= 0) return;
        ::FillRect(dc, &Area, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
        BITMAP bm{};
        if (Picture && ::GetObjectA(Picture, sizeof bm, &bm) && bm.bmWidth > 0 && bm.bmHeight > 0) {
            // The smaller ratio keeps the proportions, and the 2 leaves a pixel on each side for
            // the frame. A 400 x 100 bitmap in a 202 x 102 area gets min(0.5, 1) = 0.5 and is
            // drawn 200 x 50.
            const double s = std::min(static_cast<double>(w - 2) / bm.bmWidth, static_cast<double>(h - 2) / bm.bmHeight);
            // A very thin bitmap could scale down to 0 pixels, so each side is kept at 1 or more.
            const int dw = std::max(1, static_cast<int>(bm.bmWidth * s)), dh = std::max(1, static_cast<int>(bm.bmHeight * s));
            HDC mem = ::CreateCompatibleDC(dc);
            // The previous bitmap is selected back before the memory DC is deleted, so Picture is
            // not left selected in it. The dialog does not delete Picture.
            HGDIOBJ old = ::SelectObject(mem, Picture);
            ::SetStretchBltMode(dc, HALFTONE);
            ::StretchBlt(dc, Area.left + (w - dw) / 2, Area.top + (h - dh) / 2, dw, dh, mem, 0, 0, bm.bmWidth, bm.bmHeight,
                         SRCCOPY);
            ::SelectObject(mem, old);
            ::DeleteDC(mem);
        }
        ::FrameRect(dc, &Area, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
    }

    // Points to the caller's vector, which is edited in place and must outlive the dialog.
    std::vector<std::string>* Texts;
    HBITMAP Picture;
    double Width, Height;
    RECT Area{};
    size_t Current = static_cast<size_t>(-1);
};

// The slots of a text block; false when the block is not a sound one.
bool ReadSlots(HGLOBAL block, std::vector<std::string>* texts) {
    const SIZE_T size = block ? ::GlobalSize(block) : 0;
    auto* p = static_cast<const unsigned char*>(block ? ::GlobalLock(block) : nullptr);
    if (!p) return false;
    bool ok = size >= 2;
    const uint16_t n = ok ? static_cast<uint16_t>(p[0] | p[1] << 8) : 0;
    // The count is checked against the real block size before a slot is read, so a count too large
    // for the block makes the read fail.
    ok = ok && size >= 2 + static_cast<SIZE_T>(n) * kAutoLayoutSlotBytes;
    for (uint16_t i = 0; ok && i < n; ++i) {
        const unsigned char* slot = p + 2 + static_cast<size_t>(i) * kAutoLayoutSlotBytes;
        const char* text = reinterpret_cast<const char*>(slot + 2);
        // The stored length is not used: the text ends at its first zero, or at the limit when
        // there is none.
        texts->emplace_back(text, strnlen(text, kAutoLayoutTextBytes - 1));
    }
    ::GlobalUnlock(block);
    return ok;
}

// The count at the start is not written again; it still holds because the dialog changes texts but
// neither adds nor removes them.
void WriteSlots(HGLOBAL block, const std::vector<std::string>& texts) {
    auto* p = static_cast<unsigned char*>(::GlobalLock(block));
    if (!p) return;
    for (size_t i = 0; i < texts.size(); ++i) {
        unsigned char* slot = p + 2 + i * kAutoLayoutSlotBytes;
        const size_t n = std::min(texts[i].size(), static_cast<size_t>(kAutoLayoutTextBytes - 1));
        // The low byte comes first: a length of 300 is stored as 44, 1.
        slot[0] = static_cast<unsigned char>(n & 0xFF);
        slot[1] = static_cast<unsigned char>(n >> 8);
        std::memcpy(slot + 2, texts[i].data(), n);
        slot[2 + n] = 0;
    }
    ::GlobalUnlock(block);
}

}  // namespace

int DoAutoLayoutParam(HWND parent, HGLOBAL* texts, HBITMAP picture, double* width, double* height) {
    std::vector<std::string> slots;
    if (!texts || !ReadSlots(*texts, &slots)) return 0;
    TAutoLayoutDialog dialog(&slots, picture, width ? *width : 0.0, height ? *height : 0.0);
    // The base class was given no parent, so the owner has to be set before the dialog runs.
    dialog.SetOwner(parent);
    // Cancelling drops the edited copies, and the block keeps its old texts.
    if (dialog.Execute() != IDOK) return 0;
    WriteSlots(*texts, slots);
    return 1;
}
