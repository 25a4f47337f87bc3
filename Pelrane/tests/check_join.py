#!/usr/bin/env python3
"""Two processes over loopback: tvn hosts the harbor headless with bots on
both sides ("mmap harbor", its clock sped up by the user's console file once
every client has loaded: "holdforclients") and
a second tvn joins it headless ("join 127.0.0.1:<port>"). The client follows
the match to its end by the rules: every message the host's player object
wrote for the client's slot is, in the same order and with the same values,
a message the client's server proxy parsed (both "messagelog" files; the
unit frames' angles and packed positions travel rounded, so a frame is
compared by its header), and the client heard the winner the host named. The client's orders file ("joinorders")
joins team 2 and buys a rifle squad: the host's game carries both out (the
team join comes back as PlayerJoinedTeam, the purchase is not refused).

With "--teams 1,2" the clients join those teams in turn; each then learns
of an enemy unit only inside its team's sight or with the event that named
it, and gets unit-frame batches no faster than the rate the host announced.
With "--move" each client's orders also drop its squad in its team's
deployment area and move it: the host's unit frames show the squad at the
point it was sent to. With "--play" (and "--move") each client's orders
also give the rest of a player's orders before that move: chat to all, the
team and one player, a map signal, a rally point, fire behaviours, stop and
stop attacking, a queued move and its clearing, follow, a squad move, a
patrol, formation moves, an attack of the ground,
its team's tactical aid, resupply and its cancelling, a gift of tactical aid
points, the ready check and a vote (the first client; the others first wait
for it and cast their ballot, which reaches every client: the first client's vote, and its orders after it, are released
once the host says every client has loaded); after the move, once an enemy shows, the squads attack what they
see once they have arrived (a queued order). The host's frames must then show the squad at the point at some time
(not at the end), and each client's chat must come back from the host. With "--replays" the first client leaves once the
host announces the match's end and keeps its replay ("quickreplay"), the
others follow the host's map cycle into the next match (a second game start,
the view loaded again); with "--replays all" every client leaves and keeps
its replay. The replays' sizes are printed. With "--host-leaves" the host
leaves after the match too ("exitaftermatch") and every process must end by
itself with status 0 (a process that is killed writes nothing at its exit,
such as an instrumented build's counts). "--seconds N" gives the match N
seconds of real time instead of MATCH_SECONDS (a slower build); "--size WxH"
has every process draw its headless frames at W x H (the user's options).

usage: check_join.py <tvn> <data folder> <scratch folder> [clients] [--teams T,T...] [--move] [--play] [--replays [all]]
                     [--host-leaves] [--seconds N] [--size WxH]
"""
import glob
import math
import os
import re
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tvn_process import Scratch, debug_log  # noqa: E402

# The host's clock: 4 steps a second of game time, 10 times real time once
# every client has loaded into the match (real time until then).
HOST_CONSOLE = "Time.FixedStep 4\nTime.Scale 10\n"
# The longest the match may take, in seconds of real time (with the client
# on team 2 the host's bots end it in about two minutes).
MATCH_SECONDS = 300
# Frame messages: their angles and packed positions are rounded on the wire.
FRAME_IDS = {5, 7, 8, 9, 10}
# Written by the host's client object, not its player object.
CLIENT_OBJECT_IDS = {181, 182, 183}
# Where each team's squad is dropped and sent (x, z): inside the team's
# deployment area of the harbor, and a walk away from it.
DROP_POINTS = {1: (100.0, 150.0), 2: (450.0, 200.0)}
MOVE_POINTS = {1: (150.0, 230.0), 2: (440.0, 110.0)}
# What each team's client buys: the first team a squad of four (a
# sergeant, two riflemen and engineers with their abilities), so that the
# squad orders (stop, follow) reach its members; the second a rifleman.
PAYLOADS = {1: "pierSquad", 2: "duneRifles"}
# Each team's tactical aid (the cheapest of the team's catalogue).
SUPPORT = {1: "harborSmoke", 2: "duneGas"}
# The vote the first client of "--play" starts: chat from the spectators
# (harmless either way).
PLAY_VOTE = "vote 16 0 0"
# The others' ballot in it, once the host has announced it (the host ignores
# a ballot while no vote runs).
PLAY_BALLOT = ["wait ballot", "ballot no"]
# A squad's members stand around the point they were sent to.
ARRIVAL_RADIUS = 30.0
# Unit-frame batches: the rate the approval announces (a batch each 0.3 s).
ANNOUNCED_RATE = 10.0 / 3.0

