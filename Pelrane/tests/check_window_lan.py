#!/usr/bin/env python3
"""Creating a LAN server with bots in the program's window, driven through
the X server only (XTest under Xvfb): on the main menu Exit asks and No
keeps the program running; then Multiplayer, Local network (the server
browser), Create Server (the server settings beside the create-multiplayer
buttons), a server name typed, the harbor chosen (its line of the
available maps, then Add), Add Bots (the screen of the current mode, none),
the bot mode switched to players against bots, two bots, OK, Create. The
match then loads behind the loading screen: its gauge, read back from the
X server row by row while the match loads, shows three or more rising
widths, and the screen has the harbor's briefing (no designer line for a
missing one) and starts its music; once loaded the screen waits for the continue click (its OK
button), and the click starts the harbor with its two bots, which the log's
bot lines name and the view's player records hold. Escape then opens the
in-game menu; its Exit, the exit menu's Exit to Main Menu and the
question's Yes leave the match for the main menu; there Exit and No keep
the program running, Exit and Yes end it with status 0. Each menu step's frame is
the program's own capture (the screenshot key), kept as PNG in the output
folder; the loading screen's frames are X server readbacks (a key there
would be a continue).

Every wait is for a frame or a log line, bounded.

usage: check_window_lan.py <tvn> <data folder> <scratch folder> [<output folder>]
Skipped (exit 0 with a note) without Xvfb.
"""
import ctypes
import ctypes.util
import os
import re
import shutil
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "launcher", "tests"))
import check_window_camera  # noqa: E402
from check_window import EXIT_BUTTON, NO_BUTTON, YES_BUTTON, send_close_request, start_xvfb  # noqa: E402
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
# The loading screen (data/gui/frontend.zadiv "Loading"): the gauge's
# background, the gauge inside it at its full width, the continue button.
GAUGE_BG = (212, 690, 600, 20)
GAUGE_FULL = (214, 692, 596, 16)
LOADING_OK = (432, 680, 160, 40)
# The main menu's Exit and the question's No (centres, as check_window.py
# clicks them).
MENU_EXIT = (EXIT_BUTTON[0] - 1, EXIT_BUTTON[1] - 1, 2, 2)
QUESTION_NO = (NO_BUTTON[0] - 1, NO_BUTTON[1] - 1, 2, 2)
QUESTION_YES = (YES_BUTTON[0] - 1, YES_BUTTON[1] - 1, 2, 2)
# The in-game menus (data/gui/ingameslim.zadiv): the sidebar's Exit, the
# exit menu's Exit to Main Menu.
KEY_ESCAPE = 0xFF1B
INGAME_EXIT = (24, 510, 200, 36)
INGAME_EXIT_TO_MENU = (382, 576, 260, 44)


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
                [os.path.abspath(program), "-keepworkdir", "-debug", "-nointro", "-console"]
                + list(arguments),
                cwd=folder, env=scratch.env(display), stdout=output, stderr=subprocess.STDOUT)


class XImage(ctypes.Structure):
    """The leading fields of Xlib's XImage."""
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int)]


class ScreenRow:
    """One row of the screen read back from the X server (XGetImage on the
    root window), fast enough to follow a loading gauge frame by frame."""

    def __init__(self, display):
        self.x = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11") or "libX11.so.6")
        self.x.XOpenDisplay.restype = ctypes.c_void_p
        self.x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x.XGetImage.restype = ctypes.POINTER(XImage)
        self.x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                     ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        self.x.XFree.argtypes = [ctypes.c_void_p]
        self.x.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.dpy = self.x.XOpenDisplay(display.encode())
        self.root = self.x.XDefaultRootWindow(self.dpy)

    def read(self, left, top, width):
        """The row's pixels as (r, g, b) tuples (24-bit TrueColor)."""
        image = self.x.XGetImage(self.dpy, self.root, left, top, width, 1, 0xFFFFFFFF, 2)
        if not image:
            return []
        data = ctypes.string_at(image.contents.data, image.contents.bytes_per_line)
        pixels = [(data[i + 2], data[i + 1], data[i]) for i in range(0, width * 4, 4)]
        self.x.XFree(image.contents.data)
        self.x.XFree(image)
        return pixels

    def close(self):
        self.x.XCloseDisplay(self.dpy)


