#!/usr/bin/python3
# Checks that a human's hostile commands change nothing the bots or the match
# do: matchsim plays the match of PLAIN_SCRIPT (the human leaves and joins at
# given steps) and that of HOSTILE_SCRIPT (the human's hostile commands, and
# the same joins where it was removed); the lines of the two runs must be the
# same once the human's own lines (its events, its commands and their
# refusals, its unit frames) are left out. Every hostile command must be
# refused (a log line or a refusal right after it), but for the commands of
# --accepted, which the game takes by its rules (the player's own payload,
# drop position and rally point, which only its own units use), and no bot
# may leave the match.
# Run: check_hostile_human.py MATCHSIM SLOT PLAIN_SCRIPT HOSTILE_SCRIPT [--accepted NAME,NAME] -- <matchsim arguments but the script>
import subprocess
import sys

ARGUMENTS = sys.argv[1:]
if '--' not in ARGUMENTS or ARGUMENTS.index('--') < 4:
    sys.exit('usage: check_hostile_human.py MATCHSIM SLOT PLAIN_SCRIPT HOSTILE_SCRIPT [--accepted NAME,NAME] -- <matchsim arguments>')
SEPARATOR = ARGUMENTS.index('--')
MATCHSIM, SLOT, PLAIN, HOSTILE = ARGUMENTS[:4]
OPTIONS = ARGUMENTS[4:SEPARATOR]
ACCEPTED = set(OPTIONS[1].split(',')) if OPTIONS[:1] == ['--accepted'] and len(OPTIONS) > 1 else set()
MATCH = ARGUMENTS[SEPARATOR + 1:]
# The commands that bring the human into the match.
JOINING = {'join', 'loaded', 'team', 'ready'}
HUMAN_PREFIXES = ('[slot %s] ' % SLOT, '  refused', '  no player', 'unit frames: slot %s ' % SLOT)


def run(script):
    # The log on the same pipe, in order with the event lines.
    result = subprocess.run([MATCHSIM] + MATCH + [script], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    if result.returncode != 0:
        sys.exit('%s: exit %d\n%s' % (script, result.returncode, result.stdout[-4000:]))
    return result.stdout.splitlines()


def match_lines(lines):
    """What the match and the bots did: the run's own lines without the human's."""
    kept = []
    for line in lines:
        if not line.strip() or line.startswith(('log:', '\t')) or line.startswith(HUMAN_PREFIXES) or (': slot %s gives ' % SLOT) in line:
            continue
        kept.append(line)
    return kept


def unrefused(lines):
    """The hostile commands after which neither a log line nor a refusal came."""
    missing = []
    for number, line in enumerate(lines):
        if (': slot %s gives ' % SLOT) not in line:
            continue
        name = line.split(' gives ', 1)[1].split(' ')[0]
        if name in JOINING or name in ACCEPTED:
            continue
        answered = False
        for after in lines[number + 1:]:
            if ' gives ' in after or after.startswith('step '):
                break
            if after.startswith('log:') or after.startswith('  refused'):
                answered = True
                break
        if not answered:
            missing.append(line)
    return missing


def given(script):
    """The number of commands in a script."""
    with open(script) as lines:
        return sum(1 for line in lines if line.strip() and not line.lstrip().startswith('#'))


plain = run(PLAIN)
hostile = run(HOSTILE)
failures = []
# A match that ended before the script's last command checks nothing of it.
for script, lines in ((PLAIN, plain), (HOSTILE, hostile)):
    count = sum(1 for line in lines if ' gives ' in line)
    if count != given(script):
        failures.append('%s: %d of its %d commands were given before the match ended' % (script, count, given(script)))
expected = match_lines(plain)
actual = match_lines(hostile)
if expected != actual:
    for number, (first, second) in enumerate(zip(expected, actual), 1):
        if first != second:
            failures.append('the match went otherwise at its line %d: expected %r, got %r' % (number, first, second))
            break
    else:
        failures.append('the match printed %d lines, with the hostile commands %d' % (len(expected), len(actual)))
for line in unrefused(hostile):
    failures.append('not refused: ' + line)
for name, lines in (('plain', plain), ('hostile', hostile)):
    left = [line for line in lines if 'leaves the match' in line or 'is being removed' in line or 'a bot reported an error' in line]
    if left:
        failures.append('%s run: a bot left the match: %s' % (name, left[0]))
if not any(': slot %s gives ' % SLOT in line for line in hostile):
    failures.append('the hostile script gave no command')
if failures:
    print('\n'.join(failures))
    sys.exit(1)
print('the hostile commands were refused and the bots and the match played as without them')
