// What the parts of the game screen's drawing share: the frame being
// drawn, the fonts at the sizes of their texts, and the set's plates.
#pragma once

#include "core/state.h"
#include "presentation/assets.h"
#include "presentation/draw_util.h"
#include "presentation/field_layout.h"
#include "presentation/game_plates.h"
#include "render/surface.h"

namespace vx::game_draw {

inline constexpr Colour kWhite = Rgb(255, 255, 255);

// The game's two fonts at the sizes of their texts.
inline constexpr int kBigTextScale = 270;     // PowerFont2: level, lines, score, countdown
inline constexpr int kSmallTextScale = 255;   // PowerFont: counts, tables, labels
inline constexpr int kBannerTextScale = 320;  // PowerFont: the game-over and pause texts
inline constexpr int kCountdownX = 388, kCountdownY = 275;  // where "2" and "1" are drawn

// One frame of the running game being drawn: what it reads, where it
// draws, and the shake and flash worked out for it.
struct GameFrame {
    const State& st;
    const Assets& a;
    Surface& s;
    int sx = 0, sy = 0;  // the shake of the big clears
    int flash = 0;       // grey of the blinking lines

    const GameState& g() const { return st.game; }
    bool battle() const { return st.frame.BattleActive != 0; }
    bool modeC() const { return st.game.Mode == 2; }
    Colour text() const { return draw::AsColour(st.gfx.TextColour); }
    SizedFont big() const { return a.PowerFont2.At(kBigTextScale); }
    SizedFont small() const { return a.PowerFont.At(kSmallTextScale); }
    SizedFont banner() const { return a.PowerFont.At(kBannerTextScale); }

    // The picture a cell of tile kind k shows: every cell of a kind animates in step.
    const Picture* Tile(int k) const {
        if (k < 1 || k > 10) return nullptr;
        int f = st.gfx.TileFrame[k];
        if (f < 0 || f > 16) return nullptr;
        return &a.TileImages[k][f];
    }
    int CellX(int x) const { return CellScreenX(x) + sx; }
    int CellY(int y) const { return CellScreenY(y) + sy; }

    // A region of the set's plates picture drawn as it is at (x, y).
    void Plate(const plates::Rect& region, int x, int y) const {
        s.DrawRegion(a.PlatesImage, region.x, region.y, region.w, region.h, x, y, region.w, region.h, kWhite,
                     kBlend);
    }
};


}  // namespace vx::game_draw
