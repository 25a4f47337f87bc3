#!/usr/bin/env python3
"""Voice chat between processes over loopback: tvn hosts the harbor headless
("mmap harbor", its own player on team 1) and two tvn join it, the first on
team 1, the second on team 2. Each records a tone of its own in place of the
microphone ("voicetone") with voice activation on, and writes the voice it
is given to play to a file ("voicelog", 16-bit mono at 16000 Hz). Once every
player's team is known to both clients, the voice each process plays from
then on is measured: the host and its teammate hear each other's tone, the
player of the other team hears neither.

usage: check_voice.py <tvn> <data folder> <scratch folder>
"""
import math
import os
import re
import signal
import struct
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tvn_process import Scratch, debug_log  # noqa: E402

HOST_CONSOLE = "Time.FixedStep 4\nTime.Scale 4\n"
# Voice activation, full volumes, a low threshold (the tones are far above).
GAME_OPTIONS = (b"myAutoActivateVoipFlag 1\r\nmyMuteVOIPFlag 0\r\nmyVoipInVolume 10\r\nmyVoipOutVolume 10\r\n"
                b"myVoipThreshold 0.05\r\n")
RATE = 16000
TONES = {"host": 440.0, "mate": 700.0, "enemy": 1100.0}
TEAMS = {"host": 1, "mate": 1, "enemy": 2}
# Real seconds to wait for the teams, and to listen once they are known.
SETTLE_SECONDS = 120
LISTEN_SECONDS = 8
# After the views are loaded: time for the team orders, the host's answers
# and the voice server's regrouping.
REGROUP_SECONDS = 10
# A heard tone: at least this share of the played signal's energy is at its
# frequency; an unheard one stays below the second.
HEARD_SHARE = 0.2
UNHEARD_SHARE = 0.02
# At least this many seconds of played voice to judge what was heard.
HEARD_SECONDS = 2.0

FAILURES = []


def check(condition, what):
    if not condition:
        FAILURES.append(what)
    return condition


def size(path):
    return os.path.getsize(path) if os.path.exists(path) else 0


