#!/usr/bin/env python3
"""The online screens of make coverage that the online window checks do not
open: "tvn -playonline" in a window under Xvfb, logged in to the loopback
test service (tools/onlinesvc) through the login screen, as the checks log
in (Pelrane/tests/online_window.py), then driven through the X server only
(XTest) as a player looks round the online main menu: the leaderboards'
players, clans and friends pages, the options' five pages, the servers'
create-game page and favourites, the clan wars and a clan of it, a clan of
the clan ladder, the profile (its badges,
statistics and medals), the clan creation, the automatch settings and the automatch (and its search
cancelled), the home page again, and the
chat: a line sent to the room shown, the rooms' list updated and a room of
it joined, a room created, a room left; then logged out, the login screen's
account creation asked for, the account's profiles listed and one added,
and the password reminder; on the login screen its banner clicked, which
opens the banner's web page through the program's page opener (a
recording "xdg-open" first on PATH stands for the browser: no browser
starts, the address asked for is printed). Then, on a user folder of its
own, the program started again and the first login's tutorial question
answered Yes: the tutorial's map loads as a single-player match (its
loading screen goes on by itself), and the tutorial is played through its
server script's lesson (data/maps/harbor/harbor_tutorial.py: the briefing
box, the objective with its markers and timer, the depot's fortification
zones, the reinforcements called in and called off, the fly-over with the
match held still, the engineers slowed in the shallows and an armoured tide
runner handed over, the harbor's presentation), the won mission's summary
and its statistics page; then the window's close ends
the program.
The service keeps the player's settings as a service does (his
communication options, instant-message settings, pings per second and
client metrics, answered when the program asks) and knows his friend and a
player he met, both online, each the leader of a clan signed up for clan
wars; the ladders' pages come from what the run scripts (the player, the
friend and the other on the player ladder, the two clans, their streaks, the
player's statistics and decorations, the first clan's match history). On
the clan wars page the second clan is viewed, then the first clan of the
clan ladder: its pop-up's statistics, its matches and one match's details,
its guestbook. Once logged in, the service
tells the player about his tournaments: his application to the Harbor Cup
accepted (its summary, information, table and his participation), another
refused, his first match ready and then won (his record), the final's start
missed, and the cup left. Each page is shown for some frames,
its question (if any) answered OK, and its picture kept. The
close request ends the program, which must end with status 0 (and so
writes its coverage counts).

usage: online_runs.py <tvn> <data folder> <scratch folder> <output folder>
Skipped (exit 0 with a note) without Xvfb.
"""
import os
import shutil
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
TESTS = os.path.join(HERE, "..", "..", "Pelrane", "tests")
sys.path.insert(0, TESTS)
from check_window_lan import at, close_and_check, keep  # noqa: E402
from check_window_online_login import type_text  # noqa: E402
from online_window import run_online  # noqa: E402

PLAYER = {"name": "Mara Quill", "id": 7001}
# The online main menu's buttons (data/gui/online_menu.zadiv): x, y, width,
# height on the 1024 x 768 screen. The column's three menus each show their
# bar of pages below them.
HOME, CLAN_WARS, PROFILE, CREATE_CLAN = (232, 96, 120, 34), (488, 96, 120, 34), (616, 96, 120, 34), (744, 96, 120, 34)
SERVERS, LEADERBOARDS, OPTIONS = (24, 150, 180, 36), (24, 194, 180, 36), (24, 238, 180, 36)
BAR = [(36, 300 + 44 * row, 168, 34) for row in range(5)]
AUTOMATCH, AUTOMATCH_SETTINGS = (772, 324, 220, 38), (772, 372, 220, 38)
# The automatch's search box's Cancel.
AUTOMATCH_CANCEL = (434, 398, 156, 30)
# The question's OK (data/gui/online_questions.zadiv's one-button box); on a
# page without a question it is a click into the page's list.
OK = (432, 422, 160, 36)
# The profile pop-up's pages and its close button (data/gui/online_profile.zadiv;
# its own profile's buttons are off).
PROFILE_BADGES, PROFILE_STATS, PROFILE_MEDALS = (264, 300, 120, 28), (392, 300, 120, 28), (136, 300, 120, 28)
PROFILE_CLOSE = (864, 108, 40, 28)
# The chat panel (data/gui/online_chat.zadiv): its line's input and Send, its
# tabs, the rooms' list with Update and Join, the room creation's name and
# Create, and Leave room.
CHAT = (360, 96, 120, 34)
CHAT_INPUT, CHAT_SEND, CHAT_TAB, ROOMS_TAB = (244, 644, 412, 34), (664, 644, 104, 34), (244, 152, 120, 30), (372, 152, 120, 30)
ROOMS_UPDATE, ROOMS_FIRST, ROOMS_JOIN = (244, 644, 160, 38), (244, 212, 748, 20), (416, 644, 160, 38)
CREATE_ROOM, ROOM_NAME, ROOM_CREATE = (628, 152, 140, 30), (456, 286, 240, 34), (580, 460, 116, 36)
LEAVE_ROOM = (788, 396, 196, 30)
# The online options' tabs, and what their pages change
# (data/gui/online_options.zadiv): the general page's first map, its Avoid
# it, an automatch mode and the player-created content; the messages page's
# friends' messages and clan invitations; the network page's connection
# and downloads, each list opened and its second entry chosen; each page's
# Defaults, whose question is answered Yes.
OPTIONS_GENERAL, OPTIONS_MESSAGES, OPTIONS_NETWORK = (248, 152, 160, 32), (416, 152, 160, 32), (584, 152, 160, 32)
GENERAL_FIRST_MAP, GENERAL_AVOID, GENERAL_ANY_MODE, GENERAL_CONTENT = (
    (250, 250, 250, 24), (622, 418, 176, 28), (822, 231, 18, 18), (250, 566, 18, 18))
