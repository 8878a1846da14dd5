/*
 * Turns library text into three flat tables joined by index: a vendor holds the position of its
 * first product line and a count, a product line the same for its colours. ReadVinylLibraryFile
 * loads the bytes, ParseVinylLibrary cuts them into pieces and Reader::Line takes these in turn.
 * New entries go to the end of their table and count towards the last parent, which keeps each
 * parent's entries side by side. The first non-zero code stops the reading.
 */
#include "images/vinyllib.h"

#include <cstdio>
#include <cstring>
#include <new>

namespace {

void CopyName(char (&to)[48], const char* from, size_t n) {
    if (n > VINYL_NAME_MAX) n = VINYL_NAME_MAX;
    std::memcpy(to, from, n);
    to[n] = 0;
}

// One trailing CR or LF off.
void Chop(std::string& s) {
    if (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
}

bool Prefixed(const std::string& line, const char* prefix) {
    return line.size() > 3 && line.compare(0, 3, prefix) == 0 && (line[3] == '\t' || line[3] == ' ');
}

// A whole number as %ld reads it: blanks, an optional sign, digits. Advances p past it.
bool ReadNumber(const char*& p, long* v) {
    while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n' || *p == '\v' || *p == '\f') ++p;
    const char* q = p;
    bool neg = false;
    if (*q == '+' || *q == '-') neg = *q++ == '-';
    if (*q < '0' || *q > '9') return false;
    long long x = 0;
    while (*q >= '0' && *q <= '9') {
        // Further digits are passed over once x has reached 1,000,000,000, so x stays below
        // 10,000,000,000 and cannot overflow.
        if (x < 1000000000LL) x = x * 10 + (*q - '0');
        ++q;
    }
    *v = static_cast<long>(neg ? -x : x);
    p = q;
    return true;
}

// 65535 gives 255, 32768 gives 128 and 255 gives 0; bits above the low 16 are dropped.
int16_t HighByte(long v) { return static_cast<int16_t>((static_cast<unsigned long>(v) >> 8) & 0xFF); }

// A colour line; false when it lacks a TAB or a number it must have.
bool ParseColour(const std::string& line, VinylColour& c) {
    // The TABs t1 to t5 follow name, code, red, green and blue. With TABs between them, Red, R01,
    // 65535, 0, 32768, Gloss give the name Red, the colour 255, 0, 128 and the text R01, TAB,
    // Gloss. c is written only once every check has passed.
    const size_t t1 = line.find('\t');
    const size_t t2 = t1 == std::string::npos ? t1 : line.find('\t', t1 + 1);
    if (t2 == std::string::npos) return false;
    const size_t t3 = line.find('\t', t2 + 1);
    const size_t t4 = t3 == std::string::npos ? t3 : line.find('\t', t3 + 1);
    long rgb[3];
    const char* p = line.c_str() + t2 + 1;
    for (long& v : rgb)
        if (!ReadNumber(p, &v)) return false;
    if (t4 == std::string::npos) return false;
    CopyName(c.name, line.data(), t1);
    c.red = HighByte(rgb[0]), c.green = HighByte(rgb[1]), c.blue = HighByte(rgb[2]);
    c.text = line.substr(t1 + 1, t2 - t1 - 1) + '\t';
    const size_t t5 = line.find('\t', t4 + 1);
    if (t5 != std::string::npos) {
        std::string description = line.substr(t5 + 1);
        while (!description.empty() && (description.back() == '\r' || description.back() == '\n')) description.pop_back();
        c.text += description;
    }
    if (c.text.size() > VINYL_TEXT_MAX) c.text.resize(VINYL_TEXT_MAX);
    return true;
}

struct Reader {
    VinylLibrary& lib;
    // vendorOpen: the last vendor has no product line yet. lineOpen: the last product line has no
    // colour yet. They are never both set, as a product line clears the first when it sets the
    // second.
    bool vendorOpen = false, lineOpen = false;

    // 0 to go on, else the error that ends the reading.
    int Line(std::string line) {
        Chop(line);
        if (line.size() < 3) return VINYL_OK;
        if (Prefixed(line, "%V%")) {
            if (vendorOpen || lineOpen) return VINYL_ERR_EMPTY_VENDOR;
            if (lib.vendors.size() >= VINYL_MAX_RECORDS) return VINYL_ERR_MEMORY;
            std::string name = line.substr(4);
            // Takes the CR of a CR LF ending, as the first Chop took only the LF.
            Chop(name);
            VinylVendor v;
            CopyName(v.name, name.data(), name.size());
            // The index the next product line will get: 5 when five are stored. The table limit
            // keeps it within int16_t.
            v.firstLine = static_cast<int16_t>(lib.lines.size());
            lib.vendors.push_back(v);
            vendorOpen = true;
            return VINYL_OK;
        }
        if (Prefixed(line, "%T%")) {
            if (lib.vendors.empty()) return VINYL_ERR_NO_VENDOR;
            if (lineOpen) {
                // The product line before has no colour: it goes, and its vendor with it when that was
                // the vendor's only one.
                lib.lines.pop_back();
                VinylVendor& v = lib.vendors.back();
                if (--v.lines == 0) lib.vendors.pop_back();
                return VINYL_ERR_EMPTY_LINE;
            }
            if (lib.lines.size() >= VINYL_MAX_RECORDS) return VINYL_ERR_MEMORY;
            std::string name = line.substr(4);
            Chop(name);
            VinylProductLine p;
            CopyName(p.name, name.data(), name.size());
            p.firstColour = static_cast<int16_t>(lib.colours.size());
            lib.lines.push_back(p);
            ++lib.vendors.back().lines;
            vendorOpen = false;
            lineOpen = true;
            return VINYL_OK;
        }
        if (lib.lines.empty() || vendorOpen) return VINYL_ERR_NO_LINE;
        // lineOpen stays as it was: a comment does not fill a product line.
        if (line.find('\t') == std::string::npos) return VINYL_OK;  // a comment
        if (lib.colours.size() >= VINYL_MAX_RECORDS) return VINYL_ERR_MEMORY;
        VinylColour c;
        if (!ParseColour(line, c)) return VINYL_ERR_COLOUR;
        lib.colours.push_back(std::move(c));
        ++lib.lines.back().colours;
        lineOpen = false;
        return VINYL_OK;
    }
};

}  // namespace

void VinylLibrary::Clear() {
    vendors.clear();
    lines.clear();
    colours.clear();
    error = VINYL_OK;
    errorLine = 0;
}

// The pointers lead into lines and go stale when that table grows or is cleared.
std::vector<const VinylProductLine*> VinylLibrary::LinesOf(int vendor) const {
    std::vector<const VinylProductLine*> out;
    if (vendor < 0 || vendor >= static_cast<int>(vendors.size())) return out;
    const VinylVendor& v = vendors[vendor];
    for (int i = 0; i < v.lines; ++i) {
        const size_t k = static_cast<size_t>(v.firstLine) + i;
        if (k < lines.size()) out.push_back(&lines[k]);
    }
    return out;
}

void ParseVinylLibrary(const char* data, size_t size, VinylLibrary& library) {
    library.Clear();
    Reader reader{library};
    size_t at = 0;
    // Counts pieces, so a 600-byte line adds 3 (255, 255 and 90 bytes) to the number an error
    // reports.
    int number = 0;
    try {
        while (at < size) {
            // A line, or the next piece of a long one.
            size_t end = at;
            while (end < size && end - at < VINYL_LINE_MAX && data[end] != '\n') ++end;
            // The newline joins its line only while both fit in 255 bytes. After exactly 255
            // characters it becomes a piece of its own, which Line skips as too short.
            if (end < size && data[end] == '\n' && end - at < VINYL_LINE_MAX) ++end;
            std::string line(data + at, end - at);
            // A NUL ends the text of the line, as it would for a C string.
            if (const size_t nul = line.find('\0'); nul != std::string::npos) line.resize(nul);
            at = end;
            ++number;
            if (const int e = reader.Line(std::move(line))) {
                library.error = e;
                library.errorLine = number;
                return;
            }
        }
    } catch (const std::bad_alloc&) {
        library.error = VINYL_ERR_MEMORY;
        library.errorLine = number;
    }
}

bool ReadVinylLibraryFile(const char* path, VinylLibrary& library) {
    library.Clear();
    FILE* f = std::fopen(path, "rb");
    if (!f) return false;
    std::string bytes;
    char buf[4096];
    size_t n;
    // A library is a small text file; one far beyond any real one is cut where a table would be full anyway.
    constexpr size_t kMostBytes = 64u << 20;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0 && bytes.size() < kMostBytes) bytes.append(buf, n);
    std::fclose(f);
    ParseVinylLibrary(bytes.data(), bytes.size(), library);
    // True means only that the file opened; a parse error shows in library.error.
    return true;
}
