// Colour reduction for colour tracing: the reduced work image, the visibility of its colours, merging
// and deleting colours, and the pixel tools of the colour-trace dialog (pixels, bucket fill, the magic
// wand's region).
#include "engine/editing/editing.h"
#include "engine/editing/ctimage.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <new>
#include <vector>

// Locks the image's block and fills the view step by step, leaving at the first check that fails.
// Bits is set last, so it points at pixels only when the block holds an uncompressed 8-bit image
// with a 256-entry table and a positive height, meaning rows stored bottom-up.
CTView::CTView(const tagNewImageRecord* image) {
    if (!image || !image->dib) return;
    Handle = image->dib;
    Base = static_cast<uint8_t*>(::GlobalLock(Handle));
    if (!Base) return;
    auto* bih = reinterpret_cast<BITMAPINFOHEADER*>(Base);
    if (bih->biBitCount != 8 || bih->biCompression != BI_RGB || bih->biWidth <= 0 || bih->biHeight <= 0) return;
    W = bih->biWidth, H = bih->biHeight;
    // DIB rows are padded to four bytes, so a width of 5 gives a stride of 8.
    Stride = (W + 3) & ~3;
    const int colours = bih->biClrUsed ? static_cast<int>(bih->biClrUsed) : 256;
    if (colours != 256) return;  // work images always carry the whole table
    Palette = reinterpret_cast<RGBQUAD*>(Base + bih->biSize);
    uint8_t* bits = Base + bih->biSize + 256 * sizeof(RGBQUAD);
    // The block must hold the header, the whole table and every padded row before pixel access is
    // allowed.
    if (::GlobalSize(Handle) < static_cast<size_t>(bits - Base) + static_cast<size_t>(Stride) * H) return;
    Bits = bits;
}

CTView::~CTView() {
    // Base is tested rather than Bits, because a constructor that gave up after locking still
    // holds a lock that must be released.
    if (Base) ::GlobalUnlock(Handle);
}

// Makes a blank 8-bit image in the exact layout the CTView constructor accepts. Returns null for
// an empty size, for pixels over 1 GiB or when memory runs out; resolution comes from like when
// that has a positive one, otherwise it is 72.
tagNewImageRecord* CTNewIndexedImage(int w, int h, const tagNewImageRecord* like) {
    if (w <= 0 || h <= 0) return nullptr;
    const size_t stride = (static_cast<size_t>(w) + 3) & ~size_t{3};
    const size_t header = sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD);
    // The sizes are computed in size_t, so a large width times a large height is caught here
    // before it is passed on as an allocation size.
    if (stride * h > (size_t{1} << 30)) return nullptr;
    tagNewImageRecord* r = CreateImageRecord();
    if (!r) return nullptr;
    // Zeroed memory supplies the fields not set below: biCompression is 0, which is BI_RGB, every
    // pixel is index 0 and every table entry is black.
    r->dib = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, header + stride * h);
    if (!r->dib) {
        DisposeImageRecord(r);
        return nullptr;
    }
    auto* bih = static_cast<BITMAPINFOHEADER*>(::GlobalLock(r->dib));
    bih->biSize = sizeof *bih;
    bih->biWidth = w;
    bih->biHeight = h;
    bih->biPlanes = 1;
    bih->biBitCount = 8;
    // The full count is written out because CTView turns away any table that does not have 256
    // entries.
    bih->biClrUsed = 256;
    ::GlobalUnlock(r->dib);
    r->flags = NV_IMAGE_HAS_DIB;
    r->bitsPerPixel = 8;
    r->bytesPerRow = static_cast<int32_t>(stride);
    r->imageType = NV_IMAGE_TYPE_COLOUR;
    r->colourKind = NV_COLOUR_KIND_COLOUR;
    r->xResolution = like && like->xResolution > 0 ? like->xResolution : 72;
    r->yResolution = like && like->yResolution > 0 ? like->yResolution : 72;
    r->physicalWidth = w, r->physicalHeight = h;
    r->rect = RECT{0, 0, w, h};
    return r;
}

