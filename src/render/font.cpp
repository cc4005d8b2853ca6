// Bitmap fonts in the AngelCode BMFont text format: a ".fnt" description
// whose `char` lines place each glyph on one picture page lying beside it.
#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "render/image_codec.h"
#include "render/surface.h"

namespace vx {
namespace {

constexpr std::streamoff kMaxFontFileBytes = 1 << 20;
// Glyph numbers beyond this are not a font of ours; refusing them keeps the
// scaling arithmetic far from overflow.
constexpr int kMaxGlyphValue = 1 << 16;

// One line: its tag and its key=value pairs, quotes taken off.
struct FontLine {
    std::string tag;
    std::map<std::string, std::string> values;
};

FontLine ParseLine(const std::string& line) {
    FontLine out;
    size_t i = 0;
    auto skipSpace = [&] {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    };
    skipSpace();
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') out.tag += line[i++];
    for (skipSpace(); i < line.size(); skipSpace()) {
        std::string key, value;
        while (i < line.size() && line[i] != '=' && line[i] != ' ' && line[i] != '\t') key += line[i++];
        if (i < line.size() && line[i] == '=') {
            ++i;
            if (i < line.size() && line[i] == '"') {
                for (++i; i < line.size() && line[i] != '"'; ++i) value += line[i];
                ++i;
            } else {
                while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') value += line[i++];
            }
        }
        out.values[key] = value;
    }
    return out;
}

// A whole decimal number; anything else is a malformed font.
bool Number(const FontLine& line, const std::string& key, int& out) {
    const auto it = line.values.find(key);
    if (it == line.values.end()) return false;
    const std::string& s = it->second;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), out);
    return error == std::errc{} && end == s.data() + s.size() && out >= -kMaxGlyphValue && out <= kMaxGlyphValue;
}

std::string FolderOf(const std::string& file) {
    const size_t slash = file.find_last_of("/\\");
    return slash == std::string::npos ? std::string{} : file.substr(0, slash + 1);
}

// Glyph coverage comes from the page's alpha, or from its brightness when the
// page has no alpha at all. The texel is premultiplied (white glyph on black)
// so that the additive effects add nothing around the glyphs either. A page
// with alpha keeps its colour under the coverage: white glyphs take the
// text colour, and a dark rim drawn around them stays dark whatever the
// colour, so that the text reads over light and dark ground alike.
void PageFromPicture(const RawImage& raw, Picture& page) {
    bool opaque = true;
    for (Colour c : raw.Pixels) opaque &= (c >> 24) == 255;
    page.Width = page.PatternWidth = raw.Width;
    page.Height = page.PatternHeight = raw.Height;
    page.Pixels.resize(raw.Pixels.size());
    for (size_t i = 0; i < raw.Pixels.size(); ++i) {
        const Colour c = raw.Pixels[i];
        if (opaque) {
            const uint32_t coverage = ((c & 255) * 77 + ((c >> 8) & 255) * 150 + ((c >> 16) & 255) * 29 + 128) >> 8;
            page.Pixels[i] = Rgb(coverage, coverage, coverage, coverage);
            continue;
        }
        const uint32_t a = c >> 24;
        auto under = [a](uint32_t channel) { return (channel * a + 127) / 255; };
        page.Pixels[i] = Rgb(under(c & 255), under((c >> 8) & 255), under((c >> 16) & 255), a);
    }
}

// v * scale / 256, truncated, kept well inside int for any scale.
int Scaled(int v, int scale) {
    const int64_t r = int64_t{v} * scale / 256;
    return static_cast<int>(std::clamp<int64_t>(r, -(1 << 30), 1 << 30));
}

}  // namespace

bool PowerFont::Loaded() const { return loaded_; }

void PowerFont::UnloadFont() {
    glyphs_.assign(256, Glyph{});
    page_.Release();
    lineHeight_ = 0;
    loaded_ = false;
}

