// Reading and writing raster files through the system's imaging component.
#include <initguid.h>
#include <wincodec.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "engine/tiffimgs/tiffimgs.h"

namespace {

// The largest image whatever memory there is: the program is a 32-bit one.
constexpr uint64_t kMostPixelBytes = 512ull << 20;
// ReadBytes takes the smaller of this and NVIMG_MemoryForPixels, which gives 512 MiB at most. A
// size within that also fits the DWORD counts that ReadFile and the memory stream take.
constexpr uint64_t kMostFileBytes = 1024ull << 20;

// Holds one COM reference and releases it when the scope ends, so the many early returns below
// need no clean-up of their own. Copying is barred because two holders would release the same
// reference twice.
template <class T>
struct Com {
    T* p = nullptr;
    Com() = default;
    Com(const Com&) = delete;
    Com& operator=(const Com&) = delete;
    ~Com() {
        if (p) p->Release();
    }
    // Gives COM calls the address to store a new pointer in. It does not release a pointer already
    // held, so use it on an empty holder.
    T** operator&() { return &p; }
    T* operator->() const { return p; }
    explicit operator bool() const { return p != nullptr; }
};

// Creates the factory on the first call and keeps it in a static without releasing it. A failure
// is remembered too: later calls return null without another attempt, and the callers turn that
// into NVIMG_ERR_NO_CODECS.
IWICImagingFactory* Factory() {
    static IWICImagingFactory* factory = nullptr;
    static bool tried = false;
    if (!tried) {
        tried = true;
        // The imaging component needs COM on this thread; it stays for the program's life.
        ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        if (FAILED(::CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                      reinterpret_cast<void**>(&factory))))
            factory = nullptr;
    }
    return factory;
}

// Converts from the ANSI code page in two calls, the first to measure and the second to fill. The
// length -1 makes the count include the terminator, so "a.bmp" gives n = 6 and the resize brings
// the string back to 5. A failed conversion yields an empty string.
std::wstring Wide(const char* s) {
    int n = ::MultiByteToWideChar(CP_ACP, 0, s, -1, nullptr, 0);
    std::wstring w(n > 0 ? n : 1, L'\0');
    if (n > 0) ::MultiByteToWideChar(CP_ACP, 0, s, -1, w.data(), n);
    w.resize(std::wcslen(w.c_str()));
    return w;
}

// Reads the whole file into bytes. An empty file is a success with an empty vector, left for the
// caller's probe to judge. The size limit follows the memory free at the time, so one file can be
// accepted now and be too large later.
int ReadBytes(const char* path, std::vector<uint8_t>& bytes) {
    HANDLE f = ::CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f == INVALID_HANDLE_VALUE) return NVIMG_ERR_OPEN;
    LARGE_INTEGER size{};
    int status = NVIMG_SUCCESS;
    if (!::GetFileSizeEx(f, &size) || size.QuadPart < 0) {
        status = NVIMG_ERR_OPEN;
    } else if (static_cast<uint64_t>(size.QuadPart) > std::min(kMostFileBytes, NVIMG_MemoryForPixels())) {
        status = NVIMG_ERR_TOO_LARGE;
    } else {
        // Caught here and turned into a status so that control still reaches CloseHandle.
        try {
            bytes.resize(static_cast<size_t>(size.QuadPart));
        } catch (const std::bad_alloc&) {
            status = NVIMG_ERR_MEMORY;
        }
        DWORD got = 0;
        // An empty vector has no buffer to read into, so the read is skipped. A read that delivers
        // fewer bytes than the measured size counts as a failure, not as a shorter file.
        if (status == NVIMG_SUCCESS && !bytes.empty() &&
            (!::ReadFile(f, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr) || got != bytes.size()))
            status = NVIMG_ERR_OPEN;
    }
    ::CloseHandle(f);
    return status;
}

