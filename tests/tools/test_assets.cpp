// The generated game data: every file the game names exists and loads with
// the game's own loaders, and the generator writes the same bytes each run.
#include <gtest/gtest.h>

#include <libopenmpt/libopenmpt.hpp>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/names.h"
#include "core/state.h"
#include "game_data.h"
#include "render/surface.h"
#include "platform/wav.h"
#include "presentation/gfx_sets.h"

namespace fs = std::filesystem;

namespace {

const std::string& kGame = vx::test::kGameDir;
const std::string& kGfx = vx::test::kGfxDir;

// A file that cannot be opened gives an empty vector rather than an error, so callers that need
// content check the size or compare the bytes.
std::vector<uint8_t> ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Builds the value from bytes stored lowest first: 44 AC 00 00 gives 0x44 + 0xAC00 = 44100. The
// top byte is widened to unsigned before its shift, since a byte of 128 or more moved up 24 bits
// would not fit a signed int. Nothing checks the range, so at + 3 must lie inside the vector.
uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}
uint16_t Le16(const std::vector<uint8_t>& b, size_t at) { return static_cast<uint16_t>(b[at] | (b[at + 1] << 8)); }

// One picture and how to load it: pw by ph is the pattern size, which is also the least size the
// loaded picture may have, tw by th the texture size, and keyed picks LoadKeyedImage over
// LoadImage.
struct PictureCase {
    const char* file;
    int pw, ph, tw, th;
    bool keyed;
};

// Every shared picture with the pattern, texture and loading rule the game uses.
const PictureCase kShared[] = {
    {"torveklogo.tga", 800, 600, 1024, 1024, false}, {"titel.tga", 800, 600, 1024, 1024, false},
    {"torveksez.tga", 800, 600, 1024, 1024, false},  {"00.tga", 400, 300, 512, 512, false},
    {"01.tga", 400, 300, 512, 512, false},           {"02.tga", 400, 300, 512, 512, false},
    {"03.tga", 400, 300, 512, 512, false},           {"04.tga", 400, 300, 512, 512, false},
    {"congrats.tga", 800, 600, 1024, 1024, false},   {"001.tga", 490, 365, 512, 512, false},
    {"002.tga", 490, 365, 512, 512, false},          {"rocketplace.tga", 800, 600, 1024, 1024, false},
    {"rocketpart.tga", 80, 82, 128, 128, false},     {"rocket1.tga", 50, 170, 64, 256, true},
    {"rocket2.tga", 50, 595, 64, 1024, true},        {"flame1.bmp", 37, 28, 64, 32, false},
    {"flame2.bmp", 37, 28, 64, 32, false},           {"flame3.bmp", 37, 28, 64, 32, false},
    {"mouse.tga", 40, 40, 64, 64, false},            {"optionsback.tga", 108, 108, 128, 128, true},
    {"optscreen.tga", 800, 600, 1024, 1024, true},   {"hiscores.tga", 800, 600, 1024, 1024, true},
    {"logo.tga", 125, 24, 128, 32, false},           {"icon.tga", 32, 32, 32, 32, false},
    {"icon.bmp", 32, 32, 32, 32, false},
};

// Alpha is the top byte of a colour, so the argument runs from 0 to 255. Only exact matches count:
// a half transparent pixel is in neither the 0 nor the 255 tally.
int CountAlpha(const vx::Picture& pic, int alpha) {
    int n = 0;
    for (vx::Colour c : pic.Pixels) n += static_cast<int>(c >> 24) == alpha;
    return n;
}

