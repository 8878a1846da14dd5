// Byte-level helpers for the file format tests: whole files in and out, little-endian builders,
// and a scratch path per test file. Header-only, standard C++ (the format tests also build on the
// build host).
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tests/support/testsupport.h"

namespace nvtest {

typedef std::vector<unsigned char> ByteVec;

// A file that cannot be opened and an empty file both come back as an empty vector, so a test that
// must tell them apart asks FileExists first.
inline ByteVec ReadFileBytes(const std::string& path) {
    ByteVec bytes;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        unsigned char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.insert(bytes.end(), buf, buf + n);
        std::fclose(f);
    }
    return bytes;
}

// The default n is the largest size_t, cut down to the whole vector; a smaller n writes only the
// first n bytes, which makes a truncated file.
inline bool WriteFileBytes(const std::string& path, const ByteVec& bytes, size_t n = size_t(-1)) {
    if (n > bytes.size()) n = bytes.size();
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = n == 0 || std::fwrite(bytes.data(), 1, n, f) == n;
    // The close comes first so that it runs even after a short write, and its own result counts
    // because buffered bytes may fail only then.
    return std::fclose(f) == 0 && ok;
}

inline bool WriteFileText(const std::string& path, const std::string& text) {
    return WriteFileBytes(path, ByteVec(text.begin(), text.end()));
}

inline bool FileExists(const std::string& path) {
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        std::fclose(f);
        return true;
    }
    return false;
}

// Little-endian values appended to a byte vector.
struct LE {
    ByteVec v;
    LE& u8(unsigned x) { v.push_back(static_cast<unsigned char>(x)); return *this; }
    // Only the low 16 bits are kept: -1 and 65535 both append FF FF.
    LE& i16(int x) { uint16_t u = static_cast<uint16_t>(x); return raw(&u, 2); }
    LE& i32(int32_t x) { return raw(&x, 4); }
    LE& f8(double x) { return raw(&x, 8); }
    LE& raw(const void* p, size_t n) {
        const unsigned char* b = static_cast<const unsigned char*>(p);
        v.insert(v.end(), b, b + n);
        return *this;
    }
    LE& zeros(size_t n) { v.insert(v.end(), n, 0); return *this; }
    operator ByteVec() const { return v; }
};

// A read that would pass the end gives 0, the same as a stored zero.
inline int32_t I32At(const ByteVec& b, size_t at) {
    int32_t v = 0;
    if (at + 4 <= b.size()) std::memcpy(&v, &b[at], 4);
    return v;
}
inline int16_t I16At(const ByteVec& b, size_t at) {
    int16_t v = 0;
    if (at + 2 <= b.size()) std::memcpy(&v, &b[at], 2);
    return v;
}
// Grows the vector with zeros when the value does not fit: a write at 6 into 4 bytes leaves 10,
// with bytes 4 and 5 zero.
inline void PutI32(ByteVec& b, size_t at, int32_t v) {
    if (b.size() < at + 4) b.resize(at + 4);
    std::memcpy(&b[at], &v, 4);
}
inline void PutI16(ByteVec& b, size_t at, int16_t v) {
    if (b.size() < at + 2) b.resize(at + 2);
    std::memcpy(&b[at], &v, 2);
}

}  // namespace nvtest
