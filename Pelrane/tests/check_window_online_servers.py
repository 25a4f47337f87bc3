#!/usr/bin/env python3
"""The server list of the online screens with three hosted servers, in the
program's window driven through the X server only (XTest under Xvfb),
against the loopback test service (tools/onlinesvc). The service lists
three servers of its registry, each with a ping answerer of its own
standing for the host: "Harbor Night" (2 of 8 players, the radar bytes of
a running match), "Cove Raiders" (full, 8 of 8) and "Night Owls" (3 of 6,
a password).

"tvn -playonline" logs in as in check_window_online_login.py; the online
main menu's Servers button, then Join, shows the server list, which asks
the service (176) and pings the servers it names:
1. the three rows come;
2. a table of filter settings, each set through the list's filter combos
   and the server name input and sent with Refresh, gives the rows
   expected (the servers that answered since the refresh, and as many rows
   drawn);
3. the row of "Harbor Night" selected shows its details and the game radar
   on the harbor's minimap: the frame's details and map plate against the
   golden picture tests/data/online_server_details.png, and every command
   point and unit of its radar bytes drawn where the radar puts a
   coordinate byte (x' = W (255 - x) / 255, y' = H y / 255, the minimap
   shown on the plate), nothing else changed against the plain minimap of
   "Night Owls", which sends no radar bytes;
4. "Harbor Night" is added to the favourites, the population filter is
   left at "Not full", and the program is started again on the same user
   folder: the filter file and the favourites file are in the user folder,
   the list comes back with the combo at "Not full" and the two servers that
   are not full, and the favourites page finds "Harbor Night" by its name
   key (178) and shows its row.

Every wait is for a frame, a log line or the service's journal, bounded.

usage: check_window_online_servers.py <tvn> <data folder> <scratch folder> [<output folder>]
Skipped (exit 0 with a note) without Xvfb.
"""
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from check_window_lan import at, combo_line, keep  # noqa: E402
from check_window_online_contacts import crop  # noqa: E402
from check_window_online_join import JOIN_PAGE_BUTTON, SERVERS_BUTTON  # noqa: E402
from check_window_online_login import type_text  # noqa: E402
from online_window import run_online  # noqa: E402
from tvn_process import match_golden  # noqa: E402

PLAYER = {"name": "Mara Quill", "id": 7001}
GOLDEN_DETAILS = os.path.join(HERE, "data", "online_server_details.png")
KEY_BACKSPACE = 0xFF08

# The online main menu's Favourites page button and, of the server list
# (data/gui/online_menu.zadiv, online_servers.zadiv) on the 1024 x 768
# screen: the password and population combos, the server name input, the
# Refresh and Add favourite buttons, the map plate's picture, and the
# details and map area kept for the golden picture. Rows of the list are 26
# pixels high from just under its title bar; the server column's text lies
# within SERVER_CELLS.
FAVOURITES_PAGE_BUTTON = (36, 388, 168, 34)
PASSWORD_COMBO = (430, 438, 180, 26)
POPULATION_COMBO = (620, 438, 180, 26)
SERVER_NAME_INPUT = (430, 506, 180, 26)
REFRESH_BUTTON = (832, 574, 164, 34)
ADD_FAVOURITE_BUTTON = (832, 616, 164, 34)
MAP_DISPLAY = (245, 549, 140, 140)
DETAILS_AREA = (240, 544, 580, 150)
FIRST_ROW_TOP = 158
ROW_HEIGHT = 26
SERVER_CELLS = (335, 585)
ROWS_SHOWN = 8

# The three servers: id, name, map (the name of a local map), players,
# maximum, password. The flags the list's default filters ask for are set
# on each.
SERVERS = {
    "night": dict(server=4501, name="Harbor Night", map="Harbor Watch", players=2, max_players=8, password=False),
    "raiders": dict(server=4502, name="Cove Raiders", map="Quiet Cove", players=8, max_players=8, password=False),
    "owls": dict(server=4503, name="Night Owls", map="Harbor Watch", players=3, max_players=6, password=True),
}
FLAGS = {"dedicated": True, "ranked": True, "rank_balanced": True}
CYCLE_MARK = 0x5151
# The radar bytes of "Harbor Night": the first team's share, then the
# command points (x, y): neutral (x even), the first team's (x odd, y even)
# and the second team's (both odd); two units of each team.
POINTS = [(200, 40), (61, 60), (131, 201)]
FIRST_UNITS = [(100, 100), (110, 150)]
SECOND_UNITS = [(30, 220), (220, 150)]
# Items of the combos (the filter value is the item's index).
ANY, NO_PASSWORD, PASSWORD = 0, 1, 2
NOT_FULL = 1

