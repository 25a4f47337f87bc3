#!/usr/bin/python3
"""Runs sdftool over every fixture archive.

    check_sdftool.py SDFTOOL FIXTURE_FOLDER

Each good archive must list exactly its entries, and every entry must extract
byte for byte (to a file and to the standard output). Entries that are broken
must fail to extract, and every damaged archive must be refused with a message
that names it.
"""

import os
import subprocess
import sys
import tempfile


def run(tool, *arguments):
    return subprocess.run([tool, *arguments], capture_output=True)


def main(tool, fixtures):
    records = []
    with open(os.path.join(fixtures, "manifest.txt"), encoding="latin-1") as manifest:
        for line in manifest:
            records.append(line.rstrip("\n").split("\t"))
    scrambled = {r[1] for r in records if r[0] == "archive" and r[3] == "1"}
    failures = []

    def fail(message):
        failures.append(message)

    def options(name):
        return ["--scrambled"] if name in scrambled else []

    listed = {}
    for record in records:
        if record[0] != "archive":
            continue
        name = record[1]
        result = run(tool, "list", *options(name), os.path.join(fixtures, name))
        if result.returncode != 0:
            fail("list %s: exit %d: %s" % (name, result.returncode, result.stderr.decode("latin-1")))
            continue
        lines = result.stdout.decode("latin-1").splitlines()
        listed[name] = {line.split("\t")[4] for line in lines}

    base = os.environ.get("TVN_TEST_TMP") or None
    if base:
        os.makedirs(base, exist_ok=True)
    with tempfile.TemporaryDirectory(dir=base) as work:
        for record in records:
            kind, name = record[0], record[1]
            archive = os.path.join(fixtures, name)
            if kind in ("entry", "badentry", "badpart0"):
                if record[2] not in listed.get(name, set()):
                    fail("list %s: %s is missing" % (name, record[2]))
            if kind == "entry":
                path = record[2]
                with open(os.path.join(fixtures, "expect", name, path), "rb") as expect:
                    expected = expect.read()
                output = os.path.join(work, "out.bin")
                result = run(tool, "extract", *options(name), archive, path, output)
                if result.returncode != 0:
                    fail("extract %s %s: exit %d: %s" % (name, path, result.returncode, result.stderr.decode("latin-1")))
                    continue
                with open(output, "rb") as got:
                    if got.read() != expected:
                        fail("extract %s %s: the bytes differ" % (name, path))
                piped = run(tool, "extract", *options(name), archive, path.upper().replace("/", "\\"), "-")
                if piped.returncode != 0 or piped.stdout != expected:
                    fail("extract %s %s to the standard output differs" % (name, path))
            elif kind in ("badentry", "badpart0"):
                result = run(tool, "extract", archive, record[2], os.path.join(work, "bad.bin"))
                if result.returncode != 1 or record[2].encode("latin-1") not in result.stderr:
                    fail("extract %s %s: should fail with a message, got exit %d" % (name, record[2], result.returncode))
            elif kind == "damaged":
                result = run(tool, "list", archive)
                if result.returncode != 1 or name.encode("latin-1") not in result.stderr or result.stdout:
                    fail("list %s (%s): should be refused, got exit %d" % (name, record[2], result.returncode))

    if run(tool, "unknown").returncode != 2:
        fail("a wrong command line should exit with 2")
    for message in failures:
        print(message)
    checked = sum(1 for r in records if r[0] in ("entry", "damaged"))
    print("%d checks over %d records, %d failures" % (checked, len(records), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit("usage: check_sdftool.py SDFTOOL FIXTURE_FOLDER")
    sys.exit(main(sys.argv[1], sys.argv[2]))
