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
- Clan wars: the leader's Clan wars button shows the sign-up page; both
  local maps moved to the wanted maps and "Add clan" sign the clan up (134
  with the two maps), the list's Sign up shows the page again and "Take off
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

# The contacts panel's profile menu: its first entry, "Go to profile" (the
# menu opens left of and above the pointer at the screen's bottom right)
# (data/gui/online_contacts.zadiv).
GO_TO_PROFILE = (760, 412, 140, 24)
# The profile pop-up and its guestbook page (data/gui/online_profile.zadiv,
# online_guestbook.zadiv).
PROFILE_CLOSE = (864, 108, 40, 28)
TAB_BADGES = (264, 300, 120, 28)
TAB_GUESTBOOK = (520, 300, 120, 28)
BOOK_LIST = (136, 336, 752, 260)
BOOK_INPUT = (136, 606, 596, 32)
# The list's first line right of the post's time ("%x %X" of the C locale,
# digits of one width).
BOOK_LINE = (310, 340, 300, 26)
# The online main menu's buttons (data/gui/online_menu.zadiv).
CREATE_CLAN_BUTTON = (744, 96, 120, 34)
CLAN_WARS_BUTTON = (488, 96, 120, 34)
# Create clan (data/gui/online_community.zadiv).
CLAN_NAME_INPUT = (480, 250, 212, 32)
CLAN_TAG_INPUT = (480, 294, 212, 32)
SHOWN_AS = (480, 338, 212, 32)
SHOWN_AS_ROW = 26
CLAN_NAME = "Anvil"
CLAN_TAG = "AB"
CREATE = (332, 450, 170, 32)
# The clan pop-up, its header and its edit page (online_clan.zadiv,
# online_guestbook.zadiv).
CLAN_HEADER = (236, 76, 660, 110)
CLAN_EDIT = (436, 656, 120, 32)
CLAN_CLOSE = (756, 656, 132, 32)
CLAN_MOTTO_INPUT = (136, 274, 756, 32)
CLAN_MOTD_INPUT = (136, 346, 756, 32)
CLAN_HOMEPAGE_INPUT = (136, 418, 756, 32)
CLAN_UPDATE = (136, 470, 200, 30)
MOTTO = "hold the line"
# The clan overview's button and the message-all dialog (online_clan.zadiv,
# online_guestbook.zadiv).
CLAN_OVERVIEW_TAB = (136, 196, 130, 28)
MESSAGE_ALL = (136, 380, 200, 32)
MESSAGE_ALL_LIST = (328, 244, 368, 220)
MESSAGE_ALL_INPUT = (328, 476, 276, 32)
MESSAGE_ALL_SEND = (612, 477, 84, 30)
MESSAGE_ALL_CLOSE = (612, 524, 84, 30)
MESSAGE = "meet at nine"
# The own profile: the main menu's Profile button, the pop-up's header and
# its Edit profile button, the edit page (online_menu.zadiv, online_profile.zadiv,
# online_guestbook.zadiv).
PROFILE_BUTTON = (616, 96, 120, 34)
PROFILE_HEADER = (236, 194, 640, 44)
PROFILE_EDIT = (760, 250, 100, 32)
PROFILE_MOTTO_INPUT = (136, 368, 752, 32)
PROFILE_HOMEPAGE_INPUT = (136, 440, 752, 32)
PROFILE_UPDATE = (136, 494, 200, 30)
PROFILE_MOTTO = "steady now"
MOTD = "drill at nine"
HOMEPAGE = "sam.example"
# The clan wars sign-up page (online_clanwars.zadiv).
AVAILABLE_MAPS = (244, 254, 250, 150)
ADD_MAP = (502, 284, 56, 32)
SIGN_UP = (244, 640, 230, 32)
SIGN_OFF = (486, 640, 230, 32)
SIGN_UP_AGAIN = (770, 150, 222, 32)
# The yes/no question's Yes (data/gui/frontend.zadiv).
QUESTION_YES = (342, 420, 150, 40)
MAP_ROW_HEIGHT = 24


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
        self.session.click(at(TAB_BADGES))
        self.session.click(at(TAB_GUESTBOOK))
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
        click(at(GO_TO_PROFILE))
        self.keep("profile")
        click(at(TAB_GUESTBOOK))
        until(lambda: self.journal_count(1, 119) >= 1, "the guestbook tab did not ask for Avel's guestbook")
        until(lambda: "service sent profile %d 120" % PLAYER["id"] in self.service.journal(),
              "the guestbook was not answered")
        empty = crop(self.keep("guestbook"), BOOK_INPUT)

        for number, text in enumerate(POSTS, 1):
            click(at(BOOK_INPUT))
            type_text(session.pointer, text, frame)
            session.pointer.key(KEY_RETURN)
            until(lambda: self.journal_count(1, 118) >= number, "post %d was not sent" % number)
        until(lambda: len(self.book()["ids"].split()) == 3, "the service did not keep the three posts")
        self.keep("three_posts")
        click(at(BOOK_INPUT))
        type_text(session.pointer, REFUSED, frame)
        session.pointer.key(KEY_RETURN)
        for _ in range(6):
            frame()
        refused = self.keep("fourth_refused")
        if self.journal_count(1, 118) != 3:
            self.failures.append("the fourth post in a row was sent (%d posts)" % self.journal_count(1, 118))
        if compare_pictures(crop(refused, BOOK_INPUT), empty) is None:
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
        if compare_pictures(crop(one_deleted, BOOK_LIST), crop(all_deleted, BOOK_LIST)) is None:
            self.failures.append("the reloaded guestbook still showed Sam's posts")

        # An answer to an older request is ignored.
        self.service.request(op="messaging_send", client=1, messages=[
            {"number": 120, "request": 1, "entries": [["stale words", 1000000000, AVEL["id"], 1]]}])
        for _ in range(6):
            frame()
        stale = self.keep("stale_answer")
        if compare_pictures(crop(stale, BOOK_LIST), crop(all_deleted, BOOK_LIST)) is not None:
            self.failures.append("an answer to an older guestbook request was shown")

        # Brann's post with markup shows as text.
        post(brann, AVEL["id"], "<#F00>x</>")
        until(lambda: len(self.book()["ids"].split()) == 1, "Brann's post was not kept")
        self.reopen_book("after Brann's post")
        shown = self.keep("markup_post")
        problem = match_golden(crop(shown, BOOK_LINE), GOLDEN_GUESTBOOK, "the guestbook's line", shown)
        if problem:
            self.failures.append(problem)
        click(at(PROFILE_CLOSE))

    def create_clan(self):
        session, click, until, frame = self.session, self.session.click, self.session.until, self.session.frame
        click(at(CREATE_CLAN_BUTTON))
        self.keep("create_clan")
        click(at(CLAN_NAME_INPUT))
        type_text(session.pointer, CLAN_NAME, frame)
        click(at(CLAN_TAG_INPUT))
        type_text(session.pointer, CLAN_TAG, frame)
        click(at(SHOWN_AS))
        self.keep("shown_as")
        # The box's second line, "Sam[AB]".
        x, y, w, h = SHOWN_AS
        click(at((x, y + h + 4 + SHOWN_AS_ROW, w, SHOWN_AS_ROW)))
        self.keep("shown_as_chosen")
        click(at(CREATE))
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
        before = crop(self.keep("clan_popup"), CLAN_HEADER)
        click(at(CLAN_EDIT))
        self.keep("clan_edit")
        for widget, text in ((CLAN_MOTTO_INPUT, MOTTO), (CLAN_MOTD_INPUT, MOTD), (CLAN_HOMEPAGE_INPUT, HOMEPAGE)):
            click(at(widget))
            type_text(session.pointer, text, frame)
        asked = self.journal_count(1, 47)
        click(at(CLAN_UPDATE))
        until(lambda: self.journal_count(1, 45) == 1, "Update did not send the clan's page")
        until(lambda: self.journal_count(1, 47) > asked, "the clan was not asked for again after its edit")
        state = self.service.request(op="clans_state", clan=clan)
        if (state["motto"], state["motd"], state["homepage"]) != (MOTTO, MOTD, HOMEPAGE):
            self.failures.append("the service kept the clan's page as %r" % (state,))
        for _ in range(6):
            frame()
        after = crop(self.keep("clan_edited"), CLAN_HEADER)
        if compare_pictures(before, after) is None:
            self.failures.append("the clan pop-up's header did not change with the motto")

        # The leader's message to all members: echoed in the dialog; one of
        # blanks only sends nothing.
        click(at(CLAN_OVERVIEW_TAB))
        click(at(MESSAGE_ALL))
        empty = crop(self.keep("message_all"), MESSAGE_ALL_LIST)
        click(at(MESSAGE_ALL_INPUT))
        type_text(session.pointer, MESSAGE, frame)
        click(at(MESSAGE_ALL_SEND))
        if not until(lambda: self.journal_count(1, 61) == 1, "the message to all members was not sent"):
            return
        echoed = crop(self.keep("message_all_sent"), MESSAGE_ALL_LIST)
        if compare_pictures(echoed, empty) is None:
            self.failures.append("the message to all members was not echoed")
        if "text=" + MESSAGE not in sent(self.service.journal(), 1, 61)[0]:
            self.failures.append("the message to all members was sent as %s" % sent(self.service.journal(), 1, 61)[0])
        click(at(MESSAGE_ALL_INPUT))
        type_text(session.pointer, "   ", frame)
        click(at(MESSAGE_ALL_SEND))
        for _ in range(6):
            frame()
        blanks = crop(self.keep("message_all_blanks"), MESSAGE_ALL_LIST)
        if self.journal_count(1, 61) != 1:
            self.failures.append("a message of blanks only was sent to all members")
        if compare_pictures(blanks, echoed) is not None:
            self.failures.append("a message of blanks only was echoed")
        click(at(MESSAGE_ALL_CLOSE))
        click(at(CLAN_CLOSE))

    def profile_edit(self):
        session, click, until, frame = self.session, self.session.click, self.session.until, self.session.frame
        click(at(PROFILE_BUTTON))
        before = crop(self.keep("own_profile"), PROFILE_HEADER)
        click(at(PROFILE_EDIT))
        self.keep("profile_edit")
        for widget, text in ((PROFILE_MOTTO_INPUT, PROFILE_MOTTO), (PROFILE_HOMEPAGE_INPUT, HOMEPAGE)):
            click(at(widget))
            type_text(session.pointer, text, frame)
        click(at(PROFILE_UPDATE))
        if not until(lambda: self.journal_count(1, 122) == 1, "the profile's edit page did not send its texts"):
            return
        edit = sent(self.service.journal(), 1, 122)[0]
        if "motto=" + PROFILE_MOTTO not in edit or "homepage=" + HOMEPAGE not in edit:
            self.failures.append("the profile's texts were sent as %s" % edit)
        frame()
        after = crop(self.keep("profile_edited"), PROFILE_HEADER)
        if compare_pictures(before, after) is None:
            self.failures.append("the profile pop-up's header did not change with the motto")
        click(at(PROFILE_CLOSE))

    def clan_wars(self):
        click, until = self.session.click, self.session.until
        click(at(CLAN_WARS_BUTTON))
        self.keep("clan_wars")
        # Both local maps wanted, each the first of the maps left.
        x, y, w, _ = AVAILABLE_MAPS
        for _ in range(2):
            click(at((x, y, w, MAP_ROW_HEIGHT)))
            click(at(ADD_MAP))
        self.keep("maps_wanted")
        click(at(SIGN_UP))
        until(lambda: self.journal_count(1, 134) == 1, "Add clan did not sign the clan up")
        # Signed up, the page gives way to the list of signed-up clans,
        # whose Sign up button shows the sign-up page again.
        self.keep("signed_up")
        click(at(SIGN_UP_AGAIN))
        self.keep("sign_up_again")
        click(at(SIGN_OFF))
        self.keep("sign_off_question")
        if self.journal_count(1, 135):
            self.failures.append("the clan was taken off the list before the question was answered")
        click(at(QUESTION_YES))
        until(lambda: self.journal_count(1, 135) == 1, "Take off the list did not reach the service")
        self.keep("signed_off")
        signups = sent(self.service.journal(), 1, 134)
        if signups and not re.search(r"maps=\d+ \d+( |$)", signups[0]):
            self.failures.append("the sign-up did not carry the two wanted maps: %s" % signups[0])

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
