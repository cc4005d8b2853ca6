#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "render/graph_device.h"
#include "render/present_scale.h"
#include "platform/sdl_graph.h"

namespace vx {
namespace {

TEST(Letterbox, FitsTheFourByThreePicture) {
    struct Case {
        int w, h;
        Rect want;
    };
    const Case cases[] = {
        {800, 600, {0, 0, 800, 600}},       // "Window Full"
        {400, 300, {0, 0, 400, 300}},       // "Window Half": the whole picture, halved
        {1920, 1080, {240, 0, 1440, 1080}}, // wide screen: bars left and right
        {1280, 1024, {0, 32, 1280, 960}},   // 5:4: bars top and bottom
        {801, 600, {0, 0, 800, 600}},       // an odd pixel goes to the bars
        {0, 600, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(LetterboxRect(c.w, c.h), c.want) << c.w << "x" << c.h;
}

// Full screen takes the GPU's renderer only when GL really runs on a GPU.
TEST(SoftwareGl, RasterisersOnTheCpuAreRecognised) {
    struct Case {
        const char* name;
        bool cpu;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Software Rasterizer", true},
        {"Mesa X11 SWRAST", true},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsSoftwareGl(c.name), c.cpu) << c.name;
}

TEST(DisplayChoice, LauncherItems) {
    EXPECT_EQ(DisplayModeFromChoice("Fullscreen"), DisplayMode::Fullscreen);
    EXPECT_EQ(DisplayModeFromChoice("Window Full"), DisplayMode::WindowFull);
    EXPECT_EQ(DisplayModeFromChoice("Window Half"), DisplayMode::WindowHalf);
}

constexpr uint32_t kBlack = 0xFF000000;
constexpr uint32_t kUntouched = 0x12345678;

// A window's pixels, with a few spare pixels at the end of every row that
// the scaler must leave alone.
struct Window {
    int w, h, pitch;
    std::vector<uint32_t> px;
    Window(int width, int height) : w(width), h(height), pitch(width + 3), px(static_cast<size_t>(pitch) * height, kUntouched) {}
    PixelTarget Target(bool swap) { return PixelTarget{px.data(), w, h, pitch, swap}; }
    uint32_t At(int x, int y) const { return px[static_cast<size_t>(y) * pitch + x]; }
};

uint32_t Swapped(Colour c) { return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF) | kBlack; }

// A picture of noise: a pixel taken from the wrong column or row, or
// channels mixed up, is far off on it.
Surface Noise() {
    Surface s;
    uint32_t seed = 12345;
    for (int i = 0; i < Surface::kWidth * Surface::kHeight; ++i) {
        seed = seed * 1664525u + 1013904223u;
        s.Pixels()[i] = seed >> 8;
    }
    return s;
}

// The scaler's tests that depend on its row loops run once for every level
// of vector instructions, each level held to the same pixels; a processor
// without a level skips its runs.
class AtEachSimdLevel : public testing::TestWithParam<ScalerSimd> {
protected:
    void SetUp() override {
        if (GetParam() > ProcessorScalerSimd()) GTEST_SKIP() << "this processor lacks these instructions";
    }
    PresentScaler Scaler() const {
        PresentScaler scaler;
        scaler.LimitSimd(GetParam());
        return scaler;
    }
};

std::string LevelName(const testing::TestParamInfo<ScalerSimd>& info) {
    constexpr const char* kNames[] = {"Plain", "Sse2", "Ssse3", "Avx2"};
    return kNames[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(PresentScaler, AtEachSimdLevel,
                         testing::Values(ScalerSimd::Plain, ScalerSimd::Sse2, ScalerSimd::Ssse3, ScalerSimd::Avx2),
                         LevelName);

// The vector levels alone, held to the plain loops.
using AtEachVectorLevel = AtEachSimdLevel;
INSTANTIATE_TEST_SUITE_P(PresentScaler, AtEachVectorLevel,
                         testing::Values(ScalerSimd::Sse2, ScalerSimd::Ssse3, ScalerSimd::Avx2), LevelName);

TEST_P(AtEachSimdLevel, EverySizeFillsTheLetterboxAndPaintsTheBarsBlack) {
    const Colour colour = Rgb(200, 100, 30, 7);
    Surface s;
    std::fill(s.Pixels(), s.Pixels() + Surface::kWidth * Surface::kHeight, colour);
    struct Case {
        int w, h;
        bool swap;
    };
    const Case cases[] = {
        {800, 600, true}, {800, 600, false}, {400, 300, true}, {1280, 1024, true},
        {1920, 1080, false}, {1000, 750, true}, {801, 600, true}, {333, 250, true}, {7, 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << (c.swap ? " xrgb" : " xbgr"));
        Window win(c.w, c.h);
        Scaler().Scale(s, win.Target(c.swap));
        const Rect r = LetterboxRect(c.w, c.h);
        const uint32_t want = c.swap ? Swapped(colour) : (colour | kBlack);
        int wrong = 0;
        for (int y = 0; y < c.h; ++y) {
            for (int x = 0; x < c.w; ++x) {
                const bool inside = x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
                wrong += win.At(x, y) != (inside ? want : kBlack);
            }
            for (int x = c.w; x < win.pitch; ++x) wrong += win.At(x, y) != kUntouched;
        }
        EXPECT_EQ(wrong, 0);
    }
}

TEST(PresentScaler, FullSizeIsAnExactCopyAndHalfSizeTheRoundedMeanOfEachBlock) {
    Surface s;
    for (int y = 0; y < Surface::kHeight; ++y)
        for (int x = 0; x < Surface::kWidth; ++x) s.Pixels()[y * Surface::kWidth + x] = Rgb(x, y, x ^ y, 0);
    Window full(800, 600);
    PresentScaler scaler;
    scaler.Scale(s, full.Target(true));
    int wrong = 0;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) wrong += full.At(x, y) != Swapped(s.At(x, y));
    EXPECT_EQ(wrong, 0);

    // One block in detail: red 10, 20, 30, 41 averages to 25.25, shown as 25;
    // green 0, 0, 0, 2 to 0.5, rounded up to 1.
    s.Pixels()[0] = Rgb(10, 0, 0);
    s.Pixels()[1] = Rgb(20, 0, 0);
    s.Pixels()[Surface::kWidth] = Rgb(30, 0, 0);
    s.Pixels()[Surface::kWidth + 1] = Rgb(41, 2, 0);
    Window half(400, 300);
    scaler.Scale(s, half.Target(false));
    EXPECT_EQ(half.At(0, 0), Rgb(25, 1, 0, 255));
    // Elsewhere the mean of the block at (200, 100): red x, green y, blue x ^ y.
    auto mean = [](int a, int b, int c, int d) { return (a + b + c + d + 2) / 4; };
    EXPECT_EQ(half.At(100, 50),
              Rgb(201, 101, mean(200 ^ 100, 201 ^ 100, 200 ^ 101, 201 ^ 101), 255));
}

TEST_P(AtEachSimdLevel, ScaledPictureIsASmoothRampAcrossTheWholeWidth) {
    // Red rising from 0 at the left edge to 255 at the right one: any size
    // keeps it rising, starts at the left edge and reaches the right one
    // (a sample map off by one would repeat or lose the ends).
    Surface s;
    for (int y = 0; y < Surface::kHeight; ++y)
        for (int x = 0; x < Surface::kWidth; ++x)
            s.Pixels()[y * Surface::kWidth + x] = Rgb(x * 255 / (Surface::kWidth - 1), 0, 0);
    for (int w : {1280, 1440, 640, 333}) {
        SCOPED_TRACE(w);
        const int h = w * 3 / 4;
        Window win(w, h);
        Scaler().Scale(s, win.Target(false));
        const Rect r = LetterboxRect(w, h);
        const int y = h / 2, left = r.x, right = r.x + r.w - 1;
        auto red = [&](int x) { return static_cast<int>(win.At(x, y) & 0xFF); };
        // The outer pixels' centres lie a little inside the picture's edges
        // when it is made smaller.
        EXPECT_NEAR(red(left), 0, 1);
        EXPECT_NEAR(red(right), 255, 1);
        int falls = 0;
        for (int x = left + 1; x <= right; ++x) falls += red(x) < red(x - 1);
        EXPECT_EQ(falls, 0);
        // Half way across is half way up.
        EXPECT_NEAR(red(left + r.w / 2), 128, 2);
    }
}

// Against plain floating-point bilinear filtering of a noisy picture: every
// channel of every pixel lands within rounding of it.
TEST_P(AtEachSimdLevel, ScaledPixelsMatchBilinearFilteringEverywhere) {
    const Surface s = Noise();
    auto channel = [&](int x, int y, int c) { return static_cast<double>((s.At(x, y) >> (8 * c)) & 0xFF); };
    auto sample = [](int i, int n, int size, int& at, double& f) {
        double pos = std::clamp((i + 0.5) * size / n - 0.5, 0.0, size - 1.0);
        at = std::min(static_cast<int>(pos), size - 2);
        f = pos - at;
    };
    for (auto [w, h, swap] : {std::tuple{1280, 1024, true}, {1920, 1080, false}, {1000, 750, true}, {640, 480, false}}) {
        SCOPED_TRACE(testing::Message() << w << "x" << h);
        Window win(w, h);
        Scaler().Scale(s, win.Target(swap));
        const Rect r = LetterboxRect(w, h);
        int worst = 0;
        for (int y = 0; y < r.h; ++y) {
            int sy;
            double fy;
            sample(y, r.h, Surface::kHeight, sy, fy);
            for (int x = 0; x < r.w; ++x) {
                int sx;
                double fx;
                sample(x, r.w, Surface::kWidth, sx, fx);
                const uint32_t got = win.At(r.x + x, r.y + y);
                for (int c = 0; c < 3; ++c) {
                    double top = channel(sx, sy, c) * (1 - fx) + channel(sx + 1, sy, c) * fx;
                    double bottom = channel(sx, sy + 1, c) * (1 - fx) + channel(sx + 1, sy + 1, c) * fx;
                    double want = top * (1 - fy) + bottom * fy;
                    const int shown = swap ? 2 - c : c;
                    worst = std::max(worst, std::abs(static_cast<int>((got >> (8 * shown)) & 0xFF) - static_cast<int>(want)));
                }
                ASSERT_EQ(got >> 24, 0xFFu);
            }
        }
        EXPECT_LE(worst, 3);
    }
}

// Scaling only what changed gives the very pixels of a full scale, and the
// rectangles it reports cover every pixel that differs from the last frame.
TEST_P(AtEachSimdLevel, ScalingOnlyTheChangesMatchesAFullScale) {
    Surface before;
    for (int i = 0; i < Surface::kWidth * Surface::kHeight; ++i) before.Pixels()[i] = Rgb(i % 251, i % 13, i % 7, 255);
    Surface after = before;
    // A few small sprites, one at each edge, and a lone pixel.
    for (auto [x0, y0] : {std::pair{0, 0}, {795, 300}, {400, 596}, {123, 45}})
        for (int y = y0; y < std::min(y0 + 4, Surface::kHeight); ++y)
            for (int x = x0; x < std::min(x0 + 5, Surface::kWidth); ++x)
                after.Pixels()[y * Surface::kWidth + x] = Rgb(255, 255, 0, 255);
    after.Pixels()[333 * Surface::kWidth + 600] = Rgb(1, 2, 3, 255);

    for (auto [w, h] : {std::pair{800, 600}, {400, 300}, {1280, 1024}, {1920, 1080}, {333, 250}}) {
        SCOPED_TRACE(testing::Message() << w << "x" << h);
        Window win(w, h), fresh(w, h);
        PresentScaler scaler = Scaler(), other = Scaler();
        scaler.ScaleChanges(before, win.Target(true), false);
        const std::vector<uint32_t> shownBefore = win.px;
        scaler.ScaleChanges(before, win.Target(true), true);
        // The two window sizes write the whole picture every time.
        const bool windowSize = (w == 800 && h == 600) || (w == 400 && h == 300);
        if (!windowSize) {
            EXPECT_TRUE(scaler.Written().empty()) << "an unchanged picture writes nothing";
        }

        scaler.ScaleChanges(after, win.Target(true), true);
        other.Scale(after, fresh.Target(true));
        EXPECT_TRUE(win.px == fresh.px);
        int uncovered = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                if (win.At(x, y) == shownBefore[static_cast<size_t>(y) * win.pitch + x]) continue;
                bool in = false;
                for (const Rect& r : scaler.Written()) in |= x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
                uncovered += !in;
            }
        EXPECT_EQ(uncovered, 0);
    }
}

// Wider instructions only take less time: each level gives the very pixels
// of the plain loops, in both byte orders. The sizes have even and odd
// numbers of groups of four columns, ragged row ends, and letterboxes too
// little enlarged for the byte shuffles; the odd pitch starts the rows of a
// window at every alignment.
TEST_P(AtEachVectorLevel, GivesExactlyThePixelsOfThePlainLoops) {
    const Surface s = Noise();
    PresentScaler plain;
    plain.LimitSimd(ScalerSimd::Plain);
    const std::pair<int, int> sizes[] = {{1280, 1024}, {1920, 1080}, {2560, 1440}, {1300, 975},
                                         {1286, 1000}, {1366, 768}, {333, 250}};
    for (auto [w, h] : sizes)
        for (bool swap : {false, true}) {
            SCOPED_TRACE(testing::Message() << w << "x" << h << (swap ? " xrgb" : " xbgr"));
            Window got(w, h), want(w, h);
            Scaler().Scale(s, got.Target(swap));
            plain.Scale(s, want.Target(swap));
            int wrong = 0;
            for (size_t i = 0; i < got.px.size(); ++i) wrong += got.px[i] != want.px[i];
            EXPECT_EQ(wrong, 0);
        }
}

}  // namespace
}  // namespace vx
