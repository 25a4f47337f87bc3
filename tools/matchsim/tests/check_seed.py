#!/usr/bin/python3
# Checks that the match seed chooses the match: two runs with the same
# --seed print the same lines, a run with another seed prints other lines,
# and no --seed plays seed 0.
# Run: check_seed.py MATCHSIM SEED OTHER_SEED -- <matchsim arguments>
import subprocess
import sys

if len(sys.argv) < 5 or sys.argv[4] != '--':
    sys.exit('usage: check_seed.py MATCHSIM SEED OTHER_SEED -- <matchsim arguments>')
MATCHSIM, SEED, OTHER = sys.argv[1:4]
ARGUMENTS = sys.argv[5:]


def run(options):
    result = subprocess.run([MATCHSIM] + options + ARGUMENTS, capture_output=True, text=True)
    if result.returncode != 0:
        sys.exit('%s: exit %d\n%s' % (' '.join(options) or 'plain run', result.returncode, result.stderr))
    return result.stdout


first = run(['--seed', SEED])
failures = []
if run(['--seed', SEED]) != first:
    failures.append('two runs with seed %s differ' % SEED)
if run(['--seed', OTHER]) == first:
    failures.append('seeds %s and %s give the same match' % (SEED, OTHER))
if run([]) != run(['--seed', '0']):
    failures.append('a run without --seed is not the run with seed 0')
if failures:
    print('\n'.join(failures))
    sys.exit(1)
print('the same seed gives the same match, another seed another')
