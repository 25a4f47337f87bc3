#!/usr/bin/env python3
"""Runs check_join.py's sight check on short message sequences of a client
on team 1, in the orders the host writes them, and checks its verdict: an
enemy unit's creation counts as seen when the mask that follows shows it,
when an event names the unit, or when a frame batch creates it with its
first frame (the host's frames follow the mask it holds, which it sends at
most once a second); a mask sent before the creation does not count.

    check_join_sight.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_join  # noqa: E402


def mask(*units):
    """Message 3 with the bits of the units set."""
    data = bytearray(64)
    for unit in units:
        data[unit // 8] |= 1 << (unit % 8)
    return "3 UpdateLOS " + data.hex()


def create(unit, team=2):
    return "2 UnitCreate 203 4 %d %d 6 399,16.5,225 1.24 108 0 50 1 207 0 255 1 1" % (team, unit)


def full_frame(unit):
    return "5 UnitFrameFull %d 398.98,16.47,224.97 1.25 1.24 0 0 0 0 17" % (unit | 1 << 9)


class Client:
    name = "client"
    team = 1


# (what, messages, whether the check accepts them)
CASES = [
    ("the mask that follows shows the unit", [create(206), mask(205, 206)], True),
    ("an event names the unit", [create(206), "64 UnitStopped 206"], True),
    ("a batch creates the unit with its first frame, the next mask no longer shows it",
     ["4 StartUnitFrames", "6 UnitFrameNoChange 205", create(206), full_frame(206), mask(205)], True),
    ("no mask, event or frame shows the unit", [create(206), mask(205)], False),
    ("only a mask before the creation held the id", [mask(206), "11 ChangeAP 5", create(206), mask(205)], False),
    ("a first frame outside a frame batch", ["11 ChangeAP 5", create(206), full_frame(206), mask(205)], False),
    ("a frame batch whose next frame is another unit's",
     ["4 StartUnitFrames", create(206), full_frame(207), mask(205)], False),
]


def main():
    failures = []
    for what, messages, accepted in CASES:
        check_join.FAILURES.clear()
        check_join.check_sight(Client(), messages)
        if (not check_join.FAILURES) != accepted:
            failures.append("%s: %s" % (what, "refused" if accepted else "accepted"))
    for failure in failures:
        print("FAILED: " + failure)
    print("%d passed, %d failed" % (len(CASES) - len(failures), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
