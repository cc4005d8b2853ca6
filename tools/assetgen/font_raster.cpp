/*
 * Renders glyphs with FreeType, draws text onto a Canvas and writes bitmap fonts as a .fnt
 * description with a .tga page. For a bitmap font, WriteBitmapFont makes a second font at the size
 * the game will draw, and StoreGlyph shrinks those glyphs so that the game's stretch gives them
 * back. The results are packed onto one page and listed in the same order. Scales are in 256ths,
 * so 256 means unchanged.
 */
#include "font_raster.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "byte_file.h"
#include "tga_writer.h"

namespace vx::assetgen {

// The first folder that holds the file wins, so the result depends on what is installed.
std::string FacePath(Face face) {
    const char* file = "DejaVuSans.ttf";
    switch (face) {
        case Face::Sans: file = "DejaVuSans.ttf"; break;
        case Face::SansBold: file = "DejaVuSans-Bold.ttf"; break;
        case Face::SerifBold: file = "DejaVuSerif-Bold.ttf"; break;
        case Face::MonoBold: file = "DejaVuSansMono-Bold.ttf"; break;
    }
    // Debian's fonts-dejavu-core puts the faces here; older releases used ttf-dejavu.
    for (const char* dir : {"/usr/share/fonts/truetype/dejavu/", "/usr/share/fonts/TTF/", "/usr/share/fonts/dejavu/"}) {
        std::string path = std::string(dir) + file;
        if (std::filesystem::exists(path)) return path;
    }
    throw std::runtime_error(std::string("font face not found: ") + file + " (install fonts-dejavu-core)");
}

// The FreeType handles start out null, so the destructor can tell which of them were opened.
struct TrueTypeFont::Impl {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
};

TrueTypeFont::TrueTypeFont(Face face, int pixelWidth, int pixelHeight, int tracking)
    : impl_(std::make_unique<Impl>()), face_(face), pixelWidth_(pixelWidth), pixelHeight_(pixelHeight),
      tracking_(tracking) {
    std::string path = FacePath(face);
    if (FT_Init_FreeType(&impl_->library) != 0) throw std::runtime_error("FreeType did not start");
    if (FT_New_Face(impl_->library, path.c_str(), 0, &impl_->face) != 0)
        throw std::runtime_error("cannot open font face " + path);
    FT_Set_Pixel_Sizes(impl_->face, static_cast<FT_UInt>(pixelWidth), static_cast<FT_UInt>(pixelHeight));
    // FreeType metrics count 64ths of a pixel; adding 63 rounds up, so 1130 (17.66 pixels) becomes
    // 18 and the line is not cut short.
    ascender_ = static_cast<int>((impl_->face->size->metrics.ascender + 63) >> 6);
    lineHeight_ = static_cast<int>((impl_->face->size->metrics.height + 63) >> 6);
}

TrueTypeFont::TrueTypeFont(TrueTypeFont&&) noexcept = default;

TrueTypeFont::~TrueTypeFont() {
    // A moved-from font has given its handles away and must not release them.
    if (!impl_) return;
    // The face goes first: closing the library destroys the faces that belong to it.
    if (impl_->face) FT_Done_Face(impl_->face);
    if (impl_->library) FT_Done_FreeType(impl_->library);
}

std::string TrueTypeFont::FamilyName() const {
    std::string name = impl_->face->family_name ? impl_->face->family_name : "";
    if (impl_->face->style_name) name += std::string(" ") + impl_->face->style_name;
    return name;
}

TrueTypeFont TrueTypeFont::Resized(int scale) const {
    // Adding 128, half of 256, rounds positive sizes to the nearest pixel: 20 at scale 300 is
    // 23.44 and gives 23.
    auto scaled = [scale](int v) { return (v * scale + 128) / 256; };
    TrueTypeFont f(face_, scaled(pixelWidth_), scaled(pixelHeight_), scaled(tracking_));
    // A negative space advance means that none was set, so the resized font keeps using the face's
    // own.
    if (spaceAdvance_ >= 0) f.SetSpaceAdvance(scaled(spaceAdvance_));
    return f;
}

GlyphBitmap TrueTypeFont::Render(uint32_t codePoint) const {
    GlyphBitmap g;
    FT_Face face = impl_->face;
    const uint32_t ch = codePoint;
    if (FT_Load_Char(face, ch, FT_LOAD_RENDER) != 0) return g;
    const FT_Bitmap& bm = face->glyph->bitmap;
    g.width = static_cast<int>(bm.width);
    g.height = static_cast<int>(bm.rows);
    g.left = face->glyph->bitmap_left;
    g.top = face->glyph->bitmap_top;
    // Adding 32 rounds the advance from 64ths to the nearest pixel. A set space advance then
    // replaces the sum, tracking included.
    g.advance = static_cast<int>((face->glyph->advance.x + 32) >> 6) + tracking_;
    if (ch == ' ' && spaceAdvance_ >= 0) g.advance = spaceAdvance_;
    g.coverage.resize(static_cast<size_t>(g.width) * g.height);
    // Copied row by row because FreeType's rows are `pitch` bytes apart, which may differ from the
    // width. The copy is also needed because the next load into this face overwrites the glyph
    // slot.
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x) g.coverage[static_cast<size_t>(y) * g.width + x] = bm.buffer[y * bm.pitch + x];
    return g;
}

