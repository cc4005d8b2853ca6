// The software compositor: one 800x600 surface of 32-bit colours that every
// screen is drawn onto, and the pictures and bitmap fonts drawn on it. Pure
// C++, no device: the SDL layer only uploads the finished pixels, so drawing
// can be checked pixel by pixel in tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vx {

// Red in the lowest byte, then green, blue, alpha.
using Colour = uint32_t;

constexpr Colour Rgb(int r, int g, int b, int a = 0) {
    return static_cast<Colour>((r & 255) | ((g & 255) << 8) | ((b & 255) << 16) | ((a & 255) << 24));
}
constexpr Colour Grey(int g) { return Rgb(g, g, g); }

// Effects: 0 copy, 1 add, 2 alpha blend, 3 add weighted by source alpha,
// 4 multiply.
//
// Arithmetic, the same on every path: every "x / 255" is rounded to the
// nearest integer, computed as t = x + 128; (t + (t >> 8)) >> 8, which equals
// round(x / 255) for all x up to 255 * 255. Sums saturate at 255.
//   tint:  s = round(s * tint / 255) per colour channel, before the effect
//   0: d = s (all four bytes, alpha included)
//   1: d = min(255, d + s)
//   2: d = round((s * a + d * (255 - a)) / 255), a = source alpha
//   3: d = min(255, d + round(s * a / 255))
//   4: d = round(d * s / 255)
// Effects 1 to 4 leave the surface's alpha byte as it was; only a copy
// writes it. The surface is shown opaque, so its alpha byte is never seen.
// Any other effect number draws nothing.
enum Effect { kCopy = 0, kAdd = 1, kBlend = 2, kAddAlpha = 3, kMultiply = 4 };

// A loaded picture (what the drawing operations call an image): its pixels
// and the pattern grid it is drawn by. Only pattern 0, the top-left
// PatternWidth x PatternHeight block, is ever drawn. An empty picture draws
// nothing.
struct Picture {
    int Width = 0, Height = 0;
    int PatternWidth = 0, PatternHeight = 0;
    std::vector<Colour> Pixels;  // Width * Height, row-major, top row first
    bool Empty() const { return Pixels.empty(); }
    void Release() { *this = Picture{}; }

    // Where each row has texels other than 0 (which add and blend leave the
    // surface unchanged under), so that drawing can skip the rest and copy
    // runs that are opaque throughout. Worked out by FindRuns from the pixels
    // as they are then: the loaders call it, and whoever changes Pixels
    // afterwards must call it again. Without runs every texel is drawn.
    struct Run {
        uint16_t start, end;  // texels [start, end) of the row
        bool opaque;          // every alpha in it is 255
    };
    std::vector<Run> Runs;
    std::vector<uint32_t> RowRuns;  // row y's runs are [RowRuns[y], RowRuns[y + 1])
    // Every texel is (c, c, c, c), as font pages are: a tinted texel then
    // depends on c alone.
    bool GreyCoverage = false;
    void FindRuns();
    bool HasRuns() const { return Height > 0 && RowRuns.size() == static_cast<size_t>(Height) + 1; }
};

// Result of a load: empty message on success.
struct LoadResult {
    bool ok = true;
    std::string message;  // names the file when something went wrong
    explicit operator bool() const { return ok; }
};

// Loads a TGA (by the ".tga" extension, any case) or Windows bitmap into
// `pic`, keeping its alpha (24-bit pixels get alpha 255). A picture smaller
// than the pattern in either direction loads as empty (and is not an error).
// Loading into a picture that already holds pixels leaves it unchanged (a
// reload releases it first). The texture sizes are accepted and ignored.
LoadResult LoadImage(Picture& pic, const std::string& file, int patternWidth, int patternHeight,
                     int textureWidth, int textureHeight);
// As LoadImage, but pixels equal to `key` at 5 bits a channel become fully
// transparent black (so additive effects add nothing there either) and every
// other pixel fully opaque.
LoadResult LoadKeyedImage(Picture& pic, const std::string& file, int patternWidth, int patternHeight,
                          int textureWidth, int textureHeight, Colour key = Rgb(255, 0, 255));

class Surface {
public:
    static constexpr int kWidth = 800;
    static constexpr int kHeight = 600;