namespace {

struct Rgb {
    int r, g, b;
};
// Squared distance with green weighted most and blue least. It serves only for comparisons, so no
// root is taken; the largest value for byte channels is 255 * 255 * 9 = 585225, well inside an
// int.
int Distance(const Rgb& a, const Rgb& b) {
    const int dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
    return dr * dr * 3 + dg * dg * 4 + db * db * 2;
}
Rgb FromQuad(const RGBQUAD& q) { return Rgb{q.rgbRed, q.rgbGreen, q.rgbBlue}; }
// RGBQUAD stores blue first, so the channels are given in reverse order. They must already lie in
// 0 to 255, as the casts would cut off higher bits.
RGBQUAD ToQuad(const Rgb& c) {
    return RGBQUAD{static_cast<BYTE>(c.b), static_cast<BYTE>(c.g), static_cast<BYTE>(c.r), 0};
}

// The source's pixels in a rectangle as colours, row 0 at the top.
bool ReadSource(const tagNewImageRecord* source, const RECT& r, std::vector<Rgb>& out) {
    if (!source || !source->dib) return false;
    auto* base = static_cast<const uint8_t*>(::GlobalLock(source->dib));
    if (!base) return false;
    const auto* bih = reinterpret_cast<const BITMAPINFOHEADER*>(base);
    const int bits = bih->biBitCount, w = bih->biWidth, h = std::abs(bih->biHeight);
    const bool topDown = bih->biHeight < 0;
    // A biClrUsed of 0 stands for the full table of the depth, such as 16 entries at 4 bits.
    // Deeper images are read here as having no table.
    const int colours = bits <= 8 ? (bih->biClrUsed ? static_cast<int>(bih->biClrUsed) : 1 << bits) : 0;
    // Rows are rounded up to whole 32-bit words: 33 pixels at 1 bit give (33 + 31) / 32 * 4 = 8
    // bytes.
    const size_t stride = (static_cast<size_t>(w) * bits + 31) / 32 * 4;
    const auto* pal = reinterpret_cast<const RGBQUAD*>(base + bih->biSize);
    const uint8_t* px = base + bih->biSize + colours * sizeof(RGBQUAD);
    // No pixel or table entry is read until all of this holds; the pointers above are only
    // computed from header values.
    const bool fits = (bits == 1 || bits == 4 || bits == 8 || bits == 24 || bits == 32) && bih->biCompression == BI_RGB &&
                      colours <= 256 && w > 0 && h > 0 && r.left >= 0 && r.top >= 0 && r.right <= w && r.bottom <= h &&
                      ::GlobalSize(source->dib) >= static_cast<size_t>(px - base) + stride * h;
    if (fits) {
        out.clear();
        out.reserve(static_cast<size_t>(r.right - r.left) * (r.bottom - r.top));
        for (int y = r.top; y < r.bottom; ++y) {
            // A positive height means the bottom row is stored first, so row y from the top is
            // found at h - 1 - y.
            const uint8_t* row = px + stride * (topDown ? y : h - 1 - y);
            for (int x = r.left; x < r.right; ++x) {
                int i = 0;
                switch (bits) {
                    // The leftmost pixel is in the highest bit. For x = 10 this takes byte 1 and
                    // shifts it right by 5.
                    case 1: i = (row[x >> 3] >> (7 - (x & 7))) & 1; break;
                    // Two pixels share a byte, the even column in the upper half.
                    case 4: i = (row[x >> 1] >> ((x & 1) ? 0 : 4)) & 15; break;
                    case 8: i = row[x]; break;
                    // True-colour pixels are stored blue, green, red. The continue goes on to the
                    // next column, past the table lookup that only indexed depths need.
                    case 24: out.push_back(Rgb{row[3 * x + 2], row[3 * x + 1], row[3 * x]}); continue;
                    default: out.push_back(Rgb{row[4 * x + 2], row[4 * x + 1], row[4 * x]}); continue;
                }
                // A short table can leave pixel values without an entry; those read as black
                // instead of reaching past the table.
                out.push_back(i < colours ? FromQuad(pal[i]) : Rgb{0, 0, 0});
            }
        }
    }
    ::GlobalUnlock(source->dib);
    return fits;
}

// Colours counted on a 5-bit-per-channel grid: the count and the sums of each cell.
struct Cell {
    uint32_t count = 0;
    uint64_t r = 0, g = 0, b = 0;
    Rgb Mean() const {
        return count ? Rgb{static_cast<int>(r / count), static_cast<int>(g / count), static_cast<int>(b / count)}
                     : Rgb{0, 0, 0};
    }
};
// Drops the low three bits of each channel and packs the rest into 15 bits, giving 0 to 32767. For
// example (255, 128, 0) becomes 31 << 10 | 16 << 5 | 0 = 32256.
int CellOf(const Rgb& c) { return (c.r >> 3) << 10 | (c.g >> 3) << 5 | (c.b >> 3); }

// Takes the means of the n fullest cells. The result is shorter than n when fewer cells are used,
// and the stable sort keeps equal counts in cell order so that the result is repeatable.
std::vector<Rgb> Popularity(const std::vector<Cell>& cells, int n) {
    std::vector<int> used;
    for (int i = 0; i < 32768; ++i)
        if (cells[i].count) used.push_back(i);
    std::stable_sort(used.begin(), used.end(), [&](int a, int b) { return cells[a].count > cells[b].count; });
    std::vector<Rgb> out;
    for (int i = 0; i < n && i < static_cast<int>(used.size()); ++i) out.push_back(cells[used[i]].Mean());
    return out;
}

// Starts with one box of all used cells and keeps splitting until there are n boxes or none has
// two cells left. Each box then yields the mean of its pixels, so the result can be shorter than
// n.
std::vector<Rgb> MedianCut(const std::vector<Cell>& cells, int n) {
    struct Box {
        std::vector<int> cells;
        uint64_t weight = 0;
    };
    Box all;
    for (int i = 0; i < 32768; ++i)
        if (cells[i].count) all.cells.push_back(i), all.weight += cells[i].count;
    std::vector<Box> boxes{all};
    // Takes one 5-bit channel back out of a cell number: k = 0 is red, 1 green and 2 blue,
    // matching CellOf.
    auto channel = [](int cell, int k) { return (cell >> (10 - 5 * k)) & 31; };
    while (static_cast<int>(boxes.size()) < n) {
        // The heaviest box that can still be split, along its longest side.
        int pick = -1;
        // Weight counts pixels, not cells, so the splits go where most of the image is. A box with
        // a single cell is passed over, since it cannot be divided.
        for (int i = 0; i < static_cast<int>(boxes.size()); ++i)
            if (boxes[i].cells.size() > 1 && (pick < 0 || boxes[i].weight > boxes[pick].weight)) pick = i;
        if (pick < 0) break;
        Box& box = boxes[pick];
        int best = 0, span = -1;
        for (int k = 0; k < 3; ++k) {
            int lo = 31, hi = 0;
            for (int c : box.cells) lo = std::min(lo, channel(c, k)), hi = std::max(hi, channel(c, k));
            if (hi - lo > span) span = hi - lo, best = k;
        }
        std::sort(box.cells.begin(), box.cells.end(), [&](int a, int b) { return channel(a, best) < channel(b, best); });
        uint64_t half = 0;
        // The cut is the last cell of the left part, placed where the running count reaches half
        // the weight. Weights 2, 3, 3, 2 stop at cut = 1 and split 5 to 5. The bound cut + 2 keeps
        // at least one cell for the right part.
        size_t cut = 0;
        while (cut + 2 < box.cells.size() && (half += cells[box.cells[cut]].count) * 2 < box.weight) ++cut;
        Box right;
        right.cells.assign(box.cells.begin() + cut + 1, box.cells.end());
        box.cells.resize(cut + 1);
        box.weight = 0;
        for (int c : box.cells) box.weight += cells[c].count;
        for (int c : right.cells) right.weight += cells[c].count;
        // This must stay the last step of the split: growing the vector can move the boxes and
        // leave the reference box dangling.
        boxes.push_back(std::move(right));
    }
    std::vector<Rgb> out;
    for (const Box& box : boxes) {
        Cell sum;
        for (int c : box.cells) sum.count += cells[c].count, sum.r += cells[c].r, sum.g += cells[c].g, sum.b += cells[c].b;
        out.push_back(sum.Mean());
    }
    return out;
}

// Median cut, then each colour moved to the mean of the cells nearest it (twice).
std::vector<Rgb> Refined(const std::vector<Cell>& cells, int n) {
    std::vector<Rgb> pal = MedianCut(cells, n);
    for (int pass = 0; pass < 2; ++pass) {
        std::vector<Cell> sums(pal.size());
        for (int i = 0; i < 32768; ++i) {
            if (!cells[i].count) continue;
            const Rgb m = cells[i].Mean();
            size_t k = 0;
            for (size_t j = 1; j < pal.size(); ++j)
                if (Distance(m, pal[j]) < Distance(m, pal[k])) k = j;
            sums[k].count += cells[i].count, sums[k].r += cells[i].r, sums[k].g += cells[i].g, sums[k].b += cells[i].b;
        }
        for (size_t j = 0; j < pal.size(); ++j)
            if (sums[j].count) pal[j] = sums[j].Mean();
    }
    return pal;
}

// Evenly spaced levels per channel, as many as fit in n colours.
std::vector<Rgb> Uniform(int n) {
    int levels = 1;
    while ((levels + 1) * (levels + 1) * (levels + 1) <= n) ++levels;
    std::vector<Rgb> out;
    if (levels == 1) {  // fewer than 8: greys
        for (int i = 0; i < n; ++i) {
            // A single grey is black, which also avoids dividing by zero. With n = 4 the greys are
            // 0, 85, 170 and 255.
            const int v = n == 1 ? 0 : i * 255 / (n - 1);
            out.push_back(Rgb{v, v, v});
        }
        return out;
    }
    for (int r = 0; r < levels; ++r)
        for (int g = 0; g < levels; ++g)
            for (int b = 0; b < levels; ++b)
                out.push_back(Rgb{r * 255 / (levels - 1), g * 255 / (levels - 1), b * 255 / (levels - 1)});
    return out;
}

bool Selected(short f) { return (f & CT_SELECTED) != 0; }

}  // namespace

