#!/usr/bin/env python3
"""A match hosted online from the menus, found through the service's server
registry and joined, two programs in windows driven through their X servers
only (XTest under Xvfb, one X server each), against the loopback test
service (tools/onlinesvc).

The host, "tvn -playonline" logged in through its login screen with its own
account (Olef), opens the online main menu's Servers, then Create: the
server settings of the online create page, the harbor chosen among the
available maps, Create. Its hosted match registers with the service (213,
the challenge, 217), its startup variables naming its ping responder's port
(the port the create page started it on); the service lists it as a server
of its registry, nothing put there by this check.

The player (Mara), logged in likewise, her saved filters asking for no flag,
opens Servers, then Join: the server list asks the service (176), gets the
host's entry, pings the host's own responder on that port, and the row
comes. A double click on it joins the host: the last-server file holds
"127.0.0.1", the host approves the connection ("Connection approved by
server") and the loading map reports her playing on the host's server id
(81) once. The frames of the player's contacts with her new friend, of her
chat panel with both lines, of the
host's create page and of the player's list are kept.

Before the match, the service knowing Olef as Mara's acquaintance, her
contacts panel lists him; a right click on his row and the context menu's
Add friend ask the service (29), which makes him her friend. Then each
opens the online main menu's Chat (the panel joins
the public rooms), types a line into the room shown and sends it: the
service relays each line to the other player (247 in, 251 out).

Both programs report to the service's statistics host ("-statshost"), each
on a connection of its own and in this order: its opening event (0), its
start (2) and its login (4), the host then the start of its hosting (5). A
match that others join reports nothing more while it runs: its statistics
(each player's camera's, 6) go when it ends, and the check does not play
it to its end.

The service's journal holds each connection's messages in their order
(the logins, the online-ready messages, the friend request, the chat
rooms joined and the lines, the registration with its startup variables,
the challenge's answer and the map cycle, the search and the playing
status), the search and the join after the registration. Each player has
a password and a session token of his own; once both programs ended, no
file they wrote (their homes with the user folders and the output, their
data folders) holds either password, either token's digest or the hosted
server's key text.

Every wait is for a frame, a log line or the service's journal, bounded.

usage: check_window_online_host_join.py <tvn> <data folder> <scratch folder> [<output folder>]
Skipped (exit 0 with a note) without Xvfb.
"""
import os
import re
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from check_window_lan import LINE_HEIGHT, at, keep  # noqa: E402
from check_online_session import in_order, secrets_held  # noqa: E402
from check_window_online_chat import CHAT_BUTTON, ROOMS  # noqa: E402
from check_window_online_contacts import ADD_FRIEND, row  # noqa: E402
from check_window_online_join import JOIN_PAGE_BUTTON, SERVERS_BUTTON, double_click_joins, joined_host  # noqa: E402
from check_window_online_login import type_text  # noqa: E402
from online_window import report_failures, run_online, start_second  # noqa: E402

PLAYER = {"name": "Mara Quill", "id": 7001}
HOST_PLAYER = {"name": "Olef Brand", "id": 7002}
HOST_EMAIL = "olef@example.org"
# Each player's password and the session token the service gives him: the
# token's digest is a secret as the password is (its words are the
# profile's numbers and not secret).
PASSWORDS = {PLAYER["id"]: "quietHarbor42", HOST_PLAYER["id"]: "lanternDune77"}
TOKENS = {PLAYER["id"]: bytes(range(0x40, 0x58)), HOST_PLAYER["id"]: bytes(range(0x60, 0x78))}
# The hosted server's key text (the client's online settings; the service's
# --host-key), which its registration's challenge is answered under.
SERVER_KEY = "tvn-host"
HOST_MAP = "Harbor Watch"
# The servers bar's Create (data/gui/online_menu.zadiv).
CREATE_PAGE_BUTTON = (36, 344, 168, 34)
# The online create page: the front end's server settings placed in the
# menu's page area (TVNVORN_CreateGameScreenHandler::GetOnlinePlaces): the
# available maps, the password input, the round time, Add Bots and Create.
ONLINE_AVAILABLE_MAPS = (240, 344, 260, 150)
ONLINE_PASSWORD = (410, 186, 300, 26)
ONLINE_ROUND_TIME = (410, 250, 160, 26)
ONLINE_ADD_BOTS = (760, 154, 190, 30)
ONLINE_CREATE = (630, 652, 130, 40)
# The chat panel's line input and its Send (data/gui/online_chat.zadiv).
CHAT_INPUT = (244, 644, 412, 34)
CHAT_SEND = (664, 644, 104, 34)
LINES = {PLAYER["id"]: "fair winds from mara", HOST_PLAYER["id"]: "the harbor waits olef"}
# A host's match loads before it registers.
HOSTING_LIMIT = 240.0


