#!/usr/bin/env python3
"""Runs rtcheck with -debug -debugspam and checks its output and debug log."""
import glob
import os
import shutil
import subprocess
import sys

tool, root = sys.argv[1], sys.argv[2]
shutil.rmtree(root, ignore_errors=True)
# The log folder has capitals: a path from the command line keeps its case.
folder = os.path.join(root, "RunLogs")
os.makedirs(folder)
problems = []

# A log folder below a plain file cannot hold the log: start-up must fail and
# say so instead of running without its log.
blocker = os.path.join(root, "NotAFolder")
open(blocker, "w").close()
refused = subprocess.run([tool, "-debug", "-logfolder", blocker], capture_output=True, text=True, timeout=300)
if refused.returncode == 0 or "debug log could not be started" not in refused.stderr:
    problems.append("a log that cannot be opened was not reported: exit %d, %r"
                    % (refused.returncode, refused.stderr))

run = subprocess.run([tool, "-debug", "-debugspam", "-logfolder", folder],
                     capture_output=True, text=True, timeout=300)
out = run.stdout
print(out)
if run.returncode != 0:
    problems.append("exit code %d: %s" % (run.returncode, run.stderr))
for needed in ["  -debug", "  -debugspam", "Supervisor: 10000 of 10000 tasks ran",
               "Pooled threads: 10000 of 10000 tasks ran", "reading rejected"]:
    if needed not in out:
        problems.append("output lacks %r" % needed)
frames = [l for l in out.splitlines() if l.startswith("Frame ")]
if len(frames) != 8:
    problems.append("expected 8 frame lines")
# The first frames average in the clock's 1 ms start value.
for line in frames[2:]:
    real = float(line.split(":")[1].split()[0])
    if not 0.015 <= real <= 0.025:
        problems.append("frame time out of line: " + line)

logs = glob.glob(os.path.join(folder, "Debug", "tvn_*_debug.txt"))
if len(logs) != 1:
    problems.append("expected one debug log, found %r" % logs)
else:
    lines = open(logs[0], encoding="latin-1", newline="").read().replace("\r\n", "\n").split("\n")
    if not (lines[0].startswith("# Debugfile ") and lines[1].startswith("# Created at localtime ")
            and lines[2].startswith("# Comment:")):
        problems.append("header lines wrong: %r" % lines[:3])
    body = [l for l in lines[3:] if l]
    if not all(l.startswith("[") and l[20] == "." for l in body):
        problems.append("a log line lacks its time stamp")
    text = "\n".join(body)
    for needed in ["rtcheck.cpp(", "main(): rtcheck started", "verbose lines are on",
                   "ERROR START", "Error DESIGNTEAM: rtcheck: sample data error in Infantry.Rifleman",
                   "Last opened Ice File: data/units/infantry.ice", "Last opened file: data/units/infantry.ice",
                   "Infantry.Rifleman.myArmor", "ERROR END"]:
        if needed not in text:
            problems.append("log lacks %r" % needed)
if problems:
    print("\n".join(problems))
    sys.exit(1)
print("rtcheck: all checks passed")
