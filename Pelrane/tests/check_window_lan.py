#!/usr/bin/env python3
"""Creating a LAN server with bots in the program's window, driven through
the X server only (XTest under Xvfb): from the main menu, Multiplayer, Local
network (the server browser), Create Server (the server settings beside the
create-multiplayer buttons), a server name typed, the harbor chosen (its
line of the available maps, then Add), Add Bots (the screen of the current mode, none),
the bot mode switched to players against bots, two bots, OK, Create. The
match then loads behind the loading screen and starts on the harbor with
its two bots, which the log's bot lines name. Each step's frame is the
program's own capture (the screenshot key), kept as PNG in the output
folder.

Every wait is for a frame or a log line, bounded.

usage: check_window_lan.py <tvn> <data folder> <scratch folder> [<output folder>]
Skipped (exit 0 with a note) without Xvfb.
"""
import os
import re
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "launcher", "tests"))
import check_window_camera  # noqa: E402
from check_window import send_close_request, start_xvfb  # noqa: E402
from tvn_process import Scratch, make_data  # noqa: E402

SCREEN = (1280, 1024)
WIDTH, HEIGHT = 1024, 768
# The window is centred on the screen.
LEFT, TOP = (SCREEN[0] - WIDTH) // 2, (SCREEN[1] - HEIGHT) // 2
KEY_RETURN = 0xFF0D
START_LIMIT = 400.0

# Widgets in the GUIs' authoring units (data/gui/frontend.zadiv): x, y,
# width, height.
MAIN_MULTIPLAYER = (412, 296, 200, 40)
MENU_LOCAL_NETWORK = (24, 418, 180, 40)
BROWSER_CREATE_SERVER = (510, 20, 200, 36)
SETTINGS_AVAILABLE_MAPS = (300, 266, 260, 200)
SETTINGS_ADD_MAP = (580, 270, 100, 30)
SETTINGS_ADD_BOTS = (800, 74, 190, 30)
# The height of a line of the demo's small font in a text list.
LINE_HEIGHT = 26
SETTINGS_CREATE = (800, 700, 190, 40)
BOTS_MODE_COMBO = (480, 230, 200, 26)
PVSB_NUMBER_COMBO = (480, 308, 120, 26)
BOTS_OK = (412, 530, 200, 36)


def combo_line(combo, index):
    """Line index of a combo box's open list, which lies below the box."""
    x, y, w, h = combo
    return (x, y + h + 4 + LINE_HEIGHT * index, w, LINE_HEIGHT)


def at(widget, dx=0.5, dy=0.5):
    """The screen point at the share (dx, dy) of a widget."""
    x, y, w, h = widget
    return LEFT + (x + w * dx) * WIDTH / 1024.0, TOP + (y + h * dy) * HEIGHT / 768.0


class Program(check_window_camera.Program):
    """The running program on the main menu (no match from the options), its
    log and its captures (the camera check's)."""

    def __init__(self, program, folder, scratch, display, arguments=()):  # pylint: disable=super-init-not-called
        self.scratch = scratch
        self.log_path = os.path.join(scratch.user_folder(), "Debug", "tvn_vm_debug.txt")
        self.shots = os.path.join(scratch.user_folder(), "Screenshots")
        self.display = display
        self.output_path = os.path.join(scratch.root, "output.txt")
        with open(self.output_path, "wb") as output:
            self.process = subprocess.Popen(
                [os.path.abspath(program), "-keepworkdir", "-debug", "-nointro", "-console", "-noclicktocontinue"]
                + list(arguments),
                cwd=folder, env=scratch.env(display), stdout=output, stderr=subprocess.STDOUT)


def close_and_check(running, display, failures, out):
    """The window manager's close request: the program ends with status 0.
    Prints the failures; the exit status of the check."""
    if not send_close_request(display, "Torvane - Pressvane"):
        failures.append("no window to close")
    try:
        status = running.process.wait(timeout=120)
    except subprocess.TimeoutExpired:
        status = None
        failures.append("the program did not end after the close request")
    if status not in (None, 0):
        failures.append("exit status %r after the close request" % status)
    for failure in failures:
        print("FAIL:", failure)
    print("pictures in", out)
    return 1 if failures else 0


def keep(path, out, name):
    from PIL import Image
    target = os.path.join(out, name + ".png")
    with Image.open(path) as picture:
        picture.convert("RGB").save(target)
    return target


