#!/usr/bin/python3
"""Turns gcovr's JSON report of the matches into the per-folder table, the list
of the functions no match reached and the check of the goal.

    coverage_report.py <gcovr.json> <accounted.txt> <output folder> [--folders F,G --goal F,G --reach F,G --what TEXT]

Writes <output folder>/summary.txt (the table, the goal line) and
<output folder>/unreached.txt (every function no match reached, marked
"accounted" where the accounted list gives its reason), and prints the summary.
Exits 1 when the goal is missed, 2 on a malformed input.

By default the table holds the matches' folders and the goal counts
tvn/pl_game and tvn/pl_ai; --folders names the top folders of the table
instead, --goal those whose functions the goal counts (each with its own goal
line) and --what what reached them, for the lines of the summary ("the
matches" by default). --reach names the folders that have a second goal
line each, beside the first: the share of their functions the runs reach
themselves (the accounted ones count as not reached), with the files that
hold the most functions neither reached nor accounted.

The accounted list holds the functions no match reaches on purpose. A line
"reason: <text>" opens a group; each line "<file>: <function>" under it
names a function as the report does (the file from the top of the tree, the
function with its parameters). A function ending in "*" names every function
of the file whose name starts with the text before it (for a class whose
every member answers one event, "<file>: <class>::*"). Blank lines and
lines starting with "#" are ignored.
"""

import json
import re
import sys
from collections import OrderedDict
from pathlib import Path

# The folders of the table: each top folder on a line of its own, then its
# sub-folders (a file directly in a top folder counts towards "(top)"). A top
# folder may lie inside another (tvn/pl_player/producer beside tvn/pl_player):
# its files count towards both.
TOP_FOLDERS = ["tvn/pl_game", "tvn/pl_ai", "tvn/scripting", "tools/matchsim"]
# Folders whose functions the goal counts, and the share it asks.
GOAL_FOLDERS = ["tvn/pl_game", "tvn/pl_ai"]
GOAL_SHARE = 0.90
# Folders whose functions the runs themselves must reach (--reach), and the
# share that asks.
REACH_FOLDERS = []
REACH_SHARE = 0.75
# The files named under each missed reach goal (the most unreached first).
REACH_FILES_SHOWN = 8


class Counts:
    def __init__(self):
        self.functions = 0
        self.functions_reached = 0
        self.functions_accounted = 0
        self.lines = 0
        self.lines_reached = 0


def percent(part, whole):
    return "-" if whole == 0 else f"{100.0 * part / whole:.1f} %"


def top_folders(path):
    """The top folders that hold the file, the outer ones first."""
    return [top for top in sorted(TOP_FOLDERS, key=len) if path.startswith(top + "/")]


def sub_folder(path, top):
    rest = path[len(top) + 1:]
    return rest.split("/")[0] if "/" in rest else "(top)"


def read_accounted(path):
    """Returns {(file, function): reason} and the list of errors."""
    accounted = OrderedDict()
    errors = []
    reason = None
    for number, raw in enumerate(Path(path).read_text(encoding="utf-8").splitlines(), 1):
        line = raw.strip()
        if not line or line.startswith("#"):
            continue
        if line.startswith("reason:"):
            reason = line[len("reason:"):].strip()
            if not reason:
                errors.append(f"{path}:{number}: a reason without text")
            continue
        file_name, sep, function = line.partition(": ")
        if not sep or not function.strip():
            errors.append(f"{path}:{number}: not \"<file>: <function>\": {line}")
            continue
        if reason is None:
            errors.append(f"{path}:{number}: a function before the first reason")
            continue
        key = (file_name.strip(), function.strip())
        if key in accounted:
            errors.append(f"{path}:{number}: named twice: {line}")
        accounted[key] = reason
    return accounted, errors


def without_return_type(name):
    """A function name as a class wildcard sees it: the names of template
    functions come with their return type ("bool C::F<int>(int const&)")."""
    match = re.match(r"(?:[A-Za-z_][\w:]*[*&]* )+(?=[A-Za-z_]\w*::)", name)
    return name[match.end():] if match else name