MESSAGES_FRIENDS, MESSAGES_CLAN_INVITES = (248, 228, 22, 22), (248, 480, 22, 22)
NETWORK_CONNECTION, NETWORK_DOWNLOADS = (248, 224, 300, 28), (580, 224, 300, 28)
NETWORK_CONNECTION_SECOND, NETWORK_DOWNLOADS_SECOND = (248, 280, 300, 28), (580, 280, 300, 28)
OPTIONS_DEFAULTS = (820, 652, 176, 32)
# The question dialog's left button (data/gui/frontend.zadiv), Yes.
QUESTION_LEFT = (282, 440, 140, 40)
# The contacts panel's Search and the search pop-up (data/gui/online_contacts.zadiv,
# online_community.zadiv): its players' and clans' tabs, the name typed,
# Find, the first result and View, Close.
CONTACTS_SEARCH = (900, 520, 96, 28)
SEARCH_PLAYERS, SEARCH_CLANS, SEARCH_INPUT, SEARCH_FIND = (
    (328, 152, 180, 32), (516, 152, 180, 32), (328, 196, 250, 32), (586, 196, 110, 32))
SEARCH_FIRST, SEARCH_VIEW, SEARCH_CLOSE = (330, 258, 364, 22), (328, 578, 180, 32), (516, 578, 180, 32)
# The clan ladder's first row and its View (data/gui/online_community.zadiv);
# the clan pop-up's three tabs (each page shows the other three, in the
# order overview, guestbook, statistics, matches), its matches' first row,
# View details and the details' Close, and the pop-up's Close
# (data/gui/online_clan.zadiv).
CLAN_LADDER_FIRST, LADDER_VIEW = (246, 212, 510, 20), (540, 656, 120, 32)
CLAN_TABS = [(136 + 140 * column, 196, 130, 30) for column in range(3)]
CLAN_MATCH_FIRST, CLAN_MATCH_DETAILS, CLAN_MATCH_CLOSE = (140, 262, 748, 20), (136, 600, 200, 32), (712, 610, 132, 32)
CLAN_CLOSE = (756, 656, 132, 32)
# The clan wars page's second entry and its View clan
# (data/gui/online_clanwars.zadiv).
CLAN_WARS_SECOND, CLAN_WARS_VIEW_CLAN = (248, 245, 490, 20), (414, 430, 156, 26)
# The pages looked at, in order: (picture name, what is done: a widget is
# clicked, a text typed[, how many times the page's frames it is shown]).
PAGES = [("ladder_players", [LEADERBOARDS, BAR[0], OK]), ("ladder_clans", [BAR[1], OK]), ("ladder_friends", [BAR[2], OK]),
         ("options_1", [OPTIONS, BAR[0]]), ("options_2", [BAR[1]]), ("options_3", [BAR[2]]),
         ("options_4", [BAR[3]]), ("options_5", [BAR[4]]),
         ("online_options_general", [OPTIONS_GENERAL, GENERAL_FIRST_MAP, GENERAL_AVOID, GENERAL_ANY_MODE, GENERAL_CONTENT]),
         ("online_options_general_defaults", [OPTIONS_DEFAULTS, QUESTION_LEFT]),
         ("online_options_messages", [OPTIONS_MESSAGES, MESSAGES_FRIENDS, MESSAGES_CLAN_INVITES]),
         ("online_options_messages_defaults", [OPTIONS_DEFAULTS, QUESTION_LEFT]),
         ("online_options_network", [OPTIONS_NETWORK, NETWORK_CONNECTION, NETWORK_CONNECTION_SECOND, NETWORK_DOWNLOADS,
                                     NETWORK_DOWNLOADS_SECOND]),
         ("online_options_network_defaults", [OPTIONS_DEFAULTS, QUESTION_LEFT]),
         ("servers_create", [SERVERS, BAR[1]]), ("servers_favourites", [BAR[2]]),
         ("clan_wars", [CLAN_WARS]), ("clan_wars_clan", [CLAN_WARS_SECOND, CLAN_WARS_VIEW_CLAN]),
         ("clan_wars_clan_closed", [CLAN_CLOSE]), ("ladder_clans_again", [LEADERBOARDS, BAR[1]]),
         ("clan_popup", [CLAN_LADDER_FIRST, LADDER_VIEW]), ("clan_statistics", [CLAN_TABS[0]]),
         ("clan_matches", [CLAN_TABS[2]]), ("clan_match_details", [CLAN_MATCH_FIRST, CLAN_MATCH_DETAILS]),
         ("clan_match_closed", [CLAN_MATCH_CLOSE]), ("clan_guestbook", [CLAN_TABS[1]]), ("clan_closed", [CLAN_CLOSE]),
         ("profile", [PROFILE, OK]), ("profile_badges", [PROFILE_BADGES]),
         ("profile_statistics", [PROFILE_STATS]), ("profile_medals", [PROFILE_MEDALS]),
         ("profile_closed", [PROFILE_CLOSE]),
         ("create_clan", [CREATE_CLAN]),
         ("home", [HOME]),
         ("search_players", [CONTACTS_SEARCH, SEARCH_INPUT, "Br", SEARCH_FIND]),
         ("search_profile_viewed", [SEARCH_FIRST, SEARCH_VIEW]), ("search_profile_closed", [PROFILE_CLOSE]),
         ("search_clans", [CONTACTS_SEARCH, SEARCH_CLANS, SEARCH_INPUT, "Harbor", SEARCH_FIND]), ("search_closed", [SEARCH_CLOSE]),
         ("automatch_settings", [AUTOMATCH_SETTINGS]), ("home_again", [HOME]),
         ("automatch", [AUTOMATCH]), ("automatch_cancelled", [AUTOMATCH_CANCEL]),
         ("chat_line", [CHAT, CHAT_INPUT, "Evening, harbor", CHAT_SEND]),
         ("chat_rooms", [ROOMS_TAB, ROOMS_UPDATE, ROOMS_FIRST, ROOMS_JOIN]),
         ("chat_room_created", [CHAT_TAB, CREATE_ROOM, ROOM_NAME, "Pier talk", ROOM_CREATE]),
         ("chat_room_left", [CHAT_TAB, LEAVE_ROOM])]
