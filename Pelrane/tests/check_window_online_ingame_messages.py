#!/usr/bin/env python3
"""Instant messages over an online match: two programs in windows, each in
an X server of its own and driven through it only (XTest under Xvfb),
against the loopback test service (tools/onlinesvc).

Olef logs in and hosts the harbor from the online create page (as
check_window_online_host_join.py does); his match registers with the
service and its combat screen opens. Mara, logged in and in the menus,
makes him her friend from her contacts panel, opens the conversation with
him by a double click on his row and sends him a line (33): the service
delivers it (34) into his match.

In Olef's match the combat screen's message indicator ("Messages", top
right) flashes while the line waits (the frame with it lit is kept); a
click on it shows the in-game contacts window with the conversation and
her line (kept). Olef types a reply and presses Return: the service
relays it to Mara (34), the acknowledgement of her line (35) going first.
A click outside both windows, on the match's view, closes them.

Every wait is for a frame, a log line or the service's journal, bounded.

usage: check_window_online_ingame_messages.py <tvn> <data folder> <scratch folder> [<output folder>]
Skipped (exit 0 with a note) without Xvfb.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from check_window_lan import at, keep  # noqa: E402
from check_window_lan_join import FIRST_ROLE, READY_BUTTON, SELECT_TEAM_1  # noqa: E402
from check_window_online_contacts import KEY_RETURN, crop, row  # noqa: E402
from check_window_online_host_join import (HOST_PLAYER, PLAYER, add_friend, host_online, journal_lines,  # noqa: E402
                                           log_in_both)
from check_window_online_login import type_text  # noqa: E402
from online_window import report_failures, run_online, start_second  # noqa: E402

# The combat screen's message indicator (data/gui/ingameslim.zadiv) and a
# place of the match's view outside the in-game contacts and conversation
# windows (data/gui/online_contacts.zadiv).
INDICATOR = (712, 44, 108, 26)
OUTSIDE = (120, 560, 40, 40)
# Typed without the shift key.
LINE = "meet me at the pier"
REPLY = "on the way"
# The indicator's flash (5 s, lit half of every 0.5 s) is looked for in so
# many frames.
FLASH_FRAMES = 300


def settled(session, who, name):
    """who's frame kept as name once ten frames passed."""
    for _ in range(10):
        who.frame()
    session.kept.append(keep(who.frame(), session.out, name))


def take_part(session, host):
    """Olef in his hosted match: the first side chosen, the ready check
    answered when it comes, the first role chosen; False (a failure noted)
    unless the combat screen then shows."""
    log = host.running.log
    if not host.until(lambda: "Combat screen shown" in log(), "Olef's match did not open", 60.0):
        session.failures += host.failures
        return False
    for _ in range(5):
        host.frame()
    host.click(at(SELECT_TEAM_1))
    asked = lambda: "Ready check shown" in log() or "Role choice shown" in log()  # noqa: E731
    if not host.until(asked, "Olef's side choice led to no ready check nor role choice"):
        return False
    if "Role choice shown" not in log():
        host.click(at(READY_BUTTON))
        if not host.until(lambda: "Role choice shown" in log(), "Olef's ready check led to no role choice", 40.0):
            return False
    for _ in range(5):
        host.frame()
    host.click(at(FIRST_ROLE, 0.97, 0.15))
    if not host.until(lambda: "Role chosen: " in log(), "Olef's click on the first role chose none"):
        return False
    for _ in range(10):
        host.frame()
    return True


def send_line(session):
    """Mara's conversation with Olef opened from her contacts (rows: spacer,
    friends, Olef) and her line sent; False (a failure noted) unless the
    service delivered it to Olef."""
    session.double_click(row(2))
    session.rest()
    type_text(session.pointer, LINE, session.frame)
    session.pointer.key(KEY_RETURN)
    service = session.service
    sent = "client %d sent 33 " % session.client
    if not session.until(lambda: [line for line in journal_lines(service, sent) if LINE in line],
                         "Mara's line was not sent"):
        return False
    return session.until(lambda: journal_lines(service, "service sent profile %d 34" % HOST_PLAYER["id"]),
                         "Mara's line was not delivered to Olef")