# The filter table: password item, population item, server name text, the
# servers kept.
FILTER_CASES = [
    (ANY, ANY, "", {"night", "raiders", "owls"}),
    (ANY, NOT_FULL, "", {"night", "owls"}),
    (NO_PASSWORD, ANY, "", {"night", "raiders"}),
    (PASSWORD, ANY, "", {"owls"}),
    (ANY, ANY, "night", {"night", "owls"}),
    (NO_PASSWORD, ANY, "night", {"night"}),
    (ANY, NOT_FULL, "raid", set()),
]


def radar_hex():
    data = bytes([128, len(POINTS)]) + bytes(v for point in POINTS for v in point)
    for units in (FIRST_UNITS, SECOND_UNITS):
        data += bytes([len(units)]) + bytes(v for unit in units for v in unit)
    return data.hex()


def name_key(text):
    """The favourites' key of a server name (QC_HashWideString): Adler
    sums over the UTF-16 bytes from the second character up to and with the
    terminator, the sums reduced only at the end."""
    a, b = 1, 0
    data = text.encode("utf-16-le")[2:] + b"\0\0" if text else b""
    for byte in data:
        a = (a + byte) & 0xFFFFFFFF
        b = (b + a) & 0xFFFFFFFF
    return (a % 65521) | ((b % 65521) << 16)


def local_maps(log):
    """The content ids of the local maps by display name, as the program
    logs them at start-up."""
    return {name: int(ident) for ident, name in re.findall(r"SetupMaps\(\):\s+(\d+) - (.+?) - ", log)}


class Servers:
    """The three servers in the service's registry, their ping answerers."""

    def __init__(self, service, maps):
        self.service = service
        self.ports = {}
        self.full = {}
        # Each map's cycle holds that map alone; the tracker lists a server
        # once its cycle's maps are known.
        for name, map_hash in maps.items():
            service.request(op="tracker_cycle", cycle=map_hash ^ CYCLE_MARK, maps=[[map_hash, name]])
        for key, server in SERVERS.items():
            map_hash = maps[server["map"]]
            players = [[9000 + index, 10 * index] for index in range(server["players"])]
            full = dict(FLAGS, name=server["name"], server=server["server"], address="127.0.0.1", map=map_hash,
                        cycle=map_hash ^ CYCLE_MARK, game_port=48000, max_players=server["max_players"],
                        players=players, password=server["password"], time=125.7)
            info = dict(FLAGS, server=server["server"], address="127.0.0.1", map=map_hash,
                        cycle=map_hash ^ CYCLE_MARK, game_port=48000,
                        players=server["players"], max_players=server["max_players"], password=server["password"])
            port = service.request(op="tracker_fake_server", mode="normal", info=info, full=full,
                                   radar=radar_hex() if key == "night" else "")["port"]
            self.ports[key] = port
            self.full[key] = dict(full, comm_port=port)
            service.request(op="tracker_server", server=server["server"], full=self.full[key])

    def answered_since_refresh(self, log):
        """The servers whose pings were answered since the list's last new
        list, in the order of their first answers."""
        start = log.rfind("OnNewListButton()")
        order = []
        for port in re.findall(r"Ping response 127\.0\.0\.1:(\d+) ", log[start:] if start >= 0 else ""):
            key = next((k for k, p in self.ports.items() if p == int(port)), None)
            if key and key not in order:
                order.append(key)
        return order


def row_box(index):
    return (240, FIRST_ROW_TOP + ROW_HEIGHT * index, 756, ROW_HEIGHT)