# The frames each page is shown for (its requests answered, its lists filled).
PAGE_FRAMES = 20
# Logged out, the login screen (data/gui/online.zadiv, the e-mail address
# and password of the login still in its fields) and the account's screens
# (data/gui/online_account.zadiv): the account creation asked for (its
# licence is read from the service's web pages, which this run's service
# does not serve: the connecting box stays until the request gives up, and
# the question that says so is answered OK), the
# account's profiles listed and one added, the password reminder (its
# question left open: its Yes would open the web page and end the program).
LOG_OUT = (896, 712, 108, 34)
LOGIN_PROFILES, LOGIN_CREATE_ACCOUNT, LOGIN_REMINDER = (750, 384, 210, 40), (520, 436, 210, 40), (750, 436, 210, 40)
PROFILES_ADD, PROFILE_NAME, PROFILE_NAME_OK, PROFILES_CANCEL = (
    (522, 500, 260, 40), (312, 384, 400, 36), (312, 440, 180, 40), (522, 556, 260, 40))
# The login screen's banner (data/gui/online.zadiv's myPlate_Banner).
BANNER = (394, 500, 512, 108)
ACCOUNT_PAGES = [("logged_out", [LOG_OUT]), ("banner_opened", [BANNER]), ("create_account_asked", [LOGIN_CREATE_ACCOUNT]),
                 ("create_account_given_up", [], 6), ("create_account_answered", [OK]),
                 ("profiles", [LOGIN_PROFILES]), ("profile_added", [PROFILES_ADD, PROFILE_NAME, "Second", PROFILE_NAME_OK]),
                 ("profiles_left", [PROFILES_CANCEL]), ("password_reminder", [LOGIN_REMINDER])]