def prepare(data, data_folder, scratch, out):
    """The data folder of links for the run (at data_folder) and the user's
    window options (1024 x 768, windowed) in the scratch's user folder; the
    output folder made empty."""
    folder = make_data(data, data_folder)
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(out)
    os.makedirs(scratch.user_folder(), exist_ok=True)
    with open(os.path.join(scratch.user_folder(), "Game Options - Divizizar.txt"), "wb") as options:
        options.write(b"myGraphicsCardId 0:65541\r\nmyWidth %d\r\nmyHeight %d\r\nmyFullscreenFlag 0\r\n" % (WIDTH, HEIGHT))
    return folder


def open_main_menu(running, display):
    """Start Game on the launcher (Enter); the pointer once the main menu
    drew its first frame."""
    import check_launcher_window as launcher  # noqa: E402
    if not running.wait_log("Launcher shown", 60.0):
        raise RuntimeError("the launcher was not shown")
    pointer = launcher.Input(display)
    pointer.move(SCREEN[0] // 2, SCREEN[1] // 2)
    pointer.key(KEY_RETURN)
    if not running.wait_log("First frame drawn", 120.0):
        pointer.close()
        raise RuntimeError("the main menu was not shown")
    return pointer


def main():
    program, data, scratch_root = sys.argv[1:4]
    out = sys.argv[4] if len(sys.argv) > 4 else os.path.join(scratch_root, "pictures")
    if not shutil.which("Xvfb"):
        print("skipped: Xvfb is missing")
        return 0
    scratch = Scratch(scratch_root)
    folder = prepare(data, os.path.join(scratch.root, "data"), scratch, out)
    with open(os.path.join(scratch.user_folder(), "tvnautoexec.txt"), "w") as console:
        console.write("Time.FixedStep 30\n")

    failures = []
    server, display = start_xvfb("%dx%dx24" % SCREEN)
    running = None
    pointer = None
    try:
        running = Program(program, folder, scratch, display)
        pointer = open_main_menu(running, display)
        for _ in range(3):
            running.frame(pointer)
        step = [0]

        def shot(name):
            step[0] += 1
            keep(running.frame(pointer), out, "%02d_%s" % (step[0], name))

        def click(widget, dx=0.5, dy=0.5, name=None):
            x, y = at(widget, dx, dy)
            pointer.click(int(round(x)), int(round(y)))
            running.frame(pointer)
            running.frame(pointer)
            if name:
                shot(name)

        shot("main_menu")
        click(MAIN_MULTIPLAYER, name="multiplayer")
        click(MENU_LOCAL_NETWORK, name="local_network")
        click(BROWSER_CREATE_SERVER, name="create_server")
        for key in b"LAN":
            pointer.key(key)
        running.frame(pointer)
        # The harbor's line of the available maps (the match list from the
        # last map to the first, as the log lists them), then Add.
        names = re.findall(r"SetupMaps\(\): +\d+ - (.*?) - maps/", running.log())
        line = list(reversed(names)).index("Harbor Watch")
        click((SETTINGS_AVAILABLE_MAPS[0], SETTINGS_AVAILABLE_MAPS[1] + 4 + LINE_HEIGHT * line, 200, LINE_HEIGHT))
        click(SETTINGS_ADD_MAP, name="harbor_chosen")
        click(SETTINGS_ADD_BOTS, name="add_bots")
        click(BOTS_MODE_COMBO, name="bot_mode_list")
        click(combo_line(BOTS_MODE_COMBO, 2), name="players_vs_bots")
        click(PVSB_NUMBER_COMBO)
        click(combo_line(PVSB_NUMBER_COMBO, 1), name="two_bots")
        click(BOTS_OK, name="bots_set")
        click(SETTINGS_CREATE, name="loading")

        # The match: the harbor with the two bots of the players-against-bots
        # set-up, hosted (its LAN announcement made).
        if not running.wait_log("The minimap shows", START_LIMIT):
            raise RuntimeError("the hosted match did not start in the window")
        for _ in range(5):
            running.frame(pointer)
        shot("harbor_match")
        log = running.log()
        bots = re.findall(r"created ai player from file (\S+) on slot (\d+)", log)
        print("bots:", bots)
        if len(bots) != 2:
            failures.append("the match has %d bots, not the 2 of the set-up" % len(bots))
        if "loading mission info 'maps/harbor/harbor.ice'" not in log:
            failures.append("the match is not the harbor")
        if "lobby started game" not in log:
            failures.append("the match is not a hosted one")
        return close_and_check(running, display, failures, out)
    finally:
        if pointer:
            pointer.close()
        if running and running.process.poll() is None:
            running.process.kill()
            running.process.wait()
        server.terminate()
        server.wait()
        if running:
            pass


if __name__ == "__main__":
    sys.exit(main())
