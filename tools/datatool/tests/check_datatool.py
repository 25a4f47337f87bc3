#!/usr/bin/python3
"""Runs datatool on a copy of the demo data: every data file compiles to a
compiled file that an independent reader (below) walks to its last byte,
dump shows the members by name, and mission prints the demo mission's
playfield, drop zones, upkeep, unit types, purchasable units and starting
units.

usage: check_datatool.py DATATOOL DATA_FOLDER
"""
import os
import shutil
import struct
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "fixtures"))
from copy_data_sources import copy_present  # noqa: E402

DATA_FILES = ["directory.zadiv", "unittypes.zadiv", "missions/harbor.zadiv", "maps/harbor/harbor.zadiv",
              "maps/harbor/agenttypes.zadiv", "maps/harbor/harbor_sp.zadiv", "maps/harbor/harbor_cinematics.zadiv",
              "maps/harbor/harbor_music.zadiv", "maps/harbor/speedtree.zadiv", "maps/harbor/weathers.zadiv", "proptypes.zadiv", "maps/soundsdatabase2.zadiv",
              "startingunits.zadiv", "supportweapons.zadiv", "playerroles.zadiv",
              "ai/skirmish.zadiv", "ai/constants.zadiv", "ai/coast_armor.zadiv", "ai/dune_armor.zadiv"]

# Lines "datatool mission maps/harbor/harbor.ice" must print. Health is the
# data's times the global multiplier 1.5 (and the single-player modifier 1.2
# for the USSR team); unit types come in the order of their name hashes.
MISSION_LINES = [
    "mission maps/harbor/harbor.ice",
    "playfield -120 -160 1500 1500",
    "playfield cells -40 -53 500 500",
    "camera -100 -140 460 280",
    "drop zones team 1: 2",
    "  20 4 -60",
    "  40 4 -80",
    "drop zones team 2: 1",
    "  446 12 200",
    "upkeep 20:1 40:0.8 60:0.5",
    "economy initial ap 1200 1200, max ap 4000 4000, tickets 350, regrowth 3",
    "unit types 24",
    "  duneRifles index 6 team 3 kind INFANTRY health 108 cost 140 orders 0 3 8 7 2 19 19 19 19 19 19",
    "  breakwaterTank index 3 team 1 kind HEAVYARMOR health 900 cost 900 orders 0 3 8 7 2 4 1 19 19 19 19",
    "  lighthouseBeacon index 5 team 1 kind GROUND health 1500 cost 0 orders 19 19 19 19 19 19 19 19 19 19 19",
    "  pierSquad index 10 team 1 kind INFANTRY health 120 cost 420 orders 0 3 8 7 2 19 19 19 19 19 19",
    "  duneHalftrack index 13 team 3 kind GROUND health 504 cost 480 orders 0 3 8 7 2 4 12 6 19 19 19",
    "buy team US (1) role ROLE_ARMOR: tideLayer 500 REBATE_NORMAL, pierSquad 420 REBATE_NORMAL,"
    " pierRifles 150 REBATE_NORMAL, gullCopter 700 REBATE_NORMAL, tideRunner 350 REBATE_NORMAL,"
    " pierMarksmen 160 REBATE_NORMAL, pierFlareTeam 160 REBATE_NORMAL, breakwaterTank 800 REBATE_NORMAL",
    "buy team US (1) role ROLE_INFANTRY: tideLayer 500 REBATE_NORMAL, pierSquad 420 REBATE_NORMAL,"
    " pierRifles 120 REBATE_NORMAL, tideRunner 400 REBATE_NORMAL, pierMarksmen 160 REBATE_NORMAL,"
    " dockEngineers 200 REBATE_NORMAL, pierFlareTeam 160 REBATE_NORMAL, breakwaterTank 1200 REBATE_PREMIUM",
    "buy team USSR (3) role ROLE_SUPPORT: duneDrone 250 REBATE_NORMAL, duneRifles 140 REBATE_NORMAL,"
    " duneSapper 300 REBATE_NORMAL, sandCrawler 450 REBATE_NORMAL, duneMarksmen 160 REBATE_NORMAL,"
    " duneHalftrack 480 REBATE_NORMAL",
    "starting units team US (1): pierRifles pierRifles tideRunner",
    "starting units team USSR (3): duneRifles sandCrawler",
]


def adler_unreduced(text):
    """The engine's name hash: Adler-32 sums kept unreduced, reduced at the end."""
    a, b = 1, 0
    for byte in text.encode("latin-1"):
        a = (a + byte) & 0xFFFFFFFF
        b = (b + a) & 0xFFFFFFFF
    return ((b % 65521) << 16) | (a % 65521)


