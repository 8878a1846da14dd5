#include "documents/filedialogs.h"

#include <commdlg.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "documents/dialognames.h"
#include "documents/filehooks.h"
#include "documents/formatcodes.h"
#include "documents/nativeload.h"
#include "engine/common/common.h"
#include "shell/app.h"
#include "shell/appwindow.h"
#include "shell/docwalk.h"

namespace {

// The structure size of the record the dialogs are given (without the later reserved fields).
constexpr DWORD kOfnSize = 76;
enum : int { kOpenTemplate = 22002, kSaveTemplate = 22003, kTemplateOpenTemplate = 22004, kTemplateSaveTemplate = 22005 };

char gFolder[256] = "";
OPENFILENAMEA gOfn;
char gFile[MAX_PATH];
char gFileTitle[MAX_PATH];
char gTitle[256];

std::string ResText(int id) {
    char text[256] = "";
    GetResString(id, text, sizeof text);
    return text;
}

void Copy(char* to, const char* from) { std::snprintf(to, MAX_PATH, "%s", from ? from : ""); }

// Each dialog runs in the remembered folder; an accepted one remembers where the user went. The
// current drive goes back to the program's home drive in every case.
void EnterFolder() {
    if (!gFolder[0]) std::snprintf(gFolder, sizeof gFolder, "%s", GetWorkingPath());
    ::SetCurrentDirectoryA(gFolder);
}
// The folder is the chosen file's: the system dialogs move the current directory there, but not
// every one does it for a name typed with its folder.
void LeaveFolder(const char* chosen) {
    if (chosen) {
        char now[MAX_PATH] = "";
        DWORD n = ::GetCurrentDirectoryA(sizeof now, now);
        if (n > 0 && n < sizeof gFolder) std::snprintf(gFolder, sizeof gFolder, "%s", now);
        const char* slash = std::strrchr(chosen, '\\');
        size_t len = slash ? static_cast<size_t>(slash - chosen) : 0;
        if (len > 0 && len < sizeof gFolder && chosen[1] == ':') {
            std::memcpy(gFolder, chosen, len);
            gFolder[len] = 0;
            // A drive's root keeps its backslash.
            if (len == 2 && len + 1 < sizeof gFolder) std::strcpy(gFolder + 2, "\\");
        }
    }
    NVSetDisk(GetHomeDrive());
}

HWND ClientWindow() {
    if (gAppWindow && gAppWindow->GetHandle()) return gAppWindow->GetHandle();
    HWND doc = CurrentEnvOrEmpty().docWindow;
    return doc ? ::GetParent(doc) : nullptr;
}

// The common set-up; the filter must outlive the dialog.
void Prepare(const std::string& filter, int index, int titleId, int templateId, LPOFNHOOKPROC hook, const char* file) {
    std::memset(&gOfn, 0, sizeof gOfn);
    gOfn.lStructSize = kOfnSize;
    // The frame owns the dialog (the client is a child window), or the dialog that waits over it.
    gOfn.hwndOwner = NVDialogOwner(ClientWindow(), nullptr);
    gOfn.lpstrFilter = filter.c_str();
    gOfn.nFilterIndex = static_cast<DWORD>(index);
    Copy(gFile, file);
    gFileTitle[0] = 0;
    gOfn.lpstrFile = gFile;
    gOfn.nMaxFile = MAX_PATH;
    gOfn.lpstrFileTitle = gFileTitle;
    gOfn.nMaxFileTitle = MAX_PATH;
    GlobalEnv* g = gGlobalEnv;
    if (g && g->startInLastFolder && g->lastFolder[0]) gOfn.lpstrInitialDir = g->lastFolder;
    std::snprintf(gTitle, sizeof gTitle, "%s", ResText(titleId).c_str());
    gOfn.lpstrTitle = gTitle[0] ? gTitle : nullptr;
    gOfn.Flags = OFN_PATHMUSTEXIST;
    HINSTANCE res = GetResHInstance();
    // A resource library without the template would make every dialog fail: the system's own
    // dialog is used instead.
    if (NVUsesOwnFileDialogs() && res && ::FindResourceA(res, MAKEINTRESOURCEA(templateId), MAKEINTRESOURCEA(5))) {
        gOfn.Flags |= OFN_ENABLETEMPLATE | OFN_ENABLEHOOK;
        gOfn.hInstance = res;
        gOfn.lpTemplateName = MAKEINTRESOURCEA(templateId);
        gOfn.lpfnHook = hook;
    }
    NVFileDialogState& s = NVFileDialogs();
    s.chosenCode = -1;
    std::free(s.chosenPath);
    s.chosenPath = nullptr;
}

// The format code of an accepted dialog: the hook's, else the entry of the final type.
short ChosenCode(const std::string& filter) {
    short hooked = NVFileDialogs().chosenCode;
    if ((gOfn.Flags & OFN_ENABLEHOOK) && hooked >= 0) return hooked;
    return FilterIndexToFormatCode(static_cast<int>(gOfn.nFilterIndex), filter);
}

// The chosen path in its network form (except on Win32s).
void ChosenPath(char* path) {
    NVFileDialogState& s = NVFileDialogs();
    Copy(path, s.chosenPath ? s.chosenPath : gFile);
    std::free(s.chosenPath);
    s.chosenPath = nullptr;
    char universal[MAX_PATH];
    if (!IsWin32s() && GetUniversalName(universal, path)) Copy(path, universal);
}

void AddExtension(char* path, const char* extension) {
    if (!extension) return;
    std::string named = NVNameWithExtension(path, extension);
    if (named.size() < MAX_PATH) Copy(path, named.c_str());
}

const char* ExtensionOf(bool raster, short code) { return raster ? GetRasterExtension(code) : GetVectorExtension(code); }

// The name as the type list shows it: cut at its first "." and given the format's extension.
std::string NameForType(const char* name, const char* extension) { return NVNameForPattern(name, extension); }

// A type chosen in the list renames the file as the type list would have: a name still carrying the
// first type's extension takes the chosen one's, a name without one gets it.
void FollowType(char* path, const char* firstExtension, const char* chosenExtension) {
    size_t n = std::strlen(path), e = std::strlen(firstExtension);
    if (NVNameHasExtension(path) && n > e && ::lstrcmpiA(path + n - e, firstExtension) == 0 &&
        ::lstrcmpiA(firstExtension, chosenExtension) != 0 && n - e + std::strlen(chosenExtension) < MAX_PATH) {
        path[n - e] = 0;
        std::strcat(path, chosenExtension);
        return;
    }
    AddExtension(path, chosenExtension);
}

bool Warn(int id, const char* argument) {
    UINT style = MB_TASKMODAL | MB_ICONWARNING | MB_OKCANCEL;
    return (argument ? NVFileMessage(style, id, argument) : NVFileMessage(style, id)) == IDOK;
}

// A plain save writes the program's own format (or the clip art of its default extension), whatever
// the name says: a name that belongs to another drawing format would look like a file of that format.
bool NamesAnotherFormat(const char* path, const char* defaultExtension) {
    short format = VectorFormatOfName(path);
    return format >= 0 && defaultExtension && format != VectorFormatOfName(defaultExtension);
}
// The name a plain save offers: one that came from a file of another format (an imported drawing's)
// takes the default extension, so that the save does not go over that file unasked.
std::string PlainSaveName(const char* name, const char* defaultExtension) {
    if (!NamesAnotherFormat(name, defaultExtension)) return name;
    return NameForType(name, defaultExtension);
}
// Saving the program's own drawing under another format's name is refused unless the user agrees.
bool AgreesToTheName(const char* path) {
    const char* dot = std::strrchr(path, '.');
    std::string kind = dot ? dot + 1 : "";
    for (char& c : kind) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return NVFileMessage(MB_TASKMODAL | MB_ICONWARNING | MB_OKCANCEL, 6178, path, kind.c_str(), kind.c_str()) == IDOK;
}

int NewOpenNorvaDoc(char* path, short* code, int merge) {
    std::string filter;
    bool nativeOnly = gGlobalEnv && gGlobalEnv->openKindInProgress == OPEN_KIND_LAYOUT_TEMPLATE;
    int index = nativeOnly ? BuildNativeOpenFilter(&filter, *code) : BuildVectorOpenFilter(&filter, *code);
    Prepare(filter, index, merge ? 8199 : 8138, kOpenTemplate, FileOpenHookProc, "");
    // The program's own dialog refuses a name that does not exist itself; the system's is asked to.
    if (!(gOfn.Flags & OFN_ENABLEHOOK)) gOfn.Flags |= OFN_FILEMUSTEXIST;
    if (!::GetOpenFileNameA(&gOfn)) return 0;
    ChosenPath(path);
    *code = ChosenCode(filter);
    return 1;
}

int NewOpenNorvaTemplate(char* path, short* code) {
    std::string filter;
    int index = BuildRasterFilter(&filter, *code, true, IsWindows95());
    Prepare(filter, index, 8139, kTemplateOpenTemplate, TemplateOpenHookProc, "");
    if (!(gOfn.Flags & OFN_ENABLEHOOK)) gOfn.Flags |= OFN_FILEMUSTEXIST;
    if (!::GetOpenFileNameA(&gOfn)) return 0;
    ChosenPath(path);
    *code = ChosenCode(filter);
    return 1;
}

enum class SaveKind { Plain, As, TemplateAs };

int NewSaveNorvaDoc(char* path, int* previewFlag, const char* title, short* code, SaveKind kind, const char* defaultExtension) {
    bool asTemplate = kind == SaveKind::TemplateAs;
    const char* slash = std::strrchr(path, '\\');
    std::string filter;
    int index = asTemplate ? BuildRasterFilter(&filter, *code, false, IsWindows95()) : BuildVectorSaveFilter(&filter, *code);
    LPOFNHOOKPROC hook = kind == SaveKind::Plain ? FileSaveHookProc
                         : kind == SaveKind::As ? FileSaveAsHookProc
                                                : TemplateSaveAsHookProc;
    const char* name = slash ? slash + 1 : path;
    short firstCode = FilterIndexToFormatCode(index > 0 ? index : 1, filter);
    std::string shown = kind == SaveKind::Plain ? PlainSaveName(name, defaultExtension)
                                                : NameForType(name, ExtensionOf(asTemplate, firstCode));
    Prepare(filter, index, 0, kSaveTemplate, hook, shown.c_str());
    gOfn.lpstrTitle = title;
    // The program's own dialog asks before a file is replaced; the system's is asked to.
    if (!(gOfn.Flags & OFN_ENABLEHOOK)) gOfn.Flags |= OFN_OVERWRITEPROMPT;
    std::string ext = defaultExtension && *defaultExtension == '.' ? defaultExtension + 1 : "";
    if (kind == SaveKind::Plain && !ext.empty()) gOfn.lpstrDefExt = ext.c_str();
    NVFileDialogState& s = NVFileDialogs();
    s.defaultExtension = defaultExtension ? defaultExtension : "";
    if (*previewFlag) s.previews |= NV_PREVIEW_SAVE;
    else s.previews &= static_cast<unsigned char>(~NV_PREVIEW_SAVE);
    while (::GetSaveFileNameA(&gOfn)) {
        char chosen[MAX_PATH];
        ChosenPath(chosen);
        // The type the dialog ended on: a plain save's own dialog keeps it on the program's format,
        // the system's dialog lets the user choose another, which is warned about as in Save As.
        short chosenCode = ChosenCode(filter);
        if (kind == SaveKind::Plain) AddExtension(chosen, defaultExtension);
        else FollowType(chosen, ExtensionOf(asTemplate, firstCode), ExtensionOf(asTemplate, chosenCode));
        if (!asTemplate && chosenCode != 0 && !Warn(1577, kNVMessageCaption)) continue;
        if (kind == SaveKind::Plain && NamesAnotherFormat(chosen, defaultExtension) && !AgreesToTheName(chosen))
            continue;
        if (asTemplate && chosenCode == kRasJPEG && !Warn(1578, nullptr)) continue;
        Copy(path, chosen);
        *previewFlag = (s.previews & NV_PREVIEW_SAVE) ? 2 : 0;
        *code = chosenCode;
        return 1;
    }
    return 0;
}

// Another open document already has this name: the user is told and the name is refused.
bool NameIsOpen(const char* path) {
    bool open = false;
    HWND client = ClientWindow();
    if (!client) return false;
    ForEachDocWindow(client, [&](HWND doc) {
        char text[MAX_PATH] = "";
        ::GetWindowTextA(doc, text, sizeof text);
        if (::lstrcmpiA(text, path) == 0) open = true;
    });
    if (open) {
        HWND owner = CurrentEnvOrEmpty().docWindow;
        NVMessageBox(ResText(12128).c_str(), MB_OK, owner);
    }
    return open;
}

}  // namespace

