#!/usr/bin/env python3
"""A group follows its leader onto a hosted match, three programs in windows
driven through their X servers only (XTest under Xvfb, one X server each),
against the loopback test service (tools/onlinesvc).

The host (Olef) hosts the harbor from the online create page and registers
with the service, as in check_window_online_host_join.py. The leader (Mara,
this check's own program) and the member (Dagny) log in through their
login screens, each the other's friend. The leader's contacts panel, a
right click on Dagny's row and the context menu's "Invite to group": the
leader's chat joins a new group room and invites Dagny there (66); her
notification's Details and the question's Yes answer it (67) and take her
into the group room.

A third player, Corvin, a scripted peer of the service (a connection of its
own that sends what a client would), is in a public room with Dagny: his
JOINSERVER line there is ignored (her log says why), and so is his line in
the group room, which he never joined, as a service that relays it would
hand it over.

The leader's servers bar's Join lists the host and a double click joins it
for the group: the service grants the exclusive join (68, 69), the host
approves her with the group's slots, and her loading map sends the group
the order with the host's server id and its slot key. Dagny finds the
server through the registry, counts 5 to 1 and joins it with the key: the
host approves her on the slot it kept for the group.

Every wait is for a frame, a log line or the service's journal, bounded.

usage: check_window_online_group.py <tvn> <data folder> <scratch folder> [<output folder>]
Skipped (exit 0 with a note) without Xvfb.
"""
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools", "onlinesvc"))
from check_window_lan import at, keep  # noqa: E402
from check_window_online_chat import CHAT_BUTTON, ROOMS  # noqa: E402
from check_window_online_contacts import Peer, row  # noqa: E402
from check_window_online_host_join import (HOST_EMAIL, HOST_PLAYER, PLAYER, host_online, journal_lines,  # noqa: E402
                                           no_flag_filters)
from check_window_online_join import JOIN_PAGE_BUTTON, SERVERS_BUTTON, double_click_joins, joined_host  # noqa: E402
from online_window import report_failures, run_online, start_second  # noqa: E402
import wire  # noqa: E402

MEMBER = {"name": "Dagny Fell", "id": 7003}
MEMBER_EMAIL = "dagny@example.org"
STRANGER = {"name": "Corvin", "id": 8004}
# The profile menu's "Invite to group", its third entry, on the friends'
# first row (data/gui/online_contacts.zadiv; the menu opens left of and
# above the pointer at the screen's bottom right).
INVITE_TO_GROUP = (760, 408, 140, 24)
# The notification's Details (data/gui/online_menu.zadiv) and the yes/no
# question's Yes (data/gui/frontend.zadiv, "TvN_QuestionYesNo").
NOTIFICATION_DETAILS = (56, 612, 116, 32)
QUESTION_YES = (342, 420, 150, 40)
MARKER = "_%GANG%_ "
FOLLOW_LIMIT = 90.0


def say(peer, room, text):
    peer.send(wire.Writer().u16(247).u32(room).wstring(text).bytes())


def room_id(service, name):
    return int(service.request(op="chat_state", name=name)["room"])


def members(service, name):
    return service.request(op="chat_state", name=name).get("members", "").split()


def known(player, friend):
    """What the service knows of a player at his login: his friend, and
    him as a player its groups relay to."""
    return [dict(op="social_lists", id=player["id"], friends=[friend["id"]]),
            lambda client: dict(op="clans_login", client=client, id=player["id"], name=player["name"])]


def invite(session, member):
    """The leader's menu on the member's row (spacer, friends, her row),
    Invite to group; the member's notification and Yes. The group room's
    name; None on a failure."""
    service = session.service
    session.rest()
    session.click(row(2), button=3)
    session.rest()
    session.kept.append(keep(session.frame(), session.out, "online_group_menu"))
    session.click(at(INVITE_TO_GROUP))
    sent = "client %d sent 66 " % session.client
    if not session.until(lambda: journal_lines(service, sent), "Invite to group sent no invitation (66)"):
        return None
    found = re.search(r"(_gangroom\d+_\d+)", journal_lines(service, sent)[0])
    if not found:
        session.failures.append("the invitation names no group room: %r" % journal_lines(service, sent)[0])
        return None
    room = found.group(1)
    if not room.startswith("_gangroom%d_" % PLAYER["id"]):
        session.failures.append("the group room %s is not made with the leader's id" % room)
    if members(service, room) != [str(PLAYER["id"])]:
        session.failures.append("the leader is not alone in the new group room: %r" % members(service, room))
    if not member.until(lambda: "Got group invitation from" in member.running.log(),
                        "the member's program did not take the invitation"):
        session.failures += member.failures
        return None
    member.rest()
    member.kept = [keep(member.frame(), session.out, "online_group_notification")]
    member.click(at(NOTIFICATION_DETAILS))
    member.rest()
    member.click(at(QUESTION_YES))
    if not member.until(lambda: journal_lines(service, "client %d sent 67 " % member.client),
                        "the member's Yes sent no answer (67)"):
        session.failures += member.failures
        return None
    if not member.until(lambda: sorted(members(service, room)) == sorted([str(PLAYER["id"]), str(MEMBER["id"])]),
                        "the member did not join the group room"):
        session.failures += member.failures
        return None
    return room