# The tutorial's question is answered by the same button, Yes; how long its
# map may take to load.
TUTORIAL_LOADING_SECONDS = 180.0
# The tutorial lesson's steps a picture is kept of, by the line the
# tutorial's server script logs as it takes them, and how long the run waits
# for each (the lesson's steps come some seconds apart on the match's clock).
# After each picture the player does what the step shows: the briefing's
# box clicked, its event's button clicked; with the reinforcements the
# smoke screen the lesson gave asked for from the tactical aids' menu (its
# key, the comma; its first category (Z), the next (Tab), its first aid
# (F1), the aim clicked on the ground); at the depot
# the objectives screen opened by its key (the backslash), its first
# primary objective clicked, its Next and Previous buttons (to the
# secondary objective and back), the screen closed again.
TUTORIAL_STEPS = [("tutorial_briefing", "tutorial: the lesson's event"),
                  ("tutorial_reinforcements", "tutorial: the depot marked on the minimap"),
                  ("tutorial_fly_over", "tutorial: the supply plane"),
                  ("tutorial_depot", "tutorial: the boxes dropped"),
                  ("tutorial_shallows", "tutorial: the shallows crossed"),
                  ("tutorial_presentation", "tutorial: the lesson is over"),
                  ("tutorial_won", "tutorial: the tutorial won")]
TUTORIAL_STEP_SECONDS = 60.0
# The in-game screens' widgets the player clicks (data/gui/ingameslim.zadiv):
# the message box, the first script event's button, the objectives screen's
# first primary objective line, its Next and Previous buttons.
MESSAGE_BOX, SCRIPT_EVENT = (312, 60, 400, 80), (980, 200, 40, 40)
OBJECTIVE_LINE, OBJECTIVE_NEXT, OBJECTIVE_PREVIOUS = (276, 160, 360, 20), (452, 600, 160, 40), (276, 600, 160, 40)
KEY_BACKSLASH = 0x5C
# The tactical aids' menu key and its shortcuts, and the ground the smoke
# screen is aimed at (the middle of the view).
KEY_COMMA, KEY_Z, KEY_TAB, KEY_F1 = 0x2C, ord("z"), 0xFF09, 0xFFBE
GROUND = (412, 400, 200, 40)
# The mission's end: its splash shows for five seconds, then the summary,
# whose Statistics button opens the statistics page, closed by its Close.
END_SPLASH_FRAMES = 80
SUMMARY_STATS, STATS_CLOSE = (200, 680, 152, 32), (436, 704, 152, 32)
# What the service answers the ladders' and the profile's requests with.
FRIEND, STRANGER = 8002, 8003
RATS, WALKERS = 501, 502
# 2026-12-30 20:00 and 2026-12-27 18:30 UTC.
LAST_MATCH, MATCH_BEFORE = 1798660800, 1798396200
LADDERS = dict(op="ladders_script", ladder=[[1500, "Brann", FRIEND], [1200, PLAYER["name"], PLAYER["id"]],
                                            [900, "Oskar", STRANGER]],
               total=3, chunk=2, clans=[[800, "Harbor Rats", "HR", RATS], [600, "Tide Walkers", "TW", WALKERS]],
               streaks=[[RATS, 3, "Harbor Rats"]], friends={str(FRIEND): 1500}, player_stats=list(range(1, 47)),
               clan_stats=list(range(1, 40)), medals=[8, "11" + "00" * 1023], badges=[8, "01" + "00" * 1023],
               clan_medals=[8, "01" + "00" * 1023],
               listing=[[9101, RATS, WALKERS, LAST_MATCH, "Harbor"], [9087, WALKERS, RATS, MATCH_BEFORE, "Harbor"]],
               details=dict(date=LAST_MATCH, map="Harbor", winner=RATS, loser=WALKERS, winner_score=1450,
                            loser_score=980, winner_hits=212, loser_hits=164, mode=0, results=[39321, 26214], time=1260,
                            winners=[[FRIEND, 820, 1]], losers=[[STRANGER, 610, 1]]))
