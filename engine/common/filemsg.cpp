#include "engine/common/filemsg.h"

#include <cstdarg>
#include <cstdio>

#include "engine/common/resmodule.h"

const char kNVFileMessageCaption[] = "Norvane-Studio";

namespace {
NVFileMessageHook gHook = nullptr;
void* gHookData = nullptr;

std::string FormatV(int id, va_list args) {
    char format[1024];
    if (!GetResString(id, format, sizeof format)) {
        std::snprintf(format, sizeof format, "(message %d)", id);
        return format;
    }
    char text[2048];
    std::vsnprintf(text, sizeof text, format, args);
    return text;
}
}  // namespace

std::string NVFormatResString(int id, ...) {
    va_list args;
    va_start(args, id);
    std::string s = FormatV(id, args);
    va_end(args);
    return s;
}

int NVFileMessageBox(const std::string& text, UINT style, HWND owner) {
    if (gHook) return gHook(NVFileMessageSeen{text, style}, gHookData);
    if (!owner) style |= MB_TASKMODAL;
    return ::MessageBoxA(owner, text.c_str(), kNVFileMessageCaption, style);
}

int NVFileMessage(UINT style, int id, ...) {
    va_list args;
    va_start(args, id);
    std::string s = FormatV(id, args);
    va_end(args);
    return NVFileMessageBox(s, style);
}

void NVSetFileMessageHook(NVFileMessageHook hook, void* data) {
    gHook = hook;
    gHookData = data;
}

NVFileMessageRecorder::NVFileMessageRecorder() : prevHook_(gHook), prevData_(gHookData) {
    NVSetFileMessageHook(&NVFileMessageRecorder::Hook, this);
}

NVFileMessageRecorder::~NVFileMessageRecorder() { NVSetFileMessageHook(prevHook_, prevData_); }

int NVFileMessageRecorder::Hook(const NVFileMessageSeen& m, void* data) {
    auto* self = static_cast<NVFileMessageRecorder*>(data);
    self->Seen.push_back(m);
    if (!self->Answers.empty()) {
        int a = self->Answers.front();
        self->Answers.erase(self->Answers.begin());
        return a;
    }
    UINT buttons = m.style & MB_TYPEMASK;
    return buttons == MB_YESNO || buttons == MB_YESNOCANCEL ? IDYES : IDOK;
}
