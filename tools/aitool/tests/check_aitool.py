#!/usr/bin/python3
# Checks aitool's analysis file of the synthetic map (tools/fixtures/
# make_ai_map.py: islands, a diagonal pinch, two buildings) against an
# independent reading with numpy, scipy and shapely:
# - the file has exactly the layout's size and the version 6;
# - every passability layer (influence, scout, terrain grid) holds the blocked
#   rule of the map's masks at the cell centres;
# - the terrain ids equal scipy.ndimage.label of the passability (4-connected,
#   raster numbering), the pinch and the islands included;
# - the building map (a name hash with its top bit set stored as its 32
#   bits), the records (position raised by 10, terrain id at the floored cell
#   of the first slot, 0 off the grid) and the clearance table follow the
#   footprints;
# - a second run loads the file instead of computing it; truncated, padded and
#   version-5 copies are recomputed into the same bytes, and "print" refuses
#   them.
# Run: check_aitool.py AITOOL WORK_FOLDER
import math
import os
import shutil
import subprocess
import sys

import numpy
from scipy import ndimage
from shapely.geometry import Point, Polygon

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'fixtures'))
import make_ai_map as synth  # noqa: E402

AITOOL, WORK = sys.argv[1:3]
A, B = 64, 32
SIDE = synth.SIDE
CELLS = SIDE * SIDE
WORLD = synth.WORLD
LEVELS = {0: 2, 1: 1, 2: 3}
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


shutil.rmtree(WORK, ignore_errors=True)
os.makedirs(WORK)
subprocess.run([sys.executable, os.path.join(os.path.dirname(synth.__file__), 'make_ai_map.py'), WORK], check=True)
FOLDER = os.path.join(WORK, synth.NAME) + '/'
OUT = os.path.join(WORK, 'cache', 'analysis.nnn')
BUILDING_ARGS = []
for b in synth.BUILDINGS:
    BUILDING_ARGS += ['building'] + ['%r' % v for v in b]
FOOTPRINTS = [Polygon(synth.footprint(b)) for b in synth.BUILDINGS]


def analysis(expect=0):
    arguments = [AITOOL, 'analysis', FOLDER, WORLD, WORLD, A, B, OUT] + BUILDING_ARGS
    result = subprocess.run([str(a) for a in arguments], capture_output=True, text=True)
    check(result.returncode == expect, 'aitool analysis: exit %d\n%s' % (result.returncode, result.stderr))
    return result


def free(path_type, x, z):
    """The blocked test of the map at a point, judged from the masks."""
    if not (0.0 <= x <= WORLD and 0.0 <= z <= WORLD):
        return False
    if path_type == 3:
        return True
    column, row = int(x / synth.CELL), int(z / synth.CELL)
    if synth.mask(LEVELS[path_type])[row, column]:
        return False
    if path_type == 1 and any(f.intersects(Point(x, z)) for f in FOOTPRINTS):
        return False
    return True


def layer(path_type, side):
    size = WORLD / side
    return numpy.array([[1 if free(path_type, (c + 0.5) * size, (r + 0.5) * size) else 0 for c in range(side)] for r in range(side)],
                       dtype=numpy.uint8)


def grid_layer(path_type):
    """The terrain-grid layer, vectorised: cell centres never lie on a mask
    border."""
    if path_type == 3:
        return numpy.ones((SIDE, SIDE), dtype=numpy.uint8)
    passable = ~synth.mask(LEVELS[path_type])
    if path_type == 1:
        for f in FOOTPRINTS:
            x0, z0, x1, z1 = f.bounds
            for row in range(int(z0 / 3), int(z1 / 3) + 1):
                for column in range(int(x0 / 3), int(x1 / 3) + 1):
                    if f.intersects(Point((column + 0.5) * 3, (row + 0.5) * 3)):
                        passable[row, column] = False
    return passable.astype(numpy.uint8)


def parse(data):
    at = 0

    def take(count, dtype):
        nonlocal at
        values = numpy.frombuffer(data, dtype=dtype, count=count, offset=at)
        at += count * numpy.dtype(dtype).itemsize
        return values

    parts = {'version': int(take(1, '<u4')[0])}
    parts['influence'] = take(4 * A * A, numpy.uint8).reshape(4, A, A)
    parts['scout'] = take(4 * B * B, numpy.uint8).reshape(4, B, B)
    parts['passable'] = take(4 * CELLS, numpy.uint8).reshape(4, SIDE, SIDE)
    parts['ids'] = take(4 * CELLS, '<i2').reshape(4, SIDE, SIDE)
    parts['buildings'] = take(CELLS, '<i4').reshape(SIDE, SIDE)
    count = int(take(1, '<u4')[0])
    records = []
    for _ in range(count):
        record_id = int(take(1, '<u4')[0])
        x, y, z = (float(v) for v in take(3, '<f4'))
        records.append((record_id, x, y, z, int(take(1, '<i2')[0])))
    parts['records'] = records
    parts['table'] = take(257 * 257 * 16, numpy.uint8).reshape(257, 257, 16)
    check(at == len(data), 'the file has %d bytes after its layout' % (len(data) - at))
    return parts


def clearance(building_map):
    directions = [(1, 0), (2, 1), (1, 1), (1, 2), (0, 1), (-1, 2), (-1, 1), (-2, 1),
                  (-1, 0), (-2, -1), (-1, -1), (-1, -2), (0, -1), (1, -2), (1, -1), (2, -1)]
    rows, columns = numpy.mgrid[0:257, 0:257] * 2
    table = numpy.zeros((257, 257, 16), dtype=numpy.uint8)
    for d, (dc, dr) in enumerate(directions):
        open_ = numpy.ones((257, 257), dtype=bool)
        for k in range(1, 128):
            c, r = columns + k * dc, rows + k * dr
            inside = (c >= 0) & (c < SIDE) & (r >= 0) & (r < SIDE)
            hit = numpy.ones((257, 257), dtype=bool)
            hit[inside] = building_map[r[inside], c[inside]] != -1
            open_ &= ~hit
            table[:, :, d] += open_.astype(numpy.uint8)
    return table


