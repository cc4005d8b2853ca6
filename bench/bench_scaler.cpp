// The full-screen scaler: the finished 800x600 surface into the window's own
// pixels at common screen sizes (letterbox, bars and the linear-filtered
// scale), as presenting does it on a machine without a GPU: a whole picture
// (the first frame, or one after a window change) and a frame that changed
// in part. The 800x600 copy and the 400x300 halving of the window modes for
// comparison, and the whole picture with each narrower level of vector
// instructions the scaler falls back to on older processors.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "render/present_scale.h"

namespace vx {
namespace {

// Where the window's rows fall against cache lines decides how fast the
// streamed pixels go out, and a heap block's place changes with whatever
// ran before: the window's pixels start on a page, as the X server's
// shared memory does.
uint32_t* OnAPage(std::vector<uint32_t>& storage) {
    constexpr uintptr_t kPage = 4096;
    return reinterpret_cast<uint32_t*>((reinterpret_cast<uintptr_t>(storage.data()) + kPage - 1) & ~(kPage - 1));
}

// A picture with detail everywhere and a window of the benchmark's size.
struct Setup {
    explicit Setup(const benchmark::State& state)
        : window(static_cast<size_t>(state.range(0)) * state.range(1) + 1024),
          t{OnAPage(window), static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
            static_cast<int>(state.range(0)), true} {  // X11's usual XRGB
        for (int y = 0; y < Surface::kHeight; ++y)
            for (int x = 0; x < Surface::kWidth; ++x) s.Pixels()[y * Surface::kWidth + x] = Rgb(x, y, x ^ y, 255);
    }
    Surface s;
    std::vector<uint32_t> window;  // a page more than the window
    PixelTarget t;
};

void ScaleWhole(benchmark::State& state, ScalerSimd simd) {
    Setup setup(state);
    PresentScaler scaler;
    scaler.LimitSimd(simd);
    for (auto _ : state) {
        scaler.Scale(setup.s, setup.t);
        benchmark::DoNotOptimize(setup.t.pixels);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * setup.t.width * setup.t.height);
}

void BM_Scale(benchmark::State& state) { ScaleWhole(state, ProcessorScalerSimd()); }

// The third argument is the level: 0 plain, 1 SSE2, 2 SSSE3, 3 AVX2.
void BM_ScaleLimited(benchmark::State& state) {
    const auto simd = static_cast<ScalerSimd>(state.range(2));
    if (simd > ProcessorScalerSimd()) {
        state.SkipWithError("this processor lacks these instructions");
        return;
    }
    ScaleWhole(state, simd);
}

// The usual frame of a menu or a game: most of the picture as before, a
// square of 200x200 pixels moved on, presented through ScaleChanges.
void BM_ScaleChanges(benchmark::State& state) {
    Setup setup(state);
    Surface& s = setup.s;
    const PixelTarget& t = setup.t;
    PresentScaler scaler;
    scaler.ScaleChanges(s, t, false);
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        for (int y = 300; y < 500; ++y)
            for (int x = 300; x < 500; ++x) s.Pixels()[y * Surface::kWidth + x] = Rgb(frame, x, y, 255);
        scaler.ScaleChanges(s, t, true);
        benchmark::DoNotOptimize(setup.t.pixels);
        benchmark::ClobberMemory();
    }
}

BENCHMARK(BM_ScaleChanges)->Args({1280, 1024})->Args({1920, 1080})->Args({800, 600})->Unit(benchmark::kMicrosecond);

BENCHMARK(BM_Scale)
    ->Args({1280, 1024})
    ->Args({1920, 1080})
    ->Args({2560, 1440})
    ->Args({800, 600})
    ->Args({400, 300})
    ->Unit(benchmark::kMicrosecond);

BENCHMARK(BM_ScaleLimited)
    ->ArgsProduct({{1280}, {1024}, {0, 1, 2, 3}})
    ->ArgsProduct({{1920}, {1080}, {0, 1, 2, 3}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vx
BENCHMARK_MAIN();
