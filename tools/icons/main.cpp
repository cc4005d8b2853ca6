// vendrix-icons PICTURE OUTDIR: the window icon at the desktop's usual sizes,
// as OUTDIR/hicolor/NxN/apps/vendrix.png (RGBA PNG), for installing.
#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "render/image_codec.h"

namespace {

using vx::RawImage;

constexpr int kSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

// Each output pixel is the mean of 4x4 samples of the nearest source texels:
// whole-number enlargements stay crisp, reductions and 1.5x are smoothed.
std::vector<uint8_t> Resample(const RawImage& src, int size) {
    constexpr int kSub = 4;
    std::vector<uint8_t> out(size_t(size) * size * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            unsigned sum[4] = {0, 0, 0, 0};
            for (int sy = 0; sy < kSub; ++sy)
                for (int sx = 0; sx < kSub; ++sx) {
                    int u = ((x * kSub + sx) * 2 + 1) * src.Width / (size * kSub * 2);
                    int v = ((y * kSub + sy) * 2 + 1) * src.Height / (size * kSub * 2);
                    vx::Colour c = src.Pixels[size_t(v) * src.Width + u];
                    for (int ch = 0; ch < 4; ++ch) sum[ch] += (c >> (8 * ch)) & 0xFF;  // red lowest
                }
            for (int ch = 0; ch < 4; ++ch)
                out[(size_t(y) * size + x) * 4 + ch] = uint8_t((sum[ch] + kSub * kSub / 2) / (kSub * kSub));
        }
    return out;
}

void PutBE(std::string& s, uint32_t v) {
    for (int i = 3; i >= 0; --i) s.push_back(char(v >> (8 * i)));
}

void Chunk(std::string& png, const char* type, const std::string& data) {
    PutBE(png, uint32_t(data.size()));
    std::string body = std::string(type, 4) + data;
    png += body;
    PutBE(png, uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()))));
}

bool WritePng(const std::filesystem::path& path, const std::vector<uint8_t>& rgba, int size) {
    std::string raw;
    for (int y = 0; y < size; ++y) {
        raw.push_back('\0');  // no filter
        raw.append(reinterpret_cast<const char*>(&rgba[size_t(y) * size * 4]), size_t(size) * 4);
    }
    uLongf len = compressBound(uLong(raw.size()));
    std::string packed(len, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &len, reinterpret_cast<const Bytef*>(raw.data()),
                  uLong(raw.size()), 9) != Z_OK)
        return false;
    packed.resize(len);
    std::string header;
    PutBE(header, uint32_t(size));
    PutBE(header, uint32_t(size));
    header += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, deflate, no filter, no interlace
    std::string png = "\x89PNG\r\n\x1a\n";
    Chunk(png, "IHDR", header);
    Chunk(png, "IDAT", packed);
    Chunk(png, "IEND", "");
    std::ofstream out(path, std::ios::binary);
    out << png;
    return bool(out.flush());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: vendrix-icons PICTURE OUTDIR\n");
        return 2;
    }
    RawImage icon;
    vx::LoadResult r = vx::ReadPictureFile(argv[1], icon);
    if (!r || icon.Width <= 0 || icon.Height <= 0) {
        std::fprintf(stderr, "vendrix-icons: %s\n", r ? "the picture is empty" : r.message.c_str());
        return 1;
    }
    for (int size : kSizes) {
        const std::string name = std::to_string(size) + "x" + std::to_string(size);
        const auto dir = std::filesystem::path(argv[2]) / "hicolor" / name / "apps";
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        if (ec || !WritePng(dir / "vendrix.png", Resample(icon, size), size)) {
            std::fprintf(stderr, "vendrix-icons: cannot write %s\n", (dir / "vendrix.png").c_str());
            return 1;
        }
    }
    return 0;
}
