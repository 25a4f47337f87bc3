#!/usr/bin/env python3
"""The program as a process, headless, plays a custom single-player match of
the harbor from its options ("map harbor", "bots 2": two bots a side, the
local player watching) to its end, at the fixed step and time scale that the
user's console file sets through the player view's console ("Time.FixedStep
4", "Time.Scale"): far faster than real time, with the events of the same
match at scale 1 (the streams that "events" writes are compared line by
line: the run at scale 1 is cut short by its frame count, and its stream is
the start of the fast run's).

usage: check_custom_match.py <tvn> <data folder> <scratch folder>
"""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tvn_process import Run, Scratch, make_data  # noqa: E402

FAILURES = []

# The step of both runs: 4 steps a second of game time.
STEP_RATE = 4
# The fast run's scale: a thousand steps a frame, as fast as the machine
# allows (the frame limiter's quarter second is far shorter than a frame).
FAST_SCALE = 1000
# The fast run's frames: the match to its end needs four (its loading's
# frames do not count, see below).
FAST_FRAMES = 10
# The run at scale 1 plays a step a frame: long enough for both teams' first
# units to be dropped (after 30 s, 120 steps). The frames in which the match
# loads do not count towards "-frames", so the run plays the same steps
# however long the machine takes to load it: two frames before the loading,
# then 128 steps.
SLOW_FRAMES = 130


def check(condition, what, run=None):
    if not condition:
        FAILURES.append(what + ("\n" + run.describe() if run else ""))
    return condition


def play(program, folder, scratch_root, name, scale, frames):
    """One run: its console file, the run, its event lines and wall time."""
    scratch = Scratch(os.path.join(scratch_root, name))
    os.makedirs(scratch.user_folder())
    with open(os.path.join(scratch.user_folder(), "tvnautoexec.txt"), "w") as out:
        out.write("; the match's clock\nTime.FixedStep %d\n   // and its speed\nTime.Scale %d\n" % (STEP_RATE, scale))
    events = os.path.join(scratch.root, "events.txt")
    started = time.monotonic()
    run = Run(program, ["-keepworkdir", "-debug", "-headless", "-console", "-map", "harbor", "-bots", "2",
                        "-events", events, "-frames", str(frames)], folder, scratch.env(), timeout=300)
    seconds = time.monotonic() - started
    lines = []
    if os.path.exists(events):
        with open(events) as stream:
            lines = stream.read().splitlines()
    return run, lines, seconds


def steps_of(lines):
    """The game steps a stream covers: the spectator hears a line-of-sight
    update every second step."""
    return 2 * sum(1 for line in lines if "] UpdateLOS(" in line)


def main():
    program, data, scratch_root = sys.argv[1:4]
    os.makedirs(scratch_root, exist_ok=True)
    folder = make_data(data, os.path.join(scratch_root, "data"))

    fast, fast_lines, fast_seconds = play(program, folder, scratch_root, "fast", FAST_SCALE, FAST_FRAMES)
    if check(fast.status == 0, "fast run: exit status %s" % fast.status, fast):
        for line in ("custom match: 2 bots a side, the local player watching",
                     "ExecCommand: Time.FixedStep 4", "ExecCommand: Time.Scale 1000"):
            check(line in fast.log, "fast run: no log line %r" % line, fast)
        wins = [line for line in fast_lines if "] TeamWins(" in line]
        check(len(wins) == 1, "fast run: the match did not end with a winner (%d TeamWins lines)" % len(wins), fast)
        end = fast_lines.index(wins[0]) if wins else len(fast_lines)
        match_seconds = steps_of(fast_lines[:end]) / STEP_RATE
        check(match_seconds > 4 * fast_seconds,
              "fast run: %.0f s of match in %.0f s of wall time" % (match_seconds, fast_seconds), fast)
        print("fast run: %.0f s of the match to its end, the run %.1f s of wall time" % (match_seconds, fast_seconds))

    slow, slow_lines, _ = play(program, folder, scratch_root, "slow", 1, SLOW_FRAMES)
    if check(slow.status == 0, "run at scale 1: exit status %s" % slow.status, slow):
        check("ExecCommand: Time.Scale 1" in slow.log, "run at scale 1: no time scale line", slow)
        check(any("] UnitCreate(" in line for line in slow_lines),
              "run at scale 1: no unit was dropped in %d steps" % steps_of(slow_lines), slow)
        check(len(slow_lines) < len(fast_lines), "run at scale 1: not shorter than the fast run")
        for index, line in enumerate(slow_lines):
            other = fast_lines[index] if index < len(fast_lines) else "<none>"
            if not check(line == other, "line %d differs: at scale 1 %r, fast %r" % (index + 1, line, other)):
                break

    for failure in FAILURES:
        print("FAILED: " + failure + "\n")
    if FAILURES:
        return 1
    print("the custom match played to its end fast; its first %d steps were the same at scale 1"
          % steps_of(slow_lines))
    return 0


if __name__ == "__main__":
    sys.exit(main())