first = analysis()
check('origin computed' in first.stdout, 'the first run computes:\n' + first.stdout)
data = open(OUT, 'rb').read()
expected_size = 4 + 4 * A * A + 4 * B * B + 1052676 + 2105352 + 1052676 + 4 + 18 * len(synth.BUILDINGS) + 1056784
check(len(data) == expected_size, 'file size %d, layout %d' % (len(data), expected_size))
parts = parse(data)
check(parts['version'] == 6, 'version %d' % parts['version'])

labels = {}
for path_type in range(4):
    grid = grid_layer(path_type)
    check(numpy.array_equal(parts['passable'][path_type], grid), 'path type %d: passability differs in %d cells' % (
        path_type, int((parts['passable'][path_type] != grid).sum())))
    for name, side in (('influence', A), ('scout', B)):
        expected = layer(path_type, side)
        check(numpy.array_equal(parts[name][path_type], expected), 'path type %d: %s layer differs in %d cells' % (
            path_type, name, int((parts[name][path_type] != expected).sum())))
    labelled, count = ndimage.label(grid)
    labels[path_type] = labelled
    check(numpy.array_equal(parts['ids'][path_type], labelled), 'path type %d: terrain ids differ from scipy in %d cells' % (
        path_type, int((parts['ids'][path_type] != labelled).sum())))
    check('path type %d: passable %d regions %d' % (path_type, int(grid.sum()), count) in first.stdout,
          'path type %d summary:\n%s' % (path_type, first.stdout))

# The map's shape as the ids see it: islands of their own, the pinch splits
# the east corner to corner, amphibians cross the water.
ids = parts['ids']
check(ids[1][100, 100] not in (0, ids[1][10, 10]), 'the lake island is a region of its own')
check(ids[1][65, 135] not in (0, ids[1][100, 100], ids[1][10, 10]), 'the second island is a region of its own')
check(ids[1][10, 320] != ids[1][20, 310], 'the diagonal pinch splits the east')
check(ids[2][100, 100] == ids[2][10, 10], 'amphibians reach the island')
check(numpy.all(ids[3] == 1), 'no mover: one region')

# Buildings: the map holds a building where its footprint covers a cell that
# infantry cannot cross.
building_map = numpy.full((SIDE, SIDE), -1, dtype=numpy.int32)
for b, f in zip(synth.BUILDINGS, FOOTPRINTS):
    x0, z0, x1, z1 = f.bounds
    for row in range(int(z0 / 3), int(z1 / 3) + 1):
        for column in range(int(x0 / 3), int(x1 / 3) + 1):
            if building_map[row, column] == -1 and f.intersects(Point((column + 0.5) * 3, (row + 0.5) * 3)):
                building_map[row, column] = b[0] - (1 << 32) if b[0] >= 1 << 31 else b[0]
check(numpy.array_equal(parts['buildings'], building_map), 'building map differs in %d cells' % int((parts['buildings'] != building_map).sum()))


def entry_id(building):
    """Path type 1's terrain id at the cell of the first slot: the cell is
    the floor of the position over the cell size, 0 outside the grid."""
    column = math.floor((building[1] + building[6]) / 3)
    row = math.floor((building[2] + building[7]) / 3)
    return int(labels[1][row, column]) if 0 <= column < SIDE and 0 <= row < SIDE else 0


records = [(b[0], b[1], 10.0, b[2], entry_id(b)) for b in synth.BUILDINGS]
check(parts['records'] == records, 'records %s, expected %s' % (parts['records'], records))
check([r[4] > 0 for r in records] == [True, True, True, False, False], 'the buildings inside stand at a passable entry, the two at the edge at 0')
check(numpy.array_equal(parts['table'], clearance(building_map)), 'the clearance table differs')

# Loaded, never recomputed, the second time.
second = analysis()
check('origin loaded' in second.stdout and 'recalculating' not in second.stderr, 'the second run loads:\n' + second.stdout + second.stderr)
check(open(OUT, 'rb').read() == data, 'loading changed the file')
printed = subprocess.run([AITOOL, 'print', OUT, str(WORLD), str(WORLD), str(A), str(B)], capture_output=True, text=True)
check(printed.returncode == 0 and printed.stdout.replace('origin loaded', '') == first.stdout.replace('origin computed', ''),
      'print shows the file as built:\n' + printed.stdout + printed.stderr)

# Damaged copies: recomputed into the same bytes, refused by print.
for name, damaged in (('truncated', data[:-1]), ('padded', data + b'\0'), ('version 5', b'\x05' + data[1:]),
                      ('a record short', data[:-1056784 - 18] + data[-1056784:])):
    with open(OUT, 'wb') as out:
        out.write(damaged)
    refused = subprocess.run([AITOOL, 'print', OUT, str(WORLD), str(WORLD), str(A), str(B)], capture_output=True, text=True)
    check(refused.returncode == 1, '%s: print exit %d' % (name, refused.returncode))
    again = analysis()
    check('origin computed' in again.stdout and 'Recalculating data' in again.stderr, '%s: recomputed:\n%s' % (name, again.stderr[-500:]))
    check(open(OUT, 'rb').read() == data, '%s: the rewritten file differs' % name)

for failure in failures:
    print('FAIL:', failure)
sys.exit(1 if failures else 0)
