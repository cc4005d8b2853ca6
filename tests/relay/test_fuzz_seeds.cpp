// The relay fuzz target's seeds and former crashes, replayed by every test
// run (a fault shows as an abort or a sanitizer report).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "fuzz/fuzz_relay_body.h"

namespace {

TEST(RelayFuzzSeeds, EverySeedAndFormerCrashRunsClean) {
    namespace fs = std::filesystem;
    int replayed = 0;
    for (const char* kind : {"corpus", "regressions"}) {
        const fs::path dir = fs::path(VX_SOURCE_DIR) / "fuzz" / kind / "relay";
        if (!fs::is_directory(dir)) continue;
        for (const auto& e : fs::directory_iterator(dir)) {
            std::ifstream in(e.path(), std::ios::binary);
            const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            vx::fuzz::FuzzRelay(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
            ++replayed;
        }
    }
    EXPECT_GT(replayed, 0);
}

}  // namespace
