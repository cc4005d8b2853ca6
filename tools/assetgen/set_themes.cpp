/*
 * Supplies the fixed data that the set's drawing code runs on: the piece shapes and the three
 * sets' values. Both tables are function-local statics, built on the first call and then handed
 * out by const reference, so a caller may keep a reference for the rest of the run. The shapes are
 * derived from the rules' entry layouts, while the themes are written out by hand.
 */
#include "set_theme.h"

#include <array>

#include "core/pieces.h"

namespace vx::assetgen {

const PieceShape& ShapeOf(int kind) {
    static const auto kShapes = [] {
        std::array<PieceShape, 7> shapes{};
        for (int k = 1; k <= 7; ++k) {
            const Layout& cells = EntryLayout(k, 1);
            for (int i = 0; i < 4; ++i) {
                // Offsets are taken from cell 0, so dx[0] and dy[0] are 0 and the others may be
                // negative; a cell at x 14 with cell 0 at x 15 gives -1.
                shapes[k - 1].dx[i] = cells[i].x - cells[0].x;
                shapes[k - 1].dy[i] = cells[i].y - cells[0].y;
            }
        }
        return shapes;
    }();
    // Kinds above 7 wrap round (8 gives the shape of 1), but kind must be at least 1, since 0
    // would index with -1.
    return kShapes[(kind - 1) % 7];
}

const std::vector<SetTheme>& SetThemes() {
    // The values are positional and must follow the field order of SetTheme; two swapped colours
    // still compile. Colours and animations are indexed by kind - 1, and {8, 5} means 8 frames of
    // 5 ticks, a 40-tick cycle. The first animation names its type because a bare brace there
    // would be taken for the array's own.
    static const std::vector<SetTheme> kThemes = {
        SetTheme{
            "classic", RgbaOf(255, 226, 140), Face::SansBold, Face::SansBold, TileStyle::Glossy, BackdropStyle::Steel,
            // The seven kinds apart in lightness as well as hue, so that they
            // stay apart to a player without red-green vision.
            {RgbaOf(53, 244, 243), RgbaOf(191, 2, 75), RgbaOf(220, 98, 0), RgbaOf(255, 255, 0),
             RgbaOf(9, 90, 242), RgbaOf(154, 50, 160), RgbaOf(163, 255, 166), RgbaOf(150, 150, 165),
             RgbaOf(120, 120, 135), RgbaOf(200, 200, 210)},
            {TileAnimation{1, 0}, {1, 0}, {1, 0}, {1, 0}, {1, 0}, {1, 0}, {1, 0}, {8, 5}, {6, 7}, {4, 10}},
            RgbaOf(22, 34, 70), RgbaOf(8, 12, 30), RgbaOf(6, 10, 24), RgbaOf(30, 42, 78),
            RgbaOf(110, 130, 170), RgbaOf(200, 215, 240), RgbaOf(16, 24, 52, 235), RgbaOf(120, 140, 190),
            RgbaOf(150, 170, 215), RgbaOf(40, 90, 200), RgbaOf(255, 240, 170), 101},
        SetTheme{
            "neon", RgbaOf(120, 255, 230), Face::SansBold, Face::SansBold, TileStyle::Neon, BackdropStyle::Grid,
            {RgbaOf(185, 255, 255), RgbaOf(234, 32, 132), RgbaOf(196, 107, 2), RgbaOf(251, 255, 21),
             RgbaOf(35, 119, 252), RgbaOf(223, 46, 206), RgbaOf(44, 255, 148), RgbaOf(255, 255, 255),
             RgbaOf(255, 90, 200), RgbaOf(140, 255, 255)},
            {TileAnimation{6, 6}, {1, 0}, {6, 8}, {1, 0}, {1, 0}, {6, 5}, {1, 0}, {8, 3}, {8, 4}, {4, 6}},
            RgbaOf(24, 0, 40), RgbaOf(0, 0, 0), RgbaOf(2, 0, 8), RgbaOf(40, 10, 70),
            RgbaOf(255, 0, 200), RgbaOf(255, 160, 255), RgbaOf(6, 0, 16, 235), RgbaOf(0, 220, 255),
            RgbaOf(0, 200, 255), RgbaOf(255, 0, 160), RgbaOf(0, 255, 255), 202},
        SetTheme{
            "ember", RgbaOf(255, 196, 110), Face::SansBold, Face::SansBold, TileStyle::Gem, BackdropStyle::Embers,
            {RgbaOf(235, 19, 0), RgbaOf(255, 213, 0), RgbaOf(150, 40, 107), RgbaOf(251, 255, 154),
             RgbaOf(86, 181, 115), RgbaOf(15, 114, 196), RgbaOf(253, 135, 233), RgbaOf(150, 110, 80),
             RgbaOf(110, 80, 60), RgbaOf(190, 170, 150)},
            {TileAnimation{1, 0}, {8, 4}, {1, 0}, {1, 0}, {6, 9}, {1, 0}, {1, 0}, {1, 0}, {4, 12}, {8, 6}},
            RgbaOf(60, 18, 6), RgbaOf(16, 4, 2), RgbaOf(14, 6, 4), RgbaOf(46, 22, 12),
            RgbaOf(150, 90, 40), RgbaOf(250, 200, 120), RgbaOf(30, 12, 6, 235), RgbaOf(190, 120, 50),
            RgbaOf(240, 170, 90), RgbaOf(200, 60, 10), RgbaOf(255, 220, 120), 303},
    };
    return kThemes;
}

}  // namespace vx::assetgen
