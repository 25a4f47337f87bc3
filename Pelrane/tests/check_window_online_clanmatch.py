#!/usr/bin/env python3
"""A clan match played through to its server, in the program's window
driven through the X server only (XTest under Xvfb), against the loopback
test service (tools/onlinesvc). A second program in a window of its own
(its own X server), logged in with its own account (Olef), hosts the harbor
from the online create page with the match's password; its match registers
with the service (213, the challenge, 217) under the id of the server the
service reserves for the clan match, and is a server of the service's
registry, nothing put there by this check.

"tvn -playonline" logs in as Tester (7001), leader of clan 1 "Red Fox".
Scripted peers of the service (connections of their own that send what a
client would) play the others: Brann (2000), leader of clan 2 "Blue Owl",
his member Dagny (3000) and Tester's member Alda (1000).

- First Alda invites Tester into her own team against Blue Owl (64): an
  invitation naming a map that is not here is declined at once (65 with
  reason 2); the next one shows as the notification, whose Details asks
  the question and whose Yes opens the lobby from the invitation, in the
  match's room (the notification, the question and the lobby kept as
  pictures); Leave match takes him out again.
- The contacts panel's menu on Brann, "Challenge clan": the service says
  who may play (142, 143), gives clan 2 (47, 48) and reserves the server
  with the harbor (57, 58); the challenge page shows the map, whose row is
  picked; Switch factions gives Red Fox USSR (3) and Blue Owl US (1), and
  "5 against 5" is picked in the size box. Send challenge goes to Brann
  (59: the harbor, 5, factions 3 and 1). (The page's and the lobby's whole
  pictures are held by their GL test's golden pictures; the window's frames
  are kept.)
- Brann accepts with the match's password (60); the lobby opens and joins
  the match's room, where Brann and Dagny announce themselves (HELLO 2).
  Alda, offered in the lobby's list of the own clan, is invited (64),
  accepts (65) and announces herself (HELLO 1).
- Alda's READY, AFFIL 0 and JOIN_SERVER lines and her HELLO naming clan 2
  are logged and change nothing; Tester's typed "###LOB###LOBBY### BY###
  READY" goes out without the marker and does not count as his READY: with
  Brann's READY alone no team set-up goes out (the lobby with its four
  members against tests/data/online_clanmatch_lobby.png).
- Tester's Ready makes the second: the team set-up (71) goes to the
  service, which checks its 136-byte block (Tester and Alda on team 3,
  Brann and Dagny on team 1, the clans in faction order: 2, then 1) and
  answers 63; JOIN_SERVER follows in the room, the lobby looks the server
  up in the registry (177) and joins it with the password: the host
  approves the connection, "vornhold/lastclanmatch.qvh" is written
  (owner-only, the server, the password, Tester and his clan), the loading
  map reports the player playing on the match's server (81) and neither
  program's log holds the password. The host's create page is kept.

Every wait is for a frame, a log line or the service's journal, bounded.

usage: check_window_online_clanmatch.py <tvn> <data folder> <scratch folder> [<output folder>]
Skipped (exit 0 with a note) without Xvfb.
"""
import os
import re
import stat
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools", "onlinesvc"))
from check_window_lan import at, keep  # noqa: E402
from check_window_online_contacts import Peer, crop, row  # noqa: E402
from check_window_online_host_join import ONLINE_CREATE, ONLINE_PASSWORD, open_create_page  # noqa: E402
from check_window_online_login import type_text  # noqa: E402
from check_window_online_servers import local_maps  # noqa: E402
from online_window import run_online, start_second  # noqa: E402
from tvn_process import match_golden  # noqa: E402
import groups  # noqa: E402
import wire  # noqa: E402

TESTER = {"name": "Tester", "id": 7001, "clan": 1, "clan_rank": 1, "online": 1}
# The host's own account.
HOST = {"name": "Olef Brand", "id": 7002}
HOST_EMAIL = "olef@example.org"
BRANN = {"name": "Brann", "id": 2000, "clan": 2, "clan_rank": 1}
DAGNY = {"name": "Dagny", "id": 3000, "clan": 2, "clan_rank": 3}
ALDA = {"name": "Alda", "id": 1000, "clan": 1, "clan_rank": 3}
RED_FOX = {"id": 1, "name": "Red Fox", "tag": "RF", "leader": TESTER["id"], "members": [ALDA["id"]]}
BLUE_OWL = {"id": 2, "name": "Blue Owl", "tag": "BO", "leader": BRANN["id"], "members": [DAGNY["id"]]}
# The id the service gives the hosted match when it registers, the server
# it reserves for the clan match.
SERVER_ID = 77
# The match's server password, drawn by the accepting side (Brann here);
# digits no other number of the log holds by chance.
PASSWORD = 863405127
ACCEPTED = 1
TEAM_SIZE = 5
MARKER = "###LOBBY###  "
GOLDEN_LOBBY = os.path.join(HERE, "data", "online_clanmatch_lobby.png")

