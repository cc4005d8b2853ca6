#include "core/frame.h"

#include <dirent.h>
#include <sys/stat.h>

#include "core/game.h"
#include "core/service_access.h"
#include "core/state.h"

namespace vx {

namespace {

constexpr int kMaxGfxSets = 999;

// A graphics set is a plain folder: a real directory (not a link), not
// hidden (no leading dot) and writable by its owner (not read-only).
bool IsPlainFolder(const std::string& path, const char* name) {
    if (name[0] == '.') return false;
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0) return false;
    return S_ISDIR(info.st_mode) && (info.st_mode & S_IWUSR);
}

// Lists the graphics sets in the order the directory returns them; false
// when the folder cannot be read.
bool ListGfxSets(FrameState& fr) {
    fr.GfxSetCount = 0;
    const std::string dir = fr.ProgramDir + "/gfx/";
    DIR* d = opendir(dir.c_str());
    if (!d) return false;
    while (const dirent* e = readdir(d)) {
        if (fr.GfxSetCount >= kMaxGfxSets) break;
        if (!IsPlainFolder(dir + e->d_name, e->d_name)) continue;
        fr.GfxSetCount += 1;
        fr.GfxSetNames[fr.GfxSetCount] = e->d_name;
    }
    closedir(d);
    return true;
}

}  // namespace

// The random generator is seeded by the caller (from the clock in the
// program, from the scenario in tests), so nothing here reads the time.
// What FormCreate leaves when the data and key files read well and bind the
// default keys, set at once (FormCreate sets them in its own order, around
// the files it reads, and keeps the rest when one of them fails).
void FormDefaults(State& st) {
    st.frame.BattleActive = 0;
    for (int i = 1; i <= 1000; ++i) st.battle.PieceSequence[i] = 1;
    st.game.Fading = 1;
    st.game.Borderline = 1;
    st.input.Keys = KeyBindings{};  // the defaults: arrows, right Alt, right Ctrl, P, N
    st.game.Mode = 0;
    st.game.StartLevel = 0;
    st.game.High = 0;
    st.game.GfxSetChoice = 0;
    st.input.EscapeCode = 1;
}

void FormCreate(State& st, Services& svc, GameHooks& hooks, const std::string& programDir) {
    st.frame.BattleActive = 0;
    for (int i = 1; i <= 1000; ++i) st.battle.PieceSequence[i] = 1;

    InputOf(svc).ShowCursor(false);
    InputOf(svc).StartInput();
    st.frame.ProgramDir = programDir;

    if (!ListGfxSets(st.frame)) {
        UiOf(svc).ShowMessage("Cannot read the folder " + programDir + "/gfx/");
        return;
    }

    st.game.Fading = 1;
    st.game.Borderline = 1;
    st.input.Keys = KeyBindings{};  // the defaults: arrows, right Alt, right Ctrl, P, N

    const std::string keyError = hooks.ReadKeyFiles();
    if (!keyError.empty()) {
        UiOf(svc).ShowMessage(keyError);
        return;
    }

    st.game.Mode = 0;
    st.game.StartLevel = 0;
    st.game.High = 0;
    st.game.GfxSetChoice = 0;
    st.input.EscapeCode = 1;
}

bool ExchangesNextTick(const FrameState& fr) {
    const int32_t next = fr.TickCount < 50 ? fr.TickCount + 1 : 1;
    return fr.BattleActive && (next == 1 || next == 25);
}

void PowerTimerProcess(State& st, Services& svc, GameHooks& hooks, const TickInput& in) {
    FrameState& fr = st.frame;
    if (st.input.AwaitedBinding >= 0) {
        // A key binding is awaited: the ticks stand still (nothing counts,
        // nothing is exchanged) and only the options screen looks at the
        // input, until it has what to bind. The pointer is not drawn then:
        // what the mouse does meanwhile moves it nowhere.
        InputSnapshot snap = in.Snap;
        snap.MouseMoveX = st.input.Snap.MouseMoveX;
        snap.MouseMoveY = st.input.Snap.MouseMoveY;
        st.input.Snap = std::move(snap);
        if (fr.ScreenState == screen::Options) hooks.ScreenTick(screen::Options);
        return;
    }
    fr.TickCount = fr.TickCount < 50 ? fr.TickCount + 1 : 1;
    if (fr.TickCount == 2 || fr.TickCount == 26) hooks.Raise({MatchEvent::SendPeriodStarts});

    {
        // The options pointer moves once per frame, in the step before it is
        // drawn, by the motion that no frame has used yet; frames and ticks do
        // not come one to one, so the motion of a tick that no frame saw is
        // carried into the next one.
        InputSnapshot snap = in.Snap;
        if (fr.ScreenState == screen::Options) {
            snap.MouseMoveX += st.input.Snap.MouseMoveX;
            snap.MouseMoveY += st.input.Snap.MouseMoveY;
        }
        st.input.Snap = std::move(snap);
    }

    if (fr.BattleActive && !fr.IsHost) hooks.TakeMultistones();

    // Separate tests in a fixed order: a handler that switches to a screen
    // tested later lets that screen run in the same tick. The match is
    // ticked here; every other screen belongs to the front end.
    fr.EndTickNow = false;
    static const Screen order[] = {screen::Maingame, screen::Options, screen::Titel,
                                   screen::Hiscore, screen::Rocketlaunch, screen::Modebend};
    for (Screen s : order) {
        if (fr.ScreenState != s) continue;
        if (s == screen::Maingame) MaingameTick(st, svc, hooks);
        else hooks.ScreenTick(s);
        if (fr.EndTickNow) return;  // a game that ends into an ending skips the exchange
    }

    hooks.Exchange(in.Received);
}

void FormClose(State& st, Services& svc, GameHooks& hooks) {
    InputOf(svc).ShowCursor(true);
    if (st.frame.BattleActive) hooks.CloseBattleSocket();
    AudioOps& audio = AudioOf(svc);
    audio.Stop();
    for (uint32_t sample : st.sound.SoundEffects) audio.SampleFree(sample);
    audio.MusicFree(st.sound.MusicTypeC);
    audio.MusicFree(st.sound.MusicTypeB);
    audio.MusicFree(st.sound.MusicTypeA);
    audio.MusicFree(st.sound.RocketMusic);
    audio.Free();
    hooks.StopDevice();
    hooks.UnloadFonts();
    st.frame.Closed = true;
}

}  // namespace vx
