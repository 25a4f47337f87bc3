#!/usr/bin/env python3
"""Starts the program with its debug log in a fresh user folder and checks
that start-up wrote the machine's network report before it set up the
network, and went on to load the data directory; and that the renderer's
optional meshes follow the options file of the user folder.

The first run's working folder holds the demo data without "directory.ice",
so the program ends with the start-up failure of code 8 once the network is
set up; only the log and the exit status count there. The next runs have
the whole demo data and draw one headless frame.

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
    # The optional meshes: without an options file the machine's defaults
    # (llvmpipe's row of "tvn_default_gfx.txt", the Low preset: both off);
    # the options file of the user folder switches the detail meshes on. The file names
    # this machine's graphics card (llvmpipe: Mesa's vendor id 0x10005,
    # device 0), else the renderer's set-up replaces it by the machine's
    # defaults.
    folder = make_data(data, os.path.join(scratch.root, "full"))
    for options, expected_line in ((None, "Optional meshes: windows off, details off"),
                                   (b"myGraphicsCardId 0:65541\r\nmyDisplayWindowsMesh 0\r\nmyDisplayDetailMesh 1\r\n",
                                    "Optional meshes: windows off, details on")):
        if options is not None:
            with open(os.path.join(scratch.user_folder(), "Game Options - Divizizar.txt"), "wb") as out:
                out.write(options)
        run = Run(program, ["-keepworkdir", "-debug", "-headless", "-frames", "1"], folder, scratch.env(), timeout=120)
        if run.status != 0 or expected_line not in run.log:
            print("the renderer's optional meshes are not %r:\n%s" % (expected_line, run.describe()))
            return 1
    print("start-up logged the network report and tried the data directory; the optional meshes follow the options")
    return 0


if __name__ == "__main__":
    sys.exit(main())