// Grey frames of 2, 4, 8 or 16 bits a pixel are kept as 8-bit grey, so 16-bit levels lose their
// finer steps.
bool IsGrey(const WICPixelFormatGUID& f) {
    return f == GUID_WICPixelFormat8bppGray || f == GUID_WICPixelFormat4bppGray || f == GUID_WICPixelFormat2bppGray ||
           f == GUID_WICPixelFormat16bppGray;
}
// Indexed formats are listed because their palette entries can carry transparency. Where the
// entries are opaque, the blending in NVIMG_ReadMemory leaves the colours as they are.
bool HasAlpha(const WICPixelFormatGUID& f) {
    return f == GUID_WICPixelFormat32bppBGRA || f == GUID_WICPixelFormat32bppRGBA || f == GUID_WICPixelFormat32bppPBGRA ||
           f == GUID_WICPixelFormat64bppRGBA || f == GUID_WICPixelFormat64bppBGRA || f == GUID_WICPixelFormat8bppIndexed ||
           f == GUID_WICPixelFormat4bppIndexed || f == GUID_WICPixelFormat2bppIndexed;
}

// A one-bit frame: black and white, or two indexed colours.
bool IsTwoColour(IWICImagingFactory* factory, IWICBitmapFrameDecode* frame, const WICPixelFormatGUID& f) {
    if (f == GUID_WICPixelFormatBlackWhite) return true;
    if (f != GUID_WICPixelFormat1bppIndexed) return false;
    Com<IWICPalette> palette;
    // When the palette cannot be read, or below does not hold two colours, the frame is still kept
    // at one bit.
    if (FAILED(factory->CreatePalette(&palette)) || FAILED(frame->CopyPalette(palette.p))) return true;
    WICColor c[2] = {};
    UINT n = 0;
    if (FAILED(palette->GetColors(2, c, &n)) || n != 2) return true;
    // Compares red, green and blue and ignores the alpha byte. A black and white palette passes; a
    // red and white one fails, and the frame is then read as 24-bit colour so that the red
    // survives.
    auto grey = [](WICColor v) { return ((v >> 16) & 0xFF) == ((v >> 8) & 0xFF) && ((v >> 8) & 0xFF) == (v & 0xFF); };
    return grey(c[0]) && grey(c[1]);
}

}  // namespace

// Gives the bytes an image may take. With 600 MiB of address space left and ample physical memory
// the answer is 300 MiB; with 1536 MiB left, half is 768 and the cap brings it to 512. If the
// system query fails, the cap itself is the answer.
uint64_t NVIMG_MemoryForPixels() {
    MEMORYSTATUSEX m{};
    m.dwLength = sizeof m;
    uint64_t free = kMostPixelBytes;
    // Half of what the process can still address: the pixels need company (copies, the drawing).
    if (::GlobalMemoryStatusEx(&m)) free = std::min<uint64_t>(m.ullAvailVirtual / 2, m.ullAvailPhys + m.ullAvailPageFile);
    return std::min(free, kMostPixelBytes);
}

// These are the four kinds NVIMG_WriteFile has a container for. Extend both together, or a kind
// offered here ends there in NVIMG_ERR_NO_WRITER.
bool NVIMG_CanWrite(int fileFormat) {
    return fileFormat == NVIMG_FILE_TIFF || fileFormat == NVIMG_FILE_BMP || fileFormat == NVIMG_FILE_JPEG ||
           fileFormat == NVIMG_FILE_PNG;
}

// The answer comes from NVImgProbe alone, so this works without the imaging component. Success
// does not promise that the pixels can be decoded.
int NVIMG_L_FileInfo(const char* path, NVImgInfo* info) {
    if (!path) return NVIMG_ERR_OPEN;
    std::vector<uint8_t> bytes;
    int status = ReadBytes(path, bytes);
    if (status != NVIMG_SUCCESS) return status;
    switch (NVImgProbe(bytes.data(), bytes.size(), info)) {
        case NVImgProbeResult::OK: return NVIMG_SUCCESS;
        case NVImgProbeResult::Unknown: return NVIMG_ERR_FORMAT;
        case NVImgProbeResult::TooLarge: return NVIMG_ERR_TOO_LARGE;
        default: return NVIMG_ERR_DAMAGED;
    }
}