def dark(pixel):
    return max(pixel) < 8


def loading_row(row):
    """Whether a row read across the gauge's background (one pixel beyond it
    on each side) shows the loading screen's gauge: its background's ends
    drawn, the screen dark beyond them."""
    return dark(row[0]) and dark(row[-1]) and not dark(row[1]) and not dark(row[-2])


def gauge_width(row):
    """The gauge's drawn width in pixels on such a row: up to its frame's
    right edge, the rightmost bright column inside the background (0 while
    it is too narrow to show a frame)."""
    inside = row[1 + GAUGE_FULL[0] - GAUGE_BG[0]:1 + GAUGE_FULL[0] - GAUGE_BG[0] + GAUGE_FULL[2]]
    bright = [i for i, pixel in enumerate(inside) if min(pixel) > 90]
    return bright[-1] + 1 if bright else 0


def screen_picture(display, out, name):
    """The whole screen read back with ImageMagick's import, kept as PNG."""
    target = os.path.join(out, name + ".png")
    subprocess.run(["import", "-display", display, "-window", "root", target], timeout=60, check=False)
    return target


def close_and_check(running, display, failures, out):
    """The window manager's close request: the program ends with status 0.
    Prints the failures; the exit status of the check."""
    if not send_close_request(display, "Torvane - Pressvane"):
        failures.append("no window to close")
    return end_and_check(running, failures, out, "the close request")


def end_and_check(running, failures, out, cause):
    """The program ends with status 0 after cause. Prints the failures; the
    exit status of the check."""
    try:
        status = running.process.wait(timeout=120)
    except subprocess.TimeoutExpired:
        status = None
        failures.append("the program did not end after " + cause)
    if status not in (None, 0):
        failures.append("exit status %r after %s" % (status, cause))
    for failure in failures:
        print("FAIL:", failure)
    print("pictures in", out)
    return 1 if failures else 0


def sidebar_changed(before, after):
    """Whether the in-game menu's sidebar place differs between two frames
    (the mean difference of its pixels)."""
    import numpy
    from PIL import Image
    x, y, w, h = INGAME_EXIT
    box = (x, 188, x + w, y + h)
    with Image.open(before) as first, Image.open(after) as second:
        a = numpy.asarray(first.convert("RGB").crop(box), dtype=numpy.int16)
        b = numpy.asarray(second.convert("RGB").crop(box), dtype=numpy.int16)
    return float(numpy.abs(a - b).mean()) > 10.0


