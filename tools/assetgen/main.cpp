// vendrix-assetgen OUTDIR: writes every picture, font, sound and tune of the
// game below OUTDIR, the same bytes on every run.
#include <cstdio>
#include <exception>
#include <string>

#include "generators.h"
#include "set_theme.h"

namespace vx::assetgen {

void MakeGraphicsSets(const std::string& gfxDir) {
    for (const SetTheme& theme : SetThemes()) WriteGraphicsSet(gfxDir, theme);
}

}  // namespace vx::assetgen

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: vendrix-assetgen OUTDIR\n");
        return 2;
    }
    using namespace vx::assetgen;
    const std::string out = argv[1];
    try {
        const std::string gfx = out + "/gfx";
        MakeSharedFonts(gfx);
        MakeTitlePictures(gfx);
        MakeMenuPictures(gfx);
        MakeEndingPictures(gfx);
        MakeRocketPictures(gfx);
        MakeLauncherPictures(gfx);
        MakeGraphicsSets(gfx);
        MakeSoundEffects(out + "/sound");
        MakeTunes(out + "/music");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vendrix-assetgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
