#!/usr/bin/env python3
"""The program in its window under Xvfb. A first start (no options file)
covers the screen with its whole frame (full screen at the display's mode).
It shows the demo launcher first
(its borderless window centred, over the launcher's background picture);
closing it with its close control ends the program quietly: exit status
255 (-1), no start-up error in the log or on standard error, no game window,
the single-instance lock free. Started again, Enter (Start Game, through
XTest, as the launcher's own check presses it) goes on to the game: started
with "nointro", its first
state is the idle menu over no backdrop movie, so the window opens at the
size the game options give and shows the demo front end's main menu over
its "Backdrop" GUI (the skin's translucent "DialogBack" plate stretched over
the frame cleared to the application's clear colour), read back from the X
server with ImageMagick's import and compared with its golden picture
(tests/data/main_menu.png; TVN_RECORD_GOLDEN=1 writes it instead). A second
start while it runs is refused with code 3. The menu's Exit (clicked through
XTest) asks first: No keeps the program running, Exit and Yes end it in
order with exit status 0 and the single-instance lock free. Before that,
Options visits the game, audio, graphics, advanced graphics, mod and
controls pages, each against its golden picture (tests/data/options_*.png),
changing a value on the game and audio pages and binding T to Forward
on the controls page:
the options files hold each change once its page was left and follow their
format (tools/fixtures/check_options_files.py --edited), and started again
each of those pages shows its change (tests/data/options_*_restarted.png).
Then the graphics page applies the Low detail level with the one display
mode Xvfb lists (the screen's 800 x 600): the confirmation shows at that
size, Cancel sets the window's 400 x 300 up again, and OK after a second
Apply keeps the new settings, which leaving the page writes. On the
first
start the window manager's close request (WM_DELETE_WINDOW, sent through
libX11) shuts it down. Skipped (exit 0 with a note) when Xvfb or
ImageMagick's import is missing.

usage: check_window.py <tvn> <data folder> <scratch folder>
"""
import ctypes
import ctypes.util
import io
import os
import shutil
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tvn_process import Run, Scratch, compare_pictures, make_data, match_golden, read_log  # noqa: E402

# The colour the renderer clears a frame without a world to (colour 0).
CLEAR = (0x00, 0x00, 0x00)
WIDTH, HEIGHT = 400, 300
SCREEN = (800, 600)
GOLDEN = os.path.join(os.path.dirname(os.path.abspath(__file__)), "data", "main_menu.png")
# The GUIs' virtual screen, which the window shows scaled.
VIRTUAL = (1024, 768)
# The centres of the main menu's Exit button and the question dialog's left
# (Yes) and right (No) buttons on the virtual screen (data/gui/frontend.zadiv).
EXIT_BUTTON = (512, 540)
YES_BUTTON = (352, 460)
NO_BUTTON = (672, 460)
# The main menu's Options button, the options menu's Options (back to the
# main menu), Audio and Game buttons, and the game page's rotating-minimap
# box.
OPTIONS_BUTTON = (512, 372)
OPTIONS_MENU_BACK = (114, 246)
OPTIONS_MENU_AUDIO = (114, 486)
OPTIONS_MENU_GAME = (114, 534)
ROTATING_MINIMAP_BOX = (321, 127)
OPTIONS_MENU_GRAPHICS = (114, 438)
OPTIONS_MENU_MOD = (114, 582)
# The audio page's effects volume decrease button, the graphics page's
# Basic and Advanced buttons.
EFFECTS_VOLUME_DOWN = (532, 127)
GRAPHICS_BASIC = (395, 123)
GRAPHICS_ADVANCED = (575, 123)
# The options menu's Controls button and the basic controls page's Forward
# binding button.
OPTIONS_MENU_CONTROLS = (114, 390)
FORWARD_BINDING = (555, 479)
# The graphics page's detail list, its Low line once the list is open and
# the Apply button; the confirmation's OK and Cancel buttons. The one display
# mode Xvfb lists is the screen's: the list shows it, not the window's
# 400 x 300, so Apply sets it with the detail level.
GRAPHICS_DETAIL = (630, 249)
GRAPHICS_DETAIL_LOW = (630, 297)
GRAPHICS_APPLY = (755, 457)
ACCEPT_OK = (375, 415)
ACCEPT_CANCEL = (645, 415)
# The quality values the Low level sets (tvn/pl_common/PLCO_GameOptions.cpp).
LOW_DETAIL = {"myShadowQuality": "0", "myWaterReflectionSize": "256", "myGrassFlag": "0"}


