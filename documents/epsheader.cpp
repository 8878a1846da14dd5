/*
 * Decodes the header's offsets and lengths, then tries the metafile before the TIFF picture.
 */
#include "documents/epsheader.h"

namespace {
uint32_t U32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }
}  // namespace

NVEpsPicture NVEpsPictureOf(const unsigned char* head, size_t n, uint64_t fileSize) {
    NVEpsPicture none;
    if (!head || n < kEpsHeaderBytes || U32(head) != 0xC6D3D0C5u) return none;
    const uint64_t wmfAt = U32(head + 12), wmfLength = U32(head + 16);
    const uint64_t tiffAt = U32(head + 20), tiffLength = U32(head + 24);
    if (wmfAt != 0) {
        // The sum is 64-bit, so two large 32-bit fields cannot wrap past this check.
        if (wmfAt >= kEpsHeaderBytes && wmfLength > 0 && wmfAt + wmfLength <= fileSize)
            return NVEpsPicture{NVEpsPicture::Metafile, wmfAt, wmfLength};
    }
    if (tiffAt != 0 && tiffAt >= kEpsHeaderBytes && tiffAt < fileSize) {
        // With tiffAt 100 in a 500-byte file, a tiffLength of 0 or 450 gives 400.
        uint64_t length = tiffLength > 0 && tiffAt + tiffLength <= fileSize ? tiffLength : fileSize - tiffAt;
        return NVEpsPicture{NVEpsPicture::Tiff, tiffAt, length};
    }
    return none;
}
