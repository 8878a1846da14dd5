// A tree of drawings for the find-file tests: native drawings written by the program's writer with
// chosen job information and last-write times, beside files that are not drawings.
#pragma once
#include <windows.h>

#include <cstring>
#include <map>
#include <string>

#include "documents/jobinfofile.h"
#include "engine/edit2/formats.h"
#include "tests/support/filebytes.h"

namespace nvtest {

// Job information texts by their offset in the block.
using JobTexts = std::map<int, std::string>;

// A native drawing with one filled box of the colour and the job information given.
inline bool WriteFoundDrawing(const std::string& path, const JobTexts& job, RGBColor colour = RGBColor{200, 0, 0}) {
    DrawingDatabase db;
    db.StoreColorLayer(colour, "Colour");
    BoxData box;
    box.cx = 2, box.cy = 1.5, box.hw = 1.5, box.hh = 1;
    db.StoreBox(box, kFillSolid, 0, nullptr);
    unsigned char block[kJobInfoBlockBytes] = {};
    block[0] = 5;
    for (const auto& [offset, text] : job) std::strncpy(reinterpret_cast<char*>(block + offset), text.c_str(), 31);
    FILE* f = std::fopen(path.c_str(), "wb+");
    if (!f) return false;
    int ok = NVWriteNativeFile(f, db, NVScriptPage{0, 0, 4, 3}, block, 0, nullptr);
    return std::fclose(f) == 0 && ok == 1;
}

// Sets the file's last write to a local date and time.
inline bool SetLocalWriteTime(const std::string& path, int year, int month, int day, int hour, int minute, int second) {
    SYSTEMTIME st{};
    st.wYear = static_cast<WORD>(year);
    st.wMonth = static_cast<WORD>(month);
    st.wDay = static_cast<WORD>(day);
    st.wHour = static_cast<WORD>(hour);
    st.wMinute = static_cast<WORD>(minute);
    st.wSecond = static_cast<WORD>(second);
    FILETIME local, utc;
    if (!::SystemTimeToFileTime(&st, &local) || !::LocalFileTimeToFileTime(&local, &utc)) return false;
    HANDLE h = ::CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                             OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    bool ok = ::SetFileTime(h, nullptr, nullptr, &utc) != 0;
    ::CloseHandle(h);
    return ok;
}

inline uint16_t DosDate(int year, int month, int day) {
    return static_cast<uint16_t>((year - 1980) * 512 + month * 32 + day);
}
inline uint16_t DosTime(int hour, int minute, int second) {
    return static_cast<uint16_t>(hour * 2048 + minute * 32 + second / 2);
}

// Job information offsets the tests fill.
enum : int { kJobNumberAt = 2, kCustomerAt = 34, kCityAt = 162, kOrderDateAt = 514, kNotesAt = 642 };

// The tree: root\ bakery.nv, bank.nv, readme.txt (text), broken.nv (not a drawing); root\jobs\
// cafe.nv; root\jobs\old\ museum.nv. Dates: bakery 1/5/1997 15:00:00, bank 1/5/1997 15:00:02,
// cafe 3/1/2001 9:30:00, museum 6/30/1995 8:00:00.
struct FindTree {
    std::string root, jobs, old;
    bool Make(const std::string& folder) {
        root = folder;
        jobs = root + "\\jobs";
        old = jobs + "\\old";
        if (!::CreateDirectoryA(jobs.c_str(), nullptr) || !::CreateDirectoryA(old.c_str(), nullptr)) return false;
        bool ok = WriteFoundDrawing(root + "\\Bakery.nv", {{kJobNumberAt, "J-7"}, {kCustomerAt, "Main Street Bakery"},
                                                           {kCityAt, "Springfield"}, {kOrderDateAt, "1/5/1997"}}) &&
                  WriteFoundDrawing(root + "\\bank.nv", {{kJobNumberAt, "J-8"}, {kCustomerAt, "First Bank"},
                                                         {kCityAt, "Shelbyville"}, {kOrderDateAt, "2/1/1997"}},
                                    RGBColor{0, 0, 200}) &&
                  WriteFileText(root + "\\readme.txt", "Customer: Main Street Bakery") &&
                  WriteFileText(root + "\\broken.nv", std::string(300, 'x')) &&
                  WriteFoundDrawing(jobs + "\\cafe.nv", {{kJobNumberAt, "J-9"}, {kCustomerAt, "Corner Cafe"},
                                                         {kCityAt, "Springfield"}, {kNotesAt, "repaint the bakery sign"}}) &&
                  WriteFoundDrawing(old + "\\museum.nv", {{kJobNumberAt, "J-1"}, {kCustomerAt, "City Museum"}});
        return ok && SetLocalWriteTime(root + "\\Bakery.nv", 1997, 1, 5, 15, 0, 0) &&
               SetLocalWriteTime(root + "\\bank.nv", 1997, 1, 5, 15, 0, 2) &&
               SetLocalWriteTime(jobs + "\\cafe.nv", 2001, 3, 1, 9, 30, 0) &&
               SetLocalWriteTime(old + "\\museum.nv", 1995, 6, 30, 8, 0, 0);
    }
};

}  // namespace nvtest
