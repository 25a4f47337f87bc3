#!/usr/bin/env python3
"""The community screens in the program's window, driven through the X
server only (XTest under Xvfb), against the loopback test service
(tools/onlinesvc) with two scripted peers of the service: Brann, the leader
of another clan, and Avel, an outsider (connections of their own that send
what a client would).

"tvn -playonline" logs in as Sam as in check_window_online_login.py;
the service knows Avel and Brann as her acquaintances.

- The guestbook: a right click on Avel's row of the contacts panel, "Go to
  profile", the pop-up's Guestbook tab (119). Three lines posted (118 each);
  the fourth is refused before it is sent and the input keeps its text.
  Avel deletes one post (121, flag 0), then every post of Sam's (121, flag
  1); each time the page shown again asks anew and shows what is left. An
  answer to an older request changes nothing. Brann's post "<#F00>x</>" is
  shown as the plain text "x" after his name (the list against its golden
  picture, tests/data/online_guestbook_window.png, right of the post's
  time).
- Create clan: name Anvil and tag AB; the "Shown as" box offers "[AB]Sam",
  "Sam[AB]", "-=AB=-Sam" and "AB^Sam", the second chosen; Create (43, its
  pattern "P[C]") answered 1 opens the new clan's pop-up, whose Edit page sends
  the motto, the message of the day and the homepage (45) and asks for the
  clan again (47): the pop-up's header shows the new motto. The overview's
  message to all members (61) is echoed in its dialog; one of blanks only
  sends nothing.
- Clan wars: the leader's Clan wars button shows the sign-up page; the
  three local maps moved to the wanted maps and "Add clan" sign the clan up
  (134 with the three maps in the list's order), the list's Sign up shows the page again and "Take off
  the list" asks first and its Yes takes the clan off (135).
- The own profile from the main menu's Profile button: its Edit profile
  page sends the motto and the homepage (122) and the header changes at
  once.

The service's journal holds those messages in that order. The close request
ends the program with status 0. Every wait is for a frame, a log line or the
service's journal, bounded.

usage: check_window_online_community.py <tvn> <data folder> <scratch folder> [<output folder>]
Skipped (exit 0 with a note) without Xvfb.
"""
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools", "onlinesvc"))
from check_window_lan import at, close_and_check, keep  # noqa: E402
from check_window_online_contacts import Peer, crop, row  # noqa: E402
from check_window_online_login import type_text  # noqa: E402
from online_window import run_online  # noqa: E402
from tvn_process import compare_pictures, match_golden  # noqa: E402
import wire  # noqa: E402

PLAYER = {"name": "Sam", "id": 7001}
AVEL = {"name": "Avel", "id": 8003}
BRANN = {"name": "Brann", "id": 8002}
BRANN_CLAN = {"id": 300, "name": "Harbor Guard", "tag": "HG"}
KEY_RETURN = 0xFF0D
GOLDEN_GUESTBOOK = os.path.join(HERE, "data", "online_guestbook_window.png")
POSTS = ("first words", "second words", "third words")
REFUSED = "fourth words"