def statistics_host(service):
    """The statistics host of the service and the arguments that name it."""
    port = service.request(op="stats_start", host="127.0.0.1", answer=True)["port"]
    return ["-statshost", "127.0.0.1:%d" % port]


def statistics_problems(service):
    """What the statistics host did not hear: each program's connection
    with its opening event (0), its start (2) and its login (4) in that
    order, the host's then the start of its hosting (5)."""
    wanted = {"player": [0, 2, 4], "host": [0, 2, 4, 5]}
    try:
        events = service.request(op="stats_events", count=sum(map(len, wanted.values())), timeout=20)["events"]
    except RuntimeError as error:
        return ["the statistics host did not hear both programs' events: %s" % error]
    heard = {}
    for event in events:
        heard.setdefault(event["connection"], []).append(event["type"])
    roads = sorted(heard.values(), key=len)
    if roads != [wanted["player"], wanted["host"]]:
        return ["the statistics host heard %r on its connections, not %r" % (heard, list(wanted.values()))]
    return []


def token_of(profile):
    return {"words": [11, profile, 303, 404, 505], "hash": TOKENS[profile].hex(), "algorithm": 1}


def hosting_client(journal):
    """The service's number of the hosted server's connection (its first
    message the registration, 213); 0 without one."""
    for line in journal:
        found = re.match(r"client (\d+) sent 213( |$)", line)
        if found:
            return int(found.group(1))
    return 0


def sent_numbers(journal, client):
    return [int(line.split()[3]) for line in journal if re.match(r"client %d sent \d+" % client, line)]


def road_problems(journal, roads):
    """roads: (who, client, numbers): what is missing of each client's
    numbers, in their order among the messages the client sent."""
    problems = []
    for who, client, numbers in roads:
        mine = [line + " " for line in journal if line.startswith("client %d sent " % client)]
        missing = in_order(mine, ["client %d sent %d " % (client, number) for number in numbers])
        if missing:
            problems.append("%s's messages lack %r in its place: %r" % (who, missing, sent_numbers(journal, client)))
    return problems


def journal_problems(session, host):
    """The journal holds each connection's messages in their order: the
    login (2) and the online-ready message (106) of each player, the
    player's friend request (29), each player's chat room joined (244) and
    line (247), the host's registration (213) with its startup variables
    (220), its challenge's answer (215) and then its map cycle (225), and
    after the registration the player's search (176) and her playing on
    the host's server (81)."""
    journal = session.service.journal().split("\n")
    hosting = hosting_client(journal)
    if not hosting:
        return ["no hosted server's connection in the journal"]
    problems = road_problems(journal, [
        ("the player", session.client, [2, 106, 29, 244, 247, 176, 81]),
        ("the host", host.client, [2, 106, 244, 247]),
        # A server with key id 0 counts its challenge as answered at once:
        # its startup variables need not wait for the answer.
        ("the hosted server", hosting, [213, 220]),
        ("the hosted server", hosting, [213, 215, 225])])
    across = ["client %d sent 220 " % hosting, "client %d sent 176 " % session.client,
              "client %d sent 81 " % session.client]
    missing = in_order([line + " " for line in journal], across)
    if missing:
        problems.append("the player's search and join are not after the registration: %r missing in its place"
                        % missing)
    return problems


def secret_problems(programs):
    """Every file the programs wrote (their homes with their user folders
    and output, their data folders) without a password, a token's digest
    or the server key in any form: the secret store is the desktop's secret
    service, no file."""
    secrets = list(PASSWORDS.values()) + list(TOKENS.values()) + [SERVER_KEY]
    problems = []
    for who, program in programs:
        for root in (program.scratch.root, program.command[1]):
            problems += ["%s wrote a secret (%d bytes) in %s" % (who, size, path)
                         for path, size in secrets_held(root, secrets)]
    return problems


