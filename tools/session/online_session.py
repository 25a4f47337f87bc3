#!/usr/bin/env python3
"""The online session: two players meet through the loopback test service
(tools/onlinesvc, a process of its own) and play, each "tvn -playonline" in a
window of its own X server (Xvfb), driven through the X server only (XTest).

The service keeps its accounts as a service does ("accounts_keep"): nothing
of the players' accounts is put there by the session. Each step writes the
program's own capture into the output folder and names it:

1. Mara creates her account on the login screen's Create account: the terms
   of service and the privacy text (the service's web host) each accepted,
   the e-mail and the password typed twice, Create account (4, answered
   116); the login screen logs in with them (2), the service asks for a
   profile (133), and her name typed in the new profile's dialog (18,
   answered with her profiles) logs her in (103, the online-ready message
   answered) up to the online main menu.
2. Olef, the second program, does the same.
3. Mara's contacts list Olef, whom the service knows as her acquaintance; a
   right click on his row and Add friend make him her friend (29).
4. Both open Chat and each types a line into the lobby: the service relays
   each to the other.
5. Mara writes Olef an instant message: a double click on his row, the line
   typed and sent (33), which the service delivers to him. She makes a clan
   on Create clan (43) and invites him from his row's menu (51); the
   question in his main menu answered Yes (52) makes him a member.
6. Olef hosts the harbor from the online create page with bots (players
   against bots): his match registers with the service (213, 217, 220).
7. Mara finds it in the server list (176), its responder answers her ping,
   and a double click joins it (81).
8. The match plays on the host's clock (its console file: a quarter second
   a step, four times real time) to its winner; at its end the host reports
   both players' statistics (fourteen game statistics each, the joiner's
   sent to it by its client) to the service's statistics host.
9. Both programs are closed as a person closes a window (the window
   manager's close request) and leave with status 0, the joiner first.

Every wait is bounded and waits for a frame, a log line or the service's
journal. The service's journal is written to the output folder
("journal.txt") and its path printed; no file the programs wrote holds a
password, a token's digest or the server key.

usage: online_session.py <tvn> <data folder> <scratch folder> <output folder>
Skipped (exit 0 with a note) without Xvfb.
"""
import os
import re
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
TESTS = os.path.join(HERE, "..", "..", "Pelrane", "tests")
sys.path.insert(0, TESTS)
import check_window_lan as lan  # noqa: E402
import check_window_lan_join as lan_join  # noqa: E402
from check_window import LEAVE_LIMIT, leave_or_stop  # noqa: E402
from check_window_lan import at, keep  # noqa: E402
from check_window_online_clanmatch import QUESTION_YES  # noqa: E402
from check_window_online_contacts import IM_CLOSE, row  # noqa: E402
from check_window_online_host_join import (HOST_EMAIL, HOST_PLAYER, ONLINE_ADD_BOTS, ONLINE_ROUND_TIME,  # noqa: E402
                                           PASSWORDS, PLAYER, add_friend, chat_each_way, find_and_join, host_online, no_flag_filters,
                                           run_checking_secrets, statistics_host, statistics_problems)
from check_window_online_login import EMAIL, NEWS, NEWS_PATH, QUESTION_RIGHT, point_texts_at, type_text  # noqa: E402
from online_window import start_second  # noqa: E402

# The login screen's Create account (data/gui/online.zadiv); the terms
# screen's Accept and the create-account form (data/gui/online_account.zadiv).
CREATE_ACCOUNT_BUTTON = (520, 436, 210, 40)
TERMS_ACCEPT = (182, 624, 210, 40)
FORM = {"email": (432, 150, 350, 36), "verify email": (432, 202, 350, 36),
        "password": (432, 254, 350, 36), "verify password": (432, 306, 350, 36)}
