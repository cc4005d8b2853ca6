/*
 * Makes pictures and bitmap fonts from formulas, in memory and as files, so that tests know the
 * colour of each pixel beforehand. The pattern and asset pictures are built by running a small
 * function over every pixel, and the two picture writers turn such a picture into bytes for the
 * code under test to read. A fixture font is drawn onto one page from a tiny alphabet and saved
 * with its description. Filling the assets combines both: pictures go straight into their slots,
 * while the fonts are written once to a temporary folder and loaded from there. Colours hold red
 * in the lowest byte and alpha in the highest.
 */
#include "fixtures.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace vx::test {

TempDir::TempDir() {
    // mkdtemp replaces the six X in place, so it needs a writable buffer, and the real folder name
    // can be read from `pattern` only after the call.
    std::string pattern = (std::filesystem::temp_directory_path() / "vx-pres-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() {
    // With an error code remove_all reports a failed deletion instead of throwing, which a
    // destructor must not do.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

Picture MakePicture(int w, int h, const std::function<Colour(int, int)>& pixel) {
    Picture p;
    p.Width = p.PatternWidth = w;
    p.Height = p.PatternHeight = h;
    // Rows lie one after another from the top, so pixel (x, y) is at y * w + x. The multiplication
    // is done in size_t to keep it out of int range.
    p.Pixels.resize(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) p.Pixels[static_cast<size_t>(y) * w + x] = pixel(x, y);
    return p;
}

Picture PatternPicture(int w, int h, Colour base, bool holes) {
    // Halves the three colour bytes in one shift. The mask drops the bit that slides in from the
    // byte above: 0x0103 shifts to 0x0081 and becomes 0x0001, which is 1 / 2 = 0 and 3 / 2 = 1.
    const Colour half = (base >> 1) & 0x007F7F7F;
    return MakePicture(w, h, [=](int x, int y) -> Colour {
        // Squares of 6 x 6, one in four along each row. This is asked before the frame, so a hole
        // also cuts through the white edge, first at x = 18 to 23 in the top row.
        if (holes && ((x / 6 + y / 6) % 4 == 3)) return 0;
        if (x == 0 || y == 0 || x == w - 1 || y == h - 1) return 0xFFFFFFFF;
        // Diagonal stripes 5 pixels wide, beginning with the half colour at the top left. Alpha is
        // forced to full whatever `base` holds.
        return (((x + y) / 5) % 2 ? base : half) | 0xFF000000;
    });
}

void WriteFile(const std::string& path, const std::string& text) {
    // Binary mode matters because the picture writers pass their bytes through here too, and a
    // translated line end would damage them.
    std::ofstream out(path, std::ios::binary);
    out << text;
}

void WriteTga(const std::string& path, const Picture& pic) {
    // The fields not set below stay zero. Sizes are stored low byte first: a width of 800 becomes
    // 32 and 3, as 3 * 256 + 32 = 800.
    std::string bytes(18, '\0');
    bytes[2] = 2;  // uncompressed true colour
    bytes[12] = static_cast<char>(pic.Width & 255);
    bytes[13] = static_cast<char>(pic.Width >> 8);
    bytes[14] = static_cast<char>(pic.Height & 255);
    bytes[15] = static_cast<char>(pic.Height >> 8);
    bytes[16] = 32;
    bytes[17] = 8;  // eight alpha bits, bottom-up
    for (int y = pic.Height - 1; y >= 0; --y)
        for (int x = 0; x < pic.Width; ++x) {
            Colour c = pic.Pixels[static_cast<size_t>(y) * pic.Width + x];
            bytes.push_back(static_cast<char>((c >> 16) & 255));  // TGA stores blue, green, red, alpha
            bytes.push_back(static_cast<char>((c >> 8) & 255));
            bytes.push_back(static_cast<char>(c & 255));
            bytes.push_back(static_cast<char>((c >> 24) & 255));
        }
    WriteFile(path, bytes);
}

void WriteBmp(const std::string& path, const Picture& pic) {
    // Bitmap rows are padded to a multiple of four bytes: a width of 37 needs 111 bytes and takes
    // 112.
    const int rowBytes = (pic.Width * 3 + 3) & ~3;
    const uint32_t dataSize = static_cast<uint32_t>(rowBytes) * pic.Height;
    std::string bytes;
    // Appends the lowest `n` bytes of a value, low byte first, as the bitmap headers want them.
    auto le = [&](uint32_t v, int n) {
        for (int i = 0; i < n; ++i) bytes.push_back(static_cast<char>((v >> (8 * i)) & 255));
    };
    bytes += "BM";
    // The pixels begin at 54, after 14 bytes of file header and 40 of info header. The positive
    // height below tells readers that the bottom row comes first.
    le(54 + dataSize, 4), le(0, 4), le(54, 4);                                      // file header
    le(40, 4), le(pic.Width, 4), le(pic.Height, 4), le(1, 2), le(24, 2), le(0, 4);  // info header, BI_RGB
    le(dataSize, 4), le(2835, 4), le(2835, 4), le(0, 4), le(0, 4);
    for (int y = pic.Height - 1; y >= 0; --y) {
        for (int x = 0; x < pic.Width; ++x) {
            Colour c = pic.Pixels[static_cast<size_t>(y) * pic.Width + x];
            bytes.push_back(static_cast<char>((c >> 16) & 255));
            bytes.push_back(static_cast<char>((c >> 8) & 255));
            bytes.push_back(static_cast<char>(c & 255));
        }
        bytes.append(rowBytes - pic.Width * 3, '\0');
    }
    WriteFile(path, bytes);
}

namespace {

// A legible 3 x 5 pixel alphabet, rows top first, so that the reference
// pictures can be read by eye. Lower case shares the upper-case shapes.
struct Glyph3x5 {
    char c;
    // 15 digits, three to a row. 'A' reads 010, 101, 111, 101, 101.
    const char* rows;
};
const Glyph3x5 kAlphabet[] = {
    {'A', "010101111101101"}, {'B', "110101110101110"}, {'C', "011100100100011"}, {'D', "110101101101110"},
    {'E', "111100110100111"}, {'F', "111100110100100"}, {'G', "011100101101011"}, {'H', "101101111101101"},
    {'I', "111010010010111"}, {'J', "001001001101010"}, {'K', "101101110101101"}, {'L', "100100100100111"},
    {'M', "101111111101101"}, {'N', "110101101101101"}, {'O', "010101101101010"}, {'P', "110101110100100"},
    {'Q', "010101101110011"}, {'R', "110101110101101"}, {'S', "011100010001110"}, {'T', "111010010010010"},
    {'U', "101101101101111"}, {'V', "101101101101010"}, {'W', "101101111111101"}, {'X', "101101010101101"},
    {'Y', "101101010010010"}, {'Z', "111001010100111"}, {'0', "111101101101111"}, {'1', "010110010010111"},
    {'2', "110001010100111"}, {'3', "110001010001110"}, {'4', "101101111001001"}, {'5', "111100110001110"},
    {'6', "011100111101111"}, {'7', "111001010010010"}, {'8', "111101111101111"}, {'9', "111101111001110"},
    {'-', "000000111000000"}, {':', "000010000010000"}, {'.', "000000000000010"}, {'!', "010010010000010"},
    {'/', "001001010100100"}, {'>', "100010001010100"}, {'?', "110001010000010"}, {' ', "000000000000000"},
};

const char* ShapeOf(int code) {
    int upper = (code >= 'a' && code <= 'z') ? code - 'a' + 'A' : code;
    for (const Glyph3x5& g : kAlphabet)
        if (g.c == upper) return g.rows;
    return "000111111111000";  // anything else: a block, so it still shows
}

}  // namespace

std::string WriteFixtureFont(const std::string& dir, const std::string& name, int variant) {
    // Each pixel of the alphabet becomes a block of `px` (2 or 3) pixels.
    const int px = variant == 0 ? 2 : 3, glyphW = 3 * px, glyphH = 5 * px;
    const int cellW = 12, cellH = 16;
    // 16 columns and 6 rows hold 96 cells, enough for the 95 characters.
    Picture page = MakePicture(16 * cellW, 6 * cellH, [](int, int) { return Colour{0}; });
    std::string fnt = "info face=\"" + name + "\" size=" + std::to_string(glyphH) + "\n";
    fnt += "common lineHeight=" + std::to_string(glyphH + 2) + " base=" + std::to_string(glyphH) + " scaleW=" +
           std::to_string(page.Width) + " scaleH=" + std::to_string(page.Height) + " pages=1\n";
    fnt += "page id=0 file=\"" + name + ".tga\"\n";
    fnt += "chars count=95\n";
    for (int code = 32; code < 127; ++code) {
        // 'A' is 65, so 33 cells in: column 1, row 2, at x = 12 and y = 32.
        const int gx = ((code - 32) % 16) * cellW, gy = ((code - 32) / 16) * cellH;
        const char* rows = ShapeOf(code);
        for (int y = 0; y < glyphH; ++y)
            for (int x = 0; x < glyphW; ++x)
                if (rows[(y / px) * 3 + x / px] == '1')
                    page.Pixels[static_cast<size_t>(gy + y) * page.Width + gx + x] = 0xFFFFFFFF;
        fnt += "char id=" + std::to_string(code) + " x=" + std::to_string(gx) + " y=" + std::to_string(gy) +
               " width=" + std::to_string(glyphW) + " height=" + std::to_string(glyphH) +
               " xoffset=0 yoffset=0 xadvance=" + std::to_string(glyphW + px) + " page=0 chnl=15\n";
    }
    WriteTga(dir + "/" + name + ".tga", page);
    const std::string path = dir + "/" + name + ".fnt";
    WriteFile(path, fnt);
    return path;
}

// `kind` must lie in 0 to 10, as it is used as an index unchecked.
Colour TileColour(int kind) {
    static const Colour kColours[11] = {0,
                                        Rgb(220, 40, 40),  Rgb(40, 200, 60),  Rgb(50, 90, 230),  Rgb(230, 200, 30),
                                        Rgb(200, 60, 200), Rgb(40, 200, 210), Rgb(240, 130, 20), Rgb(150, 150, 150),
                                        Rgb(120, 80, 40),  Rgb(170, 170, 170)};
    return kColours[kind];
}

namespace {

struct FontFiles {
    // The folder has to stand before the paths: members are built in order of declaration, and
    // both fonts are written into it.
    TempDir dir;
    std::string a, b;
    FontFiles() : a(WriteFixtureFont(dir.path(), "fixa", 0)), b(WriteFixtureFont(dir.path(), "fixb", 1)) {}
};

const FontFiles& Fonts() {
    // Written on the first call and kept until the program ends, when the folder is removed.
    static FontFiles files;
    return files;
}

void LoadOrFail(vx::PowerFont& font, const std::string& file) {
    // Unloading first lets the same Assets be filled again.
    font.UnloadFont();
    if (!font.LoadFont(file)) throw std::runtime_error("fixture font did not load: " + file);
}

}  // namespace

void FillFixtureAssets(Assets& a) {
    for (int k = 1; k <= 10; ++k)
        for (int f = 1; f <= 16; ++f) {
            // Later frames are darker, so an animated kind shows which frame is up.
            Colour c = TileColour(k);
            int d = 16 * (f - 1);
            // The clamp keeps dark channels from wrapping: 40 in frame 4 would be 40 - 48, and
            // becomes 0.
            Colour shade = Rgb(std::max(0, static_cast<int>(c & 255) - d), std::max(0, static_cast<int>((c >> 8) & 255) - d),
                               std::max(0, static_cast<int>((c >> 16) & 255) - d));
            a.TileImages[k][f] = PatternPicture(18, 18, shade, false);
            a.TileImages[k][f].Pixels[0] = 0;  // a keyed-out corner
        }
    a.BackgroundImage = MakePicture(800, 600, [](int x, int y) { return Rgb(x * 255 / 800, y * 200 / 600, 60, 255); });
    for (int i = 0; i < 8; ++i)
        a.ClearBanner[i] = MakePicture(180, 50, [i](int x, int y) {
            // Alpha climbs from 0 at the left edge to 255 at x = 179, so blending shows across the
            // banner.
            return Rgb(255 - 20 * i, 80 + 20 * i, (y * 5) & 255, x * 255 / 179);
        });
    a.ArrowImage = MakePicture(50, 50, [](int x, int y) {
        // A triangle pointing up: row 0 is empty, and the shape widens around x = 25 towards the
        // bottom.
        return std::abs(x - 25) * 2 < y ? Rgb(255, 255, 255, 255) : Colour{0};
    });
    for (int k = 1; k <= 7; ++k) a.PreviewImages[k] = PatternPicture(40, 20, TileColour(k), false);
    // Its colour tells where in the picture a texel lies.
    a.PlatesImage = MakePicture(512, 256, [](int x, int y) { return Rgb(x / 2, y, 90 + (x ^ y) % 60, 255); });

    a.LogoImage = PatternPicture(800, 600, Rgb(30, 120, 200), false);
    a.TitleImage = PatternPicture(800, 600, Rgb(200, 120, 30), false);
    a.SezImage = PatternPicture(800, 600, Rgb(90, 60, 150), false);
    // Shifted by one because colour 0 would give a black picture.
    for (int h = 0; h <= 4; ++h) a.HeightPictures[h] = PatternPicture(400, 300, TileColour(h + 1), false);
    a.CongratsImage = PatternPicture(800, 600, Rgb(60, 140, 60), false);
    a.TopPictures[1] = PatternPicture(490, 365, Rgb(200, 180, 40), true);
    a.TopPictures[2] = PatternPicture(490, 365, Rgb(40, 180, 200), true);
    a.RocketPlaceImage = MakePicture(800, 600, [](int x, int y) { return Rgb(20, 20 + y / 5, 60 + x / 8, 255); });
    a.RocketPartImage = PatternPicture(80, 82, Rgb(160, 160, 170), false);
    a.SmallRocketImage = PatternPicture(50, 170, Rgb(230, 230, 240), true);
    a.BigRocketImage = PatternPicture(50, 595, Rgb(240, 220, 220), true);
    for (int f = 1; f <= 3; ++f) a.FlameImages[f] = PatternPicture(37, 28, Rgb(255, 80 * f, 0), false);
    a.MouseImage = MakePicture(40, 40, [](int x, int y) { return x <= y && x < 20 ? Rgb(255, 255, 0, 255) : Colour{0}; });
    a.OptionsBackImage = PatternPicture(108, 108, Rgb(40, 40, 90), false);
    a.OptScreenImage = PatternPicture(800, 600, Rgb(60, 60, 60), true);
    a.HiscoresImage = PatternPicture(800, 600, Rgb(70, 30, 30), true);

    LoadOrFail(a.PowerFont, Fonts().a);
    LoadOrFail(a.PowerFont2, Fonts().b);
    LoadOrFail(a.optionsFont, Fonts().b);
    LoadOrFail(a.Powertext, Fonts().a);
    LoadOrFail(a.rocketfont, Fonts().b);
}

}  // namespace vx::test
