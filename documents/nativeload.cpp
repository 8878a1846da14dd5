/*
 * Loads a native drawing into the current document, either as the document itself or as objects
 * merged at a dropped position. The file is first offered to the older-format reader; if that
 * takes it, the records in memory are written out as a working file, which is then read in place
 * of the caller's. The outcome of the last read and conversion stays in file-wide variables that
 * the accessors report. The network-name functions are independent of this: they list the
 * connected drives and put a remote name in place of a drive letter.
 */
#include "documents/nativeload.h"
#include "engine/tiffimgs/tiffimgs.h"

#include <windows.h>
#include <winnetwk.h>

#include <cctype>
#include <cmath>
#include <cstring>
#include <string>

#include "documents/dochooks.h"
#include "engine/common/binio.h"
#include "engine/common/envcells.h"
#include "engine/common/files.h"
#include "engine/common/filemsg.h"
#include "engine/common/messages.h"
#include "engine/common/nvmath.h"
#include "engine/common/records.h"
#include "engine/edit2/formats.h"

namespace {

bool gRead25Damaged = false;
char gConverted[MAX_PATH] = "";
std::string gConvertError;

}  // namespace

// kOld25NotOld is both the starting value and the reader's plain refusal, so only another reason
// counts as damage and is shown. A result of 0 therefore covers two cases, and the caller asks
// Read25WasDamaged before it tries the file as a current drawing.
int MyRead25Format(FILE* file) {
    int why = kOld25NotOld;
    gRead25Damaged = false;
    if (Read25File(file, &why)) return 1;
    if (why != kOld25NotOld) {
        gRead25Damaged = true;
        ShowPCMessage(why == kOld25NoMemory ? 6 : 15);
    }
    return 0;
}

bool Read25WasDamaged() { return gRead25Damaged; }

int RecogniseDrawingFile(const char* path) {
    FILE* f = path ? ZRT_FOPEN(path, "rb") : nullptr;
    if (!f) return kVecNative;
    unsigned char head[kRecogniseHeadBytes];
    size_t n = std::fread(head, 1, sizeof head, f);
    std::fclose(f);
    return NVRecogniseDrawingFile(head, n, path);
}

int TWriteNorvaneDrawing25() {
    gConverted[0] = 0;
    // A unique working file in the temporary folder: the current folder may be read-only, and a
    // fixed name there would overwrite whatever file has it.
    const char* folder = NVGetTempFolder();
    int result = 0;
    char path[MAX_PATH];
    gConvertError = "the working file cannot be made in the temporary folder";
    if (*folder && ::GetTempFileNameA(folder, "_nv", 0, path)) {
        if (FILE* f = std::fopen(path, "wb+")) {
            result = WriteDrawingFile25(f);
            gConvertError = Convert25Error();
            // Closing writes out the last buffered bytes, so a full disk may show only here, and
            // the success is then withdrawn. A failed conversion keeps its own text, because this
            // branch needs result to be set.
            if (std::fclose(f) != 0 && result) {
                result = 0;
                gConvertError = "the working file cannot be written";
            }
        }
        if (result)
            std::snprintf(gConverted, sizeof gConverted, "%s", path);
        else
            ::DeleteFileA(path);
    }
    if (result) gConvertError.clear();
    Free25Memory();
    return result;
}

const char* Converted25Path() { return gConverted; }
const char* Converted25Error() { return gConvertError.c_str(); }

