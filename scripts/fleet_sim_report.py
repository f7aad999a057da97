#!/usr/bin/env python3
"""What scripts/fleet-sim's players saw around the moment a host was killed.

usage: fleet_sim_report.py PLAYERS.jsonl KILL_MS

A player counts as on the killed host when its connection ended within 10 s
after the kill; the others were elsewhere. For each group: how many were in a
match at the kill, how soon the killed host's players were told (their
connection ended) and were back in a match, and whether the others' matches
went on (no disconnection, no stall of the opponent's calls over 0.5 s across
the kill)."""
import json
import statistics
import sys

WINDOW_MS = 10_000


def in_match_at(events, at):
    state = False
    for e in events:
        if e["at"] > at:
            break
        if e["what"] == "match":
            state = True
        elif e["what"] in ("disconnected", "opponent left", "joined"):
            state = e["what"] == "joined" and state
    return state


def describe(values):
    if not values:
        return "none"
    values = sorted(values)
    return (f"{len(values)}: median {statistics.median(values) / 1000:.2f} s, "
            f"max {values[-1] / 1000:.2f} s")


def main():
    path, kill = sys.argv[1], int(sys.argv[2])
    players = [json.loads(line) for line in open(path)]
    killed, elsewhere = [], []
    for p in players:
        ev = p["events"]
        lost = [e for e in ev if e["what"] == "disconnected" and kill <= e["at"] <= kill + WINDOW_MS]
        (killed if lost else elsewhere).append((p, ev, lost[0] if lost else None))

    told, back, never_back = [], [], 0
    for _, ev, lost in killed:
        told.append(lost["at"] - kill)
        again = [e for e in ev if e["what"] == "match" and e["at"] > lost["at"]]
        if again:
            back.append(again[0]["at"] - kill)
        else:
            never_back += 1

    stalled, cut, in_match = 0, 0, 0
    for _, ev, _ in elsewhere:
        if not in_match_at(ev, kill):
            continue
        in_match += 1
        if any(e["what"] == "disconnected" and e["at"] > kill for e in ev):
            cut += 1
        if any(e["what"] == "stall" and int(e["detail"]) <= kill + WINDOW_MS and e["at"] >= kill for e in ev):
            stalled += 1

    print(f"fleet-sim report: {len(players)} players")
    print(f"  on the killed host: {len(killed)} "
          f"({sum(1 for _, ev, _ in killed if in_match_at(ev, kill))} in a match at the kill)")
    print(f"    told (connection lost) after the kill: {describe(told)}; within 3 s: "
          f"{sum(1 for t in told if t <= 3000)} of {len(told)}")
    print(f"    back in a match on another server: {describe(back)}; not back by the end: {never_back}")
    print(f"  elsewhere: {len(elsewhere)} ({in_match} in a match at the kill)")
    print(f"    of those, disconnected since: {cut}; opponent's calls stalled over 0.5 s "
          f"within 10 s of the kill: {stalled}")


if __name__ == "__main__":
    main()
