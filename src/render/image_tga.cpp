// TGA: true-colour images only (types 2 and 10), 24 or 32 bits a pixel,
// rows stored either way up.
#include <algorithm>
#include <cstring>

#include "render/image_codec.h"

namespace vx {
namespace {

constexpr size_t kHeaderSize = 18;

uint16_t Word(const Bytes& b, size_t at) { return static_cast<uint16_t>(b[at] | (b[at + 1] << 8)); }

// Channels are stored blue, green, red, then alpha, so p needs `bytes` readable bytes; 24-bit
// texels come out opaque.
Colour Texel(const uint8_t* p, int bytes) {
    const int alpha = bytes == 4 ? p[3] : 255;
    return Rgb(p[2], p[1], p[0], alpha);
}

}  // namespace

// Writes to `out` only after every pixel has been decoded, so a refusal leaves the caller's image
// as it was.
std::string DecodeTga(const Bytes& file, RawImage& out) {
    if (file.size() < kHeaderSize) return "TGA header is truncated";
    const int idLength = file[0], colourMapType = file[1], imageType = file[2];
    const int width = Word(file, 12), height = Word(file, 14), bits = file[16], descriptor = file[17];
    if (imageType != 2 && imageType != 10) return "TGA graphics is not in True-Color";
    if (colourMapType != 0) return "Color-mapped TGA is not supported";
    if (bits != 24 && bits != 32) return "Invalid TGA Bit-depth!";
    if (descriptor & 0x10) return "Mirrored TGA is not supported!";
    if (width > kMaxPictureSide || height > kMaxPictureSide) return "TGA is too large";

    const int bytes = bits / 8;
    const size_t count = static_cast<size_t>(width) * height;
    // Holds the pixels in file order, because packets may cross rows; the vertical flip waits
    // until all are decoded.
    std::vector<Colour> linear(count);
    size_t at = kHeaderSize + idLength;
    // The first test guards the unsigned subtraction: a long ID field can put `at` beyond the end,
    // where the difference would wrap to a huge value.
    auto has = [&](size_t n) { return at <= file.size() && file.size() - at >= n; };
    if (imageType == 2) {
        if (!has(count * bytes)) return "TGA pixel data is truncated";
        for (size_t i = 0; i < count; ++i, at += bytes) linear[i] = Texel(&file[at], bytes);
    } else {
        // Packets may run across row ends; one that runs past the last pixel
        // is cut there.
        for (size_t i = 0; i < count;) {
            if (!has(1)) return "TGA pixel data is truncated";
            const int packet = file[at++];
            // The low seven bits hold the length minus one: 0x83 means four pixels, cut to two
            // when only two remain. Since i < count, n is at least 1 and the loop advances.
            const size_t n = std::min<size_t>((packet & 0x7F) + 1, count - i);
            if (packet & 0x80) {
                if (!has(bytes)) return "TGA pixel data is truncated";
                const Colour c = Texel(&file[at], bytes);
                at += bytes;
                for (size_t k = 0; k < n; ++k) linear[i++] = c;
            } else {
                if (!has(n * bytes)) return "TGA pixel data is truncated";
                for (size_t k = 0; k < n; ++k, at += bytes) linear[i++] = Texel(&file[at], bytes);
                // The rest of a cut raw packet is skipped with it.
                at += ((packet & 0x7F) + 1 - n) * bytes;
            }
        }
    }

    out.Width = width;
    out.Height = height;
    out.Pixels.resize(count);
    const bool topDown = descriptor & 0x20;
    for (int y = 0; y < height; ++y) {
        // In a bottom-up file of height 4, output row 0 comes from stored row 3.
        const int from = topDown ? y : height - 1 - y;
        // With zero width both vectors are empty, so even indexing element 0 would be out of
        // range.
        if (width)
            std::memcpy(&out.Pixels[static_cast<size_t>(y) * width], &linear[static_cast<size_t>(from) * width],
                        sizeof(Colour) * width);
    }
    return {};
}

}  // namespace vx
