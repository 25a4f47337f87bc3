#!/usr/bin/env python3
"""Starts the program with its debug log in a fresh user folder and checks
that start-up wrote the machine's network report, set up the network and
created the renderer without a device, whose optional meshes follow the
options file of the user folder.

The working folder holds no game data, so the program ends early with a
failure after its start-up; only the log counts here.

usage: check_start_log.py <tvn> <scratch folder>
"""
import os
import re
import shutil
import subprocess
import sys


def start(program, scratch, env):
    """Runs the program once; the debug log's text and its file name, or
    None and the output when no log was named."""
    run = subprocess.run([program, "-keepworkdir", "-debug"], cwd=scratch, env=env,
                         stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=120)
    output = run.stdout.decode("utf-8", "replace")
    match = re.search(r"^Debug log: (.*)$", output, re.M)
    if not match:
        return None, output
    with open(match.group(1), "rb") as log_file:
        # The log ends its lines with CR LF.
        return log_file.read().decode("latin-1").replace("\r\n", "\n"), match.group(1)


def main():
    program, scratch = sys.argv[1], sys.argv[2]
    shutil.rmtree(scratch, ignore_errors=True)
    os.makedirs(scratch)
    env = dict(os.environ)
    env.update(HOME=scratch, XDG_CONFIG_HOME=os.path.join(scratch, "config"),
               XDG_DOCUMENTS_DIR=os.path.join(scratch, "Documents"))
    log, name = start(program, scratch, env)
    if log is None:
        print("no debug log named in the output:\n" + name)
        return 1
    if "Optional meshes: windows on, details on" not in log:
        print("without an options file the optional meshes are not both shown:\n" + log)
        return 1
    # The options file of the user folder (the debug log's folder's parent)
    # switches the window meshes off for the renderer.
    user_folder = os.path.dirname(os.path.dirname(name))
    with open(os.path.join(user_folder, "Game Options - Divizizar.txt"), "wb") as options:
        options.write(b"myDisplayWindowsMesh 0\r\nmyDisplayDetailMesh 1\r\n")
    log, name = start(program, scratch, env)
    if log is None:
        print("no debug log named in the output:\n" + name)
        return 1
    expected = [
        "\n--------------------- Network information ----------------------\nOperating system:    ",
        "\nRouting table:\n",
        "Network summary:\n",
        "Winsock initialization complete.",
        "Renderer without a device created",
        "Optional meshes: windows off, details on",
    ]
    missing = [text for text in expected if text not in log]
    if missing:
        print("the debug log lacks: %r\n--- log ---\n%s" % (missing, log))
        return 1
    if log.index(expected[0]) > log.index(expected[3]):
        print("the network report comes after the network set-up")
        return 1
    print("start-up logged the network report and the renderer with the options' optional meshes")
    return 0


if __name__ == "__main__":
    sys.exit(main())