def leave_match_and_exit(running, pointer, shot, click, failures, out):
    """Escape, the in-game menu's Exit, Exit to Main Menu and Yes: the match
    is left for the main menu; there Exit and No keep the program running,
    Exit and Yes end it with status 0. Prints the failures; the exit status
    of the check."""
    # Escape closes what the match shows first (the escape chain), then opens
    # the menu: up to three presses, until the sidebar's place changed.
    before = running.frame(pointer)
    for _ in range(3):
        pointer.key(KEY_ESCAPE)
        running.frame(pointer)
        if sidebar_changed(before, running.frame(pointer)):
            break
    shot("ingame_menu")
    if "Failed to find widget" in running.log():
        failures.append("an in-game menu misses a widget")
    click(INGAME_EXIT, name="ingame_exit_menu")
    click(INGAME_EXIT_TO_MENU, name="exit_to_menu_question")
    click(QUESTION_YES)
    if not running.wait_log("self leaving game...", 30.0):
        raise RuntimeError("Yes to leaving the match did not leave it")
    for _ in range(5):
        running.frame(pointer)
    shot("main_menu_after_match")
    click(MENU_EXIT, name="exit_question_after_match")
    click(QUESTION_NO, name="exit_no_after_match")
    if running.process.poll() is not None:
        raise RuntimeError("the program ended after Exit and No on the menu after the match")
    click(MENU_EXIT)
    x, y = at(QUESTION_YES)
    pointer.click(int(round(x)), int(round(y)))
    return end_and_check(running, failures, out, "Exit and Yes")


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
        # Exit asks first; No keeps the program running.
        click(MENU_EXIT, name="exit_question")
        click(QUESTION_NO, name="exit_no")
        if running.process.poll() is not None:
            raise RuntimeError("the program ended after Exit and No (status %d)" % running.process.returncode)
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
        # Create, with the pointer moved off the screen's widgets: the match
        # loads behind the loading screen. Its gauge's row is read back
        # until the log says the loading is done; no key goes to the
        # program now (a key is a continue once it has loaded).
        x, y = at(SETTINGS_CREATE)
        pointer.click(int(round(x)), int(round(y)))
        pointer.move(LEFT + 4, TOP + 4)
        row_left = int(round(LEFT + GAUGE_BG[0])) - 1
        row_top = int(round(TOP + GAUGE_FULL[1] + GAUGE_FULL[3] / 2))
        reader = ScreenRow(display)
        widths = []
        pictured = shown = waiting = False
        end = time.monotonic() + START_LIMIT
        try:
            while time.monotonic() < end and running.process.poll() is None:
                loaded = "--- Finished loading ---" in running.log()
                row = reader.read(row_left, row_top, GAUGE_BG[2] + 2)
                if row and loading_row(row):
                    shown = True
                    width = gauge_width(row)
                    if not widths or width != widths[-1]:
                        widths.append(width)
                    if not pictured and 0 < width < GAUGE_FULL[2] - 4:
                        step[0] += 1
                        screen_picture(display, out, "%02d_loading" % step[0])
                        pictured = True
                elif row and shown and loaded:
                    # The gauge has gone: the screen waits for the click.
                    waiting = True
                    break
                time.sleep(0.005)
        finally:
            reader.close()
        if not waiting:
            raise RuntimeError("the hosted match did not load behind the loading screen")
        print("gauge widths while loading:", widths)
        rising = [w for w in widths if w > 0]
        if len(rising) < 3 or rising != sorted(rising):
            failures.append("the gauge showed %r while loading, not three or more rising widths" % widths)
        log = running.log()
        if "Starting loading briefing" not in log or "DESIGNTEAM: No multiplayer loading screen briefing" in log:
            failures.append("the loading screen did not get the harbor's briefing")
        loading_log = log[:log.find("--- Finished loading ---")]
        if "Starting track 'sounds\\match\\music_calm.wav'" not in loading_log:
            failures.append("the briefing's loading music did not start while the match loaded")
        # Loaded: the screen waits for the continue click; the match's
        # screens are not made yet.
        step[0] += 1
        screen_picture(display, out, "%02d_continue" % step[0])
        if "The minimap shows" in running.log():
            failures.append("the match started without the continue click")
        x, y = at(LOADING_OK)
        pointer.click(int(round(x)), int(round(y)))

        # The match: the harbor with the two bots of the players-against-bots
        # set-up, hosted (its LAN announcement made).
        if not running.wait_log("The minimap shows", 60.0):
            raise RuntimeError("the continue click did not start the match")
        for _ in range(5):
            running.frame(pointer)
        shot("harbor_match")
        log = running.log()
        bots = re.findall(r"created ai player from file (\S+) on slot (\d+)", log)
        print("bots:", bots)
        if len(bots) != 2:
            failures.append("the match has %d bots, not the 2 of the set-up" % len(bots))
        # The view's player records: the two bots' slots, each in a team.
        records = sorted(set(slot for slot, _ in re.findall(r"Player (\d+) joined team (\d+)", log)))
        print("player records with a team:", records)
        if records != sorted(slot for _, slot in bots):
            failures.append("the view's player records with a team are %r, not the bots' slots" % records)
        if "loading mission info 'maps/harbor/harbor.ice'" not in log:
            failures.append("the match is not the harbor")
        if "lobby started game" not in log:
            failures.append("the match is not a hosted one")
        return leave_match_and_exit(running, pointer, shot, click, failures, out)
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
