#!/usr/bin/env python3
"""Joining a listed server from the online screens, in the program's window
driven through the X server only (XTest under Xvfb), against the loopback
test service (tools/onlinesvc). A second program hosts the harbor headless
("-server") on the game port; the service lists it as a server of its
registry, with a ping answerer of its own standing for the host's
responder (its short and full information naming the host's address and
game port).

"tvn -playonline" logs in as in check_window_online_login.py. The online
main menu's Servers button, then Join, shows the server list, which asks
the service (176) and pings the server: its row comes. A double click on
the row joins it through the session; the map of the server's
cycle that is not here is asked about ("Missing maps", its name in the
text), whose Join goes on: the last-server file
holds "127.0.0.1", and the joining play mode connects to the host (the
host approves the connection, the program logs "Connection approved by
server"); while the map loads, the loading screen tells the session,
which reports the player playing on that server (81) once. The window's
frames at the list and at the missing map's question are kept.

Every wait is for a frame, a log line or the service's journal, bounded.

usage: check_window_online_join.py <tvn> <data folder> <scratch folder> [<output folder>]
Skipped (exit 0 with a note) without Xvfb.
"""
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from check_window_lan import at, keep  # noqa: E402
from check_window_lan_join import free_udp_port, host_log, start_host, stop, wait_for_host_match  # noqa: E402
from online_window import report_failures, run_online  # noqa: E402
from tvn_process import make_data  # noqa: E402

PLAYER = {"name": "Mara Quill", "id": 7001}
SERVER_ID = 4401
CYCLE = 0x5151
# The server's cycle names a map this computer lacks: the join asks about
# it, and the question's Join goes on.
MISSING_MAP = [0x5151AA, "Harbor East"]
# The online main menu's Servers button, the servers bar's Join and the
# list's first row (data/gui/online_menu.zadiv, online_servers.zadiv), and
# the generic question's middle button (frontend.zadiv) on the 1024 x 768
# screen.
SERVERS_BUTTON = (24, 150, 180, 36)
JOIN_PAGE_BUTTON = (36, 300, 168, 34)
FIRST_ROW = (240, 176, 756, 18)
QUESTION_MIDDLE = (442, 440, 140, 40)


def double_click_joins(session):
    """A double click on the list's first row: each press and release a
    frame of its own, four frames from the first press to the second
    release, well within the half second. False (a failure noted) unless it
    joined through the session."""
    pointer, frame = session.pointer, session.frame
    pointer.move(*[int(round(v)) for v in at(FIRST_ROW)])
    frame()
    for down in (1, 0, 1, 0):
        pointer.xt.XTestFakeButtonEvent(pointer.dpy, 1, down, 0)
        pointer.x.XSync(pointer.dpy, 0)
        frame()
    return session.until(lambda: "JoinServer()" in session.running.log(),
                         "the double click did not join through the session")


def joined_host(session, server, limit):
    """After the join: the last-server file names 127.0.0.1, the host
    approved the connection, and the loading screen told the session of the
    loading map, so that the service heard once that the player plays on
    server. False when a wait failed (each a failure noted)."""
    service, until, failures = session.service, session.until, session.failures
    last = os.path.join(session.scratch.user_folder(), "vornhold", "lastserver.qvh")
    if not until(lambda: os.path.exists(last), "no last-server file"):
        return False
    with open(last, "rb") as written:
        if written.read() != b"127.0.0.1\r\n":
            failures.append("the last-server file does not name 127.0.0.1")
    if not until(lambda: "Connection approved by server" in session.running.log(),
                 "the joining play mode was not approved by the host", limit):
        return False
    playing = "client %d sent 81 " % session.client
    if not until(lambda: playing in service.journal(), "the loading map did not report the player playing", limit):
        return False
    lines = [line for line in service.journal().split("\n") if playing in line]
    if len(lines) != 1 or str(server) not in lines[0]:
        failures.append("the playing status went %d times, not once for server %d: %r" % (len(lines), server, lines))
    return True


def check(session):
    # The searches of the journal.
    return report_failures(session, join_listed_server(session), lambda journal: "\n".join(
        line for line in journal.split("\n") if " 176 " in line or " 17" in line), tail=3000)


def join_listed_server(session):
    service, frame, click, until, rest = session.service, session.frame, session.click, session.until, session.rest
    failures = session.failures
    host_root = os.path.join(sys.argv[3], "host")
    host_folder = make_data(sys.argv[2], os.path.join(sys.argv[3], "host_data"))
    host, host_scratch = start_host(sys.argv[1], host_folder, host_root, free_udp_port(),
                                    os.path.join(sys.argv[3], "host.txt"))
    try:
        wait_for_host_match(host, host_scratch)
        # The host takes the next port of its range when the game port is
        # busy (another program's connection may hold it, or linger on it):
        # the service lists the port it listens on.
        game_port = int(re.search(r"enabled reliable listening on port (\d+)", host_log(host_scratch)).group(1))
        # The flags the list's default filters ask for.
        flags = {"dedicated": True, "ranked": True, "rank_balanced": True}
        full = dict(flags, name="Harbor Night", server=SERVER_ID, address="127.0.0.1", cycle=CYCLE,
                    game_port=game_port, max_players=8, players=[])
        info = dict(flags, server=SERVER_ID, address="127.0.0.1", cycle=CYCLE, game_port=game_port, players=0,
                    max_players=8)
        port = service.request(op="tracker_fake_server", mode="normal", info=info, full=full, radar="")["port"]
        service.request(op="tracker_server", server=SERVER_ID, full=dict(full, comm_port=port))
        service.request(op="tracker_cycle", cycle=CYCLE, maps=[MISSING_MAP])

        session.log_in(PLAYER)
        rest()
        click(at(SERVERS_BUTTON))
        click(at(JOIN_PAGE_BUTTON))
        rest()
        if not until(lambda: "sent 176" in service.journal(), "the server list asked the service for no servers"):
            return 1
        if not until(lambda: "Ping response 127.0.0.1:%d" % port in session.running.log(),
                     "the server list's ping was not answered"):
            return 1
        for _ in range(10):
            frame()
        session.kept = [keep(frame(), session.out, "online_join_list")]
        if not double_click_joins(session):
            return 1
        for _ in range(5):
            frame()
        session.kept.append(keep(frame(), session.out, "online_join_missing_map"))
        click(at(QUESTION_MIDDLE))
        if not joined_host(session, SERVER_ID, 60.0):
            return 1

    finally:
        stop(host)
    if failures:
        return 1
    print("the listed server joined: the host approved the connection")
    for picture in session.kept:
        print("picture: " + picture)
    return 0


if __name__ == "__main__":
    sys.exit(run_online(check))
