#include "set_theme.h"

namespace vx::assetgen {

const PieceShape& ShapeOf(int kind) {
    static const PieceShape kShapes[7] = {
        {{0, -1, 1, 2}, {0, 0, 0, 0}},  // four in a row
        {{0, -1, 0, 1}, {0, 0, 1, 1}},  // two on top, two below to the right
        {{0, -1, 1, 1}, {0, 0, 0, 1}},  // three, one below the right end
        {{0, 1, 0, 1}, {0, 0, 1, 1}},   // square
        {{0, -1, 1, -1}, {0, 0, 0, 1}}, // three, one below the left end
        {{0, -1, 1, 0}, {0, 0, 0, 1}},  // three, one below the middle
        {{0, -1, 1, 0}, {0, 1, 0, 1}},  // two on top, two below to the left
    };
    return kShapes[(kind - 1) % 7];
}

const std::vector<SetTheme>& SetThemes() {
    static const std::vector<SetTheme> kThemes = {
        SetTheme{
            "classic", RgbaOf(255, 226, 140), Face::SansBold, Face::SansBold, TileStyle::Glossy, BackdropStyle::Steel,
            {RgbaOf(40, 200, 230), RgbaOf(230, 60, 60), RgbaOf(240, 150, 40), RgbaOf(240, 220, 50),
             RgbaOf(60, 110, 230), RgbaOf(170, 80, 220), RgbaOf(70, 200, 90), RgbaOf(150, 150, 165),
             RgbaOf(120, 120, 135), RgbaOf(200, 200, 210)},
            {TileAnimation{1, 0}, {1, 0}, {1, 0}, {1, 0}, {1, 0}, {1, 0}, {1, 0}, {8, 5}, {6, 7}, {4, 10}},
            RgbaOf(22, 34, 70), RgbaOf(8, 12, 30), RgbaOf(6, 10, 24), RgbaOf(30, 42, 78),
            RgbaOf(110, 130, 170), RgbaOf(200, 215, 240), RgbaOf(16, 24, 52, 235), RgbaOf(120, 140, 190),
            RgbaOf(150, 170, 215), RgbaOf(40, 90, 200), RgbaOf(255, 240, 170), 101},
        SetTheme{
            "neon", RgbaOf(120, 255, 230), Face::MonoBold, Face::MonoBold, TileStyle::Neon, BackdropStyle::Grid,
            {RgbaOf(0, 255, 255), RgbaOf(255, 40, 120), RgbaOf(255, 150, 0), RgbaOf(255, 255, 60),
             RgbaOf(60, 120, 255), RgbaOf(200, 60, 255), RgbaOf(60, 255, 100), RgbaOf(255, 255, 255),
             RgbaOf(255, 90, 200), RgbaOf(140, 255, 255)},
            {TileAnimation{6, 6}, {1, 0}, {6, 8}, {1, 0}, {1, 0}, {6, 5}, {1, 0}, {8, 3}, {8, 4}, {4, 6}},
            RgbaOf(24, 0, 40), RgbaOf(0, 0, 0), RgbaOf(2, 0, 8), RgbaOf(40, 10, 70),
            RgbaOf(255, 0, 200), RgbaOf(255, 160, 255), RgbaOf(6, 0, 16, 235), RgbaOf(0, 220, 255),
            RgbaOf(0, 200, 255), RgbaOf(255, 0, 160), RgbaOf(0, 255, 255), 202},
        SetTheme{
            "ember", RgbaOf(255, 196, 110), Face::SerifBold, Face::SerifBold, TileStyle::Gem, BackdropStyle::Embers,
            {RgbaOf(230, 70, 40), RgbaOf(250, 170, 40), RgbaOf(180, 40, 90), RgbaOf(250, 220, 120),
             RgbaOf(120, 180, 60), RgbaOf(60, 140, 200), RgbaOf(200, 110, 220), RgbaOf(150, 110, 80),
             RgbaOf(110, 80, 60), RgbaOf(190, 170, 150)},
            {TileAnimation{1, 0}, {8, 4}, {1, 0}, {1, 0}, {6, 9}, {1, 0}, {1, 0}, {1, 0}, {4, 12}, {8, 6}},
            RgbaOf(60, 18, 6), RgbaOf(16, 4, 2), RgbaOf(14, 6, 4), RgbaOf(46, 22, 12),
            RgbaOf(150, 90, 40), RgbaOf(250, 200, 120), RgbaOf(30, 12, 6, 235), RgbaOf(190, 120, 50),
            RgbaOf(240, 170, 90), RgbaOf(200, 60, 10), RgbaOf(255, 220, 120), 303},
    };
    return kThemes;
}

}  // namespace vx::assetgen
