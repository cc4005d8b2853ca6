// vendrix-bot: a computer player. It runs the real game form, rules and
// battle connection headless (no window, no sound) and presses the keys
// itself, as a person with a quick hand would.
//
//   vendrix-bot --join NAME [--position N] [--level 1|2|3|4] [--games N] [--speed F]
//   vendrix-bot --host [--position N] [--mode a|c] [--level L] [--games N] [--speed F]
//   vendrix-bot --solo --mode a|b|c [--level L] [--start-level N] [--games N] [--seed S]
//   vendrix-bot --local --mode a|c [--level L] [--against L] [--games N] [--seed S]
//
// Battles print "game K: win|loss lines L score S" per game, solo runs
// "game K: lines L score S" and a summary line. Status 0 when done, 1 on a
// connection error (reason on stderr), 2 on bad arguments.
#include "runner.h"

int main(int argc, char** argv) {
    vx::botprog::Options o;
    if (const int status = vx::botprog::Parse(argc, argv, o); status >= 0) return status;
    vx::botprog::CatchStopSignals();
    using Role = vx::botprog::Options::Role;
    if (o.role == Role::Solo) return vx::botprog::RunSolo(o);
    return o.role == Role::Local ? vx::botprog::RunLocalBattle(o) : vx::botprog::RunBattle(o);
}
