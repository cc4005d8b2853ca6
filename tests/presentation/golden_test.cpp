// Whole screens drawn from fixed states with synthetic pictures, compared
// pixel for pixel (exactly: the compositor is deterministic) with the
// reference pictures in tests/presentation/golden. The references are
// rewritten only when VX_UPDATE_GOLDEN=1 is set; a missing one fails.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "core/state.h"
#include "fixtures.h"
#include "png_io.h"
#include "app/form/screens.h"

namespace vx {
namespace {

using test::RgbImage;

const std::string kGoldenDir = std::string(VX_SOURCE_DIR) + "/tests/presentation/golden";

// Each channel is one byte of the packed pixel, red lowest, so shifting by 8 * ch and narrowing to
// a byte picks it out: 0xFF3264C8 becomes 200, 100, 50. The top byte is dropped and so takes no
// part in the comparison.
RgbImage Snapshot(const Surface& s) {
    RgbImage img;
    img.width = Surface::kWidth;
    img.height = Surface::kHeight;
    img.rgb.resize(static_cast<size_t>(img.width) * img.height * 3);
    for (int i = 0; i < img.width * img.height; ++i)
        for (int ch = 0; ch < 3; ++ch) img.rgb[i * 3 + ch] = static_cast<uint8_t>(s.Pixels()[i] >> (8 * ch));
    return img;
}

// Both arrays are flat x, y pairs: block i takes entries 2 * i and 2 * i + 1, so cells {15, 12,
// 16, 12, ...} put block 0 at (15, 12) and block 1 at (16, 12). Values are narrowed to int8_t and
// must fit it.
void Place(PieceRecord& p, int kind, std::array<int, 8> cells, std::array<int, 8> preview) {
    p.Kind = static_cast<int8_t>(kind);
    for (int i = 0; i < 4; ++i) {
        p.CellX[i] = static_cast<int8_t>(cells[2 * i]);
        p.CellY[i] = static_cast<int8_t>(cells[2 * i + 1]);
        p.PreviewX[i] = static_cast<int8_t>(preview[2 * i]);
        p.PreviewY[i] = static_cast<int8_t>(preview[2 * i + 1]);
    }
}

void Fill(GameState& g, int x, int y, int tile) { g.Field[x][y] = Cell{1, static_cast<uint8_t>(tile)}; }

// A mode A game well under way: cells in all three regions, a piece, the
// trail it left, both previews, the queue, the arrows and a filled panel.
State GameInMove() {
    State st;
    st.frame.ScreenState = screen::Maingame;
    st.frame.FadeLevel = 255;
    GameState& g = st.game;
    g.Mode = 0;
    g.GamePhase = phase::Move;
    // Tiles cycle through 1 to 7 along the row: x = 13 gets 7 and x = 14 starts again at 1.
    for (int x = 11; x <= 19; ++x) Fill(g, x, 20, 1 + x % 7);
    for (int x = 1; x <= 8; ++x) Fill(g, x, 15 + x % 3, 2 + x % 5);
    // y % 4 staggers the column: y = 21, 22, 23, 24 fill x = 13, 14, 15, 12. Tile 8 is the kind
    // given frame 3 below.
    for (int y = 21; y <= 26; ++y) Fill(g, 12 + y % 4, y, 8);
    Fill(g, 14, 3, 9);
    Fill(g, 27, 12, 10);
    Place(g.ActivePiece, 3, {15, 12, 16, 12, 17, 12, 16, 13}, {0, 0, 1, 0, 2, 0, 1, 1});
    for (int i = 0; i < 3; ++i) g.FadeCells[15 + i][10] = FadeCell{1, 3, 30 + 40 * i};
    Place(g.ShownNext, 5, {0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 1, 0, 1, 1, 2, 1});
    Place(g.ShownNextOld, 2, {0, 0, 0, 0, 0, 0, 0, 0}, {0, 1, 1, 1, 2, 1, 3, 1});
    g.PreviewFade = 60;
    g.ShownQueue1 = 2, g.ShownQueue2 = 5, g.ShownQueue3 = 7;
    g.Score = 1234, g.Level = 3, g.Lines = 17;
    g.ClearCounts = {9, 4, 2, 1, 3, 1, 0, 1};
    g.Direction = 2;
    g.SpawnFlash = 150;
    g.DecorFadeA = 100, g.DecorPosA = {120, 200};
    g.DecorFadeB = -10, g.DecorPosB = {600, 500};
    g.DimAmount = 120;
    st.hi.LineRecords = {40, 0, 12};
    const char* names[6] = {"", "MoA", "Tor", "vek", "Kal", "dru"};
    const int scores[6] = {0, 20000, 15000, 10000, 5000, 2500};
    for (int n = 1; n <= 5; ++n) st.hi.HiNames[0][n] = names[n], st.hi.HiScores[0][n] = scores[n];
    st.gfx.TextColour = {230, 200, 80};
    st.gfx.TileFrame.fill(1);
    st.gfx.TileFrame[8] = 3;  // an animated kind part-way through
    return st;
}

// Differs from GameInMove in the phase alone. A change to that board also reaches the pictures of
// VendrixClear and BattleModeC, so their references change with it.
State GamePaused() {
    State st = GameInMove();
    st.game.GamePhase = phase::Pause;
    return st;
}

// Early in the blinking of a row and a column cleared at once: the banner
// grows, the lines flash at twice the brightness and the picture shakes.
State VendrixClear() {
    State st = GameInMove();
    GameState& g = st.game;
    g.GamePhase = phase::Bustaline;
    g.ClearKind = clear::Vendrix;
    g.PhaseStep = 8;
    g.PhaseValue = 90;
    g.BannerTimer = 120;
    // The column is filled after the row, so the crossing (15, 14) holds tile 6, as do (15, 20)
    // and (15, 23), which GameInMove had filled. The flags below are set by hand and must name the
    // same row 14 and column 15.
    for (int x = 1; x <= 30; ++x) Fill(g, x, 14, 4);
    for (int y = 1; y <= 30; ++y) Fill(g, 15, y, 6);
    g.FullRows[14] = 1;
    g.FullColumns[15] = 1;
    return st;
}

State BattleModeC() {
    State st = GameInMove();
    st.frame.BattleActive = 1;
    GameState& g = st.game;
    g.Mode = 2;
    g.Direction = 1;
    g.ClearCounts = {5, 2, 1, 1, 0, 0, 0, 0};
    st.battle.OppHeightTop = 13;
    st.battle.OppHeightLeft = 4;  // not shown in mode C
    st.battle.Wins = 2, st.battle.Losses = 1;
    return st;
}

State OptionsPressKey() {
    State st;
    st.frame.ScreenState = screen::Options;
    st.frame.FadeLevel = 255;
    st.input.AwaitedBinding = kIleft;
    st.menu.OptionsActive = 1;
    st.menu.HoveredItem = item::Ileft;
    st.menu.OptionsPulse = 40;
    st.menu.MouseX = 300, st.menu.MouseY = 200;
    st.game.Mode = 1;
    st.game.High = 3;
    st.game.MusicChoice = 2;
    st.game.GfxSetChoice = 1;
    st.frame.GfxSetNames[1] = "classicblocks";
    st.frame.GfxSetCount = 1;
    st.input.KeyNames[200] = "UP";
    st.input.KeyNames[208] = "DOWN";
    st.input.KeyNames[203] = "LEFT";
    st.input.KeyNames[205] = "RIGHT";
    st.input.KeyNames[184] = "RALT";
    st.input.KeyNames[25] = "P";
    st.input.KeyNames[49] = "N";
    st.input.PadNames[5] = "BUTTON5";
    st.input.Keys.KeyTurnRight = 0x0105;  // joystick 1, button 5
    return st;
}

State NameEntry() {
    State st;
    st.frame.ScreenState = screen::Hiscore;
    st.frame.ScreenStep = 2;
    st.frame.FadeLevel = 255;
    st.menu.OptionsPulse = 12;
    st.game.Mode = 0;
    // The index of the new entry in the table below: slot 2 holds 17440, which fits between 20000
    // and 15000.
    st.hi.NewRank = 2;
    const char* names[6] = {"", "MoA", "ab", "Tor", "vek", "Kal"};
    const int scores[6] = {0, 20000, 17440, 15000, 10000, 5000};
    for (int n = 1; n <= 5; ++n) st.hi.HiNames[0][n] = names[n], st.hi.HiScores[0][n] = scores[n];
    return st;
}

State RocketLiftOff() {
    State st;
    st.frame.ScreenState = screen::Rocketlaunch;
    st.frame.ScreenStep = 3;
    st.frame.FadeLevel = 255;
    st.frame.TickCount = 7;
    st.game.Mode = 0;
    st.ending.LaunchCountdown = 0;
    st.ending.LaunchCounter = 300;
    return st;
}

State ModeBHeight5() {
    State st;
    st.frame.ScreenState = screen::Modebend;
    st.frame.ScreenStep = 50;
    st.frame.FadeLevel = 255;
    st.game.High = 5;
    return st;
}

// One row of the table at the end. The state is kept as a function and built when its test runs.
// The name must be unique and made of letters, digits and underscores, because it becomes both the
// test's suffix and the reference's file name.
struct GoldenCase {
    const char* name;
    std::function<State()> state;
    uint64_t seed;
};

// gtest finds this by argument-dependent lookup, so it must stay in GoldenCase's namespace;
// without it the parameter would be printed as raw bytes.
void PrintTo(const GoldenCase& c, std::ostream* os) { *os << c.name; }

class Golden : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(Golden, MatchesReference) {
    const GoldenCase& c = GetParam();
    static Assets assets;  // shared: filling it costs more than drawing
    // The comma expression turns the call into a static initialiser, so the assets are filled
    // once, by the first case to run, and reused by later ones in the same process.
    static bool filled = (test::FillFixtureAssets(assets), true);
    (void)filled;
    State st = c.state();
    Surface surface;
    // A fresh generator per case keeps the shake independent of which cases ran before it.
    Rng shake(c.seed);
    PrepareFrame(st);
    ASSERT_TRUE(DrawScreen(st, assets, surface, shake));
    RgbImage actual = Snapshot(surface);