def window_point(box, point, size=(WIDTH, HEIGHT)):
    """A point of the virtual screen in screen pixels of the window at box
    (left, top) of that size."""
    return (box[0] + point[0] * size[0] // VIRTUAL[0], box[1] + point[1] * size[1] // VIRTUAL[1])


def wait_for_window(display, box, reference, same, seconds, size=(WIDTH, HEIGHT)):
    """Polls the window's picture until it matches reference (same) or no
    longer does (not same); whether it did within the seconds."""
    import time
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        picture = screen_pixels(display).crop((box[0], box[1], box[0] + size[0], box[1] + size[1]))
        if (compare_pictures(picture, reference) is None) == same:
            return True
    return False


def skin_cell(name):
    """(fill RGBA, frame RGBA) of a prefab's cell as the skin's writer
    (tools/fixtures/make_demo_skin.py) paints it into the demo skin."""
    tools = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "fixtures")
    sys.path.insert(0, tools)
    import make_demo_skin  # noqa: E402
    cell = make_demo_skin.CELLS[name]
    return cell[5], cell[6]


def over(colour, background):
    """An RGBA colour blended over an opaque RGB background."""
    alpha = colour[3] / 255.0
    return tuple(int(round(c * alpha + b * (1.0 - alpha))) for c, b in zip(colour[:3], background))


def start_xvfb(screen="800x600x24", *more_screens):
    """An Xvfb server and its display name; more_screens adds X screens 1,
    2, ... of those sizes (SDL counts each as a display). "-noreset": by
    default the server resets when its last client leaves and refuses
    connections meanwhile, so a program started right after the one before
    it found no X11 display now and then (SDL: "x11 not available")."""
    read_end, write_end = os.pipe()
    screens = [word for number, size in enumerate((screen,) + more_screens) for word in ("-screen", str(number), size)]
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end)] + screens + ["-nolisten", "tcp", "-noreset"],
                              pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(read_end, 16)
        if not chunk:
            break
        number += chunk
    os.close(read_end)
    return server, ":" + number.decode().strip()


# The X11 client message of a close request, as a window manager sends it.
class XClientMessageEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]

class XEvent(ctypes.Union):
    _fields_ = [("xclient", XClientMessageEvent), ("pad", ctypes.c_long * 24)]

def send_close_request(display_name, title):
    """The window manager's close request (WM_DELETE_WINDOW) to the top-level
    window of that title, through libX11; False when there is no such window."""
    x = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11") or "libX11.so.6")
    x.XOpenDisplay.restype = ctypes.c_void_p
    x.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x.XDefaultRootWindow.restype = ctypes.c_ulong
    x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x.XInternAtom.restype = ctypes.c_ulong
    x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_ulong),
                             ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)), ctypes.POINTER(ctypes.c_uint)]
    x.XFetchName.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_char_p)]
    x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.POINTER(XEvent)]
    x.XFlush.argtypes = [ctypes.c_void_p]
    x.XCloseDisplay.argtypes = [ctypes.c_void_p]
    dpy = x.XOpenDisplay(display_name.encode())
    if not dpy:
        return False
    root_ret, parent = ctypes.c_ulong(), ctypes.c_ulong()
    children, count = ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
    x.XQueryTree(dpy, x.XDefaultRootWindow(dpy), ctypes.byref(root_ret), ctypes.byref(parent), ctypes.byref(children), ctypes.byref(count))
    target = 0
    for i in range(count.value):
        name = ctypes.c_char_p()
        if x.XFetchName(dpy, children[i], ctypes.byref(name)) and name.value == title.encode():
            target = children[i]
    if target:
        event = XEvent()
        event.xclient.type = 33  # ClientMessage
        event.xclient.window = target
        event.xclient.message_type = x.XInternAtom(dpy, b"WM_PROTOCOLS", 0)
        event.xclient.format = 32
        event.xclient.data[0] = x.XInternAtom(dpy, b"WM_DELETE_WINDOW", 0)
        event.xclient.data[1] = 0
        x.XSendEvent(dpy, target, 0, 0, ctypes.byref(event))
        x.XFlush(dpy)
    x.XCloseDisplay(dpy)
    return bool(target)


# The title of the program's window, and how long a program may take to
# leave after its window's close request (a coverage build writes its counts
# on the way out).
WINDOW_TITLE = "Torvane - Pressvane"
LEAVE_LIMIT = 120
# A request that came while the program was loading is asked again.
CLOSE_AGAIN = 5.0


def leave_or_stop(running, display):
    """Ends a program as a person does, through its window's close request,
    so that it leaves through its own shutdown (and a coverage build writes
    its counts). A program that is loading ignores the request, so it is
    asked again every few seconds until its window goes; a program still
    there LEAVE_LIMIT s later is killed. Its exit status, or None when it
    was killed."""
    process = running.process
    deadline = time.monotonic() + LEAVE_LIMIT
    while process.poll() is None and time.monotonic() < deadline:
        asked = send_close_request(display, WINDOW_TITLE)
        try:
            # Without its window the program is on its way out.
            return process.wait(timeout=CLOSE_AGAIN if asked else max(0.0, deadline - time.monotonic()))
        except subprocess.TimeoutExpired:
            pass
    if process.poll() is not None:
        return process.returncode
    print("note: the program did not leave through its window's close request: killed")
    process.send_signal(signal.SIGKILL)
    process.wait()
    return None


