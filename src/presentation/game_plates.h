// The panels of the game screen that a set's background frames and the
// drawing fills, and the regions of a set's plates picture (an optional
// entry after the trail in config.txt): the banner box at rest, the battle
// legend in the score box, the record's caption and the backing of texts
// over the field. The generated sets draw to these numbers and the game
// draws from them, so the two cannot drift apart.
#pragma once

namespace vx::plates {

struct Rect {
    int x, y, w, h;
    int CentreX() const { return x + w / 2; }
    int CentreY() const { return y + h / 2; }
};

// Insides of the panels on the screen. The score's digits are drawn at
// (74, 63); the panel is centred on seven of them and holds eight.
inline constexpr Rect kScorePanel = {46, 56, 176, 46};
// A dark display window behind the digits. The plates picture holds the
// same window, drawn again over the score's sparkles, so that they glint
// on its bezel and pass behind it instead of smudging the digits.
inline constexpr Rect kScoreWindow = {62, 62, 144, 34};
// Where the clear banners grow (up to x 23..290, y 118..192).
inline constexpr Rect kBannerPanel = {17, 114, 280, 83};
inline constexpr Rect kNextWell = {535, 134, 80, 44};
inline constexpr Rect kComingTray = {618, 134, 137, 44};
inline constexpr int kCaptionBaseline = 128;  // NEXT and COMING
// What mode C has no use for: the queue with its caption, and the cross
// counts with theirs.
inline constexpr Rect kQueueSpace = {614, 114, 146, 67};
inline constexpr Rect kCrossCounts = {641, 468, 146, 106};

// Regions of the plates picture, which is this size.
inline constexpr int kPlatesWidth = 512, kPlatesHeight = 256;
inline constexpr Rect kBannerRest = {0, 0, kBannerPanel.w, kBannerPanel.h};  // drawn on kBannerPanel
inline constexpr Rect kLegend = {0, 88, kScorePanel.w, kScorePanel.h};  // drawn on kScorePanel
// The battle legend's sample marks: three squares drawn by the game in the
// marks' own colour, so that they look exactly like the marks on the field.
inline constexpr int kLegendMarkX = 14, kLegendMarkY = 7, kLegendMarkStep = 12;
// "LINE RECORD" beside the record, drawn with its top-left corner at
// (kRecordCaptionX, kRecordCaptionY).
inline constexpr Rect kRecordCaption = {184, 88, 84, 32};
inline constexpr int kRecordCaptionX = 24, kRecordCaptionY = 408;
inline constexpr Rect kWindow = {184, 128, kScoreWindow.w, kScoreWindow.h};  // drawn on kScoreWindow
// Veils laid over kQueueSpace and kCrossCounts in mode C.
inline constexpr Rect kQueueVeil = {0, 140, kQueueSpace.w, kQueueSpace.h};
inline constexpr Rect kCountsVeil = {340, 0, kCrossCounts.w, kCrossCounts.h};
// A rounded plate cut in nine: the corners as they are, the rest stretched.
inline constexpr Rect kTextPlate = {288, 0, 48, 48};
inline constexpr int kTextPlateCorner = 14;

// The regions share one picture: none may reach into another or out of it.
constexpr bool Apart(const Rect& a, const Rect& b) {
    return a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y;
}
constexpr bool RegionsApart() {
    const Rect all[] = {kBannerRest, kLegend, kRecordCaption, kWindow, kQueueVeil, kCountsVeil, kTextPlate};
    for (const Rect& r : all)
        if (r.x < 0 || r.y < 0 || r.x + r.w > kPlatesWidth || r.y + r.h > kPlatesHeight) return false;
    for (const Rect& a : all)
        for (const Rect& b : all)
            if (&a != &b && !Apart(a, b)) return false;
    return true;
}
static_assert(RegionsApart());

}  // namespace vx::plates