# The widgets the check clicks, crops and compares, as (x, y, w, h) of the
# 1024 x 768 screen, by the GUI file (data/gui/) that places them.
WIDGETS = {
    # The contacts panel's profile menu: its first entry, "Go to profile" (the
    # menu opens left of and above the pointer at the screen's bottom right)
    # (data/gui/online_contacts.zadiv).
    "go to profile": (760, 412, 140, 24),
    # The profile pop-up and its guestbook page (data/gui/online_profile.zadiv,
    # online_guestbook.zadiv).
    "profile close": (864, 108, 40, 28),
    "tab badges": (264, 300, 120, 28),
    "tab guestbook": (520, 300, 120, 28),
    "book list": (136, 336, 752, 260),
    "book input": (136, 606, 596, 32),
    # The list's first line right of the post's time ("%x %X" of the C locale,
    # digits of one width).
    "book line": (310, 340, 300, 26),
    # The online main menu's buttons (data/gui/online_menu.zadiv).
    "create clan button": (744, 96, 120, 34),
    "clan wars button": (488, 96, 120, 34),
    # Create clan (data/gui/online_community.zadiv).
    "clan name input": (480, 250, 212, 32),
    "clan tag input": (480, 294, 212, 32),
    "shown as": (480, 338, 212, 32),
    "create": (332, 450, 170, 32),
    # The clan pop-up, its header and its edit page (online_clan.zadiv,
    # online_guestbook.zadiv).
    "clan header": (236, 76, 660, 110),
    "clan edit": (456, 656, 110, 32),
    "clan close": (756, 656, 132, 32),
    "clan motto input": (136, 274, 756, 32),
    "clan motd input": (136, 346, 756, 32),
    "clan homepage input": (136, 418, 756, 32),
    "clan update": (136, 470, 200, 30),
    # The clan overview's button and the message-all dialog (online_clan.zadiv,
    # online_guestbook.zadiv).
    "clan overview tab": (136, 196, 130, 28),
    "message all": (136, 380, 224, 32),
    "message all list": (328, 244, 368, 220),
    "message all input": (328, 476, 276, 32),
    "message all send": (612, 477, 84, 30),
    "message all close": (612, 524, 84, 30),
    # The own profile: the main menu's Profile button, the pop-up's header and
    # its Edit profile button, the edit page (online_menu.zadiv, online_profile.zadiv,
    # online_guestbook.zadiv).
    "profile button": (616, 96, 120, 34),
    "profile header": (236, 194, 640, 44),
    "profile edit": (684, 250, 150, 32),
    "profile motto input": (136, 368, 752, 32),
    "profile homepage input": (136, 440, 752, 32),
    "profile update": (136, 494, 200, 30),
    # The clan wars sign-up page (online_clanwars.zadiv).
    "available maps": (244, 254, 250, 150),
    "add map": (502, 284, 56, 32),
    "sign up": (244, 640, 230, 32),
    "sign off": (486, 640, 230, 32),
    "sign up again": (770, 150, 222, 32),
    # The yes/no question's Yes (data/gui/frontend.zadiv).
    "question yes": (342, 420, 150, 40),
}
# A line of the Create clan's "shown as" box and of the clan wars' map list.
SHOWN_AS_ROW = 26
MAP_ROW_HEIGHT = 24
# What the check types: the new clan's name and tag, its page's texts, the
# message to all members, the own profile's texts.
CLAN_NAME = "Anvil"
CLAN_TAG = "AB"
MOTTO = "hold the line"
MOTD = "drill at nine"
HOMEPAGE = "sam.example"
MESSAGE = "meet at nine"
PROFILE_MOTTO = "steady now"


def sent(journal, client, number):
    """The journal's lines of what client sent as message number."""
    return [line for line in journal.split("\n") if line.startswith("client %d sent %d " % (client, number))
            or line == "client %d sent %d" % (client, number)]


def post(peer, owner, text):
    """A post of the peer's in a profile's guestbook (118)."""
    peer.send(wire.Writer().u16(118).u32(owner).u32(0).u32(1).wstring(text).bytes())


def delete(peer, message_id, flag):
    """A deletion from a profile's guestbook (121): the post, or (flag 1)
    every post of its author."""
    peer.send(wire.Writer().u16(121).u32(message_id).u8(flag).bytes())