def launcher_check():
    """The launcher's own window check (its XTest input, its polling and the
    window's size), and the launcher window's box on the 800 x 600 screen
    (left, top, width, height)."""
    sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "launcher", "tests"))
    import check_launcher_window as launcher  # noqa: E402
    left, top = (launcher.SCREEN[0] - launcher.WIDTH) // 2, (launcher.SCREEN[1] - launcher.HEIGHT) // 2
    return launcher, (left, top, launcher.WIDTH, launcher.HEIGHT)


def start_at_launcher(program, folder, env, scratch):
    """Starts the program with "nointro"; returns it once its debug log says
    the launcher is shown, or None (the program killed) when it is not."""
    launcher, _ = launcher_check()
    log_path = os.path.join(scratch.user_folder(), "Debug", "tvn_vm_debug.txt")
    if os.path.exists(log_path):
        os.remove(log_path)
    process = subprocess.Popen([program, "-keepworkdir", "-debug", "-nointro"], cwd=folder, env=env,
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE)

    def shown():
        if not os.path.exists(log_path):
            return False
        with open(log_path, "rb") as log_file:
            return b"Launcher shown" in log_file.read()
    if launcher.wait_for(lambda: process.poll() is not None or shown(), 60.0) and shown():
        return process
    process.kill()
    rest, errors = process.communicate(timeout=60)
    print("the launcher was not shown\n" + (rest + errors).decode("utf-8", "replace"))
    return None


def read_until(process, text, stdout):
    """The program's output up to and with the first line starting with text
    (or all of it when the program ends first)."""
    for line in process.stdout:
        stdout += line
        if line.startswith(text):
            break
    return stdout


def start_game(process, display, at=None):
    """Return (Start Game) on the launcher the program shows, the pointer at
    the screen point at when given; what the program prints up to its first
    frame (without "First frame drawn" when it drew none)."""
    launcher, _ = launcher_check()
    pointer = launcher.Input(display)
    if at:
        pointer.move(*at)
    pointer.key(0xFF0D)  # Return: Start Game
    pointer.close()
    return read_until(process, b"First frame drawn", b"")


