#!/usr/bin/python3
"""Runs lwodump over the LightWave fixtures.

    check_lwodump.py LWODUMP FIXTURE_FOLDER

Every object of the manifest must print the totals the writer wrote (for the
objects marked so, the polygon and surface counts that assimp read as the
fixtures were made) and list as many layer and surface lines; every broken
object must fail with exit status 1.
"""

import os
import subprocess
import sys


def main(tool, fixtures):
    failures = []
    checked = 0
    with open(os.path.join(fixtures, "manifest.txt")) as manifest:
        records = [line.rstrip("\n").split("\t") for line in manifest]
    for record in records:
        path = os.path.join(fixtures, record[1])
        result = subprocess.run([tool, path], capture_output=True, text=True)
        if record[0] == "bad":
            if result.returncode != 1 or record[1] not in result.stderr:
                failures.append("%s (%s): exit %d, %r" % (record[1], record[2], result.returncode, result.stderr))
            checked += 1
            continue
        if record[0] != "object":
            continue
        lines = result.stdout.splitlines()
        layers, points, polygons, surfaces, vmaps = record[2:7]
        totals = "layers %s points %s polygons %s surfaces %s vmaps %s" % (layers, points, polygons, surfaces, vmaps)
        if result.returncode != 0 or not lines or lines[-1] != totals:
            failures.append("%s: printed %r, expected %r" % (record[1], lines[-1:] or result.stderr, totals))
        elif sum(line.startswith("layer ") for line in lines) != int(layers):
            failures.append("%s: wrong number of layer lines" % record[1])
        elif sum(line.startswith("surface ") for line in lines) != int(surfaces):
            failures.append("%s: wrong number of surface lines" % record[1])
        else:
            used = sum(int(line.rsplit(": ", 1)[1].split()[0]) for line in lines if line.startswith("surface "))
            if used != int(polygons):
                failures.append("%s: the surfaces hold %d polygons" % (record[1], used))
        checked += 1
    if subprocess.run([tool], capture_output=True).returncode != 2:
        failures.append("no argument: not a usage error")
    for failure in failures:
        print("FAILED:", failure)
    print("%d objects dumped, %d failures" % (checked, len(failures)))
    return 1 if failures or not checked else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:3]))