FORM_CREATE = (242, 616, 240, 40)
# Create clan and the clan pop-up's Close (data/gui/online_community.zadiv,
# online_clan.zadiv).
CLAN_NAME_INPUT = (480, 250, 212, 32)
CLAN_TAG_INPUT = (480, 294, 212, 32)
CLAN_CREATE = (332, 450, 170, 32)
CLAN_CLOSE = (756, 656, 132, 32)
CLAN = {"name": "Harbor Wardens", "tag": "HW"}
# Olef's row in Mara's contacts once he is her friend (spacer, friends, his
# row), and the menu's "Invite to clan" (its sixth entry, below Remove
# friend; the menu opens left of and above the pointer).
FRIEND_ROW = 2
INVITE_TO_CLAN = (760, 480, 140, 24)
QUESTION_TRIES = 3
# The message dialog's OK (data/gui/frontend.zadiv).
MESSAGE_OK = (434, 422, 156, 36)
# The new profile's dialog (data/gui/online_account.zadiv).
PROFILE_NAME = (312, 384, 400, 36)
PROFILE_OK = (312, 440, 180, 40)
# The host's console file: steps of a quarter second of the match, four
# times as fast as real time while the frames keep up (a joining player's
# handshake has 30 s of the host's time).
HOST_CONSOLE = "Time.FixedStep 4\nTime.Scale 4\n"
# The profile pop-up's close button (data/gui/online_profile.zadiv).
PROFILE_CLOSE = (864, 108, 40, 28)
# The team choice's Automatic (data/gui/ingameslim.zadiv).
AUTO_TEAM = (392, 352, 240, 40)
# The texts the terms screen fetches from the service's web host.
TERMS = {"myTosUrl": ("/account/terms.txt", "Terms of the harbor service: play fair."),
         "myPrivacyUrl": ("/account/privacy.txt", "Privacy: your e-mail address stays with the service.")}
IM_LINE = "see you on the harbor"
# The online main menu's bar (data/gui/online_menu.zadiv): Home shows the
# contacts panel; Profile, Create clan; the Leaderboards' pages.
HOME_BUTTON = (232, 96, 120, 34)
PROFILE_BUTTON = (616, 96, 120, 34)
CREATE_CLAN_BUTTON = (744, 96, 120, 34)
LEADERBOARDS_BUTTON = (24, 194, 180, 36)
PLAYER_LADDER_BUTTON = (36, 300, 168, 34)
KEY_RETURN = 0xFF0D
# The role choice's rows, one below the other (data/gui/ingameslim.zadiv).
ROLE_ROW = 46
# The longest the match may take, in seconds.
MATCH_LIMIT = 180.0


def named(session, who, path, name, what):
    """A capture kept as name in the output folder and printed with what it
    shows."""
    kept = keep(path, session.out, name)
    print("capture %s (%s): %s" % (kept, who, what))
    return kept


def journal(session):
    return session.service.journal().split("\n")


def create_account(program, player, email, password, name, first):
    """The account created through the create-account screen and logged in
    up to the online screens; the connection logged in, 0 on a failure."""
    mark = len(journal(program))
    for _ in range(3):
        program.frame()
    if first:
        program.click(at(QUESTION_RIGHT))
    program.click(at(CREATE_ACCOUNT_BUTTON))
    # The terms screen fetches both texts, then shows one after the other.
    for path, _ in TERMS.values():
        if not program.until(lambda: any("web request " + path in line for line in journal(program)[mark:]),
                             "the terms screen did not fetch %s" % path):
            return 0
    for path, _ in TERMS.values():
        for _ in range(6):
            program.frame()
        program.rest()
        named(program, name, program.frame(), "%s_terms_%s" % (name, os.path.basename(path)[:-4]),
              "the terms screen with %s" % path)
        program.click(at(TERMS_ACCEPT))
    program.rest()
    for field, text in (("email", email), ("verify email", email), ("password", password),
                        ("verify password", password)):
        program.click(at(FORM[field]))
        type_text(program.pointer, text, program.frame)
    program.rest()
    named(program, name, program.frame(), name + "_create_account", "the create-account form filled in")
    program.click(at(FORM_CREATE))
    if not program.until(lambda: any("service created the account of " + email in line
                                     for line in journal(program)[mark:]),
                         "the service created no account for %s" % email):
        return 0
    # The login with the new account asks for a profile.
    if not program.until(lambda: any("service asked client" in line and "for a profile" in line
                                     for line in journal(program)[mark:]), "the new account's login asked for no profile"):
        return 0
    # The creation's message lies over the new profile's dialog.
    for _ in range(4):
        program.frame()
    program.rest()
    named(program, name, program.frame(), name + "_account_created",
          "the creation's message over the new profile's dialog")
    program.click(at(MESSAGE_OK))
    program.rest()
    program.click(at(PROFILE_NAME))
    type_text(program.pointer, player["name"], program.frame)
    program.rest()
    named(program, name, program.frame(), name + "_new_profile", "the new profile's dialog with the name typed")
    program.click(at(PROFILE_OK))
    if not program.until(lambda: program.sent(106), "%s's session did not send the online-ready message" % name):
        return 0
    program.client = program.sent(106)
    if not program.running.wait_log("Showing vornhold GUI's", 30.0):
        program.failures.append("%s's session did not show the online screens" % name)
        return 0
    for _ in range(10):
        program.frame()
    program.rest()
    named(program, name, program.frame(), name + "_online_menu", "the online main menu after the login")
    return program.client


