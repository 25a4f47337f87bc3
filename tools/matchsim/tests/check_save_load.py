#!/usr/bin/python3
# Checks that a matchsim scenario is one function of its input:
# - two processes print the same lines, and so do two runs in one process
#   (the run with --runs 2 is the second process: its first run is compared
#   with the plain run, its second with the same);
# - saved after any step, torn down and loaded into a new game, the match
#   prints from there on the lines of the run that never stopped, and the
#   state loaded equals the state saved (matchsim itself compares them and
#   names what differs; it then exits with status 3);
# - the whole persistent state after every step (its hash) of a run saved
#   and loaded equals that of the run that never stopped: the state loaded
#   equals the state saved even where both lack what the save leaves out,
#   and the next steps show it.
# Run: check_save_load.py MATCHSIM WORK_FOLDER [--no-saves | --save-at N,N,... | --save-at-quarters | --save-every N] -- <matchsim arguments>
# With --no-saves only the first check runs (a match whose state is not all
# saved, such as one under a game-mode script). With --save-at the match is
# saved and loaded after each of the steps given, in one run that saves the
# game it loaded again at the next step (a step whose save or load goes
# wrong shows from there on in the lines and the state hashes), instead of
# after every step and after a few early ones; with --save-every only after
# every N-th step (one run). With --save-at-quarters the steps are a
# quarter, a half and three quarters of the plain run's steps (a match
# whose length its players decide).
import concurrent.futures
import os
import re
import subprocess
import sys

MATCHSIM, WORK = sys.argv[1:3]
WORK = os.path.abspath(WORK)
NO_SAVES = len(sys.argv) > 3 and sys.argv[3] == '--no-saves'
SAVE_STEPS = sys.argv[4].split(',') if len(sys.argv) > 4 and sys.argv[3] == '--save-at' else None
SAVE_QUARTERS = len(sys.argv) > 3 and sys.argv[3] == '--save-at-quarters'
SAVE_EVERY = sys.argv[4] if len(sys.argv) > 4 and sys.argv[3] == '--save-every' else None
SEPARATOR = 4 if NO_SAVES or SAVE_QUARTERS else 5 if SAVE_STEPS or SAVE_EVERY else 3
if len(sys.argv) <= SEPARATOR or sys.argv[SEPARATOR] != '--':
    sys.exit('usage: check_save_load.py MATCHSIM WORK_FOLDER [--no-saves | --save-at N,N,... | --save-at-quarters | --save-every N] -- <matchsim arguments>')
ARGUMENTS = sys.argv[SEPARATOR + 1:]
failures = []


def hashes_file(number):
    return os.path.join(WORK, 'match-%d-%d.hashes' % (os.getpid(), number))


# The runs whose state hashes are compared: the plain run and those saved
# and loaded (the two runs in one process are compared by their output
# only, so they dump no state).
def hashed(number):
    return number == 0 or number >= 2


def run(number, options):
    save_file = os.path.join(WORK, 'match-%d-%d.save' % (os.getpid(), number))
    hashes = ['--state-hashes', hashes_file(number)] if hashed(number) else []
    command = [MATCHSIM, '--save-file', save_file] + hashes + list(options) + ARGUMENTS
    result = subprocess.run(command, capture_output=True, text=True)
    if result.returncode != 0:
        failures.append('%s: exit %d\n%s' % (' '.join(options) or 'plain run', result.returncode, result.stderr))
    result.hashes = ''
    if not hashed(number):
        return result
    try:
        with open(hashes_file(number)) as hashes:
            result.hashes = hashes.read()
        os.remove(hashes_file(number))
    except OSError:
        failures.append('%s: no state hashes written' % (' '.join(options) or 'plain run'))
        result.hashes = ''
    return result


def first_difference(expected, actual):
    expected_lines = expected.splitlines()
    actual_lines = actual.splitlines()
    for number, (first, second) in enumerate(zip(expected_lines, actual_lines), 1):
        if first != second:
            return 'line %d: expected %r, got %r' % (number, first, second)
    return 'expected %d lines, got %d' % (len(expected_lines), len(actual_lines))


def same(label, expected, actual):
    if expected != actual:
        failures.append('%s: %s' % (label, first_difference(expected, actual)))


os.makedirs(WORK, exist_ok=True)
# The plain run first when the save steps follow from its length.
first = None
if SAVE_QUARTERS:
    first = run(0, ())
    steps = [int(line.split()[1]) for line in first.stdout.splitlines() if re.match(r'step [0-9]+ \(', line)]
    last = steps[-1] if steps else 0
    if last < 4:
        sys.exit('the plain run played %d steps, too few to save at its quarters:\n%s' % (last, first.stdout[-2000:]))
    SAVE_STEPS = [str(last * quarter // 4) for quarter in (1, 2, 3)]
# The runs are independent: a few of them at a time.
RUNS = [(), ('--runs', '2')]
if SAVE_STEPS:
    RUNS += [('--save-at', ','.join(SAVE_STEPS))]
elif SAVE_EVERY:
    RUNS += [('--save-every', SAVE_EVERY)]
elif not NO_SAVES:
    RUNS += [('--save-every', '1'), ('--save-at', '1,2,7,40')]
with concurrent.futures.ThreadPoolExecutor(max_workers=min(4, os.cpu_count() or 1)) as pool:
    if first:
        results = [first] + list(pool.map(run, range(1, len(RUNS)), RUNS[1:]))
    else:
        results = list(pool.map(run, range(len(RUNS)), RUNS))

plain = results[0].stdout
if 'step code' not in plain:
    failures.append('the plain run printed no step code:\n' + plain)
twice = results[1].stdout
header = plain.splitlines()[0] + '\n'
runs = [header + part for part in twice.split(header) if part]
if len(runs) != 2:
    failures.append('--runs 2 printed %d runs' % len(runs))
else:
    same('a second process', plain, runs[0])
    same('the second run in one process', plain, runs[1])

if NO_SAVES:
    if failures:
        print('\n'.join(failures))
        sys.exit(1)
    print('the scenario plays the same in two processes and twice in one process')
    sys.exit(0)

# Saved and loaded after every step, and after a few single steps (or after
# each of the steps asked for).
first_single = 2
if not SAVE_STEPS:
    saved_every_step = results[2]
    label = 'saved and loaded after every %s step' % (SAVE_EVERY or '1')
    same(label, plain, saved_every_step.stdout)
    same(label + ' (state hashes)', results[0].hashes, saved_every_step.hashes)
    if 'loaded into a new game' not in saved_every_step.stderr:
        failures.append('--save-every reported no load:\n' + saved_every_step.stderr)
    first_single = 3
for options, result in zip(RUNS[first_single:], results[first_single:]):
    same('saved and loaded after steps ' + options[1], plain, result.stdout)
    same('saved and loaded after steps %s (state hashes)' % options[1], results[0].hashes, result.hashes)
    # Every step asked for must be reached; the default steps may lie past
    # the end of a short match.
    if SAVE_STEPS:
        loaded = set(re.findall(r'matchsim: step ([0-9]+): saved .* and loaded into a new game', result.stderr))
        for step in SAVE_STEPS:
            if str(int(step)) not in loaded:
                failures.append('--save-at %s reported no load after step %s:\n%s' % (options[1], step, result.stderr[-2000:]))

if failures:
    print('\n'.join(failures))
    sys.exit(1)
print('the scenario plays the same in two processes, twice in one process and after a save and load at any step')
