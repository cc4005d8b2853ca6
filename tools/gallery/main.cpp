// vendrix-gallery GAME_DIR OUT_DIR: draws every screen state with the
// game's drawing code over the data in GAME_DIR and writes one PNG per
// state: OUT_DIR/shared/ for the screens every set shares, OUT_DIR/<set>/
// for the options screen and the game in that set.
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>

#include <algorithm>
#include <vector>

#include "cli/options.h"
#include "core/input_state.h"
#include "core/state.h"
#include "frontend/keyfiles.h"
#include "gallery.h"
#include "png_io.h"
#include "app/form/screens.h"
#include "presentation/gfx_sets.h"

namespace {

using namespace vx;

bool Save(const Surface& s, const std::string& path) { return test::WritePng(path, test::FromSurface(s)); }

// The set folders in name order, so that the output is the same wherever
// the directory lists them.
bool ListSets(FrameState& fr) {
    std::error_code ec;
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(fr.ProgramDir + "/gfx", ec))
        if (e.is_directory()) names.push_back(e.path().filename().string());
    if (ec) return false;
    std::sort(names.begin(), names.end());
    fr.GfxSetCount = 0;
    for (const std::string& n : names)
        if (fr.GfxSetCount < 999) fr.GfxSetNames[++fr.GfxSetCount] = n;
    return true;
}

struct Tally {
    int written = 0, wanted = 0;
};

// Draws each shot from a fresh copy of `base` and counts it in `tally`.
void DrawShots(const std::vector<gallery::Shot>& shots, const State& base, Assets& assets, const std::string& dir,
               Tally& tally) {
    std::filesystem::create_directories(dir);
    Surface surface;
    tally.wanted += static_cast<int>(shots.size());
    for (const gallery::Shot& shot : shots) {
        State st = base;
        shot.setUp(st);
        Rng shake(1);
        surface.ClearFrame();
        PrepareFrame(st);
        DrawScreen(st, assets, surface, shake);
        if (shot.over) shot.over(surface, assets);
        const std::string path = dir + "/" + shot.name + ".png";
        if (!Save(surface, path)) {
            std::fprintf(stderr, "vendrix-gallery: cannot write %s\n", path.c_str());
            continue;
        }
        ++tally.written;
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> dirs;
    cli::Options o("vendrix-gallery", {"vendrix-gallery GAME_DIR OUT_DIR"},
                   "Draws every screen state over the game data as PNG pictures in OUT_DIR.");
    o.Operands(dirs, "GAME_DIR OUT_DIR", 2, 2);
    if (const int status = o.Parse(argc, argv, std::cout, std::cerr); status >= 0) return status;
    const std::string gameDir = dirs[0], outDir = dirs[1];
    State base;
    base.frame.ProgramDir = gameDir;
    std::string error;
    if (!ListSets(base.frame) || base.frame.GfxSetCount < 1) {
        std::fprintf(stderr, "vendrix-gallery: no graphics set under %s/gfx\n", gameDir.c_str());
        return 1;
    }
    if (std::string msg = ReadKeyFiles(base.input, gameDir); !msg.empty()) {
        std::fprintf(stderr, "vendrix-gallery: %s\n", msg.c_str());
        return 1;
    }
    base.input.Keys = KeyBindings{};  // the defaults, whatever keys.cfg holds
    Assets assets;
    if (!LoadTitlePictures(base, assets, error) || !LoadOptionsPictures(base, assets, error)) {
        std::fprintf(stderr, "vendrix-gallery: %s\n", error.c_str());
        return 1;
    }
    Tally tally;
    DrawShots(gallery::SharedShots(), base, assets, outDir + "/shared", tally);
    for (int n = 1; n <= base.frame.GfxSetCount; ++n) {
        const std::string& set = base.frame.GfxSetNames[n];
        State st = base;
        if (!LoadGfxSet(st, assets, n, error)) {
            std::fprintf(stderr, "vendrix-gallery: set %s: %s\n", set.c_str(), error.c_str());
            return 1;
        }
        DrawShots(gallery::OptionsShots(n), st, assets, outDir + "/" + set, tally);
        DrawShots(gallery::GameShots(), st, assets, outDir + "/" + set, tally);
        DrawShots(gallery::PlaybackShots(), st, assets, outDir + "/" + set, tally);
    }
    std::printf("%d pictures in %s\n", tally.written, outDir.c_str());
    return tally.written == tally.wanted ? 0 : 1;
}
