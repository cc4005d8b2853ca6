// vendrix-icons PICTURE OUTDIR: the window icon at the desktop's usual sizes,
// as OUTDIR/hicolor/NxN/apps/vendrix.png (RGBA PNG), for installing.
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "cli/options.h"
#include "render/image_codec.h"

namespace {

using vx::RawImage;

constexpr int kSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

// Each output pixel is the mean of 4x4 samples of the nearest source texels:
// whole-number enlargements stay crisp, reductions and 1.5x are smoothed.
std::vector<uint8_t> Resample(const RawImage& src, int size) {
    // Four steps each way make 16 samples per output pixel, whatever the size of the source.
    constexpr int kSub = 4;
    std::vector<uint8_t> out(size_t(size) * size * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            unsigned sum[4] = {0, 0, 0, 0};
            for (int sy = 0; sy < kSub; ++sy)
                for (int sx = 0; sx < kSub; ++sx) {
                    // Doubling and adding 1 samples at the centre of each sub-step, which also
                    // keeps u below the width. From 32 texels to 16 pixels, x = 0 gives 32/128,
                    // 96/128, 160/128 and 224/128, so texels 0, 0, 1, 1. The last sample is 127 *
                    // 32 / 128 = 31.
                    int u = ((x * kSub + sx) * 2 + 1) * src.Width / (size * kSub * 2);
                    int v = ((y * kSub + sy) * 2 + 1) * src.Height / (size * kSub * 2);
                    vx::Colour c = src.Pixels[size_t(v) * src.Width + u];
                    for (int ch = 0; ch < 4; ++ch) sum[ch] += (c >> (8 * ch)) & 0xFF;  // red lowest
                }
            // Adding 8 before dividing by 16 rounds to nearest: a sum of 24 gives 2. The largest
            // sum, 16 * 255 = 4080, gives 255, so the byte cannot overflow.
            for (int ch = 0; ch < 4; ++ch)
                out[(size_t(y) * size + x) * 4 + ch] = uint8_t((sum[ch] + kSub * kSub / 2) / (kSub * kSub));
        }
    return out;
}

// libpng's simplified writer needs a zeroed struct with its version set. The row stride of 0 means
// tightly packed rows, which is how Resample lays them out, and a result of 0 means failure.
bool WritePng(const std::filesystem::path& path, const std::vector<uint8_t>& rgba, int size) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = png.height = static_cast<png_uint_32>(size);
    png.format = PNG_FORMAT_RGBA;
    return png_image_write_to_file(&png, path.c_str(), 0, rgba.data(), 0, nullptr) != 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> paths;
    vx::cli::Options o("vendrix-icons", {"vendrix-icons PICTURE OUTDIR"},
                       "Writes the window icon at the desktop's sizes as OUTDIR/hicolor/NxN/apps/vendrix.png.");
    o.Operands(paths, "PICTURE OUTDIR", 2, 2);
    if (const int status = o.Parse(argc, argv, std::cout, std::cerr); status >= 0) return status;
    RawImage icon;
    vx::LoadResult r = vx::ReadPictureFile(paths[0], icon);
    // An empty picture has no texel to sample, so it is refused here even though reading it
    // succeeded.
    if (!r || icon.Width <= 0 || icon.Height <= 0) {
        std::fprintf(stderr, "vendrix-icons: %s\n", r ? "the picture is empty" : r.message.c_str());
        return 1;
    }
    for (int size : kSizes) {
        const std::string name = std::to_string(size) + "x" + std::to_string(size);
        const auto dir = std::filesystem::path(paths[1]) / "hicolor" / name / "apps";
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        // ec is tested rather than the return value of create_directories, which is also false
        // when the folder already exists. The first failure ends the run, and sizes already
        // written stay on disk.
        if (ec || !WritePng(dir / "vendrix.png", Resample(icon, size), size)) {
            std::fprintf(stderr, "vendrix-icons: cannot write %s\n", (dir / "vendrix.png").c_str());
            return 1;
        }
    }
    return 0;
}