// Counts the source pixels in cells, builds a palette by the chosen method and writes an indexed
// image the size of the rectangle. On entry *count is the number of colours wanted, on success the
// number really used. The three arrays need room for the wanted number after clamping to 1 to 256.
// On failure it returns 0 with *slot null, provided slot was given.
int CT_PosterizePreview(short method, const tagNewImageRecord* source, const RECT* rect, short* count, RGBQUAD* palette,
                        short* flags, short* colourIndex, tagNewImageRecord** slot) {
    if (!slot) return 0;
    *slot = nullptr;
    if (!source || !rect || !count || !palette || !flags || !colourIndex) return 0;
    const RECT r = IM_BoundToRect(rect);
    const int w = r.right - r.left, h = r.bottom - r.top;
    const int wanted = std::clamp<int>(*count, 1, 256);
    std::vector<Rgb> pixels;
    try {
        if (w <= 0 || h <= 0 || !ReadSource(source, r, pixels)) return 0;
        std::vector<Cell> cells(32768);
        for (const Rgb& c : pixels) {
            Cell& cell = cells[CellOf(c)];
            ++cell.count, cell.r += c.r, cell.g += c.g, cell.b += c.b;
        }
        // A method other than the three named here falls to median cut.
        std::vector<Rgb> pal = method == CT_POPULARITY ? Popularity(cells, wanted)
                               : method == CT_OCTREE   ? Refined(cells, wanted)
                               : method == CT_UNIFORM  ? Uniform(wanted)
                                                       : MedianCut(cells, wanted);
        if (pal.empty()) return 0;
        // Each cell's nearest colour, then the pixels; unused colours go and the rest are ordered
        // most used first.
        std::vector<int16_t> nearest(32768, -1);
        std::vector<uint8_t> index(pixels.size());
        std::vector<long> used(pal.size(), 0);
        for (size_t i = 0; i < pixels.size(); ++i) {
            // The reference writes the choice back into the table, so the search runs once per
            // cell. The first pixel met in a cell decides for all later pixels of that cell; -1
            // marks a cell not decided yet.
            int16_t& k = nearest[CellOf(pixels[i])];
            if (k < 0) {
                k = 0;
                for (size_t j = 1; j < pal.size(); ++j)
                    if (Distance(pixels[i], pal[j]) < Distance(pixels[i], pal[k])) k = static_cast<int16_t>(j);
            }
            index[i] = static_cast<uint8_t>(k);
            ++used[k];
        }
        std::vector<int> order;
        for (size_t j = 0; j < pal.size(); ++j)
            if (used[j]) order.push_back(static_cast<int>(j));
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return used[a] > used[b]; });
        // rank is the inverse of order, turning an old palette position into its new one: with
        // order {2, 0}, rank[2] is 0 and rank[0] is 1.
        std::vector<uint8_t> rank(pal.size(), 0);
        for (size_t k = 0; k < order.size(); ++k) rank[order[k]] = static_cast<uint8_t>(k);

        tagNewImageRecord* out = CTNewIndexedImage(w, h, source);
        if (!out) return 0;
        {
            CTView v(out);
            // Entries past the used colours are white, the same colour that CT_UpdateVisibility
            // gives hidden ones.
            for (int k = 0; k < 256; ++k) v.palette()[k] = RGBQUAD{255, 255, 255, 0};
            for (size_t k = 0; k < order.size(); ++k) v.palette()[k] = ToQuad(pal[order[k]]);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) v.at(x, y) = rank[index[static_cast<size_t>(y) * w + x]];
        }
        out->unitsPerInch = source->unitsPerInch;
        *count = static_cast<short>(order.size());
        for (size_t k = 0; k < order.size(); ++k) {
            palette[k] = ToQuad(pal[order[k]]);
            flags[k] = CT_SHOWN;
            // List position and image index start out equal. Merging and deleting close gaps in
            // the list without renumbering the pixels, so later code must go through colourIndex.
            colourIndex[k] = static_cast<short>(k);
        }
        *slot = out;
        return 1;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