def instant_message(session, host):
    """Mara's line to Olef by instant message: a double click on his row of
    the friends, the line typed and sent; True once the service delivered
    it to him."""
    pointer, frame = session.pointer, session.frame
    session.click(at(HOME_BUTTON))
    session.rest()
    pointer.move(*[int(v) for v in row(2)])
    frame()
    for down in (1, 0, 1, 0):
        pointer.xt.XTestFakeButtonEvent(pointer.dpy, 1, down, 0)
        pointer.x.XSync(pointer.dpy, 0)
        frame()
    session.rest()
    type_text(pointer, IM_LINE, frame)
    pointer.key(KEY_RETURN)
    if not session.until(lambda: any("client %d sent 33 " % session.client in line and IM_LINE in line
                                     for line in journal(session)), "the instant message was not sent"):
        return False
    if not session.until(lambda: any("service sent profile %d 34" % HOST_PLAYER["id"] in line
                                     for line in journal(session)), "the instant message did not reach Olef"):
        return False
    session.rest()
    named(session, "mara", session.frame(), "mara_instant_message", "the conversation with Olef, her line sent")
    look(host, "olef", [HOME_BUTTON], "olef_instant_message", "Olef's home page once her message came")
    session.click(at(IM_CLOSE))
    session.rest()
    return True


def match_settings(host):
    """The shortest round time, and players against two bots on the create
    page's Add Bots."""
    # The round time's first line is the shortest, a quarter of the map's
    # length.
    host.click(at(ONLINE_ROUND_TIME))
    host.click(at(lan.combo_line(ONLINE_ROUND_TIME, 0)))
    host.rest()
    host.click(at(ONLINE_ADD_BOTS))
    host.rest()
    for widget in (lan.BOTS_MODE_COMBO, lan.combo_line(lan.BOTS_MODE_COMBO, 2),
                   lan.PVSB_NUMBER_COMBO, lan.combo_line(lan.PVSB_NUMBER_COMBO, 1)):
        host.click(at(widget))
        host.rest()
    named(host, "olef", host.frame(), "olef_bots", "the bots screen: players against two bots")
    host.click(at(lan.BOTS_OK))
    host.rest()


def create_clan(session):
    """Mara's clan made on Create clan: its name and tag typed, Create (43);
    the service makes it (44 status 1) and the new clan's pop-up opens,
    which its Close shuts. False (a failure noted) when a step did not
    come."""
    session.click(at(CREATE_CLAN_BUTTON))
    session.rest()
    for widget, text in ((CLAN_NAME_INPUT, CLAN["name"]), (CLAN_TAG_INPUT, CLAN["tag"])):
        session.click(at(widget))
        type_text(session.pointer, text, session.frame)
    session.rest()
    named(session, "mara", session.frame(), "mara_create_clan", "Create clan with the name and the tag typed")
    session.click(at(CLAN_CREATE))
    if not session.until(lambda: any(re.search(r"service created clan \d+ status 1", line)
                                     for line in journal(session)), "the service created no clan"):
        return False
    if not session.until(lambda: any("client %d sent 47" % session.client in line for line in journal(session)),
                         "the new clan's pop-up did not ask for the clan"):
        return False
    look(session, "mara", [], "mara_clan", "the new clan's pop-up")
    session.click(at(CLAN_CLOSE))
    session.rest()
    return True


