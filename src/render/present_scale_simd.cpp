#include "render/present_scale_simd.h"

#include <algorithm>

#if VX_SCALER_SSE2
#include <emmintrin.h>
#endif
#if VX_SCALER_SSSE3 || VX_SCALER_AVX2
#include <immintrin.h>
#endif

namespace vx {

ScalerSimd ProcessorScalerSimd() {
    static const ScalerSimd widest = [] {
#if VX_SCALER_AVX2
        if (__builtin_cpu_supports("avx2")) return ScalerSimd::Avx2;
#endif
#if VX_SCALER_SSSE3
        if (__builtin_cpu_supports("ssse3")) return ScalerSimd::Ssse3;
#endif
        return VX_SCALER_SSE2 ? ScalerSimd::Sse2 : ScalerSimd::Plain;
    }();
    return widest;
}

namespace scale_kernels {
namespace {

#if VX_SCALER_SSSE3
// a + (b - a) * w / 256 in 16-bit lanes, with w given times 128, rounded
// down as in Lerp: the difference, doubled, times w * 128 keeps in the
// high half of the product exactly (b - a) * w / 256, rounded down.
inline __m128i LerpLanes(__m128i a, __m128i b, __m128i w128) {
    const __m128i d = _mm_sub_epi16(b, a);
    return _mm_add_epi16(a, _mm_mulhi_epi16(_mm_add_epi16(d, d), w128));
}

// The tables come by value, so that no store to `out` can be taken to
// change them and they stay in registers.
__attribute__((target("ssse3"))) void ShuffleGroupsSsse3(const Colour* line, uint32_t* out, const Groups t, int g0,
                                                         int g1) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(kOpaque));
    auto load = [](const void* p) { return _mm_loadu_si128(static_cast<const __m128i*>(p)); };
    for (int g = g0; g < g1; ++g) {
        const __m128i src = load(line + t.base[g]);
        const __m128i a = _mm_shuffle_epi8(src, load(t.left + 16 * g));
        const __m128i b = _mm_shuffle_epi8(src, load(t.right + 16 * g));
        const __m128i lo = LerpLanes(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero), load(t.weightLo + 8 * g));
        const __m128i hi = LerpLanes(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero), load(t.weightHi + 8 * g));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * g), _mm_or_si128(_mm_packus_epi16(lo, hi), opaque));
    }
}
#endif

#if VX_SCALER_AVX2
__attribute__((target("avx2"))) inline __m256i Load256(const void* p) {
    return _mm256_loadu_si256(static_cast<const __m256i*>(p));
}

__attribute__((target("avx2"))) inline __m256i LerpLanes(__m256i a, __m256i b, __m256i w128) {
    const __m256i d = _mm256_sub_epi16(b, a);
    return _mm256_add_epi16(a, _mm256_mulhi_epi16(_mm256_add_epi16(d, d), w128));
}

// The SSSE3 loop two groups at a time: the byte shuffle and the unpacking
// keep to each 128-bit lane, so each lane does one group, with the group's
// own 16 source bytes; its shuffles and weights are the next ones in the
// tables. Returns the first group not done (a last odd one is left over).
__attribute__((target("avx2"))) int ShuffleGroupsAvx2(const Colour* line, uint32_t* out, const Groups t, int g0,
                                                      int g1) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i opaque = _mm256_set1_epi32(static_cast<int>(kOpaque));
    int g = g0;
    for (; g + 2 <= g1; g += 2) {
        const __m256i src = _mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(line + t.base[g + 1]),
                                                reinterpret_cast<const __m128i*>(line + t.base[g]));
        const __m256i a = _mm256_shuffle_epi8(src, Load256(t.left + 16 * g));
        const __m256i b = _mm256_shuffle_epi8(src, Load256(t.right + 16 * g));
        const __m256i lo =
            LerpLanes(_mm256_unpacklo_epi8(a, zero), _mm256_unpacklo_epi8(b, zero), Load256(t.weightLo + 8 * g));
        const __m256i hi =
            LerpLanes(_mm256_unpackhi_epi8(a, zero), _mm256_unpackhi_epi8(b, zero), Load256(t.weightHi + 8 * g));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 4 * g),
                            _mm256_or_si256(_mm256_packus_epi16(lo, hi), opaque));
    }
    return g;
}

