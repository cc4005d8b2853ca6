#include "frontend/title.h"

#include "core/state.h"
#include "frontend/options.h"
#include "frontend/sound.h"

namespace vx {

namespace {

constexpr int kTitleFadeStep = 4;
constexpr int kTitleBright = 252;

}  // namespace

void Inittitel(State& st, Services& svc, GameHooks& hooks) {
    StartAudio(st, svc);
    hooks.LoadTitlePictures();
    st.frame.FadeLevel = -440;  // a long black pause before the logo
    st.frame.ScreenStep = 0;
    st.frame.ScreenState = screen::Titel;
}

void TitelTick(State& st, Services& svc, GameHooks& hooks) {
    FrameState& fr = st.frame;
    uint8_t& step = fr.ScreenStep;
    // Steps 0..2 are the logo page, 3..5 the title page: fade in, hold, fade out.
    for (int page = 0; page < 2; ++page) {
        const int base = 3 * page;
        if (step == base) {
            fr.FadeLevel += kTitleFadeStep;
            if (fr.FadeLevel >= kTitleBright) step = base + 1;
        }
        // No latch: a key still held from the first page passes the second.
        if (step == base + 1 && AnyInputDown(st.input.Snap)) step = base + 2;
        if (step == base + 2) {
            fr.FadeLevel -= kTitleFadeStep;
            if (fr.FadeLevel <= 0) step = base + 3;
        }
    }
    if (step == 6) {
        fr.ScreenState = screen::None;
        Initoptions(st, svc, hooks);
    }
}

}  // namespace vx