def read_records(data, offset, count):
    """Walks count member records; returns the offset after them."""
    for _ in range(count):
        _type_hash, _name_hash, kind = struct.unpack_from("<IIi", data, offset)
        offset += 12
        if kind in (-1, 0, -2):
            (length,) = struct.unpack_from("<I", data, offset)
            offset += 4 + length
            if offset > len(data):
                raise ValueError("value runs past the end")
        elif kind > 0:
            offset = read_records(data, offset, kind)
        else:
            raise ValueError("kind %d" % kind)
    return offset


def check_compiled(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"ice0010\0":
        raise ValueError("%s: bad magic" % path)
    loc_flag, top = struct.unpack_from("<II", data, 8)
    if top < 1:
        raise ValueError("%s: no top-level instances" % path)
    end = read_records(data, 16, top)
    if end != len(data):
        raise ValueError("%s: %d bytes left after the records" % (path, len(data) - end))
    loc = path[:-4] + ".loc"
    if loc_flag != os.path.exists(loc):
        raise ValueError("%s: localisation flag %d but .loc present: %s" % (path, loc_flag, os.path.exists(loc)))
    return data


def run(tool, *args):
    return subprocess.run([tool] + list(args), capture_output=True, text=True)


def main():
    tool, source = sys.argv[1], sys.argv[2]
    base = os.environ.get("TVN_TEST_TMP") or tempfile.gettempdir()
    os.makedirs(base, exist_ok=True)
    work = tempfile.mkdtemp(dir=base)
    failures = []
    expectations = []
    bad = []
    try:
        data = os.path.join(work, "data")
        # A file a window check compiles meanwhile beside data/'s sources
        # goes through a temporary file that can vanish between the listing
        # and the copy.
        shutil.copytree(source, data, copy_function=copy_present)
        os.chdir(data)
        for name in DATA_FILES:
            result = run(tool, "compile", name)
            if result.returncode != 0:
                failures.append("compile %s: %s" % (name, result.stderr[-2000:]))
                continue
            try:
                check_compiled(name[:-6] + ".ice")
            except ValueError as error:
                failures.append(str(error))

        harbor = check_compiled("missions/harbor.ice") if os.path.exists("missions/harbor.ice") else b""
        if struct.pack("<I", adler_unreduced("harborWatch")) not in harbor:
            failures.append("harbor.ice lacks the hash of harborWatch")

        expectations = [
            (("dump", "directory.ice", "directory.myMissions.harbor.myFile"), "myFile = missions\\harbor.ice\n"),
            (("dump", "unittypes.ice", "harborGuard.myMainWeapon.myRange"), "myRange = 55.0\n"),
            (("dump", "unittypes.ice", "harborVeteran.myTint"), "myTint\n  myR = 200\n  myG = 220\n  myB = 255\n"),
            (("dump", "unittypes.ice", "harborGuard.myUpgradesTo"), "(reference) -> harborVeteran\n"),
            (("dump", "missions/harbor.ice", "harborWatch.myObjectives.holdPier.myKind"), "myKind = Hold\n"),
        ]
        for args, expected in expectations:
            result = run(tool, *args)
            if result.returncode != 0 or result.stdout != expected:
                failures.append("%s: exit %d, printed %r, expected %r" % (" ".join(args), result.returncode, result.stdout, expected))

        result = run(tool, "mission", "maps/harbor/harbor.ice")
        printed = result.stdout.splitlines()
        if result.returncode != 0:
            failures.append("mission: exit %d: %s" % (result.returncode, result.stderr[-2000:]))
        for line in MISSION_LINES:
            if line not in printed:
                failures.append("mission did not print %r; it printed:\n%s" % (line, result.stdout))

        with open("broken.zadiv", "w") as f:
            f.write("NUMBER a 1\nNUMBER a 2\n")
        bad = [
            (("compile", "broken.zadiv"), 1),
            (("dump", "unittypes.ice", "nobody.myHealth"), 1),
            (("dump", "missing.ice", "x"), 1),
            (("mission", "maps/missing.ice"), 1),
            (("compile",), 2),
            (("compile", "unittypes.txt"), 2),
        ]
        for args, status in bad:
            result = run(tool, *args)
            if result.returncode != status:
                failures.append("%s: exit %d, expected %d" % (" ".join(args), result.returncode, status))
        if os.path.exists("broken.ice"):
            failures.append("a failed compile left broken.ice")
    finally:
        os.chdir("/")
        shutil.rmtree(work, ignore_errors=True)

    for failure in failures:
        print("FAILED:", failure)
    checks = len(DATA_FILES) * 2 + 1 + len(expectations) + len(MISSION_LINES) + 1 + len(bad) + 1
    print("%d passed, %d failed" % (max(checks - len(failures), 0), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