def invite_to_clan(session, host):
    """Mara invites Olef into her clan from his row's menu in her contacts
    (51); the service hands him the invitation (an instant message 34 with
    the clan's control text), his main menu asks him, and his Yes answers it
    (52), which makes him a member. False (a failure noted) when a step did
    not come."""
    service = session.service
    session.rest()
    session.click(row(FRIEND_ROW), button=3)
    session.rest()
    named(session, "mara", session.frame(), "mara_invite_menu", "Olef's menu in her contacts")
    session.click(at(INVITE_TO_CLAN))
    if not session.until(lambda: any("service invited %d into clan" % HOST_PLAYER["id"] in line for line in journal(session)),
                         "Invite to clan did not reach the service"):
        return False
    host.rest()
    named(host, "olef", host.frame(), "olef_clan_question", "Olef asked into Mara's clan")

    def member():
        return int(service.request(op="clans_player", id=HOST_PLAYER["id"])["clan"]) != 0

    # The question may come a few frames after the invitation: Yes is
    # pressed again (where a missed press lands on the news) until he is a
    # member or the tries are spent.
    for _ in range(QUESTION_TRIES):
        host.click(at(QUESTION_YES))
        if host.until(member, "Olef's Yes did not make him a member of the clan", limit=10.0):
            break
        host.failures.pop()
        host.rest()
    else:
        session.failures.append("Olef's Yes did not make him a member of the clan (%d tries)" % QUESTION_TRIES)
        return False
    host.rest()
    named(host, "olef", host.frame(), "olef_clan_member", "Olef's online menu as a member of the clan")
    return True


def look(program, who, buttons, name, what):
    """The page the buttons open, clicked in turn, captured once drawn."""
    for button in buttons:
        program.click(at(button))
    for _ in range(10):
        program.frame()
    program.rest()
    named(program, who, program.frame(), name, what)


def pages(session, host):
    """Olef's own profile (Profile) and Mara's player ladder (Leaderboards,
    Players), each asked of the service."""
    look(host, "olef", [PROFILE_BUTTON], "olef_profile", "Olef's own profile page")
    host.click(at(PROFILE_CLOSE))
    host.click(at(HOME_BUTTON))
    host.rest()
    look(session, "mara", [LEADERBOARDS_BUTTON, PLAYER_LADDER_BUTTON], "mara_ladder", "the player ladder page")
    # Its message that she has no place yet.
    session.click(at(MESSAGE_OK))
    session.click(at(HOME_BUTTON))
    session.rest()


# At the match's end the host reports each player's fourteen camera
# statistics as game statistics (event 6).
END_STATISTICS = 2 * 14


def statistics_ends(session):
    """The match-end statistics events (6) the statistics host heard."""
    return sum(1 for line in journal(session) if line == "stats event 6")


def capture_both(session, host, frames, stem, moment):
    """frames frames of both programs, then each one's capture, named
    "<who>_<stem>" and shown as "<Who>'s window <moment>"."""
    for _ in range(frames):
        session.frame()
        host.frame()
    for program, who in ((session, "mara"), (host, "olef")):
        named(program, who, program.frame(), "%s_%s" % (who, stem), "%s's window %s" % (who.capitalize(), moment))


def play_to_winner(session, host):
    """Each takes a team and a role; then the programs play on while the
    statistics host is asked for each next event, until both programs
    reported their match's end (or the bound); the captures in the match
    and at its end."""
    for program in (session, host):
        if not program.until(lambda: "Side choice shown" in program.running.log(),
                             "the match's start asked for no side"):
            return False
        for _ in range(5):
            program.frame()
        program.click(at(AUTO_TEAM))
        program.pointer.move(4, 4)
        if not program.until(lambda: "Side choice sent" in program.running.log(), "the side choice sent no team"):
            return False
    # Mara takes the first role the team offers, Olef the second (a corner
    # of the role's slot clear of its labels), so that the end screen lists
    # both on their side.
    x, y, w, h = lan_join.FIRST_ROLE
    for program, role in ((session, lan_join.FIRST_ROLE), (host, (x, y + ROLE_ROW, w, h))):
        if not program.until(lambda: "Role choice shown" in program.running.log(),
                             "the team joined brought no role choice"):
            return False
        program.click(at(role, 0.97, 0.15))
        program.pointer.move(4, 4)
        if not program.until(lambda: "Role chosen" in program.running.log(), "the click on the first role chose none"):
            return False
    capture_both(session, host, 30, "match", "in the match")
    end = time.monotonic() + MATCH_LIMIT
    heard = len([line for line in journal(session) if line.startswith("stats event ")])
    while statistics_ends(session) < END_STATISTICS and time.monotonic() < end:
        try:
            heard = len(session.service.request(op="stats_events", count=heard + 1,
                                                timeout=min(10.0, end - time.monotonic()))["events"])
        except RuntimeError:
            pass
    if statistics_ends(session) < END_STATISTICS:
        session.failures.append("the match did not end with its statistics within %d s (%d reported)"
                                % (MATCH_LIMIT, statistics_ends(session)))
        return False
    capture_both(session, host, 10, "match_end", "at the match's end")
    return True