// The names are filled in after a successful read, because NVIMG_ReadMemory initialises the
// record. firstFileName is written only if it is still empty then. A path longer than its field is
// cut and stays terminated.
int NVIMG_ReadFile(const char* path, tagNewImageRecord* image) {
    if (!path || !image) return NVIMG_ERR_OPEN;
    std::vector<uint8_t> bytes;
    int status = ReadBytes(path, bytes);
    if (status != NVIMG_SUCCESS) return status;
    status = NVIMG_ReadMemory(bytes.data(), bytes.size(), image);
    if (status == NVIMG_SUCCESS) {
        std::snprintf(image->fileName, sizeof image->fileName, "%s", path);
        if (!image->firstFileName[0]) std::snprintf(image->firstFileName, sizeof image->firstFileName, "%s", path);
    }
    return status;
}

// Probes the headers, decodes the first frame and builds a packed DIB of 1, 8 or 24 bits. The
// record is first touched once the pixels are complete, so a failed read leaves it as it was. The
// stream reads the caller's bytes in place, so they must stay valid during the call.
int NVIMG_ReadMemory(const uint8_t* bytes, size_t size, tagNewImageRecord* image) {
    if (!image) return NVIMG_ERR_OPEN;
    NVImgInfo info;
    switch (NVImgProbe(bytes, size, &info)) {
        case NVImgProbeResult::OK: break;
        case NVImgProbeResult::Unknown: return NVIMG_ERR_FORMAT;
        case NVImgProbeResult::TooLarge: return NVIMG_ERR_TOO_LARGE;
        default: return NVIMG_ERR_DAMAGED;
    }
    IWICImagingFactory* factory = Factory();
    if (!factory) return NVIMG_ERR_NO_CODECS;
    Com<IWICStream> stream;
    Com<IWICBitmapDecoder> decoder;
    Com<IWICBitmapFrameDecode> frame;
    if (FAILED(factory->CreateStream(&stream)) ||
        FAILED(stream->InitializeFromMemory(const_cast<BYTE*>(bytes), static_cast<DWORD>(size))))
        return NVIMG_ERR_MEMORY;
    if (FAILED(factory->CreateDecoderFromStream(stream.p, nullptr, WICDecodeMetadataCacheOnDemand, &decoder)))
        return NVIMG_ERR_DAMAGED;
    UINT w = 0, h = 0;
    WICPixelFormatGUID format{};
    if (FAILED(decoder->GetFrame(0, &frame)) || FAILED(frame->GetSize(&w, &h)) || FAILED(frame->GetPixelFormat(&format)))
        return NVIMG_ERR_DAMAGED;
    // The decoder's sizes are the file's: they must be those the headers gave.
    if (w != info.width || h != info.height) return NVIMG_ERR_DAMAGED;

    const bool twoColour = IsTwoColour(factory, frame.p, format);
    // Three depths are kept: 1 for two grey or black and white colours, 8 for grey, 24 for the
    // rest. Only the 24-bit case looks at transparency.
    const int bits = twoColour ? 1 : IsGrey(format) ? 8 : 24;
    const bool alpha = bits == 24 && HasAlpha(format);
    const uint64_t stride = NVImgDibStride(w, bits);
    // Asked before the block is allocated and before stride * h is narrowed from 64 bits to size_t
    // and DWORD.
    if (!NVImgFitsMemory(w, h, bits, NVIMG_MemoryForPixels())) return NVIMG_ERR_TOO_LARGE;
    // The palette lies between header and pixels: 40 + 2 * 4 = 48 bytes at 1 bit, 40 + 256 * 4 =
    // 1064 at 8 bits, and 40 with no palette at 24.
    const size_t header = sizeof(BITMAPINFOHEADER) + (bits == 1 ? 2 : bits == 8 ? 256 : 0) * sizeof(RGBQUAD);
    const size_t pixels = static_cast<size_t>(stride * h);
    HGLOBAL dib = ::GlobalAlloc(GMEM_MOVEABLE, header + pixels);
    if (!dib) return NVIMG_ERR_MEMORY;
    auto* base = static_cast<uint8_t*>(::GlobalLock(dib));
    auto* bih = reinterpret_cast<BITMAPINFOHEADER*>(base);
    // GlobalAlloc was not asked for zeroed memory. Clearing the header and palette also makes
    // palette entry 0 black; the pixel area is filled by the copying below.
    std::memset(bih, 0, header);
    bih->biSize = sizeof *bih;
    bih->biWidth = static_cast<LONG>(w);
    // A positive height declares the rows bottom-up, which is why they are swapped further down.
    bih->biHeight = static_cast<LONG>(h);
    bih->biPlanes = 1;
    bih->biBitCount = static_cast<WORD>(bits);
    bih->biCompression = BI_RGB;
    bih->biSizeImage = static_cast<DWORD>(pixels);
    auto* palette = reinterpret_cast<RGBQUAD*>(base + sizeof *bih);
    if (bits == 1) {
        palette[1].rgbRed = palette[1].rgbGreen = palette[1].rgbBlue = 255;  // 0 black, 1 white
        bih->biClrUsed = 2;
    } else if (bits == 8) {
        for (int i = 0; i < 256; ++i) palette[i].rgbRed = palette[i].rgbGreen = palette[i].rgbBlue = static_cast<BYTE>(i);
        bih->biClrUsed = 256;
    }
    uint8_t* rows = base + header;

    int status = NVIMG_SUCCESS;
    Com<IWICFormatConverter> convert;
    // A two-colour indexed frame keeps its own format, so its bits arrive unconverted and are put
    // in order by its palette afterwards.
    const WICPixelFormatGUID& target = bits == 1 && format == GUID_WICPixelFormat1bppIndexed ? format
                                       : bits == 1   ? GUID_WICPixelFormatBlackWhite
                                       : bits == 8 ? GUID_WICPixelFormat8bppGray
                                       : alpha     ? GUID_WICPixelFormat32bppBGRA
                                                   : GUID_WICPixelFormat24bppBGR;
    // Pixels already of the kind kept come straight from the frame; others through a converter.
    IWICBitmapSource* source = frame.p;
    if (format != target) {
        if (FAILED(factory->CreateFormatConverter(&convert)) ||
            FAILED(convert->Initialize(frame.p, target, WICBitmapDitherTypeNone, nullptr, 0.0, WICBitmapPaletteTypeCustom)))
            status = NVIMG_ERR_DAMAGED;
        // This may be null after a failure, but status then keeps source from being used.
        source = convert.p;
    }
    if (status != NVIMG_SUCCESS) {
    } else if (!alpha) {
        // The rows go straight into the DIB block with the DIB's stride, so no second buffer of
        // the image's size is needed.
        if (FAILED(source->CopyPixels(nullptr, static_cast<UINT>(stride), static_cast<UINT>(pixels), rows)))
            status = NVIMG_ERR_DAMAGED;
        // Two indexed colours: the darker one is black.
        if (status == NVIMG_SUCCESS && format == GUID_WICPixelFormat1bppIndexed) {
            // The DIB's palette is fixed as 0 black and 1 white. If the frame has white at index 0
            // and black at 1, the test is 255 > 0 and every byte is inverted. One channel is
            // enough to compare, since IsTwoColour lets through palettes whose three channels are
            // equal.
            Com<IWICPalette> pal;
            WICColor c[2] = {};
            UINT n = 0;
            if (SUCCEEDED(factory->CreatePalette(&pal)) && SUCCEEDED(frame->CopyPalette(pal.p)) &&
                SUCCEEDED(pal->GetColors(2, c, &n)) && n == 2 && (c[0] & 0xFF) > (c[1] & 0xFF))
                for (size_t i = 0; i < pixels; ++i) rows[i] = static_cast<uint8_t>(~rows[i]);
        }
    } else {
        // With transparency the pixels come a band at a time and lie over white.
        std::vector<uint8_t> band;
        // Aims at bands of about 4 MiB: a width of 1000 gives 4194304 / 4001 = 1048 rows. A very
        // wide image still gets one row, a low one no more than its height, and the + 1 keeps the
        // divisor above zero.
        const UINT bandRows = std::max<UINT>(1, std::min<UINT>(h, (4u << 20) / (4 * w + 1)));
        try {
            band.resize(static_cast<size_t>(4) * w * bandRows);
        } catch (const std::bad_alloc&) {
            status = NVIMG_ERR_MEMORY;
        }
        for (UINT y = 0; status == NVIMG_SUCCESS && y < h; y += bandRows) {
            // The last band may be shorter: 2500 rows in bands of 1048 are taken as 1048, 1048 and
            // 404.
            UINT n = std::min(bandRows, h - y);
            WICRect r{0, static_cast<INT>(y), static_cast<INT>(w), static_cast<INT>(n)};
            if (FAILED(source->CopyPixels(&r, 4 * w, 4 * w * n, band.data()))) {
                status = NVIMG_ERR_DAMAGED;
                break;
            }
            for (UINT i = 0; i < n; ++i) {
                const uint8_t* in = band.data() + static_cast<size_t>(4) * w * i;
                uint8_t* out = rows + stride * (y + i);
                for (UINT x = 0; x < w; ++x, in += 4, out += 3) {
                    unsigned a = in[3];
                    // Mixes the colour with white by its alpha; the 127 rounds to the nearest
                    // level. Alpha 0 gives 255, alpha 255 gives the colour itself, and black at
                    // alpha 128 gives 32512 / 255 = 127. The formula needs colours not yet
                    // multiplied by alpha, which is what the BGRA target supplies.
                    for (int c = 0; c < 3; ++c) out[c] = static_cast<uint8_t>((in[c] * a + 255 * (255 - a) + 127) / 255);
                }
            }
        }
    }
    if (status == NVIMG_SUCCESS) {
        // The rows came top-down; a DIB keeps them bottom-up.
        std::vector<uint8_t> swap(static_cast<size_t>(stride));
        // Swaps row pairs from the outside in. With 5 rows, 0 and 4 then 1 and 3 change places,
        // and row 2 stays where it is.
        for (UINT y = 0; y < h / 2; ++y) {
            uint8_t* a = rows + stride * y;
            uint8_t* b = rows + stride * (h - 1 - y);
            std::memcpy(swap.data(), a, swap.size());
            std::memcpy(a, b, swap.size());
            std::memcpy(b, swap.data(), swap.size());
        }
    }
    ::GlobalUnlock(dib);
    // The record does not own the block yet, so it has to be freed here.
    if (status != NVIMG_SUCCESS) {
        ::GlobalFree(dib);
        return status;
    }
    double dpiX = 0, dpiY = 0;
    frame->GetResolution(&dpiX, &dpiY);
    // Resolutions outside 10 to 20000, including the zeros set above, become 72; 299.6 is rounded
    // to 300. The result is a divisor for width and height below, so it must not be zero.
    auto plausible = [](double d) { return d >= 10 && d <= 20000 ? static_cast<int32_t>(d + 0.5) : 72; };
    // From here on nothing can fail, and the block passes to the record.
    InitImageRecord(image);
    image->dib = dib;
    image->flags = NV_IMAGE_HAS_DIB;
    image->bitsPerPixel = static_cast<int16_t>(bits);
    image->bytesPerRow = static_cast<int32_t>(stride);
    image->xResolution = plausible(dpiX);
    image->yResolution = plausible(dpiY);
    image->physicalWidth = w;
    image->physicalHeight = h;
    image->rect = RECT{0, 0, static_cast<LONG>(w), static_cast<LONG>(h)};
    image->imageType = bits == 1 ? NV_IMAGE_TYPE_BW : bits == 8 ? NV_IMAGE_TYPE_GREY : NV_IMAGE_TYPE_COLOUR;
    image->colourKind = bits == 1 ? NV_COLOUR_KIND_BW : bits == 8 ? NV_COLOUR_KIND_GREY : NV_COLOUR_KIND_COLOUR;
    image->unitsPerInch = 1.0;
    // The size is in inches: 600 pixels at 300 to the inch give 2.0.
    image->width = w / static_cast<double>(image->xResolution);
    image->height = h / static_cast<double>(image->yResolution);
    return NVIMG_SUCCESS;
}

