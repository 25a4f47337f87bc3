#!/usr/bin/env python3
"""Starts the program with its debug log in a fresh user folder and checks
that start-up wrote the machine's network report before it set up the
network, and went on to load the data directory.

The working folder holds the demo data without "directory.ice", so the
program ends with the start-up failure of code 8 once the network is set
up; only the log and the exit status count here.

usage: check_start_log.py <tvn> <data folder> <scratch folder>
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tvn_process import Run, Scratch, make_data  # noqa: E402


def main():
    program, data, scratch_root = sys.argv[1:4]
    scratch = Scratch(scratch_root)
    folder = make_data(data, os.path.join(scratch.root, "data"), ("directory",))
    run = Run(program, ["-keepworkdir", "-debug", "-headless"], folder, scratch.env(), timeout=120)
    if not run.log:
        print("no debug log named in the output:\n" + run.describe())
        return 1
    log = run.log
    expected = [
        "\n--------------------- Network information ----------------------\nOperating system:    ",
        "\nRouting table:\n",
        "Network summary:\n",
        "Winsock initialization complete.",
        "Failed to load directory file 'directory.ice'",
    ]
    missing = [text for text in expected if text not in log]
    if missing:
        print("the debug log lacks: %r\n--- log ---\n%s" % (missing, log))
        return 1
    if log.index(expected[0]) > log.index(expected[3]):
        print("the network report comes after the network set-up")
        return 1
    if run.status != 255:
        print("exit status %s, expected 255" % run.status)
        return 1
    print("start-up logged the network report and tried the data directory")
    return 0


if __name__ == "__main__":
    sys.exit(main())