def no_flag_filters(user_folder):
    """The server list's saved filters (vornhold/serverfilters.qvh, version
    2): every combo "no filter", no texts; the list's defaults would ask for
    dedicated, ranked and rank-balanced servers, which a game hosted from
    the menu is not."""
    folder = os.path.join(user_folder, "vornhold")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "serverfilters.qvh"), "wb") as filters:
        filters.write(struct.pack("<9I", 2, *([0] * 8)) + b"\0\0" * 3)


def journal_lines(service, text):
    return [line for line in service.journal().split("\n") if text in line]


def check(session):
    # The hosting and tracker lines of the journal.
    return report_failures(session, host_and_join(session), lambda journal: "\n".join(
        line for line in journal.split("\n")
        if "tracker" in line or " 17" in line or " 2" in line and "client" in line)[-6000:])


def open_chat(player, profile, service):
    """The chat panel shown; False (a failure noted) when it did not join
    the public rooms."""
    player.click(at(CHAT_BUTTON))
    joined = lambda: all(  # noqa: E731
        str(profile) in service.request(op="chat_state", name=name).get("members", "") for name in ROOMS)
    if not player.until(joined, "%d's chat panel did not join the public rooms" % profile):
        return False
    player.rest()
    return True


def say(player, profile, other, service):
    """profile's line typed and sent in the room shown; False (a failure
    noted) unless the service relayed it to other."""
    player.click(at(CHAT_INPUT))
    type_text(player.pointer, LINES[profile], player.frame)
    player.click(at(CHAT_SEND))
    player.rest()
    said = "client %d sent 247 " % player.client

    def relayed():
        journal = service.journal().split("\n")
        sent = [i for i, line in enumerate(journal) if said in line and LINES[profile] in line]
        return sent and any("service sent profile %d 251" % other in line for line in journal[sent[0]:])
    return player.until(relayed, "%d's chat line did not reach %d" % (profile, other))


def add_friend(session, friend):
    """The friend's row of the contacts panel (spacer, friends, spacer,
    acquaintances, his row), its context menu's Add friend; False (a
    failure noted) unless the service made him the player's friend."""
    service = session.service
    session.rest()
    session.click(row(4), button=3)
    session.rest()
    session.click(at(ADD_FRIEND))
    if not session.until(lambda: journal_lines(service, "client %d sent 29 profile=%d" % (session.client, friend)),
                         "Add friend did not reach the service"):
        return False
    if not session.until(lambda: str(friend) in service.request(op="social_state", id=PLAYER["id"])["friends"].split(),
                         "the service did not make %d a friend" % friend):
        return False
    session.rest()
    session.kept.append(keep(session.frame(), session.out, "online_host_join_friend"))
    return True


def chat_each_way(session, host):
    service = session.service
    if not (open_chat(host, HOST_PLAYER["id"], service) and open_chat(session, PLAYER["id"], service)):
        return False
    if not (say(session, PLAYER["id"], HOST_PLAYER["id"], service)
            and say(host, HOST_PLAYER["id"], PLAYER["id"], service)):
        return False
    for _ in range(10):
        session.frame()
    session.kept.append(keep(session.frame(), session.out, "online_host_join_chat"))
    return True


def open_create_page(session, host):
    """The host's online create page shown with the harbor chosen; False (a
    failure noted) when the host has no harbor."""
    host.click(at(SERVERS_BUTTON))
    host.click(at(CREATE_PAGE_BUTTON))
    host.rest()
    names = re.findall(r"SetupMaps\(\): +\d+ - (.*?) - maps/", host.running.log())
    if HOST_MAP not in names:
        session.failures.append("the host's maps do not hold %r: %r" % (HOST_MAP, names))
        return False
    line = list(reversed(names)).index(HOST_MAP)
    x, y, width, _ = ONLINE_AVAILABLE_MAPS
    host.click(at((x, y + 4 + LINE_HEIGHT * line, width - 60, LINE_HEIGHT)))
    host.rest()
    return True