namespace {

// The record's pixels top-down, in a kind the encoders take: black and white (0 black), 8-bit grey
// or 24-bit colour.
struct TopDown {
    // The rows are padded to the stride, which is the DIB stride for the output depth.
    std::vector<uint8_t> rows;
    UINT width = 0, height = 0, stride = 0;
    WICPixelFormatGUID format{};
};

// Copies the record's DIB into out without changing the record. One-bit images with two colours
// stay at one bit, 8-bit images with a plain grey palette stay grey, and others are spelled out as
// 24-bit colour. After the lock, errors go through status so that the block is unlocked at the
// end.
int TopDownPixels(const tagNewImageRecord* image, TopDown& out) {
    if (!image || !image->dib || !(image->flags & NV_IMAGE_HAS_DIB)) return NVIMG_ERR_OPEN;
    auto* base = static_cast<const uint8_t*>(::GlobalLock(image->dib));
    if (!base) return NVIMG_ERR_MEMORY;
    const auto* bih = reinterpret_cast<const BITMAPINFOHEADER*>(base);
    int status = NVIMG_SUCCESS;
    const int bits = bih->biBitCount;
    // A DIB with a negative height has its rows top-down already.
    const bool bottomUp = bih->biHeight > 0;
    const UINT w = static_cast<UINT>(bih->biWidth), h = static_cast<UINT>(bottomUp ? bih->biHeight : -bih->biHeight);
    // A biClrUsed of 0 means a full palette, so a 4-bit image then has 16 entries. Above 8 bits no
    // palette is counted.
    const int colours = bits <= 8 ? (bih->biClrUsed ? static_cast<int>(bih->biClrUsed) : 1 << bits) : 0;
    const auto* palette = reinterpret_cast<const RGBQUAD*>(base + bih->biSize);
    const uint8_t* pixels = base + bih->biSize + colours * sizeof(RGBQUAD);
    const size_t inStride = static_cast<size_t>(NVImgDibStride(w, bits));
    // Grey needs a palette in which entry i is the level i; only then can indices be copied as
    // levels. A reversed or tinted palette goes the colour way.
    auto isGreyRamp = [&] {
        if (bits != 8 || colours != 256) return false;
        for (int i = 0; i < 256; ++i)
            if (palette[i].rgbRed != i || palette[i].rgbGreen != i || palette[i].rgbBlue != i) return false;
        return true;
    };
    const bool bw = bits == 1 && colours == 2;
    const bool grey = isGreyRamp();
    const int outBits = bw ? 1 : grey ? 8 : 24;
    out.width = w, out.height = h;
    out.stride = static_cast<UINT>(NVImgDibStride(w, outBits));
    out.format = bw ? GUID_WICPixelFormatBlackWhite : grey ? GUID_WICPixelFormat8bppGray : GUID_WICPixelFormat24bppBGR;
    try {
        out.rows.assign(static_cast<size_t>(out.stride) * h, 0);
    } catch (const std::bad_alloc&) {
        status = NVIMG_ERR_MEMORY;
    }
    // Other depths, such as 16 bits, are refused here because the loop below has no way to unpack
    // them.
    if (status == NVIMG_SUCCESS && !(bits == 1 || bits == 4 || bits == 8 || bits == 24 || bits == 32)) status = NVIMG_ERR_WRITE;
    // A palette whose first entry is the lighter one means set bits are dark.
    const bool invert = bw && (palette[0].rgbRed + palette[0].rgbGreen + palette[0].rgbBlue >
                               palette[1].rgbRed + palette[1].rgbGreen + palette[1].rgbBlue);
    for (UINT y = 0; status == NVIMG_SUCCESS && y < h; ++y) {
        // With 3 rows stored bottom-up, output row 0 is read from stored row 2.
        const uint8_t* in = pixels + inStride * (bottomUp ? h - 1 - y : y);
        uint8_t* o = out.rows.data() + static_cast<size_t>(out.stride) * y;
        if (bw || grey) {
            std::memcpy(o, in, std::min<size_t>(inStride, out.stride));
            if (invert)
                for (UINT i = 0; i < out.stride; ++i) o[i] = static_cast<uint8_t>(~o[i]);
            continue;
        }
        for (UINT x = 0; x < w; ++x, o += 3) {
            if (bits >= 24) {
                // At 32 bits the fourth byte is dropped.
                const uint8_t* p = in + x * (bits / 8);
                o[0] = p[0], o[1] = p[1], o[2] = p[2];
                continue;
            }
            // The leftmost pixel sits in the highest bits. At 4 bits, pixel 0 is the high half of
            // the byte and pixel 1 the low half; at 1 bit, pixel 10 is in byte 1, shifted down by
            // 5.
            int index = bits == 8 ? in[x] : bits == 4 ? (in[x >> 1] >> (x & 1 ? 0 : 4)) & 15 : (in[x >> 3] >> (7 - (x & 7))) & 1;
            // A palette may be shorter than the indices allow: with 16 entries, index 200 takes
            // entry 15 and does not read into the pixels.
            const RGBQUAD& c = palette[std::min(index, colours - 1)];
            o[0] = c.rgbBlue, o[1] = c.rgbGreen, o[2] = c.rgbRed;
        }
    }
    ::GlobalUnlock(image->dib);
    return status;
}

// Writes px to path as a single frame. The encoder fixes the order: options before the frame is
// initialised, then size, resolution and pixel format, then the pixels, and the frame's Commit
// before the encoder's.
int Encode(const TopDown& px, const char* path, const GUID& container, int quality, double dpiX, double dpiY) {
    IWICImagingFactory* factory = Factory();
    if (!factory) return NVIMG_ERR_NO_CODECS;
    Com<IWICBitmap> bitmap;
    if (FAILED(factory->CreateBitmapFromMemory(px.width, px.height, px.format, px.stride,
                                               static_cast<UINT>(px.rows.size()), const_cast<BYTE*>(px.rows.data()),
                                               &bitmap)))
        return NVIMG_ERR_MEMORY;
    Com<IWICStream> stream;
    Com<IWICBitmapEncoder> encoder;
    Com<IWICBitmapFrameEncode> frame;
    Com<IPropertyBag2> options;
    std::wstring name = Wide(path);
    if (FAILED(factory->CreateStream(&stream)) || FAILED(stream->InitializeFromFilename(name.c_str(), GENERIC_WRITE)))
        return NVIMG_ERR_WRITE;
    if (FAILED(factory->CreateEncoder(container, nullptr, &encoder)) ||
        FAILED(encoder->Initialize(stream.p, WICBitmapEncoderNoCache)) || FAILED(encoder->CreateNewFrame(&frame, &options)))
        return NVIMG_ERR_WRITE;
    // The quality has to be in the option bag before frame->Initialize takes it. 75 is passed as
    // 0.75 and 150 is held to 1.0; other containers ignore the argument.
    if (container == GUID_ContainerFormatJpeg && options) {
        PROPBAG2 option{};
        option.pstrName = const_cast<LPOLESTR>(L"ImageQuality");
        VARIANT v;
        ::VariantInit(&v);
        v.vt = VT_R4;
        v.fltVal = std::clamp(quality, 0, 100) / 100.0f;
        options->Write(1, &option, &v);
    }
    if (FAILED(frame->Initialize(options.p)) || FAILED(frame->SetSize(px.width, px.height)) ||
        FAILED(frame->SetResolution(dpiX, dpiY)))
        return NVIMG_ERR_WRITE;
    WICPixelFormatGUID format = px.format;
    // The call may replace format with the nearest one the encoder can store. The branches below
    // compare it with px.format to decide how the pixels are passed on.
    if (FAILED(frame->SetPixelFormat(&format))) return NVIMG_ERR_WRITE;
    // A kind of file that cannot hold these pixels as they are gets them converted.
    Com<IWICBitmapSource> converted;
    Com<IWICBitmap> indexed;
    IWICBitmapSource* source = bitmap.p;
    const bool greyAsIndex = format == GUID_WICPixelFormat8bppIndexed && px.format == GUID_WICPixelFormat8bppGray;
    const bool bwAsIndex = format == GUID_WICPixelFormat1bppIndexed && px.format == GUID_WICPixelFormatBlackWhite;
    if (greyAsIndex || bwAsIndex) {
        // Grey levels and black and white are the same bytes as indices into a grey palette.
        Com<IWICPalette> palette;
        // The same palette goes to the bitmap and to the frame, so the indices mean the same grey
        // levels in both.
        if (FAILED(factory->CreatePalette(&palette)) ||
            FAILED(palette->InitializePredefined(greyAsIndex ? WICBitmapPaletteTypeFixedGray256 : WICBitmapPaletteTypeFixedBW,
                                                 FALSE)) ||
            FAILED(factory->CreateBitmapFromMemory(px.width, px.height, format, px.stride, static_cast<UINT>(px.rows.size()),
                                                   const_cast<BYTE*>(px.rows.data()), &indexed)) ||
            FAILED(indexed->SetPalette(palette.p)) || FAILED(frame->SetPalette(palette.p)))
            return NVIMG_ERR_WRITE;
        source = indexed.p;
    } else if (format == GUID_WICPixelFormat24bppBGR && px.format != format) {
        // Grey or black and white pixels spelled out as colour, which every encoder takes.
        std::vector<uint8_t> colour;
        const UINT stride = static_cast<UINT>(NVImgDibStride(px.width, 24));
        // Tells the loop whether to pick single bits, giving 0 or 255, or to take a whole byte as
        // the level.
        const bool bw = px.format == GUID_WICPixelFormatBlackWhite;
        try {
            colour.resize(static_cast<size_t>(stride) * px.height);
        } catch (const std::bad_alloc&) {
            return NVIMG_ERR_MEMORY;
        }
        for (UINT y = 0; y < px.height; ++y) {
            const uint8_t* in = px.rows.data() + static_cast<size_t>(px.stride) * y;
            uint8_t* o = colour.data() + static_cast<size_t>(stride) * y;
            for (UINT x = 0; x < px.width; ++x, o += 3)
                o[0] = o[1] = o[2] = bw ? ((in[x >> 3] >> (7 - (x & 7))) & 1 ? 255 : 0) : in[x];
        }
        // This branch writes and commits for itself while colour is still in scope.
        if (FAILED(factory->CreateBitmapFromMemory(px.width, px.height, format, stride, static_cast<UINT>(colour.size()),
                                                   colour.data(), &indexed)) ||
            FAILED(frame->WriteSource(indexed.p, nullptr)) || FAILED(frame->Commit()) || FAILED(encoder->Commit()))
            return NVIMG_ERR_WRITE;
        return NVIMG_SUCCESS;
    } else if (format != px.format) {
        if (FAILED(::WICConvertBitmapSource(format, bitmap.p, &converted))) return NVIMG_ERR_WRITE;
        source = converted.p;
    }
    if (FAILED(frame->WriteSource(source, nullptr)) || FAILED(frame->Commit()) || FAILED(encoder->Commit()))
        return NVIMG_ERR_WRITE;
    return NVIMG_SUCCESS;
}

}  // namespace