# The two clans, led by the friend and the stranger, and their clan wars
# sign-ups.
CLANS = [dict(op="clans_clan", id=RATS, name="Harbor Rats", tag="HR", leader=FRIEND, motto="Low tide, high hopes"),
         dict(op="clans_clan", id=WALKERS, name="Tide Walkers", tag="TW", leader=STRANGER)]
CLAN_WARS = [dict(op="extras_entry", clan=RATS, contact=FRIEND, place=1, rating=800, team=4),
             dict(op="extras_entry", clan=WALKERS, contact=STRANGER, place=2, rating=600, pro=1, team=2)]
# The settings the service keeps for the player: the communication-options
# word of the online options' defaults and the pings per second they start
# with, until the player stores others.
SETTINGS = dict(op="messaging_keep", communication=0x23FF, im_settings=[1, 1, 0, 0], pings=10, kept=[1, 0, 0])
# The tournaments the service runs: the Harbor Cup, two rounds of the
# player, the friend, the stranger and Ilse; the Tide Cup, full.
ILSE = 8004
CUP, TIDE_CUP = 41, 42
TOURNAMENTS = [dict(op="tournaments_tournament", id=CUP, name="Harbor Cup", second=2, flags=[1, 0, 0],
                    stages=[LAST_MATCH, LAST_MATCH + 86400],
                    participants=[[PLAYER["id"], PLAYER["name"]], [FRIEND, "Brann"], [STRANGER, "Oskar"],
                                  [ILSE, "Ilse"]],
                    matches=[[1, PLAYER["id"], FRIEND, 0, 0, 0, 0], [2, STRANGER, ILSE, 0, 0, 0, 0],
                             [3, 0, 0, 0, 0, 0, 0]], closing=[1, 0], table=[[PLAYER["id"], 0, 0], [FRIEND, 0, 0],
                                                                          [STRANGER, 0, 0], [ILSE, 0, 0]]),
               dict(op="tournaments_tournament", id=TIDE_CUP, name="Tide Cup", stages=[LAST_MATCH])]


def frames(session, count):
    """count frames of the program's window."""
    for _ in range(count):
        session.frame()


def picture(session, name):
    """The next frame kept as the picture name."""
    print("picture: %s" % keep(session.frame(), session.out, name))


def tutorial(session):
    """The tutorial question a first start asks on the login screen
    answered Yes: the tutorial loads and its lesson is played through, a
    picture of each of its steps kept; then the window's close."""
    frames(session, 3)
    session.click(at(QUESTION_LEFT))
    if not session.running.wait_log("--- Finished loading ---", TUTORIAL_LOADING_SECONDS):
        session.failures.append("the tutorial did not load after the question's Yes")
    frames(session, PAGE_FRAMES)
    picture(session, "tutorial")
    for name, line in TUTORIAL_STEPS:
        if not session.running.wait_log(line, TUTORIAL_STEP_SECONDS):
            session.failures.append("the tutorial's lesson did not come to %r" % line)
            break
        frames(session, PAGE_FRAMES)
        picture(session, name)
        if name == "tutorial_briefing":
            session.click(at(MESSAGE_BOX))
            session.click(at(SCRIPT_EVENT))
        elif name == "tutorial_reinforcements":
            smoke_screen(session)
        elif name == "tutorial_depot":
            objectives_screen(session)
    end_screens(session)
    return close_and_check(session.running, session.display, session.failures, session.out)


def smoke_screen(session):
    """The smoke screen asked for from the tactical aids' menu: its key, its
    first category and the next one, its first aid, the aim clicked on the
    ground; a picture after the keys."""
    for key in (KEY_COMMA, KEY_Z, KEY_TAB, KEY_F1):
        session.pointer.key(key)
        frames(session, 2)
    picture(session, "tutorial_smoke_screen")
    session.click(at(GROUND))
    frames(session, 3)


def objectives_screen(session):
    """The objectives screen opened by its key, its first primary objective
    clicked, its Next and Previous buttons, its picture kept, the screen
    closed by its key again."""
    session.pointer.key(KEY_BACKSLASH)
    frames(session, 3)
    for widget in (OBJECTIVE_LINE, OBJECTIVE_NEXT, OBJECTIVE_PREVIOUS):
        session.click(at(widget))
    picture(session, "tutorial_objectives")
    session.pointer.key(KEY_BACKSLASH)
    frames(session, 3)