def drawn_rows(path):
    """How many rows of the list have text in the server column: the
    leading rows that do (white text on the list's dark background or the
    selection's)."""
    from PIL import Image
    with Image.open(path) as picture:
        frame = picture.convert("RGB")
    rows = 0
    for index in range(ROWS_SHOWN):
        top = FIRST_ROW_TOP + ROW_HEIGHT * index
        lit = any(min(frame.getpixel((x, y))) >= 200 for x in range(*SERVER_CELLS)
                  for y in range(top + 4, top + ROW_HEIGHT - 4))
        if not lit:
            break
        rows += 1
    return rows


def searches_answered(service):
    return service.journal().count(" search: ")


def radar_problems(with_radar, plain):
    """What of the radar in with_radar (the map plate's crop) is not where
    the radar bytes put it, against the plain minimap: each point and unit
    changes pixels around its place (the icon's middle, the dot), and no
    pixel changes far from all of them. The minimap fills the plate (its
    picture has a dark margin of its own) and the plate draws it dimmed."""
    width, height = plain.size

    def differs(first, second, limit):
        return max(abs(a - b) for a, b in zip(first, second)) > limit

    places = [(width * (255 - x) / 255.0, height * y / 255.0) for x, y in POINTS + FIRST_UNITS + SECOND_UNITS]
    changed = [(x, y) for y in range(height) for x in range(width)
               if differs(with_radar.getpixel((x, y)), plain.getpixel((x, y)), 6)]
    problems = []
    for index, (px, py) in enumerate(places):
        if not any(abs(x - px) <= 3 and abs(y - py) <= 3 for x, y in changed):
            problems.append("nothing drawn at the radar's place %d (%.1f, %.1f of the plate)" % (index, px, py))
    strays = [(x, y) for x, y in changed if all(abs(x - px) > 5 or abs(y - py) > 5 for px, py in places)]
    if strays:
        problems.append("%d pixels of the plate changed away from the radar's places, e.g. %r" % (len(strays),
                                                                                                   strays[:5]))
    return problems


