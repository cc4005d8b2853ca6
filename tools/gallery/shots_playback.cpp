// A watched replay: the game's own picture with the plate the replay
// window lays along its bottom.
#include "gallery.h"
#include "presentation/playback_plate.h"

namespace vx::gallery {

std::vector<Shot> PlaybackShots() {
    // The games mid-move, as the game shots draw them.
    std::vector<Shot> games;
    for (const Shot& s : GameShots())
        if (s.name.size() > 7 && s.name.compare(s.name.size() - 7, 7, "-3-move") == 0) games.push_back(s);
    struct Plate {
        const char* name;
        PlaybackView view;
    };
    const Plate plates[] = {{"playing", {"x1", false, 1630, 9000}},
                            {"paused", {"x1", true, 4100, 9000}},
                            {"fast", {"x8", false, 7450, 9000}},
                            {"end", {"x0.25", false, 9000, 9000}}};
    std::vector<Shot> shots;
    for (const Shot& game : games) {
        const std::string mode = game.name.substr(0, game.name.size() - 7);  // "game-mode-a"
        for (const Plate& p : plates) {
            const PlaybackView view = p.view;
            shots.push_back({"replay-" + mode.substr(5) + "-" + p.name, game.setUp,
                             [view](Surface& s, const Assets& a) { DrawPlaybackPlate(s, a.PowerFont, view); }});
        }
    }
    return shots;
}

}  // namespace vx::gallery
