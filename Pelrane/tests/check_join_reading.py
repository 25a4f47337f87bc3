#!/usr/bin/env python3
"""Runs check_join.py's readings of the message logs on short message
sequences, in the orders the host writes them, and checks their verdicts.

Sight (a client on team 1): an enemy unit's creation counts as seen when the
mask that follows shows it, when an event names the unit, or when a frame
batch creates it with its first frame (the host's frames follow the mask it
holds, which it sends at most once a second); a mask sent before the
creation does not count.

Moves (a client on team 2, slot 5, sent to its team's move point): a unit
shows the move by standing at the point, or, when the host destroyed it
first, by having come closer to the point than where it was made.

    check_join_reading.py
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


def create(unit, owner=4, team=2, position="399,16.5,225"):
    return "2 UnitCreate 203 %d %d %d 6 %s 1.24 108 0 50 1 207 0 255 1 1" % (owner, team, unit, position)


def full_frame(unit, position="398.98,16.47,224.97"):
    return "5 UnitFrameFull %d %s 1.25 1.24 0 0 0 0 17" % (unit | 1 << 9, position)


def destroy(unit):
    return "52 UnitDestroy %d 6 282 -14.4,1.95,22.0 0" % unit


class Client:
    name = "client"

    def __init__(self, team, slot):
        self.team = team
        self.slot = slot


# (what, messages, whether the check accepts them)
SIGHT_CASES = [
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

OWN = create(16, owner=5, position="445.5,14.5,192.5")
# (what, messages, whether the check accepts them)
MOVE_CASES = [
    ("the unit stands at the point", [OWN, full_frame(16, "441,14.5,115")], True),
    ("the unit was destroyed on its way", [OWN, full_frame(16, "445.4,14.5,190.5"), destroy(16)], True),
    ("the unit was destroyed where it was made", [OWN, full_frame(16, "445.5,14.5,192.5"), destroy(16)], False),
    ("the unit stopped on its way", [OWN, full_frame(16, "445.4,14.5,190.5")], False),
]


def main():
    failures = []
    for what, messages, accepted in SIGHT_CASES:
        check_join.FAILURES.clear()
        check_join.check_sight(Client(1, "6"), messages)
        if (not check_join.FAILURES) != accepted:
            failures.append("sight, %s: %s" % (what, "refused" if accepted else "accepted"))
    for what, messages, accepted in MOVE_CASES:
        for anytime in (False, True):
            check_join.FAILURES.clear()
            check_join.check_move(Client(2, "5"), messages, anytime)
            if (not check_join.FAILURES) != accepted:
                failures.append("move%s, %s: %s" % (" (any time)" if anytime else "", what, "refused" if accepted else "accepted"))
    for failure in failures:
        print("FAILED: " + failure)
    count = len(SIGHT_CASES) + 2 * len(MOVE_CASES)
    print("%d passed, %d failed" % (count - len(failures), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
