// A set's own options screen: read on the first visit with the shared
// pictures, shown while that set is chosen, the shared one otherwise.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/state.h"
#include "fixtures.h"
#include "presentation/draw_menus.h"
#include "presentation/gfx_sets.h"

namespace vx {
namespace {

namespace fs = std::filesystem;

Picture Solid(int w, int h, Colour c) {
    return test::MakePicture(w, h, [c](int, int) { return c | 0xFF000000u; });
}

// Backdrop and overlay of one skin, each in one colour.
void WriteSkin(const std::string& dir, Colour back, Colour screen) {
    fs::create_directories(dir);
    test::WriteTga(dir + "/optionsback.tga", Solid(108, 108, back));
    test::WriteTga(dir + "/optscreen.tga", Solid(800, 600, screen));
}

class OptionSkins : public ::testing::Test {
protected:
    test::TempDir dir;
    std::string gfx = dir.path() + "/gfx";
    State st;
    Assets a;

    void SetUp() override {
        WriteSkin(gfx, Rgb(10, 0, 0), Rgb(0, 10, 0));
        test::WriteTga(gfx + "/mouse.tga", Solid(40, 40, Rgb(1, 1, 1)));
        test::WriteTga(gfx + "/hiscores.tga", Solid(800, 600, Rgb(1, 1, 1)));
        WriteSkin(gfx + "/own", Rgb(60, 0, 0), Rgb(0, 60, 0));
        fs::create_directories(gfx + "/plain");
        st.frame.ProgramDir = dir.path();
        st.frame.GfxSetNames[1] = "own";
        st.frame.GfxSetNames[2] = "plain";
        st.frame.GfxSetCount = 2;
        st.frame.ScreenState = screen::Options;
        st.frame.FadeLevel = 255;
    }

    Colour Shown(int choice) {
        State at = st;
        at.game.GfxSetChoice = choice;
        Surface s;
        DrawOptionsScreen(at, a, s);
        return s.At(400, 20) & 0xFFFFFF;
    }
};

TEST_F(OptionSkins, TheChosenSetsOwnScreenShowsAndTheSharedOneOtherwise) {
    std::string error;
    ASSERT_TRUE(LoadOptionsPictures(st, a, error)) << error;
    EXPECT_EQ(Shown(0), Rgb(10, 10, 0)) << "left to chance";
    EXPECT_EQ(Shown(1), Rgb(60, 60, 0)) << "the set with a screen of its own";
    EXPECT_EQ(Shown(2), Rgb(10, 10, 0)) << "a set without one";

    // Read once, like the shared pictures: a later visit keeps them.
    WriteSkin(gfx + "/own", Rgb(90, 0, 0), Rgb(0, 90, 0));
    ASSERT_TRUE(LoadOptionsPictures(st, a, error)) << error;
    EXPECT_EQ(Shown(1), Rgb(60, 60, 0));
}

TEST_F(OptionSkins, AnUnreadableSkinIsReportedByItsFile) {
    test::WriteFile(gfx + "/plain/optscreen.tga", "not a picture");
    std::string error;
    EXPECT_FALSE(LoadOptionsPictures(st, a, error));
    EXPECT_NE(error.find("plain/optscreen.tga"), std::string::npos) << error;
}

}  // namespace
}  // namespace vx