class Check:
    def __init__(self, session):
        self.session = session
        self.service = session.service
        self.failures = session.failures
        self.out = session.out
        self.shots = 0

    def keep(self, name):
        self.session.rest()
        self.shots += 1
        return keep(self.session.frame(), self.out, "%02d_%s" % (self.shots, name))

    def book(self):
        return self.service.request(op="guestbooks_state", kind="profile", owner=AVEL["id"])

    def journal_count(self, client, number):
        return len(sent(self.service.journal(), client, number))

    def reopen_book(self, what):
        """The guestbook page hidden and shown again: it asks anew (119) and
        shows the answer."""
        asked = self.journal_count(1, 119)
        self.session.click(at(WIDGETS["tab badges"]))
        self.session.click(at(WIDGETS["tab guestbook"]))
        self.session.until(lambda: self.journal_count(1, 119) > asked, "the guestbook was not asked again " + what)
        self.session.until(lambda: self.service.journal().count("service sent profile %d 120" % PLAYER["id"]) > asked,
                           "the guestbook's answer did not go out " + what)
        for _ in range(4):
            self.session.frame()

    def guestbook(self, avel, brann):
        session, click, until, frame = self.session, self.session.click, self.session.until, self.session.frame
        # Rows: spacer, friends, spacer, acquaintances, Avel, Brann.
        click(row(4), button=3)
        self.keep("profile_menu")
        click(at(WIDGETS["go to profile"]))
        self.keep("profile")
        click(at(WIDGETS["tab guestbook"]))
        until(lambda: self.journal_count(1, 119) >= 1, "the guestbook tab did not ask for Avel's guestbook")
        until(lambda: "service sent profile %d 120" % PLAYER["id"] in self.service.journal(),
              "the guestbook was not answered")
        empty = crop(self.keep("guestbook"), WIDGETS["book input"])

        for number, text in enumerate(POSTS, 1):
            click(at(WIDGETS["book input"]))
            type_text(session.pointer, text, frame)
            session.pointer.key(KEY_RETURN)
            until(lambda: self.journal_count(1, 118) >= number, "post %d was not sent" % number)
        until(lambda: len(self.book()["ids"].split()) == 3, "the service did not keep the three posts")
        self.keep("three_posts")
        click(at(WIDGETS["book input"]))
        type_text(session.pointer, REFUSED, frame)
        session.pointer.key(KEY_RETURN)
        for _ in range(6):
            frame()
        refused = self.keep("fourth_refused")
        if self.journal_count(1, 118) != 3:
            self.failures.append("the fourth post in a row was sent (%d posts)" % self.journal_count(1, 118))
        if compare_pictures(crop(refused, WIDGETS["book input"]), empty) is None:
            self.failures.append("the refused post's text was not kept in the input")

        # Avel deletes the first post, then every post of Sam's.
        ids = self.book()["ids"].split()
        delete(avel, int(ids[0]), 0)
        until(lambda: len(self.book()["ids"].split()) == 2, "Avel's deletion of one post was not kept")
        self.reopen_book("after one post was deleted")
        one_deleted = self.keep("one_deleted")
        delete(avel, int(ids[1]), 1)
        until(lambda: not self.book()["ids"].split(), "Avel's deletion of Sam's posts was not kept")
        self.reopen_book("after Sam's posts were deleted")
        all_deleted = self.keep("all_deleted")
        if compare_pictures(crop(one_deleted, WIDGETS["book list"]), crop(all_deleted, WIDGETS["book list"])) is None:
            self.failures.append("the reloaded guestbook still showed Sam's posts")

        # An answer to an older request is ignored.
        self.service.request(op="messaging_send", client=1, messages=[
            {"number": 120, "request": 1, "entries": [["stale words", 1000000000, AVEL["id"], 1]]}])
        for _ in range(6):
            frame()
        stale = self.keep("stale_answer")
        if compare_pictures(crop(stale, WIDGETS["book list"]), crop(all_deleted, WIDGETS["book list"])) is not None:
            self.failures.append("an answer to an older guestbook request was shown")

        # Brann's post with markup shows as text.
        post(brann, AVEL["id"], "<#F00>x</>")
        until(lambda: len(self.book()["ids"].split()) == 1, "Brann's post was not kept")
        self.reopen_book("after Brann's post")
        shown = self.keep("markup_post")
        problem = match_golden(crop(shown, WIDGETS["book line"]), GOLDEN_GUESTBOOK, "the guestbook's line", shown)
        if problem:
            self.failures.append(problem)
        click(at(WIDGETS["profile close"]))

    def create_clan(self):
        session, click, until, frame = self.session, self.session.click, self.session.until, self.session.frame
        click(at(WIDGETS["create clan button"]))
        self.keep("create_clan")
        click(at(WIDGETS["clan name input"]))
        type_text(session.pointer, CLAN_NAME, frame)
        click(at(WIDGETS["clan tag input"]))
        type_text(session.pointer, CLAN_TAG, frame)
        click(at(WIDGETS["shown as"]))
        self.keep("shown_as")
        # The box's second line, "Sam[AB]".
        x, y, w, h = WIDGETS["shown as"]
        click(at((x, y + h + 4 + SHOWN_AS_ROW, w, SHOWN_AS_ROW)))
        self.keep("shown_as_chosen")
        click(at(WIDGETS["create"]))
        until(lambda: self.journal_count(1, 43) == 1, "Create did not reach the service")
        creation = sent(self.service.journal(), 1, 43)[0]
        for field in ("name=" + CLAN_NAME, "tag=" + CLAN_TAG, "pattern=P[C]"):
            if field not in creation:
                self.failures.append("the creation lacks %s: %s" % (field, creation))
        until(lambda: "44 status=1" in self.service.journal(), "the clan was not created")
        clan = int(re.search(r"service created clan (\d+) status 1", self.service.journal()).group(1))
        until(lambda: self.journal_count(1, 47) >= 1, "the new clan's pop-up did not ask for the clan")
        for _ in range(6):
            frame()
        before = crop(self.keep("clan_popup"), WIDGETS["clan header"])
        click(at(WIDGETS["clan edit"]))
        self.keep("clan_edit")
        for widget, text in (("clan motto input", MOTTO), ("clan motd input", MOTD), ("clan homepage input", HOMEPAGE)):
            click(at(WIDGETS[widget]))
            type_text(session.pointer, text, frame)
        asked = self.journal_count(1, 47)
        click(at(WIDGETS["clan update"]))
        until(lambda: self.journal_count(1, 45) == 1, "Update did not send the clan's page")
        until(lambda: self.journal_count(1, 47) > asked, "the clan was not asked for again after its edit")
        state = self.service.request(op="clans_state", clan=clan)
        if (state["motto"], state["motd"], state["homepage"]) != (MOTTO, MOTD, HOMEPAGE):
            self.failures.append("the service kept the clan's page as %r" % (state,))
        for _ in range(6):
            frame()
        after = crop(self.keep("clan_edited"), WIDGETS["clan header"])
        if compare_pictures(before, after) is None:
            self.failures.append("the clan pop-up's header did not change with the motto")

        # The leader's message to all members: echoed in the dialog; one of
        # blanks only sends nothing.
        click(at(WIDGETS["clan overview tab"]))
        click(at(WIDGETS["message all"]))
        empty = crop(self.keep("message_all"), WIDGETS["message all list"])
        click(at(WIDGETS["message all input"]))
        type_text(session.pointer, MESSAGE, frame)
        click(at(WIDGETS["message all send"]))
        if not until(lambda: self.journal_count(1, 61) == 1, "the message to all members was not sent"):
            return
        echoed = crop(self.keep("message_all_sent"), WIDGETS["message all list"])
        if compare_pictures(echoed, empty) is None:
            self.failures.append("the message to all members was not echoed")
        if "text=" + MESSAGE not in sent(self.service.journal(), 1, 61)[0]:
            self.failures.append("the message to all members was sent as %s" % sent(self.service.journal(), 1, 61)[0])
        click(at(WIDGETS["message all input"]))
        type_text(session.pointer, "   ", frame)
        click(at(WIDGETS["message all send"]))
        for _ in range(6):
            frame()
        blanks = crop(self.keep("message_all_blanks"), WIDGETS["message all list"])
        if self.journal_count(1, 61) != 1:
            self.failures.append("a message of blanks only was sent to all members")
        if compare_pictures(blanks, echoed) is not None:
            self.failures.append("a message of blanks only was echoed")
        click(at(WIDGETS["message all close"]))
        click(at(WIDGETS["clan close"]))

    def profile_edit(self):
        session, click, until, frame = self.session, self.session.click, self.session.until, self.session.frame
        click(at(WIDGETS["profile button"]))
        before = crop(self.keep("own_profile"), WIDGETS["profile header"])
        click(at(WIDGETS["profile edit"]))
        self.keep("profile_edit")
        for widget, text in (("profile motto input", PROFILE_MOTTO), ("profile homepage input", HOMEPAGE)):
            click(at(WIDGETS[widget]))
            type_text(session.pointer, text, frame)
        click(at(WIDGETS["profile update"]))
        if not until(lambda: self.journal_count(1, 122) == 1, "the profile's edit page did not send its texts"):
            return
        edit = sent(self.service.journal(), 1, 122)[0]
        if "motto=" + PROFILE_MOTTO not in edit or "homepage=" + HOMEPAGE not in edit:
            self.failures.append("the profile's texts were sent as %s" % edit)
        frame()
        after = crop(self.keep("profile_edited"), WIDGETS["profile header"])
        if compare_pictures(before, after) is None:
            self.failures.append("the profile pop-up's header did not change with the motto")
        click(at(WIDGETS["profile close"]))

    def clan_wars(self):
        click, until = self.session.click, self.session.until
        click(at(WIDGETS["clan wars button"]))
        self.keep("clan_wars")
        # The three local maps wanted, each the first of the maps left.
        x, y, w, _ = WIDGETS["available maps"]
        for _ in range(3):
            click(at((x, y, w, MAP_ROW_HEIGHT)))
            click(at(WIDGETS["add map"]))
        self.keep("maps_wanted")
        click(at(WIDGETS["sign up"]))
        until(lambda: self.journal_count(1, 134) == 1, "Add clan did not sign the clan up")
        # Signed up, the page gives way to the list of signed-up clans,
        # whose Sign up button shows the sign-up page again.
        self.keep("signed_up")
        click(at(WIDGETS["sign up again"]))
        self.keep("sign_up_again")
        click(at(WIDGETS["sign off"]))
        self.keep("sign_off_question")
        if self.journal_count(1, 135):
            self.failures.append("the clan was taken off the list before the question was answered")
        click(at(WIDGETS["question yes"]))
        until(lambda: self.journal_count(1, 135) == 1, "Take off the list did not reach the service")
        self.keep("signed_off")
        signups = sent(self.service.journal(), 1, 134)
        # The list's order is the local maps' as the program logs them.
        local = []
        for ident in re.findall(r"SetupMaps\(\):\s+(\d+) - .+? - ", self.session.running.log()):
            if ident not in local:
                local.append(ident)
        wanted = re.search(r"maps=(\d+(?: \d+)*)", signups[0]) if signups else None
        if len(local) != 3 or not wanted or wanted.group(1).split() != local:
            self.failures.append("the sign-up did not carry the three local maps %s in their order: %s"
                                 % (local, signups[0] if signups else "none"))

    def order(self):
        journal = self.service.journal().split("\n")
        wanted = ["client 1 sent 118"] * 3 + ["sent 121 flag=0", "sent 121 flag=1", "sent 118", "client 1 sent 43",
                                              "client 1 sent 45", "client 1 sent 61", "client 1 sent 134",
                                              "client 1 sent 135", "client 1 sent 122"]
        at_line = 0
        for what in wanted:
            found = next((i for i in range(at_line, len(journal)) if what in journal[i]), None)
            if found is None:
                self.failures.append("the journal lacks %r after line %d" % (what, at_line))
                return
            at_line = found + 1