// Encodes into a working file and then moves it over path, so a failure along the way leaves an
// existing file there untouched.
int NVIMG_WriteFile(const tagNewImageRecord* image, const char* path, int fileFormat, int jpegQuality) {
    if (!path || !*path) return NVIMG_ERR_WRITE;
    const GUID* container = fileFormat == NVIMG_FILE_TIFF   ? &GUID_ContainerFormatTiff
                            : fileFormat == NVIMG_FILE_BMP  ? &GUID_ContainerFormatBmp
                            : fileFormat == NVIMG_FILE_JPEG ? &GUID_ContainerFormatJpeg
                            : fileFormat == NVIMG_FILE_PNG  ? &GUID_ContainerFormatPng
                                                            : nullptr;
    if (!container) return NVIMG_ERR_NO_WRITER;
    TopDown px;
    int status = TopDownPixels(image, px);
    if (status != NVIMG_SUCCESS) return status;
    // A working file in the same folder, so that the finished file replaces the old one in one step.
    std::string folder = path;
    size_t slash = folder.find_last_of("\\/");
    // "pics\a.tif" gives "pics\", and a bare "a.tif" gives the current folder.
    folder = slash == std::string::npos ? "." : folder.substr(0, slash + 1);
    char work[MAX_PATH] = "";
    // With 0 as its number the call also creates the file, so from here on a failure has to delete
    // it.
    if (!::GetTempFileNameA(folder.c_str(), "_nv", 0, work)) return NVIMG_ERR_WRITE;
    status = Encode(px, work, *container, jpegQuality, image->xResolution > 0 ? image->xResolution : 72,
                    image->yResolution > 0 ? image->yResolution : 72);
    // Encode has returned, so its holders have released the stream on the working file before the
    // file is moved.
    if (status == NVIMG_SUCCESS && !::MoveFileExA(work, path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED))
        status = NVIMG_ERR_WRITE;
    if (status != NVIMG_SUCCESS) ::DeleteFileA(work);
    return status;
}
