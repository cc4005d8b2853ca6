// Fontconfig is asked for the launcher's faces; FONTCONFIG_FILE stands in for
// systems with other fonts, or none.
#include "platform/font_files.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "frontend/temp_dir.h"

namespace vx {
namespace {

namespace fs = std::filesystem;

// The tests switch FONTCONFIG_FILE several times within one process, so a lookup has to follow the
// variable's present value and not a configuration loaded for an earlier call.
class FontFiles : public test::TempDirTest {
protected:
    // A system (named `name`) whose only fonts are `faces`, copied from this
    // machine's DejaVu; returns its font folder.
    std::string SystemWith(const std::string& name, std::initializer_list<const char*> faces) {
        const std::string fonts = Path(name + "/fonts");
        fs::create_directories(fonts);
        // copy_file throws when the source is missing, so these tests need the DejaVu faces
        // installed in kDejaVu.
        for (const char* f : faces) fs::copy_file(std::string(kDejaVu) + f, fonts + "/" + f);
        std::ofstream(Path(name + "/fonts.conf")) << "<?xml version=\"1.0\"?>\n<fontconfig><dir>" << fonts
                                                 << "</dir><cachedir>" << Path(name + "/cache")
                                                 << "</cachedir></fontconfig>\n";
        ::setenv("FONTCONFIG_FILE", Path(name + "/fonts.conf").c_str(), 1);
        return fonts;
    }
    // The variable belongs to the whole process. It is cleared before the folder it points into is
    // deleted, so later tests see the machine's own fonts again.
    void TearDown() override {
        ::unsetenv("FONTCONFIG_FILE");
        TempDirTest::TearDown();
    }
    static constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/";
};

TEST_F(FontFiles, TheFamilyWhereverTheSystemKeepsItElseAStandInElseNothing) {
    // Starting from true proves that an exact match writes false and does not merely leave the
    // flag untouched.
    bool substituted = true;
    EXPECT_EQ(fs::path(FindFontFile("DejaVu Sans", false, &substituted)).filename(), "DejaVuSans.ttf");
    EXPECT_FALSE(substituted);
    EXPECT_EQ(fs::path(FindFontFile("DejaVu Sans", true)).filename(), "DejaVuSans-Bold.ttf");

    std::string fonts = SystemWith("elsewhere", {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"});
    EXPECT_EQ(FindFontFile("DejaVu Sans", true, &substituted), fonts + "/DejaVuSans-Bold.ttf");
    EXPECT_FALSE(substituted);

    // Only a serif face exists here, so it is returned in place of the sans family and the flag
    // turns true.
    fonts = SystemWith("other", {"DejaVuSerif.ttf"});
    EXPECT_EQ(FindFontFile("DejaVu Sans", false, &substituted), fonts + "/DejaVuSerif.ttf");
    EXPECT_TRUE(substituted);

    SystemWith("none", {});
    EXPECT_EQ(FindFontFile("DejaVu Sans", false, &substituted), "");
}

}  // namespace
}  // namespace vx