def check(session):
    service = session.service
    known = [dict(op="social_profile", id=AVEL["id"], name=AVEL["name"]),
             dict(op="social_profile", id=BRANN["id"], name=BRANN["name"], clan=BRANN_CLAN["id"], clan_rank=1),
             dict(op="social_lists", id=PLAYER["id"], acquaintances=[[AVEL["id"], 3], [BRANN["id"], 3]]),
             dict(op="clans_login", client=1, id=PLAYER["id"], name=PLAYER["name"])]
    session.log_in(PLAYER, known)
    service.request(op="clans_clan", leader=BRANN["id"], **BRANN_CLAN)
    # The clan overview shows once the clan's eight medals are answered (the
    # first two of level 1).
    service.request(op="ladders_script", clan_medals=[8, "11" + "00" * 1023])
    avel = Peer(service, AVEL["id"], AVEL["name"])
    brann = Peer(service, BRANN["id"], BRANN["name"])
    session.peer = avel
    try:
        service.request(op="clans_login", client=avel.client, id=AVEL["id"], name=AVEL["name"])
        service.request(op="clans_login", client=brann.client, id=BRANN["id"], name=BRANN["name"],
                        clan=BRANN_CLAN["id"], clan_rank=1)
        session.until(lambda: "service sent profile %d 25" % PLAYER["id"] in service.journal(),
                      "the acquaintances' records were not asked for")
        steps = Check(session)
        steps.keep("online")
        steps.guestbook(avel, brann)
        steps.create_clan()
        steps.clan_wars()
        steps.profile_edit()
        steps.order()
    finally:
        brann.close()
    return close_and_check(session.running, session.display, session.failures, session.out)


if __name__ == "__main__":
    sys.exit(run_online(check))
