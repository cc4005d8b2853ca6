#include "frontend/keyfiles.h"

#include "core/input_state.h"
#include "temp_dir.h"

namespace vx {
namespace {

using test::TempDirTest;
using KeyFiles = TempDirTest;

const std::string kMinimalDat = "1\nESC\nJOYPAD\n";

std::string Bytes(std::initializer_list<int> b) {
    std::string s;
    for (int v : b) s.push_back(static_cast<char>(v));
    return s;
}

TEST_F(KeyFiles, WrittenBindingsHaveTheHighByteFirstInItemOrder) {
    InputState in;
    in.Keys.KeyLeft = 0x0103;  // joystick 1, button 3
    ASSERT_EQ(WriteKeysCfg(in, dir), "");
    EXPECT_EQ(Get("keys.cfg"), Bytes({
                                   0, 200,  // Iup: up arrow
                                   0, 208,  // Idown: down arrow
                                   1, 3,    // Ileft: joystick 1, button 3
                                   0, 205,  // Iright: right arrow
                                   0, 184,  // Iturnleft: right Alt
                                   0, 157,  // Iturnright: right Ctrl
                                   0, 25,   // Ipause: P
                                   0, 49,   // Inext: N
                               }));

    InputState back;
    Put("keys.dat", kMinimalDat);
    ASSERT_EQ(ReadKeyFiles(back, dir), "");
    EXPECT_EQ(back.Keys.KeyLeft, 0x0103);
    EXPECT_EQ(back.Keys.KeyRight, 205);
}

TEST_F(KeyFiles, BytesAfterTheSixteenthAreIgnoredAndAMissingCfgKeepsDefaults) {
    InputState in;
    Put("keys.dat", kMinimalDat);
    ASSERT_EQ(ReadKeyFiles(in, dir), "");
    EXPECT_EQ(in.Keys.KeyUp, 200);

    Put("keys.cfg", Bytes({0, 17, 0, 31, 0, 30, 0, 32, 0, 16, 0, 18, 0, 25, 0, 49, 7, 7, 7}));
    ASSERT_EQ(ReadKeyFiles(in, dir), "");
    EXPECT_EQ(in.Keys.KeyUp, 17);
    EXPECT_EQ(in.Keys.KeyNext, 49);
}

TEST_F(KeyFiles, AShortCfgIsReportedAndLeavesEveryDefault) {
    InputState in;
    Put("keys.cfg", Bytes({0, 17, 0, 31, 0, 30}));
    Put("keys.dat", kMinimalDat);
    std::string msg = ReadKeyFiles(in, dir);
    EXPECT_NE(msg.find("keys.cfg"), std::string::npos) << msg;
    EXPECT_EQ(in.Keys.KeyUp, 200);
    EXPECT_EQ(in.Keys.KeyDown, 208);
    EXPECT_EQ(in.KeyNames[1], "ESC");  // the names are read all the same
}

TEST_F(KeyFiles, KeysDatFillsBothTablesWithWholeLines) {
    InputState in;
    Put("keys.dat", "1\nESC\r\n200\nCURSOR UP\n999\nNOWHERE\nJOYPAD\n3\nBUTTON 4\n200\nSTICK UP\n");
    ASSERT_EQ(ReadKeyFiles(in, dir), "");
    EXPECT_EQ(in.KeyNames[1], "ESC");
    EXPECT_EQ(in.KeyNames[200], "CURSOR UP");
    EXPECT_EQ(in.PadNames[3], "BUTTON 4");
    EXPECT_EQ(in.PadNames[200], "STICK UP");
    EXPECT_EQ(in.KeyNames[2], "");
}

TEST_F(KeyFiles, BadKeysDatIsReportedNamingTheFile) {
    const char* cases[] = {
        nullptr,                   // missing
        "1\nESC\n2\nONE\n",        // no JOYPAD line
        "1\nESC\nX2\nONE\nJOYPAD\n",  // a number line that is not a number
    };
    for (const char* content : cases) {
        InputState in;
        if (content) Put("keys.dat", content);
        std::string msg = ReadKeyFiles(in, dir);
        EXPECT_NE(msg.find("keys.dat"), std::string::npos) << (content ? content : "(missing)");
    }
}

TEST_F(KeyFiles, AWriteThatFailsHalfWayLeavesTheOldFileWhole) {
    const std::string old = Bytes({0, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0, 7, 0, 8});
    Put("keys.cfg", old);
    InputState in;
    in.Keys.KeyUp = 0x0105;
    std::string msg = WriteKeysCfg(in, dir, test::HalfThenFail);
    EXPECT_NE(msg.find("keys.cfg"), std::string::npos);
    EXPECT_EQ(Get("keys.cfg"), old);
    EXPECT_EQ(FileCount(), 1) << "the temporary file was left behind";
}

TEST_F(KeyFiles, AFolderThatCannotBeMadeIsReportedByName) {
    Put("plain", "");
    InputState in;
    std::string msg = WriteKeysCfg(in, dir + "/plain/saves");
    EXPECT_NE(msg.find(dir + "/plain/saves"), std::string::npos) << msg;
}

}  // namespace
}  // namespace vx
