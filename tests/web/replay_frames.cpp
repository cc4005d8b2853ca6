// vendrix-web-frames GAME_DIR REPLAY TICKS:SHOT.png...: plays a replay
// again headless on the desktop and draws the picture after the given
// number of the game's ticks, once a tick as the stepped page draws; each
// must equal the page's screenshot SHOT.png pixel for pixel. The desktop's
// drawing is written beside each as SHOT.native.png. Exit 0 when all agree.
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "app/form/form1.h"
#include "app/form/replay_watch.h"
#include "png_io.h"
#include "replay/keep.h"

namespace {

using namespace vx;

// Pixels that differ, or -1 when the sizes do.
long Differences(const test::RgbImage& a, const test::RgbImage& b) {
    if (a.width != b.width || a.height != b.height) return -1;
    long n = 0;
    for (size_t i = 0; i < a.rgb.size(); i += 3)
        if (a.rgb[i] != b.rgb[i] || a.rgb[i + 1] != b.rgb[i + 1] || a.rgb[i + 2] != b.rgb[i + 2]) ++n;
    return n;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: vendrix-web-frames GAME_DIR REPLAY TICKS:SHOT.png...\n");
        return 2;
    }
    std::map<long, std::string> shots;
    for (int i = 3; i < argc; ++i) {
        const std::string arg = argv[i];
        const auto colon = arg.find(':');
        if (colon == std::string::npos) return std::fprintf(stderr, "not TICKS:SHOT.png: %s\n", argv[i]), 2;
        shots[std::atol(arg.substr(0, colon).c_str())] = arg.substr(colon + 1);
    }
    replay::Replay rep;
    std::string error;
    if (!replay::ReadReplayFile(argv[2], rep, error)) return std::fprintf(stderr, "%s: %s\n", argv[2], error.c_str()), 2;

    TForm1 form(nullptr, nullptr, nullptr);
    form.FormCreate(argv[1], rep.start.RngState);
    form.StartSequence("Window Full");
    form.Initoptions();
    ReplayWatch watch(form, std::move(rep));
    if (!watch.Begin()) return std::fprintf(stderr, "the replay's game cannot be set up\n"), 2;

    // The stepped page draws after every tick, the set-up tick included.
    form.PowerTimerRender(form.Screen);
    int status = 0;
    long ticks = 1;
    bool more = true;
    for (const auto& [want, shot] : shots) {
        for (; ticks < want && more; ++ticks) {
            more = watch.Step();
            form.PowerTimerRender(form.Screen);
        }
        if (ticks < want) {
            std::printf("FAIL %s: the replay ended after %ld ticks\n", shot.c_str(), ticks);
            status = 1;
            continue;
        }
        const test::RgbImage native = test::FromSurface(form.Screen);
        const std::string nativePath = shot.substr(0, shot.size() - 4) + ".native.png";
        test::WritePng(nativePath, native);
        test::RgbImage page;
        if (!test::ReadPng(shot, page, error)) {
            std::printf("FAIL %s: %s\n", shot.c_str(), error.c_str());
            status = 1;
            continue;
        }
        const long diff = Differences(native, page);
        if (diff != 0) {
            std::printf("FAIL %s after %ld ticks: %ld pixels differ from %s\n", shot.c_str(), want, diff,
                        nativePath.c_str());
            status = 1;
        } else {
            std::printf("ok %s after %ld ticks\n", shot.c_str(), want);
        }
    }
    return status;
}
