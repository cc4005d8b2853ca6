// Every picture and font the screens draw with. The game form owns one of
// these next to its State; the slots are created once and reloaded in place,
// so a slot that a failed load never reached keeps what it held before.
#pragma once

#include <array>
#include <vector>

#include "render/surface.h"

namespace vx {

struct Assets {
    // --- the graphics set (replaced at every game start)
    vx::PowerFont PowerFont;
    vx::PowerFont PowerFont2;
    // [kind 1..10][frame 1..16]; index 0 stays empty so indices read as the game counts.
    std::array<std::array<Picture, 17>, 11> TileImages{};
    Picture BackgroundImage;
    std::array<Picture, 8> ClearBanner{};   // in the order of clear::Kinds
    Picture ArrowImage;
    Picture TrailImage;  // empty in sets without one: the trail then draws the tiles
    // The game screen's plates (presentation/game_plates.h); empty in sets
    // without one, whose panels then stay as their background draws them.
    Picture PlatesImage;
    std::array<Picture, 8> PreviewImages{};  // piece kinds 1..7

    // --- shared pictures of the title, options, high-score and ending screens
    Picture LogoImage;
    Picture TitleImage;
    Picture SezImage;
    std::array<Picture, 5> HeightPictures{};  // heights 0..4
    Picture CongratsImage;
    std::array<Picture, 3> TopPictures{};     // 1..2
    Picture RocketPlaceImage;
    Picture RocketPartImage;
    Picture SmallRocketImage;
    Picture BigRocketImage;
    std::array<Picture, 4> FlameImages{};     // 1..3
    Picture MouseImage;
    Picture OptionsBackImage;
    Picture OptScreenImage;
    Picture HiscoresImage;
    // A set may bring its own options screen (its folder's "optscreen.tga"
    // and "optionsback.tga"), shown while it is the chosen set; index = set
    // number, empty pictures where a set has none.
    struct OptionsSkin {
        Picture back, screen;
    };
    std::vector<OptionsSkin> SetSkins;

    // --- shared fonts
    vx::PowerFont optionsFont;
    vx::PowerFont Powertext;
    vx::PowerFont rocketfont;

    // The chat font is set up once on the form and never rescaled.
    Assets() { Powertext.Scale = 250; }
};

}  // namespace vx