def leave(session, host):
    """Both programs leave through their window's close request, the joiner
    first, each with status 0 (and so each writes the counts of a coverage
    build at its exit)."""
    for who, program in (("Mara", session), ("Olef", host)):
        status = leave_or_stop(program.running, program.display)
        if status is None:
            session.failures.append("%s's program did not leave through its window's close request within %d s"
                                    % (who, LEAVE_LIMIT))
            return False
        if status != 0:
            session.failures.append("%s's program left with status %r" % (who, status))
            return False
    return True


def session_steps(session):
    service = session.service
    data = session.data
    no_flag_filters(session.scratch.user_folder())
    if not create_account(session, PLAYER, EMAIL, PASSWORDS[PLAYER["id"]], "mara", True):
        return 1

    def host_setup(folder, scratch):
        point_texts_at(folder, data, session_steps.web_port, dict((k, v[0]) for k, v in TERMS.items()))
        os.makedirs(scratch.user_folder(), exist_ok=True)
        with open(os.path.join(scratch.user_folder(), "tvnautoexec.txt"), "w") as console:
            console.write(HOST_CONSOLE)
    host = start_second(session, "host", ["-noclicktocontinue"] + session.statistics,
                        host_setup)
    session_steps.programs.append(("the host", host))
    host.floor = session.client
    if not create_account(host, HOST_PLAYER, HOST_EMAIL, PASSWORDS[HOST_PLAYER["id"]], "olef", True):
        session.failures += host.failures
        return 1
    if not add_friend(session, HOST_PLAYER["id"]):
        return 1
    print("capture %s (mara): her contacts with Olef as her friend" % session.kept[-1])
    if not chat_each_way(session, host):
        session.failures += host.failures
        return 1
    print("capture %s (mara): the chat room with both lines" % session.kept[-1])
    named(host, "olef", host.frame(), "olef_chat", "Olef's chat room with both lines")
    if not instant_message(session, host):
        return 1
    if not create_clan(session):
        return 1
    if not invite_to_clan(session, host):
        return 1
    pages(session, host)
    entry = host_online(session, host, match_settings)
    if not entry:
        session.failures += host.failures
        return 1
    print("capture %s (olef): the online create page, the harbor chosen" % session.kept[-1])
    if not find_and_join(session, int(entry["server"]), int(entry["comm_port"])):
        return 1
    print("capture %s (mara): the server list with Olef's match" % session.kept[-1])
    session.failures += statistics_problems(service)
    if not play_to_winner(session, host):
        session.failures += host.failures
        return 1
    return 0 if leave(session, host) else 1


def arguments(service):
    """The service set up before the first program starts: its accounts
    kept, the terms on its web host, Olef known as Mara's acquaintance,
    its statistics host; the first program's data folder pointed at it."""
    port = service.request(op="web_start")["port"]
    session_steps.web_port = port
    for path, text in list(TERMS.values()) + [(NEWS_PATH, NEWS)]:
        service.request(op="web_page", path=path, text=text)
    service.request(op="accounts_keep", first_profile=PLAYER["id"])
    service.request(op="social_profile", id=HOST_PLAYER["id"], name=HOST_PLAYER["name"])
    service.request(op="social_lists", id=PLAYER["id"], acquaintances=[[HOST_PLAYER["id"], 3]])
    point_texts_at(os.path.join(sys.argv[3], "data"), sys.argv[2], port, dict((k, v[0]) for k, v in TERMS.items()))
    arguments.statistics = statistics_host(service)
    return arguments.statistics


def run(session):
    session.statistics = arguments.statistics
    session.kept = []
    session_steps.programs.append(("the player", session))
    began = time.monotonic()
    try:
        status = session_steps(session)
    finally:
        path = os.path.join(session.out, "journal.txt")
        with open(path, "w") as kept:
            kept.write(session.service.journal() + "\n")
        print("the service's journal: " + path)
    for failure in session.failures:
        print("FAIL: " + failure)
    if status:
        print("--- Mara's log (end) ---\n" + session.running.log()[-3000:])
        for other, _ in session.others:
            print("--- Olef's log (end) ---\n" + other.running.log()[-3000:])
    print("the session took %.0f s" % (time.monotonic() - began))
    return status or (1 if session.failures else 0)


def main():
    session_steps.programs = []
    return run_checking_secrets(run, arguments, session_steps.programs)


if __name__ == "__main__":
    sys.exit(main())
