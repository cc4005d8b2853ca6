#include <gtest/gtest.h>

#include "platform/graph_device.h"

namespace vx {
namespace {

TEST(Letterbox, FitsTheFourByThreePicture) {
    struct Case {
        int w, h;
        Rect want;
    };
    const Case cases[] = {
        {800, 600, {0, 0, 800, 600}},       // "Window Full"
        {400, 300, {0, 0, 400, 300}},       // "Window Half": the whole picture, halved
        {1920, 1080, {240, 0, 1440, 1080}}, // wide screen: bars left and right
        {1280, 1024, {0, 32, 1280, 960}},   // 5:4: bars top and bottom
        {801, 600, {0, 0, 800, 600}},       // an odd pixel goes to the bars
        {0, 600, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(LetterboxRect(c.w, c.h), c.want) << c.w << "x" << c.h;
}

TEST(DisplayChoice, LauncherItems) {
    EXPECT_EQ(DisplayModeFromChoice("Fullscreen"), DisplayMode::Fullscreen);
    EXPECT_EQ(DisplayModeFromChoice("Window Full"), DisplayMode::WindowFull);
    EXPECT_EQ(DisplayModeFromChoice("Window Half"), DisplayMode::WindowHalf);
}

}  // namespace
}  // namespace vx