// Hides colours through the image's table alone: an entry neither selected nor shown is painted
// white while its pixels keep their index. The caller's palette holds the real colours, so hiding
// loses nothing.
int CT_UpdateVisibility(tagNewImageRecord* image, const RGBQUAD* palette, const short* flags, const short* colourIndex,
                        short count) {
    CTView v(image);
    if (!v.ok()) return 0;
    for (int i = 0; i < count && i < 256; ++i) {
        const int k = colourIndex[i] & 0xFF;
        v.palette()[k] = (flags[i] & (CT_SELECTED | CT_SHOWN)) ? palette[i] : RGBQUAD{255, 255, 255, 0};
    }
    NVImageChanged(image);
    return 1;
}

// Puts every listed colour back into the image's table whatever its flags, undoing the white of
// CT_UpdateVisibility.
int CT_RecoverVisibility(tagNewImageRecord* image, const RGBQUAD* palette, const short* colourIndex, short count) {
    CTView v(image);
    if (!v.ok()) return 0;
    for (int i = 0; i < count && i < 256; ++i) v.palette()[colourIndex[i] & 0xFF] = palette[i];
    NVImageChanged(image);
    return 1;
}

// Works on the image in place. The first selected entry becomes the target: pixels of all selected
// entries take its index and it takes the given colour. With one entry selected this just
// recolours it; with none it returns 0 and changes nothing.
int CT_MergeColor(tagNewImageRecord* image, short* count, RGBQUAD* palette, short* flags, short* colourIndex,
                  RGBQUAD colour) {
    CTView v(image);
    if (!v.ok() || !count) return 0;
    int target = -1;
    std::array<bool, 256> merged{};
    for (int i = 0; i < *count; ++i)
        if (Selected(flags[i])) {
            if (target < 0) target = i;
            merged[colourIndex[i] & 0xFF] = true;
        }
    if (target < 0) return 0;
    const uint8_t into = static_cast<uint8_t>(colourIndex[target]);
    for (int y = 0; y < v.height(); ++y)
        for (int x = 0; x < v.width(); ++x)
            if (merged[v.at(x, y)]) v.at(x, y) = into;
    colour.rgbReserved = 0;
    palette[target] = colour;
    // The target loses its selected flag, becomes shown, and stays active if it was.
    flags[target] = static_cast<short>((flags[target] & CT_ACTIVE) | CT_SHOWN);
    v.palette()[into] = colour;
    int kept = 0;
    for (int i = 0; i < *count; ++i) {
        if (i != target && Selected(flags[i])) continue;
        // The list is closed up in place, which works because kept never passes i. With entries 1
        // and 3 of four selected, entries 0, 1 and 2 remain.
        palette[kept] = palette[i], flags[kept] = flags[i], colourIndex[kept] = colourIndex[i];
        ++kept;
    }
    *count = static_cast<short>(kept);
    NVImageChanged(image);
    return 1;
}

