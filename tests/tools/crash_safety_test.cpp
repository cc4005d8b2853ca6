// A process that saves "hiscores.dat" and "keys.cfg" over and over is killed
// with SIGKILL at random moments, a thousand times. Whatever the moment,
// each file left behind must be one of the two versions being written,
// whole: a crash may lose the newest save, never the file.
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "core/state.h"
#include "frontend/hiscores.h"
#include "frontend/keyfiles.h"

namespace vx {
namespace {

namespace fs = std::filesystem;

struct Version {
    HiScoreState hi;
    KeyBindings keys;
};

// Two versions that differ in every record, so a file stitched from both
// can be told from either.
Version MakeVersion(int v) {
    Version out;
    SetHiScoreDefaults(out.hi);
    for (int mode = 0; mode < 3; ++mode) {
        for (int place = 1; place <= 5; ++place) {
            out.hi.HiScores[mode][place] = 1000 * (v + 1) * (6 - place) + mode;
            out.hi.HiNames[mode][place] = v ? "BBB" : "AAA";
        }
        out.hi.LineRecords[mode] = 10 + v * 50 + mode;
    }
    if (v) {
        for (int i = 0; i < kBindingCount; ++i) out.keys.at(i) = static_cast<uint16_t>(0x100 + i + 1);
    }
    return out;
}

// One pair of saves as the game makes them.
void SaveBoth(State& st, const Version& v, const std::string& dir, Ui& ui) {
    st.hi = v.hi;
    savehiscores(st, dir, ui);
    st.input.Keys = v.keys;
    ASSERT_EQ(WriteKeysCfg(st.input, dir), "");
}

// The child: saves the two versions in turn until it is killed. It says
// once that it has begun, so that every kill lands inside the loop.
[[noreturn]] void SaveForever(const std::string& dir, const Version (&versions)[2], int readyFd) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    State st;
    Ui quiet;
    for (uint64_t n = 0;; ++n) {
        SaveBoth(st, versions[n % 2], dir, quiet);
        if (n == 0) {
            (void)!write(readyFd, "r", 1);
            close(readyFd);
        }
    }
}

// A thousand kills in the normal build; the sanitizer build forks a far
// heavier process, and a hundred there still catches a save cut short.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kKills = 100;
#else
constexpr int kKills = 1000;
#endif

// How many files a killed save left beside the two real ones.
int CountLeftovers(const std::string& dir) {
    int n = 0;
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        if (name != kHiScoresDat && name != kKeysCfg) ++n;
    }
    return n;
}

TEST(CrashSafety, KilledWhileSavingLeavesTheOldOrTheNewFileWhole) {
    char tmpl[] = "/tmp/vx-crash-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const std::string dir = tmpl;
    const Version versions[2] = {MakeVersion(0), MakeVersion(1)};
    const std::string hiBytes[2] = {EncodeHiScores(versions[0].hi), EncodeHiScores(versions[1].hi)};
    const std::string keyBytes[2] = {EncodeKeysCfg(versions[0].keys), EncodeKeysCfg(versions[1].keys)};
    ASSERT_NE(hiBytes[0], hiBytes[1]);
    ASSERT_NE(keyBytes[0], keyBytes[1]);

    // How long one pair of saves takes here, so that the kills spread over
    // a few of them and land in every step of a save.
    State st;
    Ui quiet;
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < 10; ++i) SaveBoth(st, versions[i % 2], dir, quiet);
    const auto pairUs =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0).count() / 10;

    std::mt19937 rng(20240611);
    std::uniform_int_distribution<long> delayUs(0, 3 * pairUs + 50);
    int leftovers = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(ready[0]);
            SaveForever(dir, versions, ready[1]);
        }
        close(ready[1]);
        char c = 0;
        ASSERT_EQ(read(ready[0], &c, 1), 1) << "the saving process died on its own";
        close(ready[0]);
        usleep(static_cast<useconds_t>(delayUs(rng)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving process ended before it was killed";

        std::string hi, keys;
        ASSERT_TRUE(ReadWholeFile(dir + "/" + kHiScoresDat, hi)) << "kill " << kill;
        ASSERT_TRUE(ReadWholeFile(dir + "/" + kKeysCfg, keys)) << "kill " << kill;
        ASSERT_TRUE(hi == hiBytes[0] || hi == hiBytes[1]) << "kill " << kill << ": hiscores.dat of " << hi.size()
                                                          << " bytes is neither version";
        ASSERT_TRUE(keys == keyBytes[0] || keys == keyBytes[1]) << "kill " << kill << ": keys.cfg of "
                                                                << keys.size() << " bytes is neither version";
        // A save cut short leaves its temporary file, but the next save reuses
        // it: the folder never holds more than the two files and their two
        // temporaries, however many saves were killed.
        const int extra = CountLeftovers(dir);
        ASSERT_LE(extra, 2) << "kill " << kill << ": temporary files pile up";
        leftovers += extra > 0;
    }
    std::cout << "[ crash    ] one save pair takes " << pairUs << " us; " << leftovers
              << " of " << kKills << " kills left a temporary file behind (reused by the next save)\n";
    fs::remove_all(dir);
}

}  // namespace
}  // namespace vx