# The contacts panel's menu on a clan leader: "Go to profile", "Go to clan",
# "Challenge clan" (data/gui/online_contacts.zadiv; the menu opens left of
# and above the pointer at the screen's bottom right).
CHALLENGE_CLAN = (760, 378, 140, 24)
# The challenge page (data/gui/online_clanmatch.zadiv): the map list's
# first row, Switch factions, the size box and its second line, Send
# challenge.
FIRST_MAP = (168, 238, 300, 24)
SWITCH_FACTIONS = (484, 376, 160, 30)
SIZES = (656, 376, 200, 28)
SIZE_ROW = 26
SEND_CHALLENGE = (168, 604, 160, 36)
# The lobby: its rosters and flags, the own clan's list and Invite, Ready,
# the chat input and Send.
ROSTERS = (540, 166, 436, 226)
INVITE_LIST_FIRST = (48, 352, 480, 26)
INVITE = (48, 488, 150, 32)
READY = (540, 412, 210, 36)
CHAT_INPUT = (48, 656, 812, 32)
SUBMIT = (872, 656, 104, 32)
# The notification's Details (data/gui/online_menu.zadiv) and the yes/no
# question's Yes (data/gui/frontend.zadiv, "TvN_QuestionYesNo"); the
# lobby's Leave match.
NOTIFICATION_DETAILS = (56, 612, 116, 32)
QUESTION_YES = (342, 420, 150, 40)
LEAVE_MATCH = (762, 412, 214, 36)
# Alda's own match, into whose team she invites Tester; its password, as
# every other, is never logged.
INVITED_MATCH = 4711
INVITED_PASSWORD = 572913846
# A host's match loads before it registers.
HOSTING_LIMIT = 240.0
# Typed into the lobby's input: a READY once a single marker is taken out.
SPLIT_READY = "###LOB###LOBBY### BY###  READY"


class MatchPeer(Peer):
    """A player's connection with his clan, online, speaking in the match's
    room."""

    def __init__(self, service, player):
        Peer.__init__(self, service, player["id"], player["name"])
        self.service = service
        self.room = 0
        who = dict(id=player["id"], name=player["name"], clan=player["clan"], clan_rank=player["clan_rank"])
        service.request(op="social_profile", **who)
        service.request(op="clans_login", client=self.client, **who)
        self.online()

    def enter(self, name, clan):
        """Into the room, announced with clan."""
        self.send(wire.Writer().u16(244).wstring(name).wstring("").bytes())
        self.room = int(self.service.request(op="chat_state", name=name)["room"])
        self.say(MARKER + "HELLO %d" % clan)

    def say(self, text):
        self.send(wire.Writer().u16(247).u32(self.room).wstring(text).bytes())

    def answer(self, number, fields, layout):
        writer = wire.Writer().u16(number)
        groups.writer_of(layout)(writer, fields)
        self.send(writer.bytes())


def last_clan_match(path):
    """The values of the last clan match file (one packet of the framing):
    server id, password, profile id, clan id, time; () when unreadable."""
    with open(path, "rb") as written:
        data = written.read()
    packet, rest = wire.split_packet(data)
    if packet is None or rest:
        return ()
    try:
        reader = wire.Reader(wire.packet_payload(packet))
        return (reader.u32(), reader.u32(), reader.u32(), reader.u32(), reader.u64())
    except wire.WireError:
        return ()


def fields_of(line):
    """The "name=value" fields of a journal line (values without blanks)."""
    return dict(re.findall(r"(\w+)=(\S*)", line))


