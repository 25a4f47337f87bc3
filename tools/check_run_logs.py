#!/usr/bin/python3
"""The error lines of the program's and the tools' logs.

    check_run_logs.py FILE...

prints every error line of the files, each after its file's name, and exits
with 1 when there is one (0 otherwise). A file that names a debug log on a
line "Debug log: PATH" (tvn's output with -debug) is read with that log.

An error line, from the logger's format (framework/qcommon2/QC_Debug.cpp):
every QC_ERROR reaches the error listeners of the debug log and of the tools'
logs framed between a line "***************  ERROR START *************" and
its end line, its message line carrying the position prefix and "Error "
("file(line): function(): Error message"); that message line is the error
line (the frame's context lines, the last files and members read, are not).
Besides those, a line whose message is addressed to a department
("ARTTEAM:", "DESIGNTEAM:", "MAPTEAM:", "TECHTEAM:" and the like) counts,
whatever its severity, and so does the serious error box ("Serious
error!"). A plain log line is not an error line even when its text begins
with "Error" (the data reader's probes for members it has defaults for).
Lines of the debug log start with a time stamp "[...] ", the tools' lines
with "log: "; both are left out. Output of other libraries (ALSA's,
OpenAL's) is not the program's log and is not read.
"""
import re
import sys

FRAME_START = "***************  ERROR START *************"
FRAME_END = "***************  ERROR END ***************"
DEPARTMENT = re.compile(r"\b[A-Z]+TEAM:")
STAMP = re.compile(r"^\[[^\]]*\] ")
DEBUG_LOG = re.compile(r"^Debug log: (.*)$", re.M)


def bare(line):
    """The line without its time stamp or tool prefix and line end."""
    line = line.rstrip("\r\n")
    line = STAMP.sub("", line)
    if line.startswith("log: "):
        line = line[len("log: "):]
    return line


def error_lines(text):
    """The error lines of a log's text, in order, each once."""
    found = []
    framed = False
    first = False
    for raw in text.splitlines():
        line = bare(raw)
        if line.startswith(FRAME_START):
            framed = first = True
            continue
        if line.startswith(FRAME_END):
            framed = False
            continue
        if framed:
            # The frame's first line is the error; what follows (the rest of
            # a message of several lines, the last files and members read) is
            # not an error of its own.
            if first:
                found.append(line)
            first = False
            continue
        if DEPARTMENT.search(line) or line.startswith("Serious error!"):
            found.append(line)
    return found


def read(path):
    with open(path, "rb") as f:
        return f.read().decode("latin-1")


def file_errors(path):
    """(file, line) for each error line of the file and of the debug logs it
    names."""
    text = read(path)
    errors = [(path, line) for line in error_lines(text)]
    for log in DEBUG_LOG.findall(text):
        try:
            errors += [(log, line) for line in error_lines(read(log.strip()))]
        except OSError as problem:
            errors.append((path, "the debug log %s cannot be read: %s" % (log, problem)))
    return errors


def main():
    errors = []
    for path in sys.argv[1:]:
        try:
            errors += file_errors(path)
        except OSError as problem:
            errors.append((path, "cannot be read: %s" % problem))
    last = None
    for path, line in errors:
        if path != last:
            print("error lines in %s:" % path)
            last = path
        print("  " + line)
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
