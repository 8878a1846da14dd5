/*
 * Wraps the print dialog record and the spooler's job calls. A TPrinter owns the two global memory
 * blocks the dialog leaves in its record, and reads them to find the printer's names and to open a
 * device context. A TPrintout then takes such a context through BeginDocument, pairs of BeginPage
 * and EndPage, and EndDocument, remembering what is open so that an unfinished job can be closed.
 */
#include "framework/printer.h"
#include <cstring>

namespace {
// Shared by all TPrinter objects, so a replacement stays in force until SetDialogProc is called
// again.
TPrinter::DialogProc gDialog = nullptr;
TPrinter::ErrorProc gError = nullptr;

// A spooler result: the value when the step worked, else an error code (never 0).
int SpoolResult(int r) { return r > 0 ? r : (r < 0 ? r : SP_ERROR); }
}  // namespace

TPrinter::TPrinter() { std::memset(&Data, 0, sizeof Data); }

TPrinter::~TPrinter() { FreeHandles(); }

void TPrinter::SetDialogProc(DialogProc dialog, ErrorProc error) {
    gDialog = dialog;
    gError = error;
}

bool TPrinter::Dialog(DWORD flags) {
    // The dialog writes to Flags as well, so restoring the saved value drops both the flags added
    // for this call and those it returned.
    const DWORD standing = Data.Flags;
    Data.Flags = standing | flags;
    BOOL ok = gDialog ? gDialog(&Data) : ::PrintDlgA(&Data);
    LastError = ok ? 0 : (gError ? gError() : ::CommDlgExtendedError());
    Data.Flags = standing;
    return ok != FALSE;
}

void TPrinter::FreeHandles() {
    if (Data.hDevNames) ::GlobalFree(Data.hDevNames);
    if (Data.hDevMode) ::GlobalFree(Data.hDevMode);
    // Nulled so that a second call, or the destructor after Clear, frees nothing twice.
    Data.hDevNames = nullptr;
    Data.hDevMode = nullptr;
}

void TPrinter::Clear() {
    FreeHandles();
    std::memset(&Data, 0, sizeof Data);
}

bool TPrinter::GetNames(Names* names) const {
    if (!Data.hDevNames || !names) return false;
    const SIZE_T size = ::GlobalSize(Data.hDevNames);
    auto* dn = static_cast<const DEVNAMES*>(::GlobalLock(Data.hDevNames));
    if (!dn) return false;
    const char* base = reinterpret_cast<const char*>(dn);
    // Names lie inside the block and end in it.
    auto at = [&](WORD offset) -> std::string {
        // Offsets count from the start of the block. DEVNAMES takes 8 bytes, so in a 40-byte block
        // offset 8 is the first accepted and 40 is refused; from 8 the terminator is sought in the
        // remaining 32 bytes. A failed check yields an empty string.
        if (offset < sizeof(DEVNAMES) || offset >= size) return {};
        const char* s = base + offset;
        const void* end = std::memchr(s, 0, size - offset);
        return end ? std::string(s, static_cast<const char*>(end) - s) : std::string{};
    };
    names->driver = at(dn->wDriverOffset);
    names->device = at(dn->wDeviceOffset);
    names->port = at(dn->wOutputOffset);
    names->isDefault = (dn->wDefault & DN_DEFAULTPRN) != 0;
    ::GlobalUnlock(Data.hDevNames);
    return true;
}

HDC TPrinter::CreateDC() const {
    Names n;
    // Only the device name is required; an empty driver or port is passed as null.
    if (!GetNames(&n) || n.device.empty()) return nullptr;
    const DEVMODEA* mode = Data.hDevMode ? static_cast<const DEVMODEA*>(::GlobalLock(Data.hDevMode)) : nullptr;
    HDC dc = ::CreateDCA(n.driver.empty() ? nullptr : n.driver.c_str(), n.device.c_str(),
                         n.port.empty() ? nullptr : n.port.c_str(), mode);
    // The settings stay locked until CreateDCA has read them.
    if (mode) ::GlobalUnlock(Data.hDevMode);
    return dc;
}

// --- print jobs ---

TPrintout::~TPrintout() {
    // A job left open is finished, not discarded; call Abort first to drop it.
    if (Open) EndDocument();
}

int TPrintout::BeginDocument() {
    DOCINFOA info{};
    info.cbSize = sizeof info;
    info.lpszDocName = Title.c_str();
    int r = SpoolResult(::StartDocA(Dc, &info));
    Open = r > 0;
    return r;
}

int TPrintout::BeginPage() {
    int r = SpoolResult(::StartPage(Dc));
    PageOpen = r > 0;
    return r;
}

int TPrintout::EndPage() {
    // Cleared before the call, so a page that fails to end is not ended again by EndDocument.
    PageOpen = false;
    int r = SpoolResult(::EndPage(Dc));
    if (r > 0) ++Pages;
    return r;
}

int TPrintout::EndDocument() {
    // An open page is ended first and counts in Pages if the spooler accepts it.
    if (PageOpen) EndPage();
    Open = false;
    return SpoolResult(::EndDoc(Dc));
}

void TPrintout::Abort() {
    PageOpen = false;
    if (Open) ::AbortDoc(Dc);
    Open = false;
}

HFONT NVCreatePrintFont(int height, int weight, bool italic, bool underline) {
    LOGFONTA lf{};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfItalic = italic;
    lf.lfUnderline = underline;
    lf.lfCharSet = ANSI_CHARSET;
    lf.lfOutPrecision = OUT_STRING_PRECIS;
    lf.lfClipPrecision = CLIP_STROKE_PRECIS;
    lf.lfQuality = PROOF_QUALITY;
    lf.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
    std::strcpy(lf.lfFaceName, "Arial");
    return ::CreateFontIndirectA(&lf);
}
