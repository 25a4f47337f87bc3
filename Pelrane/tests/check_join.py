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

usage: check_join.py <tvn> <data folder> <scratch folder>
"""
import os
import re
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tvn_process import Scratch, make_data  # noqa: E402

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


def main():
    program, data, scratch_root = sys.argv[1:4]
    os.makedirs(scratch_root, exist_ok=True)
    folder = make_data(data, os.path.join(scratch_root, "data"))
    host_scratch = Scratch(os.path.join(scratch_root, "host"))
    client_scratch = Scratch(os.path.join(scratch_root, "client"))
    os.makedirs(host_scratch.user_folder())
    with open(os.path.join(host_scratch.user_folder(), "tvnautoexec.txt"), "w") as out:
        out.write(HOST_CONSOLE)
    orders = os.path.join(scratch_root, "orders.txt")
    with open(orders, "w") as out:
        out.write("team 2\npayload duneRifles\n")
    host_messages = os.path.join(scratch_root, "host_messages.txt")
    client_messages = os.path.join(scratch_root, "client_messages.txt")
    host_output = open(os.path.join(scratch_root, "host_output.txt"), "w")
    client_output = open(os.path.join(scratch_root, "client_output.txt"), "w")
    host = start(program, folder, host_scratch, ["-mmap", "harbor", "-messagelog", host_messages, "-frames", "100000000"], host_output)
    client = None
    try:
        port = None
        deadline = time.monotonic() + 60
        while port is None and time.monotonic() < deadline and host.poll() is None:
            found = re.search(r"enabled reliable listening on port (\d+)", debug_log(host_scratch))
            port = found.group(1) if found else None
            time.sleep(0.1)
        if not check(port is not None, "the host does not listen"):
            return
        client = start(program, folder, client_scratch, ["-join", "127.0.0.1:" + port, "-joinname", "Joiner", "-messagelog", client_messages,
                                                         "-joinorders", orders, "-frames", "100000000"], client_output)
        slot = None
        winner = None
        deadline = time.monotonic() + MATCH_SECONDS
        while time.monotonic() < deadline and host.poll() is None and client.poll() is None:
            time.sleep(0.5)
            if slot is None:
                found = re.search(r"received client id (\d+)", debug_log(client_scratch))
                slot = found.group(1) if found else None
                continue
            wins = [line for line in read_lines(host_messages) if line.startswith(slot + " 128 TeamWins")]
            if wins:
                winner = wins[0][len(slot) + 1:]
                # The client reads what is on its way.
                time.sleep(3)
                break
        check(slot is not None, "the client was not approved")
        check(winner is not None, "the match found no winner in %d s" % MATCH_SECONDS)
    finally:
        for process in (client, host):
            if process:
                stop(process)
        host_output.close()
        client_output.close()
    if FAILURES:
        return
    sent = [line[len(slot) + 1:] for line in read_lines(host_messages) if line.startswith(slot + " ")]
    parsed = [line for line in read_lines(client_messages) if int(line.split(" ")[0]) not in CLIENT_OBJECT_IDS]
    check(winner in parsed, "the client did not hear the winner (%s)" % winner)
    check(any(line.startswith("155 PlayerJoinedTeam %s 2 " % slot) for line in parsed), "the client's team join did not reach the host")
    host_log = debug_log(host_scratch)
    check("SpawnerSetPayload(): illegal client request" not in host_log, "the host refused the client's purchase")
    check(not any(line.startswith("78 SpawnerCantSetPayload") for line in parsed), "the host could not carry out the client's purchase")
    count = min(len(sent), len(parsed))
    check(count > 100, "only %d messages reached the client" % count)
    for index in range(count):
        if not check(comparable(sent[index]) == comparable(parsed[index]),
                     "message %d differs:\n  host:   %s\n  client: %s" % (index, sent[index], parsed[index])):
            break
    print("host sent %d messages for slot %s, the client parsed %d; winner: %s" % (len(sent), slot, len(parsed), winner))


if __name__ == "__main__":
    main()
    for failure in FAILURES:
        print("FAILED: " + failure)
    sys.exit(1 if FAILURES else 0)
