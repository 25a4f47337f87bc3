#!/usr/bin/python3
"""The replay dispatch's generated calls equal what the generator makes from
the player view's operations today: an operation whose recorded fields
change without the file being written again fails here.

    check_demo_dispatch.py REPOSITORY_ROOT WORK_FOLDER
"""

import difflib
import os
import subprocess
import sys


def main(root, work):
    os.makedirs(work, exist_ok=True)
    made = os.path.join(work, "PL_DemoDispatchCalls.inc")
    subprocess.run([sys.executable, os.path.join(root, "tools/replay/make_demo_dispatch.py"), root, made], check=True)
    kept = os.path.join(root, "Pelrane/app/replay/PL_DemoDispatchCalls.inc")
    old, new = open(kept).read().splitlines(), open(made).read().splitlines()
    if old == new:
        return 0
    sys.stdout.writelines(line + "\n" for line in difflib.unified_diff(old, new, kept, made, lineterm=""))
    print("the dispatch calls are out of date: run tools/replay/make_demo_dispatch.py %s" % root)
    return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
