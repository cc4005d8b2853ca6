#!/usr/bin/env python3
"""Plays computer-against-computer battles over loopback and counts the wins.

Each battle is a pair of vendrix-bot programs: a host (--host-level, with
--battle-weights when given) and a joiner (--join-level), seeded S and S + 1,
playing --games games at --speed; or with --local one program that plays
both sides tick for tick, as fast as they run, which no load on the
computer can tilt. Battles run --jobs at a time, each on a
port position of its own. A side that could not keep up with --speed
(its game fell behind the other's) is named: lower the speed or the jobs. Prints one line per battle and the host's wins
with their 95 % (Wilson) interval.

  tools/bot/battles.py --bot build/game/vendrix-bot --data build/game --mode c --seeds 8001-8010 --games 5
"""
import argparse
import concurrent.futures
import math
import os
import queue
import re
import subprocess
import time


def wilson(wins, n, z=1.96):
    if n == 0:
        return 0.0, 1.0
    p = wins / n
    d = 1 + z * z / n
    mid = (p + z * z / (2 * n)) / d
    half = z * math.sqrt(p * (1 - p) / n + z * z / (4 * n * n)) / d
    return mid - half, mid + half


def local_battle(a, seed):
    args = [a.bot, "--local", "--mode", a.mode, "--level", str(a.host_level), "--against", str(a.join_level),
            "--seed", str(seed), "--games", str(a.games), "--data", a.data]
    if a.battle_weights:
        args += ["--battle-weights", a.battle_weights]
    if a.replays:
        args += ["--replays", f"{a.replays}/{seed}"]
    run = subprocess.run(args, capture_output=True, text=True)
    games = re.findall(r"^game \d+: (win|loss) lines (\d+) score \d+ against lines (\d+)", run.stdout, re.M)
    if len(games) != a.games:
        raise RuntimeError(f"seed {seed}: {len(games)} games\n{run.stderr}")
    return [(r == "win", int(n)) for r, n, _ in games], [int(t) for _, _, t in games], 0


def battle(a, seed, position):
    if a.local:
        return local_battle(a, seed)
    env = dict(os.environ, VENDRIX_PORT_BASE=str(a.port_base))
    common = ["--data", a.data, "--games", str(a.games), "--speed", str(a.speed), "--position", str(position),
              "--timeout", "900"]
    host = [a.bot, "--host", "--mode", a.mode, "--level", str(a.host_level), "--seed", str(seed)] + common
    if a.battle_weights:
        host += ["--battle-weights", a.battle_weights]
    if a.replays:
        host += ["--replays", f"{a.replays}/{seed}"]
    join = [a.bot, "--join", "localhost", "--level", str(a.join_level), "--seed", str(seed + 1)] + common
    for attempt in range(5):
        h = subprocess.Popen(host, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, env=env)
        time.sleep(0.3)
        if h.poll() is None:
            break
        # Someone else holds the port for now: wait and try again.
        time.sleep(2 + attempt)
    j = subprocess.Popen(join, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, env=env)
    while j.poll() is None and h.poll() is None:
        time.sleep(0.2)
    if h.poll() is not None and j.poll() is None:
        # The host is gone: the joiner would wait for it until its timeout.
        time.sleep(5)
        if j.poll() is None:
            j.kill()
    jout, jerr = j.communicate()
    out, err = h.communicate()
    games = re.findall(r"^game \d+: (win|loss) lines (\d+)", out, re.M)
    theirs = [int(m) for m in re.findall(r"^game \d+: (?:win|loss) lines (\d+)", jout, re.M)]
    if len(games) != a.games:
        raise RuntimeError(f"seed {seed}: {len(games)} games\n{err}{jerr}")
    lag = [float(m) for m in re.findall(r"fell behind --speed by ([0-9.]+) s of game time", err + jerr)]
    return [(r == "win", int(n)) for r, n in games], theirs, sum(lag)


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--bot", required=True)
    p.add_argument("--data", required=True, help="the game folder")
    p.add_argument("--mode", default="c", choices="ac")
    p.add_argument("--seeds", required=True, help="FIRST-LAST: one battle per seed")
    p.add_argument("--games", type=int, default=5)
    p.add_argument("--host-level", type=int, default=4)
    p.add_argument("--join-level", type=int, default=3)
    p.add_argument("--battle-weights", default="")
    p.add_argument("--speed", type=float, default=100)
    p.add_argument("--jobs", type=int, default=6)
    p.add_argument("--port-base", type=int, default=47300)
    p.add_argument("--first-position", type=int, default=1)
    p.add_argument("--replays", default="", help="keep the host's replays in DIR/SEED")
    p.add_argument("--local", action="store_true",
                   help="both sides in one program (vendrix-bot --local), tick for tick, as fast as they run")
    a = p.parse_args()
    first, last = (int(x) for x in a.seeds.split("-"))
    positions = queue.Queue()
    for k in range(a.jobs):
        positions.put(a.first_position + k)

    def run(seed):
        pos = positions.get()
        try:
            return seed, battle(a, seed, pos)
        finally:
            positions.put(pos)

    wins = total = 0
    with concurrent.futures.ThreadPoolExecutor(a.jobs) as pool:
        for seed, (games, theirs, lag) in pool.map(run, range(first, last + 1)):
            won = sum(w for w, _ in games)
            wins += won
            total += len(games)
            mine = " ".join(f"{'W' if w else 'l'}{n}" for w, n in games)
            late = f"  behind by {lag:.0f} s of game time" if lag else ""
            print(f"seed {seed}: {won}/{len(games)}  {mine}  (theirs {' '.join(map(str, theirs))}){late}", flush=True)
    lo, hi = wilson(wins, total)
    print(f"host won {wins} of {total} ({100 * wins / total:.1f} %), 95 % interval {100 * lo:.0f}-{100 * hi:.0f} %")


if __name__ == "__main__":
    main()
