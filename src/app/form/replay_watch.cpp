#include "app/form/replay_watch.h"

#include "core/service_access.h"

namespace vx {

namespace {

// The set by its name: set numbers follow the folder listing, which need
// not be the same on another computer. The rules do not depend on the set,
// so an unknown name only changes the look.
int LocalGfxSet(const FrameState& fr, const replay::Start& s) {
    for (int i = 1; i <= fr.GfxSetCount; ++i)
        if (fr.GfxSetNames[i] == s.GfxSetName) return i;
    return s.GfxSet <= fr.GfxSetCount ? s.GfxSet : 1;
}

}  // namespace

ReplayWatch::~ReplayWatch() {
    if (!begun_) return;
    form_.svc.input = formInput_;
    form_.Replaying = formReplaying_;
}

bool ReplayWatch::Begin() {
    State& st = form_.st;
    if (!begun_) {
        begun_ = true;
        formInput_ = form_.svc.input;
        formReplaying_ = form_.Replaying;
    }
    // The recorded input takes the devices' place; what the rules would
    // switch on them (the cursor, the mouse capture) is left alone.
    form_.svc.input = nullptr;
    form_.Replaying = true;
    form_.SeedShake(rep_.start.ShakeState);
    AudioOf(form_.svc).ChannelStop(st.sound.TitleMusic);
    rep_.start.GfxSet = LocalGfxSet(st.frame, rep_.start);
    return runner_.Begin(st, form_.svc, form_);
}

bool ReplayWatch::Step() {
    if (form_.st.frame.Closed) return false;
    const bool more = runner_.Step(form_.st, form_.svc, form_);
    if (!more) runner_.CompareEnd(form_.st);
    return more;
}

}  // namespace vx