def stranger_orders(session, member, room):
    """Corvin's JOINSERVER lines: in a public room with the member, and in
    the group room as the service would relay it to her; both ignored, and
    logged so. False on a failure."""
    service = session.service
    if not member.until(lambda: str(MEMBER["id"]) in members(service, ROOMS[0]), "", 5.0):
        member.failures.pop()
        member.click(at(CHAT_BUTTON))
    if not member.until(lambda: str(MEMBER["id"]) in members(service, ROOMS[0]),
                        "the member's chat did not join %s" % ROOMS[0]):
        session.failures += member.failures
        return False
    session.peer = corvin = Peer(service, STRANGER["id"], STRANGER["name"])
    corvin.online()
    corvin.send(wire.Writer().u16(244).wstring(ROOMS[0]).wstring("").bytes())
    if not member.until(lambda: str(STRANGER["id"]) in members(service, ROOMS[0]),
                        "Corvin did not enter %s" % ROOMS[0]):
        session.failures += member.failures
        return False
    order = MARKER + " JOINSERVER 4242 77"
    say(corvin, room_id(service, ROOMS[0]), order)
    outside = "Ignoring gang order from %d outside the gang room." % STRANGER["id"]
    if not member.until(lambda: outside in member.running.log(), "Corvin's order in %s was not ignored" % ROOMS[0]):
        session.failures += member.failures
        return False
    service.request(op="messaging_send", client=member.client,
                    messages=[{"number": 251, "room": room_id(service, room), "sender": STRANGER["id"],
                               "text": order}])
    stranger = "Ignoring gang order from %d, who is not in my gang." % STRANGER["id"]
    if not member.until(lambda: stranger in member.running.log(), "Corvin's order in the group room was not ignored"):
        session.failures += member.failures
        return False
    if "Joining server 4242" in member.running.log():
        session.failures.append("the member took Corvin's order")
        return False
    return True


def follows(session, member, host, server):
    """The member counts 5 to 1 and joins the leader's server with the
    group's key; the host approves both. False on a failure."""
    log = member.running.log
    if not member.until(lambda: "Joining server %d" % server in log(), "the member took no order to join %d" % server,
                        FOLLOW_LIMIT):
        session.failures += member.failures
        return False
    if not member.until(lambda: "Joining the group's server %d" % server in log(),
                        "the member did not follow the leader onto %d" % server, 30.0):
        session.failures += member.failures
        return False
    counted = [int(n) for n in re.findall(r"Joining the group's server in (\d+)", log())]
    if counted != [5, 4, 3, 2, 1]:
        session.failures.append("the member counted %r, not 5 to 1" % (counted,))
    keyed = re.search(r"JoinServerAt: 127\.0\.0\.1:\d+ \(slots (\d+)\)", log())
    if not keyed or keyed.group(1) == "0":
        session.failures.append("the member joined without the group's key: %r" % (keyed and keyed.group(0)))
    if not member.until(lambda: "Connection approved by server" in log(),
                        "the host did not approve the member", FOLLOW_LIMIT):
        session.failures += member.failures
        return False
    host_log = host.running.log
    if not host.until(lambda: len(re.findall(r"Client \('.*'\) accepted on slot", host_log())) >= 2,
                      "the host did not accept both players", 30.0):
        session.failures += host.failures
        return False
    if "Client joined at the hip with gang" not in host_log():
        session.failures.append("the host did not seat the member on the group's slot")
    return True


def check(session):
    return report_failures(session, group_follows(session), lambda journal: "\n".join(journal.split("\n")[-80:]),
                           "leader", lambda other: os.path.basename(other.root), 3000)


def group_follows(session):
    service = session.service
    session.kept = []
    no_flag_filters(session.scratch.user_folder())
    host = start_second(session, "host", ["-noclicktocontinue"])
    host.log_in(HOST_PLAYER, email=HOST_EMAIL)
    host.rest()
    member = start_second(session, "member", ["-noclicktocontinue"])
    member.floor = host.client
    member.log_in(MEMBER, known(MEMBER, PLAYER), email=MEMBER_EMAIL)
    member.rest()
    session.floor = member.client
    session.log_in(PLAYER, known(PLAYER, MEMBER))
    session.rest()

    room = invite(session, member)
    if not room:
        return 1
    if not stranger_orders(session, member, room):
        return 1
    entry = host_online(session, host)
    if not entry:
        return 1
    server = int(entry["server"])

    session.click(at(SERVERS_BUTTON))
    session.click(at(JOIN_PAGE_BUTTON))
    session.rest()
    if not session.until(lambda: "Ping response 127.0.0.1:%d" % int(entry["comm_port"]) in session.running.log(),
                         "the leader's server list did not reach the host's responder", 60.0):
        return 1
    session.kept.append(keep(session.frame(), session.out, "online_group_list"))
    if not double_click_joins(session):
        return 1
    if not session.until(lambda: journal_lines(service, "client %d sent 68 " % session.client),
                         "the leader's join asked for no exclusive join (68)"):
        return 1
    if not joined_host(session, server, FOLLOW_LIMIT):
        return 1
    orders = lambda: [line for line in journal_lines(service, "client %d sent 247 " % session.client)  # noqa: E731
                      if "JOINSERVER" in line]
    if session.until(orders, "the leader sent his group no order to follow", 30.0):
        order = orders()
        if len(order) != 1 or "JOINSERVER %d " % server not in order[0] or order[0].rstrip().endswith(" 0"):
            session.failures.append("the leader's order to the group went as %r" % (order,))
    if not follows(session, member, host, server):
        return 1
    if session.failures:
        return 1
    print("the group followed its leader onto the hosted match (server %d)" % server)
    for picture in session.kept + member.kept:
        print("picture: " + picture)
    return 0


if __name__ == "__main__":
    sys.exit(run_online(check))
