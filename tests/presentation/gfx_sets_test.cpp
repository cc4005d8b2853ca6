// Reading graphics sets from disk (good sets and every way one can be
// broken), the shared pictures, and the tile animation counts.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "core/state.h"
#include "fixtures.h"
#include "presentation/gfx_sets.h"

namespace vx {
namespace {

namespace fs = std::filesystem;
using test::MakePicture;
using test::TempDir;

// Every slot of a set gets a picture of its own solid colour, so a test can
// tell which set (1 or 2) a slot was last loaded from.
enum Group { kTile = 0, kBackground = 11, kBanner = 12, kArrow = 13, kPiece = 14 };
// Red tells the set, green the group and blue the index. The largest values used, 200, 14 * 15 =
// 210 and 16 * 12 = 192, all fit a byte. Tiles pass their kind as the group, which is why the
// other groups start at 11. Frame 2 of kind 3 in set 1 is (100, 45, 24).
Colour SlotColour(int set, int group, int index) { return Rgb(set * 100, group * 15, index * 12); }
// Alpha is left out of comparisons, so only the three colour channels have to agree.
Colour Rgb24(Colour c) { return c & 0x00FFFFFF; }
// A slot's colour (0 for an empty one): the middle pixel, whose colour survives the key.
Colour ShownColour(const Picture& p) {
    return p.Empty() ? 0 : Rgb24(p.Pixels[static_cast<size_t>(p.Height / 2) * p.Width + p.Width / 2]);
}

// The config file as a list of lines, with a name for each so that a test can change or look up
// one without counting. Numbers are 1-based like those in error messages, hence the -1 when a line
// is edited.
struct SetFiles {
    std::vector<std::string> lines;
    std::map<std::string, int> lineOf;  // what a line holds -> its number (1-based)
    void Add(const std::string& what, const std::string& text) {
        lines.push_back(text);
        lineOf[what] = static_cast<int>(lines.size());
    }
};

class GfxSetLoading : public ::testing::Test {
protected:
    TempDir tmp;
    State st;
    Assets a;
    std::string gfx;

    void SetUp() override {
        // The loader looks for sets in the gfx folder below ProgramDir, so pointing that at the
        // temporary folder keeps the tests away from real data.
        st.frame.ProgramDir = tmp.path();
        gfx = tmp.path() + "/gfx";
        fs::create_directories(gfx);
    }

    void WritePicture(const std::string& dir, const std::string& file, int w, int h, Colour c) {
        // Alpha is set to full here, whatever the colour passed in holds.
        test::WriteTga(dir + "/" + file, MakePicture(w, h, [c](int, int) { return c | 0xFF000000; }));
    }

    // Writes set `set` into gfx/<name> (gfx itself for an empty name); the
    // config is written separately so a test can break it first.
    SetFiles MakeSet(const std::string& name, int set, const std::array<int, 11>& frames) {
        const std::string dir = name.empty() ? gfx : gfx + "/" + name;
        fs::create_directories(dir);
        test::WriteFixtureFont(dir, "font", 0);
        SetFiles s;
        // Set 1 gives 144 and set 2 gives 244.
        s.Add("red", std::to_string(set * 100 + 44));
        s.Add("green", "17");
        s.Add("blue", "0");
        // Labels and separators take up a line of their own. Their text differs on purpose and may
        // be empty, since only their place in the file counts.
        s.Add("label1", "fonts:");
        s.Add("font", "font.fnt");
        s.Add("font2", "missing-font.fnt");  // not an error: that font stays unloaded
        s.Add("label2", "");
        // The format has no keys, so the order is everything: a count, that many pictures, a delay
        // and a separator for each kind. A count of 0 is followed directly by the delay.
        for (int k = 1; k <= 10; ++k) {
            s.Add("count" + std::to_string(k), std::to_string(frames[k]));
            for (int f = 1; f <= frames[k]; ++f) {
                std::string file = "tile" + std::to_string(k) + "_" + std::to_string(f) + ".tga";
                WritePicture(dir, file, 18, 18, SlotColour(set, kTile + k, f));
                s.Add("tile" + std::to_string(k) + "_" + std::to_string(f), file);
            }
            // Each kind has a delay of its own, so values that land on the wrong kind are noticed.
            s.Add("delay" + std::to_string(k), std::to_string(k + 1));
            s.Add("sep" + std::to_string(k), "-- next kind --");
        }
        WritePicture(dir, "back.tga", 800, 600, SlotColour(set, kBackground, 0));
        s.Add("background", "back.tga");
        s.Add("sep-bg", "banners");
        for (int i = 0; i < 8; ++i) {
            std::string file = "banner" + std::to_string(i) + ".tga";
            WritePicture(dir, file, 180, 50, SlotColour(set, kBanner, i));
            // Banners are listed under their file name, which is how the table of broken sets
            // refers to them.
            s.Add(file, file);
        }
        s.Add("sep-banner", "");
        WritePicture(dir, "arrow.tga", 50, 50, SlotColour(set, kArrow, 0));
        s.Add("arrow", "arrow.tga");
        s.Add("sep-arrow", "pieces");
        for (int k = 1; k <= 7; ++k) {
            std::string file = "piece" + std::to_string(k) + ".tga";
            WritePicture(dir, file, 40, 20, SlotColour(set, kPiece, k));
            s.Add("piece" + std::to_string(k), file);
        }
        return s;
    }

