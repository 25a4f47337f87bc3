#!/usr/bin/env python3
"""The producer's control room in a running program: tvn hosts the harbor
match of two bots a side headless with the producer's switch ("producer"),
the host watching (a producer without a monitor spectates all units at
once), writing the match's events ("events") and its log, at 320 x 240
and a fixed step of 20 a second at the producer's time scale 20 (a second
of the match a frame, 20 frames a second at most: about 600 frames).

The host's console file runs the producer's commands: the time scale
asked before and after it is set ("time scale: 1.00", then "setting time
scaler to 20.00."), the team filter's kinds 3 and -1 that change nothing,
the local statistics table and the automatic replay save.

Checked against the events file and the log:
- the commands' replies, and after the match only "Producer.TimeScale" left
  of the producer's commands;
- the camera array: 16 cells, the strategic map's camera, one camera per
  command point of the events file, the broadcast picture in the last cell
  (the counts are printed);
- every tactical aid the events file spawns is handed to the array in the
  events' order (type, team, target); each one with a name gets its camera
  in the frame of its spawn (the first camera update after it; the same aid
  handed in twice makes one) and loses it in the first frame more than 5 s
  after its end, or still has it when the match ended first; none for the
  artillery marker ("SPECIAL_ArtilleryMarker", which the demo set lacks);
- the twelve statistics lines logged at the match's end against a count
  over the events file: the kills of each side (its units destroyed by a
  unit of the other team that still stands), the tactical aids used (the
  types with a description) and the favourite of each side, and the
  perimeter points of the active command points each side owns; all twelve
  on the broadcast (a game runs here; on a joining client, check_join.py,
  eight);
- the replay saved at the match's end under the title line.

usage: check_producer_match.py <tvn> <data folder> <scratch folder>
"""
import os
import re
import shutil
import subprocess
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from tvn_process import Run, Scratch, make_data  # noqa: E402

STEP_RATE = 20
TIME_SCALE = 20
# Game seconds a frame.
FRAME = float(TIME_SCALE) / STEP_RATE
CONSOLE = ("Producer.TimeScale\nTime.FixedStep %d\nProducer.TimeScale %d\nProducer.SpectateTeam 3\n"
           "Producer.SpectateTeam -1\nProducer.LocalStats 1\nProducer.AutosaveReplay 1\n" % (STEP_RATE, TIME_SCALE))
OPTIONS = b"myGraphicsCardId 0:65541\r\nmyWidth 320\r\nmyHeight 240\r\nmyFullscreenFlag 0\r\n"
ARTILLERY_MARKER = zlib.adler32(b"SPECIAL_ArtilleryMarker")
# Times are logged to the millisecond.
SLACK = 0.002
FAILURES = []

AID = r"(\d+) '([^']*)' of team (-?\d+) at \((-?[0-9.]+), (-?[0-9.]+)\)"
HANDED_IN = re.compile(r"Producer camera array: tactical aid " + AID + r" handed in at ([0-9.]+) \(its aid ends at ([0-9.]+)\)")
NO_NAME = re.compile(r"Producer camera array: tactical aid (\d+) of team (-?\d+) has no name: no camera")
ADDED = re.compile(r"Producer camera array: tactical aid camera " + AID + r" added at ([0-9.]+) \(its aid ends at ([0-9.]+)\)")
REMOVED = re.compile(r"Producer camera array: tactical aid camera " + AID + r" removed at ([0-9.]+) \(its aid ended at ([0-9.]+)\)")
MARKER = re.compile(r"Producer camera array: no camera for the artillery marker " + AID)
ARRAY = re.compile(r"Producer camera array: (\d+) cameras in (\d+) x (\d+) cells, (\d+) strategic map camera, (\d+) stored "
                   r"position cameras, (\d+) command point cameras, the broadcast picture number (\d+)")
EVENT = re.compile(r"^\[slot \d+\] (\w+)\((.*)\)$")


def check(condition, what):
    if not condition:
        FAILURES.append(what)
    return condition


def events_of(path):
    """The events file's (name, arguments) in order; texts keep their quotes."""
    found = []
    with open(path, errors="replace") as source:
        for line in source:
            match = EVENT.match(line.rstrip("\n"))
            if match:
                found.append((match.group(1), [a.strip() for a in match.group(2).split(",")] if match.group(2) else []))
    return found