    Surface();

    const Colour* Pixels() const { return pixels_.data(); }
    Colour* Pixels() { return pixels_.data(); }
    Colour At(int x, int y) const { return pixels_[static_cast<size_t>(y) * kWidth + x]; }

    void BeginFrame() {}
    void ClearFrame();  // opaque black
    // ClearFrame and then DrawPattern(pic, x, y, 0, kCopy), with each pixel
    // written once: most frames start with a whole-screen picture copied
    // over a cleared surface, and clearing what the copy then covers is a
    // wasted pass over the surface.
    void ClearFrameUnder(const Picture& pic, int x, int y);
    void EndFrame() {}

    void FillRectangle(int x, int y, int w, int h, Colour colour, int effect);
    void DrawLine(int x1, int y1, int x2, int y2, Colour colour, int effect);  // both ends drawn
    void DrawPattern(const Picture& pic, int x, int y, int pattern, int effect);
    void DrawPatternTinted(const Picture& pic, int x, int y, Colour tint, int pattern, int effect);
    // Size = pattern size * scale / 256, top-left corner at (x, y).
    void DrawPatternScaled(const Picture& pic, int x, int y, int scale, Colour tint, int pattern, int effect);
    // Centred on (x, y); angle in 1/256 of a turn; scale / 256.
    void DrawPatternRotated(const Picture& pic, int x, int y, int angle, int scale, Colour tint, int pattern,
                            int effect);
    // The `pattern` arguments above are accepted and ignored: pattern 0 is
    // always drawn. Angle 64 is a quarter turn clockwise on screen; sampling
    // is nearest-neighbour; scale 0 or below draws nothing.

    // The rectangle (sx, sy, sw, sh) of `pic` drawn stretched to (x, y, dw,
    // dh), nearest-neighbour; the source rectangle is clipped to the picture.
    // A tint of white (alpha ignored) draws untinted.
    void DrawRegion(const Picture& pic, int sx, int sy, int sw, int sh, int x, int y, int dw, int dh, Colour tint,
                    int effect);

private:
    std::vector<Colour> pixels_;
};

class PowerFont;

// A font at one size for the texts of a drawing, leaving the font's own
// Scale as it is: a frame that draws at several sizes only reads its fonts.
struct SizedFont {
    const PowerFont& font;
    int scale;  // 256 = natural size

    void DrawText(Surface& s, const std::string& text, int x, int y, Colour colour) const;
    void DrawTextEffect(Surface& s, const std::string& text, int x, int y, Colour colour, int effect) const;
    int TextWidth(const std::string& text) const;
};

// A bitmap font (AngelCode BMFont text description with one TGA page).
// The page's alpha is the glyph coverage, or its brightness when the page is
// opaque throughout; glyphs are drawn white on black with that coverage as
// alpha, so a tint gives the text colour and additive effects add nothing
// around the glyphs. Glyphs, offsets and advances scale by Scale / 256,
// truncated per character.
class PowerFont {
public:
    int Scale = 256;  // 256 = natural size

    // A missing or unreadable font is not an error: the font stays unloaded
    // and draws nothing. Returns whether it loaded.
    // Loading into a font that is already loaded leaves it unchanged.
    bool LoadFont(const std::string& file);
    void UnloadFont();
    bool Loaded() const;
    // Why the last LoadFont left the font unloaded, naming the file; empty
    // after a successful load.
    const std::string& LoadMessage() const { return loadMessage_; }

    // At Scale.
    void DrawText(Surface& s, const std::string& text, int x, int y, Colour colour) const;
    void DrawTextEffect(Surface& s, const std::string& text, int x, int y, Colour colour, int effect) const;
    int TextWidth(const std::string& text) const;
    // At another size.
    SizedFont At(int scale) const { return {*this, scale}; }

    struct Glyph {
        bool present = false;
        int x = 0, y = 0, w = 0, h = 0;     // on the page
        int xoffset = 0, yoffset = 0, xadvance = 0;
    };

private:
    friend struct SizedFont;
    std::vector<Glyph> glyphs_ = std::vector<Glyph>(256);
    Picture page_;
    int lineHeight_ = 0;
    bool loaded_ = false;
    std::string loadMessage_;
};

}  // namespace vx