class Check:
    def __init__(self, session):
        self.session = session
        self.service = session.service
        self.failures = session.failures
        self.peers = {}
        self.asked = 0

    def journal_lines(self, number):
        """The journal's lines of what the program sent as message number."""
        return [line for line in self.service.journal().split("\n")
                if line.startswith("client %d sent %d " % (self.session.client, number))]

    def wait_sent(self, number, what, count=1):
        """The program's count-th message number (its journal line)."""
        if not self.session.until(lambda: len(self.journal_lines(number)) >= count, what):
            raise RuntimeError(what)
        return self.journal_lines(number)[count - 1]

    def wait_log(self, text, what):
        if not self.session.until(lambda: text in self.session.running.log(), what):
            raise RuntimeError(what)

    def settle(self, frames=6):
        self.session.rest()
        for _ in range(frames):
            self.session.frame()
        return self.session.frame()

    def invited(self, harbor):
        """Alda's invitations into her team: one without the map here is
        declined, the next one taken through the notification."""
        session, click = self.session, self.session.click
        alda = self.peers["alda"]
        invite = {"map": harbor, "match_type": 1, "inviter": ALDA["id"], "opposing_leader": BRANN["id"],
                  "invited": TESTER["id"], "match": INVITED_MATCH, "server": SERVER_ID,
                  "password": INVITED_PASSWORD, "opposing_clan": BLUE_OWL["id"], "inviter_faction": 1,
                  "opposing_faction": 3, "team_size": TEAM_SIZE, "host": 0, "opposing_clan_name": BLUE_OWL["name"]}
        alda.answer(64, dict(invite, map=harbor ^ 0x5A5A), groups.INVITE)
        declined = fields_of(self.wait_sent(65, "the invitation without the map was not declined"))
        if declined.get("profile") != str(ALDA["id"]) or declined.get("reason") != "2":
            self.failures.append("the invitation without the map was answered %r" % (declined,))
        self.wait_log("Autodeclining, missing map", "the missing map's decline was not logged")
        alda.answer(64, invite, groups.INVITE)
        self.wait_log("Received invite to clan match from clanmate", "Alda's invitation was no notification")
        keep(self.settle(), session.out, "00a_invitation_notification")
        click(at(NOTIFICATION_DETAILS))
        keep(self.settle(), session.out, "00b_invitation_question")
        # The inviting leader waits in her lobby's room: a lobby that finds
        # its boss gone from the room cancels the match.
        room = "_clanmatchroom_%d" % INVITED_MATCH
        alda.enter(room, ALDA["clan"])
        click(at(QUESTION_YES))
        if not session.until(lambda: str(TESTER["id"]) in self.service.request(op="chat_state", name=room)["members"],
                             "Yes did not take the lobby into Alda's match's room"):
            raise RuntimeError(self.failures[-1])
        alda.say(MARKER + "HELLO %d" % ALDA["clan"])
        keep(self.settle(), session.out, "00c_invitation_lobby")
        if len(self.journal_lines(65)) != 1:
            self.failures.append("the taken invitation was answered: %r" % (self.journal_lines(65),))
        click(at(LEAVE_MATCH))
        session.until(lambda: str(TESTER["id"]) not in self.service.request(op="chat_state", name=room).get("members", ""),
                      "Leave match did not leave Alda's match's room")
        self.settle()

    def challenge(self, harbor):
        session, click = self.session, self.session.click
        # What the invited lobby asked before counts not.
        self.asked = len(self.journal_lines(142))
        # Rows: spacer, friends, Brann.
        click(row(2), button=3)
        keep(self.settle(2), session.out, "01_contacts_menu")
        click(at(CHALLENGE_CLAN))
        self.wait_sent(57, "the challenge did not reserve a server")
        self.wait_log("clanmatch challenge, received", "the reservation did not reach the challenge page")
        click(at(FIRST_MAP))
        # Red Fox plays USSR (3), Blue Owl US (1): the team block then
        # names Blue Owl first.
        click(at(SWITCH_FACTIONS))
        click(at(SIZES))
        x, y, w, h = SIZES
        click(at((x, y + h + 4 + SIZE_ROW, w, SIZE_ROW)))
        keep(self.settle(), session.out, "02_challenge")
        click(at(SEND_CHALLENGE))
        sent = fields_of(self.wait_sent(59, "Send challenge did not send the challenge"))
        expected = {"map": str(harbor), "challenged": str(BRANN["id"]), "challenger": str(TESTER["id"]),
                    "server": str(SERVER_ID), "team_size": str(TEAM_SIZE), "faction_one": "3", "faction_two": "1"}
        for key, value in expected.items():
            if sent.get(key) != value:
                self.failures.append("the challenge's %s is %r, not %s" % (key, sent.get(key), value))
        return sent

    def gather(self, challenge):
        session, click = self.session, self.session.click
        brann, dagny, alda = self.peers["brann"], self.peers["dagny"], self.peers["alda"]
        brann.answer(60, {"cookie": challenge["cookie"], "challenger": TESTER["id"], "server": SERVER_ID,
                          "further": PASSWORD, "faction_one": challenge["faction_two"],
                          "faction_two": challenge["faction_one"], "code": ACCEPTED}, groups.RESPONSE)
        room = "_clanmatchroom_%s" % challenge["cookie"]
        if not session.until(lambda: str(TESTER["id"]) in self.service.request(op="chat_state", name=room)["members"],
                             "the lobby did not join the match's room"):
            raise RuntimeError(self.failures[-1])
        brann.enter(room, BRANN["clan"])
        dagny.enter(room, DAGNY["clan"])
        # The host's affiliation line lists both sides, its own clan first.
        session.until(lambda: ",0,2000,3000," in self.affiliation(), "the affiliation did not list Brann and Dagny")
        # The own clan's members are offered once the service says who may
        # play (142 of kind 3).
        self.wait_sent(142, "the lobby did not ask who of the clan may play", self.asked + 3)
        keep(self.settle(), session.out, "03_lobby_opened")
        click(at(INVITE_LIST_FIRST))
        click(at(INVITE))
        invite = fields_of(self.wait_sent(64, "Invite did not invite Alda"))
        if invite.get("invited") != str(ALDA["id"]) or invite.get("match") != challenge["cookie"]:
            self.failures.append("the invitation went as %r" % (invite,))
        alda.answer(65, {"profile": TESTER["id"], "accepted": 1, "reason": 0}, groups.INVITE_RESPONSE)
        alda.enter(room, ALDA["clan"])
        session.until(lambda: ",%d,0," % ALDA["id"] in self.affiliation(), "the affiliation did not list Alda")

    def affiliation(self):
        lines = [line for line in self.service.journal().split("\n")
                 if line.startswith("client %d sent 247 " % self.session.client) and "AFFIL" in line]
        return lines[-1] if lines else ""

    def forged(self):
        """Alda's control lines and Tester's typed split marker change
        nothing."""
        session, click = self.session, self.session.click
        alda, brann = self.peers["alda"], self.peers["brann"]
        # Before them: the invited lobby's room left (246).
        looked_up, left = len(self.journal_lines(177)), len(self.journal_lines(246))
        for line, logged in ((MARKER + "READY", "READY from 1000 ignored"),
                             (MARKER + "AFFIL 0 : 5555,0,", "affiliation from 1000, who does not host"),
                             (MARKER + "JOIN_SERVER", "JOIN_SERVER from 1000, who does not host"),
                             (MARKER + "HELLO 2", "HELLO from 1000 names clan 2")):
            alda.say(line)
            session.until(lambda: logged in session.running.log(), "Alda's %r was not logged as ignored" % line)
        lines = len(self.journal_lines(247))
        click(at(CHAT_INPUT))
        type_text(session.pointer, SPLIT_READY, session.frame)
        click(at(SUBMIT))
        typed = self.wait_sent(247, "the typed line did not go to the room", lines + 1)
        if "###" in typed or "READY" not in typed:
            self.failures.append("the typed line went out as %s" % typed)
        brann.say(MARKER + "READY")
        self.wait_log("num ready: 1", "Brann's READY did not count")
        for _ in range(20):
            session.frame()
        if self.journal_lines(71):
            self.failures.append("a team set-up went out before Tester pressed Ready")
        # Her JOIN_SERVER looked no server up; her AFFIL 0 closed nothing.
        if len(self.journal_lines(177)) > looked_up or len(self.journal_lines(246)) > left:
            self.failures.append("Alda's forged lines sent the lobby to the server or out of its room")
        shown = keep(self.settle(), session.out, "04_lobby")
        problem = match_golden(crop(shown, ROSTERS), GOLDEN_LOBBY, "the lobby's rosters", shown)
        if problem:
            self.failures.append(problem)

    def start(self):
        session = self.session
        session.click(at(READY))
        setup = fields_of(self.wait_sent(71, "the second READY sent no team set-up"))
        if setup.get("first") != str(SERVER_ID) or setup.get("second") != str(PASSWORD):
            self.failures.append("the team set-up went as %r" % (setup,))
        checked = self.service.request(op="groups_setups")["setups"][0]
        if checked["problem"]:
            self.failures.append("the service refused the team block: " + checked["problem"])
        if checked["clans"] != [2, 1]:
            self.failures.append("the block's clans are %r, not [2, 1]" % (checked["clans"],))
        teams = sorted(map(tuple, checked["entries"]))
        if teams != [(1000, 3), (2000, 1), (3000, 1), (7001, 3)]:
            self.failures.append("the block's entries are %r" % (teams,))
        session.until(lambda: any("JOIN_SERVER" in line for line in self.journal_lines(247)),
                      "the service's positive word sent no JOIN_SERVER")
        session.until(lambda: any("server=%d" % SERVER_ID in line for line in self.journal_lines(177))
                      or any(" %d" % SERVER_ID in line for line in self.journal_lines(178)),
                      "the lobby did not look the server up")
        last = os.path.join(session.scratch.user_folder(), "vornhold", "lastclanmatch.qvh")
        session.until(lambda: os.path.exists(last), "no last clan match file")
        if os.path.exists(last):
            if stat.S_IMODE(os.stat(last).st_mode) != 0o600:
                self.failures.append("the last clan match file is not owner-only: %o" % os.stat(last).st_mode)
            written = last_clan_match(last)
            if written[:4] != (SERVER_ID, PASSWORD, TESTER["id"], RED_FOX["id"]):
                self.failures.append("the last clan match file holds %r" % (written,))
        session.until(lambda: "Connection approved by server" in session.running.log(),
                      "the host did not approve the joining client", 60.0)
        # The loading map tells the session, which reports the player
        # playing on the match's server.
        session.until(lambda: any("server=%d" % SERVER_ID in line for line in self.journal_lines(81)),
                      "the player was not reported playing on the match's server (81)", 60.0)
        if str(PASSWORD) in session.running.log():
            self.failures.append("the match password is in the log")