def find_reason(accounted, key):
    """The reason the accounted list gives for (file, function), or None."""
    reason = accounted.get(key)
    if reason is not None:
        return reason
    for (file_name, function), text in accounted.items():
        if function.endswith("*") and file_name == key[0] and without_return_type(key[1]).startswith(function[:-1]):
            return text
    return None


def parse_options(arguments):
    """The options after the three positional arguments; None when malformed."""
    global TOP_FOLDERS, GOAL_FOLDERS, REACH_FOLDERS
    what = "the matches"
    if len(arguments) % 2:
        return None
    for name, value in zip(arguments[::2], arguments[1::2]):
        folders = [folder.strip().rstrip("/") for folder in value.split(",") if folder.strip()]
        if name == "--folders" and folders:
            TOP_FOLDERS = folders
        elif name == "--goal" and folders:
            GOAL_FOLDERS = folders
        elif name == "--reach" and folders:
            REACH_FOLDERS = folders
        elif name == "--what" and value:
            what = value
        else:
            return None
    if any(folder not in TOP_FOLDERS for folder in GOAL_FOLDERS + REACH_FOLDERS):
        return None
    return what


def main(argv):
    what = parse_options(argv[4:]) if len(argv) >= 4 else None
    if what is None:
        print(__doc__.strip().splitlines()[2].strip(), file=sys.stderr)
        return 2
    report = json.loads(Path(argv[1]).read_text(encoding="utf-8"))
    accounted, errors = read_accounted(argv[2])
    out = Path(argv[3])
    out.mkdir(parents=True, exist_ok=True)

    rows = OrderedDict((top, Counts()) for top in TOP_FOLDERS)
    sub_rows = {}
    unreached = []
    seen = set()
    for entry in report.get("files", []):
        path = entry["file"]
        tops = top_folders(path)
        if not tops:
            continue
        targets = []
        for top in tops:
            targets += [rows[top], sub_rows.setdefault((top, sub_folder(path, top)), Counts())]
        line_numbers = [line for line in entry.get("lines", []) if not line.get("gcovr/noncode")]
        for counts in targets:
            counts.lines += len(line_numbers)
            counts.lines_reached += sum(1 for line in line_numbers if line["count"] > 0)
        for function in entry.get("functions", []):
            key = (path, function["name"])
            seen.add(key)
            reached = function["execution_count"] > 0
            reason = find_reason(accounted, key)
            for counts in targets:
                counts.functions += 1
                counts.functions_reached += reached
                counts.functions_accounted += (not reached) and reason is not None
            if not reached:
                unreached.append((path, function["lineno"], function["name"], reason))

    # Entries that name no function of the report any more (renamed or
    # removed), and entries of functions a match reaches now.
    def matches(entry, key):
        if entry[1].endswith("*"):
            return entry[0] == key[0] and without_return_type(key[1]).startswith(entry[1][:-1])
        return entry == key

    # (Entries of files outside this report's folders belong to another report.)
    stale = [entry for entry in accounted
             if top_folders(entry[0]) and not any(matches(entry, key) for key in seen)]
    unreached_keys = {(u[0], u[2]) for u in unreached}
    reached_now = [entry for entry in accounted if not entry[1].endswith("*")
                   and entry in seen and entry not in unreached_keys]

    lines = [f"Functions and lines {what} reach (accounted: not reached, with a reason in the accounted list)",
             "",
             f"{'folder':<34}{'functions':>11}{'reached':>9}{'share':>9}{'accounted':>11}{'lines':>9}{'reached':>9}{'share':>9}"]

    def row(name, counts):
        return (f"{name:<34}{counts.functions:>11}{counts.functions_reached:>9}"
                f"{percent(counts.functions_reached, counts.functions):>9}{counts.functions_accounted:>11}"
                f"{counts.lines:>9}{counts.lines_reached:>9}{percent(counts.lines_reached, counts.lines):>9}")

    for top, counts in rows.items():
        lines.append(row(top, counts))
        for key in sorted(k for k in sub_rows if k[0] == top):
            lines.append(row("  " + key[1], sub_rows[key]))
    lines.append("")

    def reached_share(counts):
        return counts.functions_reached / counts.functions if counts.functions else 0.0

    def reach_line(top, counts):
        met = counts.functions > 0 and reached_share(counts) >= REACH_SHARE
        return (f"reach {'MET' if met else 'MISSED'}: {top}: {counts.functions_reached} of {counts.functions} "
                f"functions reached ({percent(counts.functions_reached, counts.functions)}, the goal "
                f"{REACH_SHARE:.0%}; accounted not counted)")

    def open_files(top):
        counted = {}
        for path, _, _, reason in unreached:
            if reason is None and top in top_folders(path):
                counted[path] = counted.get(path, 0) + 1
        return sorted(counted.items(), key=lambda item: (-item[1], item[0]))[:REACH_FILES_SHOWN]

    goal_met = True
    for top in GOAL_FOLDERS:
        counts = rows[top]
        covered = counts.functions_reached + counts.functions_accounted
        share = covered / counts.functions if counts.functions else 0.0
        met = counts.functions > 0 and share >= GOAL_SHARE
        goal_met = goal_met and met
        lines.append(f"goal {'MET' if met else 'MISSED'}: {top}: {covered} of {counts.functions} functions "
                     f"reached or accounted ({percent(covered, counts.functions)}, the goal {GOAL_SHARE:.0%})")
        if top in REACH_FOLDERS:
            lines.append(reach_line(top, counts))
    for top in REACH_FOLDERS:
        if top not in GOAL_FOLDERS:
            lines.append(reach_line(top, rows[top]))
    lines.append(f"THE GOAL IS {'MET' if goal_met else 'MISSED'}: at least {GOAL_SHARE:.0%} of the functions of "
                 f"{' and of '.join(GOAL_FOLDERS)} reached by {what} or accounted for")
    reach_met = True
    if REACH_FOLDERS:
        reach_met = all(reached_share(rows[top]) >= REACH_SHARE for top in REACH_FOLDERS)
        lines.append(f"THE REACH GOAL IS {'MET' if reach_met else 'MISSED'}: at least {REACH_SHARE:.0%} of the "
                     f"functions of {', '.join(REACH_FOLDERS)} reached by {what} themselves")
        for top in REACH_FOLDERS:
            if reached_share(rows[top]) < REACH_SHARE:
                lines.append(f"the files of {top} with the most functions neither reached nor accounted:")
                lines += [f"  {count:>5}  {path}" for path, count in open_files(top)]
    open_count = sum(1 for u in unreached if u[3] is None and set(top_folders(u[0])) & set(GOAL_FOLDERS))
    accounted_count = sum(1 for u in unreached if u[3] is not None)
    lines.append(f"accounted list: {len(accounted)} entries for {accounted_count} unreached functions; "
                 f"unreached and not accounted in {' and '.join(GOAL_FOLDERS)}: {open_count}")
    for key in stale:
        lines.append(f"accounted but no such function in the report: {key[0]}: {key[1]}")
    for key in reached_now:
        lines.append(f"accounted but reached by a match now: {key[0]}: {key[1]}")
    for error in errors:
        lines.append(f"accounted list: {error}")
    summary = "\n".join(lines) + "\n"
    (out / "summary.txt").write_text(summary, encoding="utf-8")

    listing = ["# Functions no match reached: <file>:<line>: <function>, then \"accounted: <reason>\"",
               "# where the accounted list gives one."]
    for path, lineno, name, reason in sorted(unreached, key=lambda u: (u[0], u[1], u[2])):
        listing.append(f"{path}:{lineno}: {name}" + (f"\n    accounted: {reason}" if reason else ""))
    (out / "unreached.txt").write_text("\n".join(listing) + "\n", encoding="utf-8")

    sys.stdout.write(summary)
    print(f"the list of unreached functions: {out / 'unreached.txt'}")
    if errors:
        return 2
    return 0 if goal_met and reach_met else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
