/*
 * Moves a drawing from memory to its target in stages, each of which can fail without costing the
 * user the old file. SaveSignDrawing runs them in order: test the target, write the working file,
 * then hand it to DeliverWorkingFile. Reasons for a failure collect in the saving error number and
 * a detail text, which SaveFailed shows together before it resets the number. The working path
 * buffer also carries state: once emptied, no drawing is left under that name.
 */
#include "documents/saving.h"

#include <windows.h>

#include <cstdio>
#include <cstring>

#include "documents/dochooks.h"
#include "engine/common/attention.h"
#include "engine/common/envcells.h"
#include "engine/common/drawdb.h"
#include "engine/common/files.h"
#include "engine/common/filemsg.h"
#include "engine/common/getcoord.h"
#include "engine/common/messages.h"
#include "engine/common/records.h"
#include "engine/common/saveerror.h"
#include "engine/edit2/formats.h"

namespace {

// SaveFailed passes the saving error number to NVFormatResString, so each of these is also the id
// of a resource string.
enum : int { kErrWorkingFile = 1011, kErrCopy = 1012, kErrRescue = 1013 };

// A root keeps its slash, since "C:" alone would mean the current folder of that drive: "C:\a.nv"
// gives "C:\", "C:\art\a.nv" gives "C:\art", and "a.nv" gives ".".
std::string FolderOf(const std::string& path) {
    size_t cut = path.find_last_of("\\/");
    if (cut == std::string::npos) return ".";
    if (cut == 0 || (cut == 2 && path[1] == ':')) return path.substr(0, cut + 1);
    return path.substr(0, cut);
}

// On success *created tells the caller that an empty file now stands at the path, which it has to
// remove if nothing gets saved there.
bool TargetWritable(const char* path, int* code, bool* created) {
    *created = false;
    DWORD attrs = ::GetFileAttributesA(path);
    bool exists = attrs != INVALID_FILE_ATTRIBUTES;
    if (!exists) {
        DWORD e = ::GetLastError();
        // Only a missing file may be created. A missing folder reports a different error and is
        // refused here with that code.
        if (e != ERROR_FILE_NOT_FOUND) {
            *code = static_cast<int>(e);
            return false;
        }
    } else if (attrs & FILE_ATTRIBUTE_DIRECTORY) {
        *code = ERROR_ACCESS_DENIED;
        return false;
    }
    // OPEN_EXISTING leaves the contents of an existing file alone. CREATE_NEW fails if someone
    // else made the file since the check above, so *created is never set for a file that is not
    // ours.
    HANDLE h = ::CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ, nullptr, exists ? OPEN_EXISTING : CREATE_NEW,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    *code = h == INVALID_HANDLE_VALUE ? static_cast<int>(::GetLastError()) : 0;
    if (h == INVALID_HANDLE_VALUE) return false;
    ::CloseHandle(h);
    *created = !exists;
    return true;
}

// Leaves the stream at its start, ready for the copy loop; -1 means the length could not be found.
long FileLength(FILE* f) {
    if (std::fseek(f, 0, SEEK_END) != 0) return -1;
    long n = std::ftell(f);
    if (std::fseek(f, 0, SEEK_SET) != 0) return -1;
    return n;
}

void SaveFailed(const std::string& detail) {
    std::string text = NVFormatResString(26);
    // Appended piece by piece: "literal" + string trips a false warning of this compiler.
    if (int n = GetSavingSectionErrorNo()) {
        text += '\n';
        text += NVFormatResString(n);
    }
    if (!detail.empty()) {
        text += "\n(";
        text += detail;
        text += ')';
    }
    // The number is reset only after the message has used it, so it cannot turn up in the report
    // of a later save.
    NVMessageBox(text.c_str(), MB_OK | MB_ICONERROR);
    ResetSavingErrorNo();
}

}  // namespace

int IsTargetWritable(const char* path, int* errorCode) {
    int code = 0;
    bool created = false;
    int ok = path && *path && TargetWritable(path, &code, &created) ? 1 : 0;
    // A null or empty path gives ERROR_INVALID_NAME without touching the disk; after a success the
    // code is 0.
    if (errorCode) *errorCode = path && *path ? code : ERROR_INVALID_NAME;
    return ok;
}

