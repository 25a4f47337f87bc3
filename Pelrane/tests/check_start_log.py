#!/usr/bin/env python3
"""Starts the program with its debug log in a fresh user folder and checks
that start-up wrote the machine's network report, set up the network and
created the renderer without a device.

The working folder holds no game data, so the program ends early with a
failure after its start-up; only the log counts here.

usage: check_start_log.py <tvn> <scratch folder>
"""
import os
import re
import shutil
import subprocess
import sys


def main():
    program, scratch = sys.argv[1], sys.argv[2]
    shutil.rmtree(scratch, ignore_errors=True)
    os.makedirs(scratch)
    env = dict(os.environ)
    env.update(HOME=scratch, XDG_CONFIG_HOME=os.path.join(scratch, "config"),
               XDG_DOCUMENTS_DIR=os.path.join(scratch, "Documents"))
    run = subprocess.run([program, "-keepworkdir", "-debug"], cwd=scratch, env=env,
                         stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=120)
    output = run.stdout.decode("utf-8", "replace")
    match = re.search(r"^Debug log: (.*)$", output, re.M)
    if not match:
        print("no debug log named in the output:\n" + output)
        return 1
    with open(match.group(1), "rb") as log_file:
        # The log ends its lines with CR LF.
        log = log_file.read().decode("latin-1").replace("\r\n", "\n")
    expected = [
        "\n--------------------- Network information ----------------------\nOperating system:    ",
        "\nRouting table:\n",
        "Network summary:\n",
        "Winsock initialization complete.",
        "Renderer without a device created",
    ]
    missing = [text for text in expected if text not in log]
    if missing:
        print("the debug log lacks: %r\n--- log ---\n%s" % (missing, log))
        return 1
    if log.index(expected[0]) > log.index(expected[3]):
        print("the network report comes after the network set-up")
        return 1
    print("start-up logged the network report and the renderer")
    return 0


if __name__ == "__main__":
    sys.exit(main())
