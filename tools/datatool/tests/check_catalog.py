#!/usr/bin/python3
"""Runs "datatool catalog" twice on a copy of the demo data (the first run
compiles the sources, the second reads the compiled files) and checks that
both print the same, that the lists come in key order and that the lines
below are there.

usage: check_catalog.py DATATOOL DATA_FOLDER
"""
import os
import shutil
import subprocess
import sys
import tempfile

from check_datatool import adler_unreduced

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "fixtures"))
from copy_data_sources import copy_present  # noqa: E402

MISSION = "maps/harbor/harbor.ice"

LINES = [
    "building templates 6",
    "prop types 12",
    "building types 3",
    "    slot file props\\warehouse.lws slots 2 doors 1 squads 2",
    "support things 8",
    "  0 harborBarrage team 1 category 1 cost 14 25 35 recharge 90",
    "  2 duneGas team 3 category 2 cost 15 25 35 recharge 75",
    "  4 harborBridgeRepair team 1 category 1 cost 10 10 10 recharge 20",
    "  5 harborSpotterRounds team 1 category 1 cost 5 5 5 recharge 30",
    "  6 duneRadarSweep team 3 category 2 cost 6 6 6 recharge 60",
    "  7 duneDropPod team 3 category 2 cost 10 10 10 recharge 90",
    "support things team US (1): harborBarrage harborSmoke harborBridgeRepair harborSpotterRounds",
    "support things team USSR (3): duneGas duneRocketRun duneRadarSweep duneDropPod",
    "  role ROLE_SUPPORT (id 2): harborBarrage 11/20/28, harborSmoke 8/12/18, duneGas 15/25/35,"
    " duneRocketRun 12/20/28, harborBridgeRepair 10/10/10, harborSpotterRounds 5/5/5, duneRadarSweep 6/6/6,"
    " duneDropPod 10/10/10",
    "  role ROLE_AIR (id 3): harborBarrage refused, harborSmoke 8/12/18, duneGas refused, duneRocketRun 12/20/28,"
    " harborBridgeRepair 10/10/10, harborSpotterRounds 5/5/5, duneRadarSweep 6/6/6, duneDropPod 10/10/10",
    "fortification types 3 (slots 7)",
    "  beaconTower: level 3 delays 6 2.5 score 40 team 1 lighthouseBeacon dropper - - 0 0 timer - - 0 0",
    "  noSuchFortification: not found",
    "cloud types 9",
    "  0 smokeShell ttl 30 radius 18 health 0 every 0 los 1 radar 0 speed 0 model clouds/smoke.qrb",
    "  1 gasCloud ttl 15 radius 12 health -8 every 2 los 0 radar 0 speed 0 model clouds/gas.qrb",
    "  2 gasResidue ttl 40 radius 16 health 0 every 0 los 0 radar 0 speed 0.8 model -",
    "deployable types 2",
    "maps 3",
]


def signed(value):
    return value - (1 << 32) if value & 0x80000000 else value


def section(lines, title):
    """The indented lines after the line that starts with title."""
    for i, line in enumerate(lines):
        if line.startswith(title):
            out = []
            for item in lines[i + 1:]:
                if not item.startswith("  "):
                    break
                if not item.startswith("    "):
                    out.append(item)
            return out
    return []


def main():
    tool, source = sys.argv[1], sys.argv[2]
    base = os.environ.get("TVN_TEST_TMP") or tempfile.gettempdir()
    os.makedirs(base, exist_ok=True)
    work = tempfile.mkdtemp(dir=base)
    failures = []
    try:
        data = os.path.join(work, "data")
        # A window check may compile a file beside data/'s sources meanwhile:
        # its temporary file can go between the listing and the copy.
        shutil.copytree(source, data, ignore=shutil.ignore_patterns("*.ice", "*.loc", "*.hash"),
                        copy_function=copy_present)
        os.chdir(data)
        runs = [subprocess.run([tool, "catalog", MISSION], capture_output=True, text=True) for _ in range(2)]
        for number, run in enumerate(runs, 1):
            if run.returncode != 0:
                failures.append("run %d: exit %d: %s" % (number, run.returncode, run.stderr[-2000:]))
        if runs[0].stdout != runs[1].stdout:
            failures.append("the two runs differ:\n%s\n---\n%s" % (runs[0].stdout, runs[1].stdout))
        printed = runs[0].stdout.splitlines()
        for line in LINES:
            if line not in printed:
                failures.append("catalog did not print %r" % line)

        # Prop types by their name hash, unsigned; unit-derived ids follow
        # the unit types' keys, signed.
        props = [line.split()[0] for line in section(printed, "prop types")]
        if props != sorted(props, key=adler_unreduced):
            failures.append("prop types out of key order: %s" % props)
        clouds = section(printed, "cloud types")
        ids = [int(line.split()[0]) for line in clouds]
        if ids != list(range(len(ids))):
            failures.append("cloud ids not contiguous from 0: %s" % ids)
        owners = {"clouds/wreck_smoke.qrb": "sandCrawler", "clouds/fire.qrb": "breakwaterTank",
                  "clouds/smoke.qrb": "dockEngineers", "clouds/fog.qrb": "lighthouseBeacon",
                  "clouds/rotor_dust.qrb": "kiteCopter"}
        unit_clouds = clouds[3:]
        carriers = []
        for line in unit_clouds:
            words = line.split()
            carriers.append(owners.get(words[-1]))
        if carriers != sorted(carriers, key=lambda name: signed(adler_unreduced(name))):
            failures.append("unit clouds out of the unit types' key order: %s" % carriers)
        deployables = [line.split()[-1] for line in section(printed, "deployable types")]
        expected = [model for _, model in sorted([("sandCrawler", "deployables/decoy.qrb"), ("dockEngineers", "deployables/mine.qrb")],
                                                  key=lambda pair: signed(adler_unreduced(pair[0])))]
        if deployables != expected:
            failures.append("deployables %s, expected %s" % (deployables, expected))

        bad = subprocess.run([tool, "catalog", "maps/missing.ice"], capture_output=True, text=True)
        if bad.returncode != 1:
            failures.append("catalog of a missing mission: exit %d, expected 1" % bad.returncode)
    finally:
        os.chdir("/")
        shutil.rmtree(work, ignore_errors=True)

    for failure in failures:
        print("FAILED:", failure)
    print("%d failed" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