bool PowerFont::LoadFont(const std::string& file) {
    if (loaded_) return true;
    UnloadFont();
    auto fail = [&](const std::string& why) {
        UnloadFont();
        loadMessage_ = file + ": " + why;
        return false;
    };
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) return fail("cannot be opened");
    if (in.tellg() > kMaxFontFileBytes) return fail("file is too large for a font");
    in.seekg(0);

    std::string pageFile;
    bool haveCommon = false;
    std::string text;
    int lineNumber = 0;
    while (std::getline(in, text)) {
        ++lineNumber;
        const FontLine line = ParseLine(text);
        const std::string where = "line " + std::to_string(lineNumber) + ": ";
        if (line.tag == "common") {
            int pages = 0;
            if (!Number(line, "lineHeight", lineHeight_) || !Number(line, "pages", pages))
                return fail(where + "malformed common line");
            if (pages < 1) return fail(where + "the font has no page");
            haveCommon = true;
        } else if (line.tag == "page") {
            int id = -1;
            if (!Number(line, "id", id) || !line.values.count("file")) return fail(where + "malformed page line");
            if (id == 0) pageFile = line.values.at("file");
        } else if (line.tag == "char") {
            int id, page = 0;
            Glyph g;
            g.present = true;
            if (!Number(line, "id", id) || !Number(line, "x", g.x) || !Number(line, "y", g.y) ||
                !Number(line, "width", g.w) || !Number(line, "height", g.h) || !Number(line, "xoffset", g.xoffset) ||
                !Number(line, "yoffset", g.yoffset) || !Number(line, "xadvance", g.xadvance) ||
                (line.values.count("page") && !Number(line, "page", page)))
                return fail(where + "malformed char line");
            // The game's texts are bytes; other characters and pages are unused.
            if (id >= 0 && id < 256 && page == 0) glyphs_[id] = g;
        }
    }
    if (!haveCommon) return fail("no common line");
    if (pageFile.empty()) return fail("no page 0");

    RawImage raw;
    if (LoadResult r = ReadPictureFile(FolderOf(file) + pageFile, raw); !r) return fail("page " + r.message);
    PageFromPicture(raw, page_);
    page_.FindRuns();
    loaded_ = true;
    loadMessage_.clear();
    return true;
}

int PowerFont::TextWidth(const std::string& text) const { return At(Scale).TextWidth(text); }

void PowerFont::DrawText(Surface& s, const std::string& text, int x, int y, Colour colour) const {
    At(Scale).DrawText(s, text, x, y, colour);
}

void PowerFont::DrawTextEffect(Surface& s, const std::string& text, int x, int y, Colour colour, int effect) const {
    At(Scale).DrawTextEffect(s, text, x, y, colour, effect);
}

int SizedFont::TextWidth(const std::string& text) const {
    if (!font.loaded_) return 0;
    int64_t width = 0;
    for (unsigned char c : text)
        if (font.glyphs_[c].present) width += Scaled(font.glyphs_[c].xadvance, scale);
    return static_cast<int>(std::clamp<int64_t>(width, INT32_MIN, INT32_MAX));
}

void SizedFont::DrawText(Surface& s, const std::string& text, int x, int y, Colour colour) const {
    DrawTextEffect(s, text, x, y, colour, kBlend);
}

void SizedFont::DrawTextEffect(Surface& s, const std::string& text, int x, int y, Colour colour, int effect) const {
    if (!font.loaded_ || scale <= 0) return;
    int64_t penX = x;
    for (unsigned char c : text) {
        const PowerFont::Glyph& g = font.glyphs_[c];
        if (!g.present) continue;
        const int64_t left = penX + Scaled(g.xoffset, scale), top = int64_t{y} + Scaled(g.yoffset, scale);
        if (std::abs(left) < (1 << 30) && std::abs(top) < (1 << 30))
            s.DrawRegion(font.page_, g.x, g.y, g.w, g.h, static_cast<int>(left), static_cast<int>(top),
                         Scaled(g.w, scale), Scaled(g.h, scale), colour, effect);
        penX += Scaled(g.xadvance, scale);
    }
}

}  // namespace vx