// Unlike CT_MergeColor this leaves the given image alone and returns a changed copy through
// *result, while the lists are shortened in place. It needs at least one selected entry to delete
// and one other to take over its pixels.
int CT_DeleteColor(short, const tagNewImageRecord* image, short* count, RGBQUAD* palette, short* flags,
                   short* colourIndex, tagNewImageRecord** result) {
    if (!result) return 0;
    *result = nullptr;
    CTView v(image);
    if (!v.ok() || !count) return 0;
    std::vector<int> keep, drop;
    for (int i = 0; i < *count; ++i) (Selected(flags[i]) ? drop : keep).push_back(i);
    if (drop.empty() || keep.empty()) return 0;
    // Every colour index that goes maps to the nearest that stays.
    std::array<uint8_t, 256> to{};
    // Starting from identity keeps pixels whose index is not in the list unchanged.
    for (int k = 0; k < 256; ++k) to[k] = static_cast<uint8_t>(k);
    for (int d : drop) {
        int best = keep[0];
        // Distances use the caller's palette and not the image's table, where a hidden colour
        // would count as white. On a tie the earlier entry wins.
        for (int k : keep)
            if (Distance(FromQuad(palette[d]), FromQuad(palette[k])) < Distance(FromQuad(palette[d]), FromQuad(palette[best])))
                best = k;
        to[colourIndex[d] & 0xFF] = static_cast<uint8_t>(colourIndex[best]);
    }
    // The copy is made before the lists are touched, so a failed copy leaves them as they were.
    tagNewImageRecord* out = IM_CopyImgRecord(image);
    if (!out) return 0;
    {
        CTView o(out);
        for (int y = 0; y < o.height(); ++y)
            for (int x = 0; x < o.width(); ++x) o.at(x, y) = to[o.at(x, y)];
    }
    int kept = 0;
    for (int i : keep) {
        palette[kept] = palette[i], flags[kept] = flags[i], colourIndex[kept] = colourIndex[i];
        ++kept;
    }
    *count = static_cast<short>(kept);
    *result = out;
    return 1;
}

