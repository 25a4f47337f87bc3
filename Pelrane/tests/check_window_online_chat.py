#!/usr/bin/env python3
"""The online chat in the program's window, driven through the X server
only (XTest under Xvfb), against the loopback test service (tools/onlinesvc)
with a second player, Brann, as a scripted peer of the service (a
connection of its own that joins a room and writes a line as a client
would).

"tvn -playonline" logs in as in check_window_online_login.py. The online
main menu's Chat button shows the chat panel, which joins the three public
rooms at its first showing (244 each). Brann joins one of them and
writes "<#F00>x</>" in the room shown (the last joined): the panel shows
the line as the plain text "x" after his name (the line against its golden
picture, tests/data/online_chat.png).
The close request ends the program with status 0.

Every wait is for a frame, a log line or the service's journal, bounded.

usage: check_window_online_chat.py <tvn> <data folder> <scratch folder> [<output folder>]
Skipped (exit 0 with a note) without Xvfb.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools", "onlinesvc"))
from check_window_lan import at, close_and_check, keep  # noqa: E402
from check_window_online_contacts import BRANN, PLAYER, Peer, crop  # noqa: E402
from online_window import run_online  # noqa: E402
from tvn_process import match_golden  # noqa: E402
import wire  # noqa: E402

# The online main menu's Chat button and the chat panel's first line right
# of its time of day (the program's clock; its digits are of one width)
# (data/gui/online_menu.zadiv, online_chat.zadiv), on the 1024 x 768 screen.
CHAT_BUTTON = (360, 96, 120, 34)
LINES = (304, 230, 460, 26)
GOLDEN_CHAT = os.path.join(HERE, "data", "online_chat.png")
ROOMS = ("Lobby", "Clan wars", "Fast play")


def check(session):
    service, frame, click, until, rest = session.service, session.frame, session.click, session.until, session.rest
    session.log_in(PLAYER, [dict(op="social_profile", id=BRANN, name="Brann")])
    rest()

    # The first showing joins the public rooms.
    click(at(CHAT_BUTTON))
    joined = lambda: all(  # noqa: E731
        str(PLAYER["id"]) in service.request(op="chat_state", name=name).get("members", "") for name in ROOMS)
    until(joined, "the chat panel did not join the public rooms")
    rest()
    keep(frame(), session.out, "00_chat")

    # Brann joins the room shown (the last joined) and writes a line with
    # markup.
    session.peer = peer = Peer(service)
    peer.send(wire.Writer().u16(244).wstring(ROOMS[-1]).wstring("").bytes())
    until(lambda: str(BRANN) in service.request(op="chat_state", name=ROOMS[-1]).get("members", ""),
          "Brann did not get into the room")
    room = int(service.request(op="chat_state", name=ROOMS[-1])["room"])
    peer.send(wire.Writer().u16(247).u32(room).wstring("<#F00>x</>").bytes())
    until(lambda: "service sent profile %d 251" % PLAYER["id"] in service.journal(), "Brann's line was not relayed")
    for _ in range(20):
        frame()
    rest()
    shown = keep(frame(), session.out, "01_line")
    problem = match_golden(crop(shown, LINES), GOLDEN_CHAT, "the chat's lines", shown)
    if problem:
        session.failures.append(problem)
    return close_and_check(session.running, session.display, session.failures, session.out)


if __name__ == "__main__":
    sys.exit(run_online(check))