// Pixels [x, end) streamed eight a step, where `out + x` is 32-byte
// aligned as 256-bit streaming stores want and end - x a multiple of 8.
__attribute__((target("avx2"))) void StreamMixAvx2(const uint32_t* __restrict a, const uint32_t* __restrict b,
                                                   uint32_t* __restrict out, int x, int end, int w) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i wa = _mm256_set1_epi16(static_cast<int16_t>(256 - w));
    const __m256i wb = _mm256_set1_epi16(static_cast<int16_t>(w));
    for (; x < end; x += 8) {
        const __m256i pa = Load256(a + x), pb = Load256(b + x);
        __m256i lo = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(pa, zero), wa),
                                      _mm256_mullo_epi16(_mm256_unpacklo_epi8(pb, zero), wb));
        __m256i hi = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(pa, zero), wa),
                                      _mm256_mullo_epi16(_mm256_unpackhi_epi8(pb, zero), wb));
        _mm256_stream_si256(reinterpret_cast<__m256i*>(out + x),
                            _mm256_packus_epi16(_mm256_srli_epi16(lo, 8), _mm256_srli_epi16(hi, 8)));
    }
}
#endif

}  // namespace

void ShuffleGroups(const Colour* line, uint32_t* out, const Groups& groups, int g0, int g1,
                   [[maybe_unused]] ScalerSimd simd) {
#if VX_SCALER_AVX2
    if (simd >= ScalerSimd::Avx2) g0 = ShuffleGroupsAvx2(line, out, groups, g0, g1);
#endif
#if VX_SCALER_SSSE3
    ShuffleGroupsSsse3(line, out, groups, g0, g1);
#else
    // Without x86 vector units (WebAssembly) the plain loop does it all.
    (void)line, (void)out, (void)groups, (void)g0, (void)g1;
#endif
}

void MixRows(const uint32_t* __restrict a, const uint32_t* __restrict b, uint32_t* __restrict out, int n, int w,
             [[maybe_unused]] ScalerSimd simd) {
    int x = 0;
#if VX_SCALER_SSE2
    // Streaming stores: the window's pixels are written, never read back
    // here, so they need not pass through the cache. Only whole cache lines
    // are streamed: a line written part through the cache and part around
    // it costs far more than either, and a row of changes starts and ends
    // anywhere.
    if (simd >= ScalerSimd::Sse2) {
        constexpr int kLine = 64 / sizeof(uint32_t);
        const int head = std::min(n, static_cast<int>((-reinterpret_cast<uintptr_t>(out) & 63) / sizeof(uint32_t)));
        const int lines = head + (n - head) / kLine * kLine;  // the end of the whole lines
        const __m128i wa = _mm_set1_epi16(static_cast<int16_t>(256 - w)), wb = _mm_set1_epi16(static_cast<int16_t>(w));
        auto four = [&](int at) {
            const __m128i zero = _mm_setzero_si128();
            const __m128i pa = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + at));
            const __m128i pb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + at));
            __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(pa, zero), wa),
                                       _mm_mullo_epi16(_mm_unpacklo_epi8(pb, zero), wb));
            __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(pa, zero), wa),
                                       _mm_mullo_epi16(_mm_unpackhi_epi8(pb, zero), wb));
            return _mm_packus_epi16(_mm_srli_epi16(lo, 8), _mm_srli_epi16(hi, 8));
        };
        for (; x + 4 <= head; x += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), four(x));
        for (; x < head; ++x) out[x] = Lerp(a[x], b[x], static_cast<uint32_t>(w));
#if VX_SCALER_AVX2
        if (simd >= ScalerSimd::Avx2) {
            StreamMixAvx2(a, b, out, x, lines, w);
            x = lines;
        }
#endif
        for (; x < lines; x += 4) _mm_stream_si128(reinterpret_cast<__m128i*>(out + x), four(x));
        for (; x + 4 <= n; x += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), four(x));
    }
#endif
    for (; x < n; ++x) out[x] = Lerp(a[x], b[x], static_cast<uint32_t>(w));
}

}  // namespace scale_kernels
}  // namespace vx
