/*
 * Writes one graphics set: its fonts and pictures, plus the config.txt that lists them. Each
 * picture's name goes into the config text beside the call that writes the picture, so list and
 * folder stay in step. The config is built in memory and saved last, after the files it names.
 */
#include <sstream>

#include "byte_file.h"
#include "set_theme.h"
#include "tga_writer.h"

namespace vx::assetgen {

namespace {
// The index is the banner number handed to MakeBanner, so reordering the names would put pictures
// under the wrong files.
const char* const kBannerFiles[8] = {"single.tga", "double.tga", "triple.tga", "fourer.tga",
                                     "qdouble.tga", "qtriple.tga", "vendrix.tga", "qm.tga"};

// Frames count from 0 in the code but from 1 in the name: kind 3, frame 0 gives tile03_1.tga.
std::string TileFile(int kind, int frame) {
    std::ostringstream s;
    s << "tile" << (kind < 10 ? "0" : "") << kind << "_" << (frame + 1) << ".tga";
    return s.str();
}
}  // namespace

void WriteGraphicsSet(const std::string& gfxDir, const SetTheme& theme) {
    const std::string dir = gfxDir + "/" + theme.folder;
    // Counters (score, level, lines), drawn at Scale 270, and the smaller
    // panel texts, drawn at 255: each made for the size it is shown at.
    BitmapFontLayout counters, panels;
    counters.drawnScale = 270;
    panels.drawnScale = 255;
    WriteBitmapFont(dir, "counter", TrueTypeFont(theme.counterFace, 24, 26), counters);
    WriteBitmapFont(dir, "panel", TrueTypeFont(theme.labelFace, 15, 17), panels);

    std::ostringstream cfg;
    // The int casts print channels as numbers; a uint8_t would be streamed as a character.
    cfg << int(theme.text.r) << "\n" << int(theme.text.g) << "\n" << int(theme.text.b) << "\n";
    cfg << "fonts: panel texts, counters\n" << "panel.fnt\n" << "counter.fnt\n" << "tiles: frames, files, delay\n";
    for (int k = 1; k <= 10; ++k) {
        // Kinds run from 1 to 10, the array from 0, so kind 10 reads animation[9].
        const TileAnimation& anim = theme.animation[k - 1];
        cfg << anim.frames << "\n";
        for (int f = 0; f < anim.frames; ++f) {
            cfg << TileFile(k, f) << "\n";
            WriteTga(dir + "/" + TileFile(k, f), MakeTile(theme, k, f));
        }
        cfg << anim.delay << "\n" << "end of kind " << k << "\n";
    }
    cfg << "back.tga\n" << "banners\n";
    WriteTga(dir + "/back.tga", MakeBackground(theme));
    for (int i = 0; i < 8; ++i) {
        cfg << kBannerFiles[i] << "\n";
        WriteTga(dir + "/" + kBannerFiles[i], MakeBanner(theme, i));
    }
    cfg << "arrow\n" << "arrow.tga\n" << "pieces\n";
    WriteTga(dir + "/arrow.tga", MakeArrow(theme));
    for (int k = 1; k <= 7; ++k) {
        std::string file = "piece" + std::to_string(k) + ".tga";
        cfg << file << "\n";
        WriteTga(dir + "/" + file, MakePiecePreview(theme, k));
    }
    cfg << "trail\n" << "trail.tga\n";
    WriteTga(dir + "/trail.tga", MakeTrail(theme));
    cfg << "plates\n" << "plates.tga\n";
    WriteTga(dir + "/plates.tga", MakePlates(theme));
    WriteTextFile(dir + "/config.txt", cfg.str());
}

}  // namespace vx::assetgen
