// Picture loading: file to pixels, then the pattern rule and the colour key.
#include <algorithm>
#include <cctype>
#include <fstream>

#include "render/image_codec.h"

namespace vx {
namespace {

// Far above any picture of 8192 x 8192 at 32 bits; a larger file is not a
// picture of ours and is not read into memory.
constexpr std::streamoff kMaxFileBytes = std::streamoff{8192} * 8192 * 4 + (1 << 20);

bool HasTgaExtension(const std::string& file) {
    if (file.size() < 4) return false;
    std::string ext = file.substr(file.size() - 4);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".tga";
}

LoadResult Fail(const std::string& file, const std::string& why) { return {false, file + ": " + why}; }

LoadResult Load(Picture& pic, const std::string& file, int patternWidth, int patternHeight, const Colour* key) {
    if (!pic.Empty()) return {};
    RawImage raw;
    if (LoadResult r = ReadPictureFile(file, raw); !r) return r;
    if (patternWidth <= 0 || patternHeight <= 0 || raw.Width < patternWidth || raw.Height < patternHeight) return {};
    if (key) {
        // Compared at 5 bits a channel; the alpha of the file plays no part.
        const Colour keyBits = *key & 0x00F8F8F8;
        for (Colour& c : raw.Pixels) c = (c & 0x00F8F8F8) == keyBits ? 0 : (c | 0xFF000000u);
    }
    pic.Width = raw.Width;
    pic.Height = raw.Height;
    pic.PatternWidth = patternWidth;
    pic.PatternHeight = patternHeight;
    pic.Pixels = std::move(raw.Pixels);
    pic.FindRuns();
    return {};
}

}  // namespace

LoadResult ReadPictureFile(const std::string& file, RawImage& out) {
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) return Fail(file, "cannot be opened");
    const std::streamoff size = in.tellg();
    if (size < 0) return Fail(file, "cannot be read");
    if (size > kMaxFileBytes) return Fail(file, "file is too large for a picture");
    Bytes bytes(static_cast<size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) return Fail(file, "cannot be read");
    const std::string why = HasTgaExtension(file) ? DecodeTga(bytes, out) : DecodeBmp(bytes, out);
    if (!why.empty()) return Fail(file, why);
    return {};
}

LoadResult LoadImage(Picture& pic, const std::string& file, int patternWidth, int patternHeight, int, int) {
    return Load(pic, file, patternWidth, patternHeight, nullptr);
}

LoadResult LoadKeyedImage(Picture& pic, const std::string& file, int patternWidth, int patternHeight, int, int,
                          Colour key) {
    return Load(pic, file, patternWidth, patternHeight, &key);
}

}  // namespace vx