int CopyWorkingFile(const char* workingPath, const char* targetPath) {
    if (!workingPath || !targetPath || !*targetPath) {
        SetSavingSectionErrorNo(kErrCopy);
        return 0;
    }
    std::string target = targetPath, folder = FolderOf(target);
    char fresh[MAX_PATH];
    // With 0 as its number the call creates the file, which reserves the name. It must lie in the
    // target's folder because the move below has no leave to copy between volumes.
    if (!::GetTempFileNameA(folder.c_str(), "_nv", 0, fresh)) {
        SetSavingSectionErrorNo(kErrCopy);
        return 0;
    }
    FILE* in = std::fopen(workingPath, "rb");
    FILE* out = std::fopen(fresh, "wb");
    long length = in ? FileLength(in) : -1;
    bool ok = in && out && length >= 0;
    if (ok) {
        AnimateWaitCursor(0);
        unsigned char block[256];
        // A file of 600 bytes goes in blocks of 256, 256 and 88; the cursor advances on the two
        // full ones only.
        for (long left = length; ok && left > 0;) {
            size_t n = left >= 256 ? 256 : static_cast<size_t>(left);
            ok = std::fread(block, 1, n, in) == n && std::fwrite(block, 1, n, out) == n;
            left -= static_cast<long>(n);
            if (n == 256) AnimateWaitCursor(1);
        }
        AnimateWaitCursor(2);
    }
    if (in) std::fclose(in);
    // Buffered bytes may reach the disk only at the close, so a failing fclose spoils the copy.
    // Both files must be closed before the move, which an open handle could block.
    if (out && std::fclose(out) != 0) ok = false;
    // Only a complete copy takes the target's place.
    if (ok) ok = ::MoveFileExA(fresh, target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
    if (!ok) {
        ::DeleteFileA(fresh);
        SetSavingSectionErrorNo(kErrCopy);
    }
    return ok ? 1 : 0;
}

// "C:\tmp\_nv1A.tmp" gives "C:\tmp\_nv1A.SAV". A dot counts only inside the file name, so
// "C:\my.dir\work" becomes "C:\my.dir\work.SAV"; a name that is nothing but an extension gives an
// empty string.
std::string RescueFileName(const std::string& working) {
    size_t slash = working.find_last_of("\\/");
    size_t nameAt = slash == std::string::npos ? 0 : slash + 1;
    if (nameAt >= working.size()) return "";
    size_t dot = working.find_last_of('.');
    std::string stem = dot != std::string::npos && dot >= nameAt ? working.substr(0, dot) : working;
    if (stem.size() <= nameAt) return "";
    return stem + ".SAV";
}

void RenameToRescueFile(char* workingPath, const char* targetPath) {
    if (!workingPath) return;
    std::string rescue = RescueFileName(workingPath);
    // MoveFileA does not replace an existing file, so an earlier rescue file of the same name
    // makes this fail instead of being lost.
    if (rescue.empty() || !::MoveFileA(workingPath, rescue.c_str())) {
        SetSavingSectionErrorNo(kErrRescue);
        return;
    }
    NVFileMessage(MB_OK | MB_ICONERROR, 6046, kNVMessageCaption, targetPath ? targetPath : "", rescue.c_str());
    workingPath[0] = 0;
}

int DeliverWorkingFile(char* working, const char* target) {
    if (CopyWorkingFile(working, target)) {
        ::DeleteFileA(working);
        return 1;
    }
    // Empties working when the rename succeeds; the test below relies on that to tell the two
    // outcomes apart.
    RenameToRescueFile(working, target);
    // Neither copied nor renamed: the working file is the only whole copy of the drawing.
    if (working[0]) NVFileMessage(MB_OK | MB_ICONERROR, 6176, target, working);
    return 0;
}

bool IsSavableVectorFormat(int code) { return code == kVecNative || NVCanWriteVectorFormat(code); }

int SaveSignDrawing(char* path, short type, int previewFlag) {
    const NVDocFileHooks& hooks = NVGetDocFileHooks();
    SetCommandText(82);
    int code = 0;
    bool created = false;
    if (!path || !*path || !TargetWritable(path, &code, &created)) {
        NVFileMessage(MB_OK | MB_ICONERROR, 6045, path ? path : "", path && *path ? code : ERROR_INVALID_NAME);
        return 0;
    }
    // A target made empty for the test goes again when nothing could be saved into it.
    auto dropCreated = [&] {
        if (created) ::DeleteFileA(path);
    };
    // Saving a template can change the file name its entries carry (SaveTemplate does so), so this
    // has to come before the drawing is written.
    if (hooks.saveChangedTemplates) hooks.saveChangedTemplates();
    if (!IsSavableVectorFormat(type)) {
        ShowPCMessage(7);
        dropCreated();
        return 0;
    }
    const NVFormatDocument& doc = NVGetFormatDocument();
    DrawingDatabase* db = doc.db ? doc.db : NVGetCurrentDrawing();
    if (!db) {
        SaveFailed("there is no drawing");
        dropCreated();
        return 0;
    }
    if (hooks.clearAttentions) hooks.clearAttentions();
    else ClearAllAttentions();
    ResetSelectStack();
    // Clears any number left by earlier work, so that SaveFailed reports only this save.
    ResetSavingErrorNo();

    const char* folder = NVGetTempFolder();
    char working[MAX_PATH] = "";
    FILE* f = nullptr;
    if (*folder && ::GetTempFileNameA(folder, "_nv", 0, working)) f = std::fopen(working, "wb");
    if (!f) {
        // GetTempFileNameA has already created the file by the time fopen can fail; an empty path
        // means it never got that far.
        if (working[0]) ::DeleteFileA(working);
        SetSavingSectionErrorNo(kErrWorkingFile);
        SaveFailed("");
        dropCreated();
        return 0;
    }
    AnimateWaitCursor(0);
    std::string detail;
    int r;
    if (type == kVecNative) {
        r = TWriteNorvaneDrawing(f, previewFlag, 0);
        if (!r) detail = NVNativeLastError();
    } else {
        NVFormatResult res;
        r = NVExportVector(type, f, *db, &res) ? 1 : 0;
        if (!r) detail = res.error;
    }
    // The close happens whatever r is, but its failure is reported only if the writer succeeded,
    // so the writer's own reason is not overwritten.
    if (std::fclose(f) != 0 && r) {
        r = 0;
        detail = "the disk did not take all of it";
    }
    if (r)
        r = DeliverWorkingFile(working, path);
    else
        ::DeleteFileA(working);
    AnimateWaitCursor(2);
    if (!r) {
        SaveFailed(detail);
        // Unlike dropCreated, this looks at the size first: the file made for the test is deleted
        // only while it is still empty.
        if (created) {
            WIN32_FILE_ATTRIBUTE_DATA a;
            if (::GetFileAttributesExA(path, GetFileExInfoStandard, &a) && a.nFileSizeLow == 0 && a.nFileSizeHigh == 0)
                ::DeleteFileA(path);
        }
        return 0;
    }
    if (type == kVecNative)
        if (LocalEnv* env = CurrentEnv()) env->modified = 0;
    return 1;
}
