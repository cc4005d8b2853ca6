#include "frontend/keyfiles.h"

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "core/input_state.h"
#include "temp_dir.h"

namespace vx {
namespace {

using test::TempDirTest;
using KeyFiles = TempDirTest;

// A missing keys.dat is itself an error, so tests about keys.cfg write this smallest valid one to
// get an empty answer.
const std::string kMinimalDat = "1\nESC\nJOYPAD\n";

// Building from a list keeps the zero bytes, at which a plain string literal would end.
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
    // Three whole bindings are present, yet none is applied: keys.cfg counts in full or not at
    // all, unlike the high score file, which keeps its whole records.
    Put("keys.cfg", Bytes({0, 17, 0, 31, 0, 30}));
    Put("keys.dat", kMinimalDat);
    std::string msg = ReadKeyFiles(in, dir);
    EXPECT_NE(msg.find("keys.cfg"), std::string::npos) << msg;
    EXPECT_EQ(in.Keys.KeyUp, 200);
    EXPECT_EQ(in.Keys.KeyDown, 208);
    EXPECT_EQ(in.KeyNames[1], "ESC");  // the names are read all the same
}

// A code no key or joystick has would leave its action without a key.
TEST_F(KeyFiles, ACfgWithCodesNoInputHasIsReportedAndKeepsEveryDefault) {
    const std::string cases[] = {
        Bytes({0x8e, 0x1f, 0x53, 0xa0, 0x07, 0xd2, 0xe9, 0x41, 0x3c, 0x90, 0x11, 0x2b, 0xf0, 0x66, 0x9a, 0x05}),
        Bytes({0, 17, 0, 31, 0, 30, 4, 3, 0, 16, 0, 18, 0, 25, 0, 49}),    // joystick 4: there are three
        Bytes({0, 17, 0, 31, 0, 30, 1, 201, 0, 16, 0, 18, 0, 25, 0, 49}),  // no stick direction 201
    };
    for (const std::string& cfg : cases) {
        InputState in;
        Put("keys.cfg", cfg);
        Put("keys.dat", kMinimalDat);
        const std::string msg = ReadKeyFiles(in, dir);
        EXPECT_NE(msg.find(Path("keys.cfg")), std::string::npos) << msg;
        EXPECT_NE(msg.find("default keys"), std::string::npos) << msg;
        EXPECT_EQ(in.Keys.KeyUp, 200);
        EXPECT_EQ(in.Keys.KeyDown, 208);
    }
    // The edges that are inputs: joystick 3's last button and its sticks.
    InputState in;
    Put("keys.cfg", Bytes({3, 127, 3, 200, 3, 210, 3, 220, 3, 230, 0, 0, 0, 255, 1, 0}));
    ASSERT_EQ(ReadKeyFiles(in, dir), "");
    EXPECT_EQ(in.Keys.KeyUp, 0x037F);
    EXPECT_EQ(in.Keys.KeyNext, 0x0100);
}

TEST_F(KeyFiles, KeysDatFillsBothTablesWithWholeLines) {
    InputState in;
    // Numbers and names alternate, and JOYPAD switches to the second table, so 200 can have a name
    // in each. The carriage return after ESC is dropped, and 999 is skipped without an error.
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
    // The missing case has to run first, because the later ones write keys.dat into the same
    // folder and nothing removes it.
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

// A copy killed in the middle of a save leaves its temporary; the next start
// removes it, unless a save of another copy is under way and holds the folder.
TEST_F(KeyFiles, LeftoverTemporariesGoAtTheNextStartButNotFromUnderASave) {
    Put("keys.cfg.tmp", "half");
    Put("hiscores.dat.tmp", "");
    Put("keys.cfg", Bytes({0, 17, 0, 31, 0, 30, 0, 32, 0, 16, 0, 18, 0, 25, 0, 49}));
    {
        FolderLock other(dir);
        ASSERT_TRUE(other.Held());
        RemoveLeftoverTemporaries(dir);
        EXPECT_EQ(FileCount(), 3);
    }
    RemoveLeftoverTemporaries(dir);
    EXPECT_EQ(FileCount(), 1);
    EXPECT_EQ(Get("keys.cfg").size(), 16u);
}

// A save waits out another copy's save however long the disk takes, and one
// that never ends is reported instead of written over.
TEST_F(KeyFiles, ASaveWaitsForAnotherCopysLockAndWritesNothingWhileItStays) {
    using namespace std::chrono_literals;
    Put("keys.cfg", "old");
    {
        FolderLock other(dir);
        FolderLock mine(dir, 50ms);
        EXPECT_TRUE(mine.Busy());
        EXPECT_FALSE(mine.Held());
        const std::string msg = WriteFileAtomically(Path("keys.cfg"), "new", {}, &mine);
        EXPECT_NE(msg.find("keys.cfg"), std::string::npos);
        EXPECT_EQ(Get("keys.cfg"), "old");
        EXPECT_EQ(FileCount(), 1);
    }
    int held[2];
    ASSERT_EQ(::pipe(held), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        FolderLock other(dir);
        (void)!::write(held[1], "x", 1);
        std::this_thread::sleep_for(300ms);
        Put("let-go", "");
        ::_exit(other.Held() ? 0 : 1);
    }
    char c;
    ASSERT_EQ(::read(held[0], &c, 1), 1);
    {
        FolderLock mine(dir);
        EXPECT_TRUE(mine.Held());
        EXPECT_EQ(FileCount(), 2) << "the lock was taken before the other copy let it go";
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ::close(held[0]);
    ::close(held[1]);
}

TEST_F(KeyFiles, AFolderThatCannotBeMadeIsReportedByName) {
    // A plain file in the middle of the path makes creating the folder fail.
    Put("plain", "");
    InputState in;
    std::string msg = WriteKeysCfg(in, dir + "/plain/saves");
    EXPECT_NE(msg.find(dir + "/plain/saves"), std::string::npos) << msg;
}

}  // namespace
}  // namespace vx
