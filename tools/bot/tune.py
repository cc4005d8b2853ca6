#!/usr/bin/env python3
"""Tunes the computer player's evaluation weights by simulation.

A cross-entropy search: each round draws a population of weight vectors
around the current mean, plays seeded headless one-player games with each
(vendrix-bot --solo --weights ...), keeps the best quarter and moves the
mean and spread to them. Games are given up at --cap lines so a round
takes a bounded time; the score of a vector is its mean line count.

  tools/bot/tune.py --bot build/game/vendrix-bot --data build/game --mode a --start W0,W1,...
"""
import argparse
import concurrent.futures
import random
import re
import statistics
import subprocess


def play(bot, data, mode, weights, seed, games, cap, level):
    args = [bot, "--solo", "--data", data, "--mode", mode, "--level", str(level), "--games", str(games),
            "--seed", str(seed), "--quit-at-lines", str(cap), "--weights", ",".join(f"{w:.4g}" for w in weights)]
    out = subprocess.run(args, capture_output=True, text=True, check=True).stdout
    return [int(m.group(1)) for m in re.finditer(r"^game \d+: lines (\d+)", out, re.M)]


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--bot", required=True)
    p.add_argument("--data", required=True, help="the game folder")
    p.add_argument("--mode", required=True, choices="abc")
    p.add_argument("--start", required=True, help="comma-separated starting weights")
    p.add_argument("--rounds", type=int, default=6)
    p.add_argument("--population", type=int, default=16)
    p.add_argument("--games", type=int, default=4)
    p.add_argument("--cap", type=int, default=150)
    p.add_argument("--level", type=int, default=3)
    p.add_argument("--jobs", type=int, default=4)
    p.add_argument("--seed", type=int, default=1)
    a = p.parse_args()

    rng = random.Random(a.seed)
    mean = [float(x) for x in a.start.split(",")]
    spread = [max(0.3, abs(m) * 0.5) for m in mean]
    elite_n = max(2, a.population // 4)
    best = (None, -1.0)
    with concurrent.futures.ThreadPoolExecutor(a.jobs) as pool:
        for r in range(a.rounds):
            pop = [mean] + [[rng.gauss(m, s) for m, s in zip(mean, spread)] for _ in range(a.population - 1)]
            # The same games for every candidate of a round, new ones each round.
            seed = 1000 * (r + 1) + a.seed
            scores = list(pool.map(lambda w: statistics.mean(play(a.bot, a.data, a.mode, w, seed, a.games, a.cap, a.level)), pop))
            ranked = sorted(zip(scores, pop), key=lambda t: -t[0])
            elite = [w for _, w in ranked[:elite_n]]
            mean = [statistics.mean(col) for col in zip(*elite)]
            spread = [max(0.05, statistics.pstdev(col)) for col in zip(*elite)]
            if ranked[0][0] > best[1]:
                best = (ranked[0][1], ranked[0][0])
            print(f"round {r + 1}: best {ranked[0][0]:.1f} mean-of-round {statistics.mean(scores):.1f} "
                  f"elite {statistics.mean(s for s, _ in ranked[:elite_n]):.1f}", flush=True)
            print("  mean " + ",".join(f"{w:.3g}" for w in mean), flush=True)
    print("best " + ",".join(f"{w:.3g}" for w in best[0]) + f" ({best[1]:.1f} lines)")
    print("final mean " + ",".join(f"{w:.3g}" for w in mean))


if __name__ == "__main__":
    main()