def check_launcher_closed(program, folder, env, display, data, scratch):
    """The launcher shows first; its close control ends the program quietly."""
    failures = []
    launcher, (left, top, width, height) = launcher_check()
    process = start_at_launcher(program, folder, env, scratch)
    if not process:
        return ["the launcher was not shown"]
    import numpy
    from PIL import Image
    background = numpy.asarray(Image.open(os.path.join(data, "launcher", "background.tga")).convert("RGB"),
                               dtype=numpy.int16)
    box = numpy.asarray(screen_pixels(display).crop((left, top, left + width, top + height)), dtype=numpy.int16)
    same = int(numpy.all(numpy.abs(box - background) <= 2, axis=2).sum())
    if same < width * height // 2:
        failures.append("the launcher's box shows its background on only %d of %d pixels" % (same, width * height))
    pointer = launcher.Input(display)
    # The close control (470,8 / 13x13 dialog units) at its centre in pixels.
    pointer.click(left + (470 + 6) * 3 // 2, top + (8 + 6) * 13 // 8)
    pointer.close()
    try:
        stdout, errors = process.communicate(timeout=60)
    except subprocess.TimeoutExpired:
        process.kill()
        stdout, errors = process.communicate(timeout=60)
        failures.append("the program still ran a minute after the launcher's close control")
    log = read_log(stdout.decode("utf-8", "replace"))
    errors = errors.decode("utf-8", "replace")
    if process.returncode != 255:
        failures.append("exit status %d after the launcher's close control, expected 255" % process.returncode)
    for place, text in (("log", log), ("standard error", errors)):
        for line in ("Start-up failed", "Window of", "First frame drawn"):
            if line in text:
                failures.append("the %s has %r after the launcher was closed:\n%s" % (place, line, text))
    if not log:
        failures.append("no debug log after the launcher was closed\n" + stdout.decode("utf-8", "replace"))
    if not scratch.lock_is_free():
        failures.append("the instance lock is still held after the launcher was closed")
    return failures


def check_first_start(program, data, scratch_root, display):
    """A first start (no options file): the options' defaults are full
    screen at the display's mode, and the window covers the 800 x 600
    screen with the whole frame (the idle menu's plate and its frame at
    every edge), not a small window with a corner of it."""
    scratch = Scratch(os.path.join(scratch_root, "first_start"))
    folder = make_data(data, os.path.join(scratch.root, "data"))
    env = scratch.env(display)
    process = start_at_launcher(program, folder, env, scratch)
    if not process:
        return ["first start: the launcher was not shown"]
    failures = []
    stdout = start_game(process, display)
    if b"First frame drawn" not in stdout:
        failures.append("first start: no frame drawn")
    else:
        import numpy
        fill, frame = skin_cell("DialogBack")
        picture = numpy.asarray(screen_pixels(display), dtype=numpy.int16)
        plate = numpy.all(numpy.abs(picture - numpy.array(over(fill, CLEAR), dtype=numpy.int16)) <= 2, axis=2)
        edge = numpy.all(numpy.abs(picture - numpy.array(frame[:3], dtype=numpy.int16)) <= 2, axis=2)
        # The main menu stands in the middle: the edges show the plate.
        band = numpy.ones(plate.shape, dtype=bool)
        band[16:-16, 16:-16] = False
        covered = float((plate | edge)[band].mean())
        if covered < 0.99:
            failures.append("first start: the frame covers %.1f %% of the screen, expected all of it" % (covered * 100))
        for name, line in (("left", edge[:, :4]), ("right", edge[:, -4:]), ("top", edge[:4, :]), ("bottom", edge[-4:, :])):
            if not line.any():
                failures.append("first start: the plate's frame does not show at the screen's %s edge" % name)
    send_close_request(display, WINDOW_TITLE)
    try:
        rest, _ = process.communicate(timeout=120)
    except subprocess.TimeoutExpired:
        process.kill()
        rest, _ = process.communicate(timeout=60)
        failures.append("first start: the program did not end after the close request")
    log = read_log((stdout + rest).decode("utf-8", "replace"))
    if "Renderer set up: %d x %d in the window" % SCREEN not in log:
        failures.append("first start: the renderer is not set up at the screen's %d x %d:\n%s" % (SCREEN + (log,)))
    return failures


def steady_window(display, box, size=(WIDTH, HEIGHT)):
    """The window's picture once two captures in a row agree."""
    still = screen_pixels(display).crop((box[0], box[1], box[0] + size[0], box[1] + size[1]))
    for _ in range(100):
        again = screen_pixels(display).crop((box[0], box[1], box[0] + size[0], box[1] + size[1]))
        if compare_pictures(again, still) is None:
            break
        still = again
    return still


def options_value(path, key):
    """The value of key in the options file at path (None when missing)."""
    if not os.path.exists(path):
        return None
    with open(path, "rb") as options:
        for line in options.read().decode("latin-1").splitlines():
            parts = line.split(" ")
            if len(parts) == 2 and parts[0] == key:
                return parts[1]
    return None


def binding_line(path, action, wanted, seconds):
    """Polls the bindings file at path until action's bind line is wanted;
    the last line seen (None when there is none)."""
    deadline = time.monotonic() + seconds
    line = None
    while True:
        if os.path.exists(path):
            with open(path, "rb") as bindings:
                lines = bindings.read().decode("latin-1").splitlines()
            line = next((l.strip() for l in lines if l.startswith("bind %s " % action)), None)
        if line == wanted or time.monotonic() > deadline:
            return line
        time.sleep(0.2)


def wait_for_value(path, key, wanted, seconds):
    """Polls the options file until key's value passes wanted; the last
    value read."""
    import time
    end = time.monotonic() + seconds
    value = options_value(path, key)
    while not wanted(value) and time.monotonic() < end:
        value = options_value(path, key)
    return value


GOLDEN_FOLDER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "data")


def page_golden(picture, name, scratch, failures):
    """The picture against tests/data/<name>.png (kept in the scratch
    folder); a mismatch is added to failures."""
    kept = os.path.join(scratch.root, name + ".png")
    picture.save(kept)
    problem = match_golden(picture, os.path.join(GOLDEN_FOLDER, name + ".png"), "the page " + name, kept)
    if problem:
        failures.append(problem)


# A click that opens another page changes at least this many pixels of the
# window: more than the clicked button's own light under the pointer, which
# a slow frame can show before the page.
PAGE_PIXELS = 3000


def page_click(display, box, pointer, point, what, failures, size=(WIDTH, HEIGHT), least=PAGE_PIXELS):
    """Clicks, waits for the window to change in at least least pixels; its
    steady picture."""
    pointer.move(SCREEN[0] - 1, SCREEN[1] - 1)
    # A small change is told from the last frames of the one before only
    # once the window is steady; a page is far more than those.
    if least < PAGE_PIXELS:
        before = steady_window(display, box, size)
    else:
        before = screen_pixels(display).crop((box[0], box[1], box[0] + size[0], box[1] + size[1]))
    pointer.click(*window_point(box, point, size))
    pointer.move(SCREEN[0] - 1, SCREEN[1] - 1)
    end = time.monotonic() + 30.0
    while True:
        picture = screen_pixels(display).crop((box[0], box[1], box[0] + size[0], box[1] + size[1]))
        if changed_pixels(picture, before) >= least:
            break
        if time.monotonic() > end:
            failures.append(what + " changed nothing on the screen")
            break
    return steady_window(display, box, size)


