// Glyphs from a TrueType face through FreeType: drawn straight into pictures
// (titles, banners) or packed into the game's bitmap fonts.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "canvas.h"

namespace vx::assetgen {

// The fonts-dejavu-core faces the generator draws with.
enum class Face { Sans, SansBold, SerifBold, MonoBold };
std::string FacePath(Face face);

struct GlyphBitmap {
    int width = 0, height = 0;
    int left = 0, top = 0;  // bitmap origin relative to the pen on the baseline
    int advance = 0;        // whole pixels
    std::vector<uint8_t> coverage;
    std::vector<uint8_t> light;  // brightness per pixel; empty means all white
};

class TrueTypeFont {
public:
    // Pixel width and height of the em; a width below the height condenses
    // the letters. `tracking` is added to every advance. Throws when the
    // face cannot be opened.
    TrueTypeFont(Face face, int pixelWidth, int pixelHeight, int tracking = 0);
    ~TrueTypeFont();
    TrueTypeFont(const TrueTypeFont&) = delete;
    TrueTypeFont& operator=(const TrueTypeFont&) = delete;
    TrueTypeFont(TrueTypeFont&&) noexcept;

    // Display fonts look better with a tighter word gap than the face's own.
    void SetSpaceAdvance(int pixels) { spaceAdvance_ = pixels; }

    // The glyph of a Unicode code point (the bytes of the game's texts are
    // their own code points, 32..126).
    GlyphBitmap Render(uint32_t codePoint) const;
    // The same face and proportions at scale/256 of this size.
    TrueTypeFont Resized(int scale) const;
    int Ascender() const { return ascender_; }
    int LineHeight() const { return lineHeight_; }
    std::string FamilyName() const;
    int PixelHeight() const { return pixelHeight_; }

    int TextWidth(const std::string& text) const;
    // Draws with the pen starting at x on the baseline y.
    void DrawText(Canvas& canvas, const std::string& text, int x, int baseline, Rgba colour) const;
    void DrawTextCentred(Canvas& canvas, const std::string& text, int centreX, int baseline, Rgba colour) const;
    // Text with a dark outline of `outline` pixels, for titles over pictures.
    void DrawOutlined(Canvas& canvas, const std::string& text, int x, int baseline, Rgba colour, Rgba edge,
                      int outline) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    Face face_;
    int pixelWidth_ = 0;
    int ascender_ = 0, lineHeight_ = 0, pixelHeight_ = 0, tracking_ = 0, spaceAdvance_ = -1;
};

struct BitmapFontLayout {
    // The Scale the game draws the font with most. The glyphs are rendered
    // at that size and stored so that the game's nearest-texel stretch
    // gives back that raster, instead of doubling or dropping a row of
    // every stroke.
    int drawnScale = 256;
    // Moves every glyph right of the pen by this many pixels (unscaled)
    // without changing any advance, so that a text keeps its width and
    // spacing but starts further in.
    int shiftRight = 0;
    // Moves every glyph down by this many pixels (unscaled), so that the
    // capitals sit lower in the line the game draws them on.
    int shiftDown = 0;
    // A dark rim of this many pixels around every glyph: the tint the game
    // multiplies in colours the glyph and leaves the rim dark, so that any
    // text colour reads over light and dark ground alike.
    int outline = 0;
    // Letters whose side bearings are taken in by this many pixels in all
    // (half each side), for a face whose letters are uneven in width.
    std::vector<std::pair<char, int>> tighter;
    // Letters drawn from another face, as a letter without a descender.
    std::vector<std::pair<char, const TrueTypeFont*>> borrowed;
};

// Writes `<dir>/<name>.fnt` (BMFont text description) and its page
// `<dir>/<name>.tga`: white glyphs whose alpha is their coverage, ASCII 32..126,
// and the game's own umlaut codes 222, 192, 186 drawn as Ä, Ö and Ü.
void WriteBitmapFont(const std::string& dir, const std::string& name, const TrueTypeFont& font,
                     const BitmapFontLayout& layout = {});

}  // namespace vx::assetgen