TEST(GeneratedPictures, SharedPicturesLoadByTheirRuleAtTheirPatternSize) {
    for (const PictureCase& c : kShared) {
        SCOPED_TRACE(c.file);
        vx::Picture pic;
        const std::string path = kGfx + "/" + c.file;
        vx::LoadResult r = c.keyed ? vx::LoadKeyedImage(pic, path, c.pw, c.ph, c.tw, c.th)
                                   : vx::LoadImage(pic, path, c.pw, c.ph, c.tw, c.th);
        ASSERT_TRUE(r.ok) << r.message;
        ASSERT_FALSE(pic.Empty());
        // A picture larger than its pattern passes; a smaller one would leave part of the pattern
        // without pixels.
        EXPECT_GE(pic.Width, c.pw);
        EXPECT_GE(pic.Height, c.ph);
    }
}

TEST(GeneratedPictures, KeyedSpritesHaveBothTransparentAndVisibleParts) {
    for (const char* file : {"rocket1.tga", "rocket2.tga", "optscreen.tga", "hiscores.tga"}) {
        SCOPED_TRACE(file);
        vx::Picture pic;
        ASSERT_TRUE(vx::LoadKeyedImage(pic, kGfx + "/" + file, 50, 170, 64, 256).ok);
        // The limits are shares of the picture as loaded. One of 50 by 170 has 8500 pixels and
        // needs more than 850 fully transparent and more than 170 fully opaque.
        EXPECT_GT(CountAlpha(pic, 0), pic.Width * pic.Height / 10);
        EXPECT_GT(CountAlpha(pic, 255), pic.Width * pic.Height / 50);
    }
}

TEST(GeneratedFonts, SharedFontsLoadAndCarryEveryCharacterTheScreensDraw) {
    // The space at the end belongs to the set: it too must have a width, or words would run
    // together.
    const std::string drawn = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-:.!/?()*+,; ";
    for (const char* file : {"optfont.fnt", "opttext.fnt", "launchtext.fnt"}) {
        SCOPED_TRACE(file);
        vx::PowerFont font;
        ASSERT_TRUE(font.LoadFont(kGfx + "/" + file));
        for (char ch : drawn) EXPECT_GT(font.TextWidth(std::string(1, ch)), 0) << "character '" << ch << "'";
    }
}

// The menu font must make each item about as wide as the area the mouse
// can point at, at the scale the options screen draws it with.
TEST(GeneratedFonts, MenuItemsFillTheirPointingAreas) {
    // x1 and x2 are the left and right ends of the pointing area, in screen pixels.
    struct Item {
        const char* text;
        int scale, x1, x2;
    };
    const Item items[] = {
        {"START", 400, 330, 493},           {"FADING : OFF", 300, 68, 295}, {"BORDERLINE : OFF", 300, 438, 765},
        {"MODE - A", 300, 100, 261},        {"MODE - C", 300, 551, 709},    {"LEVEL  :  0", 260, 21, 158},
        {"HIGH  :  0", 260, 238, 361},
    };
    vx::PowerFont font;
    ASSERT_TRUE(font.LoadFont(kGfx + "/optfont.fnt"));
    for (const Item& it : items) {
        SCOPED_TRACE(it.text);
        // The scale has to be set before measuring, because the one font object serves items of
        // different scales.
        font.Scale = it.scale;
        // START has an area of 493 - 330 = 163 pixels, so its text may measure between 130.4 and
        // 195.6.
        const double want = it.x2 - it.x1, got = font.TextWidth(it.text);
        EXPECT_GT(got, want * 0.8);
        EXPECT_LT(got, want * 1.2);
    }
}

using vx::test::SetFolders;