    const std::string ref = kGoldenDir + "/" + c.name + ".png";
    const char* update = std::getenv("VX_UPDATE_GOLDEN");
    // An update run does not stop here: it goes on to read the file back and compare, which checks
    // that the written PNG returns the same pixels.
    if (update && std::string(update) == "1") {
        std::filesystem::create_directories(kGoldenDir);
        ASSERT_TRUE(test::WritePng(ref, actual));
    }
    RgbImage expected;
    std::string error;
    ASSERT_TRUE(test::ReadPng(ref, expected, error)) << error << " (write it with VX_UPDATE_GOLDEN=1)";
    // The loop below indexes both pictures with the drawn one's size, so a reference of another
    // size has to end the test first.
    ASSERT_EQ(expected.width, actual.width);
    ASSERT_EQ(expected.height, actual.height);
    int differing = 0, firstX = -1, firstY = -1;
    for (int i = 0; i < actual.width * actual.height; ++i)
        for (int ch = 0; ch < 3; ++ch)
            if (actual.rgb[i * 3 + ch] != expected.rgb[i * 3 + ch]) {
                // The count before the increment is 0 just once, at the first differing pixel; at
                // a width of 800, i = 1605 would be (5, 2). The break leaves the channel loop, so
                // a pixel wrong in three channels counts once.
                if (differing++ == 0) firstX = i % actual.width, firstY = i / actual.width;
                break;
            }
    if (differing) {
        const std::string out = std::string(VX_BINARY_DIR) + "/golden-actual";
        std::filesystem::create_directories(out);
        test::WritePng(out + "/" + c.name + ".png", actual);
        ADD_FAILURE() << differing << " pixels differ from " << ref << ", the first at (" << firstX << ", " << firstY
                      << "); the picture drawn is in " << out;
    }
}

// The lambda gives names such as Screens/Golden.MatchesReference/game_pause, which a test filter
// can pick out.
INSTANTIATE_TEST_SUITE_P(Screens, Golden,
                         ::testing::Values(GoldenCase{"game_mode_a_move", GameInMove, 1},
                                           GoldenCase{"game_pause", GamePaused, 1},
                                           GoldenCase{"game_vendrix_bustaline", VendrixClear, 7},
                                           GoldenCase{"battle_mode_c", BattleModeC, 1},
                                           GoldenCase{"options_press_key", OptionsPressKey, 1},
                                           GoldenCase{"hiscore_name_entry", NameEntry, 1},
                                           GoldenCase{"rocket_liftoff", RocketLiftOff, 1},
                                           GoldenCase{"modeb_height5", ModeBHeight5, 1}),
                         [](const ::testing::TestParamInfo<GoldenCase>& info) { return info.param.name; });

}  // namespace
}  // namespace vx