const char* NVRememberedFolder() { return gFolder; }
void NVSetRememberedFolder(const char* folder) { std::snprintf(gFolder, sizeof gFolder, "%s", folder ? folder : ""); }
bool NVUsesOwnFileDialogs() { return Win95DialogsFlag == 0; }

int OpenNorvaDoc(char* path, short* code, int merge) {
    if (!path || !code) return 0;
    EnterFolder();
    int r = NewOpenNorvaDoc(path, code, merge);
    LeaveFolder(r ? path : nullptr);
    return r;
}

int OpenNorvaTemplate(char* path, short* code) {
    if (!path || !code) return 0;
    EnterFolder();
    int r = NewOpenNorvaTemplate(path, code);
    LeaveFolder(r ? path : nullptr);
    return r;
}

int SaveNorvaDoc(char* path, int* previewFlag, const char* title, const char* defaultExtension) {
    if (!path || !previewFlag) return 0;
    EnterFolder();
    short code = 0;
    char chosen[MAX_PATH];
    Copy(chosen, path);
    int r = NewSaveNorvaDoc(chosen, previewFlag, title, &code, SaveKind::Plain, defaultExtension);
    LeaveFolder(r ? chosen : nullptr);
    if (!r || NameIsOpen(chosen)) return 0;
    Copy(path, chosen);
    return 1;
}

