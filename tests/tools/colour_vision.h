// Measures of how colours read: the contrast ratio of two colours, their
// distance as the eye judges it (also through a simulation of
// deuteranopia, the common red-green deficiency), and the colours a small
// picture is made of.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "render/surface.h"

namespace vx::test {

inline double Linear(int channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

inline std::array<double, 3> LinearRgb(Colour c) {
    return {Linear(c & 255), Linear((c >> 8) & 255), Linear((c >> 16) & 255)};
}

inline double Luminance(Colour c) {
    const auto [r, g, b] = LinearRgb(c);
    return 0.2126 * r + 0.7152 * g + 0.0722 * b;
}

// The contrast ratio of two colours, 1 (alike) to 21 (black on white).
inline double Contrast(Colour a, Colour b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// CIE L*a*b* of a colour; with `deutan`, as a deuteranope sees it (the
// full-severity matrix of Machado, Oliveira and Fernandes, 2009).
inline std::array<double, 3> Lab(Colour c, bool deutan) {
    auto [r, g, b] = LinearRgb(c);
    if (deutan) {
        const double dr = 0.367322 * r + 0.860646 * g - 0.227968 * b;
        const double dg = 0.280085 * r + 0.672501 * g + 0.047413 * b;
        const double db = -0.011820 * r + 0.042940 * g + 0.968881 * b;
        r = std::clamp(dr, 0.0, 1.0);
        g = std::clamp(dg, 0.0, 1.0);
        b = std::clamp(db, 0.0, 1.0);
    }
    const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
    const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    const double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
    auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

inline double LabDistance(Colour a, Colour b, bool deutan) {
    const auto p = Lab(a, deutan), q = Lab(b, deutan);
    return std::hypot(p[0] - q[0], p[1] - q[1], p[2] - q[2]);
}

// The mean colour of the brighter half of a picture's opaque pixels: what
// a tile shows of its kind, whatever dark edges and shadows it has.
inline Colour LitColour(const Picture& pic) {
    std::vector<std::pair<double, Colour>> lit;
    for (int y = 0; y < pic.PatternHeight; ++y)
        for (int x = 0; x < pic.PatternWidth; ++x) {
            const Colour c = pic.Pixels[static_cast<size_t>(y) * pic.Width + x];
            if ((c >> 24) != 0) lit.push_back({Luminance(c), c});
        }
    std::sort(lit.begin(), lit.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    double sum[3] = {0, 0, 0};
    const size_t half = std::max<size_t>(1, lit.size() / 2);
    for (size_t i = 0; i < half && i < lit.size(); ++i)
        for (int ch = 0; ch < 3; ++ch) sum[ch] += (lit[i].second >> (8 * ch)) & 255;
    return Rgb(static_cast<int>(sum[0] / half + 0.5), static_cast<int>(sum[1] / half + 0.5),
               static_cast<int>(sum[2] / half + 0.5));
}

// A picture's pattern stretched by nearest texels to w x h, as a scaled
// drawing shows it.
struct Stretch {
    int width = 0, height = 0;
    std::vector<Colour> pixels;
    Colour At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

inline Stretch Stretched(const Picture& pic, int w, int h) {
    Stretch s{w, h, std::vector<Colour>(static_cast<size_t>(w) * h)};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            s.pixels[static_cast<size_t>(y) * w + x] =
                pic.Pixels[static_cast<size_t>(y * pic.PatternHeight / h) * pic.Width + x * pic.PatternWidth / w];
    return s;
}

// The two colours a banner's word band is made of: its fill, the most
// common lit colour, and its lettering, the most common one that is
// clearly not the fill. The band is the middle of the banner, where the
// word is, clear of its rim and its note.
inline std::pair<Colour, Colour> FillAndLettering(const Stretch& s) {
    std::map<Colour, int> count;
    for (int y = s.height * 10 / 50; y < s.height * 32 / 50; ++y)
        for (int x = s.width * 8 / 180; x < s.width * 172 / 180; ++x)
            if ((s.At(x, y) & 0xFFFFFF) != 0) ++count[s.At(x, y) & 0xFFFFFF];
    Colour fill = 0, word = 0;
    int best = 0;
    for (auto [c, n] : count)
        if (n > best) best = n, fill = c;
    best = 0;
    for (auto [c, n] : count)
        if (n > best && Contrast(c, fill) >= 2.0) best = n, word = c;
    if (best == 0) word = fill;
    return {fill, word};
}

}  // namespace vx::test