int TrueTypeFont::TextWidth(const std::string& text) const {
    int w = 0;
    // Each byte counts as one code point from 0 to 255, so an umlaut has to be a single Latin-1
    // byte. The unsigned type keeps such bytes from going negative.
    for (unsigned char c : text) w += Render(c).advance;
    return w;
}

void TrueTypeFont::DrawText(Canvas& canvas, const std::string& text, int x, int baseline, Rgba colour) const {
    for (unsigned char c : text) {
        GlyphBitmap g = Render(c);
        // `top` counts upwards from the baseline while canvas rows count downwards: with baseline
        // 50 and top 12 the first row lands on 38.
        for (int j = 0; j < g.height; ++j)
            for (int i = 0; i < g.width; ++i)
                canvas.Blend(x + g.left + i, baseline - g.top + j, colour,
                             g.coverage[static_cast<size_t>(j) * g.width + i] / 255.0);
        x += g.advance;
    }
}

void TrueTypeFont::DrawTextCentred(Canvas& canvas, const std::string& text, int centreX, int baseline,
                                   Rgba colour) const {
    DrawText(canvas, text, centreX - TextWidth(text) / 2, baseline, colour);
}

void TrueTypeFont::DrawOutlined(Canvas& canvas, const std::string& text, int x, int baseline, Rgba colour,
                                Rgba edge, int outline) const {
    // Stamps the text in the edge colour at each offset within a rough disc. The + 1 lets an
    // outline of 1 include the diagonals, while an outline of 2 leaves out just the four corners.
    for (int dy = -outline; dy <= outline; ++dy)
        for (int dx = -outline; dx <= outline; ++dx)
            if (dx * dx + dy * dy <= outline * outline + 1) DrawText(canvas, text, x + dx, baseline + dy, edge);
    // Drawn last, or the edge copies would cover the letters.
    DrawText(canvas, text, x, baseline, colour);
}

namespace {

// What the game draws for v at `scale`: v * scale / 256, truncated.
int Scaled(int v, int scale) { return v * scale / 256; }

// The stored value whose drawn size comes closest to `target`.
int Preimage(int target, int scale) {
    // Truncation makes the plain division miss, so its neighbours are tried too. For target 10 at
    // scale 300 it gives 8, which draws as 9; the search finds 9, which draws as 10. The scale
    // must not be zero.
    int best = target * 256 / scale;
    for (int v = best - 3; v <= best + 3; ++v)
        if (std::abs(Scaled(v, scale) - target) < std::abs(Scaled(best, scale) - target)) best = v;
    return best;
}

// One texel per source pixel of a glyph that the game stretches from
// `stored` to `drawn` pixels: each stored pixel holds the mean of the
// drawn pixels that sample it (the game samples floor(j * stored / drawn)).
std::vector<uint8_t> Precompensate(const GlyphBitmap& ideal, int w, int h) {
    std::vector<int> sum(static_cast<size_t>(w) * h), count(sum.size());
    for (int l = 0; l < ideal.height; ++l)
        for (int j = 0; j < ideal.width; ++j) {
            // The same floor as the game's sampling. With 10 drawn columns and 9 stored ones,
            // columns 0 and 1 both fall on stored column 0, and each later one has a column to
            // itself.
            const size_t at = static_cast<size_t>(l * h / ideal.height) * w + j * w / ideal.width;
            sum[at] += ideal.coverage[static_cast<size_t>(l) * ideal.width + j];
            count[at] += 1;
        }
    std::vector<uint8_t> out(sum.size());
    // Half the count is added to round the mean. A stored pixel that no drawn pixel samples stays
    // 0.
    for (size_t i = 0; i < out.size(); ++i) out[i] = count[i] ? static_cast<uint8_t>((sum[i] + count[i] / 2) / count[i]) : 0;
    return out;
}

// Stretched up a little, a glyph's first stored row and column are drawn
// twice (the game samples floor(j * stored / drawn)); two blank ones in
// front of the glyph take that doubling, and the rest maps one to one.
GlyphBitmap Padded(const GlyphBitmap& g, int scale) {
    if (scale <= 256 || g.width == 0 || g.height == 0) return g;
    GlyphBitmap p = g;
    p.width += 2;
    p.height += 2;
    // Moving the origin by the size of the blank margin keeps the ink where it was; the advance
    // does not change.
    p.left -= 2;
    p.top += 2;
    p.coverage.assign(static_cast<size_t>(p.width) * p.height, 0);
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x)
            p.coverage[static_cast<size_t>(y + 2) * p.width + x + 2] = g.coverage[static_cast<size_t>(y) * g.width + x];
    return p;
}