TEST(GeneratedSets, AtLeastThreeSetsPassTheSetReader) {
    const std::vector<std::string> sets = SetFolders();
    ASSERT_GE(sets.size(), 3u);
    for (size_t i = 0; i < sets.size(); ++i) {
        SCOPED_TRACE(sets[i]);
        // State and assets are made anew for each set, so a picture left from the set before
        // cannot hide one that failed to load.
        vx::State st;
        st.frame.ProgramDir = kGame;
        // Set numbers start at 1: the folder goes into slot 1 and is loaded as set 1, the only one
        // this state knows.
        st.frame.GfxSetNames[1] = sets[i];
        st.frame.GfxSetCount = 1;
        vx::Assets assets;
        std::string error;
        ASSERT_TRUE(vx::LoadGfxSet(st, assets, 1, error)) << error;
        EXPECT_TRUE(assets.PowerFont.Loaded());
        EXPECT_TRUE(assets.PowerFont2.Loaded());
        int animated = 0;
        for (int k = 1; k <= 10; ++k) {
            // Stops the test at a kind without frames, which the frame loop below would otherwise
            // pass over without checking anything.
            ASSERT_GE(st.gfx.TileFrameCount[k], 1) << "kind " << k;
            animated += st.gfx.TileFrameCount[k] > 1;
            for (int f = 1; f <= st.gfx.TileFrameCount[k]; ++f) EXPECT_FALSE(assets.TileImages[k][f].Empty());
        }
        EXPECT_GE(animated, 2);
        EXPECT_FALSE(assets.BackgroundImage.Empty());
        EXPECT_FALSE(assets.ArrowImage.Empty());
        for (const vx::Picture& p : assets.ClearBanner) EXPECT_FALSE(p.Empty());
        for (int k = 1; k <= 7; ++k) EXPECT_FALSE(assets.PreviewImages[k].Empty());
    }
}

// The background must leave the cells of the cross calm and dark: a cell
// drawn over clutter would be hard to read.
TEST(GeneratedSets, BackgroundsFrameTheCrossWhereTheCellsAreDrawn) {
    for (const std::string& set : SetFolders()) {
        SCOPED_TRACE(set);
        vx::Picture back;
        ASSERT_TRUE(vx::LoadImage(back, kGfx + "/" + set + "/back.tga", 800, 600, 1024, 1024).ok);
        // Gives the sum of the three colour channels, 0 to 765, so the cell limit of 3 * 90 is an
        // average of 90 per channel. Cells are 18 pixels wide and sampled at their middle: column
        // 15 gives x = 131 + 18 * 14 + 9 = 392.
        auto bright = [&](int sx, int sy) {  // screen point; the picture is drawn at (1, 1)
            // Screen point (307, 100) is column 306 of row 99. Both coordinates must be at least
            // 1, or the index falls outside the picture.
            vx::Colour c = back.Pixels[static_cast<size_t>(sy - 1) * back.Width + (sx - 1)];
            return (c & 255) + ((c >> 8) & 255) + ((c >> 16) & 255);
        };
        // Inside cells of the four arms and the centre.
        for (auto [x, y] : {std::pair{15, 3}, {3, 15}, {27, 15}, {15, 27}, {15, 15}})
            EXPECT_LT(bright(131 + 18 * (x - 1) + 9, 31 + 18 * (y - 1) + 9), 3 * 90) << x << "," << y;
        // The frame just outside the top arm is lit.
        EXPECT_GT(bright(307, 100), bright(131 + 18 * 10 + 9, 100));
    }
}

TEST(GeneratedSound, EveryEffectIsShortMonoSixteenBitPcm) {
    for (const char* name : vx::sfx::Files) {
        SCOPED_TRACE(name);
        // Joined without a separator, unlike the music path below, so each name must begin with
        // its own.
        const std::string path = kGame + name;
        std::vector<uint8_t> b = ReadBytes(path);
        // The fixed offsets read below reach up to byte 43, so a shorter file has to end the test
        // here.
        ASSERT_GE(b.size(), 44u);
        EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
        // Matching both tags in one piece also requires the format chunk to come first, which the
        // offsets after it rely on.
        EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 16), "WAVEfmt ");
        EXPECT_EQ(Le16(b, 20), 1);      // PCM
        EXPECT_EQ(Le16(b, 22), 1);      // mono
        EXPECT_EQ(Le32(b, 24), 44100u);
        EXPECT_EQ(Le16(b, 34), 16);
        // The data size sits at 40 when the format chunk holds 16 bytes: 12 for the RIFF header, 8
        // + 16 for the format, 4 for the data tag.
        const uint32_t data = Le32(b, 40);
        // The samples must run to the end of the file, with no further chunk after them.
        EXPECT_EQ(data + 44, b.size());
        // At 2 bytes a sample this is 1764 bytes, a fiftieth of a second; the upper limit of
        // 264600 bytes is three seconds.
        EXPECT_GT(data, 44100u * 2 / 50);   // longer than a tick
        EXPECT_LT(data, 44100u * 2 * 3);    // and short
        EXPECT_TRUE(vx::LoadWavFile(path).has_value());
    }
}