def support_weapons(data):
    """The demo set's support weapons in the database's order: (name hash,
    display name, description)."""
    with open(os.path.join(data, "supportweapons.zadiv"), errors="replace") as source:
        text = source.read()
    weapons = []
    blocks = re.split(r"^\s*SupportWeapon\s+(\w+)\s*$", text, flags=re.M)
    for name, body in zip(blocks[1::2], blocks[2::2]):
        gui = re.search(r'^\s*myGuiName\s+"([^"]*)"', body, re.M)
        description = re.search(r'^\s*myGuiDescription\s+"([^"]*)"', body, re.M)
        weapons.append((zlib.adler32(name.encode()), gui.group(1) if gui else "", description.group(1) if description else ""))
    return weapons


def spawns_of(events):
    """Every tactical aid spawned: (type id, team, x, z)."""
    spawns = []
    for name, args in events:
        if name in ("SupportThingSpawnedDelayed", "SupportThingSpawned"):
            spawns.append((int(args[0]), int(args[5]), float(args[1]), float(args[3])))
    return spawns


def aid_key(match):
    return (int(match.group(1)), int(match.group(3)), round(float(match.group(4)), 2), round(float(match.group(5)), 2))


def check_commands(log):
    for reply in ("Producer.TimeScale: time scale: 1.00", "Producer.TimeScale: setting time scaler to %d.00." % TIME_SCALE):
        check(reply in log, "the log lacks the producer's reply %r" % reply)
    check("Producer: spectating team" not in log, "Producer.SpectateTeam 3 or -1 changed the team")
    check("The producer screen is closed; its commands left: Producer.TimeScale\n" in log,
          "after the match the console keeps other producer commands than Producer.TimeScale")


def check_array(log, events):
    arrays = ARRAY.findall(log)
    if not check(len(arrays) == 1, "the camera array's cameras are logged %d times, not once" % len(arrays)):
        return
    cameras, columns, rows, maps, stored, points, broadcast = (int(v) for v in arrays[0])
    expected_points = sum(1 for name, _ in events if name == "AddCommandPoint")
    print("camera array: %d cameras in %d x %d cells: %d strategic map, %d stored positions, %d command points "
          "(the events file: %d), the broadcast picture number %d" % (cameras, columns, rows, maps, stored, points,
                                                                      expected_points, broadcast))
    check(columns * rows == 16, "the array has %d x %d cells, not 16" % (columns, rows))
    check(maps == 1, "%d strategic map cameras" % maps)
    check(points == expected_points and points > 0, "%d command point cameras for %d command points" % (points, expected_points))
    check(broadcast == columns * rows, "the broadcast picture is number %d of %d cells" % (broadcast, columns * rows))
    check(cameras == 2 + stored + points, "%d cameras for 2 + %d + %d" % (cameras, stored, points))