// Changes one table entry, which recolours every pixel with that index at once; the pixels and the
// caller's colour list are not touched.
void CT_ChangeOneColor(tagNewImageRecord* image, short colourIndex, RGBQUAD colour) {
    CTView v(image);
    if (!v.ok()) return;
    colour.rgbReserved = 0;
    v.palette()[colourIndex & 0xFF] = colour;
    NVImageChanged(image);
}

// Copies pixel indexes only, so they take their colours from the target's own table. Both images
// must have the same size. The rectangle is clipped to it but not reordered, so swapped edges copy
// nothing.
void CT_ImageCopy(const tagNewImageRecord* from, tagNewImageRecord* to, const RECT* rect) {
    CTView a(from), b(to);
    if (!a.ok() || !b.ok() || !rect || a.width() != b.width() || a.height() != b.height()) return;
    const int left = std::max<int>(0, rect->left), right = std::min<int>(a.width(), rect->right);
    const int top = std::max<int>(0, rect->top), bottom = std::min<int>(a.height(), rect->bottom);
    for (int y = top; y < bottom; ++y)
        if (right > left) std::memcpy(b.row(y) + left, a.row(y) + left, right - left);
    NVImageChanged(to);
}

// The result is -1 whenever the function returns 0, so callers can test either one.
int CT_GetPixelColorIndex(const tagNewImageRecord* image, int column, int row, short* colourIndex) {
    CTView v(image);
    *colourIndex = -1;
    if (!v.ok() || column < 0 || row < 0 || column >= v.width() || row >= v.height()) return 0;
    *colourIndex = v.at(column, row);
    return 1;
}

int CT_SetPixelColorIndex(tagNewImageRecord* image, int column, int row, short colourIndex, RGBQUAD* shown) {
    CTView v(image);
    if (!v.ok() || column < 0 || row < 0 || column >= v.width() || row >= v.height()) return 0;
    v.at(column, row) = static_cast<uint8_t>(colourIndex);
    // This is the colour as the image now displays it, which is white for a colour that has been
    // hidden.
    if (shown) *shown = v.palette()[colourIndex & 0xFF];
    NVImageChanged(image);
    return 1;
}

