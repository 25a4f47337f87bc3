#!/usr/bin/python3
"""The demo's intro movies are written the same, byte for byte, by every run:
make_demo_movies writes them twice into fresh folders, and both copies equal
the ones the build wrote into the data folder.

usage: check_demo_movies.py MAKE_DEMO_MOVIES DATA_MOVIES_FOLDER WORK_FOLDER
"""
import filecmp
import os
import shutil
import subprocess
import sys

MOVIES = ["intro_dawn.bik", "intro_cove.bik"]


def main():
    writer, built, work = sys.argv[1], sys.argv[2], sys.argv[3]
    shutil.rmtree(work, ignore_errors=True)
    failures = []
    checks = 0
    for run in ("first", "second"):
        folder = os.path.join(work, run)
        os.makedirs(folder)
        subprocess.run([writer, folder], check=True)
        for movie in MOVIES:
            path = os.path.join(folder, movie)
            checks += 2
            if os.path.getsize(path) > 512 * 1024:
                failures.append("%s of the %s run is larger than 512 KiB" % (movie, run))
            if not filecmp.cmp(path, os.path.join(built, movie), shallow=False):
                failures.append("%s of the %s run differs from the built one" % (movie, run))
    for failure in failures:
        print(failure)
    print("%d passed, %d failed" % (checks - len(failures), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
