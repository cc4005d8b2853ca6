/*
 * Joins the rules, the devices, the battle connection and the replay recorder into one game form.
 * A tick takes its input, runs the core's tick, which calls back into the hooks here, and then
 * lets the recorder look at the resulting state. Many methods only pass st, svc and the form
 * itself to a free function of the same name; the vx:: in front is needed, as the plain name would
 * find the method. Once st.frame.Closed is set, ticks and FormClose do nothing.
 */
#include "app/form/form1.h"

#include <cstdio>

#include "battle/battle_net.h"
#include "battle/battle_options.h"
#include "battle/battle_rules.h"
#include "battle/messages.h"
#include "core/frame.h"
#include "core/service_access.h"
#include "frontend/hiscores.h"
#include "frontend/keyfiles.h"
#include "frontend/options.h"
#include "frontend/title.h"
#include "frontend/typed_char.h"
#include "app/form/screens.h"
#include "presentation/endings.h"
#include "presentation/gfx_sets.h"
#include "replay/keep.h"
#include "vendrix_version.h"

namespace vx {

TForm1::TForm1(AudioOps* audio, InputDevice* input, Ui* ui, GraphDevice* graph, BattleNet* net)
    : graph_(graph), net_(net) {
    // svc points at this object's own generator, so a copied form would still draw its random
    // numbers from the first one.
    svc.rng = &rng;
    svc.audio = audio;
    svc.input = input;
    svc.ui = ui;
}

void TForm1::Report(const std::string& error) {
    if (!error.empty()) UiOf(svc).ShowMessage(error);
}

void TForm1::FormCreate(const std::string& programDir, uint64_t seed) {
    rng.Seed(seed);
    // The changed seed keeps the shake generator from repeating the sequence of the rules'
    // generator.
    shake_.Seed(seed ^ 0x5DEECE66Dull);
    vx::FormCreate(st, svc, *this, programDir);
}

void TForm1::StartSequence(const std::string& displayChoice) {
    const DisplayMode mode = DisplayModeFromChoice(displayChoice);
    st.frame.FullScreen = mode == DisplayMode::Fullscreen;
    if (graph_) graph_->StartDevice(mode);
    // Outside a battle the player counts as the host.
    if (!st.frame.BattleActive) st.frame.IsHost = 1;
    vx::Inittitel(st, svc, *this);
}

TickInput TForm1::TakeInput(InputSnapshot snap) {
    TickInput in;
    in.Snap = std::move(snap);
    if (net_) {
        // Text is added to what earlier ticks left unread, and a copy goes into the input. If "ab"
        // arrived for a tick whose exchange did not run and "cd" comes now, this tick receives
        // "abcd".
        if (ExchangesNextTick(st.frame)) unread_ += net_->Receive();
        in.Received = unread_;
    }
    return in;
}

void TForm1::PowerTimerProcess() {
    // Tested before the input is taken, so a closed form reads neither the devices nor the
    // connection.
    if (st.frame.Closed) return;
    PowerTimerProcess(TakeInput(InputOf(svc).UpdateInput()));
}

void TForm1::PowerTimerProcess(const TickInput& in) {
    if (st.frame.Closed) return;
    // Cleared before the tick and set by the Exchange hook during it. Only a tick that did
    // exchange may drop the unread text.
    exchanged_ = false;
    vx::PowerTimerProcess(st, svc, *this, in);
    if (exchanged_) unread_.clear();
    const bool ended = recorder_.AfterTick(st);
    // The listener has to run before KeepReplay, which takes the recording out of the recorder.
    if (OnRecorded) OnRecorded(recorder_, ended);
    if (ended) KeepReplay();
}

void TForm1::PrepareFrame() { vx::PrepareFrame(st); }

void TForm1::PowerTimerRender(Surface& s) {
    PrepareFrame();
    s.BeginFrame();
    DrawScreen(st, assets, s, shake_);
    s.EndFrame();
}

void TForm1::FormClose() {
    if (st.frame.Closed) return;
    // Done before the close steps, while the state still shows the game as it was played.
    KeepUnfinishedGame();
    vx::FormClose(st, svc, *this);
}

void TForm1::FormKeyDown(int virtualKey, bool shift) { vx::FormKeyDown(st.input, virtualKey, shift); }

// ---------------------------------------------------------------- frame

std::string TForm1::ReadKeyFiles() { return vx::ReadKeyFiles(st.input, st.frame.ProgramDir, st.frame.SaveDir); }

void TForm1::CloseBattleSocket() {
    if (net_) net_->Close();
}

void TForm1::StopDevice() {
    if (graph_) graph_->StopDevice();
}

void TForm1::UnloadFonts() {
    for (PowerFont* f : {&assets.PowerFont, &assets.PowerFont2, &assets.optionsFont, &assets.rocketfont,
                         &assets.Powertext})
        f->UnloadFont();
}

// --------------------------------------------------------- presentation

void TForm1::GameStarts(int number) {
    if (!ReplayDir.empty() && !Replaying)
        recorder_.BeginGame(replay::CaptureStart(st, rng.SeedNow(), shake_.SeedNow(), number, VENDRIX_VERSION));
}

bool TForm1::LoadGfxSet(int number) {
    std::string error;
    std::vector<std::string> fonts;
    // Font errors come back in a list of their own and go to stderr; only a false result is shown
    // to the player.
    bool ok = vx::LoadGfxSet(st, assets, number, error, &fonts);
    // The set plays on with that text undrawn; this line is all that says why.
    for (const std::string& why : fonts) std::fprintf(stderr, "vendrix: a font of the graphics set does not load: %s\n", why.c_str());
    if (!ok) Report(error);
    return ok;
}

void TForm1::TileAnimationStep() { vx::TileAnimationStep(st); }

void TForm1::LoadTitlePictures() {
    std::string error;
    if (!vx::LoadTitlePictures(st, assets, error)) Report(error);
}

void TForm1::LoadOptionsPictures() {
    std::string error;
    if (!vx::LoadOptionsPictures(st, assets, error)) Report(error);
}

// A close asked for by the rules takes the same path as the window's close button, so an
// unfinished game is kept here too.
void TForm1::CloseForm() { FormClose(); }

// ------------------------------------------------------------- front end

void TForm1::ReadHiScores() { vx::ReadHiScores(st, st.frame.ProgramDir, UiOf(svc), st.frame.SaveDir); }
// A watched game (a replay, a side of a watched battle) is someone else's:
// its lines are shown against the player's record but never written into it.
void TForm1::SaveHiScores() {
    if (Replaying) return;
    vx::savehiscores(st, SaveFolder(st.frame), UiOf(svc));
}
void TForm1::Initoptions() { vx::Initoptions(st, svc, *this); }
void TForm1::ScreenTick(vx::Screen screen) {
    // A screen without a row, or the running match, whose row has no tick, is passed over.
    const ScreenEntry* e = FindScreen(screen);
    if (e && e->tick) e->tick(st, svc, *this);
}

// ---------------------------------------------------------------- battle

void TForm1::TakeMultistones() { vx::TakeMultistones(st); }
void TForm1::BattleGameStep() { vx::BattleGameStep(st, svc); }
void TForm1::BattleOptionsStep() { vx::BattleOptionsStep(st, svc); }
void TForm1::Raise(const MatchEvent& event) { WriteMatchEvent(st, event); }
void TForm1::Exchange(const std::optional<std::string>& received) {
    vx::Exchange(st, received);
    // Nothing was sent, so exchanged_ stays false and the text received is kept for a later tick.
    if (!st.battle.SentThisTick) return;
    exchanged_ = true;
    if (Replaying) return;
    // The end mark is needed because the receiving side may get several messages run together in
    // one string.
    if (net_) net_->Send(st.battle.LastSent + kMessageEnd);
    // The value is read without a test: while a game is being recorded, a tick that sends must
    // have been given received text, even if it is empty.
    if (recorder_.Recording()) recorder_.Received(*received);
}

// ---------------------------------------------------------------- replays

void TForm1::KeepUnfinishedGame() {
    // When the recorder has nothing to cut, no listener is called and no file is written.
    if (!recorder_.Cut(st)) return;
    if (OnRecorded) OnRecorded(recorder_, true);
    KeepReplay();
}

void TForm1::KeepReplay() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // SaveReplay's result is an error text, and Report stays silent when it is empty.
    Report(replay::SaveReplay(ReplayDir, recorder_.Take(), local));
}

}  // namespace vx