def check_options_pages(display, box, shown, scratch, pointer):
    """From the main menu: Options and Game show the game page; its rotating
    minimap box is clicked, and leaving it for the audio page writes the
    flag. On the audio page the effects volume steps down, which leaving it
    writes. The graphics and advanced pages show, then the mod page and Options goes back to the main menu. Every page
    is compared with its golden picture; the files follow their format."""
    failures = []
    options_file = os.path.join(scratch.user_folder(), "Game Options - Divizizar.txt")

    def golden(picture, name):
        page_golden(picture, name, scratch, failures)

    def click(point, what):
        return page_click(display, box, pointer, point, what, failures)

    page = open_game_options_page(display, box, pointer)
    if page is None:
        return ["Options and Game did not open the game page"]
    golden(page, "options_game")
    # The box's picture changes too little to wait for.
    pointer.click(*window_point(box, ROTATING_MINIMAP_BOX))
    golden(click(OPTIONS_MENU_AUDIO, "Audio"), "options_audio")
    value = wait_for_value(options_file, "myRotatingMinimapFlag", lambda v: v == "1", 30.0)
    if value != "1":
        failures.append("leaving the game page wrote myRotatingMinimapFlag %r, expected 1" % value)

    volume = options_value(options_file, "mySoundEffectsVolume")
    pointer.click(*window_point(box, EFFECTS_VOLUME_DOWN))
    golden(click(OPTIONS_MENU_GRAPHICS, "Graphics"), "options_graphics")
    expected = str(int(volume or "0") - 1)
    value = wait_for_value(options_file, "mySoundEffectsVolume", lambda v: v == expected, 30.0)
    if value != expected:
        failures.append("leaving the audio page wrote mySoundEffectsVolume %r, expected %s" % (value, expected))

    # The graphics pages are only looked at: an apply here would set the
    # window to a listed display mode (the window's 400 x 300 is none).
    golden(click(GRAPHICS_ADVANCED, "Advanced"), "options_graphics_advanced")
    click(GRAPHICS_BASIC, "Basic")
    golden(click(OPTIONS_MENU_MOD, "Mod"), "options_mod")

    # Controls: the Forward button waits for a key, T binds it, and leaving
    # the page writes the binding.
    bindings_file = os.path.join(scratch.user_folder(), "Controller Options - Divizizar.txt")
    golden(click(OPTIONS_MENU_CONTROLS, "Controls"), "options_controls")
    page_click(display, box, pointer, FORWARD_BINDING, "the Forward binding button", failures, least=1)
    pointer.key(0x74)  # t
    click(OPTIONS_MENU_MOD, "Mod after Controls")
    bound = binding_line(bindings_file, "control_forward", "bind control_forward t", 30.0)
    if bound != "bind control_forward t":
        failures.append("leaving the controls page wrote %r for Forward, expected 'bind control_forward t'" % bound)

    checker = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "fixtures",
                           "check_options_files.py")
    result = subprocess.run([sys.executable, checker, "--edited", scratch.user_folder()], stdout=subprocess.PIPE,
                            stderr=subprocess.STDOUT)
    if result.returncode != 0:
        failures.append("the options files written by the pages break their format:\n" + result.stdout.decode())
    pointer.click(*window_point(box, OPTIONS_MENU_BACK))
    pointer.move(SCREEN[0] - 1, SCREEN[1] - 1)
    if not wait_for_window(display, box, shown, True, 30.0):
        failures.append("Options did not go back to the main menu")
    return failures


def open_game_options_page(display, box, pointer):
    """Options, then Game, from the main menu; the page's steady picture,
    or None when a click changed nothing."""
    failures = []
    page = None
    for button in (OPTIONS_BUTTON, OPTIONS_MENU_GAME):
        page = page_click(display, box, pointer, button, "the button", failures)
    return None if failures else page


def check_restart_shows_options(program, folder, env, display, scratch, box):
    """Started again, each page changed before shows its change: the game
    page its box checked, the audio page its lower effects volume, the
    controls page T on Forward (each against its golden picture, and each
    unlike its picture before the change); then the graphics page's Apply
    (check_apply)."""
    process = start_at_launcher(program, folder, env, scratch)
    if not process:
        return ["restart: the launcher was not shown"]
    failures = []
    stdout = start_game(process, display)
    launcher, _ = launcher_check()
    pointer = launcher.Input(display)
    if b"First frame drawn" not in stdout:
        failures.append("restart: no frame drawn")
    else:
        page = open_game_options_page(display, box, pointer)
        if page is None:
            failures.append("restart: Options and Game did not open the game page")
        else:
            from PIL import Image
            pages = [(page, "options_game_restarted", "options_game")]
            for button, name, before in ((OPTIONS_MENU_AUDIO, "options_audio_restarted", "options_audio"),
                                         (OPTIONS_MENU_CONTROLS, "options_controls_restarted", "options_controls")):
                pages.append((page_click(display, box, pointer, button, "restart: " + name, failures), name, before))
            for picture, name, before in pages:
                page_golden(picture, name, scratch, failures)
                with Image.open(os.path.join(GOLDEN_FOLDER, before + ".png")) as first:
                    changed = changed_pixels(picture, first.convert("RGB"))
                if changed < CHANGE_PIXELS:
                    failures.append("restart: %s differs from the page before its change in %d pixels only"
                                    % (name, changed))
            failures += check_apply(display, box, pointer, scratch)
    pointer.close()
    send_close_request(display, WINDOW_TITLE)
    try:
        process.communicate(timeout=120)
    except subprocess.TimeoutExpired:
        process.kill()
        process.communicate(timeout=60)
        failures.append("restart: the program did not end after the close request")
    return failures


