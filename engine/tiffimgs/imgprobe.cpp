/*
 * Recognises an image format by its leading bytes, then reads just enough structure to learn the
 * size and depth and to check that the data lies within the buffer. The entry point picks one
 * parser per format, and each parser applies the same size limits as soon as the dimensions are
 * known, before it looks at the pixel data. Numbers are put together byte by byte, so neither
 * alignment nor the machine's byte order matters. The byte readers check no bounds, so each parser
 * has to compare lengths before it reads.
 */
#include "engine/tiffimgs/imgprobe.h"

#include <cstring>

namespace {

using R = NVImgProbeResult;

uint32_t Be16(const uint8_t* p) { return (uint32_t{p[0]} << 8) | p[1]; }
uint32_t Be32(const uint8_t* p) { return (Be16(p) << 16) | Be16(p + 2); }
uint32_t Le16(const uint8_t* p) { return (uint32_t{p[1]} << 8) | p[0]; }
uint32_t Le32(const uint8_t* p) { return (Le16(p + 2) << 16) | Le16(p); }

// Both limits are needed: 20000 x 20000 passes the side limit, but its 400 million pixels exceed
// the pixel limit.
R Sized(NVImgInfo& info) {
  if (info.width == 0 || info.height == 0 || info.bitsPerPixel <= 0) return R::Damaged;
  if (info.width > kNVImgMaxSide || info.height > kNVImgMaxSide ||
      uint64_t{info.width} * info.height > kNVImgMaxPixels)
    return R::TooLarge;
  return R::OK;
}

R Bmp(const uint8_t* b, size_t n, NVImgInfo& info) {
  // The 14-byte file header and the 12-byte short header together make 26 bytes, enough for the
  // fields read in the first branch.
  if (n < 26) return R::Damaged;
  uint32_t offBits = Le32(b + 10), headerSize = Le32(b + 14);
  int64_t w = 0, h = 0;
  uint32_t bpp = 0, compression = 0, sizeImage = 0;
  if (headerSize == 12) {
    w = Le16(b + 18), h = Le16(b + 20), bpp = Le16(b + 24);
  } else if (headerSize >= 40 && n >= 54) {
    w = static_cast<int32_t>(Le32(b + 18)), h = static_cast<int32_t>(Le32(b + 22));
    bpp = Le16(b + 28), compression = Le32(b + 30), sizeImage = Le32(b + 34);
  } else {
    return R::Damaged;
  }
  // A negative height marks rows stored top-down. In 64 bits even -2147483648 can be negated, and
  // the range check below then refuses it.
  if (h < 0) h = -h;
  if (w <= 0 || h <= 0 || w > 0x7FFFFFFF || h > 0x7FFFFFFF) return R::Damaged;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return R::Damaged;
  info.width = static_cast<uint32_t>(w);
  info.height = static_cast<uint32_t>(h);
  info.bitsPerPixel = static_cast<int>(bpp);
  R r = Sized(info);
  if (r != R::OK) return r;
  if (offBits < 14 + headerSize || offBits > n) return R::Damaged;
  uint64_t need = 0;
  if (compression == 0 || compression == 3) {
    // Uncompressed size follows from the dimensions: 10 pixels of 24 bits are 240 bits, so 32
    // bytes a row, and 5 rows need 160.
    need = NVImgDibStride(info.width, info.bitsPerPixel) * info.height;
  } else if (compression == 1 || compression == 2) {  // run-length: the size the header gives
    need = sizeImage;
    if (need == 0) return R::Damaged;
  } else {
    return R::Unknown;
  }
  return offBits + need <= n ? R::OK : R::Damaged;
}

// Walks the chunks after the 8-byte signature. Each takes 12 bytes (length, type, checksum) plus
// its data; the checksums are not compared. Bytes after IEND are not looked at.
R Png(const uint8_t* b, size_t n, NVImgInfo& info) {
  size_t at = 8;
  bool header = false, data = false;
  while (true) {
    // The position never passes n, because each length is checked against what remains before it
    // is added, so this subtraction cannot wrap.
    if (n - at < 12) return R::Damaged;
    uint32_t len = Be32(b + at);
    const uint8_t* type = b + at + 4;
    if (len > n - at - 12) return R::Damaged;
    if (!header) {
      if (std::memcmp(type, "IHDR", 4) != 0 || len < 13) return R::Damaged;
      const uint8_t* d = b + at + 8;
      info.width = Be32(d), info.height = Be32(d + 4);
      int depth = d[8], channels = 0;
      // The colour type gives the samples per pixel; a palette image (3) has one, its index. Depth
      // 8 with type 6 makes 32 bits per pixel.
      switch (d[9]) {
        case 0: channels = 1; break;
        case 2: channels = 3; break;
        case 3: channels = 1; break;
        case 4: channels = 2; break;
        case 6: channels = 4; break;
        default: return R::Damaged;
      }
      if (depth != 1 && depth != 2 && depth != 4 && depth != 8 && depth != 16) return R::Damaged;
      info.bitsPerPixel = depth * channels;
      if (info.width > 0x7FFFFFFF || info.height > 0x7FFFFFFF) return R::Damaged;
      R r = Sized(info);
      if (r != R::OK) return r;
      header = true;
    } else if (std::memcmp(type, "IDAT", 4) == 0) {
      data = true;
    } else if (std::memcmp(type, "IEND", 4) == 0) {
      // An end chunk with no image data before it means the picture is missing.
      return data ? R::OK : R::Damaged;
    }
    at += 12 + size_t{len};
  }
}

// C4, C8 and CC lie within the range of frame headers but are none: Huffman tables, a reserved
// code and arithmetic coding conditions.
bool IsFrameMarker(uint8_t m) { return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC; }

R Jpeg(const uint8_t* b, size_t n, NVImgInfo& info) {
  size_t at = 2;
  bool frame = false;
  while (true) {
    // The next marker: 0xFF, any fill bytes, then the code.
    if (at >= n || b[at] != 0xFF) return R::Damaged;
    while (at < n && b[at] == 0xFF) ++at;
    if (at >= n) return R::Damaged;
    uint8_t m = b[at++];
    if (m == 0xD9) return frame ? R::OK : R::Damaged;
    if (m == 0x01 || (m >= 0xD0 && m <= 0xD7)) continue;  // markers without a length
    if (n - at < 2) return R::Damaged;
    uint32_t len = Be16(b + at);
    // The length counts its own two bytes, so less than 2 is impossible. Checking it against the
    // rest keeps the later step inside the buffer.
    if (len < 2 || len > n - at) return R::Damaged;
    if (IsFrameMarker(m)) {
      if (len < 8) return R::Damaged;
      info.height = Be16(b + at + 3), info.width = Be16(b + at + 5);
      // Sample precision times components, 8 x 3 = 24 for ordinary colour. The components are the
      // segment's eighth byte, hence the minimum length above.
      info.bitsPerPixel = b[at + 2] * b[at + 7];
      R r = Sized(info);
      if (r != R::OK) return r;
      frame = true;
    }
    at += len;
    if (m == 0xDA) {
      // Entropy-coded data up to the next marker that is neither a stuffed 0xFF nor a restart.
      while (true) {
        const void* ff = at < n ? std::memchr(b + at, 0xFF, n - at) : nullptr;
        if (!ff) return R::Damaged;
        at = static_cast<size_t>(static_cast<const uint8_t*>(ff) - b);
        if (at + 1 >= n) return R::Damaged;
        uint8_t next = b[at + 1];
        if (next == 0x00 || (next >= 0xD0 && next <= 0xD7) || next == 0xFF) {
          // After a doubled 0xFF only one byte is skipped, since the second may begin a marker: FF
          // FF D9 must still be seen as the end. Other pairs are skipped whole, which can bring
          // the position up to n.
          at += next == 0xFF ? 1 : 2;
          continue;
        }
        // The position stays on the 0xFF, where the outer loop expects to find a marker.
        break;
      }
    }
  }
}

// The file's bytes with their byte order. U16 and U32 check no bounds; the caller must know that
// the bytes are there.
struct Tiff {
  const uint8_t* b;
  size_t n;
  bool big;  // Motorola byte order
  uint32_t U16(size_t at) const { return big ? Be16(b + at) : Le16(b + at); }
  uint32_t U32(size_t at) const { return big ? Be32(b + at) : Le32(b + at); }
};

// The values of an entry of SHORT or LONG type; false when they lie outside the file.
bool TiffValues(const Tiff& t, size_t entry, uint32_t* values, uint32_t* count, uint32_t most) {
  uint32_t type = t.U16(entry + 2), n = t.U32(entry + 4);
  uint32_t unit = type == 3 ? 2 : type == 4 ? 4 : 0;
  if (unit == 0 || n == 0) return false;
  uint64_t bytes = uint64_t{unit} * n;
  size_t at = entry + 8;
  // Values of up to 4 bytes sit in the entry itself: two SHORTs do, three take 6 bytes and are
  // found through the offset.
  if (bytes > 4) {
    at = t.U32(entry + 8);
    if (at > t.n || bytes > t.n - at) return false;
  }
  *count = n;
  for (uint32_t i = 0; i < n && i < most; ++i) values[i] = unit == 2 ? t.U16(at + 2 * i) : t.U32(at + 4 * i);
  return true;
}

// Every strip or tile must lie inside the file.
bool TiffPiecesInside(const Tiff& t, size_t offsets, size_t counts) {
  uint32_t type1 = t.U16(offsets + 2), type2 = t.U16(counts + 2);
  uint32_t n = t.U32(offsets + 4);
  // Offsets and lengths must pair up. Each needs at least two bytes in the file, so a count above
  // the file size is impossible, and refusing it bounds the loop below.
  if (n == 0 || n != t.U32(counts + 4) || n > t.n) return false;
  uint32_t unit1 = type1 == 3 ? 2 : type1 == 4 ? 4 : 0, unit2 = type2 == 3 ? 2 : type2 == 4 ? 4 : 0;
  if (!unit1 || !unit2) return false;
  // Where an entry's values start, in the entry or elsewhere, with SIZE_MAX when they do not fit
  // in the file.
  auto place = [&](size_t entry, uint32_t unit) -> size_t {
    uint64_t bytes = uint64_t{unit} * n;
    if (bytes <= 4) return entry + 8;
    size_t at = t.U32(entry + 8);
    return at <= t.n && bytes <= t.n - at ? at : SIZE_MAX;
  };
  size_t a = place(offsets, unit1), c = place(counts, unit2);
  if (a == SIZE_MAX || c == SIZE_MAX) return false;
  for (uint32_t i = 0; i < n; ++i) {
    // Held in 64 bits so that the sum of two 32-bit values cannot wrap round and pass the check.
    uint64_t off = unit1 == 2 ? t.U16(a + 2 * i) : t.U32(a + 4 * i);
    uint64_t len = unit2 == 2 ? t.U16(c + 2 * i) : t.U32(c + 4 * i);
    if (off + len > t.n) return false;
  }
  return true;
}

R TiffFile(const uint8_t* b, size_t n, NVImgInfo& info) {
  if (n < 8) return R::Damaged;
  // One letter decides the byte order, because the caller has already matched the whole signature.
  Tiff t{b, n, b[0] == 'M'};
  size_t ifd = t.U32(4);
  if (ifd < 8 || ifd > n || n - ifd < 2) return R::Damaged;
  uint32_t entries = t.U16(ifd);
  // This makes every 12-byte entry readable, which the loop and the helpers rely on.
  if (uint64_t{entries} * 12 > n - ifd - 2) return R::Damaged;
  // One sample of one bit is what TIFF assumes when these tags are absent.
  uint32_t samples = 1, bits = 1;
  // Zero means the tag was not met; no entry can start there, since the directory begins at byte 8
  // or later.
  size_t stripOffsets = 0, stripCounts = 0, tileOffsets = 0, tileCounts = 0;
  for (uint32_t i = 0; i < entries; ++i) {
    size_t e = ifd + 2 + 12 * size_t{i};
    uint32_t tag = t.U16(e), v[4] = {}, count = 0;
    switch (tag) {
      case 256:
      case 257:
      case 258:
      case 277:
        if (!TiffValues(t, e, v, &count, 4)) return R::Damaged;
        if (tag == 256) info.width = v[0];
        if (tag == 257) info.height = v[0];
        // The first sample's depth stands for all: 8, 8, 8 with three samples gives 24.
        if (tag == 258) bits = v[0];
        if (tag == 277) samples = v[0];
        break;
      case 273: stripOffsets = e; break;
      case 279: stripCounts = e; break;
      case 324: tileOffsets = e; break;
      case 325: tileCounts = e; break;
      default: break;
    }
  }
  if (bits == 0 || bits > 32 || samples == 0 || samples > 8) return R::Damaged;
  info.bitsPerPixel = static_cast<int>(bits * samples);
  R r = Sized(info);
  if (r != R::OK) return r;
  bool strips = stripOffsets && stripCounts, tiles = tileOffsets && tileCounts;
  if (!strips && !tiles) return R::Damaged;
  if (strips && !TiffPiecesInside(t, stripOffsets, stripCounts)) return R::Damaged;
  if (tiles && !TiffPiecesInside(t, tileOffsets, tileCounts)) return R::Damaged;
  return R::OK;
}

}  // namespace

