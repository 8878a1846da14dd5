/*
 * Turns gathered system values into report text and works out how a text fills printed pages.
 * Small formatters word single values and the font lines; the report writer then takes a filled
 * NVSysInfo as it stands, writes it section by section and appends the configuration files. The
 * functions share no state, so the caller must fill the fields and fonts before writing.
 */
#include "shell/sysreport.h"

#include <cinttypes>

std::string NVProcessorName(unsigned type) {
    switch (type) {
        case 386: return "80386";
        case 486: return "80486";
        case 586: return "Pentium";
        case 860: return "80860";
        case 2000: return "MIPS_R2000";
        case 3000: return "MIPS_R3000";
        case 4000: return "MIPS_R4000";
        case 21064: return "ALPHA_21064";
        default: return "Unknown";
    }
}

// The shift divides by 1024 and rounds down: 1536 bytes give "1K" and 1023 give "0K".
std::string NVKiloText(uint64_t bytes) {
    char text[32];
    std::snprintf(text, sizeof text, "%" PRIu64 "K", bytes >> 10);
    return text;
}

std::string NVDiskText(bool fixedDisk, uint64_t freeBytes, uint64_t totalBytes) {
    if (!fixedDisk) return "N/A";
    return NVKiloText(freeBytes) + " / " + NVKiloText(totalBytes);
}

std::vector<std::string> NVFontListLines(const std::vector<NVSysFontFamily>& families, int* styleLines) {
    std::vector<std::string> lines;
    int styles = 0;
    for (const NVSysFontFamily& f : families) {
        lines.push_back(f.name);
        // A family without styles still gets an indented line, but it is not counted. One family
        // with two styles and one with none give five lines and a count of 2.
        if (f.styles.empty()) {
            lines.push_back("    Regular");
            continue;
        }
        for (const auto& [name, kind] : f.styles) {
            const char* what = kind == 2 ? " (TrueType)" : kind == 1 ? " (ATM)" : kind == 3 ? " (NorvaFont)" : " (?\?\?)";
            lines.push_back("    " + name + what);
            ++styles;
        }
    }
    if (styleLines) *styleLines = styles;
    return lines;
}

bool NVWriteSysReport(std::FILE* out, const NVSysInfo& in,
                      const std::vector<std::pair<std::string, std::string>>& configFiles) {
    if (!out) return false;
    using F = NVSysInfo;
    auto put = [&](const char* label, const std::string& value) {
        return std::fprintf(out, "%s%s\n", label, value.c_str()) >= 0;
    };
    auto line = [&](const char* text) { return std::fputs(text, out) >= 0; };
    // The && chain fixes the order of the lines and stops at the first write that fails.
    bool ok = line("********** Operating System **********\n") && put("Platform: ", in.field[F::Platform]) &&
              std::fprintf(out, "Windows version %s, %s mode\n", in.field[F::Version].c_str(),
                           in.field[F::Mode].c_str()) >= 0 &&
              line("********** CPU **********\n") && put("Micro-processor: ", in.field[F::Processor]) &&
              put("Math-coprocessor: ", in.field[F::Coprocessor]) && line("********** Resource Status **********\n") &&
              put("Available Memory: ", in.field[F::FreeMemory]) && put("GDI Heap: ", in.field[F::GdiHeap]) &&
              put("USER Heap: ", in.field[F::UserHeap]) && line("Disk Space- Available/Total\n") &&
              put("    C: ", in.field[F::DiskC]) && put("    D: ", in.field[F::DiskD]) &&
              put("Amount of RAM: ", in.field[F::Ram]) && put("Virtual Memory: ", in.field[F::PageFile]) &&
              put("Display: ", in.field[F::Display]) && line("********** Font Status **********\n") &&
              put("True Type Enabled: ", in.field[F::TrueTypeEnabled]) &&
              put("True Type Only: ", in.field[F::TrueTypeOnly]) && put("ATM version: ", in.field[F::TypeManager]);
    if (!ok) return false;
    if (in.fonts.empty()) {
        if (!line(" No Available Font!\n")) return false;
    } else {
        if (!line("Available Fonts\n")) return false;
        for (const std::string& f : in.fonts)
            if (!put("   ", f)) return false;
    }
    for (const auto& [header, path] : configFiles) {
        std::FILE* f = std::fopen(path.c_str(), "r");
        // A file that does not open is skipped with its header, and the report still succeeds.
        if (!f) continue;
        bool good = line(header.c_str());
        // A line longer than 127 characters arrives in pieces; fputs adds no line end, so the
        // pieces join up again in the report.
        char buf[128];
        while (good && std::fgets(buf, sizeof buf, f)) good = line(buf);
        std::fclose(f);
        if (!good) return false;
    }
    return true;
}

// With 100 lines and room for 41, per is 40 and the pages hold 40, 40 and 20. Keeping per at 1 or
// more lets the loop end, and an empty text still gives one page of 0 lines.
std::vector<int> NVPrintPageLines(int lines, int linesThatFit) {
    std::vector<int> pages;
    const int per = linesThatFit > 1 ? linesThatFit - 1 : 1;
    for (int left = lines; left > 0; left -= per) pages.push_back(left < per ? left : per);
    if (pages.empty()) pages.push_back(0);
    return pages;
}

std::string NVPrintedLine(const std::string& line) {
    std::string s = line;
    // The line feed must go first, because in a "\r\n" ending the carriage return is last only
    // after that.
    if (!s.empty() && s.back() == '\n') s.pop_back();
    if (!s.empty() && s.back() == '\r') s.pop_back();
    return s;
}
