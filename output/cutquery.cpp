// The vinyl prompt before each job: the colour, its vinyl and a note that travels with the job.
#include "output/cutplot.h"
#include "engine/resources/resids.h"
#include <cstring>

namespace {
// Adds two things to the generic dialog: a colour swatch painted over the preview frame and an OK
// caption that depends on the cut mode. Colour is borrowed from the caller, so it must outlive the
// dialog, and null stands for a job in all colours.
class TNVCutQueryDialog : public TNVGenericDialog {
public:
    TNVCutQueryDialog(TWindow* parent, const RGBColor* colour, int16_t cutToMode, ItemDataInfo* items, short count)
        : TNVGenericDialog(parent, IDD_CUT_QUERY, GetUnitType(), GetDecimalPoint(), items, count, GetResModule()),
          Colour(colour), CutToMode(cutToMode) {}

protected:
    void SetupWindow() override {
        TNVGenericDialog::SetupWindow();
        HWND frame = GetItemHandle(NV_ID_PREVIEW);
        // The frame's rectangle comes in screen coordinates and is mapped to the dialog's client
        // area, where the swatch is drawn. One pixel is taken off each side to leave the frame's
        // edge visible. Without a frame, Swatch stays an empty rectangle.
        if (frame) {
            ::GetWindowRect(frame, &Swatch);
            ::MapWindowPoints(nullptr, Handle, reinterpret_cast<POINT*>(&Swatch), 2);
            ::InflateRect(&Swatch, -1, -1);
        }
        char text[64] = "";
        GetResString(CutToMode == NV_CUTTO_FILE ? 8060 : 8021, text, sizeof text);
        SetItemText(IDOK, text);
    }
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override {
        LRESULT r = TNVGenericDialog::WindowProc(msg, wp, lp);
        if (msg == WM_PAINT) {
            // The swatch over the frame, once the dialog has painted itself.
            HDC dc = ::GetDC(Handle);
            // The mask keeps the low byte of each channel, the range RGB takes.
            if (Colour) FillColorRectangle(dc, &Swatch, RGB(Colour->red & 0xFF, Colour->green & 0xFF, Colour->blue & 0xFF));
            else DisplayDialogBitMap(GetResHInstance(), dc, IDB_ALL_COLORS, &Swatch, 1);
            ::ReleaseDC(Handle, dc);
        }
        return r;
    }

private:
    RECT Swatch{};
    const RGBColor* Colour;
    int16_t CutToMode;
};
}  // namespace

// Splits at the first three tabs; the fourth field takes the rest, further tabs included. "A\tB"
// gives "A", "B", "" and "".
void SplitVinylFields(const char* text, std::string fields[4]) {
    // The text is the caller's, but the prompt keeps no more of it than it can show.
    char buffer[512];
    lstrcpynA(buffer, text ? text : "", sizeof buffer);
    char* at = buffer;
    for (int i = 0; i < 4; ++i) {
        char* start = at;
        if (*at && i < 3) {
            char* tab = std::strchr(at, '\t');
            if (tab) {
                *tab = '\0';
                at = tab + 1;
            } else {
                // With no tab left, moving to the terminator makes the remaining fields empty.
                at += std::strlen(at);
            }
        }
        fields[i] = start;
    }
}

// Returns true only on OK, and only then writes note, which must hold 256 bytes.
bool PromptVinylColor(TWindow* parent, const char* name, const RGBColor* colour, const char* vinylText, char* note,
                      int16_t cutToMode) {
    std::string fields[4];
    SplitVinylFields(vinylText, fields);
    char nameBuf[64], fieldBufs[4][512], typed[256] = "";
    lstrcpynA(nameBuf, name ? name : "", sizeof nameBuf);
    ItemDataInfo items[6];
    SetItemDataInfo(&items[0], NV_ITEM_VALUE, NV_DATA_TEXT, nameBuf, sizeof nameBuf);
    for (int i = 0; i < 4; ++i) {
        lstrcpynA(fieldBufs[i], fields[i].c_str(), sizeof fieldBufs[i]);
        SetItemDataInfo(&items[1 + i], NV_ITEM_VALUE, NV_DATA_TEXT, fieldBufs[i], sizeof fieldBufs[i]);
    }
    SetItemDataInfo(&items[5], NV_ITEM_VALUE, NV_DATA_TEXT, typed, sizeof typed);
    TNVCutQueryDialog dialog(parent, colour, cutToMode, items, 6);
    TModule* module = GetResModule();
    if (!module || module->ExecDialog(&dialog) != IDOK) return false;
    // Only the typed note is read back; changes to the other five items would not reach the
    // caller.
    GetItemData(&items[5], typed, sizeof typed);
    lstrcpynA(note, typed, 256);
    return true;
}