def samples_after(path, offset):
    with open(path, "rb") as stream:
        stream.seek(offset)
        data = stream.read()
    data = data[:len(data) // 2 * 2]
    return struct.unpack("<%dh" % (len(data) // 2), data)


def tone_share(samples, frequency):
    """The share of the samples' energy at frequency (Goertzel, in blocks of
    a tenth of a second, each block's power against its energy)."""
    block = RATE // 10
    coefficient = 2.0 * math.cos(2.0 * math.pi * frequency / RATE)
    tone = 0.0
    energy = 0.0
    for start in range(0, len(samples) - block + 1, block):
        s1 = s2 = 0.0
        for value in samples[start:start + block]:
            s0 = value + coefficient * s1 - s2
            s2, s1 = s1, s0
        power = s1 * s1 + s2 * s2 - coefficient * s1 * s2
        # A pure tone of amplitude A gives power (A * N / 2)^2 and energy
        # A^2 * N / 2: the share is power * 2 / (N * energy).
        tone += power * 2.0 / block
        energy += sum(value * value for value in samples[start:start + block])
    return tone / energy if energy > 0 else 0.0


class Player:
    def __init__(self, root, name):
        self.name = name
        self.scratch = Scratch(os.path.join(root, name))
        os.makedirs(self.scratch.user_folder())
        with open(os.path.join(self.scratch.user_folder(), "Game Options - Divizizar.txt"), "wb") as out:
            out.write(GAME_OPTIONS)
        # Short names, for readable command lines.
        self.voice = os.path.join(root, name[0] + ".raw")
        self.orders = os.path.join(root, name[0] + ".ord")
        self.output = open(os.path.join(root, name + "_output.txt"), "w")
        self.process = None

    def start(self, program, folder, arguments):
        tone = ["-voicetone", "%g" % TONES[self.name], "-voicelog", os.path.relpath(self.voice, folder)]
        self.process = subprocess.Popen([program, "-keepworkdir", "-multi", "-debug", "-headless", "-console"] + tone + arguments,
                                        cwd=folder, env=self.scratch.env(), stdout=self.output, stderr=subprocess.STDOUT)

    def stop(self):
        if self.process and self.process.poll() is None:
            self.process.send_signal(signal.SIGKILL)
        if self.process:
            self.process.wait()
        self.output.close()


def main():
    program, folder, root = sys.argv[1:4]
    os.makedirs(root, exist_ok=True)
    host = Player(root, "host")
    with open(os.path.join(host.scratch.user_folder(), "tvnautoexec.txt"), "w") as out:
        out.write(HOST_CONSOLE)
    clients = [Player(root, "mate"), Player(root, "enemy")]
    players = [host] + clients
    try:
        host.start(program, folder, ["-forceteam1", "-frames", "100000000", "-mmap", "harbor"])
        port = None
        deadline = time.monotonic() + 60
        while port is None and time.monotonic() < deadline and host.process.poll() is None:
            found = re.search(r"enabled reliable listening on port (\d+)", debug_log(host.scratch))
            port = found.group(1) if found else None
            time.sleep(0.1)
        if not check(port is not None, "the host does not listen"):
            return
        for index, client in enumerate(clients):
            with open(client.orders, "w") as out:
                out.write("team %d\n" % TEAMS[client.name])
            client.start(program, folder, ["-frames", "100000000", "-join", "127.0.0.1:" + port, "-joinname", "Voice%d" % index,
                                           "-joinorders", os.path.relpath(client.orders, folder)])
        # Both views are loaded, then their team orders go out and the
        # host's answers come back.
        settled = False
        deadline = time.monotonic() + SETTLE_SECONDS
        while not settled and time.monotonic() < deadline and all(p.process.poll() is None for p in players):
            time.sleep(0.5)
            settled = all("(Own) player created" in debug_log(c.scratch) for c in clients)
        if not check(settled, "the clients did not load the match in %d s" % SETTLE_SECONDS):
            return
        time.sleep(REGROUP_SECONDS)
        offsets = {p.name: size(p.voice) for p in players}
        time.sleep(LISTEN_SECONDS)
        check(all(p.process.poll() is None for p in players), "a process ended while the voices were measured")
    finally:
        for player in players:
            player.stop()
    # Every player talks: the host's client and each joined client (the
    # approval of every client names the voice server).
    check("Setting mode VOICE ACTIVATE" in debug_log(host.scratch), "host: the voice client did not start")
    for client in clients:
        check("PL_MultiPlayerJoinMode: voice chat with" in debug_log(client.scratch), "%s: the voice client did not start" % client.name)
    heard = {}
    for player in players:
        samples = samples_after(player.voice, offsets[player.name]) if os.path.exists(player.voice) else ()
        shares = {name: tone_share(samples, frequency) for name, frequency in TONES.items() if name != player.name}
        heard[player.name] = (len(samples) / RATE, shares)
        print("%s (team %d) played %.1f s of voice: %s" % (player.name, TEAMS[player.name], len(samples) / RATE,
              ", ".join("%s %.3f" % item for item in sorted(shares.items()))))
    for listener, speaker in (("host", "mate"), ("mate", "host")):
        seconds, shares = heard[listener]
        if check(seconds >= HEARD_SECONDS, "%s played only %.1f s of voice" % (listener, seconds)):
            check(shares[speaker] >= HEARD_SHARE, "%s did not hear its teammate %s (%.3f)" % (listener, speaker, shares[speaker]))
            check(shares["enemy"] < UNHEARD_SHARE, "%s heard the other team (%.3f)" % (listener, shares["enemy"]))
    seconds, shares = heard["enemy"]
    for speaker in ("host", "mate"):
        check(shares[speaker] < UNHEARD_SHARE, "the other team heard %s (%.3f)" % (speaker, shares[speaker]))


if __name__ == "__main__":
    main()
    for failure in FAILURES:
        print("FAIL: " + failure)
    sys.exit(1 if FAILURES else 0)
