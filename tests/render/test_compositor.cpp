/*
 * Checks the software drawing surface pixel by pixel. Small pictures built in memory are drawn on
 * a surface, and the result is held to worked-out colours, to a formula, or to a second surface
 * drawn by another route. Where the place matters, a test floods the surface with one background
 * colour, draws, checks the expected positions and then counts the pixels that differ from the
 * background, so that a stray write fails as well. Effects read what is already on the surface, so
 * the background has to be laid again before each draw that is judged.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "render/surface.h"

namespace vx {
namespace {

// The pattern is made as large as the picture, so pattern 0 is the whole of it. The pixels must
// hold w * h texels, row by row from the top. Runs are not worked out here; a test that wants them
// calls FindRuns itself.
Picture MakePicture(int w, int h, const std::vector<Colour>& pixels) {
    Picture p;
    p.Width = p.PatternWidth = w;
    p.Height = p.PatternHeight = h;
    p.Pixels = pixels;
    return p;
}

// A picture whose every texel is different, to see where each one lands.
Picture Marked(int w, int h) {
    std::vector<Colour> px;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) px.push_back(Rgb(10 + x, 100 + y, 200, 255));
    return MakePicture(w, h, px);
}

// A drawn pixel that happened to equal this colour would not be counted by ChangedPixels, so tests
// that count need colours that differ from it. Marked pictures do, their blue being 200.
constexpr Colour kBack = Rgb(7, 7, 7, 255);

void FillBack(Surface& s) { s.FillRectangle(0, 0, Surface::kWidth, Surface::kHeight, kBack, kCopy); }

// Compares all four channels, so a change of alpha alone counts too. The number means something
// only if FillBack covered the surface before the drawing under test.
int ChangedPixels(const Surface& s) {
    int n = 0;
    for (int i = 0; i < Surface::kWidth * Surface::kHeight; ++i) n += s.Pixels()[i] != kBack;
    return n;
}

// One pixel's worth of drawing: source, multiplied by tint, is put on dest with the effect. In
// "blend half", alpha 128 gives red 255 * 128 / 255 = 128 and green 100 * 127 / 255 = 49.8, shown
// as 50. In "add tinted", red is 100 + 128 = 228, while green would be 328 and stops at 255.
struct EffectCase {
    const char* what;
    Colour dest, source, tint;  // tint white = untinted
    int effect;
    Colour expected;
};

// Single pixels through each effect; the rounding shows in the cases where
// the exact quotient ends in .5 or just above (3 * 128 / 255 = 1.506 -> 2).
const EffectCase kEffectCases[] = {
    {"copy writes alpha", Rgb(1, 2, 3, 255), Rgb(10, 20, 30, 40), Grey(255), kCopy, Rgb(10, 20, 30, 40)},
    {"copy tinted rounds", Rgb(1, 2, 3, 255), Rgb(3, 200, 255, 77), Rgb(128, 128, 0), kCopy, Rgb(2, 100, 0, 77)},
    {"add saturates", Rgb(200, 10, 0, 255), Rgb(100, 20, 0, 0), Grey(255), kAdd, Rgb(255, 30, 0, 255)},
    {"add tinted", Rgb(100, 200, 0, 255), Rgb(255, 255, 255, 0), Grey(128), kAdd, Rgb(228, 255, 128, 255)},
    {"blend half", Rgb(0, 100, 255, 255), Rgb(255, 0, 255, 128), Grey(255), kBlend, Rgb(128, 50, 255, 255)},
    {"blend transparent", Rgb(5, 6, 7, 255), Rgb(255, 255, 255, 0), Grey(255), kBlend, Rgb(5, 6, 7, 255)},
    {"blend opaque keeps dest alpha", Rgb(5, 6, 7, 9), Rgb(50, 60, 70, 255), Grey(255), kBlend, Rgb(50, 60, 70, 9)},
    {"blend tinted", Rgb(5, 6, 7, 255), Rgb(255, 255, 255, 255), Rgb(10, 20, 30), kBlend, Rgb(10, 20, 30, 255)},
    {"add by alpha", Rgb(250, 0, 10, 7), Rgb(20, 3, 255, 128), Grey(255), kAddAlpha, Rgb(255, 2, 138, 7)},
    {"add by alpha zero", Rgb(250, 0, 10, 7), Rgb(20, 3, 255, 0), Grey(255), kAddAlpha, Rgb(250, 0, 10, 7)},
    {"add by alpha tinted", Rgb(0, 0, 0, 255), Rgb(255, 255, 255, 255), Grey(3), kAddAlpha, Rgb(3, 3, 3, 255)},
    {"multiply", Rgb(3, 255, 100, 9), Rgb(128, 128, 0, 0), Grey(255), kMultiply, Rgb(2, 128, 0, 9)},
    {"multiply tinted", Rgb(3, 255, 100, 9), Rgb(255, 255, 255, 0), Grey(128), kMultiply, Rgb(2, 128, 50, 9)},
    {"unknown effect draws nothing", Rgb(3, 4, 5, 6), Rgb(255, 255, 255, 255), Grey(255), 5, Rgb(3, 4, 5, 6)},
};

TEST(Compositor, EffectsOnSinglePixelsAndWideSpans) {
    Surface s;
    // Widths 1, 7 and 13 take the one-pixel, four- and eight-at-a-time paths.
    for (const EffectCase& c : kEffectCases) {
        for (int width : {1, 7, 13}) {
            SCOPED_TRACE(std::string(c.what) + " width " + std::to_string(width));
            // Lays the destination afresh, since the previous width has altered it. Sixteen pixels
            // hold the widest span of 13 with an untouched neighbour on either side, columns 0 and
            // 14, which catch a span that starts early or runs over.
            s.FillRectangle(0, 0, 16, 1, c.dest, kCopy);
            const Picture pic = MakePicture(width, 1, std::vector<Colour>(width, c.source));
            s.DrawPatternTinted(pic, 1, 0, c.tint, 0, c.effect);
            EXPECT_EQ(s.At(0, 0), c.dest);
            for (int x = 1; x <= width; ++x) EXPECT_EQ(s.At(x, 0), c.expected) << "x " << x;
            EXPECT_EQ(s.At(width + 1, 0), c.dest);
        }
    }
}

// Spans of four and more go another way than single pixels; on mixed data
// (some texels transparent, some opaque, some between) both must agree.
TEST(Compositor, WideSpansMatchPixelByPixelDrawing) {
    uint32_t seed = 12345;
    // A linear congruential generator that wraps modulo 2 to the 32nd. The fixed seed makes a
    // failure repeatable.
    auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
    std::vector<Colour> dest(64), source(64);
    for (int i = 0; i < 64; ++i) {
        dest[i] = next();
        const uint32_t alphaPick = next() % 3;
        source[i] = (next() & 0x00FFFFFF) | (alphaPick == 0 ? 0u : alphaPick == 1 ? 0xFF000000u : next() & 0xFF000000u);
    }
    const Picture destPic = MakePicture(64, 1, dest), wide = MakePicture(64, 1, source);
    Surface a, b;
    for (int effect = 0; effect <= 4; ++effect)
        for (Colour tint : {Grey(255), Rgb(200, 17, 90), Grey(3)}) {
            SCOPED_TRACE(testing::Message() << "effect " << effect << " tint " << tint);
            // Both surfaces get the same destination again for each combination, because the
            // effects combine with what is there and would otherwise build on the previous round.
            a.DrawPattern(destPic, 0, 0, 0, kCopy);
            b.DrawPattern(destPic, 0, 0, 0, kCopy);
            a.DrawPatternTinted(wide, 0, 0, tint, 0, effect);
            // Pictures of one texel can never form a span of four, so this surface is the
            // reference for the wide draw above.
            for (int i = 0; i < 64; ++i)
                b.DrawPatternTinted(MakePicture(1, 1, {source[i]}), i, 0, tint, 0, effect);
            for (int i = 0; i < 64; ++i) ASSERT_EQ(a.At(i, 0), b.At(i, 0)) << "pixel " << i;
        }
}

TEST(Compositor, MultiplyRoundsToNearestForAllByteValues) {
    Surface s;
    std::vector<Colour> ramp;
    // The texel's value equals its column, so in the loop below column a holds the product of a
    // and b.
    for (int i = 0; i < 255; ++i) ramp.push_back(Rgb(i, i, i, 255));
    const Picture pic = MakePicture(255, 1, ramp);
    for (int b = 0; b < 256; ++b) {
        s.DrawPattern(pic, 0, 0, 0, kCopy);
        s.FillRectangle(0, 0, 255, 1, Grey(b), kMultiply);
        for (int a = 0; a < 255; ++a) {
            // Doubling keeps the rounding in integers: 1 * 127 gives (254 + 255) / 510 = 0 and 1 *
            // 128 gives (256 + 255) / 510 = 1, as 0.498 and 0.502 should round.
            const int expected = (2 * a * b + 255) / 510;  // round(a * b / 255), halves up
            // Red is the lowest byte. Ramp and fill are both grey, so one channel is enough to
            // compare.
            ASSERT_EQ(s.At(a, 0) & 255, static_cast<Colour>(expected)) << a << " * " << b;
        }
    }
}

TEST(Compositor, FillsUseTheColoursOwnAlpha) {
    Surface s;
    FillBack(s);
    // With alpha 0, blending and adding by alpha must leave the surface as it was, for lines as
    // for rectangles.
    s.FillRectangle(0, 0, 800, 600, Rgb(255, 255, 255, 0), kBlend);
    s.FillRectangle(0, 0, 800, 600, Rgb(255, 255, 255, 0), kAddAlpha);
    s.DrawLine(0, 0, 799, 599, Rgb(255, 255, 255, 0), kBlend);
    EXPECT_EQ(ChangedPixels(s), 0);
    // Plain adding does not weigh by alpha: 7 + 1 = 8 in each colour channel, with the
    // destination's alpha kept. The 2 x 2 square covers columns and rows 10 and 11, hence four
    // changed pixels.
    s.FillRectangle(10, 10, 2, 2, Rgb(1, 1, 1), kAdd);
    EXPECT_EQ(s.At(11, 11), Rgb(8, 8, 8, 255));
    EXPECT_EQ(ChangedPixels(s), 4);
}

// Where the top-left corner of the 5 x 4 picture is put; it may lie far outside the surface.
struct ClipCase {
    int x, y;
};

TEST(Compositor, ClipsAtEveryEdge) {
    const Picture pic = Marked(5, 4);
    // At (-3, 1) two columns of four rows remain, 8 pixels; at (-4, -3) a single texel does. (-5,
    // 0), (800, 0) and (0, 600) are the first positions wholly outside, and the huge ones would
    // upset clipping that overflows.
    const ClipCase cases[] = {{-3, 1}, {1, -2}, {797, 10}, {10, 598}, {-4, -3}, {798, 598}, {-5, 0}, {800, 0},
                              {0, 600}, {-1000000000, 5}, {5, 2000000000}};
    Surface s;
    for (const ClipCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        FillBack(s);
        s.DrawPattern(pic, c.x, c.y, 0, kCopy);
        int expectedCount = 0;
        for (int ty = 0; ty < 4; ++ty)
            for (int tx = 0; tx < 5; ++tx) {
                // Works out the clipping independently, texel by texel, in 64 bits so that the sum
                // is exact wherever the corner lies.
                const int64_t px = int64_t{c.x} + tx, py = int64_t{c.y} + ty;
                if (px < 0 || py < 0 || px >= 800 || py >= 600) continue;
                ++expectedCount;
                EXPECT_EQ(s.At(px, py), pic.Pixels[ty * 5 + tx]);
            }
        EXPECT_EQ(ChangedPixels(s), expectedCount);

        // The other operations stay inside the surface at the same place.
        FillBack(s);
        // Adding 1, 2 and 3 to a background of 7 changes every pixel reached, so the count equals
        // the area left after clipping.
        s.FillRectangle(c.x, c.y, 5, 4, Rgb(1, 2, 3), kAdd);
        EXPECT_EQ(ChangedPixels(s), expectedCount);
        FillBack(s);
        // The pixels of these three draws are not compared; they run so that an access outside the
        // surface has a chance to show itself.
        s.DrawPatternScaled(pic, c.x, c.y, 512, Grey(200), 0, kBlend);
        s.DrawPatternRotated(pic, c.x, c.y, 37, 700, Grey(255), 0, kAdd);
        s.DrawLine(c.x, c.y, c.x + 900, c.y - 700, Rgb(9, 9, 9), kCopy);
    }
}

TEST(Compositor, LineDrawsBothEndsAndClips) {
    Surface s;
    FillBack(s);
    // Drawn from the far end back to the origin, so direction must not matter. Both ends are
    // included, which makes four pixels from (3, 3) to (0, 0).
    s.DrawLine(3, 3, 0, 0, Rgb(1, 0, 0), kCopy);
    for (int i = 0; i <= 3; ++i) EXPECT_EQ(s.At(i, i), Rgb(1, 0, 0));
    EXPECT_EQ(ChangedPixels(s), 4);
    FillBack(s);
    s.DrawLine(-5, 10, 5, 10, Rgb(1, 0, 0), kCopy);
    s.DrawLine(795, 599, 805, 599, Rgb(1, 0, 0), kCopy);
    s.DrawLine(0, 20, 2000000000, 20, Rgb(1, 0, 0), kCopy);  // stops at the edge
    EXPECT_EQ(s.At(5, 10), Rgb(1, 0, 0));
    // Columns 0 to 5 remain of the first line, 795 to 799 of the second, and the third fills the
    // whole row of 800.
    EXPECT_EQ(ChangedPixels(s), 6 + 5 + 800);
}

struct RotationCase {
    int angle;
    // Where texel (u, v) of a w x h pattern lands, relative to the top-left
    // of the turned box.
    int (*destX)(int u, int v, int w, int h);
    int (*destY)(int u, int v, int w, int h);
    // Set for quarter and three-quarter turns, where the turned box is h wide and w high.
    bool swapped;
};

TEST(Compositor, RotatesQuarterTurnsClockwise) {
    const int w = 4, h = 2, cx = 100, cy = 50;
    const Picture pic = Marked(w, h);
    const RotationCase cases[] = {
        {0, [](int u, int, int, int) { return u; }, [](int, int v, int, int) { return v; }, false},
        {64, [](int, int v, int, int hh) { return hh - 1 - v; }, [](int u, int, int, int) { return u; }, true},
        {128, [](int u, int, int ww, int) { return ww - 1 - u; }, [](int, int v, int, int hh) { return hh - 1 - v; },
         false},
        {192, [](int, int v, int, int) { return v; }, [](int u, int, int ww, int) { return ww - 1 - u; }, true},
        {256 + 64, [](int, int v, int, int hh) { return hh - 1 - v; }, [](int u, int, int, int) { return u; }, true},
    };
    Surface s;
    for (const RotationCase& c : cases) {
        SCOPED_TRACE(c.angle);
        FillBack(s);
        s.DrawPatternRotated(pic, cx, cy, c.angle, 256, Grey(255), 0, kCopy);
        // The given point is the centre of the box. Unturned, the 4 x 2 pattern starts at (98,
        // 49); after a quarter turn its box is 2 x 4 and starts at (99, 48), with texel (0, 0) in
        // the top right corner at (100, 48). Angle 320 must wrap round to the same result as 64.
        const int left = cx - (c.swapped ? h : w) / 2, top = cy - (c.swapped ? w : h) / 2;
        for (int v = 0; v < h; ++v)
            for (int u = 0; u < w; ++u)
                EXPECT_EQ(s.At(left + c.destX(u, v, w, h), top + c.destY(u, v, w, h)), pic.Pixels[v * w + u])
                    << u << "," << v;
        // The w * h positions checked above are all different, so this count proves that nothing
        // was drawn beside them.
        EXPECT_EQ(ChangedPixels(s), w * h);
    }
}

// At any angle the turned pattern keeps its area and has no holes.
TEST(Compositor, RotationAtEveryAngleKeepsTheArea) {
    const Picture pic = MakePicture(20, 12, std::vector<Colour>(240, Rgb(255, 255, 255, 255)));
    Surface s;
    for (int angle = 0; angle < 256; angle += 3) {
        FillBack(s);
        // Scale 512 doubles both sides, so the area is four times 240 texels, or 960 pixels. The
        // edges of a slanted shape are ragged, hence the tolerance of a twentieth, 48 pixels.
        s.DrawPatternRotated(pic, 400, 300, angle, 512, Grey(255), 0, kCopy);
        const int area = ChangedPixels(s);
        EXPECT_NEAR(area, 240 * 4, 240 * 4 / 20) << "angle " << angle;
        for (int y = 250; y < 350; ++y) {
            int runs = 0;
            // Counts the places where a drawn pixel follows a background one. A hole within a row
            // would start a second run. The doubled pattern reaches about 23 pixels from its
            // centre, well inside the 100 x 100 window scanned.
            for (int x = 350; x < 450; ++x) runs += s.At(x, y) != kBack && s.At(x - 1, y) == kBack;
            EXPECT_LE(runs, 1) << "angle " << angle << " row " << y;
        }
    }
}

TEST(Compositor, RotatedDrawScalesAndTints) {
    const Picture pic = MakePicture(2, 2, std::vector<Colour>(4, Rgb(255, 255, 255, 255)));
    Surface s;
    FillBack(s);
    // Scale 1024 is four times, so 2 x 2 texels become 8 x 8 pixels centred on (100, 100), that is
    // columns and rows 96 to 103. White under a tint of 128 shows as 128.
    s.DrawPatternRotated(pic, 100, 100, 0, 1024, Grey(128), 0, kCopy);
    EXPECT_EQ(ChangedPixels(s), 8 * 8);
    EXPECT_EQ(s.At(96, 96), Rgb(128, 128, 128, 255));
    EXPECT_EQ(s.At(103, 103), Rgb(128, 128, 128, 255));
    FillBack(s);
    s.DrawPatternRotated(pic, 100, 100, 0, 0, Grey(255), 0, kCopy);
    s.DrawPatternScaled(pic, 100, 100, 0, Grey(255), 0, kCopy);
    EXPECT_EQ(ChangedPixels(s), 0);
}

TEST(Compositor, ScalesByScaleOver256) {
    const Picture pic = Marked(6, 4);
    // Sizes are truncated: at scale 500, 6 * 500 / 256 = 11.7 gives 11 and 4 * 500 / 256 = 7.8
    // gives 7.
    const struct {
        int scale, w, h;
    } cases[] = {{128, 3, 2}, {256, 6, 4}, {500, 11, 7}};
    Surface s;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        FillBack(s);
        s.DrawPatternScaled(pic, 20, 30, c.scale, Grey(255), 0, kCopy);
        EXPECT_EQ(ChangedPixels(s), c.w * c.h);
        EXPECT_EQ(s.At(20, 30), pic.Pixels[0]);
        // Only at full size or larger does the last pixel show the last texel; halving ends on
        // texel (4, 2) of the 6 x 4 picture.
        if (c.scale >= 256) {
            EXPECT_EQ(s.At(20 + c.w - 1, 30 + c.h - 1), pic.Pixels.back());
        }
    }
    // Halving takes every second texel.
    FillBack(s);
    s.DrawPatternScaled(pic, 0, 0, 128, Grey(255), 0, kCopy);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(s.At(x, y), pic.Pixels[2 * y * 6 + 2 * x]);
}

TEST(Compositor, OnlyPatternZeroIsDrawnAndEmptyPicturesDrawNothing) {
    Picture pic = Marked(6, 4);
    pic.PatternWidth = 2;
    pic.PatternHeight = 3;
    Surface s;
    FillBack(s);
    // Asks for pattern 5 and must still get pattern 0, the 2 x 3 texels at the top left.
    s.DrawPattern(pic, 10, 10, 5, kCopy);
    EXPECT_EQ(ChangedPixels(s), 6);
    // Rows are stepped by the picture's width of 6, not the pattern's 2, so pixel (1, 2) of the
    // drawing is texel 13.
    EXPECT_EQ(s.At(11, 12), pic.Pixels[2 * 6 + 1]);
    FillBack(s);
    s.DrawPattern(Picture{}, 10, 10, 0, kCopy);
    s.DrawPatternRotated(Picture{}, 10, 10, 0, 256, Grey(255), 0, kCopy);
    EXPECT_EQ(ChangedPixels(s), 0);
}

// The runs worked out at load only make drawing faster: every effect, tint,
// stretch and clipping must give exactly the pixels of drawing every texel.
TEST(Compositor, RunsAndCoverageTablesChangeNoPixel) {
    uint32_t seed = 12345;
    auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
    // Rows of empty, opaque and part-covered stretches with gaps short and
    // long, as keyed pictures and font pages have; the grey kind is a page.
    auto make = [&](int w, int h, bool grey) {
        std::vector<Colour> px;
        while (px.size() < static_cast<size_t>(w) * h) {
            // Taken from the high bits, as the low bits of such a generator repeat after short
            // periods. The kind is 0 to 7 and the stretch 1 to 32 texels long.
            const uint32_t kind = next() >> 29, length = 1 + (next() >> 27);
            for (uint32_t i = 0; i < length; ++i) {
                const uint32_t r = next() >> 8;
                const uint32_t c = kind < 3 ? 0 : kind < 5 ? 255 : r & 255;
                // A grey texel repeats its coverage in all four bytes. A coloured one keeps random
                // colour under its alpha, but is wholly zero when that alpha is zero.
                px.push_back(grey ? c * 0x01010101u : c == 0 ? 0 : (r & 0xFFFFFF) | (c << 24));
            }
        }
        // The last stretch may run past the end of the picture, so the surplus is cut off.
        px.resize(static_cast<size_t>(w) * h);
        return MakePicture(w, h, px);
    };
    struct Draw {
        int x, y, dw, dh;  // dw, dh 0: the picture's own size
    };
    const Draw kDraws[] = {{5, 7, 0, 0}, {-37, -3, 0, 0}, {760, 590, 0, 0}, {3, 4, 130, 77},
                           {-20, 580, 300, 40}, {790, 2, 31, 260}, {100, 100, 17, 9}};
    const Colour kTints[] = {Grey(255), Rgb(0, 0, 140), Rgb(200, 90, 255)};
    Surface back;
    for (int i = 0; i < Surface::kWidth * Surface::kHeight; ++i) back.Pixels()[i] = next();
    for (bool grey : {false, true})
        for (int w : {20, 150}) {
            Picture fast = make(w, 60, grey);
            fast.FindRuns();
            // Without these two checks the picture might take the plain route as well, and the
            // comparison below would prove nothing.
            ASSERT_TRUE(fast.HasRuns());
            ASSERT_EQ(fast.GreyCoverage, grey);
            // The same texels with runs and grey flag taken away, which leaves drawing every texel
            // as the reference.
            Picture plain = fast;
            plain.Runs.clear();
            plain.RowRuns.clear();
            plain.GreyCoverage = false;
            for (const Draw& d : kDraws)
                for (Colour tint : kTints)
                    for (int effect = kCopy; effect <= kMultiply; ++effect) {
                        // Both start from the same noise each time, since most effects depend on
                        // the pixels beneath.
                        Surface a = back, b = back;
                        const int dw = d.dw ? d.dw : w, dh = d.dh ? d.dh : 60;
                        a.DrawRegion(fast, 0, 0, w, 60, d.x, d.y, dw, dh, tint, effect);
                        b.DrawRegion(plain, 0, 0, w, 60, d.x, d.y, dw, dh, tint, effect);
                        // A part of the picture, as glyphs are drawn from a page.
                        a.DrawRegion(fast, 3, 5, w / 2, 30, d.y, d.x, dw / 2 + 1, dh, tint, effect);
                        // Both part draws exchange x and y to reach other places: (760, 590)
                        // becomes (590, 760), wholly below the surface.
                        b.DrawRegion(plain, 3, 5, w / 2, 30, d.y, d.x, dw / 2 + 1, dh, tint, effect);
                        ASSERT_TRUE(std::equal(a.Pixels(), a.Pixels() + Surface::kWidth * Surface::kHeight,
                                               b.Pixels()))
                            << "grey " << grey << " width " << w << " at " << d.x << "," << d.y << " " << dw << "x"
                            << dh << " tint " << tint << " effect " << effect;
                    }
        }
}

TEST(Compositor, ClearFrameMakesEveryPixelOpaqueBlack) {
    Surface s;
    FillBack(s);
    s.ClearFrame();
    // The comparison includes alpha, so a surface merely zeroed would fail.
    for (int i = 0; i < Surface::kWidth * Surface::kHeight; ++i) ASSERT_EQ(s.Pixels()[i], Rgb(0, 0, 0, 255));
}

// A backdrop copied over a cleared frame in one step leaves exactly what
// the two steps leave: wherever the picture lands, whatever its size.
TEST(Compositor, ClearFrameUnderEqualsAClearAndACopy) {
    Picture full = Marked(Surface::kWidth, Surface::kHeight);
    Picture cut = Marked(Surface::kWidth, Surface::kHeight);  // pattern smaller than its picture
    cut.PatternWidth = 300;
    cut.PatternHeight = 200;
    Picture oversized = Marked(40, 30);  // pattern larger than its picture
    oversized.PatternWidth = 80;
    const Picture small = Marked(37, 23), empty;
    const struct {
        const char* what;
        // Only refers to the picture, so the pictures above have to outlive the table.
        const Picture& pic;
        int x, y;
    } cases[] = {
        {"at the origin", full, 0, 0},       {"one pixel in", full, 1, 1},
        {"shaken up-left", full, -2, -3},    {"shaken down-right", full, 3, 2},
        {"past the right edge", full, 800, 5}, {"above the top", full, 0, -600},
        {"smaller pattern", cut, 250, 390},  {"small picture", small, 790, -10},
        {"oversized pattern", oversized, 5, 5}, {"empty picture", empty, 1, 1},
    };
    for (const auto& c : cases) {
        Surface oneStep, twoSteps;
        // Starting from the background colour rather than black exposes any pixel that the single
        // step forgets to write.
        FillBack(oneStep);
        FillBack(twoSteps);
        oneStep.ClearFrameUnder(c.pic, c.x, c.y);
        twoSteps.ClearFrame();
        twoSteps.DrawPattern(c.pic, c.x, c.y, 0, kCopy);
        EXPECT_TRUE(std::equal(oneStep.Pixels(), oneStep.Pixels() + Surface::kWidth * Surface::kHeight,
                               twoSteps.Pixels()))
            << c.what;
    }
}

}  // namespace
}  // namespace vx
