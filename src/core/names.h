// The game's own vocabulary of screens, phases and clear kinds. They stay
// strings (other parts compare them and they travel in messages), but every
// use goes through these constants so that a typo is a compile error.
#pragma once

namespace vx {

namespace screen {
inline constexpr const char* Nothing = "nothing";
inline constexpr const char* None = "none";
inline constexpr const char* Titel = "titel";
inline constexpr const char* Options = "options";
inline constexpr const char* Maingame = "maingame";
inline constexpr const char* Hiscore = "hiscore";
inline constexpr const char* Rocketlaunch = "rocketlaunch";
inline constexpr const char* Modebend = "modebend";
}  // namespace screen

namespace phase {
inline constexpr const char* Start = "start";
inline constexpr const char* Start2 = "start2";
inline constexpr const char* Move = "move";
inline constexpr const char* Pause = "pause";
inline constexpr const char* Bustaline = "bustaline";
inline constexpr const char* Wrongline = "wrongline";
inline constexpr const char* Blockweg = "blockweg";
inline constexpr const char* Afterlinecrash = "afterlinecrash";
inline constexpr const char* Gameover = "gameover";
inline constexpr const char* Gameover2 = "gameover2";
inline constexpr const char* Ende = "ende";
inline constexpr const char* Ende2 = "ende2";
}  // namespace phase

namespace clear {
inline constexpr const char* Single = "single";
inline constexpr const char* Double = "double";
inline constexpr const char* Triple = "triple";
inline constexpr const char* Fourer = "fourer";
inline constexpr const char* Qdouble = "qdouble";
inline constexpr const char* Qtriple = "qtriple";
inline constexpr const char* Vendrix = "vendrix";
inline constexpr const char* Qm = "qm";
// The order of ClearCounts and of the banners in config.txt.
inline constexpr const char* Kinds[8] = {Single, Double, Triple, Fourer, Qdouble, Qtriple, Vendrix, Qm};
}  // namespace clear

// Sound effect slots, in the order they are loaded.
namespace sfx {
enum Slot {
    Down, Gameover, Hit, Levelup, Line, Menu1, Menu2, Pause, Qm, Vendrix,
    Start, Fourer, Turnleft, Turnright, Wrong, Multi, Bmode, Gameover2, Ouh, Duese,
    Count
};
inline constexpr const char* Files[Count] = {
    "/sound/down.wav",     "/sound/gameover.wav", "/sound/hit.wav",      "/sound/levelup.wav",
    "/sound/line.wav",     "/sound/menu1.wav",    "/sound/menu2.wav",    "/sound/pause.wav",
    "/sound/qm.wav",       "/sound/vendrix.wav",  "/sound/start.wav",    "/sound/fourer.wav",
    "/sound/turnleft.wav", "/sound/turnright.wav", "/sound/wrong.wav",   "/sound/multi.wav",
    "/sound/bmode.wav",    "/sound/gameover2.wav", "/sound/ouh.wav",     "/sound/duese.wav",
};
}  // namespace sfx

}  // namespace vx