namespace {

// The 4-connected region of the pixel's index, as the runs of each row (row 0 at the top).
struct Run {
    int row, start, end;  // columns start to end, both in
};
// Fills outwards from the pixel row by row, using a stack of its own instead of recursion so that
// large regions cannot exhaust the call stack. The pixel must lie inside the image; both callers
// check that first.
std::vector<Run> RegionRuns(const CTView& v, int column, int row) {
    std::vector<Run> runs;
    const int w = v.width(), h = v.height();
    const uint8_t colour = v.at(column, row);
    std::vector<uint8_t> seen(static_cast<size_t>(w) * h, 0);
    std::vector<std::pair<int, int>> stack{{column, row}};
    while (!stack.empty()) {
        auto [x, y] = stack.back();
        stack.pop_back();
        // A stretch can be pushed from the row above and again from the row below, so a seed may
        // already be covered when it is popped.
        if (seen[static_cast<size_t>(y) * w + x] || v.at(x, y) != colour) continue;
        int a = x, b = x;
        while (a > 0 && v.at(a - 1, y) == colour && !seen[static_cast<size_t>(y) * w + a - 1]) --a;
        while (b + 1 < w && v.at(b + 1, y) == colour && !seen[static_cast<size_t>(y) * w + b + 1]) ++b;
        for (int i = a; i <= b; ++i) seen[static_cast<size_t>(y) * w + i] = 1;
        runs.push_back(Run{y, a, b});
        for (int ny : {y - 1, y + 1}) {
            if (ny < 0 || ny >= h) continue;
            // Pushes one seed per stretch, at its left end. If the next row under columns 0 to 3
            // matches at 0, 1 and 3, only 0 and 3 are pushed; the seed at 0 spreads to 1 by
            // itself.
            for (int i = a; i <= b; ++i)
                if (!seen[static_cast<size_t>(ny) * w + i] && v.at(i, ny) == colour &&
                    (i == a || v.at(i - 1, ny) != colour || seen[static_cast<size_t>(ny) * w + i - 1]))
                    stack.push_back({i, ny});
        }
    }
    // The stack finds runs in no useful order. Sorting brings the runs of a row together, from
    // left to right, which the grouping by row in MO_GetMagicWandRLRegion relies on.
    std::sort(runs.begin(), runs.end(), [](const Run& p, const Run& q) { return p.row != q.row ? p.row < q.row : p.start < q.start; });
    return runs;
}

// The run records of the regions the magic wand holds; index 0 is never a run. Emptied once the last
// region is freed.
std::vector<NVRunRecord> gRuns(1);
int gRegions = 0;

}  // namespace

// Returns the number of pixels painted, and 0 when the pixel already has the wanted index. The
// changed rectangle has exclusive right and bottom edges and is empty when nothing was painted.
long CT_BucketFill(tagNewImageRecord* image, int column, int row, short colourIndex, RECT* changed) {
    CTView v(image);
    if (changed) *changed = RECT{0, 0, 0, 0};
    if (!v.ok() || column < 0 || row < 0 || column >= v.width() || row >= v.height()) return 0;
    if (v.at(column, row) == static_cast<uint8_t>(colourIndex)) return 0;
    long n = 0;
    // The box starts inside out, so the first run sets all four edges.
    RECT box{v.width(), v.height(), 0, 0};
    // The region is fully collected before the first pixel is painted, so painting cannot disturb
    // the search.
    for (const Run& r : RegionRuns(v, column, row)) {
        for (int x = r.start; x <= r.end; ++x) v.at(x, r.row) = static_cast<uint8_t>(colourIndex);
        n += r.end - r.start + 1;
        box.left = std::min<LONG>(box.left, r.start), box.right = std::max<LONG>(box.right, r.end + 1);
        box.top = std::min<LONG>(box.top, r.row), box.bottom = std::max<LONG>(box.bottom, r.row + 1);
    }
    if (changed) *changed = box;
    NVImageChanged(image);
    return n;
}

