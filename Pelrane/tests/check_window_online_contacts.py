#!/usr/bin/env python3
"""The online contacts in the program's window, driven through the X server
only (XTest under Xvfb), against the loopback test service (tools/onlinesvc)
with a second player, Brann, as a scripted peer of the service (a connection
of its own that sends his presence and his message as a client would).

"tvn -playonline" logs in as in check_window_online_login.py; the service
knows Brann as the player's acquaintance, so the online main menu's contacts
panel lists him, offline. A right click on his row opens the profile context
menu; "Add friend" asks the service (29) and his row moves to the friends.
Brann comes online (80): his name takes the online friend's colour (the
contacts panel against its golden picture, tests/data/online_contacts.png).
His message (33) makes his row blink with the unread-message icon; a double
click opens the conversation with his line; the typed reply (33) goes after
the message's acknowledgement (35), and closing the window sends no second
one. The close request ends the program with status 0.

Every wait is for a frame, a log line or the service's journal, bounded.

usage: check_window_online_contacts.py <tvn> <data folder> <scratch folder> [<output folder>]
Skipped (exit 0 with a note) without Xvfb.
"""
import os
import socket
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools", "onlinesvc"))
from check_window_lan import at, close_and_check, keep  # noqa: E402
from check_window_online_login import type_text  # noqa: E402
from online_window import run_online  # noqa: E402
from tvn_process import compare_pictures, match_golden  # noqa: E402
import wire  # noqa: E402

PLAYER = {"name": "Mara Quill", "id": 7001}
BRANN = 8002
# The contacts panel and its list (data/gui/online_contacts.zadiv); a row
# is 26 lines of the 768-line screen high.
PANEL = (772, 516, 232, 182)
LIST = (780, 552, 216, 140)
ROW_HEIGHT = 26
GOLDEN_CONTACTS = os.path.join(HERE, "data", "online_contacts.png")
# The second icon of the third row (Brann's, once a friend) and the frames
# its blinking (every 500 ms) is looked for in.
UNREAD_CELL = (806, 604, 26, 26)
BLINK_FRAMES = 400
KEY_RETURN = 0xFF0D
# Typed without the shift key.
REPLY = "on my way"


def row(index):
    """The screen point of a row of the contacts list, on the name."""
    x, y, w, _ = LIST
    return at((x, y + ROW_HEIGHT * index, w, ROW_HEIGHT), 0.6, 0.5)


class Peer:
    """Brann's connection to the service (or another player's), written as a
    client writes."""

    def __init__(self, service, ident=BRANN, name="Brann"):
        before = service.journal().count(" connected")
        self.sock = socket.create_connection(("127.0.0.1", service.port), timeout=30)
        end = time.monotonic() + 30.0
        while time.monotonic() < end and service.journal().count(" connected") == before:
            time.sleep(0.05)
        lines = [line for line in service.journal().split("\n") if line.endswith(" connected")]
        self.client = int(lines[-1].split()[1])
        self.ident = ident
        service.request(op="social_login", client=self.client, id=ident, name=name)

    def send(self, *bodies):
        self.sock.sendall(b"".join(wire.packets_of(list(bodies))))

    def online(self):
        self.send(wire.Writer().u16(80).u32(0).bytes())

    def message(self, text):
        writer = wire.Writer().u16(33).u32(0)
        writer.wstring("Brann").u32(BRANN).u32(0).u32(1).u8(0).u8(0)
        writer.u32(PLAYER["id"]).wstring(text).u32(0).u32(0)
        self.send(writer.bytes())

    def close(self):
        self.sock.close()


def crop(path, box):
    """The box (x, y, w, h of the 1024 x 768 screen) of a frame the program
    captured (its own 1024 x 768 picture)."""
    from PIL import Image
    x, y, w, h = box
    with Image.open(path) as picture:
        return picture.convert("RGB").crop((x, y, x + w, y + h))


def check(session):
    service, pointer, frame, click, until, rest = (session.service, session.pointer, session.frame, session.click,
                                                   session.until, session.rest)
    failures, out = session.failures, session.out
    # The service keeps Brann as the player's acquaintance.
    session.log_in(PLAYER, [dict(op="social_profile", id=BRANN, name="Brann"),
                            dict(op="social_lists", id=PLAYER["id"], acquaintances=[[BRANN, 3]])])
    until(lambda: "service sent profile 7001 25 x 1" in service.journal(), "Brann's record was not asked for")
    rest()
    keep(frame(), out, "00_acquaintance")

    # Rows: spacer, friends, spacer, acquaintances, Brann.
    click(row(4), button=3)
    rest()
    keep(frame(), out, "01_context_menu")
    click(at(ADD_FRIEND))
    until(lambda: "sent 29 profile=%d" % BRANN in service.journal(), "Add friend did not reach the service")
    rest()
    keep(frame(), out, "02_friend_offline")

    session.peer = peer = Peer(service)
    peer.online()
    until(lambda: "25 presence of %d" % BRANN in service.journal(), "Brann's presence did not reach the player")
    rest()
    online = keep(frame(), out, "03_friend_online")
    problem = match_golden(crop(online, PANEL), GOLDEN_CONTACTS, "the contacts panel", online)
    if problem:
        failures.append(problem)

    # His row's second icon (the rank) gives way to the unread-message
    # icon and back while the message waits.
    quiet = crop(online, UNREAD_CELL)
    peer.message("Ready for the harbor?")
    until(lambda: "34 message_id=" in service.journal(), "Brann's message was not delivered")
    seen = []
    for _ in range(BLINK_FRAMES):
        shown = frame()
        lit = compare_pictures(crop(shown, UNREAD_CELL), quiet) is not None
        if not seen or seen[-1] != lit:
            seen.append(lit)
            if lit:
                keep(shown, out, "04_unread")
        if len(seen) >= 3:
            break
    if seen[:3] not in ([True, False, True], [False, True, False]):
        failures.append("Brann's row did not blink while his message waited (%r)" % seen)
    # Rows now: spacer, friends, Brann.
    session.double_click(row(2))
    rest()
    keep(frame(), out, "05_conversation")
    acknowledged = lambda: "client 1 sent 35" in service.journal()  # noqa: E731
    if acknowledged():
        failures.append("the message was acknowledged before it was read")
    # A reply typed into the conversation: the acknowledgement goes
    # first, then the reply; closing the window sends no second one.
    type_text(pointer, REPLY, frame)
    pointer.key(KEY_RETURN)
    until(lambda: "client 1 sent 33" in service.journal(), "the typed reply was not sent")
    if "text=" + REPLY not in service.journal():
        failures.append("the reply did not reach the service as typed")
    if not acknowledged():
        failures.append("sending the reply did not acknowledge the message first")
    rest()
    keep(frame(), out, "06_replied")
    click(at(IM_CLOSE))
    for _ in range(10):
        frame()
    if service.journal().count("client 1 sent 35") != 1:
        failures.append("the message was acknowledged %d times" % service.journal().count("client 1 sent 35"))
    return close_and_check(session.running, session.display, failures, out)


# The menu's "Add friend" (its fifth entry; the menu opens left of and above
# the pointer at the screen's bottom right) and the conversation's Close
# button (data/gui/online_contacts.zadiv).
ADD_FRIEND = (760, 508, 140, 24)
IM_CLOSE = (652, 210, 64, 30)

if __name__ == "__main__":
    sys.exit(run_online(check))