# A changed widget (a ticked box, a moved knob, another key's letter) changes
# at least this many pixels of the 400 x 300 window.
CHANGE_PIXELS = 10


def changed_pixels(picture, other):
    """How many pixels of two same-sized RGB pictures differ by more than
    the golden pictures' channel tolerance."""
    import numpy
    first = numpy.asarray(picture, dtype=numpy.int16)
    second = numpy.asarray(other, dtype=numpy.int16)
    return int(numpy.any(numpy.abs(first - second) > 2, axis=2).sum())


def locate_window(display):
    """The window's box (left, top, width, height) on the screen: where the
    screen shows the Backdrop plate over the clear colour (None when no
    pixel does)."""
    import numpy
    fill, _ = skin_cell("DialogBack")
    picture = numpy.asarray(screen_pixels(display), dtype=numpy.int16)
    plate = numpy.all(numpy.abs(picture - numpy.array(over(fill, CLEAR), dtype=numpy.int16)) <= 2, axis=2)
    rows, columns = numpy.flatnonzero(plate.any(axis=1)), numpy.flatnonzero(plate.any(axis=0))
    if rows.size == 0:
        return None
    return int(columns[0]), int(rows[0]), int(columns[-1] + 1 - columns[0]), int(rows[-1] + 1 - rows[0])


def wait_for_window_box(display, size, seconds):
    """Polls the screen until the window shows at that size; its box (the
    last one seen, or None, when it does not within the seconds)."""
    end = time.monotonic() + seconds
    placed = locate_window(display)
    while (not placed or placed[2:] != tuple(size)) and time.monotonic() < end:
        placed = locate_window(display)
    return placed


def log_count(scratch, text):
    """How many lines of the running program's debug log hold text."""
    path = os.path.join(scratch.user_folder(), "Debug", "tvn_vm_debug.txt")
    if not os.path.exists(path):
        return 0
    with open(path, "rb") as log_file:
        return log_file.read().decode("latin-1").count(text)


def wait_for_log(scratch, text, count, seconds):
    """Polls the debug log until text is in it count times; whether it was."""
    end = time.monotonic() + seconds
    while log_count(scratch, text) < count:
        if time.monotonic() > end:
            return False
        time.sleep(0.05)
    return True


def check_apply(display, box, pointer, scratch):
    """On the graphics page the Low detail level with the listed mode (the
    screen's 800 x 600) applied: the graphics are set up again at 800 x 600,
    the window covers the screen and the confirmation shows
    (tests/data/options_accept_video.png). Cancel sets them up again at the
    window's 400 x 300 (the window keeps its new place at the screen's
    corner) and the page shows its old values (its golden picture before);
    applied again, OK keeps them: leaving the page writes 800 x 600 and the
    Low level's values."""
    failures = []
    applied_size = SCREEN
    applied = "Renderer set up again: %d x %d in the window" % applied_size
    restored = "Renderer set up again: %d x %d in the window" % (WIDTH, HEIGHT)
    options_file = os.path.join(scratch.user_folder(), "Game Options - Divizizar.txt")
    page = page_click(display, box, pointer, OPTIONS_MENU_GRAPHICS, "restart: Graphics", failures)
    page_golden(page, "options_graphics", scratch, failures)
    for answer in ("Cancel", "OK"):
        page_click(display, box, pointer, GRAPHICS_DETAIL, "the detail list", failures, least=1500)
        # The list takes the line under the pointer when the button goes
        # down and closes when it comes up: held down, as a hand holds it,
        # until the list shows the choice.
        opened = steady_window(display, box)
        pointer.move(*window_point(box, GRAPHICS_DETAIL_LOW))
        pointer.xt.XTestFakeButtonEvent(pointer.dpy, 1, 1, 0)
        pointer.x.XSync(pointer.dpy, 0)
        if not wait_for_window(display, box, opened, False, 30.0):
            failures.append("pressing the Low line changed nothing on the screen")
        pointer.xt.XTestFakeButtonEvent(pointer.dpy, 1, 0, 0)
        pointer.x.XSync(pointer.dpy, 0)
        pointer.move(SCREEN[0] - 1, SCREEN[1] - 1)
        if not wait_for_window(display, box, opened, False, 30.0):
            failures.append("the Low line closed nothing")
        count = log_count(scratch, applied)
        pointer.click(*window_point(box, GRAPHICS_APPLY))
        pointer.move(SCREEN[0] - 1, SCREEN[1] - 1)
        if not wait_for_log(scratch, applied, count + 1, 30.0):
            return failures + ["Apply did not set the graphics up again at %d x %d" % applied_size]
        placed = wait_for_window_box(display, applied_size, 30.0)
        if not placed or placed[2:] != applied_size:
            return failures + ["after Apply the window is at %r, expected %d x %d" % ((placed,) + applied_size)]
        applied_box = placed[:2]
        question = steady_window(display, applied_box, applied_size)
        if answer == "Cancel":
            page_golden(question, "options_accept_video", scratch, failures)
            count = log_count(scratch, restored)
            pointer.click(*window_point(applied_box, ACCEPT_CANCEL, applied_size))
            pointer.move(SCREEN[0] - 1, SCREEN[1] - 1)
            if not wait_for_log(scratch, restored, count + 1, 30.0):
                return failures + ["Cancel did not set the graphics up again at %d x %d" % (WIDTH, HEIGHT)]
            placed = wait_for_window_box(display, (WIDTH, HEIGHT), 30.0)
            if not placed or placed[2:] != (WIDTH, HEIGHT):
                return failures + ["after Cancel the window is at %r, expected %d x %d" % (placed, WIDTH, HEIGHT)]
            box = placed[:2]
            # The page shows the restored options again.
            page_golden(steady_window(display, box), "options_graphics", scratch, failures)
        else:
            page = page_click(display, applied_box, pointer, ACCEPT_OK, "OK", failures, applied_size)
            if changed_pixels(page, question) < CHANGE_PIXELS:
                failures.append("OK left the confirmation shown")
            page_click(display, applied_box, pointer, OPTIONS_MENU_GAME, "Game after OK", failures, applied_size)
            wanted = dict(LOW_DETAIL, myWidth=str(applied_size[0]), myHeight=str(applied_size[1]))
            for key, value in wanted.items():
                got = wait_for_value(options_file, key, lambda v, value=value: v == value, 30.0)
                if got != value:
                    failures.append("after OK, leaving the graphics page wrote %s %r, expected %s" % (key, got, value))
            if log_count(scratch, restored) != 1:
                failures.append("OK set the graphics up again at %d x %d" % (WIDTH, HEIGHT))
    return failures


