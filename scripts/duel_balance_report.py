#!/usr/bin/env python3
"""Turns the duels of scripts/balance --duel into docs/duel-difficulty.md."""
import glob
import json
import os
import sys

# Wins of the first level over the second out of the seeds, in each role order, that the levels are set to.
TARGETS = {("hard", "normal"): (">=", 14), ("normal", "easy"): (">=", 14),
           ("beginner", "easy"): (">=", 14), ("beginner", "hard"): ("<=", 2)}


def read_duels(work):
    """(master level, client level) -> list of (master line, client line)."""
    duels = {}
    for path in glob.glob(os.path.join(work, "duel-*.jsonl")):
        _, master, client, _seed = os.path.basename(path)[:-6].split("-")
        with open(path) as f:
            lines = [json.loads(line) for line in f if line.startswith("{")]
        sides = {line["role"]: line for line in lines}
        duels.setdefault((master, client), []).append((sides.get("master"), sides.get("client")))
    return duels


def wins(side_lines):
    return sum(1 for line in side_lines if line and line["result"] == "victory")


def median_minutes(duels):
    times = sorted(m["duration"] for m, _ in duels if m)
    return times[len(times) // 2] / 60.0 if times else 0.0


def main():
    work, out, seeds, jobs, wall = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4]), int(sys.argv[5])
    pairs = [tuple(p.split(",")) for p in sys.argv[6:]]
    duels = read_duels(work)
    lines = ["# Duel difficulty", "",
             "Made by `scripts/balance --duel`: do not edit by hand. Each pair of built-in duel players",
             "(`--bot-levels A,B` of `--duel-local`) plays " + f"{seeds} seeds in each role order, A as the master",
             "and then A as the client. `beginner` is a newcomer's play: only the cheapest unit, on its own",
             "half, whenever it can pay, no bomb, no orders. A duel still going after 20 minutes of battle is",
             "won by neither.", "",
             "| A | B | A wins as master | A wins as client | B wins | unfinished | median battle | target (each order) |",
             "|---|---|---|---|---|---|---|---|"]
    for a, b in pairs:
        as_master = duels.get((a, b), [])
        as_client = duels.get((b, a), [])
        a_master = wins(m for m, _ in as_master)
        a_client = wins(c for _, c in as_client)
        b_wins = wins(c for _, c in as_master) + wins(m for m, _ in as_client)
        played = len(as_master) + len(as_client)
        unfinished = played - a_master - a_client - b_wins
        target = TARGETS.get((a, b))
        if target:
            op, n = target
            held = all((w >= n) if op == ">=" else (w <= n) for w in (a_master, a_client))
            verdict = f"{op} {n} of {seeds}: {'held' if held else 'missed'}"
        else:
            verdict = "-"
        lines.append(f"| {a} | {b} | {a_master}/{len(as_master)} | {a_client}/{len(as_client)} | {b_wins}/{played} "
                     f"| {unfinished} | {median_minutes(as_master + as_client):.1f} min | {verdict} |")
    lines += ["", f"{len(pairs) * seeds * 2} duels took {wall} s of wall time at {jobs} at a time."]
    with open(os.path.join(out, "duel-difficulty.md"), "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