def lit(cell):
    """The indicator's button in the flash colour: its blue plate (more
    blue than red) turned olive (less blue than red); its white text stays."""
    pixels = list(cell.getdata())
    red = sum(p[0] for p in pixels)
    blue = sum(p[2] for p in pixels)
    return blue < red


def flashes(session, host):
    """The indicator shown, then lit and unlit in turn while the line waits
    (a frame of each kept); False (a failure noted) otherwise."""
    seen = []
    for _ in range(FLASH_FRAMES):
        shown = host.frame()
        now = lit(crop(shown, INDICATOR))
        if not seen or seen[-1] != now:
            seen.append(now)
            if len(seen) <= 2:
                session.kept.append(keep(shown, session.out, "online_ingame_indicator_" + ("lit" if now else "unlit")))
        if len(seen) >= 3:
            return True
    session.failures.append("Olef's message indicator did not flash while the line waited (%r)" % seen)
    return False


def quiet(session, host):
    """Before the line: the indicator shown, unlit, over the match."""
    shown = host.frame()
    session.kept.append(keep(shown, session.out, "online_ingame_indicator_quiet"))
    if lit(crop(shown, INDICATOR)):
        session.failures.append("Olef's message indicator flashed before any line came")
        return False
    return True


def open_and_reply(session, host):
    """A click on the indicator shows the contacts with the conversation; the
    reply typed there reaches Mara after the acknowledgement of her line."""
    service = session.service
    host.click(at(INDICATOR))
    if not host.until(lambda: "in-game contacts shown, 1 messages waiting" in host.running.log(),
                      "the indicator's click did not show the in-game contacts with the line"):
        return False
    settled(session, host, "online_ingame_conversation")
    type_text(host.pointer, REPLY, host.frame)
    host.pointer.key(KEY_RETURN)
    replied = "client %d sent 33 " % host.client
    if not host.until(lambda: [line for line in journal_lines(service, replied) if REPLY in line],
                      "Olef's reply was not sent"):
        return False
    journal = service.journal()
    acknowledged = journal.find("client %d sent 35" % host.client)
    if acknowledged < 0 or acknowledged > journal.find(replied):
        session.failures.append("Olef's reply did not acknowledge Mara's line first")
    if not session.until(lambda: journal_lines(service, "service sent profile %d 34" % PLAYER["id"]),
                         "Olef's reply was not delivered to Mara"):
        return False
    settled(session, session, "online_ingame_reply_received")
    return True


def closes_outside(session, host):
    closed = "in-game contacts closed by a click outside"
    host.click(at(OUTSIDE))
    if not host.until(lambda: closed in host.running.log(), "a click outside did not close the in-game contacts"):
        return False
    settled(session, host, "online_ingame_closed")
    return True


def messages(session):
    session.kept = []
    host = start_second(session, "host", ["-noclicktocontinue"])
    log_in_both(session, host)
    session.rest()
    if not add_friend(session, HOST_PLAYER["id"]):
        return 1
    if not host_online(session, host) or not take_part(session, host):
        return 1
    host.rest()
    if not quiet(session, host) or not send_line(session):
        return 1
    if not (flashes(session, host) and open_and_reply(session, host) and closes_outside(session, host)):
        session.failures += host.failures
        return 1
    return 0


def check(session):
    if report_failures(session, 1 if messages(session) or session.failures else 0, who="Mara",
                       name_of=lambda other: "Olef", tail=5000):
        return 1
    print("a line sent to Olef's match flashed his indicator, was read and answered there")
    for picture in session.kept:
        print("picture: " + picture)
    return 0


if __name__ == "__main__":
    sys.exit(run_online(check))