// The format is set before its parser runs and info is copied out whatever the result, so a
// damaged file still reports its format and any fields read by then.
NVImgProbeResult NVImgProbe(const uint8_t* b, size_t n, NVImgInfo* out) {
  NVImgInfo info;
  R r = R::Unknown;
  if (b && n >= 2) {
    if (b[0] == 'B' && b[1] == 'M') {
      info.format = NVImgFormat::BMP;
      r = Bmp(b, n, info);
    } else if (n >= 8 && std::memcmp(b, "\x89PNG\r\n\x1a\n", 8) == 0) {
      info.format = NVImgFormat::PNG;
      r = Png(b, n, info);
    } else if (b[0] == 0xFF && b[1] == 0xD8) {
      info.format = NVImgFormat::JPEG;
      r = Jpeg(b, n, info);
    } else if (n >= 4 && (std::memcmp(b, "II*\0", 4) == 0 || std::memcmp(b, "MM\0*", 4) == 0)) {
      info.format = NVImgFormat::TIFF;
      r = TiffFile(b, n, info);
    }
  }
  if (out) *out = info;
  return r;
}

uint64_t NVImgDibStride(uint64_t width, int bitsPerPixel) {
  // With the width at most 2^32, the product with any positive int depth stays below 2^63 and
  // cannot overflow.
  if (bitsPerPixel <= 0 || width > (1ull << 32)) return 0;
  // Rounds the bits up to whole 32-bit words: 10 pixels of 1 bit give 41 / 32 = 1 word, so 4
  // bytes.
  return (width * static_cast<uint64_t>(bitsPerPixel) + 31) / 32 * 4;
}

bool NVImgFitsMemory(uint64_t width, uint64_t height, int bitsPerPixel, uint64_t available) {
  if (width == 0 || height == 0 || width > kNVImgMaxSide || height > kNVImgMaxSide) return false;
  uint64_t stride = NVImgDibStride(width, bitsPerPixel);
  // A stride of 0 means a depth that is not positive, and counts as not fitting. The side limits
  // keep the product within 64 bits.
  return stride != 0 && stride * height <= available;
}
