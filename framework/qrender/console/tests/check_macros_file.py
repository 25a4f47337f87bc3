#!/usr/bin/env python3
"""The console's macros file read by Python's own XML parser.

Runs the qrender test that records macros with markup in their names and
lines and saves them (QR_ConsoleBindingsTest.MacrosSurviveASaveAndALoad...),
with TVN_MACROS_FILE_OUT naming where the file goes, then reads that file with
xml.etree and checks that every name and line comes back as recorded.

Usage: check_macros_file.py <qrender_tests> <file to write>
"""
import os
import subprocess
import sys
import xml.etree.ElementTree as ElementTree


def main():
    tests, path = sys.argv[1], sys.argv[2]
    os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
    if os.path.exists(path):
        os.remove(path)
    environment = dict(os.environ, TVN_MACROS_FILE_OUT=path)
    run = subprocess.run(
        [tests, "--gtest_filter=QR_ConsoleBindingsTest.MacrosSurviveASaveAndALoad*"],
        env=environment, capture_output=True, text=True, timeout=120)
    if run.returncode != 0 or "[  PASSED  ] 1 test" not in run.stdout:
        print(run.stdout, run.stderr)
        sys.exit("the test that writes the macros file failed")

    with open(path, "rb") as file:
        data = file.read()
    lines = data.split(b"\r\n")
    if lines[-1] != b"" or any(b"\n" in line for line in lines):
        sys.exit("every line must end in CR LF: %r" % data)

    root = ElementTree.fromstring(data)
    found = [(macro.tag, macro.get("name"), [(c.tag, c.text) for c in macro]) for macro in root]
    expected = [("macro", 'a<&"b"', [("c", 'say x < y && </c> "q"'), ("c", "Toggle Speed 1 2")])]
    if root.tag != "macros" or found != expected:
        sys.exit("read %s %r, expected macros %r" % (root.tag, found, expected))
    print("macros file reads back in xml.etree:", found)


if __name__ == "__main__":
    main()
