// Cut, copy and paste through the Windows clipboard.
//
// The clipboard holds the selection in a format of its own ("Norvane-Studio Drawing"): a 32-bit byte
// count, then one drawing section of the native script format with the selected objects and their
// colour layers. Paste reads it into a drawing of its own first, with the script reader's checks, so
// damaged or foreign data pastes nothing; then the objects join the current work list (colour layers
// matched by name and colour, else added) as one undo step, and become the selection.
#include "engine/edit2/edit2.h"
#include "engine/edit2/editsupport.h"
#include "engine/resources/resids.h"
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Clipboard data larger than this is not taken (a drawing section that large is not a selection).
constexpr size_t kMaxClipBytes = 256u << 20;

// The window the clipboard is opened with: the program's own, hidden.
HWND ClipboardOwner() {
    static HWND owner = nullptr;
    if (!owner || !::IsWindow(owner))
        owner = ::CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, ::GetModuleHandleA(nullptr),
                                  nullptr);
    return owner;
}

// Another program may hold the clipboard for a moment.
bool OpenTheClipboard() {
    HWND owner = ClipboardOwner();
    for (int i = 0; i < 20; ++i) {
        if (::OpenClipboard(owner)) return true;
        ::Sleep(10);
    }
    return false;
}

// A working file in the temporary folder, deleted with this object.
class WorkFile {
public:
    WorkFile() {
        char name[MAX_PATH];
        if (::GetTempFileNameA(NVGetTempFolder(), "_nv", 0, name)) {
            Path = name;
            File = std::fopen(name, "w+b");
        }
    }
    ~WorkFile() {
        if (File) std::fclose(File);
        if (!Path.empty()) ::DeleteFileA(Path.c_str());
    }
    WorkFile(const WorkFile&) = delete;
    WorkFile& operator=(const WorkFile&) = delete;
    FILE* File = nullptr;

private:
    std::string Path;
};

// The objects of a drawing's layers, in drawing order, that are selected (all when `all`).
std::vector<int32_t> ObjectsInOrder(const DrawingDatabase& db, bool all) {
    std::vector<int32_t> out;
    db.ForEachInChain(kHeadDrawing, [&](int32_t layer) {
        db.ForEachInChain(db.Entry(layer).ownChain, [&](int32_t e) {
            if (all || db.IsSelected(e)) out.push_back(e);
            return true;
        });
        return true;
    });
    if (!all)
        for (int32_t e : db.Selection())  // selected objects outside the drawing layers
            if (std::find(out.begin(), out.end(), e) == out.end()) out.push_back(e);
    return out;
}

bool SelectionBytes(const DrawingDatabase& db, std::vector<unsigned char>* bytes) {
    DrawingDatabase clip;
    for (int32_t e : ObjectsInOrder(db, false))
        if (NVCopyEntityAcross(db, e, clip, 0, nullptr)) return false;
    WorkFile work;
    if (!work.File) return false;
    NVScriptResult result;
    // The page is the selection's extent (none for objects without one, which the reader would refuse).
    NVExtent x = clip.DrawingExtent(false);
    NVScriptPage page;
    if (!x.IsEmpty()) page = NVScriptPage{x.xmin, x.ymin, x.xmax - x.xmin, x.ymax - x.ymin};
    if (!WriteScriptDrawing(work.File, clip, page, &result) || std::fflush(work.File) != 0) return false;
    long n = std::ftell(work.File);
    if (n <= 0) return false;
    bytes->resize(static_cast<size_t>(n));
    std::rewind(work.File);
    return std::fread(bytes->data(), 1, bytes->size(), work.File) == bytes->size();
}

// 0 when it is on the clipboard, else the message to show.
int PutOnClipboard(const std::vector<unsigned char>& bytes) {
    UINT format = NVDrawingClipboardFormat();
    HGLOBAL h = format ? ::GlobalAlloc(GMEM_MOVEABLE, bytes.size() + 4) : nullptr;
    if (!h) return IDS_EDIT_CLIP_FAILED;
    auto* p = static_cast<unsigned char*>(::GlobalLock(h));
    if (!p) {
        ::GlobalFree(h);
        return IDS_EDIT_CLIP_FAILED;
    }
    uint32_t n = static_cast<uint32_t>(bytes.size());
    std::memcpy(p, &n, 4);
    std::memcpy(p + 4, bytes.data(), bytes.size());
    ::GlobalUnlock(h);
    if (!OpenTheClipboard()) {
        ::GlobalFree(h);
        return IDS_EDIT_CLIP_BUSY;
    }
    ::EmptyClipboard();
    bool ok = ::SetClipboardData(format, h) != nullptr;
    ::CloseClipboard();
    if (!ok) {
        ::GlobalFree(h);
        return IDS_EDIT_CLIP_FAILED;
    }
    return 0;
}

