// Windows bitmaps, uncompressed: 8 bits with a palette, 24 bits, and 32 bits
// plain or with bit-field masks. Our own reader rather than SDL's so that the
// loaders stay free of the device and can be tested byte by byte.
#include <algorithm>
#include <bit>

#include "render/image_codec.h"

namespace vx {
namespace {

constexpr size_t kFileHeader = 14;
constexpr int kPlain = 0, kBitFields = 3;

uint32_t Dword(const Bytes& b, size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

// One channel taken out by its mask and widened to 8 bits.
struct Channel {
    uint32_t mask = 0;
    int shift = 0;
    uint32_t max = 0;
    explicit Channel(uint32_t m) : mask(m), shift(m ? std::countr_zero(m) : 0), max(m ? m >> shift : 0) {}
    int Get(uint32_t px, int absent) const {
        if (!mask) return absent;
        return static_cast<int>((uint64_t{(px & mask) >> shift} * 255 + max / 2) / max);
    }
};

}  // namespace

std::string DecodeBmp(const Bytes& file, RawImage& out) {
    if (file.size() < kFileHeader + 40 || file[0] != 'B' || file[1] != 'M') return "not a Windows bitmap";
    const uint32_t dataOffset = Dword(file, 10), infoSize = Dword(file, 14);
    if (infoSize < 40 || infoSize > file.size() - kFileHeader) return "unsupported bitmap header";
    const int32_t width = static_cast<int32_t>(Dword(file, 18)), rawHeight = static_cast<int32_t>(Dword(file, 22));
    const int bits = file[28] | (file[29] << 8);
    const uint32_t compression = Dword(file, 30);
    if (width < 0 || rawHeight == INT32_MIN) return "invalid bitmap size";
    const bool topDown = rawHeight < 0;
    const int height = topDown ? -rawHeight : rawHeight;
    if (width > kMaxPictureSide || height > kMaxPictureSide) return "bitmap is too large";
    if (!((bits == 8 && compression == kPlain) || (bits == 24 && compression == kPlain) ||
          (bits == 32 && (compression == kPlain || compression == kBitFields))))
        return "unsupported bitmap format (" + std::to_string(bits) + " bits, compression " +
               std::to_string(compression) + ")";

    // Masks sit just after a 40-byte header, or inside the larger ones.
    Channel red(0x00FF0000), green(0x0000FF00), blue(0x000000FF), alpha(0);
    if (compression == kBitFields) {
        if (file.size() < kFileHeader + 40 + 12) return "bitmap header is truncated";
        red = Channel(Dword(file, 54));
        green = Channel(Dword(file, 58));
        blue = Channel(Dword(file, 62));
        if (infoSize >= 56) alpha = Channel(Dword(file, 66));
    }

    std::vector<Colour> palette;
    if (bits == 8) {
        const uint32_t used = Dword(file, 46);
        const size_t entries = used == 0 || used > 256 ? 256 : used;
        const size_t at = kFileHeader + infoSize;
        const size_t available = (file.size() - at) / 4;
        for (size_t i = 0; i < std::min(entries, available); ++i)
            palette.push_back(Rgb(file[at + 4 * i + 2], file[at + 4 * i + 1], file[at + 4 * i], 255));
        palette.resize(256, Rgb(0, 0, 0, 255));  // indices past the palette read black
    }

    const size_t stride = (static_cast<size_t>(width) * bits + 31) / 32 * 4;
    if (dataOffset > file.size() || (file.size() - dataOffset) / (stride ? stride : 1) < static_cast<size_t>(height))
        return "bitmap pixel data is truncated";

    out.Width = width;
    out.Height = height;
    out.Pixels.assign(static_cast<size_t>(width) * height, 0);
    if (out.Pixels.empty()) return {};  // a zero-sized bitmap is an empty picture, like a zero-sized TGA
    bool anyAlpha = false;
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = &file[dataOffset + stride * static_cast<size_t>(topDown ? y : height - 1 - y)];
        Colour* dst = &out.Pixels[static_cast<size_t>(y) * width];
        for (int x = 0; x < width; ++x) {
            if (bits == 8) {
                dst[x] = palette[row[x]];
            } else if (bits == 24) {
                dst[x] = Rgb(row[3 * x + 2], row[3 * x + 1], row[3 * x], 255);
            } else {
                const uint8_t* p = row + 4 * x;
                const uint32_t px = p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
                const int a = compression == kPlain ? p[3] : alpha.Get(px, 255);
                anyAlpha |= a != 0;
                dst[x] = Rgb(red.Get(px, 0), green.Get(px, 0), blue.Get(px, 0), a);
            }
        }
    }
    // Most 32-bit bitmaps leave the fourth byte at zero: read those as opaque.
    if (bits == 32 && !anyAlpha)
        for (Colour& c : out.Pixels) c |= 0xFF000000u;
    return {};
}

}  // namespace vx
