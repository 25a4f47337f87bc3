#!/usr/bin/python3
"""Removes the coverage notes (.gcno, with their .gcda) of object files whose
source is gone from the tree, so that a coverage build reused after sources
moved or were deleted does not report the old files' functions (never reached,
since nothing runs them any more) beside the new ones.

    drop_stale_notes.py <coverage build folder> <source folder>

A note file lies at <build>/<folder>/CMakeFiles/<target>.dir/<source>.o.gcno
(or .gcno) for the source <folder>/<source>; the unity builds' sources are
generated in the build folder and stay, as do the notes of sources outside the
target's folder.
"""
import os
import re
import sys

NOTE = re.compile(r'^(?P<folder>.*?)/CMakeFiles/[^/]+\.dir/(?P<source>.*?)(\.o)?\.gcno$')


def main():
    build, source = sys.argv[1:3]
    dropped = 0
    for folder, _, names in os.walk(build):
        for name in names:
            if not name.endswith('.gcno'):
                continue
            path = os.path.join(folder, name)
            match = NOTE.match(os.path.relpath(path, build))
            # Sources outside the target's folder ("__/" in CMake's object
            # paths) are not checked.
            if not match or match.group('source').startswith('Unity/') or '__/' in match.group('source'):
                continue
            if os.path.exists(os.path.join(source, match.group('folder'), match.group('source'))):
                continue
            os.remove(path)
            data = path[:-len('.gcno')] + '.gcda'
            if os.path.exists(data):
                os.remove(data)
            dropped += 1
    if dropped:
        print(f'dropped the coverage notes of {dropped} sources that are gone')
    return 0


if __name__ == '__main__':
    sys.exit(main())