FAILURES = []


def check(condition, what):
    if not condition:
        FAILURES.append(what)
    return condition


def read_lines(path):
    if not os.path.exists(path):
        return []
    with open(path, errors="replace") as stream:
        return stream.read().splitlines()


def start(program, folder, scratch, arguments, output, size=None):
    if size:
        os.makedirs(scratch.user_folder(), exist_ok=True)
        with open(os.path.join(scratch.user_folder(), "Game Options - Divizizar.txt"), "w", newline="") as out:
            out.write("myGraphicsCardId 0:65541\r\nmyWidth %d\r\nmyHeight %d\r\nmyFullscreenFlag 0\r\n" % tuple(size))
    return subprocess.Popen([program, "-keepworkdir", "-multi", "-debug", "-headless", "-console"] + arguments, cwd=folder,
                            env=scratch.env(), stdout=output, stderr=subprocess.STDOUT)


def stop(process):
    if process.poll() is None:
        process.send_signal(signal.SIGKILL)
    process.wait()


def winner_text(line):
    """The winner of a TeamWins line ("128 TeamWins <team> <reason>")."""
    fields = (line or "").split(" ")
    if len(fields) >= 3 and fields[1] == "TeamWins":
        return "team %s" % fields[2]
    return line or "none"


def comparable(line):
    """A message as both sides can compare it: frames by their id and unit."""
    fields = line.split(" ")
    if int(fields[0]) in FRAME_IDS:
        return " ".join(fields[:3])
    return line


class Client:
    """One joining tvn: its scratch folder, message file, output and slot."""

    def __init__(self, scratch_root, index, team, leaves):
        self.name = "client%d" % index if index else "client"
        self.scratch = Scratch(os.path.join(scratch_root, self.name))
        self.messages = os.path.join(scratch_root, self.name + "_messages.txt")
        self.orders = os.path.join(scratch_root, self.name + "_orders.txt")
        self.output = open(os.path.join(scratch_root, self.name + "_output.txt"), "w")
        self.team = team
        self.leaves = leaves
        self.process = None
        self.slot = None
        self.pending = []

    def chat_text(self):
        return "%s on team %d" % (self.name, self.team)

    def write_orders(self, move, play=False, first=False):
        # The first client's vote must reach every client in the match:
        # its orders wait ("wait orders") until the host says all have
        # loaded, and the rest follow then (release_orders).
        self.pending = []
        lines = ["team %d" % self.team]
        if move:
            lines.append("role ROLE_INFANTRY")
        lines.append("payload %s" % (PAYLOADS[self.team] if move else "duneRifles"))
        if move:
            drop, target = DROP_POINTS[self.team], MOVE_POINTS[self.team]
            lines += ["drop %.1f %.1f" % drop, "wait units"]
            rest = []
            if play:
                points = "%.1f %.1f" % target
                # The others answer the first client's vote before the rest
                # of their orders, which it comes after.
                lines += ([] if first else PLAY_BALLOT) + [
                    "chat " + self.chat_text(), "teamchat team %d holds" % self.team, "whisper 0 hello from " + self.name,
                    "signal " + points, "rally " + points, "fire 1", "fire 0", "stop", "stopattack", "queue " + points,
                    "clear", "follow", "squadmove " + points,
                    "patrol %.1f %.1f %s" % (drop + (points,)), "formation line " + points, "formation block %s each" % points,
                    "formation circle " + points, "attack " + points, "support %s %s" % (SUPPORT[self.team], points),
                    "resupply", "cancelresupply", "giveta 0 1", "ready"]
                if first:
                    lines.append("wait orders")
                    rest = [PLAY_VOTE]
            rest.append("move own %.1f %.1f" % target)
            if play:
                rest += ["wait enemy", "attack enemies queued"]
            if first and play:
                self.pending = rest
            else:
                lines += rest
        with open(self.orders, "w") as out:
            out.write("".join(line + "\n" for line in lines))

    def release_orders(self):
        """The orders held back until every client is in the match."""
        if self.pending:
            with open(self.orders, "a") as out:
                out.write("".join(line + "\n" for line in self.pending))
            self.pending = []

    def replays(self):
        return sorted(glob.glob(os.path.join(self.scratch.root, "**", "*.tvndemo"), recursive=True))


