#!/usr/bin/env python3
"""Finding and joining a LAN game in the program's window, driven through
the X server only (XTest under Xvfb). A second program hosts the harbor
headless and announces it on loopback to the browser's port (the test
switches "lanannounce" of the host and "lanport" of the browser). In the
window: Multiplayer, Local network; the host is listed within two seconds
(the browser logs each new host); it leaves the list about ten seconds
after its last announcement once the host is stopped; a host started again
is listed again, and a double click on its row joins it: the joined harbor
match starts in the window on the side choice of a player without a team,
which waits for a click on a team; the choice reaches the host and its
answer closes the screen. The second host is a match-mode server
("-matchmode", no bots, a start delay of 2.5 s in the run's data): the team
joined, its ready check opens; the ready button reaches the host
(PlayerSetMatchReady in its log) and closes the check; the start counts
down 3, 2, 1; then the role choice lists the demo's roles, a click on the
first reaches the host (PlayerSetRole) and the combat screen opens. The
change-team key then brings the side choice again, whose spectate buttons
each reach the host as SpectatorJoinTeam: the first team, everybody (0)
and the second team. Each step's frame is the program's own capture, kept
as PNG in the output folder.

Every wait is for a frame or a log line, bounded.

usage: check_window_lan_join.py <tvn> <data folder> <scratch folder> [<output folder>]
Skipped (exit 0 with a note) without Xvfb.
"""
import os
import shutil
import signal
import socket
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "launcher", "tests"))
from check_window import start_xvfb  # noqa: E402
from check_window_lan import (MAIN_MULTIPLAYER, MENU_LOCAL_NETWORK, SCREEN, START_LIMIT, Program, at,  # noqa: E402
                              close_and_check, keep, open_main_menu, prepare)
from tvn_process import Scratch  # noqa: E402

# The games list (data/gui/frontend.zadiv): its first row lies below the
# title bar (24 units); rows are 26 units high.
GAMES_ROW_0 = (300, 84 + 24 + 4, 700, 26)
HOST_NAME = "Harbor host"
# The side choice ("SelectTeam", data/gui/ingameslim.zadiv): its first
# team's button.
SELECT_TEAM_1 = (212, 172, 260, 48)
# The ready check's button ("MatchMode_Ready") and the first role's slot
# ("SelectRole").
READY_BUTTON = (412, 350, 200, 48)
FIRST_ROLE = (212, 96, 600, 42)
# The side choice's spectate buttons: the first team, the second, all.
SPECTATE_BUTTONS = {1: (212, 404, 260, 32), 2: (552, 404, 260, 32), 0: (392, 444, 240, 32)}
# X keysym of the period (CHANGE_FACTION of the demo's default bindings).
KEY_PERIOD = 0x2E
# The demo's roles (data/playerroles.zadiv).
DEMO_ROLES = 4
# The match-mode host's start delay (seconds).
START_DELAY = 2.5
# A host is listed within this many seconds of the browser opening.
APPEAR_LIMIT = 2.0
# A silent host leaves the list ten seconds after its last announcement;
# the host announces once a second.
SILENCE = 10.0


def free_udp_port():
    probe = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    probe.bind(("127.0.0.1", 0))
    port = probe.getsockname()[1]
    probe.close()
    return port


def start_host(program, folder, scratch_root, port, output_path, password=None, extra=()):
    scratch = Scratch(scratch_root)
    os.makedirs(scratch.user_folder(), exist_ok=True)
    with open(output_path, "wb") as output:
        return subprocess.Popen(
            [os.path.abspath(program), "-keepworkdir", "-multi", "-debug", "-headless", "-console", "-mmap", "harbor",
             "-server", HOST_NAME, "-lanannounce", "127.0.0.1:%d" % port, "-frames", "100000000"]
            + (["-serverpassword", password] if password else []) + list(extra),
            cwd=folder, env=scratch.env(), stdout=output, stderr=subprocess.STDOUT), scratch


def host_log(host_scratch):
    """The host's debug log ("" before it is written)."""
    path = os.path.join(host_scratch.user_folder(), "Debug", "tvn_vm_debug.txt")
    return open(path, "rb").read().decode("latin-1") if os.path.exists(path) else ""


def frames_until(running, pointer, done, seconds):
    """Frames of the window until done() holds (bounded); whether it does."""
    end = time.monotonic() + seconds
    while time.monotonic() < end and not done():
        running.frame(pointer)
    return done()


def wait_host_log(running, pointer, host_scratch, text, seconds):
    """Frames of the window until the host's log holds text (bounded)."""
    return frames_until(running, pointer, lambda: text in host_log(host_scratch), seconds)


def shorten_start_delay(folder, seconds):
    """The run's data (links to the demo's) with the game data's start delay
    set: its directory becomes a file of its own."""
    path = os.path.join(folder, "directory.zadiv")
    text = open(os.path.realpath(path), "rb").read().decode("latin-1")
    root = "GameData TvnData\n{\n"
    assert root in text, "the game data's root is missing"
    text = text.replace(root, root + "\tmyMatchStartDelayTime %.1f\n" % seconds, 1)
    os.remove(path)
    with open(path, "wb") as changed:
        changed.write(text.encode("latin-1"))


