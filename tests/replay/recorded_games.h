// Real games for the replay tests: a game form over the generated game data,
// started as the options screen starts it (inside a tick) and played by a
// seeded, hasty player until the game leaves its screen. The form keeps
// every game in a replay folder of its own.
#pragma once

#include <filesystem>
#include <functional>
#include <random>
#include <string>

#include "app/form/form1.h"
#include "bot/bot_player.h"
#include "core/game.h"
#include "doubles/player_input.h"
#include "frontend/atomic_file.h"
#include "replay/format.h"

namespace vx::test {

// Holds a random arrow or turn key for a few ticks at a time; the drop key
// of the piece's direction comes up often, so games end soon.
class HastyKeys {
public:
    explicit HastyKeys(uint64_t seed) : rng_(seed) {}

    InputSnapshot operator()() {
        static const uint16_t keys[] = {200, 208, 203, 205, 184, 157};
        InputSnapshot s;
        if (hold_ <= 0) {
            key_ = keys[rng_() % 6];
            hold_ = 1 + static_cast<int>(rng_() % 12);
            gap_ = static_cast<int>(rng_() % 4);
        }
        if (gap_ > 0) --gap_; else { s.Keys[key_] = 0x80; --hold_; }
        return s;
    }

private:
    std::mt19937_64 rng_;
    uint16_t key_ = 0;
    int hold_ = 0, gap_ = 0;
};

// The options screen reduced to its START: the game is set up inside a
// tick, as the fade-out after START does it.
class GameForm : public TForm1 {
public:
    explicit GameForm(InputDevice* in) : TForm1(nullptr, in, nullptr) {}
    bool startGame = false;
    void ScreenTick(vx::Screen screen) override {
        if (screen != screen::Options) return TForm1::ScreenTick(screen);
        if (!startGame) return;
        startGame = false;
        st.frame.ScreenState = screen::None;
        st.game.Level = st.frame.BattleActive ? 0 : st.game.StartLevel;
        Initgame(st, svc, *this);
    }
    void Initoptions() override { st.frame.ScreenState = screen::Options; }
};

struct GameSetup {
    int mode = 0, level = 0, high = 0;
    uint64_t seed = 1;
    std::function<void(int tick, InputSnapshot&)> script;
    int maxTicks = 60000;
    bool closeAfterMax = false;  // end the program during the game at maxTicks
    int botQuitAtLines = -1;     // >= 0: the computer player plays (and quits there; 0 never)
};

// Plays one game on a fresh form whose replays go to `replayDir`; returns
// the file written (empty when none was) and the form's final state.
inline std::string PlayAndRecord(const GameSetup& g, const std::string& replayDir, State* finalState = nullptr) {
    PlayerInput hasty(HastyKeys(g.seed * 7 + 3));
    hasty.script = g.script;
    GameForm form(&hasty);
    bot::BotPlayer bot(form.st, bot::StrengthFor(3), g.seed);
    PlayerInput botKeys([&] { return bot.UpdateInput(); });
    if (g.botQuitAtLines >= 0) {
        botKeys.script = g.script;
        bot.quitAtLines = g.botQuitAtLines;
        form.svc.input = &botKeys;
    }
    form.ReplayDir = replayDir;
    form.st.frame.SaveDir = replayDir;
    form.FormCreate(VX_GAME_DIR, g.seed);
    form.st.game.Mode = static_cast<uint8_t>(g.mode);
    form.st.game.StartLevel = g.level;
    form.st.game.High = g.high;
    form.st.frame.ScreenState = screen::Options;
    form.startGame = true;
    for (int t = 0; t < g.maxTicks + 2; ++t) {
        form.PowerTimerProcess();
        if (t > 0 && form.st.frame.ScreenState != screen::Maingame) break;
    }
    if (g.closeAfterMax) form.FormClose();
    if (finalState) *finalState = form.st;
    std::string newest;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(replayDir, ec))
        if (e.path().extension() == ".vxr" && e.path().string() > newest) newest = e.path().string();
    return newest;
}

// The field as text, for comparing two fields in one assertion.
inline std::string FieldText(const FieldArray& f) {
    std::string t;
    for (const auto& column : f)
        for (const Cell& c : column) t += c.Filled ? static_cast<char>('A' + c.Tile % 26) : '.';
    return t;
}

// Where a game stands, as one text to compare: the field, the falling and
// coming pieces, and the counters the player sees or the rules go on from.
inline std::string EndState(const State& st) {
    const GameState& g = st.game;
    auto piece = [](const PieceRecord& p) {
        std::string t = std::to_string(p.Kind) + "/" + std::to_string(p.Orientation);
        for (int i = 0; i < 4; ++i) t += " " + std::to_string(p.CellX[i]) + "," + std::to_string(p.CellY[i]);
        return t;
    };
    std::string t = FieldText(g.Field) + "\npiece " + piece(g.ActivePiece) + "\nnext " + piece(g.NextPiece) +
                    "\nqueue " + std::to_string(g.Queue1) + " " + std::to_string(g.Queue2) + " " +
                    std::to_string(g.Queue3) + "\n";
    const std::pair<const char*, int64_t> counters[] = {
        {"Mode", g.Mode},         {"Direction", g.Direction},   {"Score", g.Score},
        {"Level", g.Level},       {"Lines", g.Lines},           {"High", g.High},
        {"FallTimer", g.FallTimer}, {"ShiftTimer", g.ShiftTimer}, {"SoftDropCount", g.SoftDropCount},
        {"GameOverStep", g.GameOverStep}, {"EndTimer", g.EndTimer},
    };
    for (const auto& [name, value] : counters) t += std::string(name) + " " + std::to_string(value) + "\n";
    t += "ClearCounts";
    for (int32_t n : g.ClearCounts) t += " " + std::to_string(n);
    return t;
}

inline replay::Replay ReadReplay(const std::string& path) {
    std::string bytes, error;
    replay::Replay r;
    EXPECT_TRUE(ReadWholeFile(path, bytes)) << path;
    EXPECT_TRUE(replay::Decode(bytes, r, error)) << path << ": " << error;
    return r;
}

}  // namespace vx::test
