#!/usr/bin/python3
# Checks navtool against the harbor map's navigation files and the damaged
# mesh fixtures, with shapely as the independent judge of the geometry:
# - "levels" prints the free and blocking cell counts that the files hold
#   (read here with struct);
# - after "cut", no free cell overlaps the hull, and the free area shrank by
#   exactly the free area the hull covered; after "add", the hull's area is
#   free again;
# - a path's way points and the segments between them lie on free ground;
# - line-of-sight answers across the forest patch;
# - every damaged file is refused with an error line, and a map folder
#   holding one is refused as a whole.
# Run: check_navtool.py NAVTOOL HARBOR_FOLDER NAV_FIXTURES WORK_FOLDER
import os
import shutil
import struct
import subprocess
import sys

from shapely.geometry import LineString, Point, Polygon, box
from shapely.ops import unary_union

NAVTOOL, HARBOR, FIXTURES, WORK = sys.argv[1:5]
HARBOR = HARBOR.rstrip('/') + '/'
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


def run(*arguments, expect=0):
    result = subprocess.run([NAVTOOL] + [str(a) for a in arguments], capture_output=True, text=True)
    check(result.returncode == expect, 'navtool %s: exit %d, expected %d\n%s' % (' '.join(map(str, arguments[:3])), result.returncode, expect, result.stderr))
    return result


def polygon_count(path):
    if not os.path.exists(path):
        return 0
    with open(path, 'rb') as f:
        data = f.read()
    return struct.unpack_from('<ii', data)[1]


def read_cells(path):
    cells = []
    with open(path) as f:
        for line in f:
            v = [float(x) for x in line.split()]
            cells.append(Polygon(list(zip(v[0::2], v[1::2]))))
    return cells


os.makedirs(WORK, exist_ok=True)

# Cell counts.
out = run(HARBOR, 'levels').stdout.splitlines()
check(len(out) == 5, 'five levels expected: %r' % out)
for level in range(1, 6):
    free = polygon_count('%sharbor_path%d.p3f' % (HARBOR, level))
    blocking = polygon_count('%sharbor_path%d.p3b' % (HARBOR, level))
    expected = 'level %d: free %d cells, blocking %d cells' % (level, free, blocking)
    check(expected in out, 'missing "%s" in %r' % (expected, out))

# Cut and add a building's hull, corners off the grid's lines.
corners = [(205.0, 305.0), (250.0, 305.0), (250.0, 331.0), (205.0, 331.0)]
hull = Polygon(corners)
flat = [c for corner in corners for c in corner]
before, after_cut, after_add = (os.path.join(WORK, name) for name in ('before.txt', 'cut.txt', 'add.txt'))
run(HARBOR, 'cells', 1, before, 'cut', 1, 4, *flat, 'cells', 1, after_cut, 'add', 1, 4, *flat, 'cells', 1, after_add)
free_before = unary_union(read_cells(before))
cut_cells = read_cells(after_cut)
for cell in cut_cells:
    check(cell.intersection(hull).area < 1e-6, 'a free cell overlaps the cut hull: %s' % cell.wkt)
free_cut = unary_union(cut_cells)
check(abs(free_cut.area - (free_before.area - free_before.intersection(hull).area)) < 1e-3,
      'free area after the cut: %f, expected %f' % (free_cut.area, free_before.area - free_before.intersection(hull).area))
free_add = unary_union(read_cells(after_add))
check(free_add.contains(Point(222.0, 318.0)), 'the added hull is not free ground')
check(abs(free_add.area - free_cut.union(hull).area) < 1e-3, 'free area after the add: %f, expected %f' % (free_add.area, free_cut.union(hull).area))

# A path around the lake on layer 0: every step on free ground.
cells0 = os.path.join(WORK, 'layer0.txt')
result = run(HARBOR, 'path', 0, 150, 1200, 600, 1200, 'cells', 0, cells0)
lines = result.stdout.splitlines()
check(lines and 'way points' in lines[0], 'no path printed: %r' % lines[:2])
points = [tuple(float(v) for v in line.split()) for line in lines[1:] if line.startswith('  ')]
check(len(points) > 2, 'a way around the lake has more than two way points')
check(points and points[0] == (150.0, 1200.0), 'the path starts at the start')
free0 = unary_union(read_cells(cells0)).buffer(1e-3)
for a, b in zip(points, points[1:]):
    check(free0.contains(LineString([a, b])), 'a path step leaves free ground: %s -> %s' % (a, b))
check(Point(points[-1]).distance(Point(600, 1200)) < 12.0, 'the path ends at the goal cell')
result = run(HARBOR, 'path', 0, 100, 100, 500, 130)
check(': 2 way points' in result.stdout, 'a straight way has two way points: %s' % result.stdout)

# Line of sight across the forest patch around (1000, 400), radius 120.
result = run(HARBOR, 'treeheight', 20, 'los', 850, 5, 400, 1150, 5, 400, 'los', 850, 5, 400, 1000, 5, 400,
             'los', 850, 100, 400, 1150, 100, 400, 'segment', 0, 150, 1200, 600, 1200)
expected = ['line of sight (850, 5, 400) -> (1150, 5, 400): blocked',
            'line of sight (850, 5, 400) -> (1000, 5, 400): clear',
            'line of sight (850, 100, 400) -> (1150, 100, 400): clear',
            'segment layer 0 (150, 1200) -> (600, 1200): blocked']
check(result.stdout.splitlines() == expected, 'sight and segment answers: %r' % result.stdout.splitlines())

# Damaged files.
damaged = ['truncated_edges', 'truncated_polygons', 'header_only', 'edge_count_past_end', 'polygon_count_past_end',
           'negative_edge_count', 'negative_polygon_count', 'index_equal_to_edge_count', 'negative_index',
           'two_edges', 'n_501', 'negative_n', 'nan_point']
for name in damaged:
    result = run('check', os.path.join(FIXTURES, name + '.p3f'), expect=1)
    check('TVNO_MeshFile::Parse()' in result.stderr, '%s: no error line: %r' % (name, result.stderr))
result = run('check', os.path.join(FIXTURES, 'two_squares.p3f'))
check('7 edges, 2 polygons' in result.stdout, 'the good file: %r' % result.stdout)
bad = os.path.join(WORK, 'maps', 'bad') + '/'
os.makedirs(bad, exist_ok=True)
shutil.copy(os.path.join(FIXTURES, 'n_501.p3f'), bad + 'bad_path1.p3f')
result = run(bad, 'levels', expect=1)
check('n must lie between 3 and 500' in result.stderr and 'refused' in result.stderr, 'a damaged map folder: %r' % result.stderr)

if failures:
    print('\n'.join(failures))
    sys.exit(1)
print('navtool: all checks passed')
