/*
 * Puts the format library behind plain calls that return 1 or 0 and show the user a message on
 * failure. The named readers and writers only supply a format code to NVImportVectorFile or
 * NVExportVectorFile. Those refuse an unsupported code first, then find the drawing through Db and
 * run the library. Import uses the caller's stream and leaves it open, while export opens and
 * closes its own file.
 */
#include "engine/edit2/formatcalls.h"

#include <windows.h>

#include "engine/common/filemsg.h"
#include "engine/common/messages.h"
#include "engine/edit2/formats.h"

namespace {

DrawingDatabase* Db() {
    const NVFormatDocument& d = NVGetFormatDocument();
    return d.db ? d.db : NVGetCurrentDrawing();
}

std::string Where(const NVFormatResult& r) {
    return r.line > 0 ? r.error + " (line " + std::to_string(r.line) + ")" : r.error;
}

}  // namespace

int NVImportVectorFile(int code, FILE* file) {
    if (!NVCanReadVectorFormat(code)) {
        NVFileMessage(MB_OK | MB_ICONEXCLAMATION, 6170);
        return 0;
    }
    DrawingDatabase* db = Db();
    NVFormatResult r;
    if (!db || !file) {
        r.error = db ? "the file is not open" : "there is no drawing to read into";
        NVFileMessage(MB_OK | MB_ICONEXCLAMATION, 6172, r.error.c_str());
        return 0;
    }
    if (NVImportVector(code, file, *db, &r)) return 1;
    // The message depends on whether any objects had been read before the failure.
    NVFileMessage(MB_OK | MB_ICONEXCLAMATION, r.objects > 0 ? 6171 : 6172, Where(r).c_str());
    return 0;
}

int NVExportVectorFile(int code, const char* path) {
    if (!NVCanWriteVectorFormat(code)) {
        ShowPCMessage(7);
        return 0;
    }
    DrawingDatabase* db = Db();
    NVFormatResult r;
    // Opening with "wb" empties an existing file, so it waits until the format is accepted and
    // there is a drawing.
    FILE* f = db && path ? std::fopen(path, "wb") : nullptr;
    bool ok = f && NVExportVector(code, f, *db, &r);
    // Buffered data may reach the disk only at the close, so its result counts too. ok is tested
    // last: the file is closed even after a failed export, whose own reason is kept.
    if (f && std::fclose(f) != 0 && ok) {
        ok = false;
        r.error = "the disk did not take all of it";
    }
    if (ok) return 1;
    if (!f) r.error = db ? "the file cannot be made" : "there is no drawing to write";
    NVFileMessage(MB_OK | MB_ICONEXCLAMATION, 6173, r.error.c_str());
    return 0;
}

// Import accepts only DXF and HPGL, so this reader and the others with different codes end in the
// unsupported message.
int ReadCorelDraw(FILE* file) { return NVImportVectorFile(kVecCorelEPS, file); }
int ReadIllustrator(FILE* file) { return NVImportVectorFile(kVecIllustrator, file); }
int ReadFreehand(FILE* file) { return NVImportVectorFile(kVecFreeHand, file); }
int ReadDXF(FILE* file) { return NVImportVectorFile(kVecDXF, file); }
int ReadNorvaScript(FILE* file, int) { return NVImportVectorFile(kVecClipArt, file); }
int ReadDesignCADdc2(FILE* file) { return NVImportVectorFile(kVecDesignCAD, file); }
int ReadDWG(FILE* file) { return NVImportVectorFile(kVecGenericCAD, file); }
int ReadText(FILE* file) { return NVImportVectorFile(kVecText, file); }
int LF_ImportHPGL(FILE* file) { return NVImportVectorFile(kVecHPGL, file); }
int ReadIK(FILE* file) { return NVImportVectorFile(kVecIkarus, file); }
int ReadCMX(FILE* file) { return NVImportVectorFile(kVecCorel5, file); }

int WriteCorelEPS(const char* path) { return NVExportVectorFile(kVecCorelEPS, path); }
// The second argument is ignored. Only the EPS, DXF and HPGL codes get past the check in
// NVExportVectorFile.
int WriteIllustrator(const char* path, int) { return NVExportVectorFile(kVecIllustrator, path); }
int WriteDXF(const char* path) { return NVExportVectorFile(kVecDXF, path); }
int WriteNorvaScript(const char* path, int) { return NVExportVectorFile(kVecClipArt, path); }
int WriteDC2(const char* path) { return NVExportVectorFile(kVecDesignCAD, path); }
int WriteDWG(const char* path) { return NVExportVectorFile(kVecGenericCAD, path); }
int WriteHPGL(const char* path) { return NVExportVectorFile(kVecHPGL, path); }
int CopyNorvaScript(const char* path, int) { return NVExportVectorFile(kVecClipArt, path); }