def check_aids(log, events, weapons, match_end):
    names = {weapon[0]: weapon[1] for weapon in weapons}
    spawns = spawns_of(events)
    lines = log.split("\n")
    handed = []
    for line in lines:
        found = HANDED_IN.search(line)
        if found:
            handed.append(("named",) + aid_key(found) + (float(found.group(6)), float(found.group(7))))
            continue
        found = NO_NAME.search(line)
        if found:
            handed.append(("nameless", int(found.group(1)), int(found.group(2))))
    check(len(spawns) > 0, "the events file spawns no tactical aid")
    check(len(handed) == len(spawns), "%d tactical aids handed to the array for %d spawns" % (len(handed), len(spawns)))
    for spawn, entry in zip(spawns, handed):
        key = (spawn[0], spawn[1], round(spawn[2], 2), round(spawn[3], 2))
        if entry[0] == "nameless":
            check(entry[1:] == key[:2] and not names.get(spawn[0]), "the spawn %r was handed in as %r" % (key, entry))
        else:
            check(entry[1:5] == key and names.get(spawn[0]), "the spawn %r was handed in as %r" % (key, entry[1:5]))
    added = [(aid_key(m), float(m.group(6)), float(m.group(7))) for m in (ADDED.search(l) for l in lines) if m]
    removed = [(aid_key(m), float(m.group(6)), float(m.group(7))) for m in (REMOVED.search(l) for l in lines) if m]
    markers = [aid_key(m) for m in (MARKER.search(l) for l in lines) if m]
    # The array's cameras by the rule: one per aid handed in, unless one
    # showing the same aid (its end within 0.5 s) is still there.
    shown = []
    expected = []
    for entry in handed:
        if entry[0] != "named":
            continue
        key, time, end = entry[1:5], entry[5], entry[6]
        if key[0] == ARTILLERY_MARKER:
            check(key in markers, "the artillery marker %r was not refused" % (key,))
            continue
        shown = [s for s in shown if not s[2] < time - 5.0 - SLACK]
        if any(s[0] == key and abs(s[1] - end) <= 0.5 + SLACK for s in shown):
            continue
        shown.append((key, end, end))
        expected.append((key, time, end))
    check(len(added) == len(expected), "%d tactical aid cameras added for %d aids" % (len(added), len(expected)))
    for (key, time, end), camera in zip(expected, added):
        check(camera[0] == key and abs(camera[2] - end) <= SLACK, "the camera %r added for the aid %r" % (camera, key))
        check(time - SLACK <= camera[1] < time + FRAME - SLACK,
              "the aid %r handed in at %.3f got its camera at %.3f, not in that frame" % (key, time, camera[1]))
    check(not any(camera[0][0] == ARTILLERY_MARKER for camera in added), "a camera for the artillery marker")
    for key, time, end in expected:
        gone = [r for r in removed if r[0] == key and abs(r[2] - end) <= SLACK]
        if not gone:
            check(end + 5.0 + FRAME > match_end, "the aid %r ending at %.3f kept its camera" % (key, end))
            continue
        at = gone[0][1]
        # Removed once its end lies more than 5 s back (not at 5 s).
        check(at - 5.0 - end > SLACK / 4 and at - FRAME <= end + 5.0 + SLACK,
              "the aid %r ending at %.3f lost its camera at %.3f, not in the first frame past %.3f" % (key, end, at, end + 5.0))
    print("tactical aids: %d spawned, %d cameras added, %d removed 5 s after their end" % (len(spawns), len(added), len(removed)))


def expected_statistics(events, weapons):
    """The lines a count over the events file gives: {label: (left, right)}."""
    teams = {}
    left, right = 1, 2
    kills = [0, 0]
    for name, args in events:
        if name == "UnitCreate":
            teams[int(args[3])] = int(args[2])
        elif name == "UnitSetTeam":
            teams[int(args[0])] = int(args[1])
        elif name == "UnitDestroy":
            victim, killer = int(args[0]), int(args[1])
            victim_team, killer_team = teams.get(victim), teams.get(killer)
            if victim_team is not None and killer_team not in (None, 0, victim_team) and victim_team in (left, right):
                kills[0 if victim_team == left else 1] += 1
            teams.pop(victim, None)
    index = {weapon[0]: i for i, weapon in enumerate(weapons)}
    uses = [[0] * len(weapons) for _ in range(2)]
    for kind, team, _, _ in spawns_of(events):
        if team in (left, right) and kind in index and weapons[index[kind]][2]:
            uses[0 if team == left else 1][index[kind]] += 1
    favourites = []
    for row in uses:
        best, count, unique = -1, 0, True
        for i, value in enumerate(row):
            if value > count:
                best, count, unique = i, value, True
            elif value == count and value > 0:
                unique = False
        favourites.append("" if best < 0 else "%d: %s%s" % (count, "" if unique else "+", weapons[best][1]))
    owners, active, perimeter = {}, {}, {}
    for name, args in events:
        if name == "AddCommandPoint":
            owners[int(args[0])] = int(args[5])
        elif name == "SetCommandPointOwner":
            owners[int(args[0])] = int(args[1])
        elif name == "SetCommandPointActive":
            active[int(args[0])] = args[1] == "true"
        elif name == "AddPerimeterPoint":
            perimeter[int(args[1])] = perimeter.get(int(args[1]), 0) + 1
    points = [0, 0]
    for point, owner in owners.items():
        if active.get(point) and owner in (left, right):
            points[0 if owner == left else 1] += perimeter.get(point, 0)
    return {"Kills": ("%d" % kills[0], "%d" % kills[1]),
            "TAs Used": ("%d" % sum(uses[0]), "%d" % sum(uses[1])),
            "Favorite TA": tuple(favourites),
            "Perimeter Points": ("%d" % points[0], "%d" % points[1])}