def end_screens(session):
    """The won tutorial's summary after its splash, its statistics page
    opened and closed; a picture of each."""
    frames(session, END_SPLASH_FRAMES)
    picture(session, "tutorial_summary")
    session.click(at(SUMMARY_STATS))
    frames(session, 3)
    picture(session, "tutorial_statistics")
    session.click(at(STATS_CLOSE))
    frames(session, 3)


def stand_in_browser(folder):
    """A recording "xdg-open" in folder, put first on the PATH the program
    is started with; the file its addresses are written to."""
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    opened = os.path.join(folder, "opened.txt")
    with open(os.path.join(folder, "xdg-open"), "w") as out:
        out.write("#!/bin/sh\nprintf '%%s\\n' \"$*\" >> '%s'\n" % opened)
    os.chmod(os.path.join(folder, "xdg-open"), 0o755)
    os.environ["PATH"] = folder + os.pathsep + os.environ["PATH"]
    return opened


def tournaments(session):
    """What the service tells the player of his tournaments, a few frames
    apart: answers to his applications, a match ready and won, the final's
    start missed, the cup left. The program acknowledges the result and the
    missed start (no screen takes a ready match, so that text stays)."""
    me = PLAYER["id"]
    acknowledged = []
    for request in (dict(op="tournaments_answer", to=me, tournament=CUP, text="Welcome to the Harbor Cup"),
                    dict(op="tournaments_answer", to=me, tournament=TIDE_CUP, accepted=0, text="The Tide Cup is full"),
                    dict(op="tournaments_match", to=me, tournament=CUP, match=1, start=600),
                    dict(op="tournaments_result", to=me, tournament=CUP, match=1, won=1,
                         record=dict(words=[CUP, 1, 1, 0, 1450, 980, 0], value=LAST_MATCH)),
                    dict(op="tournaments_match", to=me, tournament=CUP, match=3, value=1, start=-60),
                    dict(op="tournaments_leave", to=me, tournament=CUP)):
        answer = session.service.request(**request)
        if request["op"] == "tournaments_result" or request.get("start", 0) < 0:
            acknowledged.append("sent 35 message_id=%d" % answer["message_id"])
        frames(session, 3)
    session.until(lambda: all(any(line.endswith(ack) for line in session.service.journal().split("\n"))
                              for ack in acknowledged),
                  "the program did not acknowledge the tournament's result and missed start")


def look_round(session):
    session.log_in(PLAYER, [dict(op="social_profile", id=FRIEND, name="Brann", clan=RATS, clan_rank=1, status=1),
                            dict(op="social_profile", id=STRANGER, name="Oskar", clan=WALKERS, clan_rank=1, status=1),
                            dict(op="social_profile", id=ILSE, name="Ilse"),
                            dict(op="social_lists", id=PLAYER["id"], friends=[FRIEND], acquaintances=[[STRANGER, 2]]),
                            LADDERS, SETTINGS,
                            lambda client: dict(op="clans_login", client=client, id=PLAYER["id"], name=PLAYER["name"])]
                   + CLANS + CLAN_WARS + TOURNAMENTS)
    session.rest()
    tournaments(session)
    for name, buttons, *times in PAGES + ACCOUNT_PAGES:
        for what in buttons:
            if isinstance(what, str):
                type_text(session.pointer, what, session.frame)
            else:
                session.click(at(what))
        session.rest()
        frames(session, PAGE_FRAMES * (times[0] if times else 1))
        picture(session, name)
    return close_and_check(session.running, session.display, session.failures, session.out)


if __name__ == "__main__":
    if len(sys.argv) != 5:
        print(__doc__.strip().splitlines()[-2], file=sys.stderr)
        sys.exit(2)
    os.makedirs(sys.argv[4], exist_ok=True)
    browser = stand_in_browser(sys.argv[3].rstrip("/") + ".browser")
    status = run_online(look_round)
    # The tutorial's run on folders of its own (a run empties its output
    # folder): its picture in <output folder>/tutorial.
    sys.argv[3] = sys.argv[3].rstrip("/") + ".tutorial"
    sys.argv[4] = os.path.join(sys.argv[4], "tutorial")
    status = run_online(tutorial) or status
    print("pages the program asked the browser for: %s" % (open(browser).read().split() if os.path.exists(browser)
                                                          else "none"))
    sys.exit(status)
