/*
 * Turns a JSON scenario into a checked Scenario, plays it tick by tick and prints the state as
 * JSON lines. ParseScenario throws ScenarioError for values out of range, so RunScenario can use
 * cell positions and the holes list as array indexes without testing them again. RunScenario
 * prepares the State, lets Initgame set up the game, then lays the scripted holes and cells over
 * it before the first tick. SimHooks works on the same State and carries battle text in and out of
 * the ticks.
 */
#include "scenario.h"

#include <algorithm>
#include <set>

#include "core/frame.h"
#include "core/game.h"
#include "sim_hooks.h"

namespace vx::sim {

using nlohmann::json;
using ojson = nlohmann::ordered_json;

namespace {

[[noreturn]] void Fail(const std::string& what) { throw ScenarioError(what); }

int IntIn(const json& v, const std::string& name, int lo, int hi) {
    if (!v.is_number_integer()) Fail("\"" + name + "\" must be an integer");
    // The range is tested in 64 bits, before narrowing: 4294967297 cut to an int would be 1 and
    // could pass. An unsigned value too big for int64_t turns negative here and is refused, as
    // each `lo` in use is 0 or more.
    const int64_t n = v.get<int64_t>();
    if (n < lo || n > hi) Fail("\"" + name + "\" must be in " + std::to_string(lo) + ".." + std::to_string(hi));
    return static_cast<int>(n);
}

const json& ListOf(const json& j, const std::string& name) {
    if (!j.is_array()) Fail("\"" + name + "\" must be a list");
    return j;
}

// Looks names up among the default bindings, so a scenario names keys by what they are bound to
// and not by number. Escape is entered as a fixed code.
uint16_t KeyCode(const json& name) {
    static const KeyBindings defaults;
    static const std::map<std::string, uint16_t> codes = {
        {"KeyUp", defaults.KeyUp},         {"KeyDown", defaults.KeyDown},
        {"KeyLeft", defaults.KeyLeft},     {"KeyRight", defaults.KeyRight},
        {"KeyTurnLeft", defaults.KeyTurnLeft}, {"KeyTurnRight", defaults.KeyTurnRight},
        {"KeyPause", defaults.KeyPause},   {"KeyNext", defaults.KeyNext},
        {"Escape", 1},
    };
    if (!name.is_string()) Fail("key names in \"input\" must be strings");
    const auto it = codes.find(name.get<std::string>());
    if (it == codes.end()) Fail("unknown key name \"" + name.get<std::string>() + "\" in \"input\"");
    return it->second;
}

constexpr int kMaxTicks = 10'000'000;

}  // namespace

Scenario ParseScenario(const json& j) {
    if (!j.is_object()) Fail("the scenario must be a JSON object");
    static const std::set<std::string> known = {"mode", "level", "high", "battle", "seed", "pieces", "holes",
                                                "cells", "input", "receive", "dump", "ticks"};
    // A misspelt field is refused here; ignored, it would quietly leave the default in force.
    for (const auto& [key, value] : j.items())
        if (!known.count(key)) Fail("unknown field \"" + key + "\"");

    Scenario sc;
    if (j.contains("mode")) sc.mode = IntIn(j["mode"], "mode", 0, 2);
    if (j.contains("level")) sc.level = IntIn(j["level"], "level", 0, 999);
    if (j.contains("high")) sc.high = IntIn(j["high"], "high", 0, 5);
    if (j.contains("battle")) {
        if (!j["battle"].is_boolean()) Fail("\"battle\" must be true or false");
        sc.battle = j["battle"].get<bool>();
    }
    if (j.contains("seed")) {
        const json& s = j["seed"];
        // The first test lets seeds above the signed 64-bit range through; the second takes a
        // non-negative number that the JSON value holds as signed.
        if (!s.is_number_unsigned() && !(s.is_number_integer() && s.get<int64_t>() >= 0))
            Fail("\"seed\" must be a non-negative integer");
        sc.seed = s.get<uint64_t>();
    }
    if (j.contains("pieces")) {
        const json& list = ListOf(j["pieces"], "pieces");
        // Needs "battle" to have been read already. A battle has sequence slots 1 to 1000 to fill,
        // so further kinds would never be used; otherwise the whole list goes to DealtKinds.
        if (sc.battle && list.size() > 1000) Fail("\"pieces\" holds more than 1000 kinds");
        for (const json& k : list) sc.pieces.push_back(static_cast<int8_t>(IntIn(k, "pieces", 1, 7)));
    }
    if (j.contains("holes")) {
        const json& list = ListOf(j["holes"], "holes");
        if (list.size() != 4) Fail("\"holes\" must hold four values");
        for (const json& h : list) sc.holes.push_back(IntIn(h, "holes", 1, 10));
    }
    if (j.contains("cells")) {
        for (const json& c : ListOf(j["cells"], "cells")) {
            if (!c.is_array() || c.size() != 3) Fail("each of \"cells\" must be [x, y, tile]");
            sc.cells.push_back({IntIn(c[0], "cells", 0, 31), IntIn(c[1], "cells", 0, 31), IntIn(c[2], "cells", 0, 255)});
        }
    }
    if (j.contains("input")) {
        for (const json& e : ListOf(j["input"], "input")) {
            if (!e.is_object() || !e.contains("tick")) Fail("each of \"input\" must be an object with \"tick\"");
            const bool hasDown = e.contains("down"), hasUp = e.contains("up");
            // Equal flags mean that both or neither are there. With exactly one present, a size of
            // 2 proves that nothing else is: "tick", "down" and a stray field make 3 and are
            // refused.
            if (hasDown == hasUp || e.size() != 2) Fail("each of \"input\" needs \"tick\" and one of \"down\" or \"up\"");
            KeyEvent ev{IntIn(e["tick"], "input tick", 1, kMaxTicks), hasDown, {}};
            for (const json& name : ListOf(e[hasDown ? "down" : "up"], hasDown ? "down" : "up"))
                ev.codes.push_back(KeyCode(name));
            sc.input.push_back(std::move(ev));
        }
    }
    if (j.contains("receive")) {
        for (const json& r : ListOf(j["receive"], "receive")) {
            if (!r.is_object() || !r.contains("tick") || !r.contains("text") || !r["text"].is_string())
                Fail("each of \"receive\" must be {\"tick\": t, \"text\": \"...\"}");
            // One message per tick: a later entry for the same tick replaces the earlier one.
            sc.receive[IntIn(r["tick"], "receive tick", 1, kMaxTicks)] = r["text"].get<std::string>();
        }
    }
    if (j.contains("dump"))
        for (const json& t : ListOf(j["dump"], "dump")) sc.dump.push_back(IntIn(t, "dump", 1, kMaxTicks));
    // The run normally goes to the last dump, in whatever order they are listed: 5, 120, 60 gives
    // 120 ticks. An explicit "ticks" wins even when it is lower, and dumps beyond it are then not
    // reached.
    sc.ticks = sc.dump.empty() ? 0 : *std::max_element(sc.dump.begin(), sc.dump.end());
    if (j.contains("ticks")) sc.ticks = IntIn(j["ticks"], "ticks", 0, kMaxTicks);
    return sc;
}

namespace {

ojson Piece(const PieceRecord& p) {
    ojson o;
    o["Kind"] = p.Kind;
    o["CellX"] = {p.CellX[0], p.CellX[1], p.CellX[2], p.CellX[3]};
    o["CellY"] = {p.CellY[0], p.CellY[1], p.CellY[2], p.CellY[3]};
    o["Orientation"] = p.Orientation;
    return o;
}

// One character per cell keeps each row 32 wide. Tile 7 gives '7', 10 gives 'a' and 35 gives 'z';
// higher tiles all share 'z'.
char TileChar(const Cell& c) {
    if (!c.Filled) return '.';
    if (c.Tile < 10) return static_cast<char>('0' + c.Tile);
    return static_cast<char>('a' + std::min(c.Tile - 10, 25));
}

}  // namespace

ojson DumpLine(int tick, const State& st, const std::optional<std::string>& sent) {
    const GameState& g = st.game;
    const BattleState& b = st.battle;
    ojson o;
    o["tick"] = tick;
    o["TickCount"] = st.frame.TickCount;
    o["ScreenState"] = Name(st.frame.ScreenState);
    o["GamePhase"] = Name(g.GamePhase);
    o["Score"] = g.Score;
    o["Level"] = g.Level;
    o["Lines"] = g.Lines;
    o["ClearKind"] = Name(g.ClearKind);
    o["ClearCounts"] = g.ClearCounts;
    o["Direction"] = g.Direction;
    o["ActivePiece"] = Piece(g.ActivePiece);
    o["NextPiece"] = Piece(g.NextPiece);
    o["Queue"] = {g.Queue1, g.Queue2, g.Queue3};
    o["OutSlot"] = b.OutSlot;
    // The key is there even when nothing was sent, as null, so the lines keep the same set of
    // fields.
    o["Sent"] = sent ? ojson(*sent) : ojson(nullptr);
    o["FallTimer"] = g.FallTimer;
    o["PhaseStep"] = g.PhaseStep;
    o["PhaseValue"] = g.PhaseValue;
    o["BannerTimer"] = g.BannerTimer;
    o["GameOverStep"] = g.GameOverStep;
    o["EndTimer"] = g.EndTimer;
    o["DeferredAttack"] = b.DeferredAttack;
    o["BattleWon"] = b.BattleWon;
    o["Wins"] = b.Wins;
    o["Losses"] = b.Losses;
    o["OppHeights"] = {b.OppHeightTop, b.OppHeightBottom, b.OppHeightLeft, b.OppHeightRight};
    ojson field = ojson::array();
    // Field is indexed column first, so y runs outside to build rows of text: Field[3][5] becomes
    // character 3 of row 5.
    for (int y = 0; y < 32; ++y) {
        std::string row(32, '.');
        for (int x = 0; x < 32; ++x) row[x] = TileChar(g.Field[x][y]);
        field.push_back(row);
    }
    o["Field"] = field;
    return o;
}

namespace {

// The game form's set-up defaults, without reading any file.
void SimForm(State& st) {
    vx::FormDefaults(st);
    st.frame.ProgramDir = ".";
    // The single set sits at index 1. SimHooks::LoadGfxSet reports success for any set, so the
    // name needs no files behind it.
    st.frame.GfxSetCount = 1;
    st.frame.GfxSetNames[1] = "sim";
}

}  // namespace

void RunScenario(const Scenario& sc, std::ostream& out) {
    State st;
    Rng rng(sc.seed);
    AudioOps audio;
    Ui ui;
    Services svc{&rng, &audio, nullptr, &ui};
    // The hooks keep a reference to `st` and a pointer to `svc`, so both must live as long as the
    // run.
    SimHooks hooks(st);
    hooks.svc = &svc;
    hooks.receive = sc.receive;

    SimForm(st);
    GameState& g = st.game;
    g.Mode = static_cast<uint8_t>(sc.mode);
    g.StartLevel = sc.level;
    g.High = sc.high;
    st.frame.BattleActive = sc.battle ? 1 : 0;
    st.frame.IsHost = 1;
    if (sc.battle) {
        // The host's sequence: the scripted kinds first, then the generator's.
        st.battle.SequenceIndex = 1;
        // Slots count from 1, the scripted list from 0. With three scripted kinds, slots 1 to 3
        // take them and 4 to 1000 draw from the generator. The length of the list therefore also
        // decides how far the generator has advanced before the game starts.
        for (int i = 1; i <= 1000; ++i)
            st.battle.PieceSequence[i] = static_cast<int8_t>(
                i <= static_cast<int>(sc.pieces.size()) ? sc.pieces[i - 1] : 1 + rng.Random(7));
    } else {
        g.DealtKinds = sc.pieces;
    }

    // What the options screen does when the fade-out after START ends.
    g.Level = sc.battle ? 0 : sc.level;
    st.frame.ScreenState = screen::None;
    Initgame(st, svc, hooks);

    // Applied after Initgame so that the scenario has the last word. An empty list leaves the
    // holes as set-up made them.
    if (sc.holes.size() == 4)
        for (int side = 1; side <= 4; ++side) st.battle.GarbageHoles[side] = static_cast<uint8_t>(sc.holes[side - 1]);
    for (const FieldCell& c : sc.cells) g.Field[c.x][c.y] = Cell{1, static_cast<uint8_t>(c.tile)};
    // Copied once the cells are in place, so that the backup starts out equal to the field.
    g.FieldBackup = g.Field;
    // Exchange takes the message for the tick after its own, so the one for tick 1 has to be taken
    // before the loop.
    hooks.InjectReceived(1);

    const std::set<int> dumps(sc.dump.begin(), sc.dump.end());
    // Kept across ticks: a key stays down until an "up" event clears it.
    TickInput in;
    for (int t = 1; t <= sc.ticks; ++t) {
        for (const KeyEvent& e : sc.input)
            if (e.tick == t)
                for (uint16_t code : e.codes) in.Snap.Keys[code & 0xFF] = e.down ? 0x80 : 0;

        // Set before the frame runs, because Exchange works out the next message from it. Clearing
        // `sent` keeps a tick without an exchange from showing the previous tick's text.
        hooks.tick = t;
        hooks.sent.reset();
        PowerTimerProcess(st, svc, hooks, in);

        // Leaving the game screen ends the run, and that tick gets a line even if not asked for:
        // with a dump at 100 and the game left at 60, the last line is for 60.
        const bool left = st.frame.ScreenState != screen::Maingame;
        if (dumps.count(t) || left) out << DumpLine(t, st, hooks.sent).dump() << '\n';
        if (left) break;
    }
}

}  // namespace vx::sim