int SaveAsNorvaDoc(char* path, short* code, int* previewFlag, int* asTemplate) {
    if (!path || !code || !previewFlag) return 0;
    bool templ = asTemplate && *asTemplate;
    std::string title = ResText(templ ? 8140 : 8141);
    EnterFolder();
    char chosen[MAX_PATH];
    Copy(chosen, path);
    short chosenCode = *code;
    int preview = *previewFlag;
    int r = NewSaveNorvaDoc(chosen, &preview, title.c_str(), &chosenCode, templ ? SaveKind::TemplateAs : SaveKind::As, nullptr);
    LeaveFolder(r ? chosen : nullptr);
    if (!r || NameIsOpen(chosen)) return 0;
    Copy(path, chosen);
    *code = chosenCode;
    *previewFlag = preview;
    return 1;
}

int SaveAsTemplate(char* path, tagNewImageRecord* image, short* code, int* stop) {
    if (!path || !code) return 0;
    EnterFolder();
    NVFileDialogState& s = NVFileDialogs();
    s.templateStop = 0;
    std::string filter;
    int index = BuildRasterFilter(&filter, *code, false, IsWindows95());
    Prepare(filter, index, 8140, kTemplateSaveTemplate, TemplateSaveAsWithPreviewHookProc, "");
    gOfn.lCustData = reinterpret_cast<LPARAM>(image);
    if (!(gOfn.Flags & OFN_ENABLEHOOK)) gOfn.Flags |= OFN_OVERWRITEPROMPT;
    int r = ::GetSaveFileNameA(&gOfn) ? 1 : 0;
    if (r) {
        ChosenPath(path);
        *code = ChosenCode(filter);
        AddExtension(path, GetRasterExtension(*code));
        if (stop) *stop = s.templateStop;
    }
    LeaveFolder(r ? path : nullptr);
    return r;
}