def screen_pixels(display):
    from PIL import Image
    png = subprocess.run(["import", "-display", display, "-window", "root", "png:-"], stdout=subprocess.PIPE,
                         timeout=60).stdout
    return Image.open(io.BytesIO(png)).convert("RGB")


def main():
    program, data, scratch_root = sys.argv[1:4]
    if not shutil.which("Xvfb") or not shutil.which("import"):
        print("skipped: Xvfb or ImageMagick's import is missing")
        return 0
    failures = []
    scratch = Scratch(scratch_root)
    folder = make_data(data, os.path.join(scratch.root, "data"))
    os.makedirs(scratch.user_folder())
    with open(os.path.join(scratch.user_folder(), "Game Options - Divizizar.txt"), "wb") as out:
        # Options of this machine's card (llvmpipe: Mesa's vendor id 0x10005,
        # device 0); another card's would be replaced by the machine's
        # defaults. Full texture quality and no anisotropic filtering: the
        # plate's one-pixel frame is compared exactly, and the anisotropic
        # sampler of the GL back end blurs it.
        out.write(b"myGraphicsCardId 0:65541\r\nmyTextureQuality 2\r\nmyAnisotropicFiltering 0\r\n"
                  b"myWidth %d\r\nmyHeight %d\r\nmyFullscreenFlag 0\r\n" % (WIDTH, HEIGHT))

    server, display = start_xvfb()
    try:
        env = scratch.env(display)
        failures += check_first_start(program, data, scratch_root + "_first", display)
        failures += check_launcher_closed(program, folder, env, display, data, scratch)

        first = start_at_launcher(program, folder, env, scratch)
        if not first:
            for failure in failures + ["Start Game: the launcher was not shown"]:
                print("FAILED: " + failure + "\n")
            return 1
        launcher, (left, top, _, _) = launcher_check()
        stdout = start_game(first, display, (left + 200, top + 200))
        if b"First frame drawn" not in stdout:
            first.wait(timeout=60)
            print("FAILED: no frame drawn\n" + stdout.decode() + first.stderr.read().decode())
            return 1

        # The window is where the screen shows the plate over the clear
        # colour: its box must be the options' size, and what it shows the
        # main menu of its golden picture, the plate's frame with it.
        import numpy
        fill, frame = skin_cell("DialogBack")
        plate = over(fill, CLEAR)
        # The pointer off the window (no button lit), and the picture once
        # two captures in a row agree.
        pointer = launcher.Input(display)
        pointer.move(SCREEN[0] - 1, SCREEN[1] - 1)
        pointer.close()
        still = screen_pixels(display)
        for _ in range(100):
            again = screen_pixels(display)
            if compare_pictures(again, still) is None:
                break
            still = again
        picture = numpy.asarray(still, dtype=numpy.int16)

        def near(colour):
            return numpy.all(numpy.abs(picture - numpy.array(colour, dtype=numpy.int16)) <= 2, axis=2)

        on_plate, on_frame = near(plate), near(frame[:3])
        rows = numpy.flatnonzero(on_plate.any(axis=1))
        columns = numpy.flatnonzero(on_plate.any(axis=0))
        if rows.size == 0:
            failures.append("no pixel of the screen shows the Backdrop plate %r over the clear colour %r"
                            % (plate, CLEAR))
        else:
            top, bottom, left, right = rows[0], rows[-1] + 1, columns[0], columns[-1] + 1
            if (right - left, bottom - top) != (WIDTH, HEIGHT):
                failures.append("the window is %d x %d at (%d, %d), expected %d x %d" % (
                    right - left, bottom - top, left, top, WIDTH, HEIGHT))
            if not on_frame[top:bottom, left:right].any():
                failures.append("the plate's frame %r does not show" % (frame[:3],))
            menu = still.crop((int(left), int(top), int(left) + WIDTH, int(top) + HEIGHT))
            menu.save(os.path.join(scratch.root, "main_menu.png"))
            problem = match_golden(menu, GOLDEN, "the main menu", os.path.join(scratch.root, "main_menu.png"))
            if problem:
                failures.append(problem)

        # A second start while the first runs: refused with code 3 (headless,
        # so no box waits for a click; its own documents folder keeps the
        # first one's log).
        second_env = dict(env, XDG_DOCUMENTS_DIR=os.path.join(scratch.home, "Documents2"))
        second = Run(program, ["-keepworkdir", "-debug", "-headless"], folder, second_env, timeout=60)
        if second.status != 255 or "Torvane is already running." not in second.stderr \
                or "Start-up failed with code 3: " not in second.log:
            failures.append("the second start was not refused with code 3:\n" + second.describe())

        # Exit asks first: No keeps the program running; Exit and Yes end it.
        # Each click waits for the question to show or to go.
        box = (int(left), int(top)) if rows.size else (0, 0)
        shown = still.crop((box[0], box[1], box[0] + WIDTH, box[1] + HEIGHT))
        pointer = launcher.Input(display)
        failures += check_options_pages(display, box, shown, scratch, pointer)
        for answer in (NO_BUTTON, YES_BUTTON):
            pointer.click(*window_point(box, EXIT_BUTTON))
            if not wait_for_window(display, box, shown, False, 30.0):
                failures.append("Exit showed no question")
            pointer.click(*window_point(box, answer))
            if answer == NO_BUTTON:
                pointer.move(SCREEN[0] - 1, SCREEN[1] - 1)
                if not wait_for_window(display, box, shown, True, 30.0):
                    failures.append("No did not close the question")
                if first.poll() is not None:
                    failures.append("the program ended after Exit and No (status %d)" % first.returncode)
        pointer.close()
        try:
            rest, errors = first.communicate(timeout=120)
        except subprocess.TimeoutExpired:
            failures.append("the program still ran two minutes after Exit and Yes")
            if not send_close_request(display, WINDOW_TITLE):
                first.send_signal(signal.SIGTERM)
            rest, errors = first.communicate(timeout=120)
        stdout += rest
        log = read_log(stdout.decode("utf-8", "replace"))
        if first.returncode != 0:
            failures.append("exit status %d after Exit and Yes\n%s" % (first.returncode, errors.decode()))
        if log.count("Exit app was confirmed by the user") != 1:
            failures.append("the exit was confirmed %d times, expected once (Yes only)"
                            % log.count("Exit app was confirmed by the user"))
        order = ["Window of %d x %d (windowed)" % (WIDTH, HEIGHT), "Renderer set up: %d x %d in the window" % (WIDTH, HEIGHT),
                 "First frame drawn", "Exit app was confirmed by the user", "Left the message loop (0)",
                 "Shutdown: the application", "Shutdown: the renderer", "Shutdown: the sound", "Shutdown: the input devices",
                 "Shutdown: the network", "Shutdown: the option list and the data directory",
                 "Shutdown: the logs and the archives"]
        positions = [log.find(line) for line in order]
        if not all(p >= 0 for p in positions) or positions != sorted(positions):
            failures.append("the log lines are missing or out of order: %r\n%s" % (list(zip(order, positions)), log))
        if not scratch.lock_is_free():
            failures.append("the instance lock is still held after the run")
        failures += check_restart_shows_options(program, folder, env, display, scratch, box)
    finally:
        server.terminate()
        server.wait(timeout=30)
    for failure in failures:
        print("FAILED: " + failure + "\n")
    if failures:
        return 1
    print("the launcher showed and its close control ended the program quietly; after Start Game the window "
          "opened at %d x %d, showed the main menu over the idle menu's plate, refused a second start, "
          "kept running after Exit and No and shut down in order after Exit and Yes"
          % (WIDTH, HEIGHT))
    return 0


if __name__ == "__main__":
    sys.exit(main())