def host_online(session, host, settings=None):
    """The host's match created from the online create page and registered:
    its registry entry; None on a failure. settings(host), when given, sets
    the page further before Create."""
    service = session.service
    if not open_create_page(session, host):
        return None
    if settings:
        settings(host)
    session.kept.append(keep(host.frame(), session.out, "online_host_create_page"))
    host.click(at(ONLINE_CREATE))
    host.pointer.move(4, 4)
    if not host.until(lambda: journal_lines(service, "tracker lists hosted server"),
                      "the host's match did not register with the service", HOSTING_LIMIT):
        session.failures += host.failures
        return None
    server = int(re.search(r"hosted server (\d+)", journal_lines(service, "tracker lists hosted server")[0]).group(1))
    # Its startup variables and first heartbeat reached the registry.
    if not host.until(lambda: int(service.request(op="tracker_hosted", server=server)["comm_port"]) != 0
                      and service.request(op="tracker_hosted", server=server)["cycle"] != 0,
                      "the registered host sent no startup variables or map cycle"):
        session.failures += host.failures
        return None
    # Until the host has taken the service's name of its cycle, its pings
    # answer with none, and a browser would wait for that cycle's maps.
    if not host.until(lambda: "The service names the map cycle " in host.running.log(),
                      "the host did not take the service's name of its map cycle"):
        session.failures += host.failures
        return None
    return service.request(op="tracker_hosted", server=server)


def log_in_both(session, host):
    """Olef logged in on host's program, then Mara on the session's, the
    service knowing him as her acquaintance."""
    host.log_in(HOST_PLAYER, email=HOST_EMAIL, password=PASSWORDS[HOST_PLAYER["id"]],
                token=token_of(HOST_PLAYER["id"]))
    host.rest()
    session.floor = host.client
    session.log_in(PLAYER, [dict(op="social_lists", id=PLAYER["id"], acquaintances=[[HOST_PLAYER["id"], 3]])],
                   password=PASSWORDS[PLAYER["id"]], token=token_of(PLAYER["id"]))


def find_and_join(session, server, responder):
    """The player's server list (Servers, Join) asks the service, pings the
    host's responder and shows its row, which a double click joins; False
    (a failure noted) when a step did not come."""
    service, frame, click, until, rest = session.service, session.frame, session.click, session.until, session.rest
    click(at(SERVERS_BUTTON))
    click(at(JOIN_PAGE_BUTTON))
    rest()
    if not until(lambda: journal_lines(service, "client %d sent 176 " % session.client),
                 "the server list asked the service for no servers"):
        return False
    if not until(lambda: "Ping response 127.0.0.1:%d" % responder in session.running.log(),
                 "the server list's ping to the host's responder (port %d) was not answered" % responder, 60.0):
        return False
    fakes = journal_lines(service, "tracker_fake")
    if fakes:
        session.failures.append("a ping answerer of the service's own was made: %r" % fakes)
    for _ in range(10):
        frame()
    session.kept.append(keep(frame(), session.out, "online_host_join_list"))
    return double_click_joins(session) and joined_host(session, server, 90.0)


def host_and_join(session):
    service, rest = session.service, session.rest
    failures = session.failures
    session.kept = []
    no_flag_filters(session.scratch.user_folder())
    check.programs = [("the player", session)]
    host = start_second(session, "host", ["-noclicktocontinue"] + session.statistics)
    check.programs.append(("the host", host))
    log_in_both(session, host)
    rest()
    if not add_friend(session, HOST_PLAYER["id"]):
        return 1
    if not chat_each_way(session, host):
        failures += host.failures
        return 1
    entry = host_online(session, host)
    if not entry:
        return 1
    server, responder = int(entry["server"]), int(entry["comm_port"])
    if entry["name"] == "" or int(entry["game_port"]) == 0:
        failures.append("the registry's entry lacks the host's name or game port: %r" % entry)
    # The create page started the responder on the first free port from
    # 22993; the startup variables name that port (its answer below).
    if not 22993 <= responder < 22993 + 5001:
        failures.append("the registered communication port %d is no responder's" % responder)

    if not find_and_join(session, server, responder):
        return 1
    failures += statistics_problems(service)
    failures += journal_problems(session, host)
    if failures:
        return 1
    print("the hosted match (server %d, responder port %d) found through the registry and joined" % (server, responder))
    for picture in session.kept:
        print("picture: " + picture)
    return 0


def arguments(service):
    arguments.statistics = statistics_host(service)
    return arguments.statistics


def check_with_statistics(session):
    session.statistics = arguments.statistics
    return check(session)


def run_checking_secrets(body, arguments, programs):
    """run_online(body, arguments), then, once both programs ended, what
    they wrote (programs: the (who, session) pairs body started) checked
    for secrets; the exit status."""
    status = run_online(body, arguments)
    problems = secret_problems(programs)
    for problem in problems:
        print("FAIL: " + problem)
    return 1 if problems else status


def main():
    check.programs = []
    return run_checking_secrets(check_with_statistics, arguments, check.programs)


if __name__ == "__main__":
    sys.exit(main())
