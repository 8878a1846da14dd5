// The system information report: the values the dialog shows, their wording, the text written by
// Save As and printed, and how printed pages are filled. Standard C++ only.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

// The dialog's fields 100 to 116, in that order, and the font list's lines.
struct NVSysInfo {
    enum Field {
        Platform, Version, Mode, TrueTypeEnabled, TrueTypeOnly, TypeManager, Processor, Coprocessor, FreeMemory,
        GdiHeap, UserHeap, DiskC, DiskD, FontStyles, Ram, PageFile, Display, kFields
    };
    std::string field[kFields];
    std::vector<std::string> fonts;
};

// A font family of the list: its name and its styles (name and kind: 1 Type Manager, 2 TrueType,
// 3 the engine's own).
struct NVSysFontFamily {
    std::string name;
    std::vector<std::pair<std::string, int>> styles;
};

// The processor's name from the system's processor type ("Unknown" for any other).
std::string NVProcessorName(unsigned type);
// Free and total space of a fixed disk, in kilobytes ("%lluK / %lluK"); "N/A" for any other drive.
std::string NVDiskText(bool fixedDisk, uint64_t freeBytes, uint64_t totalBytes);
// Kilobytes ("%lluK").
std::string NVKiloText(uint64_t bytes);
// The font list's lines (each family's name, then its styles indented, with their kind) and the
// number of style lines among them.
std::vector<std::string> NVFontListLines(const std::vector<NVSysFontFamily>& families, int* styleLines);

// Writes the report; the configuration files (header line, path) that open are copied after their
// headers, line by line. False at the first write that fails.
bool NVWriteSysReport(std::FILE* out, const NVSysInfo& info,
                      const std::vector<std::pair<std::string, std::string>>& configFiles);

// A printed page holds one line fewer than fit on it; the lines of each page of a text of `lines` lines.
std::vector<int> NVPrintPageLines(int lines, int linesThatFit);
// A line of the file as printed: without its line end (a line ending without one keeps everything).
std::string NVPrintedLine(const std::string& line);
