// The binary header a DOS EPS file begins with (magic C5 D0 D3 C6, then the offset and length of its
// PostScript, of a Windows metafile picture and of a TIFF picture, 32-bit little-endian each): which
// picture the file carries for a preview. Standard C++ only.
#pragma once
#include <cstddef>
#include <cstdint>

enum : size_t { kEpsHeaderBytes = 28 };

struct NVEpsPicture {
    enum Kind { None, Metafile, Tiff } kind = None;
    uint64_t offset = 0, length = 0;
};

// The picture of a file of fileSize bytes whose first n bytes are head: the metafile when it has one,
// else the TIFF picture (which runs to the end of the file when its length says nothing sound). A
// picture whose bytes do not lie within the file counts as none.
NVEpsPicture NVEpsPictureOf(const unsigned char* head, size_t n, uint64_t fileSize);
