// The full-screen scaler: the finished 800x600 surface into the window's own
// pixels at common screen sizes (letterbox, bars and the linear-filtered
// scale), as presenting does it on a machine without a GPU. The 800x600 copy
// and the 400x300 halving of the window modes for comparison.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/present_scale.h"

namespace vx {
namespace {

void BM_Scale(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    Surface s;
    for (int y = 0; y < Surface::kHeight; ++y)
        for (int x = 0; x < Surface::kWidth; ++x) s.Pixels()[y * Surface::kWidth + x] = Rgb(x, y, x ^ y, 255);
    std::vector<uint32_t> window(static_cast<size_t>(w) * h);
    PixelTarget t{window.data(), w, h, w, true};  // X11's usual XRGB
    PresentScaler scaler;
    for (auto _ : state) {
        scaler.Scale(s, t);
        benchmark::DoNotOptimize(window.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * w * h);
}

BENCHMARK(BM_Scale)
    ->Args({1280, 1024})
    ->Args({1920, 1080})
    ->Args({2560, 1440})
    ->Args({800, 600})
    ->Args({400, 300})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vx
BENCHMARK_MAIN();
