#!/usr/bin/python3
"""Runs layercheck.py on small libraries of two folders, "low" and "high",
written into a scratch folder, and checks what it answers.

    check_layercheck.py LAYERCHECK SCRATCH_FOLDER
"""
import os
import shutil
import subprocess
import sys


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'w', encoding='utf-8') as f:
        f.write(text)


def run(layercheck, library, allow_text, folders):
    allow = os.path.join(library, 'allow.txt')
    write(allow, allow_text)
    result = subprocess.run([sys.executable, layercheck, library, allow] + folders,
                            capture_output=True, text=True, check=False)
    return result.returncode, result.stdout


def make_library(root, name, files):
    library = os.path.join(root, name)
    shutil.rmtree(library, ignore_errors=True)
    for path, text in files.items():
        write(os.path.join(library, path), text)
    return library


def main(argv):
    layercheck, scratch = argv[1], argv[2]
    ordered = {
        'low/Low.h': '#pragma once\n#include <vector>\n#include "Outside.h"\n',
        'low/Low.cpp': '#include "Low.h"\n',
        'high/High.h': '#pragma once\n#include "Low.h"\n',
        'high/High.cpp': '#include "High.h"\n#include "Low.h"\n',
        # Tests and fuzz targets of a folder may include any folder.
        'low/tests/LowTest.cpp': '#include "High.h"\n',
    }
    upward = dict(ordered)
    upward['low/Low.cpp'] = '#include "Low.h"\n  #  include "High.h"\n'
    stray = dict(ordered)
    stray['Stray.cpp'] = '#include "Low.h"\n'
    # The library's own folder named "." holds files of its own, the lowest.
    rooted = dict(ordered)
    rooted['Root.h'] = '#pragma once\n'
    rooted['Root.cpp'] = '#include "Root.h"\n'
    rooted['low/Low.cpp'] = '#include "Low.h"\n#include "Root.h"\n'
    rooted_upward = dict(ordered)
    rooted_upward['Root.cpp'] = '#include "High.h"\n'
    two = ['low', 'high']
    three = ['.', 'low', 'high']
    # (name, files, allow-list, folders, expected exit status, texts the output holds)
    cases = [
        ('ordered', ordered, '', two, 0, ['0 upward includes']),
        ('upward', upward, '', two, 1, ['low/Low.cpp includes high/High.h, a higher folder']),
        ('allowed', upward, '# comment\nLow.cpp -> High.h: the reason\n', two, 0,
         ['1 upward includes, 1 allowed, 0 problems']),
        ('stale', ordered, 'Low.cpp -> High.h: the reason\n', two, 1, ['Low.cpp -> High.h is no upward include']),
        ('no reason', upward, 'Low.cpp -> High.h\n', two, 1, ['not "FILE -> HEADER: reason"']),
        ('stray', stray, '', two, 1, ['Stray.cpp: lies outside the folders low high']),
        ('rooted', rooted, '', three, 0, ['0 upward includes', '0 problems']),
        ('rooted upward', rooted_upward, '', three, 1, ['./Root.cpp includes high/High.h, a higher folder']),
    ]
    failures = 0
    for name, files, allow_text, folders, status, texts in cases:
        library = make_library(scratch, name.replace(' ', '_'), files)
        code, output = run(layercheck, library, allow_text, folders)
        missing = [text for text in texts if text not in output]
        if code != status or missing:
            failures += 1
            print(f'{name}: exit {code} (expected {status}), missing {missing}; output:\n{output}')
    print(f'{len(cases) - failures} of {len(cases)} cases as expected')
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
