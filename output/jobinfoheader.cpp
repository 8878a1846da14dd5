// The job-information block of printed pages: the drawing's job texts and price, each behind its
// label, in the top quarter of the printable area.
#include <cstring>

#include "engine/common/common.h"
#include "framework/printer.h"
#include "output/printing.h"
#include "output/printlayout.h"

namespace {

std::string Label(int id) {
    char text[51] = {};
    GetResString(id, text, sizeof text);
    return text;
}

}  // namespace

// Everything is laid out from the geometry computed for printable: the header box is filled white
// first, the frame goes over it and the texts come last. Text colour, background mode, alignment
// and font are put back at the end.
void DrawJobInfoHeader(HDC dc, const RECT& printable) {
    const NVJobInfoGeometry g =
        NVJobInfoHeaderGeometry(NVPixRect{printable.left, printable.top, printable.right, printable.bottom});
    RECT header{g.header.left, g.header.top, g.header.right, g.header.bottom};
    FillColorRectangle(dc, &header, RGB(255, 255, 255));
    ::Rectangle(dc, g.frame.left, g.frame.top, g.frame.right, g.frame.bottom);

    tagJobInfo job{};
    // The layout code receives this copy as plain bytes, so it depends on the byte layout of
    // tagJobInfo.
    std::memcpy(&job, &CurrentEnvOrEmpty().jobInfo, sizeof job);
    // Labels bold, values in the same face at normal weight.
    HFONT labelFont = NVCreatePrintFont(g.fontHeight, FW_BOLD), valueFont = NVCreatePrintFont(g.fontHeight, FW_NORMAL);
    // Must come before the texts are laid out: width measures with whatever font is selected, so
    // the measured widths are those of the bold face. The font kept in old is selected again
    // before both created fonts are deleted.
    HGDIOBJ old = ::SelectObject(dc, labelFont);
    auto width = [dc](const std::string& s) {
        SIZE size{};
        ::GetTextExtentPoint32A(dc, s.c_str(), static_cast<int>(s.size()), &size);
        return static_cast<int>(size.cx);
    };
    const auto texts = NVJobInfoHeaderTexts(g, reinterpret_cast<const unsigned char*>(&job), Label, width);
    const COLORREF colour = ::SetTextColor(dc, RGB(0, 0, 0));
    const int mode = ::SetBkMode(dc, TRANSPARENT);
    // Makes ExtTextOutA take its x and y as the top left corner of the text and ignore the current
    // position.
    const UINT align = ::SetTextAlign(dc, TA_TOP | TA_LEFT | TA_NOUPDATECP);
    for (const NVJobInfoText& t : texts) {
        if (t.text.empty()) continue;
        ::SelectObject(dc, t.label ? labelFont : valueFont);
        RECT clip{t.rect.left, t.rect.top, t.rect.right, t.rect.bottom};
        ::ExtTextOutA(dc, clip.left, clip.top, ETO_CLIPPED, &clip, t.text.c_str(), static_cast<UINT>(t.text.size()),
                      nullptr);
    }
    ::SetTextAlign(dc, align);
    ::SetBkMode(dc, mode);
    ::SetTextColor(dc, colour);
    ::SelectObject(dc, old);
    ::DeleteObject(labelFont);
    ::DeleteObject(valueFont);
}
