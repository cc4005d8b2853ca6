/*
 * Writes RGB pictures as PNG files and reads them back, with zlib doing the compression and the
 * checksums. Writing puts a filter byte before each row, compresses all rows as one stream and
 * wraps it in chunks. Reading goes the other way: it collects the header and the compressed data
 * from the chunks, unpacks them, undoes the row filters and drops any alpha. It accepts more than
 * is written here, namely split data chunks, RGBA and the row filters 1 to 4.
 */
#include "png.h"

#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

namespace vx::test {

namespace {

const uint8_t kSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};

void PutBe32(std::string& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((v >> shift) & 255));
}

uint32_t GetBe32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

// The length counts the data alone, while the checksum covers the type and the data.
void PutChunk(std::string& out, const char* type, const std::string& data) {
    PutBe32(out, static_cast<uint32_t>(data.size()));
    std::string body = std::string(type, 4) + data;
    out += body;
    PutBe32(out, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()),
                                             static_cast<uInt>(body.size()))));
}

// Picks the neighbour closest to a + b - c, with ties going to a, then b. With 10, 20 and 12 the
// estimate is 18, the distances are 8, 2 and 6, and b is chosen.
int Paeth(int a, int b, int c) {
    int p = a + b - c;
    int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return a;
    return pb <= pc ? b : c;
}

}  // namespace

bool WritePng(const std::string& path, const RgbImage& image) {
    const size_t stride = static_cast<size_t>(image.width) * 3;
    std::string raw;
    raw.reserve((stride + 1) * image.height);
    for (int y = 0; y < image.height; ++y) {
        raw.push_back(0);  // no filter: the pictures are flat enough to compress well anyway
        raw.append(reinterpret_cast<const char*>(image.rgb.data() + y * stride), stride);
    }
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(packedSize, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(raw.data()),
                  static_cast<uLong>(raw.size()), 9) != Z_OK)
        return false;
    packed.resize(packedSize);

    std::string header;
    PutBe32(header, static_cast<uint32_t>(image.width));
    PutBe32(header, static_cast<uint32_t>(image.height));
    // The explicit length is needed because the zero bytes would end the string early.
    header += std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB, deflate, filters, no interlace

    std::string file(reinterpret_cast<const char*>(kSignature), 8);
    PutChunk(file, "IHDR", header);
    PutChunk(file, "IDAT", packed);
    PutChunk(file, "IEND", "");
    std::ofstream out(path, std::ios::binary);
    out.write(file.data(), static_cast<std::streamsize>(file.size()));
    return static_cast<bool>(out);
}

bool ReadPng(const std::string& path, RgbImage& image, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path;
        return false;
    }
    std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (file.size() < 8 || std::memcmp(file.data(), kSignature, 8) != 0) {
        error = path + " is not a PNG file";
        return false;
    }
    int width = 0, height = 0, channels = 0;
    std::string packed;
    // A chunk takes 12 bytes besides its data, for length, type and checksum, so a header at 8
    // with 13 bytes of data puts the next chunk at 33.
    for (size_t at = 8; at + 12 <= file.size();) {
        uint32_t len = GetBe32(&file[at]);
        if (at + 12 + len > file.size()) break;
        std::string type(reinterpret_cast<const char*>(&file[at + 4]), 4);
        const uint8_t* data = &file[at + 8];
        if (type == "IHDR" && len >= 13) {
            width = static_cast<int>(GetBe32(data));
            height = static_cast<int>(GetBe32(data + 4));
            if (data[8] != 8 || (data[9] != 2 && data[9] != 6) || data[12] != 0) {
                error = path + ": only 8-bit RGB or RGBA without interlace is read";
                return false;
            }
            channels = data[9] == 2 ? 3 : 4;
        } else if (type == "IDAT") {
            // The data may be split over several chunks that form one zlib stream, so they are
            // joined before unpacking.
            packed.append(reinterpret_cast<const char*>(data), len);
        }
        at += 12 + len;
    }
    // A file with no header leaves channels at 0, and a size of 2^31 or more has turned negative.
    // The upper limit bounds the buffers allocated below.
    if (channels == 0 || width <= 0 || height <= 0 || width > 8192 || height > 8192) {
        error = path + ": no usable header";
        return false;
    }
    const size_t stride = static_cast<size_t>(width) * channels;
    std::vector<uint8_t> raw((stride + 1) * height);
    uLongf rawSize = static_cast<uLongf>(raw.size());
    if (uncompress(raw.data(), &rawSize, reinterpret_cast<const Bytef*>(packed.data()),
                   static_cast<uLong>(packed.size())) != Z_OK ||
        rawSize != raw.size()) {
        error = path + ": damaged picture data";
        return false;
    }
    std::vector<uint8_t> pixels(stride * height);
    // Rows are decoded from the top because up must point at finished pixels, not at filtered
    // bytes.
    for (int y = 0; y < height; ++y) {
        const uint8_t filter = raw[y * (stride + 1)];
        const uint8_t* src = &raw[y * (stride + 1) + 1];
        uint8_t* row = &pixels[y * stride];
        const uint8_t* up = y > 0 ? &pixels[(y - 1) * stride] : nullptr;
        for (size_t i = 0; i < stride; ++i) {
            // a, b and c are the same channel of the pixels to the left, above and above left,
            // taken as 0 outside the picture.
            int a = i >= static_cast<size_t>(channels) ? row[i - channels] : 0;
            int b = up ? up[i] : 0;
            int c = (up && i >= static_cast<size_t>(channels)) ? up[i - channels] : 0;
            int predictor = filter == 1 ? a : filter == 2 ? b : filter == 3 ? (a + b) / 2 : filter == 4 ? Paeth(a, b, c) : 0;
            // The sum wraps at 256, as the PNG filters require: 200 + 100 gives 44.
            row[i] = static_cast<uint8_t>(src[i] + predictor);
        }
    }
    image.width = width;
    image.height = height;
    image.rgb.resize(static_cast<size_t>(width) * height * 3);
    for (size_t p = 0; p < static_cast<size_t>(width) * height; ++p)
        for (int ch = 0; ch < 3; ++ch) image.rgb[p * 3 + ch] = pixels[p * channels + ch];
    error.clear();
    return true;
}

}  // namespace vx::test
