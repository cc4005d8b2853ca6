#include "presentation/playback_plate.h"

#include <algorithm>

namespace vx {

namespace {

constexpr Colour kGold = Rgb(236, 196, 120);
constexpr Colour kPale = Rgb(214, 200, 178);
constexpr Colour kDim = Rgb(150, 132, 110);

}  // namespace

std::string PlaybackClock(int64_t ticks) {
    const int64_t seconds = std::max<int64_t>(ticks, 0) / 50;
    const int64_t s = seconds % 60;
    return std::to_string(seconds / 60) + (s < 10 ? ":0" : ":") + std::to_string(s);
}

namespace {
constexpr const char* kKeys[][2] = {{"Space", "pause"}, {"Up/Down", "speed"}, {"End", "skip"}, {"Esc", "leave"}};

int KeysWidth(const SizedFont& f) {
    int w = 0;
    for (const auto& k : kKeys) w += f.TextWidth(k[0]) + 8 + 4 + f.TextWidth(k[1]) + 10;
    return w - 10;
}
}  // namespace

PlateLayout LayOutPlaybackPlate(const PowerFont& font, const PlaybackView& v) {
    PlateLayout l;
    const SizedFont label = font.At(256);
    l.state = 12 + label.TextWidth("REPLAY") + 14;
    l.bar = l.state + std::max(label.TextWidth(v.paused ? "PAUSED" : v.speed), label.TextWidth("PAUSED")) + 14;
    l.clock = l.bar + kPlaybackBarWidth + 10;
    l.clockText = PlaybackClock(v.tick) + " / " + PlaybackClock(v.total);
    l.clockEnd = l.clock + label.TextWidth(l.clockText);
    // The keys at the largest size that fits what is left of the strip.
    const int room = Surface::kWidth - 10 - (l.clockEnd + 12);
    l.keyScale = 224;
    while (l.keyScale > 128 && KeysWidth(font.At(l.keyScale)) > room) l.keyScale -= 8;
    l.keys = Surface::kWidth - 10 - KeysWidth(font.At(l.keyScale));
    return l;
}

void DrawPlaybackPlate(Surface& s, const PowerFont& font, const PlaybackView& v) {
    const int top = kPlateTop, h = Surface::kHeight - kPlateTop;
    const PlateLayout l = LayOutPlaybackPlate(font, v);
    // See-through enough that the frames under it still read as the screen's.
    s.FillRectangle(0, top, Surface::kWidth, h, Rgb(10, 6, 4, 215), kBlend);
    s.FillRectangle(0, top, Surface::kWidth, 1, Rgb(150, 104, 56), kCopy);
    const int textY = top + 5;

    const SizedFont label = font.At(256);
    label.DrawText(s, "REPLAY", 12, textY, kGold);
    label.DrawText(s, v.paused ? "PAUSED" : v.speed, l.state, textY, v.paused ? kGold : kPale);

    // The bar: how much of the game has been shown, a tick where it stands.
    const int barW = kPlaybackBarWidth, barY = top + 11;
    const int64_t total = std::max<int64_t>(v.total, 1);
    const int done = static_cast<int>(barW * std::clamp<int64_t>(v.tick, 0, total) / total);
    s.FillRectangle(l.bar, barY, barW, 6, Rgb(60, 44, 30), kCopy);
    s.FillRectangle(l.bar, barY, done, 6, Rgb(200, 146, 70), kCopy);
    s.FillRectangle(l.bar + std::min(done, barW - 2), barY - 3, 2, 12, kGold, kCopy);
    label.DrawText(s, l.clockText, l.clock, textY, kPale);

    // The keys as caps with what they do beside them.
    const SizedFont small = font.At(l.keyScale);
    const int capY = top + 5, capH = h - 9;
    // Smaller letters sit lower, on the caps' middle.
    const int ty = capY - 1 + (256 - l.keyScale) / 40;
    int kx = l.keys;
    for (const auto& k : kKeys) {
        const int cw = small.TextWidth(k[0]) + 8;
        s.FillRectangle(kx, capY, cw, capH, Rgb(96, 70, 44), kCopy);
        s.FillRectangle(kx + 1, capY + 1, cw - 2, capH - 2, Rgb(40, 28, 18), kCopy);
        small.DrawText(s, k[0], kx + 4, ty, kPale);
        kx += cw + 4;
        small.DrawText(s, k[1], kx, ty, kDim);
        kx += small.TextWidth(k[1]) + 10;
    }
}

}  // namespace vx
