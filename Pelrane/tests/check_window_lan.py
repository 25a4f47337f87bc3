"""The LAN menus of the program's window as the window checks and the
session's short form (tools/session/play_session.py --short, which creates
a LAN server with a bot and follows its loading gauge) drive them through
the X server: the widgets of the main menu, the server browser, the server
settings, the bot screens and the loading screen in the GUIs' authoring
units; the program started on the main menu with its log and captures; a
row of the screen read back from the X server fast enough to follow the
loading gauge; the close request and exit checks of the join checks.
"""
import ctypes
import ctypes.util
import os
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "launcher", "tests"))
import check_window_camera  # noqa: E402
from check_window import WINDOW_TITLE, send_close_request  # noqa: E402
from tvn_process import make_data  # noqa: E402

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
# The in-game menus (data/gui/ingameslim.zadiv): the sidebar's Exit, the
# exit menu's Exit to Main Menu.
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


def screen_picture(display, out, name):
    """The whole screen read back with ImageMagick's import, kept as PNG."""
    target = os.path.join(out, name + ".png")
    subprocess.run(["import", "-display", display, "-window", "root", target], timeout=60, check=False)
    return target


def close_and_check(running, display, failures, out):
    """The window manager's close request: the program ends with status 0.
    Prints the failures; the exit status of the check."""
    if not send_close_request(display, WINDOW_TITLE):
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
