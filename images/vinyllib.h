// Vinyl colour libraries: text files (*.lib) that list sign vinyl by vendor and product line, each
// colour with its name, code, screen colour and description.
//
//   %V%<TAB or blank>vendor name
//   %T%<TAB or blank>product line name
//   name<TAB>code<TAB>red<TAB>green<TAB>blue[<TAB>description]
//
// Colour values are 16-bit (0 to 65535) and kept as their high byte. Lines without a TAB after the
// first product line are comments; lines shorter than 3 characters are skipped; names keep their
// first 47 characters. The file is outside input: reading it bounds every table and text and stops at
// the first line it cannot take, keeping what came before.
//
// Standard C++ only.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

enum : int {
    VINYL_NAME_MAX = 47,
    VINYL_TEXT_MAX = 255,
    VINYL_LINE_MAX = 255,   // longer lines are read in pieces of this length
    VINYL_MAX_RECORDS = 32767,
};

// Why reading stopped (the engine's parse error codes; VINYL_ERR_MEMORY when a table is full).
enum : int {
    VINYL_OK = 0,
    VINYL_ERR_COLOUR = 4,       // a colour line without its code's TAB, three numbers, or the TABs after red and green
    VINYL_ERR_NO_VENDOR = 5,    // a product line before any vendor
    VINYL_ERR_NO_LINE = 6,      // a colour or comment before any product line, or right after a vendor
    VINYL_ERR_EMPTY_VENDOR = 9, // a vendor while the last vendor or product line is still empty
    VINYL_ERR_EMPTY_LINE = 10,  // a product line while the last product line has no colour
    VINYL_ERR_MEMORY = -1,
};

struct VinylVendor {
    char name[48] = "";
    int16_t firstLine = 0, lines = 0;
};
struct VinylProductLine {
    char name[48] = "";
    int16_t firstColour = 0, colours = 0;
};
struct VinylColour {
    char name[48] = "";
    int16_t red = 0, green = 0, blue = 0;
    std::string text;  // the code, a TAB, and the description when there is one
};

struct VinylLibrary {
    std::vector<VinylVendor> vendors;
    std::vector<VinylProductLine> lines;
    std::vector<VinylColour> colours;
    int error = VINYL_OK;
    int errorLine = 0;  // 1-based line of the error

    void Clear();
    // The product lines of vendor v (empty when v is out of range).
    std::vector<const VinylProductLine*> LinesOf(int vendor) const;
};

// Reads a library from its bytes. Everything read before an error stays in the library.
void ParseVinylLibrary(const char* data, size_t size, VinylLibrary& library);
// The same from a file; false when it cannot be opened (the library is then empty).
bool ReadVinylLibraryFile(const char* path, VinylLibrary& library);