def statistics_lines(log):
    """The statistics lines logged at the match's end: [(label, left, right)]."""
    return [(label, left.strip(), right.strip())
            for label, left, right in re.findall(r"Producer statistics: ([^:\n]+): ([^|\n]*) \| ([^\n]*)", log)]


def check_statistics(log, events, weapons):
    counts = re.findall(r"Producer statistics: (\d+) lines, (\d+) of them on the broadcast", log)
    lines = statistics_lines(log)
    if not check(len(counts) == 1 and len(lines) == 12, "the statistics at the match's end: %r, %d lines" % (counts, len(lines))):
        return
    check(counts[0] == ("12", "12"), "the statistics table has %s lines, %s on the broadcast (a game runs here)" % counts[0])
    got = {label: (left, right) for label, left, right in lines}
    print("statistics at the match's end: " + "; ".join("%s %s | %s" % (label, left, right) for label, (left, right) in got.items()))
    for label, values in expected_statistics(events, weapons).items():
        check(got.get(label) == values, "the statistics line %r is %r, the events file counts %r" % (label, got.get(label), values))
    check([line[0] for line in lines] == ["Teams", "Domination", "Perimeter Points", "Fortification", "Veterans",
                                          "Reinforcement Points", "TA Points", "Score From TAs", "TA Efficiency", "TAs Used",
                                          "Favorite TA", "Kills"], "the statistics lines: %r" % [line[0] for line in lines])


def check_replay(scratch, log):
    replays = os.path.join(scratch.user_folder(), "Replay")
    found = sorted(os.listdir(replays)) if os.path.isdir(replays) else []
    check("saving replay" in log, "the match's end saved no replay")
    if not check(found == ["demo01.tvndemo"], "the replays written: %r" % found):
        return
    reader = os.path.join(HERE, "..", "..", "tools", "fixtures", "replay_reader.py")
    output = subprocess.run([sys.executable, reader, os.path.join(replays, found[0])], stdout=subprocess.PIPE,
                            stderr=subprocess.STDOUT, timeout=120).stdout.decode("utf-8", "replace")
    name = re.search(r'^top SaveName=(".*")$', output, re.M)
    teams = {label: (left, right) for label, left, right in statistics_lines(log)}.get("Teams")
    title = "KOMB %s vs. %s on " % teams if teams else None
    if check(name is not None and title is not None, "the replay has no save name"):
        check(name.group(1).startswith('"' + title), "the replay's save name %s is not the title line %r" % (name.group(1), title))
        print("the replay's save name: %s" % name.group(1))


def main():
    program, data, root = sys.argv[1:4]
    shutil.rmtree(root, ignore_errors=True)
    os.makedirs(root)
    folder = make_data(data, os.path.join(root, "data"), leave_out=("benchmark",))
    scratch = Scratch(os.path.join(root, "host"))
    os.makedirs(scratch.user_folder())
    with open(os.path.join(scratch.user_folder(), "tvnautoexec.txt"), "w") as out:
        out.write(CONSOLE)
    with open(os.path.join(scratch.user_folder(), "Game Options - Divizizar.txt"), "wb") as out:
        out.write(OPTIONS)
    events_path = os.path.join(root, "events.txt")
    run = Run(program, ["-keepworkdir", "-debug", "-headless", "-console", "-producer", "-mmap", "harbor", "-bots", "2",
                        "-noinitialdelay", "-exitaftermatch", "-events", events_path], folder, scratch.env(), timeout=900)
    if not check(run.status == 0 and os.path.exists(events_path), "the hosted match failed\n" + run.describe()[-6000:]):
        for failure in FAILURES:
            print("FAILED: " + failure + "\n")
        return 1
    log = run.log
    events = events_of(events_path)
    weapons = support_weapons(data)
    ended = re.search(r"the match ended after ([0-9.]+) s of game time", log)
    check(ended is not None, "the match did not end")
    match_end = float(ended.group(1)) if ended else 0.0
    check("The producer watches the match: spectating all units" in log, "the producer did not spectate")
    check_commands(log)
    check_array(log, events)
    check_aids(log, events, weapons, match_end)
    check_statistics(log, events, weapons)
    check_replay(scratch, log)
    for failure in FAILURES:
        print("FAILED: " + failure + "\n")
    if FAILURES:
        return 1
    print("the producer's control room in the hosted harbor match (%.0f s of game time): as its events file says" % match_end)
    return 0


if __name__ == "__main__":
    sys.exit(main())
