#!/usr/bin/python3
"""Runs datatool on a copy of the demo data: every data file compiles to a
compiled file that an independent reader (below) walks to its last byte, and
dump shows the members by name.

usage: check_datatool.py DATATOOL DATA_FOLDER
"""
import os
import shutil
import struct
import subprocess
import sys
import tempfile

DATA_FILES = ["directory.zadiv", "unittypes.zadiv", "missions/harbor.zadiv"]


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
        shutil.copytree(source, data)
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

        with open("broken.zadiv", "w") as f:
            f.write("NUMBER a 1\nNUMBER a 2\n")
        bad = [
            (("compile", "broken.zadiv"), 1),
            (("dump", "unittypes.ice", "nobody.myHealth"), 1),
            (("dump", "missing.ice", "x"), 1),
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
    checks = len(DATA_FILES) * 2 + 1 + len(expectations) + len(bad) + 1
    print("%d passed, %d failed" % (max(checks - len(failures), 0), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
