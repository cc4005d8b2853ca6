// The look of one graphics set: colours, faces and tile style. The three
// sets share the drawing code and differ only in these values.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "canvas.h"
#include "font_raster.h"
#include "presentation/field_layout.h"

namespace vx::assetgen {

enum class TileStyle { Glossy, Neon, Gem };
enum class BackdropStyle { Steel, Grid, Embers };

struct TileAnimation {
    int frames = 1;
    int delay = 0;  // ticks per frame
};

struct SetTheme {
    std::string folder;
    Rgba text;                  // the set's text colour, tinting the counters
    Face counterFace, labelFace;
    TileStyle tiles;
    BackdropStyle backdrop;
    std::array<Rgba, 10> tileColours;  // kind 1..10
    std::array<TileAnimation, 10> animation;
    Rgba skyTop, skyBottom;  // backdrop gradient
    Rgba fieldBack;          // behind the cells
    Rgba grid;               // cell grid lines
    Rgba frame, frameLight;  // the cross outline
    Rgba panel, panelEdge;   // the corner panels
    Rgba label;              // panel captions
    Rgba bannerFill, bannerEdge;
    uint32_t seed;
};

const std::vector<SetTheme>& SetThemes();

// Pieces of a set, each in its file's layout (keyed pictures already flattened).
Canvas MakeTile(const SetTheme& theme, int kind, int frame);
Canvas MakeBackground(const SetTheme& theme);
Canvas MakeBanner(const SetTheme& theme, int clearIndex);
Canvas MakeArrow(const SetTheme& theme);
Canvas MakeTrail(const SetTheme& theme);
Canvas MakePiecePreview(const SetTheme& theme, int kind);
// The game screen's plates picture (presentation/game_plates.h).
Canvas MakePlates(const SetTheme& theme);
// The score's display window, in the background and again in the plates.
void DrawScoreWindow(Canvas& c, const SetTheme& theme, int x, int y);

// Writes the set folder `<gfxDir>/<theme.folder>` with its config.txt.
void WriteGraphicsSet(const std::string& gfxDir, const SetTheme& theme);

// The piece shapes as they enter from the top (cell offsets from the
// pivot, taken from the rules' own entry layouts), kind 1..7.
struct PieceShape {
    int dx[4], dy[4];
};
const PieceShape& ShapeOf(int kind);

}  // namespace vx::assetgen