// Reports the region around a pixel as run records in gRuns, with one starting index per image row
// in *rows and 0 for rows without a run. The caller hands *rows back to MO_FreeMagicWandRLRegion.
// *firstRow and *lastRow are both inclusive, whereas bounds has exclusive right and bottom edges.
int MO_GetMagicWandRLRegion(const tagNewImageRecord* image, int column, int row, short* colourIndex, RECT* bounds,
                            int32_t** rows, short* firstRow, short* lastRow) {
    *rows = nullptr;
    CTView v(image);
    *colourIndex = -1;
    // Row numbers are stored in 16 bits, both in the run records and in firstRow and lastRow,
    // hence the height limit.
    if (!v.ok() || column < 0 || row < 0 || column >= v.width() || row >= v.height() || v.height() > 32767) return 0;
    *colourIndex = v.at(column, row);
    try {
        std::vector<Run> runs = RegionRuns(v, column, row);
        auto* heads = new int32_t[v.height()]();
        RECT box{v.width(), v.height(), 0, 0};
        int32_t* tail = nullptr;
        int lastRowSeen = -1;
        for (const Run& r : runs) {
            const int32_t index = static_cast<int32_t>(gRuns.size());
            gRuns.push_back(NVRunRecord{0, 0, static_cast<int16_t>(r.start), static_cast<int16_t>(r.end),
                                        static_cast<int16_t>(r.row), 0});
            if (r.row != lastRowSeen) heads[r.row] = index, lastRowSeen = r.row;
            else *tail = index;
            tail = &gRuns.back().next;
            box.left = std::min<LONG>(box.left, r.start), box.right = std::max<LONG>(box.right, r.end + 1);
            box.top = std::min<LONG>(box.top, r.row), box.bottom = std::max<LONG>(box.bottom, r.row + 1);
        }
        ++gRegions;
        *rows = heads;
        *bounds = box;
        *firstRow = static_cast<short>(box.top);
        *lastRow = static_cast<short>(box.bottom - 1);
        return 1;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

// Index 0 and indexes out of range give null, which is how a walk along a row ends. The pointer
// stays good only until gRuns grows or is emptied, so keep the index rather than the pointer.
const NVRunRecord* MO_RunIdxToPtr(int32_t index) {
    return index > 0 && static_cast<size_t>(index) < gRuns.size() ? &gRuns[index] : nullptr;
}

// Paints every run of the given rows and returns the number of pixels written. Rows and columns
// are clipped to the image, but rows must have an entry for each row visited.
long MO_FillMagicWandRLRegion(tagNewImageRecord* image, const int32_t* rows, short firstRow, short lastRow,
                              short colourIndex) {
    CTView v(image);
    if (!v.ok() || !rows) return 0;
    long n = 0;
    for (int y = std::max<int>(0, firstRow); y <= lastRow && y < v.height(); ++y)
        for (const NVRunRecord* r = MO_RunIdxToPtr(rows[y]); r; r = MO_RunIdxToPtr(r->next))
            for (int x = std::max<int>(0, r->start); x <= r->end && x < v.width(); ++x, ++n)
                v.at(x, y) = static_cast<uint8_t>(colourIndex);
    NVImageChanged(image);
    return n;
}

void MO_FreeMagicWandRLRegion(int32_t** rows, short, short) {
    if (!rows || !*rows) return;
    delete[] *rows;
    *rows = nullptr;
    // The records of a freed region stay in gRuns while another region is held, since removing
    // them would shift the indexes that region uses. Once the count reaches 0, everything but the
    // reserved entry 0 goes.
    if (--gRegions <= 0) {
        gRegions = 0;
        gRuns.resize(1);
        gRuns.shrink_to_fit();
    }
}

// Copies the record's fields, then gives the copy a pixel block of its own, so that editing one
// image does not alter the other. Returns null for a null source or when memory runs out; a source
// without pixels yields a copy without pixels.
tagNewImageRecord* IM_CopyImgRecord(const tagNewImageRecord* source) {
    if (!source) return nullptr;
    tagNewImageRecord* r = CreateImageRecord();
    if (!r) return nullptr;
    *r = *source;
    r->next = nullptr;
    r->drawCache.reset();
    // The field copy also took over the source's handle; it is cleared before anything can fail,
    // so that disposing of the copy cannot involve the source's pixels.
    r->dib = nullptr;
    if (source->dib) {
        const SIZE_T n = ::GlobalSize(source->dib);
        r->dib = ::GlobalAlloc(GMEM_MOVEABLE, n);
        if (!r->dib) {
            DisposeImageRecord(r);
            return nullptr;
        }
        void* to = ::GlobalLock(r->dib);
        const void* from = ::GlobalLock(source->dib);
        std::memcpy(to, from, n);
        ::GlobalUnlock(source->dib);
        ::GlobalUnlock(r->dib);
    }
    return r;
}

// Puts the edges in order, whichever corner a drag began at: (30, 5, 10, 20) becomes (10, 5, 30,
// 20). A null bound gives an empty rectangle.
RECT IM_BoundToRect(const RECT* bound) {
    if (!bound) return RECT{0, 0, 0, 0};
    return RECT{std::min(bound->left, bound->right), std::min(bound->top, bound->bottom),
                std::max(bound->left, bound->right), std::max(bound->top, bound->bottom)};
}

short ToleranceToValue(double tolerance) {
    // Written as a negated test so that NaN also gives 0.
    if (!(tolerance > 0)) return 0;
    // Rounds to the nearest step of 1/50, so 0.25 becomes 13 and 1.0 becomes 50. The cap is
    // applied before the cast, which keeps large tolerances from overflowing a short.
    return static_cast<short>(std::min(100.0, tolerance * 50 + 0.5));
}

double ValueToTolerance(short value) { return std::clamp<int>(value, 0, 100) / 50.0; }