// The glyph grown by `rim` pixels on every side: the rim is opaque black
// where the dilated shape covers it, the glyph itself stays white.
GlyphBitmap Outlined(const GlyphBitmap& g, int rim) {
    if (rim <= 0 || g.width == 0 || g.height == 0) return g;
    GlyphBitmap o = g;
    o.width += 2 * rim;
    o.height += 2 * rim;
    o.left -= rim;
    o.top += rim;
    o.coverage.assign(static_cast<size_t>(o.width) * o.height, 0);
    // `light` is filled only for outlined glyphs; the page writer takes an empty one to mean all
    // white.
    o.light.assign(o.coverage.size(), 0);
    auto at = [&](int x, int y) {
        return x < 0 || y < 0 || x >= g.width || y >= g.height ? 0 : g.coverage[static_cast<size_t>(y) * g.width + x];
    };
    for (int y = 0; y < o.height; ++y)
        for (int x = 0; x < o.width; ++x) {
            const int own = at(x - rim, y - rim);
            int grown = own;
            for (int dy = -rim; dy <= rim; ++dy)
                for (int dx = -rim; dx <= rim; ++dx)
                    if (dx * dx + dy * dy <= rim * rim + rim) grown = std::max(grown, at(x - rim + dx, y - rim + dy));
            const size_t i = static_cast<size_t>(y) * o.width + x;
            o.coverage[i] = static_cast<uint8_t>(grown);
            // Multiplied by the coverage, this brightness gives back the glyph's own coverage: own
            // 100 under grown 200 stores 127, about half white at alpha 200.
            o.light[i] = grown ? static_cast<uint8_t>(255 * own / grown) : 0;
        }
    return o;
}

// Offsets and advance are in stored pixels, before the game's stretch, with yoffset counted down
// from the top of the line.
struct StoredGlyph {
    int id;
    GlyphBitmap bitmap;  // as stored on the page
    int xoffset, yoffset, xadvance;
};

StoredGlyph StoreGlyph(int id, uint32_t codePoint, const TrueTypeFont& font, const TrueTypeFont& drawnSize,
                       const BitmapFontLayout& layout) {
    const int scale = layout.drawnScale;
    const TrueTypeFont* from = &font;
    for (auto [letter, other] : layout.borrowed)
        if (static_cast<uint32_t>(static_cast<unsigned char>(letter)) == codePoint) from = other;
    StoredGlyph out{id, from->Render(codePoint), 0, 0, 0};
    out.xoffset = out.bitmap.left;
    // Measured from the main font's ascender even when the glyph is borrowed, so both sit on one
    // baseline.
    out.yoffset = font.Ascender() - out.bitmap.top;
    out.xadvance = out.bitmap.advance;
    // At scale 256 there is nothing to compensate; the empty glyph makes the size test below fail
    // and the plain rendering stays.
    const GlyphBitmap ideal = scale == 256 ? GlyphBitmap{} : Padded(drawnSize.Render(codePoint), scale);
    // Some sizes have no stored counterpart. At scale 300 a stored 5 draws as 5 and a stored 6 as
    // 7, so a drawn width of 6 is out of reach.
    const int w = Preimage(ideal.width, scale), h = Preimage(ideal.height, scale);
    // A size the stretch cannot reach exactly keeps the glyph as rendered.
    if (ideal.width > 0 && ideal.height > 0 && Scaled(w, scale) == ideal.width && Scaled(h, scale) == ideal.height) {
        GlyphBitmap& g = out.bitmap;
        g.width = w;
        g.height = h;
        g.coverage = Precompensate(ideal, w, h);
        // Offsets and advance are converted along with the bitmap, because the game stretches them
        // too.
        out.xoffset = Preimage(ideal.left, scale);
        out.yoffset = Preimage(drawnSize.Ascender() - ideal.top, scale);
        out.xadvance = Preimage(ideal.advance, scale);
    }
    for (auto [letter, pixels] : layout.tighter)
        if (static_cast<uint32_t>(static_cast<unsigned char>(letter)) == codePoint) {
            // Half of the cut comes off the left side, the rest off the right: for 3 pixels the
            // glyph moves 1 left and the next one starts 3 earlier.
            out.xoffset -= pixels / 2;
            out.xadvance -= pixels;
        }
    if (layout.outline > 0) {
        // Added after the compensation, so the rim is measured in stored pixels. Both offsets move
        // back by its width to keep the letter itself in place.
        out.bitmap = Outlined(out.bitmap, layout.outline);
        out.xoffset -= layout.outline;
        out.yoffset -= layout.outline;
    }
    out.xoffset += layout.shiftRight;
    out.yoffset += layout.shiftDown;
    return out;
}

}  // namespace

