#!/usr/bin/python3
# Checks that a matchsim scenario is the same for any number of worker
# threads: runs with --workers 0, 1 and 3 print the same lines and leave the
# same whole persistent state after the step given (--state-dump), and the
# runs with workers did share avoidance passes with them (a scenario too
# small for that would check nothing).
# Run: check_workers.py MATCHSIM WORK_FOLDER STEP -- <matchsim arguments>
import os
import re
import subprocess
import sys

if len(sys.argv) < 5 or sys.argv[4] != '--':
    sys.exit('usage: check_workers.py MATCHSIM WORK_FOLDER STEP -- <matchsim arguments>')
MATCHSIM, WORK, STEP = sys.argv[1:4]
ARGUMENTS = sys.argv[5:]
os.makedirs(WORK, exist_ok=True)


def run(workers):
    dump = os.path.join(WORK, 'workers-%d-%d.dump' % (os.getpid(), workers))
    result = subprocess.run([MATCHSIM, '--workers', str(workers), '--state-dump', STEP, dump] + ARGUMENTS, capture_output=True, text=True)
    if result.returncode != 0:
        sys.exit('--workers %d: exit %d\n%s' % (workers, result.returncode, result.stderr[-4000:]))
    with open(dump) as file:
        state = file.read()
    os.remove(dump)
    shared = re.search(r'matchsim: \d+ workers, (\d+) avoidance passes shared', result.stderr)
    return result.stdout, state, int(shared.group(1)) if shared else 0


plain, plain_state, _ = run(0)
failures = []
for workers in (1, 3):
    out, state, shared = run(workers)
    if out != plain:
        failures.append('--workers %d prints other lines than the run without workers' % workers)
    if state != plain_state:
        failures.append('--workers %d leaves another state after step %s' % (workers, STEP))
    if shared == 0:
        failures.append('--workers %d shared no avoidance pass with its workers' % workers)
if failures:
    print('\n'.join(failures))
    sys.exit(1)
print('the match is the same with 0, 1 and 3 workers')