int LF_LoadBinaryNorvaScriptDrawing(FILE* file, int merge, int selector) {
    if (!file) return 0;
    const NVDocFileHooks& hooks = NVGetDocFileHooks();
    FILE* src = file;
    std::string working;
    bool converted = false;
    // Removes the working file on the ways out below. converted is set only once that file is
    // open, so the caller's own file is never closed here.
    auto done = [&](int r) {
        if (converted) {
            std::fclose(src);
            ::DeleteFileA(working.c_str());
        }
        return r;
    };

    if (MyRead25Format(file)) {
        // A failed conversion opens nothing: an empty drawing under the user's file name would be
        // saved over the older drawing.
        if (!TWriteNorvaneDrawing25()) {
            NVFileMessage(MB_OK | MB_ICONEXCLAMATION, 6174, Converted25Error());
            return 0;
        }
        working = Converted25Path();
        src = std::fopen(working.c_str(), "rb");
        if (!src) {
            ::DeleteFileA(working.c_str());
            NVFileMessage(MB_OK | MB_ICONEXCLAMATION, 6174, "the working file cannot be opened");
            return 0;
        }
        converted = true;
    } else if (Read25WasDamaged()) {
        return 0;
    }

    std::rewind(src);
    double px = 0, py = 0, pw = 0, ph = 0, rx = 0, ry = 0, bw = 0, bh = 0;
    if (!GetDrawingXYs(src, &px, &py, &pw, &ph, &rx, &ry, &bw, &bh, selector)) {
        NVFileMessage(MB_OK | MB_ICONEXCLAMATION, converted ? 6174 : 6175, NVNativeLastError());
        return done(0);
    }
    // Both sides are replaced together: a box of 0 by 50 on a page of 200 by 100 becomes 200 by
    // 100, not 200 by 50.
    if (FEQ(bw, 0) || FEQ(bh, 0)) bw = pw, bh = ph;
    std::rewind(src);

    int read;
    // The merge and what it changes of the document's patterns are one undo step.
    DrawingDatabase* marked = merge ? NVGetCurrentDrawing() : nullptr;
    if (merge) {
        if (!hooks.placeBox) {
            NVFileMessage(MB_OK | MB_ICONINFORMATION, 6177);
            return done(0);
        }
        double dropX = 0, dropY = 0;
        if (!hooks.placeBox(px, py, bw, bh, &dropX, &dropY)) return done(0);
        // The mark opens only after the box is dropped, so a cancelled placement leaves no mark of
        // this function to close.
        if (marked) marked->SetMark(5);
        // The offset is the drop point less the drawing's reference point: a reference of (10, 20)
        // dropped at (110, 70) moves the objects by (100, 50).
        read = _ReadNorvaneDrawing(src, dropX - rx, dropY - ry, 1, 0, selector);
    } else {
        read = _ReadNorvaneDrawing(src, 0, 0, 0, 0, selector);
        NVDocZoomToPage(px, py, px + pw, py + ph, converted ? 1 : 0);
        if (LocalEnv* env = CurrentEnv()) {
            env->untitled = 0;
            // A converted drawing is not yet saved in the current format.
            env->modified = converted ? 1 : 0;
        }
    }
    // What could be read stays; the user is told that the rest is missing.
    if (read < 1) NVFileMessage(MB_OK | MB_ICONEXCLAMATION, 6171, NVNativeLastError());
    done(1);
    if (hooks.harvestFills) hooks.harvestFills(merge ? 1 : 0);
    if (marked) marked->SetMark(6);
    LoadPlacedImages(1);
    return 1;
}

// ---- network names ---------------------------------------------------------------------------------

int UniversalNameFromConnections(const std::vector<NVDriveConnection>& list, char* out, const char* path) {
    if (!out || !path || !std::isalpha(static_cast<unsigned char>(path[0])) || path[1] != ':' || path[2] != '\\')
        return 0;
    char drive = static_cast<char>(std::toupper(static_cast<unsigned char>(path[0])));
    for (size_t i = list.size(); i-- > 0;) {
        const std::string& local = list[i].local;
        if (local.empty() || std::toupper(static_cast<unsigned char>(local[0])) != drive) continue;
        // Skipping two characters drops the drive and colon but keeps the backslash: with X: on
        // \\srv\share, x:\plans\a becomes \\srv\share\plans\a.
        std::string unc = list[i].remote + std::string(path + 2);
        if (unc.size() >= MAX_PATH) return 0;
        std::memcpy(out, unc.c_str(), unc.size() + 1);
        return 1;
    }
    return 0;
}

int GetUniversalName(char* out, const char* path) {
    if (!out || !path || !std::isalpha(static_cast<unsigned char>(path[0])) || path[1] != ':' || path[2] != '\\')
        return 0;
    HANDLE h = nullptr;
    if (::WNetOpenEnumA(RESOURCE_CONNECTED, RESOURCETYPE_DISK, 0, nullptr, &h) != NO_ERROR) return 0;
    std::vector<NVDriveConnection> list;
    std::vector<unsigned char> buf(4080);
    for (;;) {
        // Both values are set again on each pass because the call overwrites them.
        DWORD count = 0xFFFFFFFF, size = static_cast<DWORD>(buf.size());
        DWORD r = ::WNetEnumResourceA(h, &count, buf.data(), &size);
        if (r == ERROR_MORE_DATA && size > buf.size()) {
            buf.resize(size);
            continue;
        }
        // The normal end of the list and a real error both stop here, and what was collected so
        // far is still searched.
        if (r != NO_ERROR) break;
        const NETRESOURCEA* res = reinterpret_cast<const NETRESOURCEA*>(buf.data());
        for (DWORD i = 0; i < count; ++i)
            if (res[i].lpLocalName && res[i].lpRemoteName)
                list.push_back(NVDriveConnection{res[i].lpLocalName, res[i].lpRemoteName});
    }
    ::WNetCloseEnum(h);
    return UniversalNameFromConnections(list, out, path);
}