    // Lines end in CR LF unless a test asks otherwise, so a reader that kept the CR would fail to
    // find its files.
    void WriteConfig(const std::string& name, const SetFiles& s, const char* eol = "\r\n") {
        std::string text;
        for (const std::string& l : s.lines) text += l + eol;
        test::WriteFile((name.empty() ? gfx : gfx + "/" + name) + "/config.txt", text);
    }

    void Register(int number, const std::string& name) {
        st.frame.GfxSetNames[number] = name;
        // The count follows the highest number, so sets can be registered in any order.
        st.frame.GfxSetCount = std::max(st.frame.GfxSetCount, number);
    }
};

// Index 0 is unused. Kind 10 has 16 frames, the most a set may give; 17 is refused in a case
// below.
const std::array<int, 11> kFrames = {0, 2, 1, 3, 1, 1, 1, 1, 1, 1, 16};

TEST_F(GfxSetLoading, GoodSetFillsEverySlot) {
    SetFiles s = MakeSet("classic", 1, kFrames);
    // 300 is 256 + 44, so 44 is expected for red. The next two lines show that a plus sign and
    // blanks around a number are accepted.
    s.lines[s.lineOf["red"] - 1] = "300";  // keeps its low byte
    s.lines[s.lineOf["blue"] - 1] = "+7";
    s.lines[s.lineOf["green"] - 1] = "  17 ";
    WriteConfig("classic", s);
    Register(1, "classic");
    std::string error;
    std::vector<std::string> fontProblems;
    // A font that cannot be read does not fail the set. It is reported through the separate list,
    // while the result stays true.
    ASSERT_TRUE(LoadGfxSet(st, a, 1, error, &fontProblems)) << error;

    EXPECT_EQ(st.gfx.TextColour, (std::array<uint8_t, 3>{44, 17, 7}));
    EXPECT_TRUE(a.PowerFont.Loaded());
    EXPECT_FALSE(a.PowerFont2.Loaded());
    ASSERT_EQ(fontProblems.size(), 1u) << "the missing second font is said, once";
    EXPECT_NE(fontProblems[0].find("missing-font.fnt"), std::string::npos) << fontProblems[0];
    for (int k = 1; k <= 10; ++k) {
        EXPECT_EQ(st.gfx.TileFrameCount[k], kFrames[k]);
        EXPECT_EQ(st.gfx.TileFrameDelay[k], k + 1);
        // A loaded set starts every animation afresh, on frame 1 and with the full delay still to
        // run.
        EXPECT_EQ(st.gfx.TileFrame[k], 1);
        EXPECT_EQ(st.gfx.TileFrameCountdown[k], k + 1);
        for (int f = 1; f <= kFrames[k]; ++f) EXPECT_EQ(ShownColour(a.TileImages[k][f]), SlotColour(1, k, f));
    }
    EXPECT_EQ(ShownColour(a.BackgroundImage), SlotColour(1, kBackground, 0));
    for (int i = 0; i < 8; ++i) EXPECT_EQ(ShownColour(a.ClearBanner[i]), SlotColour(1, kBanner, i));
    EXPECT_EQ(ShownColour(a.ArrowImage), SlotColour(1, kArrow, 0));
    for (int k = 1; k <= 7; ++k) EXPECT_EQ(ShownColour(a.PreviewImages[k]), SlotColour(1, kPiece, k));
}

// The trail picture is an optional last entry: a set that has one fills the
// slot, and an older set loaded after it leaves the slot empty, so its trail
// draws its own tiles rather than the other set's trail.
TEST_F(GfxSetLoading, TrailPictureIsOptionalAndNotKeptFromAnotherSet) {
    SetFiles withTrail = MakeSet("new", 1, kFrames);
    // The arrow's group is borrowed with index 1, a colour that no other slot in the set has.
    WritePicture(gfx + "/new", "trail.tga", 18, 18, SlotColour(1, kArrow, 1));
    withTrail.Add("sep-trail", "trail");
    withTrail.Add("trail", "trail.tga");
    WriteConfig("new", withTrail);
    WriteConfig("old", MakeSet("old", 2, kFrames));
    Register(1, "new");
    Register(2, "old");
    std::string error;
    ASSERT_TRUE(LoadGfxSet(st, a, 1, error)) << error;
    EXPECT_EQ(ShownColour(a.TrailImage), SlotColour(1, kArrow, 1));
    ASSERT_TRUE(LoadGfxSet(st, a, 2, error)) << error;
    // The set without the entry still loads, and the slot is emptied rather than skipped.
    EXPECT_TRUE(a.TrailImage.Empty());
    EXPECT_EQ(ShownColour(a.PreviewImages[7]), SlotColour(2, kPiece, 7));
}

TEST_F(GfxSetLoading, WithoutSubFoldersSetOneReadsGfxItself) {
    // No name means that config and pictures go straight into gfx. This set also uses plain line
    // feeds, which must read just as well.
    WriteConfig("", MakeSet("", 1, kFrames), "\n");
    // With no set registered, number 1 stands for the gfx folder itself.
    ASSERT_EQ(st.frame.GfxSetCount, 0);
    std::string error;
    ASSERT_TRUE(LoadGfxSet(st, a, 1, error)) << error;
    EXPECT_EQ(ShownColour(a.PreviewImages[7]), SlotColour(1, kPiece, 7));
}

TEST_F(GfxSetLoading, FewerFramesLeaveTheEarlierSetsHigherFramesInPlace) {
    WriteConfig("first", MakeSet("first", 1, kFrames));
    std::array<int, 11> fewer = kFrames;
    // Kind 3 goes from three frames to one and kind 2 from one to none. The slots beyond the new
    // count are not cleared, so they still show set 1.
    fewer[3] = 1;
    fewer[2] = 0;
    WriteConfig("second", MakeSet("second", 2, fewer));
    Register(1, "first");
    Register(2, "second");
    std::string error;
    ASSERT_TRUE(LoadGfxSet(st, a, 1, error)) << error;
    ASSERT_TRUE(LoadGfxSet(st, a, 2, error)) << error;
    EXPECT_EQ(st.gfx.TileFrameCount[3], 1);
    EXPECT_EQ(ShownColour(a.TileImages[3][1]), SlotColour(2, 3, 1));
    EXPECT_EQ(ShownColour(a.TileImages[3][2]), SlotColour(1, 3, 2));
    EXPECT_EQ(st.gfx.TileFrameCount[2], 0);
    EXPECT_EQ(ShownColour(a.TileImages[2][1]), SlotColour(1, 2, 1));
    // The current frame is 1 even for a kind without frames.
    EXPECT_EQ(st.gfx.TileFrame[2], 1);
}

// Each way a set can be broken: loading stops at the faulty line, reports the
// file and the line, keeps what was loaded before and leaves the rest alone.
struct BrokenSet {
    const char* what;
    // Changes the lines in memory or the files on disk; the test writes the lines out again
    // afterwards.
    std::function<void(SetFiles&, const std::string& dir)> breakIt;
    const char* faultyLine;                            // key into lineOf; "" for no line
    std::function<const vx::Picture&(Assets&)> newSlot;  // the last slot loaded afresh, or null
    Colour newColour;
    std::function<const vx::Picture&(Assets&)> oldSlot;  // the first slot left alone
    Colour oldColour;
    const char* messageAlsoNames;
};

// The two slots in a row lie on either side of the fault, so together they show exactly where
// loading stopped. A bad delay comes after its kind's pictures, so kind 5 is already new there,
// while a bad count comes before them and leaves kind 6 old. Rows without a new slot fail before
// the first picture is read.
const BrokenSet kBroken[] = {
    {"non-number colour", [](SetFiles& s, const std::string&) { s.lines[s.lineOf["green"] - 1] = "12a"; }, "green",
     nullptr, 0, [](Assets& a) -> const Picture& { return a.TileImages[1][1]; }, SlotColour(1, 1, 1), "12a"},
    {"blank colour", [](SetFiles& s, const std::string&) { s.lines[0] = "  "; }, "red", nullptr, 0,
     [](Assets& a) -> const Picture& { return a.TileImages[1][1]; }, SlotColour(1, 1, 1), "not a whole number"},
    {"non-number frame count", [](SetFiles& s, const std::string&) { s.lines[s.lineOf["count3"] - 1] = "three"; },
     "count3", [](Assets& a) -> const Picture& { return a.TileImages[2][1]; }, SlotColour(2, 2, 1),
     [](Assets& a) -> const Picture& { return a.TileImages[3][1]; }, SlotColour(1, 3, 1), "three"},
    {"non-number delay", [](SetFiles& s, const std::string&) { s.lines[s.lineOf["delay5"] - 1] = "5.5"; }, "delay5",
     [](Assets& a) -> const Picture& { return a.TileImages[5][1]; }, SlotColour(2, 5, 1),
     [](Assets& a) -> const Picture& { return a.TileImages[6][1]; }, SlotColour(1, 6, 1), "5.5"},
    {"too many frames", [](SetFiles& s, const std::string&) { s.lines[s.lineOf["count6"] - 1] = "17"; }, "count6",
     [](Assets& a) -> const Picture& { return a.TileImages[5][1]; }, SlotColour(2, 5, 1),
     [](Assets& a) -> const Picture& { return a.TileImages[6][1]; }, SlotColour(1, 6, 1), "17"},
    {"unreadable tile picture", [](SetFiles&, const std::string& dir) { fs::remove(dir + "/tile4_1.tga"); }, "tile4_1",
     [](Assets& a) -> const Picture& { return a.TileImages[3][3]; }, SlotColour(2, 3, 3),
     [](Assets& a) -> const Picture& { return a.TileImages[4][1]; }, SlotColour(1, 4, 1), "tile4_1.tga"},
    {"unreadable banner", [](SetFiles&, const std::string& dir) { test::WriteFile(dir + "/banner5.tga", "junk"); },
     "banner5.tga", [](Assets& a) -> const Picture& { return a.ClearBanner[4]; }, SlotColour(2, kBanner, 4),
     [](Assets& a) -> const Picture& { return a.ClearBanner[5]; }, SlotColour(1, kBanner, 5), "banner5.tga"},
    {"file ends early", [](SetFiles& s, const std::string&) { s.lines.resize(s.lineOf["piece3"]); }, "piece4",
     [](Assets& a) -> const Picture& { return a.PreviewImages[3]; }, SlotColour(2, kPiece, 3),
     [](Assets& a) -> const Picture& { return a.PreviewImages[4]; }, SlotColour(1, kPiece, 4), "ends"},
    {"missing config.txt", [](SetFiles&, const std::string& dir) { fs::remove(dir + "/config.txt"); }, "", nullptr, 0,
     [](Assets& a) -> const Picture& { return a.TileImages[1][1]; }, SlotColour(1, 1, 1), "config.txt"},
    {"missing set folder", [](SetFiles&, const std::string& dir) { fs::remove_all(dir); }, "", nullptr, 0,
     [](Assets& a) -> const Picture& { return a.TileImages[1][1]; }, SlotColour(1, 1, 1), "second"},
};

TEST_F(GfxSetLoading, BrokenSetStopsAtTheFaultAndKeepsLaterSlots) {
    for (const BrokenSet& c : kBroken) {
        SCOPED_TRACE(c.what);
        // Each case starts from nothing: state, assets and both folders. Files that an earlier
        // case deleted or spoiled are written again below.
        st = State{};
        a = Assets{};
        SetUp();
        fs::remove_all(gfx + "/first");
        fs::remove_all(gfx + "/second");
        WriteConfig("first", MakeSet("first", 1, kFrames));
        SetFiles second = MakeSet("second", 2, kFrames);
        // The set is written whole first, so that the cases which delete a file or the folder have
        // something to delete.
        WriteConfig("second", second);
        Register(1, "first");
        Register(2, "second");
        std::string error;
        // Set 1 is loaded completely beforehand, so a slot left alone shows a known colour and not
        // just an empty picture.
        ASSERT_TRUE(LoadGfxSet(st, a, 1, error)) << error;
        const int oldCount6 = st.gfx.TileFrameCount[6];

        const std::string dir = gfx + "/second";
        c.breakIt(second, dir);
        // Changed lines reach the disk here. Where the case removed config.txt, writing it again
        // would undo the fault.
        if (fs::exists(dir + "/config.txt")) WriteConfig("second", second);
        EXPECT_FALSE(LoadGfxSet(st, a, 2, error));
        EXPECT_NE(error.find(c.messageAlsoNames), std::string::npos) << error;
        // Cases without a faulty line break the file or the folder as a whole, so there is no line
        // number to look for.
        if (*c.faultyLine) {
            EXPECT_NE(error.find(dir + "/config.txt"), std::string::npos) << error;
            // The number was noted while the set was built, so it holds even when the file was cut
            // short. With the lines ending at piece3, the error must name the line where piece4
            // would have stood.
            EXPECT_NE(error.find("line " + std::to_string(second.lineOf[c.faultyLine])), std::string::npos) << error;
        }
        if (c.newSlot) {
            EXPECT_EQ(ShownColour(c.newSlot(a)), c.newColour);
        }
        EXPECT_EQ(ShownColour(c.oldSlot(a)), c.oldColour);
        // The last picture of a plain set, so it must be untouched wherever the fault lies.
        EXPECT_EQ(ShownColour(a.PreviewImages[7]), SlotColour(1, kPiece, 7));
        // Matters most for the case with 17 frames, where the old count has to survive the
        // refusal.
        EXPECT_EQ(st.gfx.TileFrameCount[6], oldCount6);  // a refused count is never taken
    }
}

TEST_F(GfxSetLoading, SetNumberOutOfRangeIsRefused) {
    std::string error;
    EXPECT_FALSE(LoadGfxSet(st, a, 0, error));
    EXPECT_FALSE(LoadGfxSet(st, a, 1000, error));
    EXPECT_NE(error.find("1000"), std::string::npos);
}

// The shared pictures: written as solid colours, one per file.
struct SharedFile {
    const char* file;
    int w, h;
};
// The order matters to the test below, which derives a file's colour from its place in this list.
const SharedFile kTitleFiles[] = {
    {"torveklogo.tga", 800, 600}, {"titel.tga", 800, 600},    {"torveksez.tga", 800, 600}, {"00.tga", 400, 300},
    {"01.tga", 400, 300},         {"02.tga", 400, 300},       {"03.tga", 400, 300},        {"04.tga", 400, 300},
    {"congrats.tga", 800, 600},   {"001.tga", 490, 365},      {"002.tga", 490, 365},       {"rocketplace.tga", 800, 600},
    {"rocketpart.tga", 80, 82},   {"rocket1.tga", 50, 170},   {"rocket2.tga", 50, 595},    {"flame1.bmp", 37, 28},
    {"flame2.bmp", 37, 28},       {"flame3.bmp", 37, 28},
};
const SharedFile kOptionsFiles[] = {
    {"mouse.tga", 40, 40}, {"optionsback.tga", 108, 108}, {"hiscores.tga", 800, 600}, {"optscreen.tga", 800, 600}};

TEST_F(GfxSetLoading, TitlePicturesFillTheirSlotsAndReportAMissingFile) {
    int i = 0;
    for (const SharedFile& f : kTitleFiles) {
        // Red is 10 plus the place in the list: 04.tga is at place 7 and gives 17, 002.tga at 10
        // gives 20, and flame3.bmp at 17 gives 27. Two pictures loaded into each other's slots
        // would therefore show.
        vx::Picture p = MakePicture(f.w, f.h, [i](int, int) { return Rgb(10 + i, 20, 30, 255); });
        std::string ext = std::string(f.file).substr(std::string(f.file).size() - 3);
        if (ext == "bmp") test::WriteBmp(gfx + "/" + f.file, p);
        else test::WriteTga(gfx + "/" + f.file, p);
        ++i;
    }
    std::string error;
    ASSERT_TRUE(LoadTitlePictures(st, a, error)) << error;
    EXPECT_EQ(ShownColour(a.LogoImage), Rgb(10, 20, 30));
    EXPECT_EQ(ShownColour(a.HeightPictures[4]), Rgb(17, 20, 30));
    EXPECT_EQ(ShownColour(a.TopPictures[2]), Rgb(20, 20, 30));
    EXPECT_EQ(ShownColour(a.BigRocketImage), Rgb(24, 20, 30));
    EXPECT_EQ(ShownColour(a.FlameImages[3]), Rgb(27, 20, 30));

    fs::remove(gfx + "/rocketpart.tga");
    // The title pictures are read again on every call, so the file removed after a good load is
    // missed at once.
    EXPECT_FALSE(LoadTitlePictures(st, a, error));
    EXPECT_NE(error.find("rocketpart.tga"), std::string::npos) << error;
}

TEST_F(GfxSetLoading, OptionsPicturesAreReadOnlyOnce) {
    // Writes all option pictures and fonts in one shade of red, so a later call can replace the
    // files with ones that look different.
    auto writeAll = [&](int shade) {
        for (const SharedFile& f : kOptionsFiles)
            test::WriteTga(gfx + "/" + f.file, MakePicture(f.w, f.h, [shade](int, int) { return Rgb(shade, 1, 2, 255); }));
        for (const char* font : {"optfont", "opttext", "launchtext"}) test::WriteFixtureFont(gfx, font, 0);
    };
    writeAll(50);
    std::string error;
    ASSERT_TRUE(LoadOptionsPictures(st, a, error)) << error;
    EXPECT_EQ(ShownColour(a.MouseImage), Rgb(50, 1, 2));
    EXPECT_EQ(ShownColour(a.OptScreenImage), Rgb(50, 1, 2));
    EXPECT_TRUE(a.optionsFont.Loaded() && a.Powertext.Loaded() && a.rocketfont.Loaded());
    // Nothing in the test sets this; the scale comes from the loading itself.
    EXPECT_EQ(a.Powertext.Scale, 250);

    // The files on disk now have 90, yet the slots must keep 50: the second call succeeds without
    // reading them again.
    writeAll(90);
    ASSERT_TRUE(LoadOptionsPictures(st, a, error)) << error;
    EXPECT_EQ(ShownColour(a.MouseImage), Rgb(50, 1, 2));
    EXPECT_EQ(ShownColour(a.HiscoresImage), Rgb(50, 1, 2));
}

TEST_F(GfxSetLoading, MissingOptionsPictureIsReported) {
    std::string error;
    // Nothing has been written to gfx, so the first picture that is asked for is already missing,
    // and the message names it.
    EXPECT_FALSE(LoadOptionsPictures(st, a, error));
    EXPECT_NE(error.find("mouse.tga"), std::string::npos) << error;
}

// Frames shown on the ticks after a set was loaded (frame 1, countdown = delay).
struct AnimationCase {
    int count, delay;
    // The frame after each tick; the length also sets how many ticks are run.
    std::vector<int> frames;
};

TEST(TileAnimation, FrameSequences) {
    // With 3 frames and a delay of 2, the first two ticks still show frame 1 and the third moves
    // on to 2. A delay of zero or less moves on with the first tick. After the last frame comes
    // frame 1 again, as on the sixteenth tick of the last row.
    const AnimationCase cases[] = {
        {3, 2, {1, 1, 2, 2, 3, 3, 1, 1, 2}},  // every frame stays `delay` ticks
        {2, 1, {1, 2, 1, 2}},
        {3, 0, {2, 3, 1, 2}},                 // no delay: a new frame every tick
        {3, -4, {2, 3, 1, 2}},
        {1, 3, {1, 1, 1, 1, 1}},
        {0, 2, {1, 1, 1, 1, 1}},              // no frames: stays on frame 1
        {16, 0, {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 1}},
    };
    for (const AnimationCase& c : cases) {
        SCOPED_TRACE("count " + std::to_string(c.count) + " delay " + std::to_string(c.delay));
        State st;
        for (int k = 1; k <= 10; ++k) {
            st.gfx.TileFrameCount[k] = c.count;
            st.gfx.TileFrameDelay[k] = c.delay;
            st.gfx.TileFrame[k] = 1;
            // Starts the countdown at the delay, the same position in which loading a set leaves
            // it.
            st.gfx.TileFrameCountdown[k] = c.delay;
        }
        std::vector<int> seen;
        for (size_t t = 0; t < c.frames.size(); ++t) {
            TileAnimationStep(st);
            seen.push_back(st.gfx.TileFrame[1]);
            // Kinds 1 and 10 have equal settings, so they must stay level; a countdown shared
            // between kinds would run out too early.
            EXPECT_EQ(st.gfx.TileFrame[10], st.gfx.TileFrame[1]);  // every kind steps on its own counters
        }
        EXPECT_EQ(seen, c.frames);
    }
}

}  // namespace
}  // namespace vx
