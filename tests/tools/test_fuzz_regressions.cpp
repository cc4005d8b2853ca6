// Replays every seed and every input that once crashed a fuzz target
// through the same entry function as the target, so that a fault the
// fuzzers found stays fixed. A fault shows up as a sanitizer report or a
// crash of this test.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "../../fuzz/fuzz_entries.h"
#include "../../fuzz/fuzz_relay_body.h"

namespace vx::test {
namespace {

namespace fs = std::filesystem;

struct Target {
    const char* name;  // fuzz/fuzz_<name>.cpp, fuzz/corpus/<name>, fuzz/regressions/<name>
    int (*entry)(const uint8_t*, size_t);
};

const Target kTargets[] = {
    {"tga", fuzz::FuzzTga},
    {"bmp", fuzz::FuzzBmp},
    {"font", fuzz::FuzzFont},
    {"gfx_config", fuzz::FuzzGfxConfig},
    {"keys_dat", fuzz::FuzzKeysDat},
    {"keys_cfg", fuzz::FuzzKeysCfg},
    {"hiscores", fuzz::FuzzHiScores},
    {"hostname", fuzz::FuzzHostname},
    {"wav", fuzz::FuzzWav},
    {"module", fuzz::FuzzModule},
    {"battle_game", fuzz::FuzzBattleGame},
    {"battle_options", fuzz::FuzzBattleOptions},
    {"messages", fuzz::FuzzMessages},
    {"discovery", fuzz::FuzzDiscovery},
    {"replay", fuzz::FuzzReplay},
    {"watch_stream", fuzz::FuzzWatchStream},
    {"watch_server", fuzz::FuzzWatchServer},
    {"battle_handshake", fuzz::FuzzBattleHandshake},
    {"discovery_list", fuzz::FuzzDiscoveryList},
    {"relay", fuzz::FuzzRelay},
};

const fs::path kFuzzDir = fs::path(VX_SOURCE_DIR) / "fuzz";

std::string Slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class FuzzReplay : public testing::TestWithParam<Target> {};

TEST_P(FuzzReplay, EverySeedAndEveryFormerCrashRunsClean) {
    const Target& t = GetParam();
    int replayed = 0;
    for (const char* kind : {"corpus", "regressions"}) {
        const fs::path dir = kFuzzDir / kind / t.name;
        if (!fs::is_directory(dir)) continue;
        for (const fs::directory_entry& e : fs::directory_iterator(dir)) {
            if (!e.is_regular_file()) continue;
            SCOPED_TRACE(e.path().string());
            const std::string bytes = Slurp(e.path());
            EXPECT_EQ(t.entry(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), 0);
            ++replayed;
        }
    }
    // Every target keeps seeds; an empty folder means the replay lost them.
    EXPECT_GT(replayed, 0) << "no inputs for fuzz target " << t.name;
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplay, testing::ValuesIn(kTargets),
                         [](const testing::TestParamInfo<Target>& info) { return std::string(info.param.name); });

// A target without a row above, or a fixture filed under a misspelt
// folder, would silently never be replayed.
TEST(FuzzReplayTable, CoversEveryTargetAndEveryInputFolder) {
    std::set<std::string> known;
    for (const Target& t : kTargets) known.insert(t.name);
    for (const fs::directory_entry& e : fs::directory_iterator(kFuzzDir)) {
        const std::string file = e.path().filename().string();
        if (file.starts_with("fuzz_") && file.ends_with(".cpp")) {
            EXPECT_TRUE(known.count(file.substr(5, file.size() - 9))) << file << " has no replay";
        }
    }
    for (const char* kind : {"corpus", "regressions"}) {
        const fs::path dir = kFuzzDir / kind;
        if (!fs::is_directory(dir)) continue;
        for (const fs::directory_entry& e : fs::directory_iterator(dir))
            EXPECT_TRUE(known.count(e.path().filename().string())) << e.path() << " names no fuzz target";
    }
}

}  // namespace
}  // namespace vx::test