def host_match(session):
    """The host's program logged in with its own account, its match of the
    harbor created from the online create page with the match's password;
    the host (its registration follows once the match has loaded)."""
    session.service.request(op="hosting_script", server_id=SERVER_ID)
    host = start_second(session, "host", ["-noclicktocontinue"])
    host.log_in(HOST, email=HOST_EMAIL)
    host.rest()
    if not open_create_page(session, host):
        raise RuntimeError(session.failures[-1])
    host.click(at(ONLINE_PASSWORD))
    type_text(host.pointer, str(PASSWORD), host.frame)
    host.rest()
    keep(host.frame(), session.out, "05_host_create_page")
    host.click(at(ONLINE_CREATE))
    host.pointer.move(4, 4)
    return host


def check(session):
    service = session.service
    steps = Check(session)
    try:
        maps = local_maps(session.running.log())
        harbor_name = next(name for name in maps if "arbor" in name)
        harbor = maps[harbor_name]
        for clan in (RED_FOX, BLUE_OWL):
            service.request(op="clans_clan", **clan)
        service.request(op="groups_script", server=SERVER_ID, maps=[harbor])
        # The peers connect first: a peer takes the connection that came
        # last, which the host's registration must not be.
        for key, player in (("brann", BRANN), ("dagny", DAGNY), ("alda", ALDA)):
            steps.peers[key] = MatchPeer(service, player)
        session.peer = steps.peers["brann"]
        host = host_match(session)
        session.floor = host.client
        who = dict((key, TESTER[key]) for key in ("id", "name", "clan", "clan_rank"))
        known = [dict(op="social_profile", **who), dict(op="social_lists", id=TESTER["id"], friends=[BRANN["id"]]),
                 lambda client: dict(op="clans_login", client=client, **who)]
        session.log_in(TESTER, known)
        session.until(lambda: "service sent profile %d 25 x " % TESTER["id"] in service.journal(),
                      "the friends' records were not asked for")
        keep(steps.settle(), session.out, "00_online")

        steps.invited(harbor)

        challenge = steps.challenge(harbor)
        steps.gather(challenge)
        steps.forged()
        # The hosted match is a server of the service's registry, by the
        # reserved server's id.
        if not session.until(lambda: "tracker lists hosted server %d " % SERVER_ID in service.journal(),
                             "the host's match did not register as server %d" % SERVER_ID, HOSTING_LIMIT):
            raise RuntimeError(session.failures[-1])
        steps.start()
        if str(INVITED_PASSWORD) in session.running.log():
            session.failures.append("the invitation's match password is in the log")
        if str(PASSWORD) in host.running.log():
            session.failures.append("the match password is in the host's log")
    except RuntimeError as problem:
        if str(problem) not in session.failures:
            session.failures.append(str(problem))
    finally:
        for peer in steps.peers.values():
            peer.close()
        session.peer = None
    for failure in session.failures:
        print("FAIL: " + failure)
    if session.failures:
        print("--- journal (end) ---\n" + "\n".join(service.journal().split("\n")[-60:]))
        print("--- log (end) ---\n" + session.running.log()[-4000:])
        for other, _ in session.others:
            print("--- host's log (end) ---\n" + other.running.log()[-3000:])
        return 1
    print("the clan match went to its server: the host approved the joining client")
    return 0


if __name__ == "__main__":
    sys.exit(run_online(check))