def check(session):
    service, frame, click, until, rest = session.service, session.frame, session.click, session.until, session.rest
    failures = session.failures
    maps = local_maps(session.running.log())
    if "Harbor Watch" not in maps or "Quiet Cove" not in maps:
        print("FAIL: the program listed no local maps %r" % sorted(maps))
        return 1
    servers = Servers(service, maps)

    # What the filter widgets hold: only what changes is set.
    widgets = {PASSWORD_COMBO: ANY, POPULATION_COMBO: ANY, SERVER_NAME_INPUT: ""}

    def choose(combo, item):
        if widgets[combo] != item:
            click(at(combo))
            click(at(combo_line(combo, item)))
            widgets[combo] = item

    def set_name(text):
        if widgets[SERVER_NAME_INPUT] == text:
            return
        click(at(SERVER_NAME_INPUT))
        for _ in widgets[SERVER_NAME_INPUT]:
            session.pointer.key(KEY_BACKSPACE)
            frame()
        type_text(session.pointer, text, frame)
        widgets[SERVER_NAME_INPUT] = text

    def shows(expected, what, searches):
        """After a search answered, the rows of expected; False (a failure
        noted) when the list differs."""
        if not until(lambda: searches_answered(service) > searches, "%s: the search was not answered" % what):
            return False
        until(lambda: set(servers.answered_since_refresh(session.running.log())) >= expected,
              "%s: the servers %s did not answer" % (what, sorted(expected)), 10.0)
        for _ in range(3):
            frame()
        rest()
        shown = keep(frame(), session.out, "servers_" + re.sub(r"\W+", "_", what))
        answered = servers.answered_since_refresh(session.running.log())
        rows = drawn_rows(shown)
        if set(answered) != expected or rows != len(expected):
            failures.append("%s: %d rows of %s, not those of %s (%s)" % (what, rows, answered, sorted(expected),
                                                                        shown))
            return False
        return True

    def log_in_and_list(expected, what):
        """Logged in, the servers bar's Join page: the rows of expected."""
        session.log_in(PLAYER)
        rest()
        searches = searches_answered(service)
        click(at(SERVERS_BUTTON))
        click(at(JOIN_PAGE_BUTTON))
        rest()
        return shows(expected, what, searches)

    # 1. The three rows.
    if not log_in_and_list({"night", "raiders", "owls"}, "the first list"):
        return report(session)

    # 2. The filter table.
    for password, population, name, expected in FILTER_CASES:
        what = "password %d, population %d, name %r" % (password, population, name)
        choose(PASSWORD_COMBO, password)
        choose(POPULATION_COMBO, population)
        set_name(name)
        searches = searches_answered(service)
        click(at(REFRESH_BUTTON))
        shows(expected, what, searches)

    # 3. Details and radar: the plain minimap of "Night Owls" first, then
    # "Harbor Night" with its radar.
    choose(PASSWORD_COMBO, ANY)
    choose(POPULATION_COMBO, ANY)
    set_name("")
    searches = searches_answered(service)
    click(at(REFRESH_BUTTON))
    if not shows({"night", "raiders", "owls"}, "the list again", searches):
        return report(session)
    order = servers.answered_since_refresh(session.running.log())
    plates = {}
    for key in ("owls", "night"):
        port = servers.ports[key]
        asked = lambda: service.request(op="tracker_fake_pings", port=port)["pings"].count("174")  # noqa: E731
        before = asked()
        click(at(row_box(order.index(key))))
        until(lambda: asked() > before, "the selected %s was not asked for its details" % key)
        for _ in range(5):
            frame()
        rest()
        plates[key] = keep(frame(), session.out, "servers_details_" + key)
    if "JoinServer()" in session.running.log():
        failures.append("a click on a row joined its server")
    problem = match_golden(crop(plates["night"], DETAILS_AREA), GOLDEN_DETAILS, "the server's details and radar",
                           plates["night"])
    if problem:
        failures.append(problem)
    failures.extend(radar_problems(crop(plates["night"], MAP_DISPLAY), crop(plates["owls"], MAP_DISPLAY)))

    # 4. A favourite and a filter across a restart.
    click(at(ADD_FAVOURITE_BUTTON))
    choose(POPULATION_COMBO, NOT_FULL)
    rest()
    user = os.path.join(session.scratch.user_folder(), "vornhold")
    favourites = os.path.join(user, "favoriteservers2.qvh")
    if not until(lambda: os.path.exists(favourites), "no favourites file"):
        return report(session)
    # Another page hides the list, which keeps its filters.
    click(at(FAVOURITES_PAGE_BUTTON))
    rest()
    if not os.path.exists(os.path.join(user, "serverfilters.qvh")):
        failures.append("no filter file in %s: %s" % (user, os.listdir(user)))
    session.restart()
    if log_in_and_list({"night", "owls"}, "the list after the restart"):
        choose(POPULATION_COMBO, ANY)
        searches = searches_answered(service)
        click(at(REFRESH_BUTTON))
        shows({"night", "raiders", "owls"}, "the kept filter undone", searches)
    # The service finds the favourite by its name key (registered only now:
    # a search would list it as a fourth server).
    night = servers.full["night"]
    key = name_key(night["name"])
    service.request(op="tracker_server", server=key, full=night)
    click(at(FAVOURITES_PAGE_BUTTON))
    rest()
    if until(lambda: re.search(r"client %d sent 178 .*ids=%d" % (session.client, key), service.journal()),
             "the favourites page did not ask for the favourite by its name key %d" % key):
        # The answer gives the favourite its address; its ping is its row.
        until(lambda: "night" in servers.answered_since_refresh(session.running.log()),
              "the favourite found by its key was not pinged")
        for _ in range(3):
            frame()
        rest()
        shown = keep(frame(), session.out, "servers_favourites_after_restart")
        if drawn_rows(shown) != 1:
            failures.append("the favourites page shows %d rows, not the favourite's (%s)" % (drawn_rows(shown), shown))
    return report(session)


def report(session):
    for failure in session.failures:
        print("FAIL: " + failure)
    if session.failures:
        print("--- log (end) ---\n" + session.running.log()[-3000:])
        return 1
    print("the server list kept its rows, filters and favourite; pictures in " + session.out)
    return 0


if __name__ == "__main__":
    sys.exit(run_online(check))