def parse_arguments(argv):
    program, data, scratch_root = argv[1:4]
    rest = argv[4:]
    options = {"count": 1, "teams": None, "move": False, "play": False, "replays": None, "host_leaves": False,
               "seconds": MATCH_SECONDS, "size": None}
    i = 0
    while i < len(rest):
        if rest[i] == "--teams":
            options["teams"] = [int(team) for team in rest[i + 1].split(",")]
            i += 2
        elif rest[i] == "--move":
            options["move"] = True
            i += 1
        elif rest[i] == "--play":
            options["play"] = True
            i += 1
        elif rest[i] == "--host-leaves":
            options["host_leaves"] = True
            i += 1
        elif rest[i] == "--seconds":
            options["seconds"] = int(rest[i + 1])
            i += 2
        elif rest[i] == "--size":
            options["size"] = [int(side) for side in rest[i + 1].split("x")]
            i += 2
        elif rest[i] == "--replays":
            options["replays"] = "first"
            if i + 1 < len(rest) and rest[i + 1] == "all":
                options["replays"] = "all"
                i += 1
            i += 1
        else:
            options["count"] = int(rest[i])
            i += 1
    return program, data, scratch_root, options


def bits_of(hex_text):
    """The unit ids whose bits are set in a mask written as hex bytes."""
    units = set()
    for index in range(0, len(hex_text), 2):
        byte = int(hex_text[index:index + 2], 16)
        for bit in range(8):
            if byte & (1 << bit):
                units.add(index // 2 * 8 + bit)
    return units


def check_sight(client, parsed):
    """Every enemy unit reached the client only inside its team's sight or
    with the event that named it. The host writes a unit's creation before
    the mask that shows it (the mask that follows), or, inside a frame batch,
    right before the unit's first frame: the host holds each new mask at once
    but sends one at most once a second, and writes frames only for units
    inside the mask it holds, which may not have reached the client yet. A
    mask sent before the creation does not count: its bit belongs to an
    earlier unit with that id."""
    enemies = 0
    for index, line in enumerate(parsed):
        fields = line.split(" ")
        if fields[0] != "2" or len(fields) < 6:
            continue
        team, unit = int(fields[4]), int(fields[5])
        if team == client.team:
            continue
        enemies += 1
        named = any(unit_field == str(unit) for later in parsed[index + 1:index + 3] for unit_field in later.split(" ")[2:])
        following = next((later for later in parsed[index + 1:] if later.startswith("3 ")), None)
        shown = following is not None and len(following.split(" ")) > 2 and unit in bits_of(following.split(" ")[2])
        framed = in_frame_batch(parsed, index) and is_full_frame_of(parsed[index + 1] if index + 1 < len(parsed) else "", unit)
        if not check(named or shown or framed, "%s: enemy unit %d created unseen" % (client.name, unit)):
            return
    print("%s: %d enemy units created, each inside its team's sight or named by an event" % (client.name, enemies))


def in_frame_batch(parsed, index):
    """Whether the message at index follows a batch's StartUnitFrames with
    only frames and unit creations between."""
    for back in range(index - 1, -1, -1):
        kind = int(parsed[back].split(" ")[0])
        if kind == 4:
            return True
        if kind not in FRAME_IDS | {2, 6}:
            return False
    return False


def is_full_frame_of(line, unit):
    """Whether the line is a full unit frame (its header's bits 0 to 8 name
    the unit)."""
    fields = line.split(" ")
    return len(fields) > 2 and fields[0] == "5" and int(fields[2]) & 0x1ff == unit


def check_frame_rate(client, parsed, game_seconds):
    """Frame batches no faster than the announced rate while the client was
    in the match, and steadily: at least 40 % of it (the gate opens on the
    step after it, a batch each second step of 0.25 s at most, and the
    client's view loads while the match runs)."""
    batches = sum(1 for line in parsed if line.startswith("4 StartUnitFrames"))
    check(batches <= game_seconds * ANNOUNCED_RATE + 1,
          "%s: %d frame batches in %.1f s of game time (announced %.2f a second)" % (client.name, batches, game_seconds, ANNOUNCED_RATE))
    check(batches >= game_seconds * ANNOUNCED_RATE * 0.4,
          "%s: only %d frame batches in %.1f s of game time" % (client.name, batches, game_seconds))
    print("%s: %d unit-frame batches in %.1f s of game time (%.2f a second; announced %.2f)" % (
        client.name, batches, game_seconds, batches / max(game_seconds, 0.001), ANNOUNCED_RATE))


def check_move(client, sent, anytime=False):
    """The squad the client dropped stands at the point it sent it to, in
    the host's own frames (with anytime: in some frame, the closest each
    unit came). A unit the host destroyed before it arrived shows the move
    by having come closer to the point than where it was made."""
    own = set()
    last = {}
    closest = {}
    start = {}
    destroyed = set()
    target = MOVE_POINTS[client.team]

    def distance_of(position):
        return math.hypot(position[0] - target[0], position[2] - target[1])

    for line in sent:
        fields = line.split(" ")
        if fields[0] == "2" and len(fields) > 7 and fields[3] == client.slot:
            unit = int(fields[5])
            own.add(unit)
            last[unit] = [float(value) for value in fields[7].split(",")]
            start[unit] = distance_of(last[unit])
        elif fields[0] in ("5", "7", "8") and len(fields) > 3:
            unit = int(fields[2]) & 0x1ff
            if unit in own:
                last[unit] = [float(value) for value in fields[3].split(",")]
                distance = distance_of(last[unit])
                closest[unit] = min(closest.get(unit, distance), distance)
        elif fields[0] == "52" and len(fields) > 2 and int(fields[2]) in own:
            destroyed.add(int(fields[2]))
    if not check(own, "%s: the host made no unit of the client's own (the drop did not happen)" % client.name):
        return
    distances = {unit: closest.get(unit, distance_of(last[unit])) if anytime else distance_of(last[unit]) for unit in own}
    arrived = [unit for unit, distance in distances.items() if distance <= ARRIVAL_RADIUS]
    # Closer by more than a metre: the unit was on its way.
    on_way = [unit for unit in destroyed if unit not in arrived and unit in closest and closest[unit] < start[unit] - 1.0]
    check(arrived or on_way, "%s: none of its units %s reached %s (closest %.1f m)" % (
        client.name, sorted(own), target, min(distances.values()) if distances else -1))
    print("%s: %d units dropped; %d stand within %.0f m of %s in the host's frames; %d destroyed on the way" % (
        client.name, len(own), len(arrived), ARRIVAL_RADIUS, target, len(on_way)))


def main():
    program, data, scratch_root, options = parse_arguments(sys.argv)
    count = options["count"]
    os.makedirs(scratch_root, exist_ok=True)
    folder = data
    host_scratch = Scratch(os.path.join(scratch_root, "host"))
    os.makedirs(host_scratch.user_folder())
    with open(os.path.join(host_scratch.user_folder(), "tvnautoexec.txt"), "w") as out:
        out.write(HOST_CONSOLE)
    host_messages = os.path.join(scratch_root, "host_messages.txt")
    host_output = open(os.path.join(scratch_root, "host_output.txt"), "w")
    host_leaves = options["host_leaves"]
    seconds = options["seconds"]
    # The match runs at real time until every client has loaded into it:
    # however slowly they load, the clients play it before the bots end it.
    host = start(program, folder, host_scratch, (["-exitaftermatch"] if host_leaves else []) + [
        "-mmap", "harbor", "-messagelog", host_messages, "-frames", "100000000", "-holdforclients", str(count)],
        host_output, options["size"])
    teams = options["teams"] or [2]
    replays = options["replays"]
    clients = [Client(scratch_root, index, teams[index % len(teams)], replays == "all" or (replays == "first" and index == 0))
               for index in range(count)]
    followers = [client for client in clients if not client.leaves] if replays else []
    winner = None
    try:
        port = None
        # A slower build loads the harbor more slowly too.
        deadline = time.monotonic() + 60 * max(1, seconds // MATCH_SECONDS)
        refused = False
        while port is None and not refused and time.monotonic() < deadline and host.poll() is None:
            log = debug_log(host_scratch)
            found = re.search(r"enabled reliable listening on port (\d+)", log)
            port = found.group(1) if found else None
            # The host takes the first free port from its base port up; when
            # every one is taken it says so and stops.
            refused = "unable to bind server reliable port" in log
            time.sleep(0.1)
        if refused:
            check(False, "the host found every game port taken (another host runs? see %s)" % scratch_root)
            return
        if not check(port is not None, "the host does not listen (status %s)" % host.poll()):
            return
        print("host: listening on port %s" % port)
        for index, client in enumerate(clients):
            client.write_orders(options["move"], options["play"], index == 0)
            # A joined client plays on the host's clock: the producer's time
            # scale is refused. Its producer's statistics table, shown on
            # its screen, is logged at the match's end.
            os.makedirs(client.scratch.user_folder(), exist_ok=True)
            with open(os.path.join(client.scratch.user_folder(), "tvnautoexec.txt"), "w") as out:
                out.write("Producer.TimeScale 2\nProducer.LocalStats 1\n")
            # The files are named relative to the data folder, the switches
            # without values go first.
            extra = ["-exitaftermatch", "-quickreplay"] if client.leaves else []
            client.process = start(program, folder, client.scratch, extra + [
                "-frames", "100000000", "-join", "127.0.0.1:" + port, "-joinname", "Joiner%d" % index,
                "-messagelog", os.path.relpath(client.messages, folder), "-joinorders", os.path.relpath(client.orders, folder)],
                client.output, options["size"])
        def find_slots():
            for client in clients:
                if client.slot is None:
                    found = re.search(r"received client id (\d+)", debug_log(client.scratch))
                    client.slot = found.group(1) if found else None

        def find_winner():
            wins = [line for line in read_lines(host_messages) if line.startswith(clients[0].slot + " 128 TeamWins")]
            return wins[0][len(clients[0].slot) + 1:] if wins else None

        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline and (host_leaves or host.poll() is None) \
                and all(c.leaves or c.process.poll() is None for c in clients):
            time.sleep(0.5)
            if host_leaves and host.poll() not in (None, 0):
                break
            if host_leaves and host.poll() is not None and all(client.process.poll() is not None for client in clients):
                break
            # A host that leaves after the match closes the clients'
            # connections once it has named the winner.
            host_gone = host_leaves and (winner is not None or host.poll() is not None)
            if not host_gone and any("myServerFactory.Receive() failed" in debug_log(client.scratch) for client in clients):
                check(False, "a client lost its connection")
                break
            # Every client has loaded into the match (the host's hold is
            # over): the first client's vote reaches them all.
            if clients[0].pending and "clients have loaded: the match runs" in debug_log(host_scratch):
                clients[0].release_orders()
            find_slots()
            if any(client.slot is None for client in clients):
                continue
            if winner is None:
                winner = find_winner()
                if winner is None:
                    continue
            # The leaving clients end by themselves; the others follow the
            # host into its next match.
            leavers_done = all(client.process.poll() is not None for client in clients if client.leaves)
            followed = all(debug_log(client.scratch).count("(Own) player created") >= 2 for client in followers)
            # Every client has read the winner.
            heard = all(winner in read_lines(client.messages) for client in clients)
            if leavers_done and followed and heard and (not host_leaves or host.poll() is not None):
                break
        # Every program may have ended between two looks (a fast match):
        # what they wrote is read once more.
        find_slots()
        if winner is None and clients[0].slot is not None:
            winner = find_winner()
        check(all(client.slot is not None for client in clients), "a client was not approved")
        check(winner is not None, "the match found no winner in %d s" % seconds)
        if host_leaves:
            check(host.poll() == 0, "the host did not leave after the match (status %s)" % host.poll())
        for client in clients:
            if client.leaves:
                check(client.process.poll() == 0, "%s did not leave after the match (status %s)" % (client.name, client.process.poll()))
        for client in followers:
            check(debug_log(client.scratch).count("(Own) player created") >= 2, "%s did not load the host's next match" % client.name)
    finally:
        for client in clients:
            if client.process:
                stop(client.process)
            client.output.close()
        stop(host)
        host_output.close()
    if FAILURES:
        return
    host_log = debug_log(host_scratch)
    check("SpawnerSetPayload(): illegal client request" not in host_log, "the host refused a client's purchase")
    check("a ballot without a running vote ignored" not in host_log, "a client's ballot came before its vote")
    ended = re.search(r"the match ended after ([0-9.]+) s of game time", host_log)
    for client in clients:
        client_log = debug_log(client.scratch)
        check("live game in progress - time scale changes are not allowed" in client_log,
              "%s's log lacks the producer's refused time scale" % client.name)
        # No game runs on a joined client: four of the twelve lines lack
        # data and the broadcast leaves them out. (A client that leaves as
        # the host announces the end never reaches its end layout.)
        tables = re.findall(r"Producer statistics: (\d+) lines, (\d+) of them on the broadcast", client_log)
        check((client.leaves or tables) and all(table == ("12", "8") for table in tables),
              "%s's producer statistics at the match's end: %r, not 12 lines with 8 on the broadcast" % (client.name, tables))
    for client in clients:
        slot = client.slot
        sent = [line[len(slot) + 1:] for line in read_lines(host_messages) if line.startswith(slot + " ")]
        parsed = [line for line in read_lines(client.messages) if int(line.split(" ")[0]) not in CLIENT_OBJECT_IDS]
        heard = [line for line in parsed if line.startswith("128 TeamWins")]
        check(winner in parsed, "%s did not hear the winner (%s)" % (client.name, winner))
        check(any(line.startswith("155 PlayerJoinedTeam %s %d " % (slot, client.team)) for line in parsed), "%s's team join did not reach the host" % client.name)
        check(not any(line.startswith("78 SpawnerCantSetPayload") for line in parsed), "the host could not carry out %s's purchase" % client.name)
        common = min(len(sent), len(parsed))
        check(common > 100, "only %d messages reached %s" % (common, client.name))
        for index in range(common):
            if not check(comparable(sent[index]) == comparable(parsed[index]),
                         "%s: message %d differs:\n  host:   %s\n  client: %s" % (client.name, index, sent[index], parsed[index])):
                break
        print("%s (slot %s, team %d): the host sent %d messages, the client parsed %d; winner: %s" % (
            client.name, slot, client.team, len(sent), len(parsed), winner_text(heard[0] if heard else None)))
        if options["teams"]:
            check_sight(client, parsed)
            first_match = parsed[:next((i for i, line in enumerate(parsed) if line.startswith("128 TeamWins")), len(parsed))]
            entered = re.search(r"the player of slot %s enters the match at ([0-9.]+) s of game time" % slot, host_log)
            if check(ended is not None and entered is not None, "the host did not log the match's game times"):
                check_frame_rate(client, first_match, float(ended.group(1)) - float(entered.group(1)))
        if options["move"]:
            check_move(client, sent, options["play"])
        if options["play"]:
            # The host relays a player's chat to everyone, the sender too
            # (a client that joins later does not hear what was said before).
            check(("20 PlayerReceiveChat %s \"%s\" 0" % (slot, client.chat_text())) in parsed,
                  "%s's chat did not come back from the host" % client.name)
            # Every ballot of the vote reaches everyone.
            for voter in clients[1:]:
                check(any(line.startswith("161 Vote %s " % voter.slot) for line in parsed),
                      "%s did not hear %s's ballot" % (client.name, voter.name))
        if client.leaves:
            files = client.replays()
            if check(files, "%s wrote no replay" % client.name):
                for path in files:
                    print("%s: replay %s (%d bytes)" % (client.name, path, os.path.getsize(path)))
    print("host: winner %s" % winner_text(winner))


if __name__ == "__main__":
    main()
    for failure in FAILURES:
        print("FAILED: " + failure)
    sys.exit(1 if FAILURES else 0)
