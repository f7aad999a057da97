#!/usr/bin/env python3
"""Turns the battles of scripts/balance into docs/difficulty.md and docs/difficulty.png."""
import glob
import json
import os
import subprocess
import sys

STRATEGIES = ["beginner", "careful", "best"]
COLOURS = {"beginner": "#2e7d32", "careful": "#1565c0", "best": "#c62828"}


def read_battles(work):
    battles = {}
    for path in glob.glob(os.path.join(work, "battle-*.json")):
        _, level, strategy, seed = os.path.basename(path)[:-5].split("-")
        with open(path) as f:
            text = f.read().strip()
        report = json.loads(text) if text else {"result": "error"}
        battles.setdefault((int(level), strategy), []).append(report)
    return battles


def read_journey(work, strategy):
    path = os.path.join(work, f"journey-{strategy}.jsonl")
    lines = []
    if os.path.exists(path):
        with open(path) as f:
            lines = [json.loads(line) for line in f if line.startswith("{")]  # log lines come first
    battles = [l for l in lines if "attempt" in l]
    won = [l["level"] for l in battles if l["result"] == "victory"]
    lost = [l for l in battles if l["result"] != "victory"]
    return {"reached": max(won) if won else 0, "battles": len(battles), "defeats": len(lost),
            "stopped": next((l["level"] for l in lines if l.get("result") == "locked"), None)}


def win_rate(reports):
    return sum(r["result"] == "victory" for r in reports) / len(reports) if reports else 0.0


def chart(rates, first, last, path):
    width, height, left, right, top, bottom = 1000, 480, 70, 170, 40, 60
    plot_w, plot_h = width - left - right, height - top - bottom
    x = lambda level: left + (level - first) * plot_w / max(1, last - first)
    y = lambda rate: top + (1.0 - rate) * plot_h
    draw = ["-stroke", "#dddddd", "-strokewidth", "1"]
    for i in range(0, 11, 2):
        draw += ["-draw", f"line {left},{y(i / 10):.1f} {left + plot_w},{y(i / 10):.1f}"]
    for level in range(first, last + 1):
        if level % 5 == 0 or level == first:
            draw += ["-draw", f"line {x(level):.1f},{top} {x(level):.1f},{top + plot_h}"]
    draw += ["-stroke", "black", "-fill", "none", "-draw", f"rectangle {left},{top} {left + plot_w},{top + plot_h}"]
    for strategy in STRATEGIES:
        # Segment by segment: a polyline would be closed back to its first point.
        draw += ["-stroke", COLOURS[strategy], "-strokewidth", "2.5", "-fill", "none"]
        for level in range(first, last):
            a, b = rates[strategy][level], rates[strategy][level + 1]
            draw += ["-draw", f"line {x(level):.1f},{y(a):.1f} {x(level + 1):.1f},{y(b):.1f}"]
    draw += ["-stroke", "none", "-fill", "black", "-pointsize", "14"]
    for i in range(0, 11, 2):
        draw += ["-draw", f"text {left - 44},{y(i / 10) + 5:.1f} '{i * 10}%'"]
    for level in range(first, last + 1):
        if level % 5 == 0 or level == first:
            draw += ["-draw", f"text {x(level) - 8:.1f},{top + plot_h + 20} '{level}'"]
    draw += ["-pointsize", "16", "-draw", f"text {left + plot_w / 2 - 20:.0f},{height - 12} 'Level'",
             "-draw", f"text {left},{top - 14} 'Win rate per level'"]
    for i, strategy in enumerate(STRATEGIES):
        ly = top + 20 + i * 28
        draw += ["-stroke", COLOURS[strategy], "-strokewidth", "3", "-draw",
                 f"line {left + plot_w + 16},{ly} {left + plot_w + 46},{ly}",
                 "-stroke", "none", "-fill", "black", "-draw", f"text {left + plot_w + 54},{ly + 5} '{strategy}'"]
    subprocess.run(["/usr/bin/convert", "-size", f"{width}x{height}", "xc:white", "-font", "DejaVu-Sans", *draw, path],
                   check=True)


def main():
    work, out, seeds, first, last = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4]), int(sys.argv[5])
    battles = read_battles(work)
    rates = {s: {level: win_rate(battles.get((level, s), [])) for level in range(first, last + 1)} for s in STRATEGIES}
    chart(rates, first, last, os.path.join(out, "difficulty.png"))
    journeys = {s: read_journey(work, s) for s in STRATEGIES}

    lines = ["# Difficulty", "",
             "Made by `scripts/balance`: do not edit by hand. Each level is played by the three built-in",
             "players (`--strategy beginner|careful|best`) over " + f"{seeds} seeds. A player arriving at level L",
             "brings the gems of L-1 won battles to the shop on the start panel (the beginner never shops).",
             "A battle counts as won when the end panel says so; lost and given-up battles count as not won.", "",
             "![Win rate per level and strategy](difficulty.png)", "",
             "## Campaign runs from level 1", "",
             "One run per player (seed 1) through level select, three battles at most per level:", "",
             "| player | last level won in a row | battles | defeats |", "|---|---|---|---|"]
    for s in STRATEGIES:
        j = journeys[s]
        lines.append(f"| {s} | {j['reached']} | {j['battles']} | {j['defeats']} |")
    lines += ["", "## Win rate per level", "",
              "Wins out of battles; then the median battle time in seconds and the median kills.", "",
              "| level | " + " | ".join(STRATEGIES) + " |", "|---|" + "---|" * len(STRATEGIES)]
    for level in range(first, last + 1):
        cells = []
        for s in STRATEGIES:
            reports = battles.get((level, s), [])
            wins = sum(r["result"] == "victory" for r in reports)
            times = sorted(r.get("battleTime", 0) for r in reports)
            kills = sorted(r.get("kills", 0) for r in reports)
            mid = len(reports) // 2
            cells.append(f"{wins}/{len(reports)} ({times[mid]:.0f} s, {kills[mid]} kills)" if reports else "-")
        lines.append(f"| {level} | " + " | ".join(cells) + " |")
    with open(os.path.join(out, "difficulty.md"), "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
