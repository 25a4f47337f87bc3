#!/usr/bin/python3
"""The replay check of the whole-match fuzz targets: an input must end in the
same match whether the process ran other inputs before it or none.

    check_fuzz_replay.py <fuzz target> <seed folder> [<count>]

Runs the first <count> seeds (by name; all of them without a count) in one
process, in name order and then in reverse order, and each seed in a process
of its own; the target writes one line per match it ended (the hash of the
whole persistent state and the digest of the events its players got) to the
file that TVN_FUZZ_STATE_LOG names. Prints the seeds whose lines differ and
exits with 1 when any do, 0 otherwise. Uses Debian's python3 only."""

import os
import subprocess
import sys
import tempfile


def run(target, seeds, log):
    """Runs the target once over the seed files (libFuzzer runs each file
    given by name once, in order); the lines of the matches they ended."""
    if os.path.exists(log):
        os.remove(log)
    env = dict(os.environ, TVN_FUZZ_STATE_LOG=log)
    result = subprocess.run([target] + seeds, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    if result.returncode != 0:
        sys.stderr.write(result.stderr[-4000:])
        sys.exit("check_fuzz_replay: %s failed on %s (exit %d)" % (os.path.basename(target), " ".join(seeds), result.returncode))
    with open(log) as lines:
        return [line.strip() for line in lines]


def main():
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__)
    target = os.path.abspath(sys.argv[1])
    folder = sys.argv[2]
    seeds = sorted(os.path.join(folder, name) for name in os.listdir(folder))
    if len(sys.argv) == 4:
        seeds = seeds[:int(sys.argv[3])]
    if not seeds:
        sys.exit("check_fuzz_replay: no seeds in " + folder)
    with tempfile.TemporaryDirectory() as scratch:
        log = os.path.join(scratch, "states.txt")
        alone = {}
        for seed in seeds:
            lines = run(target, [seed], log)
            # A seed whose save is refused before a match is built ends none.
            if len(lines) > 1:
                sys.exit("check_fuzz_replay: %s ended %d matches" % (seed, len(lines)))
            alone[seed] = lines[0] if lines else "no match"
        faults = []
        for order in (seeds, seeds[::-1]):
            together = [line for line in run(target, order, log)]
            expected = [alone[seed] for seed in order if alone[seed] != "no match"]
            if together != expected:
                for seed, got in zip([seed for seed in order if alone[seed] != "no match"], together + [""] * len(expected)):
                    if got != alone[seed]:
                        faults.append("%s: alone '%s', after other seeds '%s'" % (os.path.basename(seed), alone[seed], got))
        name = os.path.basename(target)
        if faults:
            print("%s: %d seed runs differ from the seed alone:" % (name, len(faults)))
            for fault in faults:
                print("  " + fault)
            return 1
        print("%s: %d seeds end in the same state alone and after other seeds" % (name, len(seeds)))
        return 0


if __name__ == "__main__":
    sys.exit(main())