def wait_for_host_match(host, host_scratch):
    """Waits until the host's match runs (and announces); fails the check
    when it does not start."""
    host_log = os.path.join(host_scratch.user_folder(), "Debug", "tvn_vm_debug.txt")

    def announces():
        return os.path.exists(host_log) and "The minimap shows" in open(host_log, "rb").read().decode("latin-1")

    end = time.monotonic() + START_LIMIT
    while time.monotonic() < end and host.poll() is None and not announces():
        time.sleep(0.1)
    if not announces():
        raise RuntimeError("the host's match did not start")


def stop(process):
    if process and process.poll() is None:
        process.send_signal(signal.SIGKILL)
        process.wait()


def window_setup(argv, name):
    """A window check's set-up from its command line (<tvn> <data folder>
    <scratch folder> [<output folder>]): (program, scratch root, picture
    folder, the program's scratch, named name in the emptied scratch root,
    data folder), or None (after a note) without Xvfb."""
    program, data, scratch_root = argv[1:4]
    out = argv[4] if len(argv) > 4 else os.path.join(scratch_root, "pictures")
    if not shutil.which("Xvfb"):
        print("skipped: Xvfb is missing")
        return None
    shutil.rmtree(scratch_root, ignore_errors=True)
    os.makedirs(scratch_root)
    scratch = Scratch(os.path.join(scratch_root, name))
    folder = prepare(data, os.path.join(scratch_root, "data"), scratch, out)
    return program, scratch_root, out, scratch, folder


def browser_setup(argv):
    """The browsing program's set-up from the command line: window_setup's
    and a discovery port, or None (after a note) without Xvfb."""
    setup = window_setup(argv, "browser")
    return None if setup is None else setup + (free_udp_port(),)


def match_mode_start(running, pointer, host_scratch, failures, out):
    """The match-mode server's start on the joined client with a team: the
    ready check, the countdown, the role choice and the combat screen."""
    def click(widget, dx=0.5, dy=0.5):
        # Down and up a frame apart: a screen that acts when the button goes
        # up sees both.
        x, y = at(widget, dx, dy)
        pointer.move(int(round(x)), int(round(y)))
        running.frame(pointer)
        for down in (1, 0):
            pointer.xt.XTestFakeButtonEvent(pointer.dpy, 1, down, 0)
            pointer.x.XSync(pointer.dpy, 0)
            running.frame(pointer)
            running.frame(pointer)

    if not running.wait_log("Ready check shown", 10.0):
        failures.append("the team joined, the ready check did not open")
        return
    for _ in range(3):
        running.frame(pointer)
    keep(running.frame(pointer), out, "07_ready_check")
    click(READY_BUTTON)
    if not running.wait_log("Ready check answered", 10.0):
        failures.append("the ready button answered nothing")
        return
    if not wait_host_log(running, pointer, host_scratch, "PlayerSetMatchReady(): player 1 is ready", 10.0):
        failures.append("the ready answer did not reach the host")
    # The start's countdown: 3, 2, 1 over 2.5 s, then the role choice.
    if not running.wait_log("The match's countdown started", 10.0):
        failures.append("the match's countdown did not start")
        return
    keep(running.frame(pointer), out, "08_countdown")
    if not running.wait_log("The match's countdown ended", START_DELAY + 10.0):
        failures.append("the match's countdown did not end")
    counts = [line.rsplit(" ", 1)[1] for line in running.log().splitlines() if "Match countdown: " in line]
    if counts != ["3", "2", "1"]:
        failures.append("the countdown showed %r, not 3, 2, 1" % counts)
    if "Ready check shown" in running.log().split("Ready check answered", 1)[1]:
        failures.append("the ready check opened again")
    if not running.wait_log("Role choice shown (%d roles)" % DEMO_ROLES, 10.0):
        failures.append("the role choice did not list the demo's %d roles" % DEMO_ROLES)
        return
    for _ in range(3):
        running.frame(pointer)
    keep(running.frame(pointer), out, "09_role_choice")
    # A corner of the slot clear of its labels.
    click(FIRST_ROLE, 0.97, 0.15)
    if not running.wait_log("Role chosen: ", 10.0):
        failures.append("the click on the first role chose none")
        return
    if not wait_host_log(running, pointer, host_scratch, "Player 1 has got role", 10.0):
        failures.append("the role did not reach the host")
    if not running.wait_log("Combat screen shown", 10.0):
        failures.append("the combat screen did not open with the role")
    for _ in range(3):
        running.frame(pointer)
    keep(running.frame(pointer), out, "10_combat")
    # Watching: the change-team key brings the side choice, each spectate
    # button reaches the host and closes it.
    for step, team in enumerate((1, 0, 2)):
        shown = running.log().count("Side choice shown")
        pointer.key(KEY_PERIOD)
        if not frames_until(running, pointer, lambda seen=shown: running.log().count("Side choice shown") > seen, 10.0):
            failures.append("the change-team key did not bring the side choice (spectating %d)" % team)
            return
        for _ in range(3):
            running.frame(pointer)
        click(SPECTATE_BUTTONS[team])
        if not wait_host_log(running, pointer, host_scratch, "Player 1 joined spectator team %d" % team, 10.0):
            failures.append("spectating team %d did not reach the host" % team)
        keep(running.frame(pointer), out, "%02d_spectating_%d" % (11 + step, team))


