/*
 * Checks loading, measuring and drawing of bitmap fonts. Each test writes a small TGA page and a
 * text description to temporary files, loads them into a PowerFont, and then looks at text widths
 * or at single pixels on a surface. The page exists in two forms, with coverage held in alpha or
 * in brightness, and both have to draw alike. The page must be on disk before the description is
 * loaded, because loading fails without it.
 */
#include <gtest/gtest.h>

#include "picture_fixtures.h"
#include "render/surface.h"

namespace vx {
namespace {

using namespace fixtures;

// Page of 8 x 2: glyph 'A' is the 2 x 2 block at (0, 0), fully covered but
// for its top-right texel; glyph 'B' is the 3 x 2 block at (2, 0), covered.
std::vector<Colour> PageTexels(bool withAlpha) {
    std::vector<Colour> texels(16, withAlpha ? Rgb(255, 255, 255, 0) : Rgb(0, 0, 0, 255));
    // Columns 0 to 4 take in both glyphs, two columns of 'A' and three of 'B'; the rest of the
    // page stays uncovered.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 5; ++x) texels[y * 8 + x] = withAlpha ? Rgb(255, 255, 255, 255) : Grey(255) | 0xFF000000u;
    texels[1] = withAlpha ? Rgb(255, 255, 255, 0) : Rgb(0, 0, 0, 255);
    return texels;
}

const char* kDescription =
    "info face=\"Test Face\" size=2 bold=0\n"
    "common lineHeight=4 base=3 scaleW=8 scaleH=2 pages=1 packed=0\n"
    "page id=0 file=\"%s\"\n"
    "chars count=2\n"
    "char id=65   x=0 y=0 width=2 height=2 xoffset=0 yoffset=0 xadvance=10 page=0 chnl=15\n"
    "char id=66   x=2 y=0 width=3 height=2 xoffset=1 yoffset=1 xadvance=7 page=0 chnl=15\n"
    "kernings count=0\n";

// The template has a single %s, for the page's bare file name, which is looked up beside the
// description.
std::string Description(const std::string& page) {
    char text[1024];
    std::snprintf(text, sizeof text, kDescription, page.c_str());
    return text;
}

// Writes a font beside its page and loads it.
void LoadTestFont(PowerFont& font, bool pageWithAlpha) {
    const std::string page = pageWithAlpha ? "alpha_page.tga" : "grey_page.tga";
    // The 24-bit page stores no alpha at all, so coverage can only come from its brightness.
    WriteFile(TempFile(page), Tga(8, 2, pageWithAlpha ? 32 : 24, PageTexels(pageWithAlpha)));
    WriteFile(TempFile("font.fnt"), Description(PageName(page)));
    ASSERT_TRUE(font.LoadFont(TempFile("font.fnt"))) << font.LoadMessage();
}

TEST(Font, AdvancesAreTruncatedPerCharacterAndMissingGlyphsSkipped) {
    PowerFont font;
    LoadTestFont(font, true);
    const struct {
        const char* text;
        int scale, width;
    } cases[] = {
        {"AB", 256, 17}, {"ACB", 256, 17}, {"", 256, 0},    {"CC", 256, 0},
        {"AB", 128, 8},  {"AB", 255, 15},  {"AB", 320, 20}, {"AAA", 270, 30},
    };
    for (const auto& c : cases) {
        // Each advance is scaled and cut before it is added: at 255, 'A' gives 9.96, cut to 9, and
        // 'B' 6.97, cut to 6, together 15, where scaling the sum of 17 would give 16.
        font.Scale = c.scale;
        EXPECT_EQ(font.TextWidth(c.text), c.width) << c.text << " at " << c.scale;
    }
}

TEST(Font, DrawsTintedCoverageFromAlphaOrFromBrightness) {
    for (bool withAlpha : {true, false}) {
        SCOPED_TRACE(withAlpha ? "alpha page" : "opaque page");
        PowerFont font;
        LoadTestFont(font, withAlpha);
        Surface s;
        s.ClearFrame();
        const Colour text = Rgb(200, 100, 50);
        font.DrawText(s, "CAB", 10, 20, text);  // 'C' is skipped without advancing
        const Colour drawn = text | 0xFF000000u, black = Rgb(0, 0, 0, 255);
        EXPECT_EQ(s.At(10, 20), drawn);
        EXPECT_EQ(s.At(11, 20), black);  // uncovered texel of 'A'
        EXPECT_EQ(s.At(11, 21), drawn);
        EXPECT_EQ(s.At(21, 21), drawn);  // 'B' at 10 + 10 + xoffset 1, 20 + yoffset 1
        EXPECT_EQ(s.At(23, 22), drawn);
        // 'B' covers columns 21 to 23, so 24 is the first beyond it. Column 20, checked next, is
        // the gap left by its xoffset.
        EXPECT_EQ(s.At(24, 22), black);
        EXPECT_EQ(s.At(20, 20), black);

        // Additive text adds nothing where the glyph is not.
        s.FillRectangle(0, 0, 100, 100, Rgb(10, 10, 10, 255), kCopy);
        font.DrawTextEffect(s, "A", 0, 0, text, kAdd);
        // The covered texel adds the text colour to 10 in each channel. Pixel (1, 0) lies under
        // the uncovered texel of 'A' and stays as filled.
        EXPECT_EQ(s.At(0, 0), Rgb(210, 110, 60, 255));
        EXPECT_EQ(s.At(1, 0), Rgb(10, 10, 10, 255));
    }
}

TEST(Font, ScaleStretchesGlyphs) {
    PowerFont font;
    LoadTestFont(font, true);
    font.Scale = 512;
    Surface s;
    s.ClearFrame();
    font.DrawText(s, "B", 0, 0, Grey(255));
    int covered = 0;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 12; ++x) covered += s.At(x, y) != Rgb(0, 0, 0, 255);
    // At twice the size the 3 x 2 glyph covers 6 x 4 pixels, from (2, 2) to (7, 5). The area
    // scanned is larger, so surplus pixels would be counted too.
    EXPECT_EQ(covered, 6 * 4);
    EXPECT_NE(s.At(2, 2), Rgb(0, 0, 0, 255));  // offsets double too
    EXPECT_NE(s.At(7, 5), Rgb(0, 0, 0, 255));
}

TEST(Font, MissingOrBrokenFontsStayUnloadedAndDrawNothing) {
    WriteFile(TempFile("page.tga"), Tga(8, 2, 32, PageTexels(true)));
    const std::string good = Description(PageName("page.tga"));
    const struct {
        const char* what;
        std::string description;  // empty: no file at all
        const char* message;
    } cases[] = {
        {"no file", "", ": cannot be opened"},
        {"page missing", Description(PageName("nothing.tga")), ": page "},
        {"bad number", "common lineHeight=4 pages=1\npage id=0 file=\"" + PageName("page.tga") + "\"\nchar id=x\n",
         ": line 3: malformed char line"},
        {"no page line", "common lineHeight=4 pages=1\n", ": no page 0"},
        {"absurd glyph", "common lineHeight=4 pages=1\nchar id=65 x=0 y=0 width=2000000000 height=1 xoffset=0 "
                         "yoffset=0 xadvance=1\n", ": line 2: malformed char line"},
    };
    const std::string path = TempFile("broken.fnt");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes what the previous case wrote; otherwise a case without a description would find
        // an old file.
        std::remove(path.c_str());
        if (!c.description.empty()) WriteFile(path, c.description);
        PowerFont font;
        EXPECT_FALSE(font.LoadFont(path));
        EXPECT_FALSE(font.Loaded());
        // Matches only the beginning of the message, which must name the file first; what follows
        // the expected words is left open.
        EXPECT_EQ(font.LoadMessage().rfind(path + c.message, 0), 0u) << font.LoadMessage();
        Surface s;
        s.ClearFrame();
        font.DrawText(s, "AB", 0, 0, Grey(255));
        EXPECT_EQ(font.TextWidth("AB"), 0);
        EXPECT_EQ(s.At(0, 0), Rgb(0, 0, 0, 255));
    }
    // Every cut of a good description loads or is refused, never worse.
    for (size_t n = 0; n < good.size(); ++n) {
        WriteFile(path, good.substr(0, n));
        PowerFont font;
        font.LoadFont(path);
        // Whether a cut loads is left open, so only the width is bounded, by the 10 + 7 of the
        // whole description. A cut inside a number can only shorten it, as xadvance=10 to 1.
        EXPECT_LE(font.TextWidth("AB"), 17);
    }
}

TEST(Font, UnloadThenLoadAgain) {
    PowerFont font;
    LoadTestFont(font, true);
    font.UnloadFont();
    EXPECT_FALSE(font.Loaded());
    EXPECT_EQ(font.TextWidth("A"), 0);
    // Loads the other kind of page into the same object, which must work again after unloading.
    LoadTestFont(font, false);
    EXPECT_EQ(font.TextWidth("A"), 10);
}

}  // namespace
}  // namespace vx