TEST(GeneratedMusic, EveryTuneLoadsAndPlaysHalfAMinuteBeforeItRepeats) {
    for (const char* name : {"title.dat", "typea.dat", "typeb.dat", "typec.dat", "rocket.dat"}) {
        SCOPED_TRACE(name);
        std::vector<uint8_t> bytes = ReadBytes(kGame + "/music/" + name);
        ASSERT_FALSE(bytes.empty());
        // The constructor throws on data it cannot read as a module, and the test then fails with
        // that exception.
        openmpt::module mod(bytes);
        EXPECT_GE(mod.get_duration_seconds(), 30.0);
        EXPECT_EQ(mod.get_num_channels(), 4);
        // It makes sound, not silence.
        std::vector<float> buf(44100);
        // Renders up to one second in mono. Only the frames reported as rendered are searched for
        // the peak.
        size_t frames = mod.read(44100, buf.size(), buf.data());
        float peak = 0;
        for (size_t i = 0; i < frames; ++i) peak = std::max(peak, std::abs(buf[i]));
        EXPECT_GT(peak, 0.05f);
    }
}

// Reads every regular file under root into memory, keyed by its path relative to root, so that
// trees in different folders can be compared. Empty folders leave no entry.
std::map<std::string, std::vector<uint8_t>> Tree(const fs::path& root) {
    std::map<std::string, std::vector<uint8_t>> files;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file()) files[fs::relative(e.path(), root).string()] = ReadBytes(e.path());
    return files;
}

// How long a run takes is a figure for the benchmarks, not a test: beside
// the rest of the suite it depends on the machine's load.
TEST(Generator, WritesTheSameBytesOnEveryRun) {
    // The process id keeps test processes running at the same time out of each other's output.
    const fs::path base = fs::temp_directory_path() / ("vx-assets-" + std::to_string(::getpid()));
    std::map<std::string, std::vector<uint8_t>> runs[2];
    for (int i = 0; i < 2; ++i) {
        const fs::path out = base / std::to_string(i);
        const std::string cmd = std::string(VX_BINARY_DIR) + "/vendrix-assetgen '" + out.string() + "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
        runs[i] = Tree(out);
    }
    fs::remove_all(base);
    // Two runs that wrote nothing would also be equal, so a least number of files is required
    // first.
    ASSERT_GT(runs[0].size(), 100u);
    ASSERT_EQ(runs[0].size(), runs[1].size());
    // With equal counts, finding every name of the first run in the second proves the names are
    // the same. The count comes before the lookup, which would add an empty entry for a missing
    // name.
    for (const auto& [name, bytes] : runs[0]) EXPECT_TRUE(runs[1].count(name) && runs[1][name] == bytes) << name;
    // The build's own copy is that output too.
    for (const auto& [name, bytes] : runs[0]) {
        // Only paths that start with one of these three folders are compared with the build's
        // copy; other output is passed over.
        if (name.rfind("gfx/", 0) != 0 && name.rfind("sound/", 0) != 0 && name.rfind("music/", 0) != 0) continue;
        EXPECT_EQ(ReadBytes(kGame + "/" + name), bytes) << name;
    }
}

}  // namespace