// 0 with the bytes of the clipboard's drawing, else the message to show.
int TakeFromClipboard(std::vector<unsigned char>* bytes) {
    UINT format = NVDrawingClipboardFormat();
    if (!format || !::IsClipboardFormatAvailable(format)) return IDS_EDIT_CLIP_NOTHING;
    if (!OpenTheClipboard()) return IDS_EDIT_CLIP_BUSY;
    int message = IDS_EDIT_CLIP_DAMAGED;
    HGLOBAL h = ::GetClipboardData(format);
    size_t size = h ? ::GlobalSize(h) : 0;
    const auto* p = h && size >= 4 ? static_cast<const unsigned char*>(::GlobalLock(h)) : nullptr;
    if (p) {
        uint32_t n = 0;
        std::memcpy(&n, p, 4);
        if (n > 0 && n <= size - 4 && n <= kMaxClipBytes) {
            bytes->assign(p + 4, p + 4 + n);
            message = 0;
        }
        ::GlobalUnlock(h);
    } else if (!h) {
        message = IDS_EDIT_CLIP_NOTHING;
    }
    ::CloseClipboard();
    return message;
}

bool ReadBytes(const std::vector<unsigned char>& bytes, DrawingDatabase* clip) {
    WorkFile work;
    if (!work.File || std::fwrite(bytes.data(), 1, bytes.size(), work.File) != bytes.size() ||
        std::fflush(work.File) != 0)
        return false;
    std::rewind(work.File);
    NVScriptResult result;
    return ReadScriptDrawing(work.File, static_cast<long>(bytes.size()), *clip, NVScriptReadOptions{}, &result) != 0;
}

int Copy(FuncStatus* status) {
    DrawingDatabase* db = NVSelectionOrRefuse(status);
    if (!db) return 0;
    std::vector<unsigned char> bytes;
    int message = SelectionBytes(*db, &bytes) ? PutOnClipboard(bytes) : IDS_EDIT_CLIP_FAILED;
    if (message) return NVRefuse(status, message);
    return NVFinish(status, FS_DONE);
}

}  // namespace

UINT NVDrawingClipboardFormat() {
    static UINT format = ::RegisterClipboardFormatA("Norvane-Studio Drawing");
    return format;
}

short whatFormatIsInClipBoard(HWND) {
    // Asking needs no open clipboard, so another program holding it open does not grey Paste.
    UINT format = NVDrawingClipboardFormat();
    return format && ::IsClipboardFormatAvailable(format) ? NV_CLIP_DRAWING : NV_CLIP_NONE;
}

int HF_CopyToClipboard(FuncStatus* status, void*) { return Copy(status); }

int HF_CutToClipboard(FuncStatus* status, void* record) {
    Copy(status);
    if (status->status != FS_DONE) return 0;
    return HF_Clear(status, record);
}

int HF_PasteFromClipboard(FuncStatus* status, void*) {
    DrawingDatabase* db = NVGetCurrentDrawing();
    if (!db) return NVFinish(status, FS_CANCELLED);
    std::vector<unsigned char> bytes;
    if (int message = TakeFromClipboard(&bytes)) return NVRefuse(status, message);
    DrawingDatabase clip;
    if (!ReadBytes(bytes, &clip)) return NVRefuse(status, IDS_EDIT_CLIP_DAMAGED);
    std::vector<int32_t> objects = ObjectsInOrder(clip, true);
    if (objects.empty()) return NVRefuse(status, IDS_EDIT_CLIP_NOTHING);
    std::vector<int32_t> pasted;
    {
        NVUndoStep step(db);
        for (int32_t e : objects) {
            int32_t c = 0;
            if (NVCopyEntityAcross(clip, e, *db, 0, &c) == 0) pasted.push_back(c);
        }
        NVSelectOnly(*db, pasted);
    }
    NVDrawingChanged();
    if (pasted.size() != objects.size()) return NVRefuse(status, IDS_EDIT_CLIP_DAMAGED);
    return NVFinish(status, FS_DONE);
}