void WriteBitmapFont(const std::string& dir, const std::string& name, const TrueTypeFont& font,
                     const BitmapFontLayout& layout) {
    constexpr int kGap = 2;
    // The name entry stores the umlaut keys as these codes.
    constexpr std::pair<int, uint32_t> kUmlauts[] = {{222, 0xC4}, {192, 0xD6}, {186, 0xDC}};
    const TrueTypeFont drawnSize = font.Resized(layout.drawnScale);
    std::vector<StoredGlyph> stored;
    // For these 95 printable ASCII characters the id is the code point; the umlauts after them
    // need an id of their own.
    for (int c = 32; c <= 126; ++c) stored.push_back(StoreGlyph(c, static_cast<uint32_t>(c), font, drawnSize, layout));
    for (auto [id, codePoint] : kUmlauts) stored.push_back(StoreGlyph(id, codePoint, font, drawnSize, layout));
    std::vector<GlyphBitmap> glyphs;
    for (const StoredGlyph& g : stored) glyphs.push_back(g.bitmap);

    // Shelf packing in character order: rows as tall as their tallest glyph.
    const int pageWidth = font.PixelHeight() > 40 ? 512 : 256;
    std::vector<int> gx(glyphs.size()), gy(glyphs.size());
    int x = kGap, y = kGap, shelf = 0;
    for (size_t i = 0; i < glyphs.size(); ++i) {
        // A glyph that would leave no gap at the right border opens a new shelf below the tallest
        // glyph of the current one.
        if (x + glyphs[i].width + kGap > pageWidth) {
            x = kGap;
            y += shelf + kGap;
            shelf = 0;
        }
        gx[i] = x;
        gy[i] = y;
        x += glyphs[i].width + kGap;
        shelf = std::max(shelf, glyphs[i].height);
    }
    // Doubles from 32 until the last shelf and its gap fit, so the height stays a power of two:
    // 130 needed rows give 256.
    int pageHeight = 32;
    while (pageHeight < y + shelf + kGap) pageHeight *= 2;

    // The empty texels are white at zero alpha, so averaging them with a white glyph's edge does
    // not darken it.
    Canvas page(pageWidth, pageHeight, RgbaOf(255, 255, 255, 0));
    for (size_t i = 0; i < glyphs.size(); ++i)
        for (int j = 0; j < glyphs[i].height; ++j)
            for (int k = 0; k < glyphs[i].width; ++k) {
                const size_t t = static_cast<size_t>(j) * glyphs[i].width + k;
                const int v = glyphs[i].light.empty() ? 255 : glyphs[i].light[t];
                page.Set(gx[i] + k, gy[i] + j, RgbaOf(v, v, v, glyphs[i].coverage[t]));
            }

    std::ostringstream fnt;
    fnt << "info face=\"" << font.FamilyName() << "\" size=" << font.PixelHeight()
        << " bold=1 italic=0 charset=\"\" unicode=0 stretchH=100 smooth=1 aa=1 padding=0,0,0,0 spacing="
        << kGap << "," << kGap << "\n";
    fnt << "common lineHeight=" << font.LineHeight() << " base=" << font.Ascender() << " scaleW=" << pageWidth
        << " scaleH=" << pageHeight << " pages=1 packed=0\n";
    fnt << "page id=0 file=\"" << name << ".tga\"\n";
    fnt << "chars count=" << glyphs.size() << "\n";
    for (size_t i = 0; i < glyphs.size(); ++i) {
        // `stored`, `glyphs`, `gx` and `gy` share one index, so their order must not change
        // between packing and this listing.
        const StoredGlyph& g = stored[i];
        fnt << "char id=" << g.id << " x=" << gx[i] << " y=" << gy[i] << " width=" << g.bitmap.width
            << " height=" << g.bitmap.height << " xoffset=" << g.xoffset << " yoffset=" << g.yoffset
            << " xadvance=" << g.xadvance << " page=0 chnl=15\n";
    }
    // The description names its page without a folder, so both files go into the same one.
    WriteTextFile(dir + "/" + name + ".fnt", fnt.str());
    WriteTga(dir + "/" + name + ".tga", page);
}

}  // namespace vx::assetgen
