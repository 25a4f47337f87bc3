#!/usr/bin/env python3
"""Two processes over loopback: tvn hosts the harbor headless with bots on
both sides ("mmap harbor", its clock sped up by the user's console file) and
a second tvn joins it headless ("join 127.0.0.1:<port>"). The client follows
the match to its end by the rules: every message the host's player object
wrote for the client's slot is, in the same order and with the same values,
a message the client's server proxy parsed (both "messagelog" files; the
unit frames' angles and packed positions travel rounded, so a frame is
compared by its header), and the client heard the winner the host named. The client's orders file ("joinorders")
joins team 2 and buys a rifle squad: the host's game carries both out (the
team join comes back as PlayerJoinedTeam, the purchase is not refused).

usage: check_join.py <tvn> <data folder> <scratch folder> [clients]
"""
import os
import re
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tvn_process import Scratch  # noqa: E402

# The host's clock: 4 steps a second of game time, 40 times real time.
HOST_CONSOLE = "Time.FixedStep 4\nTime.Scale 40\n"
# The longest the match may take, in seconds of real time (with the client
# on team 2 the host's bots end it in about two minutes).
MATCH_SECONDS = 300
# Frame messages: their angles and packed positions are rounded on the wire.
FRAME_IDS = {5, 7, 8, 9, 10}
# Written by the host's client object, not its player object.
CLIENT_OBJECT_IDS = {181, 182, 183}

FAILURES = []


def check(condition, what):
    if not condition:
        FAILURES.append(what)
    return condition


def debug_log(scratch):
    path = os.path.join(scratch.user_folder(), "Debug", "tvn_vm_debug.txt")
    if not os.path.exists(path):
        return ""
    with open(path, errors="replace") as log:
        return log.read()


def read_lines(path):
    if not os.path.exists(path):
        return []
    with open(path, errors="replace") as stream:
        return stream.read().splitlines()


def start(program, folder, scratch, arguments, output):
    return subprocess.Popen([program, "-keepworkdir", "-multi", "-debug", "-headless", "-console"] + arguments, cwd=folder,
                            env=scratch.env(), stdout=output, stderr=subprocess.STDOUT)


def stop(process):
    if process.poll() is None:
        process.send_signal(signal.SIGKILL)
    process.wait()


def comparable(line):
    """A message as both sides can compare it: frames by their id and unit."""
    fields = line.split(" ")
    if int(fields[0]) in FRAME_IDS:
        return " ".join(fields[:3])
    return line


class Client:
    """One joining tvn: its scratch folder, message file, output and slot."""

    def __init__(self, scratch_root, index):
        self.name = "client%d" % index if index else "client"
        self.scratch = Scratch(os.path.join(scratch_root, self.name))
        self.messages = os.path.join(scratch_root, self.name + "_messages.txt")
        self.output = open(os.path.join(scratch_root, self.name + "_output.txt"), "w")
        self.process = None
        self.slot = None


def main():
    program, data, scratch_root = sys.argv[1:4]
    count = int(sys.argv[4]) if len(sys.argv) > 4 else 1
    os.makedirs(scratch_root, exist_ok=True)
    folder = data
    host_scratch = Scratch(os.path.join(scratch_root, "host"))
    os.makedirs(host_scratch.user_folder())
    with open(os.path.join(host_scratch.user_folder(), "tvnautoexec.txt"), "w") as out:
        out.write(HOST_CONSOLE)
    orders = os.path.join(scratch_root, "orders.txt")
    with open(orders, "w") as out:
        out.write("team 2\npayload duneRifles\n")
    host_messages = os.path.join(scratch_root, "host_messages.txt")
    host_output = open(os.path.join(scratch_root, "host_output.txt"), "w")
    host = start(program, folder, host_scratch, ["-mmap", "harbor", "-messagelog", host_messages, "-frames", "100000000"], host_output)
    clients = [Client(scratch_root, index) for index in range(count)]
    winner = None
    try:
        port = None
        deadline = time.monotonic() + 60
        while port is None and time.monotonic() < deadline and host.poll() is None:
            found = re.search(r"enabled reliable listening on port (\d+)", debug_log(host_scratch))
            port = found.group(1) if found else None
            time.sleep(0.1)
        if not check(port is not None, "the host does not listen"):
            return
        for index, client in enumerate(clients):
            client.process = start(program, folder, client.scratch, ["-join", "127.0.0.1:" + port, "-joinname", "Joiner%d" % index,
                                                                     "-messagelog", client.messages, "-joinorders", orders,
                                                                     "-frames", "100000000"], client.output)
        deadline = time.monotonic() + MATCH_SECONDS
        while time.monotonic() < deadline and host.poll() is None and all(c.process.poll() is None for c in clients):
            time.sleep(0.5)
            if any("myServerFactory.Receive() failed" in debug_log(client.scratch) for client in clients):
                check(False, "a client lost its connection")
                break
            for client in clients:
                if client.slot is None:
                    found = re.search(r"received client id (\d+)", debug_log(client.scratch))
                    client.slot = found.group(1) if found else None
            if any(client.slot is None for client in clients):
                continue
            wins = [line for line in read_lines(host_messages) if line.startswith(clients[0].slot + " 128 TeamWins")]
            if wins:
                winner = wins[0][len(clients[0].slot) + 1:]
                # The clients read what is on their way.
                time.sleep(3)
                break
        check(all(client.slot is not None for client in clients), "a client was not approved")
        check(winner is not None, "the match found no winner in %d s" % MATCH_SECONDS)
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
    for client in clients:
        slot = client.slot
        sent = [line[len(slot) + 1:] for line in read_lines(host_messages) if line.startswith(slot + " ")]
        parsed = [line for line in read_lines(client.messages) if int(line.split(" ")[0]) not in CLIENT_OBJECT_IDS]
        heard = [line for line in parsed if line.startswith("128 TeamWins")]
        check(winner in parsed, "%s did not hear the winner (%s)" % (client.name, winner))
        check(any(line.startswith("155 PlayerJoinedTeam %s 2 " % slot) for line in parsed), "%s's team join did not reach the host" % client.name)
        check(not any(line.startswith("78 SpawnerCantSetPayload") for line in parsed), "the host could not carry out %s's purchase" % client.name)
        common = min(len(sent), len(parsed))
        check(common > 100, "only %d messages reached %s" % (common, client.name))
        for index in range(common):
            if not check(comparable(sent[index]) == comparable(parsed[index]),
                         "%s: message %d differs:\n  host:   %s\n  client: %s" % (client.name, index, sent[index], parsed[index])):
                break
        print("%s (slot %s): the host sent %d messages, the client parsed %d; winner: %s" % (client.name, slot, len(sent), len(parsed),
                                                                                             heard[0] if heard else "none"))
    print("host: winner %s" % winner)


if __name__ == "__main__":
    main()
    for failure in FAILURES:
        print("FAILED: " + failure)
    sys.exit(1 if FAILURES else 0)
