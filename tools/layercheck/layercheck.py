#!/usr/bin/python3
"""Checks that the folders of a library include only their own and lower
folders' headers.

    layercheck.py LIBRARY_FOLDER ALLOW_LIST FOLDER...

FOLDER... are the library's folders from the lowest to the highest ("."
names the library's own folder, for a library that keeps files there). Each
source and header of a folder (its tests/ and fuzz/ folders aside) may include
a header of its own folder or of a lower one; an include of a higher folder's
header fails the check unless the allow-list names it. Every source and header
of the library must lie in one of the folders, and every allow-list line must
still match an include, so the list shrinks as the code does.

Allow-list lines read "FILE -> HEADER: reason"; "#" starts a comment line.
Includes name headers by file name alone, so a header is found by its name.
Exit status 0 when the folders keep their order, 1 otherwise; every finding is
printed, one a line.
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)
ALLOW = re.compile(r'^(\S+)\s*->\s*(\S+):\s*(\S.*)$')
SOURCE_SUFFIXES = ('.h', '.cpp', '.c')


def read_allow_list(path, problems):
    allowed = {}
    with open(path, encoding='utf-8') as f:
        for number, line in enumerate(f, 1):
            line = line.strip()
            if not line or line.startswith('#'):
                continue
            match = ALLOW.match(line)
            if not match:
                problems.append(f'{path}:{number}: not "FILE -> HEADER: reason": {line}')
                continue
            allowed[(match.group(1), match.group(2))] = number
    return allowed


def folder_files(library, folders, problems):
    """Maps each file name of the library's sources and headers to its folder."""
    home = {}
    for name in sorted(os.listdir(library)):
        if '.' not in folders and name.endswith(SOURCE_SUFFIXES):
            problems.append(f'{name}: lies outside the folders {" ".join(folders)}')
    for folder in folders:
        path = os.path.join(library, folder)
        if not os.path.isdir(path):
            problems.append(f'{folder}/: no such folder')
            continue
        for name in sorted(os.listdir(path)):
            if not name.endswith(SOURCE_SUFFIXES):
                continue
            if name in home:
                problems.append(f'{folder}/{name}: also in {home[name]}/')
            else:
                home[name] = folder
    return home


def main(argv):
    if len(argv) < 4:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    library, allow_path, folders = argv[1], argv[2], argv[3:]
    rank = {folder: index for index, folder in enumerate(folders)}
    problems = []
    allowed = read_allow_list(allow_path, problems)
    home = folder_files(library, folders, problems)
    used = set()
    upward = 0
    for name, folder in sorted(home.items(), key=lambda item: (rank[item[1]], item[0])):
        with open(os.path.join(library, folder, name), encoding='utf-8') as f:
            text = f.read()
        for header in INCLUDE.findall(text):
            target = home.get(os.path.basename(header))
            if target is None or rank[target] <= rank[folder]:
                continue
            upward += 1
            if (name, header) in allowed:
                used.add((name, header))
            else:
                problems.append(f'{folder}/{name} includes {target}/{header}, a higher folder')
    for (name, header), number in sorted(allowed.items(), key=lambda item: item[1]):
        if (name, header) not in used:
            problems.append(f'{allow_path}:{number}: {name} -> {header} is no upward include (any more)')
    for problem in problems:
        print(problem)
    print(f'{len(home)} files in {len(folders)} folders, {upward} upward includes, '
          f'{len(allowed)} allowed, {len(problems)} problems')
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