def main():
    setup = browser_setup(sys.argv)
    if setup is None:
        return 0
    program, scratch_root, out, scratch, folder, port = setup
    shorten_start_delay(folder, START_DELAY)

    failures = []
    server, display = start_xvfb("%dx%dx24" % SCREEN)
    running = host = None
    pointer = None
    try:
        host, host_scratch = start_host(program, folder, os.path.join(scratch_root, "host1"), port,
                                        os.path.join(scratch_root, "host1.txt"))
        running = Program(program, folder, scratch, display, ["-lanport", str(port), "-noclicktocontinue"])
        pointer = open_main_menu(running, display)
        wait_for_host_match(host, host_scratch)

        def click(widget, name=None):
            x, y = at(widget)
            pointer.click(int(round(x)), int(round(y)))
            running.frame(pointer)
            if name:
                keep(running.frame(pointer), out, name)

        click(MAIN_MULTIPLAYER)
        opened = time.monotonic()
        click(MENU_LOCAL_NETWORK)
        listed = "Received info about a game ('%s'" % HOST_NAME
        if not running.wait_log(listed, 30.0):
            raise RuntimeError("the host was not listed")
        took = time.monotonic() - opened
        print("listed after %.1f s" % took)
        if took > APPEAR_LIMIT + 1.0:
            failures.append("the host was listed only after %.1f s" % took)
        keep(running.frame(pointer), out, "01_listed")

        # The host stops: its row goes about ten seconds later.
        stopped = time.monotonic()
        stop(host)
        if not running.wait_log("went silent: it leaves the list", SILENCE + 10.0):
            failures.append("the silent host stayed listed")
        else:
            gone = time.monotonic() - stopped
            print("gone %.1f s after the host stopped" % gone)
            if gone < SILENCE - 1.5:
                failures.append("the host left the list after %.1f s" % gone)
        keep(running.frame(pointer), out, "02_gone")

        # Hosted again: listed again, and a double click on its row joins.
        before = running.log().count(listed)
        host, host_scratch = start_host(program, folder, os.path.join(scratch_root, "host2"), port,
                                        os.path.join(scratch_root, "host2.txt"), extra=["-matchmode", "-noai"])
        end = time.monotonic() + START_LIMIT
        while time.monotonic() < end and running.log().count(listed) <= before:
            running.frame(pointer)
        if running.log().count(listed) <= before:
            raise RuntimeError("the host started again was not listed")
        keep(running.frame(pointer), out, "03_listed_again")
        x, y = at(GAMES_ROW_0)
        pointer.click(int(round(x)), int(round(y)))
        running.frame(pointer)
        pointer.click(int(round(x)), int(round(y)))
        running.frame(pointer)
        if not running.wait_log("set to EVENT_SET_PLAY_STATE", 30.0):
            raise RuntimeError("the double click did not join")
        if not running.wait_log("The minimap shows", START_LIMIT):
            raise RuntimeError("the joined match did not start in the window")
        for _ in range(5):
            running.frame(pointer)
        keep(running.frame(pointer), out, "04_joined_match")
        if "PL_MultiPlayerJoinMode" not in running.log() and "join" not in running.log().lower():
            failures.append("the match is not a joined one")

        # The side choice: the joined client without a team starts on it;
        # it waits for a click on a team, which reaches the host, whose
        # answer closes it.
        if not running.wait_log("Side choice shown", 20.0):
            failures.append("the side choice did not open at the match's start")
        else:
            for _ in range(5):
                running.frame(pointer)
            keep(running.frame(pointer), out, "05_side_choice")
            if "Side choice sent" in running.log():
                failures.append("the side choice chose by itself")
            x, y = at(SELECT_TEAM_1)
            pointer.click(int(round(x)), int(round(y)))
            running.frame(pointer)
            if not running.wait_log("Side choice sent: team", 10.0):
                failures.append("the click on the first team sent nothing")
            elif not running.wait_log("The host answered the side choice", 20.0):
                failures.append("the host did not answer the side choice")
            keep(running.frame(pointer), out, "06_side_chosen")
            match_mode_start(running, pointer, host_scratch, failures, out)
        return close_and_check(running, display, failures, out)
    finally:
        if pointer:
            pointer.close()
        if running:
            stop(running.process)
        stop(host)
        server.terminate()
        server.wait()


if __name__ == "__main__":
    sys.exit(main())
