#include "font_raster.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <stdexcept>

#include "byte_file.h"
#include "tga_writer.h"

namespace vx::assetgen {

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

struct TrueTypeFont::Impl {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
};

TrueTypeFont::TrueTypeFont(Face face, int pixelWidth, int pixelHeight, int tracking)
    : impl_(std::make_unique<Impl>()), pixelHeight_(pixelHeight), tracking_(tracking) {
    std::string path = FacePath(face);
    if (FT_Init_FreeType(&impl_->library) != 0) throw std::runtime_error("FreeType did not start");
    if (FT_New_Face(impl_->library, path.c_str(), 0, &impl_->face) != 0)
        throw std::runtime_error("cannot open font face " + path);
    FT_Set_Pixel_Sizes(impl_->face, static_cast<FT_UInt>(pixelWidth), static_cast<FT_UInt>(pixelHeight));
    ascender_ = static_cast<int>((impl_->face->size->metrics.ascender + 63) >> 6);
    lineHeight_ = static_cast<int>((impl_->face->size->metrics.height + 63) >> 6);
}

TrueTypeFont::TrueTypeFont(TrueTypeFont&&) noexcept = default;

TrueTypeFont::~TrueTypeFont() {
    if (!impl_) return;
    if (impl_->face) FT_Done_Face(impl_->face);
    if (impl_->library) FT_Done_FreeType(impl_->library);
}

std::string TrueTypeFont::FamilyName() const {
    std::string name = impl_->face->family_name ? impl_->face->family_name : "";
    if (impl_->face->style_name) name += std::string(" ") + impl_->face->style_name;
    return name;
}

GlyphBitmap TrueTypeFont::Render(unsigned char ch) const {
    GlyphBitmap g;
    FT_Face face = impl_->face;
    if (FT_Load_Char(face, ch, FT_LOAD_RENDER) != 0) return g;
    const FT_Bitmap& bm = face->glyph->bitmap;
    g.width = static_cast<int>(bm.width);
    g.height = static_cast<int>(bm.rows);
    g.left = face->glyph->bitmap_left;
    g.top = face->glyph->bitmap_top;
    g.advance = static_cast<int>((face->glyph->advance.x + 32) >> 6) + tracking_;
    if (ch == ' ' && spaceAdvance_ >= 0) g.advance = spaceAdvance_;
    g.coverage.resize(static_cast<size_t>(g.width) * g.height);
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x) g.coverage[static_cast<size_t>(y) * g.width + x] = bm.buffer[y * bm.pitch + x];
    return g;
}

int TrueTypeFont::TextWidth(const std::string& text) const {
    int w = 0;
    for (unsigned char c : text) w += Render(c).advance;
    return w;
}

void TrueTypeFont::DrawText(Canvas& canvas, const std::string& text, int x, int baseline, Rgba colour) const {
    for (unsigned char c : text) {
        GlyphBitmap g = Render(c);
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
    for (int dy = -outline; dy <= outline; ++dy)
        for (int dx = -outline; dx <= outline; ++dx)
            if (dx * dx + dy * dy <= outline * outline + 1) DrawText(canvas, text, x + dx, baseline + dy, edge);
    DrawText(canvas, text, x, baseline, colour);
}

void WriteBitmapFont(const std::string& dir, const std::string& name, const TrueTypeFont& font) {
    constexpr int kFirst = 32, kLast = 126, kGap = 2;
    std::vector<GlyphBitmap> glyphs;
    for (int c = kFirst; c <= kLast; ++c) glyphs.push_back(font.Render(static_cast<unsigned char>(c)));

    // Shelf packing in character order: rows as tall as their tallest glyph.
    const int pageWidth = font.PixelHeight() > 40 ? 512 : 256;
    std::vector<int> gx(glyphs.size()), gy(glyphs.size());
    int x = kGap, y = kGap, shelf = 0;
    for (size_t i = 0; i < glyphs.size(); ++i) {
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
    int pageHeight = 32;
    while (pageHeight < y + shelf + kGap) pageHeight *= 2;

    Canvas page(pageWidth, pageHeight, RgbaOf(255, 255, 255, 0));
    for (size_t i = 0; i < glyphs.size(); ++i)
        for (int j = 0; j < glyphs[i].height; ++j)
            for (int k = 0; k < glyphs[i].width; ++k)
                page.Set(gx[i] + k, gy[i] + j,
                         RgbaOf(255, 255, 255, glyphs[i].coverage[static_cast<size_t>(j) * glyphs[i].width + k]));

    std::ostringstream fnt;
    fnt << "info face=\"" << font.FamilyName() << "\" size=" << font.PixelHeight()
        << " bold=1 italic=0 charset=\"\" unicode=0 stretchH=100 smooth=1 aa=1 padding=0,0,0,0 spacing="
        << kGap << "," << kGap << "\n";
    fnt << "common lineHeight=" << font.LineHeight() << " base=" << font.Ascender() << " scaleW=" << pageWidth
        << " scaleH=" << pageHeight << " pages=1 packed=0\n";
    fnt << "page id=0 file=\"" << name << ".tga\"\n";
    fnt << "chars count=" << glyphs.size() << "\n";
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const GlyphBitmap& g = glyphs[i];
        fnt << "char id=" << (kFirst + static_cast<int>(i)) << " x=" << gx[i] << " y=" << gy[i]
            << " width=" << g.width << " height=" << g.height << " xoffset=" << g.left
            << " yoffset=" << (font.Ascender() - g.top) << " xadvance=" << g.advance << " page=0 chnl=15\n";
    }
    WriteTextFile(dir + "/" + name + ".fnt", fnt.str());
    WriteTga(dir + "/" + name + ".tga", page);
}

}  // namespace vx::assetgen
