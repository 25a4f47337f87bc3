#!/usr/bin/env python3
"""A person's session with tvn in a window, driven through the X server
only (XTest): tvn runs at 1280 x 720 (its options file says so) on the
display given with --display, or on an Xvfb server of that size started for
the session, and the driver plays, in order:

 1. the front end's main menu (after the launcher's Start Game);
 2. Multiplayer, Local network, Create Server: a LAN server on the harbor
    with bots (Add Bots: players against two bots), Create;
 3. the team and role screens, when the match asks for them;
 4. the loading screen, and its continue click;
 5. a box drag over the local player's starting squads;
 6. a right click on the nearest command point, or on open ground, no unit
    stands on;
 7. a group stored (Ctrl+1) and recalled (1) by its keys;
 8. the order palette by its key (the move key M lights its Move button;
    a right click leaves the mode);
 9. a minimap click that moves the camera;
10. the strategic map opened and closed by its key (Space);
11. a reinforcement bought from the reinforcements menu (Q) and its drop
    zone placed on the strategic map;
12. a tactical aid's points earned in a fight (a force bought, each
    group sent by a right click at the enemy nearest to it, the camera
    sent there by the minimap and tilted at the window's edge until it
    shows them), and the cheapest aid (comma) chosen once ready and aimed
    on the ground by that enemy;
13. the in-game menu's Save, and the load-game pop-up's Load (a hosted
    match has them off: they are played in a single-player match on the
    harbor, "tvn -map harbor -bots 1", left by Exit to Windows);
14. play on (the match's speed raised on the console, as a person may) to
    the game end screen and the score sheet (F11 held near the end);
15. the end screen's Save replay, and back to the main menu;
16. the options screens: the resolution and a key binding changed, and
    read back after a restart;
17. the replay list plays the match's replay for 20 s with the replay
    control screen;
18. the screens no other step opens: each options page (a setting changed,
    the advanced graphics page's Revert question answered No), the
    credits, the LAN server browser (its list sorted and scrolled, the
    player name and the address edited), the advanced bots screen,
    Exit's question answered No, and a host with a password on this
    machine: its row in the list, the password asked (a wrong one refused),
    the server creation's Join Server.

Each step writes the program's own capture (the screenshot key) and the X
root window as PNG into the output folder, names them and prints what it
saw: the selection (from the match's client script, which only reports),
the order's command in the event stream ("-events"), the winner. A step the
program cannot do is said so and the session goes on when it can.

The match runs at 30 fixed steps a second of game time (the user's console
file "tvnautoexec.txt": "Time.FixedStep 30", as a person may put there), one
step a drawn frame; step 14 plays the round faster with the console's
"Time.Scale", typed through the X server (16 steps a frame while the end is
far, 2 near it, half a step on the end screens, 1 again before leaving).

usage: play_session.py <tvn> <data folder> <scratch folder> <output folder> [--display :N]
"""
import argparse
import math
import os
import re
import shutil
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
TESTS = os.path.join(HERE, "..", "..", "Pelrane", "tests")
sys.path.insert(0, TESTS)
sys.path.insert(0, os.path.join(TESTS, "..", "launcher", "tests"))
sys.path.insert(0, os.path.join(HERE, "..", "fixtures"))
import check_window_orders as orders  # noqa: E402

# The orders check's probes, read only: the server script writes the units'
# places, the client script the selection and the answers to the screen
# position and widget requests. The drops of that check are left out (the
# match's own starting units stand), and nothing of the later checks'
# additions (taken before they are imported).
SERVER_PROBE = orders.SERVER_PROBE.replace("if _check_step[0] == %d:" % orders.DROP_STEP, "if False:")
import check_window_lan as lan  # noqa: E402
import check_window_lan_join as lan_join  # noqa: E402
import check_window_reinforcements as reinforcements  # noqa: E402
from check_window import YES_BUTTON, start_xvfb  # noqa: E402
from tvn_process import Scratch, capture_frame, stop_process  # noqa: E402

WIDTH, HEIGHT = 1280, 720
# The GUIs are authored at 1024 x 768 and shown at the window's height,
# centred across its width.
VIRTUAL = (1024, 768)
SCALE = HEIGHT / VIRTUAL[1]
GUI_LEFT = (WIDTH - VIRTUAL[0] * SCALE) / 2
KEY_PRINT, KEY_RETURN, KEY_ESCAPE = 0xFF61, 0xFF0D, 0xFF1B
KEY_CONTROL_L, KEY_SPACE, KEY_M, KEY_Q, KEY_COMMA, KEY_1 = 0xFFE3, 0x20, 0x6D, 0x71, 0x2C, 0x31
KEY_GRAVE, KEY_F11, KEY_O = 0x60, 0xFFC8, 0x6F
# A point inside each team's deployment zone (tools/fixtures/make_zone_masks.py).
DEPLOYMENT_ZONES = {1: (120.0, 140.0), 2: (446.0, 200.0)}
STEP_RATE = 30
FRAME_LIMIT = 60.0
START_LIMIT = 400.0
# The minimap (data/gui/ingameslim.zadiv "MiniMap").
MINIMAP = (4, 572, 192, 192)
REST = (900, 300)


def gui(point, centred=False):
    """A point of the GUIs' authoring screen in window pixels: most widgets
    stretch with the window; those of "myAspect Centre" (the front end's
    menu buttons, the dialogs' and the in-game menu's buttons, the loading
    screen) keep their shape at the window's height, centred."""
    if centred:
        return GUI_LEFT + point[0] * SCALE, point[1] * SCALE
    return point[0] * WIDTH / VIRTUAL[0], point[1] * HEIGHT / VIRTUAL[1]


def widget_centre(widget, dx=0.5, dy=0.5, centred=False):
    x, y, w, h = widget
    return gui((x + w * dx, y + h * dy), centred)


def box(point):
    """A point as a widget of no size (a centre the checks name)."""
    return (point[0], point[1], 0, 0)


# The first plate of each GUI the session looks for (data/gui/ingameslim.zadiv).
FIRST_PLATES = {"SelectTeam": "myPlate_SelectTeamBG", "SelectRole": "myPlate_SelectRoleBG",
                "Reinforcements_Menu": "myPlate_Background", "TacticalAids": "myPlate_TacticalAidsBack",
                "Ingame_Main": "myPlate_Main", "MegaMap": "myPlate_MegaMapFilters", "GameEnd": "myPlate_GameEndBack",
                "ScoreSheet": "myPlate_ScoreSheetBackground", "ReplayControl": "myPlate_ReplayControlBack"}


class Session(orders.Match):
    """The running program from the front end on (no match from the
    options), with the orders check's probes in the harbor's scripts."""

    def __init__(self, program, data, scratch, out):
        saved = orders.SERVER_PROBE
        orders.SERVER_PROBE = SERVER_PROBE
        try:
            super().__init__(program, data, scratch)
        finally:
            orders.SERVER_PROBE = saved
        self.out = out
        self.number = 0
        self.pointer = None
        self.written = []
        self.selection = []

    def start(self, display):
        with open(self.output_path, "ab") as output:
            self.process = subprocess.Popen(
                [os.path.abspath(self.program), "-keepworkdir", "-debug", "-nointro", "-console",
                 "-events", self.events_path],
                cwd=self.folder, env=self.scratch.env(display), stdout=output, stderr=subprocess.STDOUT)
        self.display = display

    def capture(self, pointer=None):
        return capture_frame(os.path.join(self.scratch.user_folder(), "Screenshots"),
                             lambda: self.pointer.key(KEY_PRINT), self.alive, FRAME_LIMIT)

    def shot(self, name):
        """The program's capture and the X root window, kept as PNG; their
        names printed."""
        from PIL import Image
        self.number += 1
        base = os.path.join(self.out, "%02d_%s" % (self.number, name))
        names = []
        try:
            with Image.open(self.capture()) as picture:
                picture.convert("RGB").save(base + ".png")
            names.append(base + ".png")
        except RuntimeError as error:
            print("  (no capture: %s)" % error)
        subprocess.run(["import", "-display", self.display, "-window", "root", base + "_screen.png"], timeout=60,
                       check=False)
        names.append(base + "_screen.png")
        self.written += names
        print("  shots: " + ", ".join(os.path.basename(n) for n in names))
        return base + ".png"

    def click_at(self, pixel, button=1, frames=True):
        p = self.pointer
        p.move(*pixel)
        self.settle_frames(2, frames)
        p.button(button, True)
        self.settle_frames(1, frames)
        p.button(button, False)
        self.settle_frames(2, frames)

    def settle_frames(self, count, in_match=True):
        """count frames: the client script's in a match, captures outside."""
        if in_match:
            self.frames(count)
        else:
            for _ in range(count):
                self.capture()

    def screen_of(self, point, height):
        """The window pixel of a world point (x, z) at a height, None off
        the window."""
        answer = self.ask(["point 0 %.3f %.3f %.3f" % (point[0], height, point[1])])
        words = answer[0].split() if answer else []
        if len(words) < 4 or words[2] == "none":
            return None
        pixel = (float(words[2]) * WIDTH, float(words[3]) * HEIGHT)
        return pixel if 0 <= pixel[0] < WIDTH and 0 <= pixel[1] < HEIGHT else None

    def shown_gui(self, gui_name):
        """Whether a GUI of the match shows: its first plate is not hidden."""
        state = self.widget(gui_name, FIRST_PLATES[gui_name])
        return state is not None and state[0] != "2"

    def widget(self, gui_name, name):
        """(status, text) of a widget of the match's GUIs, or None."""
        for line in self.ask(["widget %s %s" % (gui_name, name)]):
            words = line.split(" ", 3)
            if words[0] == "widget" and words[2] != "none":
                return words[2], (words[3] if len(words) > 3 else "")
        return None



def _xlib():
    import ctypes
    x = ctypes.CDLL("libX11.so.6")
    x.XOpenDisplay.restype = ctypes.c_void_p
    x.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x.XDefaultRootWindow.restype = ctypes.c_ulong
    x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    x.XCloseDisplay.argtypes = [ctypes.c_void_p]
    x.XFree.argtypes = [ctypes.c_void_p]
    return ctypes, x


def offer_display_modes(display, sizes):
    """Gives the X screen's output (Xvfb's "screen", no other) the display
    modes of sizes beside its own, as a monitor lists several (XRandR). The
    output's modes as (width, height), or the reason none were added."""
    ctypes, x = _xlib()
    rr = ctypes.CDLL("libXrandr.so.2")

    class ModeInfo(ctypes.Structure):
        _fields_ = [("id", ctypes.c_ulong), ("width", ctypes.c_uint), ("height", ctypes.c_uint),
                    ("dotClock", ctypes.c_ulong), ("hSyncStart", ctypes.c_uint), ("hSyncEnd", ctypes.c_uint),
                    ("hTotal", ctypes.c_uint), ("hSkew", ctypes.c_uint), ("vSyncStart", ctypes.c_uint),
                    ("vSyncEnd", ctypes.c_uint), ("vTotal", ctypes.c_uint), ("name", ctypes.c_char_p),
                    ("nameLength", ctypes.c_uint), ("modeFlags", ctypes.c_ulong)]

    class Resources(ctypes.Structure):
        _fields_ = [("timestamp", ctypes.c_ulong), ("configTimestamp", ctypes.c_ulong), ("ncrtc", ctypes.c_int),
                    ("crtcs", ctypes.POINTER(ctypes.c_ulong)), ("noutput", ctypes.c_int),
                    ("outputs", ctypes.POINTER(ctypes.c_ulong)), ("nmode", ctypes.c_int),
                    ("modes", ctypes.POINTER(ModeInfo))]

    class OutputInfo(ctypes.Structure):
        _fields_ = [("timestamp", ctypes.c_ulong), ("crtc", ctypes.c_ulong), ("name", ctypes.c_char_p),
                    ("nameLen", ctypes.c_int)]

    rr.XRRGetScreenResources.restype = ctypes.POINTER(Resources)
    rr.XRRGetScreenResources.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    rr.XRRFreeScreenResources.argtypes = [ctypes.c_void_p]
    rr.XRRGetOutputInfo.restype = ctypes.POINTER(OutputInfo)
    rr.XRRGetOutputInfo.argtypes = [ctypes.c_void_p, ctypes.c_void_p, ctypes.c_ulong]
    rr.XRRFreeOutputInfo.argtypes = [ctypes.c_void_p]
    rr.XRRCreateMode.restype = ctypes.c_ulong
    rr.XRRCreateMode.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ModeInfo)]
    rr.XRRAddOutputMode.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong]
    dpy = x.XOpenDisplay(display.encode())
    if not dpy:
        return "no X display %s" % display
    try:
        root = x.XDefaultRootWindow(dpy)
        resources = rr.XRRGetScreenResources(dpy, root)
        if not resources or resources.contents.noutput != 1:
            return "not one output"
        output = resources.contents.outputs[0]
        info = rr.XRRGetOutputInfo(dpy, resources, output)
        name = info.contents.name if info else None
        if info:
            rr.XRRFreeOutputInfo(info)
        have = [(resources.contents.modes[i].width, resources.contents.modes[i].height)
                for i in range(resources.contents.nmode)]
        rr.XRRFreeScreenResources(resources)
        if name != b"screen":
            return "the output %r is not Xvfb's" % name
        for width, height in sizes:
            if (width, height) in have:
                continue
            label = b"%dx%d" % (width, height)
            mode = ModeInfo(width=width, height=height, dotClock=width * height * 60, hTotal=width, vTotal=height,
                            name=label, nameLength=len(label))
            rr.XRRAddOutputMode(dpy, output, rr.XRRCreateMode(dpy, root, ctypes.byref(mode)))
        x.XSync(dpy, 0)
        resources = rr.XRRGetScreenResources(dpy, root)
        have = [(resources.contents.modes[i].width, resources.contents.modes[i].height)
                for i in range(resources.contents.nmode)]
        rr.XRRFreeScreenResources(resources)
        return have
    finally:
        x.XCloseDisplay(dpy)


def window_box(display):
    """The largest shown window on the X screen (the program's): x, y,
    width, height; None without one."""
    ctypes, x = _xlib()

    class Attributes(ctypes.Structure):
        _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int), ("height", ctypes.c_int),
                    ("border_width", ctypes.c_int), ("depth", ctypes.c_int), ("visual", ctypes.c_void_p),
                    ("root", ctypes.c_ulong), ("c_class", ctypes.c_int), ("bit_gravity", ctypes.c_int),
                    ("win_gravity", ctypes.c_int), ("backing_store", ctypes.c_int),
                    ("backing_planes", ctypes.c_ulong), ("backing_pixel", ctypes.c_ulong),
                    ("save_under", ctypes.c_int), ("colormap", ctypes.c_ulong), ("map_installed", ctypes.c_int),
                    ("map_state", ctypes.c_int), ("all_event_masks", ctypes.c_long),
                    ("your_event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
                    ("override_redirect", ctypes.c_int), ("screen", ctypes.c_void_p)]

    x.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                             ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                             ctypes.POINTER(ctypes.c_uint)]
    x.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(Attributes)]
    dpy = x.XOpenDisplay(display.encode())
    if not dpy:
        return None
    try:
        root_out, parent = ctypes.c_ulong(), ctypes.c_ulong()
        children, count = ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
        if not x.XQueryTree(dpy, x.XDefaultRootWindow(dpy), ctypes.byref(root_out), ctypes.byref(parent),
                            ctypes.byref(children), ctypes.byref(count)):
            return None
        best = None
        for i in range(count.value):
            attributes = Attributes()
            if x.XGetWindowAttributes(dpy, children[i], ctypes.byref(attributes)) and attributes.map_state == 2:
                box = (attributes.x, attributes.y, attributes.width, attributes.height)
                if best is None or box[2] * box[3] > best[2] * best[3]:
                    best = box
        if children:
            x.XFree(children)
        return best
    finally:
        x.XCloseDisplay(dpy)


def box_centre(widget):
    """The centre of a widget (x, y, w, h) on the authoring screen."""
    x, y, w, h = widget
    return x + w / 2, y + h / 2


def differs(path, other, boxes=None, tolerance=24, share=0.05):
    """What differs between two pictures (paths) in boxes of the authoring
    screen (None: the whole picture), None when they match within the
    channel tolerance and the share of pixels."""
    from PIL import Image
    with Image.open(path) as first, Image.open(other) as second:
        return compare_look(first.convert("RGB"), second.convert("RGB"), (boxes, tolerance, share))


def drawn_frames(s, count):
    """Waits for count frames the program draws: the client script runs
    once a game step, and a frame runs as many steps as the typed time
    scale (s.time_scale, 1 by default) says."""
    s.frames(count * max(1, math.ceil(getattr(s, "time_scale", 1.0))))


def events_tail(s, size=1 << 16):
    """The last lines of the match's event stream (its last size bytes)."""
    try:
        with open(s.events_path, "rb") as stream:
            stream.seek(0, os.SEEK_END)
            stream.seek(max(0, stream.tell() - size))
            return stream.read().decode("latin-1").splitlines()[1:]
    except OSError:
        return []


def domination_bar(s):
    """The domination bar's balance as the match last sent it (0.5 even,
    0 or 1 a side's win), None before it."""
    for line in reversed(events_tail(s)):
        found = re.search(r"\] UpdateBalanceFactor\(([-\d.e]+)\)", line)
        if found:
            return float(found.group(1))
    return None


def leave_for_menu(s, marker, what):
    """The in-game menu's Exit, Exit to main menu and Yes, as a person
    leaves a match or a replay (Escape closes what the match shows first);
    waits for marker in the log after the Yes, what failing that."""
    try:
        open_ingame_menu(s)
    except RuntimeError:
        open_ingame_menu(s)
    mark = len(s.log())
    s.click_at(widget_centre(lan.INGAME_EXIT, centred=True), 1, False)
    s.click_at(widget_centre(lan.INGAME_EXIT_TO_MENU, centred=True), 1, False)
    s.click_at(gui(YES_BUTTON, True), 1, False)
    s.wait(lambda: marker in s.log()[mark:], 60.0, what)
    s.settle_frames(5, False)


def reinforcement_menu_open(s):
    """Whether the reinforcements menu shows, as a person sees it: its
    panel's dark plate fills most of its box in the program's capture (the
    widgets' states stay as they are while their screen is closed)."""
    from PIL import Image
    x0, y0 = gui(reinforcements.MENU_BOX[:2])
    x1, y1 = gui(reinforcements.MENU_BOX[2:])
    with Image.open(s.capture()) as picture:
        pixels = list(picture.convert("RGB").crop((int(x0), int(y0), int(x1), int(y1))).getdata())
    return sum(1 for pixel in pixels if max(pixel) < 70) > 0.5 * len(pixels)


# The tactical aids' panel (data/gui/ingameslim.zadiv "TacticalAids"): its
# category tabs and its aid buttons, and the longest wait for the points.
AID_TABS = [(614 + 136 * i, 50, 124, 28) for i in range(3)]
AID_POINTS_LIMIT = 120.0


def aid_button(index):
    """The centre of the panel's aid button of that index."""
    return 616 + 60, 90 + 13 + 38 * index


def aid_points(s):
    """The player's tactical-aid points as the HUD's counter shows them."""
    state = s.widget("Combat", "myText_TacticalAids")
    found = re.search(r"-?\d+", state[1]) if state else None
    return int(found.group(0)) if found else 0


def aid_tab(s):
    """The first tab of the panel that shows aids (a click on each in turn,
    as a person looks): (tab, {button: the price of its first level}), or
    (None, {}) when none does."""
    for tab, widget in enumerate(AID_TABS):
        s.click_at(widget_centre(widget), 1)
        s.frames(3)
        prices = {}
        for i in range(10):
            state = s.widget("TacticalAids", "myButton_TA%d" % i)
            text = s.widget("TacticalAids", "myText_TA%d_0" % i)
            if state and state[0] != "2" and text and text[1].strip().isdigit():
                prices[i] = int(text[1])
        if prices:
            return tab, prices
    return None, {}



# The fight for the aids' points: a round of attack orders every
# FIGHT_ROUND s (each own squad at the enemy nearest to it), the points
# looked at every second, for AID_POINTS_LIMIT s at most from the first
# order on; the rounds wait ENEMY_LIMIT s at most for a first enemy to
# send the squads at (the step played soon after the match's start, as
# "--only" may, finds the bots with no units yet).
FIGHT_ROUND = 12.0
ENEMY_LIMIT = 120.0
# The longest wait for the aid's recharge once the points are there.
AID_READY_LIMIT = 60.0
# The units bought for the fight at once.
FORCE = 4


def aid_names(tab, prices):
    """The names the panel's buttons show, by button: the support weapons
    of the tab's category (data/supportweapons.zadiv, in their order) of the
    faction whose first-level prices are the panel's; {} when none fits."""
    path = os.path.join(HERE, "..", "..", "data", "supportweapons.zadiv")
    weapons, current = [], None
    with open(path) as data:
        for line in data:
            words = line.split(None, 1)
            if not words:
                continue
            if words[0] == "SupportWeapon":
                current = {"name": words[1].strip()}
                weapons.append(current)
            elif current is not None and words[0] in ("myTeam", "myGuiName", "myCategory", "myCost1"):
                current.setdefault(words[0], words[1].strip().strip('"'))
    wanted = [prices[i] for i in sorted(prices)]
    for team in sorted({w.get("myTeam") for w in weapons}):
        shown = [w for w in weapons if w.get("myTeam") == team and w.get("myCategory") == "CATEGORY_%d" % (tab + 1)]
        if [int(w.get("myCost1", -1)) for w in shown] == wanted:
            return {i: w.get("myGuiName", w["name"]) for i, w in zip(sorted(prices), shown)}
    return {}


def open_pixel(s, pixel, own_pixels):
    """Whether a window pixel lies in the open window (ORDER_AREA, off the
    HUD's plates) and off the own units' pixels."""
    x, y = pixel
    return (ORDER_AREA[0] <= x <= ORDER_AREA[2] and ORDER_AREA[1] <= y <= ORDER_AREA[3]
            and not any(x0 <= x <= x1 and y0 <= y <= y1 for x0, y0, x1, y1 in HUD_PLATES)
            and not any(math.hypot(x - px, y - py) < 20.0 for px, py in own_pixels))


# The window's rows in which a point the camera is sent to should show (the
# open window's middle, above the HUD's bottom row); the frames the pointer
# rests on a window edge at a time to tilt the camera there (three times as
# many while the point is off the picture), the frames the view is given to
# settle after each, and the most tilts.
TILT_BAND = (200, 520)
TILT_FRAMES = 2
TILT_SETTLE = 6
TILT_TRIES = 30
# Where the pointer tilts the camera (the screen edges' rotation): on the
# window's bottom edge down, on its top edge (between the top bar's plates)
# up.
TILT_EDGES = {1: (WIDTH // 2, HEIGHT - 1), -1: (392, 0)}


def nearer_than_middle(s, point):
    """1 when the ground point lies nearer the camera than the ground at
    the window's middle (or the middle shows no ground: the view looks at
    the horizon), -1 when it lies beyond: whether the camera is to be tilted
    down or up to show it."""
    grounds = []
    for pixel in ((WIDTH // 2, HEIGHT // 2), (WIDTH // 2, TILT_BAND[1])):
        s.pointer.move(*pixel)
        s.frames(2)
        grounds.append(reinforcements.ground_under_pointer(s))
    middle, lower = grounds
    if middle is None or lower is None:
        return 1
    ahead = (middle[0] - lower[0], middle[1] - lower[1])
    return 1 if (point[0] - middle[0]) * ahead[0] + (point[1] - middle[1]) * ahead[1] < 0 else -1


def tilt_towards(s, point, height):
    """The camera tilted at the window's bottom or top edge, as a person
    tilts the view, until the ground point (x, z) at that height shows in
    the rows of TILT_BAND: its pixel, None when it does not after
    TILT_TRIES tilts."""
    tilts = []
    for _ in range(TILT_TRIES):
        pixel = s.screen_of(point, height)
        if pixel and TILT_BAND[0] <= pixel[1] <= TILT_BAND[1]:
            if tilts:
                print("    the camera tilted down %d and up %d times to show %.0f, %.0f at the pixel %.0f, %.0f" % (
                    tilts.count(1), tilts.count(-1), point[0], point[1], pixel[0], pixel[1]))
            return pixel
        way = (1 if pixel[1] > TILT_BAND[1] else -1) if pixel else nearer_than_middle(s, point)
        tilts.append(way)
        s.pointer.move(*TILT_EDGES[way])
        s.frames(TILT_FRAMES if pixel else 3 * TILT_FRAMES)
        s.pointer.move(*gui(REST))
        s.frames(TILT_SETTLE)
    return None


def camera_to(s, point, height):
    """The camera over a ground point (x, z) at a height by a minimap click,
    as a person moves it, then tilted until the point shows in the open
    window: the minimap keeps the camera's pitch, and after the glide to
    the drop zone (which turns the camera to the first command point) it
    looks along the ground, the point below the picture. The point's pixel,
    None when it does not show."""
    s.click_at(minimap_pixel(point), 1)
    s.frames(20)
    return tilt_towards(s, point, height)


def buy_force(s, count, choose=min):
    """count units of the cheapest slot the reinforcements menu (Q) offers
    (or the slot choose picks by price: max, the dearest) bought and
    deployed at the placed drop zone, the menu closed again: what was
    bought and dropped, as text."""
    prices, texts = open_reinforcements(s)
    if not prices:
        raise RuntimeError("the menu offers no unit: %s" % texts)
    slot = choose(prices, key=lambda i: prices[i])
    for _ in range(count):
        s.click_at(gui(reinforcements.buy_button(slot)), 1)
    bought = reinforcements.widgets(s, ["myTextLabel_OrderedUnitCount0"])["myTextLabel_OrderedUnitCount0"][1]
    drop = deploy_order(s, bought)
    s.pointer.move(*gui(REST))
    s.frames(10)
    if reinforcement_menu_open(s):
        s.pointer.key(KEY_Q)
        s.frames(5)
    return "slot %d at %d ordered %s times; the drop at %.0f, %.0f with %d units" % (
        slot, prices[slot], bought, drop[0], drop[1], drop[2])


def open_reinforcements(s):
    """The reinforcements menu open (by its key Q when it is not): the
    prices of its unit slots and the texts it shows, as unit_prices reads
    them, for the local team's drops."""
    # The drops the reinforcements check reads are those of the local team.
    reinforcements.LOCAL_TEAM = local_team(s)
    s.pointer.move(*gui(REST))
    if not reinforcement_menu_open(s):
        s.pointer.key(KEY_Q)
        s.frames(5)
    return unit_prices(s)


def deploy_order(s, bought, shot=None):
    """The order deployed once the menu's Deploy button is enabled: the
    first drop that follows the click (position and unit count); shot, when
    given, names the screenshot taken after the drop or its failure."""
    s.wait(lambda: reinforcements.widgets(s, ["myButton_Deploy"])["myButton_Deploy"][0] == "0", FRAME_LIMIT,
           "the Deploy button did not become enabled (ordered %r)" % bought)
    lines = len(s.events())
    s.click_at(gui(reinforcements.DEPLOY_BUTTON), 1)
    s.frames(8)
    try:
        s.wait(lambda: reinforcements.drops(s, lines), FRAME_LIMIT * 2, "no drop after Deploy")
    finally:
        if shot:
            s.frames(10)
            s.shot(shot)
    return reinforcements.drops(s, lines)[0]


# Own units this near each other are sent as one group.
GROUP_REACH = 40.0


def attack_round(s):
    """Each group of own units standing together, selected by a box drag
    over them (a click on a lone unit), sent by a right click at the enemy
    nearest to it: the orders given, (units, enemy) each, and why the
    other groups got none."""
    team = local_team(s)
    table = s.units()
    own = {u: row for u, row in table.items() if row[1] == team}
    groups = []
    for u in sorted(own):
        for group in groups:
            if math.hypot(own[group[0]][3] - own[u][3], own[group[0]][5] - own[u][5]) < GROUP_REACH:
                group.append(u)
                break
        else:
            groups.append([u])
    given = []
    skipped = []
    for group in groups:
        table = s.units()
        group = [u for u in group if u in table]
        enemies = {u: row for u, row in table.items() if row[1] not in (0, team)}
        if not group or not enemies:
            skipped.append("units %s: %s" % (group, "gone" if not group else "no enemy left"))
            continue
        middle = (sum(table[u][3] for u in group) / len(group), sum(table[u][5] for u in group) / len(group))
        camera_to(s, middle, sum(table[u][4] for u in group) / len(group))
        shown = [p for p in s.screen(group).values() if p is not None and open_pixel(s, p, [])]
        if not shown:
            skipped.append("units %s: none on open ground in the picture (%s)" % (group, s.screen(group)))
            continue
        area = orders.box_of(shown, orders.BOX_MARGIN)
        if len(shown) > 1 and open_pixel(s, area[:2], []) and open_pixel(s, area[2:], []):
            orders.drag(s, s.pointer, area)
        else:
            s.click_at(shown[0], 1)
        if not set(selected(s)) & set(group):
            skipped.append("units %s: not selected by the %s (selected %s)" % (
                group, "drag" if len(shown) > 1 else "click", selected(s)))
            continue
        target = min(enemies, key=lambda u: math.hypot(enemies[u][3] - middle[0], enemies[u][5] - middle[1]))
        row = enemies[target]
        pixel = camera_to(s, (row[3], row[5]), row[4]) or s.screen_of((row[3], row[5]), row[4])
        own_pixels = [p for p in s.screen(sorted(own)).values() if p is not None]
        if not pixel or not open_pixel(s, pixel, own_pixels):
            skipped.append("units %s: the enemy %d not on open ground in the picture (%s)" % (group, target, pixel))
            continue
        s.click_at(pixel, 3)
        given.append((selected(s), target))
    s.pointer.move(*gui(REST))
    return given, skipped


def fight_for_points(s, price):
    """Rounds of attack orders until the HUD's counter shows price points
    or AID_POINTS_LIMIT s pass from the first order on (ENEMY_LIMIT s
    without one): (the points, the rounds)."""
    began = time.monotonic()
    fought = None
    rounds = 0
    points = aid_points(s)
    while points < price and s.alive() and (
            time.monotonic() - fought < AID_POINTS_LIMIT if fought else time.monotonic() - began < ENEMY_LIMIT):
        round_began = time.monotonic()
        if rounds == 0 or not own_units(s):
            # The menu's credits buy a force for the fight, as a person
            # spends them.
            try:
                print("  bought: " + buy_force(s, FORCE))
            except RuntimeError as error:
                print("  nothing bought: %s" % error)
        given, skipped = attack_round(s)
        if given and fought is None:
            fought = round_began
        rounds += 1
        points = aid_points(s)
        print("  round %d at %.0f s: %s; the points %s" % (
            rounds, round_began - began, ", ".join("units %s sent at unit %d" % g for g in given) or "no order",
            points))
        for reason in skipped:
            print("    no order for " + reason)
        while points < price and time.monotonic() - round_began < FIGHT_ROUND and s.alive():
            time.sleep(1.0)
            points = aid_points(s)
        if rounds == 1:
            s.shot("fighting_for_points")
    return points, rounds


def aid_ready(s, prices):
    """(the button,) of the cheapest aid whose button is enabled (ready
    and paid for by the points), None before one is."""
    points = aid_points(s)
    for i in sorted(prices, key=lambda i: prices[i]):
        state = s.widget("TacticalAids", "myButton_TA%d" % i) if prices[i] <= points else None
        if state and state[0] == "0":
            return (i,)
    return None


def aid_target(s):
    """The enemy nearest to the own units, the camera moved over it by a
    minimap click (and tilted to show it): its row of s.units(), None
    without enemies."""
    team = local_team(s)
    table = s.units()
    own = [row for row in table.values() if row[1] == team]
    enemies = [row for row in table.values() if row[1] not in (0, team)]
    if not enemies:
        return None
    middle = (sum(r[3] for r in own) / len(own), sum(r[5] for r in own) / len(own)) if own else (300.0, 300.0)
    row = min(enemies, key=lambda r: math.hypot(r[3] - middle[0], r[5] - middle[1]))
    camera_to(s, (row[3], row[5]), row[4])
    return row


# The aid's aim lies this near the enemy it is meant for, where the open
# window shows ground there.
AIM_REACH = 60.0


def aid_aim(s, enemy):
    """Where the chosen aid is aimed: the ground under the enemy's pixel,
    or ground within AIM_REACH of it towards the window's lower left (the
    open panel covers the upper right), else open ground: (pixel, ground
    point)."""
    candidates = []
    spot = s.screen_of((enemy[3], enemy[5]), enemy[4]) if enemy else None
    if spot:
        candidates += [((spot[0] - 50 * k, spot[1] + 35 * k), True) for k in range(10)]
    candidates += [(pixel, False) for pixel in OPEN_GROUND]
    panel = tuple(gui((604, 42))) + tuple(gui((1020, 470)))
    for spot, near in candidates:
        if not open_pixel(s, spot, []) or (panel[0] <= spot[0] <= panel[2] and panel[1] <= spot[1] <= panel[3]):
            continue
        s.pointer.move(*spot)
        s.frames(2)
        ground = reinforcements.ground_under_pointer(s)
        if ground and (not near or math.hypot(ground[0] - enemy[3], ground[1] - enemy[5]) <= AIM_REACH):
            return spot, tuple(round(v) for v in ground)
    raise RuntimeError("no open ground to aim the aid at")


STEPS = []


def step(title):
    def register(function):
        STEPS.append((title, function))
        return function
    return register


# The launcher's dialog (738 x 544, in the middle of the screen): its Support
# button and an empty place of its background above the news, in pixels.
LAUNCHER_SIZE = (738, 544)
LAUNCHER_SUPPORT = ((371 + 56) * 3 // 2, (88 + 10) * 13 // 8)
LAUNCHER_BACKGROUND = (200 * 3 // 2, 20 * 13 // 8)


def launcher_pointer(s):
    """A person's pointer on the launcher before Start Game: over the Support
    button (it lights) and off it again, then the dialog dragged by its
    background a little way and let go."""
    left, top = (WIDTH - LAUNCHER_SIZE[0]) // 2, (HEIGHT - LAUNCHER_SIZE[1]) // 2
    for x, y in (LAUNCHER_SUPPORT, (LAUNCHER_SUPPORT[0] + 8, LAUNCHER_SUPPORT[1]), LAUNCHER_BACKGROUND):
        s.pointer.move(left + x, top + y)
        time.sleep(0.15)
    x, y = left + LAUNCHER_BACKGROUND[0], top + LAUNCHER_BACKGROUND[1]
    s.pointer.xt.XTestFakeButtonEvent(s.pointer.dpy, 1, 1, 0)
    s.pointer.x.XSync(s.pointer.dpy, 0)
    for offset in range(4, 41, 4):
        time.sleep(0.03)
        s.pointer.move(x + offset, y + offset // 2)
    time.sleep(0.05)
    s.pointer.xt.XTestFakeButtonEvent(s.pointer.dpy, 1, 0, 0)
    s.pointer.x.XSync(s.pointer.dpy, 0)
    time.sleep(0.1)


@step("the main menu")
def main_menu(s):
    s.wait(lambda: "Launcher shown" in s.log(), 60.0, "the launcher was not shown")
    launcher_pointer(s)
    s.pointer.move(WIDTH // 2, HEIGHT // 2)
    s.pointer.key(KEY_RETURN)
    s.wait(lambda: "First frame drawn" in s.log(), 120.0, "the main menu was not shown")
    s.settle_frames(3, False)
    s.shot("main_menu")
    return "the main menu shows"


def menu_click(s, widget, name=None, centred=False, in_match=False):
    s.click_at(widget_centre(widget, centred=centred), 1, in_match)
    s.settle_frames(2, False)
    if name:
        s.shot(name)


@step("a LAN game on the harbor against bots (Multiplayer, Local network, Create Server, Add Bots)")
def lan_game(s):
    menu_click(s, lan.MAIN_MULTIPLAYER, "multiplayer", True)
    menu_click(s, lan.MENU_LOCAL_NETWORK, "local_network", True)
    # The name field offers the profile's server name (the data's default
    # on a first run): a person keeps it.
    menu_click(s, lan.BROWSER_CREATE_SERVER, "create_server")
    names = re.findall(r"SetupMaps\(\): +\d+ - (.*?) - maps/", s.log())
    line = list(reversed(names)).index("Harbor Watch")
    menu_click(s, (lan.SETTINGS_AVAILABLE_MAPS[0], lan.SETTINGS_AVAILABLE_MAPS[1] + 4 + lan.LINE_HEIGHT * line, 200,
                   lan.LINE_HEIGHT))
    menu_click(s, lan.SETTINGS_ADD_MAP, "harbor_chosen")
    menu_click(s, lan.SETTINGS_ADD_BOTS, "add_bots")
    menu_click(s, lan.BOTS_MODE_COMBO)
    menu_click(s, lan.combo_line(lan.BOTS_MODE_COMBO, 2), "players_vs_bots")
    menu_click(s, lan.PVSB_NUMBER_COMBO)
    menu_click(s, lan.combo_line(lan.PVSB_NUMBER_COMBO, 1))
    menu_click(s, lan.BOTS_OK, "bots_set")
    s.log_mark = len(s.log())
    s.pointer.move(*widget_centre(lan.SETTINGS_CREATE))
    time.sleep(0.1)
    s.pointer.button(1, True)
    s.pointer.button(1, False)
    s.pointer.move(4, 4)
    return "server settings: the offered server name kept, the harbor, players against two bots; Create pressed"


# Seconds from the briefing's start to its first page's picture: the page
# fades in over 1 s (the harbor's slides: "myFadeInTime" 1.0, then shown for
# "myTimeToShow" 4.0), and the frame that ends the fade may come a little
# after the log line, so the picture is taken well inside the shown time.
BRIEFING_PAGE_SETTLED = 2.0


@step("the loading screen")
def loading(s):
    s.wait(lambda: "Starting loading briefing" in s.log() or "--- Finished loading ---" in s.log(), START_LIMIT,
           "no loading screen")
    time.sleep(BRIEFING_PAGE_SETTLED)
    s.number += 1
    shot = lan.screen_picture(s.display, s.out, "%02d_loading_screen" % s.number)
    s.written.append(shot)
    print("  shots: " + os.path.basename(shot))
    s.wait(lambda: "--- Finished loading ---" in s.log(), START_LIMIT, "the match did not load")
    time.sleep(1.0)
    s.number += 1
    shot = lan.screen_picture(s.display, s.out, "%02d_loading_done_screen" % s.number)
    s.written.append(shot)
    print("  shots: " + os.path.basename(shot))
    s.click_at(widget_centre(lan.LOADING_OK, centred=True), 1, False)
    s.wait(lambda: s.frame() > 0, START_LIMIT, "the continue click did not start the match")
    bots = re.findall(r"created ai player from file (\S+) on slot (\d+)", s.log())
    return "loaded; the match runs with bots on slots %s" % [slot for _, slot in bots]


@step("the team and role screens, asked at the match's start")
def team_and_role(s):
    # A player of a LAN match on no team starts on the side choice.
    s.wait(lambda: "Side choice shown" in s.log(), 30.0, "the match's start asked for no side")
    s.frames(5)
    s.shot("side_choice")
    if "Side choice sent" in s.log():
        raise RuntimeError("the side choice chose a team by itself")
    # The bots play team 1 (players against bots): the player joins team 2.
    s.click_at(widget_centre((552, 172, 260, 48)), 1)
    s.wait(lambda: "Side choice sent: team" in s.log(), 20.0, "the click on Team 2 sent no side choice")
    s.wait(lambda: "Player 0 joined team" in s.log(), 30.0, "the side choice was not answered")
    # The role choice follows the host's answer.
    s.wait(lambda: "Role choice shown" in s.log(), 40.0, "the team joined brought no role choice")
    s.frames(5)
    s.shot("team_chosen")
    role = re.findall(r"Role choice shown \((\d+) roles\)", s.log())
    # A corner of the first role's slot clear of its labels.
    s.click_at(widget_centre(lan_join.FIRST_ROLE, 0.97, 0.15), 1)
    s.wait(lambda: "Role chosen" in s.log(), 20.0, "the click on the first role chose none")
    s.frames(10)
    s.shot("role_chosen")
    joined = re.findall(r"Player 0 joined team (\d+)", s.log())
    chosen = re.findall(r"Role chosen: (-?\d+)", s.log())
    return "the side choice asked at the start; %s; team %s joined; the role screen listed %s roles, role %s chosen" % (
        re.findall(r"Side choice sent: team \d+", s.log())[-1], joined[-1], role[-1] if role else "?",
        chosen[-1] if chosen else "none")


def local_team(s):
    """The local player's team: the log's record of slot 0, else 1."""
    found = re.findall(r"Player 0 joined team (\d+)", s.log())
    found = found or re.findall(r"Joined team (\d+)", s.log())
    return int(found[-1]) if found else 1


def own_units(s):
    team = local_team(s)
    return sorted(u for u, row in s.units().items() if row[1] == team)


def events_since(s, lines, units=None):
    """The event names after event line lines (those naming one of units,
    when given), each once, in order."""
    names = []
    for line in s.events()[lines:]:
        found = re.search(r"\] (\w+)\((.*)\)$", line)
        if not found:
            continue
        if units is not None and not set(int(w) for w in re.findall(r"\b\d+\b", found.group(2))) & set(units):
            continue
        if found.group(1) not in names:
            names.append(found.group(1))
    return names


def selected(s):
    state = s.state()
    return sorted(state[1]) if state else []


def zone_pixel(s, point):
    """The strategic map's pixel of a ground point: first at height 0,
    then at the height of the ground found under that pixel (the overview
    looks down at a slant), as the reinforcements check finds it."""
    spot = s.screen_of(point, 0.0)
    if spot:
        s.pointer.move(*spot)
        s.frames(3)
        ground = reinforcements.ground_under_pointer(s, True)
        spot = s.screen_of(point, ground[2] if ground else 0.0)
    if not spot:
        raise RuntimeError("the point %s of the team's deployment zone is off the strategic map" % (point,))
    s.pointer.move(*spot)
    s.frames(3)
    print("  the ground point %s at the pixel %d, %d (the ground under it: %s)"
          % (point, spot[0], spot[1], reinforcements.ground_under_pointer(s)))
    return spot


@step("a box drag selects the starting squads")
def drag_select(s):
    # The starting squads come when the match starts (its start delay runs
    # from the player's team on), for the team and the role chosen.
    try:
        s.wait(lambda: own_units(s), 90.0, "no starting squads came")
        print("  the starting squads: %s" % own_units(s))
    except RuntimeError:
        # None came (see the report): the squads of a first reinforcement,
        # bought from the menu, stand in for them.
        print("  no starting squads came to the local player; a reinforcement is bought for the drag")
        print("  " + buy_and_drop(s, "first"))
        s.wait(lambda: own_units(s), 90.0, "the local player has no units")
    s.steps(60)
    # The camera to the own units by its key (End: the next unit group),
    # and the end of its move (0.375 s for a way under 1 km) first.
    s.pointer.move(*gui(REST))
    s.pointer.key(0xFF57)
    s.frames(30)
    own = own_units(s)
    screen = s.screen(own)
    shown = [p for p in screen.values() if p is not None and 0 < p[0] < WIDTH and 60 < p[1] < HEIGHT * 0.8]
    if not shown:
        s.shot("no_own_units")
        raise RuntimeError("no own unit on the screen after the camera key: %s" % screen)
    area = orders.box_of(shown, orders.BOX_MARGIN)
    orders.drag(s, s.pointer, area)
    s.pointer.move(*gui(REST))
    s.frames(3)
    s.shot("box_selection")
    s.selection = selected(s)
    table = s.units()
    squads = sorted({table[u][2] for u in s.selection if u in table})
    if not s.selection:
        raise RuntimeError("the drag over %s selected nothing" % (tuple(round(v) for v in area),))
    return "selected units %s (squads %s) of the own %s" % (s.selection, squads, own)


COMMAND_POINTS = {"cpWarehouse": (300.0, 300.0), "cpBreakwater": (500.0, 300.0)}


def minimap_pixel(point):
    """The minimap's pixel of a world point: the still minimap shows the
    whole harbor (1536 units a side) turned a half turn, x growing to the
    left and z downwards."""
    x, y, w, h = MINIMAP
    return gui((x + w * (1.0 - point[0] / 1536.0), y + h * point[1] / 1536.0))


# Where a right click of the order may land: the window inside the edges
# that scroll the camera, and off the HUD (the top bar, the aids' panel, the
# minimap with its buttons, the unit bar and the palette), in window pixels.
ORDER_AREA = (100, 80, 1180, 600)
HUD_PLATES = ((0, 520, 300, HEIGHT), (1010, 0, WIDTH, 170))
# The ground under the click lies this far or more from every unit, and its
# pixel this far from theirs; a command point's ground within POINT_REACH of
# the point.
UNIT_CLEARANCE = 20.0
UNIT_PIXELS = 60.0
POINT_REACH = 15.0
# Open ground where no command point is clear: the window's middle first,
# then a grid over ORDER_AREA.
OPEN_GROUND = [(640, 450)] + [(x, y) for y in (540, 420, 300, 200) for x in (340, 520, 760, 940, 1120)]


def order_target(s, table, units):
    """The window pixel of the right click and what lies there: the
    nearest command point the selection does not stand on, where its pixel
    lies in ORDER_AREA and the ground under the pointer there is the
    point's; else open ground in the window's middle. Either ground lies
    UNIT_CLEARANCE from every unit (a right click on a unit is no move
    order) and off the units' pixels."""
    middle = orders.centre(table, units)

    def away(item):
        return math.hypot(item[1][0] - middle[0], item[1][1] - middle[1])
    height = sum(table[u][4] for u in units) / len(units)
    candidates = []
    points = sorted((item for item in COMMAND_POINTS.items() if away(item) > 30.0), key=away)
    for name, point in points:
        spot = s.screen_of(point, height)
        if spot:
            candidates.append((spot, name, point))
    if points and not any(ORDER_AREA[0] <= x <= ORDER_AREA[2] and ORDER_AREA[1] <= y <= ORDER_AREA[3]
                          for (x, y), _, _ in candidates):
        # The strategy camera looks at the squads, the command points lie
        # beyond its picture: the camera there first, by a minimap click,
        # as a person does.
        name, point = points[0]
        s.click_at(minimap_pixel(point), 1)
        s.frames(20)
        spot = s.screen_of(point, height)
        if spot:
            candidates.insert(0, (spot, name, point))
    candidates += [(pixel, "open ground", None) for pixel in OPEN_GROUND]
    pixels = [p for p in s.screen(sorted(table)).values() if p is not None]
    tried = []
    for spot, name, point in candidates:
        x, y = spot
        if not (ORDER_AREA[0] <= x <= ORDER_AREA[2] and ORDER_AREA[1] <= y <= ORDER_AREA[3]) or any(
                x0 <= x <= x1 and y0 <= y <= y1 for x0, y0, x1, y1 in HUD_PLATES):
            tried.append("%s at %d, %d: off the open window" % (name, x, y))
            continue
        if any(math.hypot(x - px, y - py) < UNIT_PIXELS for px, py in pixels):
            tried.append("%s at %d, %d: beside a unit's pixel" % (name, x, y))
            continue
        s.pointer.move(*spot)
        s.frames(2)
        ground = reinforcements.ground_under_pointer(s)
        if ground is None:
            tried.append("%s at %d, %d: no ground" % (name, x, y))
            continue
        if point is not None and math.hypot(ground[0] - point[0], ground[1] - point[1]) > POINT_REACH:
            tried.append("%s at %d, %d: the ground %s, not the point's" % (name, x, y, tuple(round(v) for v in ground)))
            continue
        near = min(math.hypot(row[3] - ground[0], row[5] - ground[1]) for row in table.values())
        if near < UNIT_CLEARANCE:
            tried.append("%s at %d, %d: a unit %.0f m from its ground" % (name, x, y, near))
            continue
        return spot, name if point is not None else "open ground at %s" % (tuple(round(v) for v in ground),), tried
    raise RuntimeError("no ground to order the selection to: %s" % "; ".join(tried))


@step("a right click orders them to the nearest command point (or open ground) no unit stands on")
def order_to_point(s):
    table = s.units()
    units = [u for u in s.selection if u in table]
    if not units:
        raise RuntimeError("nothing is selected to order (the drag selected nothing)")
    spot, name, tried = order_target(s, table, units)
    if tried:
        print("  the order's target: %s (passed over: %s)" % (name, "; ".join(tried)))
    lines = len(s.events())
    mark = len(s.log())
    s.click_at(spot, 3)
    s.frames(20)
    s.steps(90)
    s.shot("order_to_target")
    # The match's own bookkeeping names every slot and unit number: left out.
    routine = {"SetScore", "SetGameModeData_Float", "SetGameModeData_Int", "UpdateBalanceFactor", "UpdateTickSpeed",
               "UpdateLOS", "UnitFrame"}
    answers = [e for e in events_since(s, lines, units) if e not in routine]
    moved = s.units()
    went = [round(math.hypot(moved[u][3] - table[u][3], moved[u][5] - table[u][5]), 1) for u in units if u in moved]
    refused = re.findall(r"\): (PLG_Game::\w+\(\): [^\n]*)", s.log()[mark:])
    if not any(w > 1.0 for w in went):
        raise RuntimeError("the right click on %s at %d, %d moved none of the selection (moved %s; the game: %s; "
                           "events %s)" % (name, spot[0], spot[1], went, refused[:2] or "no refusal", answers[:8]))
    return "right click on %s: the selection moved %s; the events for it %s" % (name, went, answers[:8])


@step("a group stored and recalled by its keys (Ctrl+1, 1)")
def group_keys(s):
    before = s.selection
    if not before:
        raise RuntimeError("nothing is selected to store as a group (the drag selected nothing)")
    s.pointer.key(KEY_CONTROL_L, True)
    s.frames(1)
    s.pointer.key(KEY_1)
    s.frames(1)
    s.pointer.key(KEY_CONTROL_L, False)
    s.frames(2)
    # Another selection: a click on open ground clears it.
    s.click_at(gui((900, 180)), 1)
    cleared = selected(s)
    s.pointer.key(KEY_1)
    s.frames(3)
    s.shot("group_recalled")
    recalled = selected(s)
    if recalled != before:
        raise RuntimeError("the group key recalled %s, stored %s (after the click: %s)" % (recalled, before, cleared))
    return "stored %s, the click left %s, 1 recalled %s" % (before, cleared, recalled)


MOVE_BUTTON_BOX = (800, 670, 858, 700)


def held_look(s, press, release, name, area, least, what, settle=10):
    """The share of area (window pixels) that changed between the capture
    before press() and the step's shot while it holds (settle frames after
    the press), and between before and the capture after release();
    RuntimeError(what) when the first is under least."""
    from check_window_hud import changed, picture
    s.pointer.move(*gui(REST))
    s.frames(3)
    before = picture(s.capture())
    press()
    s.frames(settle)
    during = picture(s.shot(name))
    release()
    s.frames(10)
    held, back = changed(before, during, area), changed(before, picture(s.capture()), area)
    if held < least:
        raise RuntimeError("%s (%.0f %% changed)" % (what, held * 100))
    return held * 100, back * 100


@step("the order palette by its key (M: the move mode)")
def palette_key(s):
    area = tuple(int(v) for v in gui(MOVE_BUTTON_BOX[:2]) + gui(MOVE_BUTTON_BOX[2:]))
    shares = held_look(s, lambda: s.pointer.key(KEY_M, True), lambda: s.pointer.key(KEY_M, False), "palette_move_mode",
                       area, 0.05, "the move key did not light the palette's Move button")
    return "the palette's Move button: %.0f %% changed while M was held, %.0f %% after" % shares


@step("a minimap click moves the camera")
def minimap(s):
    count = len(re.findall(r"The minimap moved the camera to", s.log()))
    s.click_at(minimap_pixel((700.0, 700.0)), 1)
    s.pointer.move(*gui(REST))
    s.frames(10)
    s.shot("minimap_click")
    moves = re.findall(r"The minimap moved the camera to \(([-0-9.]+), ([-0-9.]+)\)", s.log())
    if len(moves) <= count:
        raise RuntimeError("the minimap click did not move the camera")
    return "the camera moved to %s" % (moves[-1],)


# The strategic map's camera flies out to its pose over the frame clock's
# seconds: its picture is taken once it is there.
STRATEGIC_MAP_SETTLE = 60


@step("the strategic map opens and closes (Space)")
def strategic_map(s):
    shares = held_look(s, lambda: s.pointer.key(KEY_SPACE), lambda: s.pointer.key(KEY_SPACE), "strategic_map",
                       (0, 0, WIDTH, HEIGHT), 0.3, "Space did not open the strategic map", STRATEGIC_MAP_SETTLE)
    return "%.0f %% of the window changed with the map open, %.0f %% after it closed" % shares


@step("a reinforcement bought from the reinforcements menu and its drop zone placed")
def reinforcement(s):
    return buy_and_drop(s, "second")


# A point inside each team's deployment zone clear of the team's starting
# drop-zone icon on the strategic map (team 2's lies on DEPLOYMENT_ZONES[2],
# and a click on its icon places nothing).
DROP_ZONE_POINTS = {1: DEPLOYMENT_ZONES[1], 2: (446.0, 100.0)}


def drop_zone_point(s):
    return DROP_ZONE_POINTS.get(local_team(s), DROP_ZONE_POINTS[1])


def drop_zone_set(s):
    """Whether the local player's drop zone is placed: the program's log
    line of the placing (the game's answer, SpawnerSetPosition, goes to the
    team's players only, not to the event stream's recorder)."""
    return "Drop zone placed at (" in s.log()


def unit_prices(s):
    """The reinforcements menu's prices by buy slot (the slots that offer
    a unit) and the price labels' texts."""
    texts = reinforcements.widgets(s, ["myText_AllUnitsPrices%d" % i for i in range(10)])
    prices = {i: int(texts["myText_AllUnitsPrices%d" % i][1]) for i in range(10)
              if texts.get("myText_AllUnitsPrices%d" % i, ("", ""))[1].strip().isdigit()
              and int(texts["myText_AllUnitsPrices%d" % i][1]) > 0}
    return prices, texts


def choose_drop_zone(s, name):
    """The drop zone placed as a person does before the first purchase: the
    drop-zone key (O) opens the strategic map's choice, a click inside the
    team's deployment zone places it, and the map closes."""
    s.pointer.move(*gui(REST))
    shown = s.log().count("Combat screen shown")
    s.pointer.key(KEY_O)
    s.frames(40)
    s.shot(name + "_drop_zone_choice")
    spot = zone_pixel(s, drop_zone_point(s))
    # The pointer's kind there says whether the program takes the point as
    # inside the zone ("setlz") or outside ("setlzooz").
    kinds = reinforcements.pointer_kinds(s.pointer, reinforcements.cursor_pictures(s.folder))
    print("  the pointer over the zone: %s" % (kinds,))
    if reinforcements.CURSOR_INSIDE not in kinds:
        raise RuntimeError("the drop-zone key opened no choice: the pointer at %d, %d shows %s" % (spot + (kinds,)))
    s.click_at(spot, 1)
    s.wait(lambda: drop_zone_set(s), FRAME_LIMIT, "the click at %d, %d in the zone placed no drop zone" % spot)
    # Placed, the choice closes the map and the play layout (the combat
    # screen) comes back.
    s.wait(lambda: s.log().count("Combat screen shown") > shown, FRAME_LIMIT,
           "the drop zone placed, the strategic map did not close")
    s.frames(20)
    s.shot(name + "_drop_zone_set")
    return spot


def buy_and_drop(s, name):
    placed = None
    if not drop_zone_set(s):
        # A role chosen before the drop zone holds the reinforcements back
        # until the drop zone is placed.
        placed = choose_drop_zone(s, name)
    # The menu by its key when the play layout did not bring it back.
    prices, texts = open_reinforcements(s)
    s.shot(name + "_" + "reinforcements_menu")
    if not prices:
        raise RuntimeError("the menu offers no unit: %s" % texts)
    # The order waits for the match's start (its clock runs): the start
    # gives the credits anew and empties an order made before it.
    s.wait(lambda: time_left(s), START_LIMIT, "the match's clock did not start")
    slot = min(prices, key=lambda i: prices[i])
    s.click_at(gui(reinforcements.buy_button(slot)), 1)
    bought = reinforcements.widgets(s, ["myTextLabel_OrderedUnitCount0"])["myTextLabel_OrderedUnitCount0"][1]
    s.shot(name + "_" + "reinforcement_bought")
    if not bought.strip().isdigit() or int(bought) < 1:
        raise RuntimeError("the click on slot %d (price %d) bought nothing (ordered %r)" % (slot, prices[slot], bought))
    drop = deploy_order(s, bought, name + "_" + "dropped")
    return "%sslot %d at %d bought (ordered %s); the drop at %.0f, %.0f with %d units" % (
        "the drop zone placed at the pixel %d, %d; " % placed if placed else "", slot, prices[slot], bought,
        drop[0], drop[1], drop[2])


@step("a tactical aid aimed (comma, the cheapest aid, a click on the ground)")
def tactical_aid(s):
    # The points come from the fighting (the score of the damage the
    # player's units deal): a person looks at the panel's prices, closes it
    # and sends each own squad at the enemy nearest to it, again and again,
    # until the HUD's counter covers the cheapest aid; then the panel again,
    # that aid, and a click on the ground where the enemies stand.
    began = time.monotonic()
    s.pointer.move(*gui(REST))
    s.pointer.key(KEY_COMMA)
    s.frames(5)
    s.shot("tactical_aids")
    tab, prices = aid_tab(s)
    if tab is None:
        raise RuntimeError("the panel offers no aid on any tab (the first aid: %s)"
                           % (s.widget("TacticalAids", "myButton_TA0"),))
    names = aid_names(tab, prices)
    cheapest = min(prices.values())
    print("  the tab %d offers %s; the points %s" % (
        tab, ", ".join("%s %d" % (names.get(i, "aid %d" % i), prices[i]) for i in sorted(prices)), aid_points(s)))
    s.pointer.key(KEY_COMMA)
    s.frames(3)
    points, rounds = fight_for_points(s, cheapest)
    print("  the points %s after %.0f s of %d rounds of attack orders" % (points, time.monotonic() - began, rounds))
    if points < cheapest:
        s.shot("tactical_aid_no_points")
        raise RuntimeError("the player's points (%s) did not reach the cheapest aid's price (%d) within %.0f s "
                           "of fighting" % (points, cheapest, AID_POINTS_LIMIT))
    # The camera over the enemy nearest to the own units first (the
    # minimap), where the aid goes.
    enemy = aid_target(s)
    s.pointer.move(*gui(REST))
    s.pointer.key(KEY_COMMA)
    s.frames(5)
    tab, prices = aid_tab(s)
    # An aid recharges from the match's start on (its bar beside the
    # button); its button takes a click once it is ready and paid for.
    waited = time.monotonic()
    button = s.wait(lambda: aid_ready(s, prices), AID_READY_LIMIT,
                    "no aid of %s became ready for the points %s" % (prices, aid_points(s)))[0]
    name = names.get(button, "aid %d" % button)
    print("  %s ready (its button enabled) %.0f s after the points came" % (name, time.monotonic() - waited))
    lines = len(s.events())
    s.click_at(gui(aid_button(button)), 1)
    s.frames(3)
    s.shot("tactical_aid_chosen")
    pixel, ground = aid_aim(s, enemy)
    kinds = reinforcements.pointer_kinds(s.pointer, reinforcements.cursor_pictures(s.folder))
    print("  %s (%d points of %s) chosen; the pointer over the ground %s at %d, %d shows %s"
          % (name, prices[button], points, ground, pixel[0], pixel[1], kinds))
    before = aid_points(s)
    s.click_at(pixel, 1)
    # The counter as the payment and the fighting change it.
    counter = [before]
    for _ in range(20):
        s.frames(3)
        if aid_points(s) != counter[-1]:
            counter.append(aid_points(s))
    print("  the counter from the aim's click on: %s" % " -> ".join(str(v) for v in counter))
    s.shot("tactical_aid_aimed")
    used = s.wait(lambda: [line for line in s.events()[lines:] if "SupportThing" in line], FRAME_LIMIT,
                  "no tactical aid was fired (no SupportThing event; %s of tab %d at %d, the points %s, aimed at "
                  "%s)" % (name, tab, prices[button], points, ground))
    s.frames(30)
    s.shot("tactical_aid_fired")
    after = aid_points(s)
    events = [re.sub(r"^.*\] ", "", line) for line in used[:2]]
    near = " (the nearest enemy at %.0f, %.0f)" % (enemy[3], enemy[5]) if enemy else ""
    return "%s (%d points of %s) aimed at the ground %s%s, the pixel %d, %d; the points then %s; its events: %s; %.0f s" % (
        name, prices[button], points, ground, near, pixel[0], pixel[1], after, events, time.monotonic() - began)


def open_ingame_menu(s):
    """Escape closes what is open over the match first, then opens the
    in-game menu: pressed until the menu's back plate's strip left of its
    buttons shows dark."""
    from check_window_hud import picture
    s.pointer.move(*gui(REST))
    x0, y0 = gui(reinforcements.MENU_STRIP[:2], True)
    x1, y1 = gui(reinforcements.MENU_STRIP[2:], True)
    for _ in range(4):
        s.pointer.key(KEY_ESCAPE)
        s.settle_frames(3, False)
        strip = picture(s.capture()).crop((int(x0), int(y0), int(x1), int(y1)))
        if all(max(pixel) < 80 for pixel in strip.getdata()):
            return
    s.shot("no_ingame_menu")
    raise RuntimeError("Escape did not open the in-game menu")


SAVE_NAME = "session"
# A single-player match on the harbor as a person starts one: the command
# line's map with one bot a side (the front end's Single player stays off).
SINGLE_PLAYER_OPTIONS = ["-map", "harbor", "-bots", "1", "-forceteam1"]
# The exit menu's Exit to Windows (data/gui/ingameslim.zadiv "Ingame_Exit").
INGAME_EXIT_TO_WINDOWS = (382, 636, 260, 44)


class SinglePlayerRun(Session):
    """tvn started on the harbor's single-player match from its command
    line, in a user's folders of its own (the program runs once per user)."""

    def start(self, display):
        with open(self.output_path, "ab") as output:
            self.process = subprocess.Popen(
                [os.path.abspath(self.program), "-keepworkdir", "-debug", "-nointro", "-console"]
                + SINGLE_PLAYER_OPTIONS + ["-events", self.events_path],
                cwd=self.folder, env=self.scratch.env(display), stdout=output, stderr=subprocess.STDOUT)
        self.display = display


def single_player_run(s):
    """A SinglePlayerRun on the session's display, its user's options those
    of the session's user, its match started (launcher, loading screen)."""
    source = next(os.readlink(os.path.join(s.folder, name)) for name in sorted(os.listdir(s.folder))
                  if os.path.islink(os.path.join(s.folder, name)))
    run = SinglePlayerRun(s.program, os.path.dirname(source), Scratch(os.path.join(s.scratch.root, "single")), s.out)
    os.makedirs(run.scratch.user_folder())
    for name in ("Game Options - Divizizar.txt", "tvnautoexec.txt"):
        shutil.copy(os.path.join(s.scratch.user_folder(), name), run.scratch.user_folder())
    run.pointer, run.number, run.written = s.pointer, s.number, s.written
    run.start(s.display)
    run.wait(lambda: "Launcher shown" in run.log(), 60.0, "the single-player run's launcher was not shown")
    run.pointer.move(WIDTH // 2, HEIGHT // 2)
    run.pointer.key(KEY_RETURN)
    run.wait(lambda: "--- Finished loading ---" in run.log(), START_LIMIT, "the single-player match did not load")
    time.sleep(1.0)
    run.click_at(widget_centre(lan.LOADING_OK, centred=True), 1, False)
    run.wait(lambda: run.frame() > 0, START_LIMIT, "the continue click did not start the single-player match")
    run.frames(10)
    return run


def sidebar(s, names):
    """name -> the in-game menu's sidebar button's status ("0" on, "1" off)."""
    return {name: (s.widget("Ingame_Main", "myButton_" + name) or ("?",))[0] for name in names}


def save_then_load(s):
    """In the open in-game menu: Save, a name, the pop-up's Save; Load, the
    pop-up's Load (the save just made is selected); the loaded match's
    continue click. What it saw."""
    s.click_at(gui(reinforcements.MENU_SAVE, True), 1, False)
    s.settle_frames(2, False)
    s.shot("save_popup")
    before = reinforcements.save_files(s)
    reinforcements.type_name(s, s.pointer, SAVE_NAME)
    s.shot("save_name_typed")
    saved_units, saved_step = s.units(), s.step()
    s.click_at(gui(reinforcements.POPUP_SAVE), 1, False)
    s.wait(lambda: reinforcements.save_files(s) != before, FRAME_LIMIT, "Save wrote no save file")
    saved = [p for p in reinforcements.save_files(s) if p not in before]
    names = [reinforcements.saved_name(p) for p in saved]
    if names != [SAVE_NAME]:
        raise RuntimeError("the save files %s hold the names %s, not %r" % (saved, names, SAVE_NAME))
    s.settle_frames(2, False)
    s.click_at(gui(reinforcements.MENU_LOAD, True), 1, False)
    s.settle_frames(2, False)
    s.shot("load_popup")
    listed = reinforcements.widgets_of(s, "Ingame_LoadPopup", ["myButton_Load", "myText_MissionInfo"])
    if listed.get("myButton_Load", ("",))[0] != "0":
        raise RuntimeError("the load pop-up opened with no save selected (Load %s)" % (listed.get("myButton_Load"),))
    mark = len(s.log())
    frame = s.frame()
    s.pointer.move(*gui(reinforcements.POPUP_LOAD))
    s.settle_frames(2, False)
    s.pointer.button(1, True)
    s.pointer.button(1, False)
    s.wait(lambda: "STARTING LOAD OF INGAME SAVE DATA" in s.log()[mark:], 120.0, "the pop-up's Load loaded nothing")
    s.wait(lambda: 0 < s.frame() < frame or "--- Finished loading ---" in s.log()[mark:], 300.0,
           "the loaded match did not start")
    if "--- Finished loading ---" in s.log()[mark:] and not 0 < s.frame() < frame:
        # A loading screen waits for its continue click.
        time.sleep(1.0)
        s.click_at(widget_centre(lan.LOADING_OK, centred=True), 1, False)
        s.wait(lambda: 0 < s.frame() < frame, 120.0, "the loaded match did not start")
    loaded, loaded_step = s.units(), s.step()
    s.frames(10)
    s.shot("loaded")
    s.steps(30)
    s.shot("loaded_goes_on")
    missing = sorted(set(saved_units) - set(loaded))
    moved = [u for u in saved_units if u in loaded and math.hypot(
        saved_units[u][3] - loaded[u][3], saved_units[u][5] - loaded[u][5]) > reinforcements.LOADED_REACH]
    if missing or moved:
        raise RuntimeError("the loaded match differs from the save: units missing %s, moved %s" % (missing, moved))
    return "saved %r (%s, %d units at step %d); the load pop-up (the save selected, the mission %r) loaded it: " \
        "%d units at their saved places, and the match goes on (its server script's steps %d to %d since the load)" % (
            SAVE_NAME, os.path.basename(saved[0]), len(saved_units), saved_step,
            listed.get("myText_MissionInfo", ("", ""))[1], len(loaded), loaded_step, s.step())


def leave_program(s):
    """The in-game menu's Exit, Exit to Windows, Yes: the program ends."""
    open_ingame_menu(s)
    s.click_at(widget_centre(lan.INGAME_EXIT, centred=True), 1, False)
    s.click_at(widget_centre(INGAME_EXIT_TO_WINDOWS, centred=True), 1, False)
    s.shot("exit_question")
    # Yes ends the program: no frame is waited for after the click.
    s.pointer.move(*gui(YES_BUTTON, True))
    time.sleep(0.1)
    s.pointer.button(1, True)
    s.pointer.button(1, False)
    s.wait(lambda: not s.alive(), 120.0, "the single-player run did not end after Exit to Windows and Yes")
    return s.process.wait()


def give_focus(pointer):
    """The X input focus to the top window under the pointer, as a window
    manager gives it to the window a person clicks (Xvfb runs none: the
    focus of a window that closed goes nowhere)."""
    import ctypes
    x, dpy = pointer.x, pointer.dpy
    x.XDefaultRootWindow.restype = ctypes.c_ulong
    x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x.XQueryPointer.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + [ctypes.POINTER(ctypes.c_ulong)] * 2 \
        + [ctypes.POINTER(ctypes.c_int)] * 4 + [ctypes.POINTER(ctypes.c_uint)]
    x.XSetInputFocus.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_ulong]
    windows = [ctypes.c_ulong(), ctypes.c_ulong()]
    places = [ctypes.c_int() for _ in range(4)]
    buttons = ctypes.c_uint()
    x.XQueryPointer(dpy, x.XDefaultRootWindow(dpy), *[ctypes.byref(w) for w in windows],
                    *[ctypes.byref(p) for p in places], ctypes.byref(buttons))
    if windows[1].value:
        # RevertToPointerRoot (1), CurrentTime (0).
        x.XSetInputFocus(dpy, windows[1].value, 1, 0)
    x.XSync(dpy, 0)
    return windows[1].value


@step("the in-game menu saves the game, the load-game pop-up loads it")
def save_and_load(s):
    open_ingame_menu(s)
    s.shot("ingame_menu")
    states = sidebar(s, ("Save", "Load"))
    s.pointer.key(KEY_ESCAPE)
    s.frames(3)
    if all(state == "0" for state in states.values()):
        open_ingame_menu(s)
        return save_then_load(s)
    # A multiplayer match has no Save and Load: they are a single-player
    # match's, which a person starts from the command line.
    print("  the hosted match's in-game menu: Save %s, Load %s (off in a multiplayer match); the save and load "
          "in a single-player match: tvn %s" % (states["Save"], states["Load"], " ".join(SINGLE_PLAYER_OPTIONS)))
    single = single_player_run(s)
    try:
        s.number = single.number
        # Saved once the bots' first units are on the field.
        try:
            single.wait(single.units, 120.0, "no units came")
        except RuntimeError:
            pass
        single.shot("single_player_match")
        open_ingame_menu(single)
        single.shot("single_player_ingame_menu")
        states = sidebar(single, ("Save", "Load"))
        if any(state != "0" for state in states.values()):
            raise RuntimeError("the single-player match's in-game menu has Save %s, Load %s" % (
                states["Save"], states["Load"]))
        saw = save_then_load(single)
        ended = leave_program(single)
    finally:
        s.number = max(s.number, single.number)
        stop_process(single.process)
    # The hosted match's window has the keys again (the pointer over it, a
    # click's focus): Escape opens and closes its in-game menu.
    s.pointer.move(*gui(REST))
    give_focus(s.pointer)
    open_ingame_menu(s)
    s.pointer.key(KEY_ESCAPE)
    s.frames(5)
    s.shot("hosted_match_again")
    return "the hosted match's Save and Load are off (a multiplayer match's); in a single-player match on the " \
        "harbor (tvn %s): %s; that program left by Exit to Windows (%s), the hosted match goes on" % (
            " ".join(SINGLE_PLAYER_OPTIONS), saw, ended)


def console(s, command):
    """The console with one command typed, as a person does: the console's
    key (the grave) shows its small view (output only) at the first press
    and its half view with the input line at the second; the line typed,
    Return runs it, and the key once more hides the console. While the
    input line shows the program takes no screenshot key: the X screen's
    pictures show the typed line and the console's reply. A typed
    "Time.Scale" is kept (s.time_scale): the waits count the frames the
    program draws, of that many game steps each."""
    for _ in range(2):
        s.pointer.key(KEY_GRAVE)
        drawn_frames(s, 2)
    for letter in command:
        keysym = {" ": 0x20, ".": 0x2E}.get(letter, ord(letter.lower()))
        if letter.isupper():
            s.pointer.key(0xFFE1, True)
            s.pointer.key(keysym)
            s.pointer.key(0xFFE1, False)
        else:
            s.pointer.key(keysym)
    drawn_frames(s, 2)
    name = re.sub(r"\W+", "_", command).strip("_").lower()
    screen_shot(s, "console_" + name)
    s.pointer.key(KEY_RETURN)
    found = re.match(r"Time\.Scale ([\d.]+)$", command)
    if found:
        s.time_scale = float(found.group(1))
    drawn_frames(s, 3)
    screen_shot(s, "console_" + name + "_ran")
    s.pointer.key(KEY_GRAVE)
    drawn_frames(s, 2)


def screen_shot(s, name):
    """The X root window alone, kept as PNG; its name printed."""
    s.number += 1
    shot = lan.screen_picture(s.display, s.out, "%02d_%s_screen" % (s.number, name))
    s.written.append(shot)
    print("  shots: " + os.path.basename(shot))


def winner(s):
    """The winning team of the match's TeamWins event, None before it."""
    for line in s.events():
        found = re.search(r"\] TeamWins\((\d+)", line)
        if found:
            return int(found.group(1))
    return None


def time_left(s):
    """The match time left in seconds, as the HUD's clock shows it (the
    combat screen's "MapTime", minutes and seconds); None without it."""
    state = s.widget("Combat", "MapTime")
    found = re.search(r"(-?\d+):(\d+)", state[1]) if state else None
    left = int(found.group(1)) * 60 + int(found.group(2)) if found else 0
    # The clock reads 0:00 between its updates now and then: no reading.
    return left or None


def clock_reading(s):
    """The match time left, read again over a few frames until the clock
    shows one (None without)."""
    for _ in range(10):
        left = time_left(s)
        if left is not None:
            return left
        s.frames(2)
    return None


# How the session plays the round to its end, as a person watching the
# domination bar and the clock: at FAST_SCALE while the end is far, at
# NEAR_SCALE once the bar is within BAR_NEAR of either end or the clock
# shows NEAR_TIME_LEFT s or less, and at END_SCALE from the winner on: the
# host's end-of-match vote runs 20 s of game time, after which the next
# round loads, so the end screens stay up twice as long in real time. The
# round is given PLAY_LIMIT s of real time.
FAST_SCALE, NEAR_SCALE, END_SCALE = 16, 2, 0.5
BAR_NEAR = 0.2
NEAR_TIME_LEFT = 30
PLAY_LIMIT = 300.0


def wait_in_round(s, condition, what):
    """s.wait for PLAY_LIMIT s; its failure names the bar and the clock."""
    try:
        return s.wait(condition, PLAY_LIMIT, what)
    except RuntimeError as error:
        raise RuntimeError("%s (the domination bar at %s, %s s left on the clock)" % (
            error, domination_bar(s), time_left(s) if s.alive() else None)) from None


@step("play on to the game end screen and the score sheet")
def game_end(s):
    began, step_before = time.monotonic(), s.step()
    console(s, "Time.Scale %g" % FAST_SCALE)
    left = clock_reading(s)
    time.sleep(2.0)
    rate = (s.step() - step_before) / (time.monotonic() - began)
    s.shot("sped_up")
    print("  the typed Time.Scale %g: the match runs %.0f game steps a second (%d a second of game time); the "
          "clock shows %s s left, the domination bar stands at %s" % (
              FAST_SCALE, rate, STEP_RATE, left, domination_bar(s)))
    if rate < STEP_RATE * 1.5:
        raise RuntimeError("the typed Time.Scale %g did not speed the match up (%.0f game steps a second)"
                           % (FAST_SCALE, rate))

    def near_end():
        if winner(s) is not None:
            return "the winner"
        bar = domination_bar(s)
        if bar is not None and min(bar, 1.0 - bar) <= BAR_NEAR:
            return "the domination bar at %.2f" % bar
        left = time_left(s)
        if left is not None and left <= NEAR_TIME_LEFT:
            return "%d s left on the clock" % left
        return None
    near = wait_in_round(s, near_end, "the round came near no end")
    if winner(s) is None:
        console(s, "Time.Scale %g" % NEAR_SCALE)
        # The score sheet while its key (F11) is held, before the end.
        s.pointer.key(KEY_F11, True)
        drawn_frames(s, 3)
        s.shot("score_sheet")
        sheet = s.shown_gui("ScoreSheet")
        s.pointer.key(KEY_F11, False)
        drawn_frames(s, 2)
    else:
        sheet = None
    print("  near the end (%s, after %.0f s): the match at Time.Scale %g; the score sheet %s" % (
        near, time.monotonic() - began, s.time_scale,
        "showed while F11 was held" if sheet else "did NOT show" if sheet is not None else "was not looked at"))
    team = wait_in_round(s, lambda: winner(s), "the match found no winner")
    console(s, "Time.Scale %g" % END_SCALE)
    drawn_frames(s, 5)
    s.shot("game_end")
    shown = s.shown_gui("GameEnd")
    text = s.widget("GameEnd", "myText_WinningTeam")
    if not shown:
        raise RuntimeError("team %d won but the game end screen (GameEnd) did not show" % team)
    if sheet is False:
        raise RuntimeError("team %d won, the game end screen showed, but the score sheet did not show while F11 "
                           "was held" % team)
    return "the winner: team %d (the local team %d); the game end screen says %r; the score sheet %s; %.0f s" % (
        team, local_team(s), text[1] if text else None,
        "showed (F11 held)" if sheet else "was not looked at (the end came at speed)", time.monotonic() - began)


# The game end screen's Save replay (data/gui/ingameslim.zadiv "GameEnd"),
# the save-replay dialog's Save ("SaveReplay").
GAME_END_SAVE_REPLAY = (48, 700, 200, 40)
SAVE_REPLAY_SAVE = (406, 410, 200, 40)


@step("back to the main menu")
def back_to_menu(s):
    before = glob_replays(s)
    saved = []
    if winner(s) is not None and s.alive() and s.shown_gui("GameEnd"):
        # The game end screen's Save replay: the dialog shows the name the
        # replay takes; its Save writes it.
        s.click_at(widget_centre(GAME_END_SAVE_REPLAY), 1)
        s.frames(3)
        s.shot("save_replay")
        s.click_at(widget_centre(SAVE_REPLAY_SAVE), 1)
        try:
            s.wait(lambda: glob_replays(s) != before, 30.0, "the save-replay dialog's Save wrote no replay")
        finally:
            s.frames(3)
            s.shot("replay_saved")
        saved = [p for p in glob_replays(s) if p not in before]
        # The name the dialog proposes shows in its picture (the client
        # script reads no text input).
        print("  the save-replay dialog's Save wrote %s" % [os.path.basename(p) for p in saved])
    # The match's own speed again before it is left (the console's time
    # scale holds for the next match).
    if getattr(s, "time_scale", 1.0) != 1.0 and s.alive():
        console(s, "Time.Scale 1")
    leave_for_menu(s, "self leaving game", "the match was not left")
    s.shot("main_menu_again")
    replays = glob_replays(s)
    return "left the match for the main menu; the replay saved from the game end screen: %s; the replays: %s" % (
        [os.path.basename(p) for p in saved], [os.path.basename(p) for p in replays])


def glob_replays(s):
    import glob
    return sorted(glob.glob(os.path.join(s.scratch.user_folder(), "Replay", "*.tvndemo")))


BINDINGS = "Controller Options - Divizizar.txt"


def open_options(s, page, name, window=None):
    """The main menu's Options, then a page of the options menu (its
    sidebar button's centre), in the window at window (x, y, w, h on the
    screen; the session's 1280 x 720 at the corner by default)."""
    from check_window import OPTIONS_BUTTON
    s.click_at(at_window(window, OPTIONS_BUTTON, True), 1, False)
    s.settle_frames(3, False)
    s.click_at(at_sidebar(window, page), 1, False)
    s.settle_frames(3, False)
    s.shot(name)


def at_sidebar(window, point):
    """A button of the options menu's sidebar (its centred buttons, given by
    their place on the authoring screen) on the screen, for the window at
    window (None: the session's own). The sidebar keeps its shape at the
    window's height, centred, at every size (laid out again when Apply
    changes the aspect, as after a restart)."""
    return at_window(window, point, True)


def at_window(window, point, centred=False):
    """A point of the GUIs' authoring screen on the screen, for the window
    at window (x, y, w, h; None: the session's own)."""
    if window is None:
        return gui(point, centred)
    x, y, w, h = window
    if centred:
        return x + (w - VIRTUAL[0] * h / VIRTUAL[1]) / 2 + point[0] * h / VIRTUAL[1], y + point[1] * h / VIRTUAL[1]
    return x + point[0] * w / VIRTUAL[0], y + point[1] * h / VIRTUAL[1]


def restart(s, window=None, while_ended=None):
    """The main menu's Exit, Yes; the program started again from the
    launcher (while_ended called between). The program's exit status."""
    from check_window import EXIT_BUTTON
    s.click_at(at_window(window, EXIT_BUTTON, True), 1, False)
    s.settle_frames(2, False)
    s.shot("exit_question")
    s.pointer.move(*at_window(window, YES_BUTTON, True))
    time.sleep(0.1)
    s.pointer.button(1, True)
    s.pointer.button(1, False)
    try:
        s.process.wait(timeout=120)
    except subprocess.TimeoutExpired as error:
        raise RuntimeError("the program did not end after Exit and Yes") from error
    ended = s.process.returncode
    if while_ended:
        while_ended()
    os.remove(s.log_path)
    s.start(s.display)
    main_menu(s)
    return ended


# The graphics page (data/gui/frontend.zadiv "OptionsGraphicsBasic"): the
# resolution list, Apply; the confirmation ("AcceptVideoSettings"): its plate
# and its OK. The controls page's Forward binding ("OptionsControlsBasic_WIP").
RESOLUTION_LIST = (520, 196, 220, 26)
GRAPHICS_APPLY = (670, 442, 170, 30)
ACCEPT_BACK = (262, 260, 500, 200)
ACCEPT_OK = (300, 400, 150, 30)
FORWARD_BINDING = (470, 464, 170, 30)
# The display modes the session's X screen offers beside its own, as a
# monitor of 1280 x 720 does; the options' list holds those of at least
# 800 x 600.
OFFERED_MODES = ((800, 600), (640, 480))
NEW_SIZE = (800, 600)
# A place of the options menu where the pointer lights nothing.
OPTIONS_REST = (1000, 740)
# A page after Apply against the same page after a restart at that size:
# within 8 of each channel, 1 % of the pixels off at most.
SAME_PAGE = (None, 8, 0.01)


@step("the options screens: the resolution and a key binding changed, read back after a restart")
def options(s):
    """As a person changes them: Forward bound to T on the controls page;
    after a restart (the program lists the screen's modes anew) 800 x 600
    chosen on the graphics page, Apply, the confirmation's OK before its 15
    s run out (else the settings go back). After a restart at that size the
    window, the options file, the controls page and the graphics page (as
    after Apply) show both changes."""
    from PIL import Image
    from check_window import OPTIONS_BUTTON, OPTIONS_MENU_BACK, OPTIONS_MENU_CONTROLS, OPTIONS_MENU_GRAPHICS, \
        binding_line, options_value
    offered = offer_display_modes(s.display, OFFERED_MODES)
    print("  the X screen's display modes: %s" % (offered,))
    # The key binding: the controls page's Forward takes T.
    open_options(s, OPTIONS_MENU_CONTROLS, "options_controls")
    # The binding button waits for the next key: no capture (the
    # screenshot key) between its click and the T.
    s.pointer.move(*widget_centre(FORWARD_BINDING))
    time.sleep(0.2)
    s.pointer.button(1, True)
    time.sleep(0.1)
    s.pointer.button(1, False)
    time.sleep(2.0)
    s.pointer.key(0x74)  # t
    time.sleep(1.0)
    s.settle_frames(2, False)
    s.shot("forward_bound_to_t")
    s.click_at(at_sidebar(None, OPTIONS_MENU_BACK), 1, False)
    s.settle_frames(2, False)
    path = os.path.join(s.scratch.user_folder(), BINDINGS)
    written = binding_line(path, "control_forward", "bind control_forward t", 30.0)
    # A restart: the program lists the screen's display modes anew.
    ended = restart(s)
    # The resolution: the graphics page's list, its 800 x 600 line, Apply,
    # the confirmation's OK.
    open_options(s, OPTIONS_MENU_GRAPHICS, "options_graphics")
    s.click_at(widget_centre(RESOLUTION_LIST), 1, False)
    s.settle_frames(3, False)
    s.shot("resolution_list")
    line = [(1280, 720)] + [m for m in OFFERED_MODES if m[0] >= 800 and m[1] >= 600]
    s.click_at(widget_centre(lan.combo_line(RESOLUTION_LIST, line.index(NEW_SIZE))), 1, False)
    s.settle_frames(3, False)
    s.shot("resolution_chosen")
    s.click_at(widget_centre(GRAPHICS_APPLY), 1, False)
    s.settle_frames(3, False)
    window = window_box(s.display)
    asked = s.shot("resolution_applied")
    s.click_at(at_window(window, box_centre(ACCEPT_OK)), 1, False)
    s.pointer.move(*at_window(window, OPTIONS_REST, True))
    s.settle_frames(3, False)
    kept = s.shot("resolution_kept")
    if not differs(kept, asked, ((ACCEPT_BACK[0], ACCEPT_BACK[1], ACCEPT_BACK[0] + ACCEPT_BACK[2],
                                   ACCEPT_BACK[1] + ACCEPT_BACK[3]),)):
        raise RuntimeError("the confirmation's OK left the confirmation shown (%s); its 15 s run out, the settings "
                           "go back" % kept)
    s.click_at(at_sidebar(window, OPTIONS_MENU_BACK), 1, False)
    s.settle_frames(3, False)
    options_file = os.path.join(s.scratch.user_folder(), "Game Options - Divizizar.txt")
    size = (options_value(options_file, "myWidth"), options_value(options_file, "myHeight"))
    # Read back after a restart: the window, the options file, the options
    # pages.
    restart(s, window)
    window = window_box(s.display)
    s.shot("main_menu_at_%dx%d" % NEW_SIZE)
    again = binding_line(path, "control_forward", "bind control_forward t", 5.0)
    size_again = (options_value(options_file, "myWidth"), options_value(options_file, "myHeight"))
    with Image.open(s.capture()) as picture:
        drawn = picture.size
    s.click_at(at_window(window, OPTIONS_BUTTON, True), 1, False)
    s.settle_frames(3, False)
    s.click_at(at_sidebar(window, OPTIONS_MENU_CONTROLS), 1, False)
    s.pointer.move(*at_window(window, OPTIONS_REST, True))
    s.settle_frames(3, False)
    s.shot("options_controls_at_%dx%d" % NEW_SIZE)
    s.click_at(at_sidebar(window, OPTIONS_MENU_GRAPHICS), 1, False)
    s.pointer.move(*at_window(window, OPTIONS_REST, True))
    s.settle_frames(3, False)
    restarted_page = s.shot("options_graphics_at_%dx%d" % NEW_SIZE)
    unlike = differs(restarted_page, kept, SAME_PAGE[0], SAME_PAGE[1], SAME_PAGE[2])
    s.click_at(at_sidebar(window, OPTIONS_MENU_BACK), 1, False)
    s.settle_frames(2, False)
    # The session's own size again for the replay (its options file as the
    # session began it).
    with open(options_file, "rb") as stream:
        text = stream.read()
    text = re.sub(rb"myWidth \d+", b"myWidth %d" % WIDTH, text)
    text = re.sub(rb"myHeight \d+", b"myHeight %d" % HEIGHT, text)

    def put_back():
        with open(options_file, "wb") as stream:
            stream.write(text)
    restart(s, window, put_back)
    if written != "bind control_forward t" or again != written:
        raise RuntimeError("the binding file held %r after the page, %r after the restart" % (written, again))
    if size_again != (str(NEW_SIZE[0]), str(NEW_SIZE[1])) or drawn != NEW_SIZE:
        raise RuntimeError("the resolution %s x %s was chosen; the options file held %s after Apply and %s after "
                           "the restart; the window was %s, drawn %s" % (NEW_SIZE + (size, size_again, window, drawn)))
    if unlike:
        raise RuntimeError("the graphics page after the restart at %d x %d is not as after Apply: %s (%s, %s)"
                           % (NEW_SIZE + (unlike, restarted_page, kept)))
    return ("Forward bound to T: %r written, the program ended with %s, restarted: %r; "
            "the resolution list offered the screen's modes, %d x %d chosen, applied and kept (OK): the options file "
            "holds %s x %s, after the restart the window is %s and draws %d x %d, the controls and graphics pages "
            "show both (the graphics page as after Apply); the session's size put back for the replay (its options "
            "file), restarted"
            % ((written, ended, again) + NEW_SIZE + size_again + (window,) + drawn))


# The replay list (data/gui/frontend.zadiv "ViewReplay"): its first line
# and its View button; the Multiplayer menu's Replays.
MULTIPLAYER_REPLAYS = (24, 466, 180, 40)
MULTIPLAYER_BUTTON = (24, 178, 180, 40)
REPLAY_FIRST_LINE = (320, 144, 660, 26)
REPLAY_VIEW = (320, 620, 200, 40)
REPLAY_SECONDS = 20.0


def replay_time(s):
    """The replay control screen's time label, "elapsed / total" as
    (elapsed, total) seconds; None while the screen writes none."""
    label = s.widget("ReplayControl", "myTextLabel_Time")
    found = re.match(r"(\d+):(\d\d) / (\d+):(\d\d)$", label[1].strip()) if label else None
    if not found:
        return None
    minutes, seconds, total_minutes, total_seconds = (int(g) for g in found.groups())
    return minutes * 60 + seconds, total_minutes * 60 + total_seconds


@step("the replay list plays the match's replay for 20 s with the replay control screen")
def replay(s):
    replays = glob_replays(s)
    menu_click(s, lan.MAIN_MULTIPLAYER, None, True)
    menu_click(s, MULTIPLAYER_REPLAYS, "replay_list", True)
    if not replays:
        raise RuntimeError("the replay folder holds no replay of the match")
    s.click_at(widget_centre(REPLAY_FIRST_LINE), 1, False)
    s.settle_frames(2, False)
    mark = len(s.log())
    frame = s.frame()
    s.pointer.move(*widget_centre(REPLAY_VIEW))
    time.sleep(0.1)
    s.pointer.button(1, True)
    s.pointer.button(1, False)
    s.wait(lambda: "--- Finished loading ---" in s.log()[mark:], 300.0, "the replay did not load")
    time.sleep(1.0)
    if s.frame() == frame:
        s.click_at(widget_centre(lan.LOADING_OK, centred=True), 1, False)
    s.wait(lambda: s.frame() != frame, 120.0, "the replay did not start")
    s.time_scale = 1.0
    s.frames(5)
    s.shot("replay_start")
    first = s.wait(lambda: replay_time(s), 10.0, "the replay control screen shows no time")
    began = time.monotonic()
    while time.monotonic() - began < REPLAY_SECONDS:
        s.frames(5)
    s.shot("replay_20s")
    last = replay_time(s)
    if not last or last[0] <= first[0]:
        raise RuntimeError("the replay control screen's time stood at %s after %.0f s (it showed %s at the start)"
                           % (last, REPLAY_SECONDS, first))
    # Left as a match is: the program shows the replay list again, and the
    # menu's Multiplayer goes back to the main menu.
    leave_for_menu(s, "SetIdleState", "the replay was not left")
    s.shot("replay_list_after_replay")
    menu_click(s, MULTIPLAYER_BUTTON, "main_menu_after_replay", True)
    return "the replay %s (of %d s) played %.0f s under the replay control screen, its time from %d:%02d to " \
        "%d:%02d; left by the in-game menu for the replay list, and the main menu again" % (
            os.path.basename(replays[-1]), first[1], REPLAY_SECONDS, first[0] // 60, first[0] % 60,
            last[0] // 60, last[0] % 60)


@step("the screens no other step opens: the options pages, the credits, the LAN server browser, the advanced bots, "
      "an edit field, a question answered No")
def front_end_tour(s):
    """From the main menu, as a person looks around before a match; each
    screen's picture and what it showed."""
    saw = []
    tour_part(s, saw, "options", tour_options)
    tour_part(s, saw, "credits", tour_credits)
    tour_part(s, saw, "single player", tour_single_player)
    tour_part(s, saw, "server browser", tour_browser)
    # A host with a password, on this machine, for the browser's list: it
    # loads while the tour looks at the bots screens and Exit's question.
    host = tour_start_host(s)
    try:
        tour_part(s, saw, "advanced bots", tour_advanced_bots)
        tour_part(s, saw, "question", tour_question)
        tour_part(s, saw, "password host", lambda s: tour_password_host(s, host))
    finally:
        lan_join.stop(host[0])
    missed = [part for part in saw if part.startswith("NOT DONE")]
    if missed:
        raise RuntimeError("; ".join(saw))
    return "; ".join(saw)


def run(args):
    scratch = Scratch(args.scratch)
    shutil.rmtree(args.out, ignore_errors=True)
    os.makedirs(args.out)
    session = Session(args.tvn, os.path.abspath(args.data), scratch, args.out)
    os.makedirs(scratch.user_folder())
    with open(os.path.join(scratch.user_folder(), "Game Options - Divizizar.txt"), "wb") as options:
        options.write(b"myGraphicsCardId 0:65541\r\nmyWidth %d\r\nmyHeight %d\r\nmyFullscreenFlag 0\r\n"
                      % (WIDTH, HEIGHT))
    with open(os.path.join(scratch.user_folder(), "tvnautoexec.txt"), "w") as console:
        console.write("Time.FixedStep %d\n" % STEP_RATE)
    server = None
    display = args.display
    if not display:
        server, display = start_xvfb("%dx%dx24" % (WIDTH, HEIGHT))
    # The window is centred on the screen: at its corner on a screen of its size.
    orders.LEFT, orders.TOP, orders.WIDTH, orders.HEIGHT = 0, 0, WIDTH, HEIGHT
    began = time.monotonic()
    results = []
    try:
        session.start(display)
        session.pointer = orders.Pointer(display)
        for number, (title, function) in enumerate(STEPS, 1):
            print("== step %d: %s" % (number, title))
            started = time.monotonic()
            try:
                saw = function(session)
                results.append((number, title, True, saw))
                print("  saw: %s (%.0f s)" % (saw, time.monotonic() - started))
            except Exception as error:  # pylint: disable=broad-except
                results.append((number, title, False, str(error)))
                print("  NOT DONE: %s (%.0f s)" % (error, time.monotonic() - started))
                if not session.alive():
                    print("  the program ended; the session stops here")
                    break
    finally:
        if session.pointer:
            session.pointer.close()
        stop_process(session.process)
        if server:
            server.terminate()
            server.wait(timeout=30)
    print("== the session: %d of %d steps done in %.0f s; pictures in %s" % (
        sum(1 for r in results if r[2]), len(STEPS), time.monotonic() - began, args.out))
    for number, title, done, saw in results:
        print("  %2d %s %s: %s" % (number, "done" if done else "NOT DONE", title, saw))
    return session


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("tvn")
    parser.add_argument("data")
    parser.add_argument("scratch")
    parser.add_argument("out")
    parser.add_argument("--display", help="the X display to play on (default: an Xvfb server of 1280 x 720)")
    parser.add_argument("--until", type=int, default=0, help="stop after this step (0: all)")
    parser.add_argument("--only", help="the steps to play, by number (e.g. 1,16,17)")
    parser.add_argument("--short", action="store_true",
                        help="the CI form: one bot, the steps of SHORT_STEPS, each screen against its golden "
                             "picture, the orders' commands checked, the program ended by the main menu's Exit; "
                             "exit status 1 on any failure")
    parser.add_argument("--record", action="store_true", help="with --short: write the golden pictures instead")
    args = parser.parse_args()
    if args.short:
        return short_session(args)
    if not args.display and not shutil.which("Xvfb"):
        print("skipped: no display given and Xvfb is missing")
        return 0
    if args.until:
        del STEPS[args.until:]
    if args.only:
        keep = [int(n) for n in args.only.split(",")]
        STEPS[:] = [entry for number, entry in enumerate(STEPS, 1) if number in keep]
    run(args)
    return 0



# ---- The short form (--short): the session as a CI check ----
# It plays the steps of SHORT_STEPS (by number) against one bot, and fails
# (exit status 1) when one of them is not done, when a screen's capture
# differs from its golden picture, when the match's commands are not those
# the X input asked for, or when the program does not end with status 0 at
# the main menu's Exit and Yes (where an address-checked build's leak check
# reports). Left out: 11 (the drop zone and the bought reinforcement:
# the reinforcements' window check holds them, in a match of its own), 12
# (the player has no tactical-aid points in a match this short: they come
# from the fighting), 14 and 17 (the round played to its end, its replay
# saved and played: minutes that CI's time has not got), 16 (the options'
# resolution and key binding with two restarts: the options' window checks
# hold them) and 13 (its save and load play in a second program beside the
# hosted match, which doubles the check's cost; the in-game menu's save and
# load are checked by the reinforcements' window check, and the continued
# match's events and state by the match simulations' save scenarios).
SHORT_STEPS = (1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 15)
SHORT_FAILURES = []
GOLDEN_FOLDER = os.path.join(TESTS, "data", "session")
# The golden pictures are kept at half the window's size: each capture is
# halved (the mean of each 2 x 2 block) before the comparison.
GOLDEN_REDUCE = 2
# How a screen is compared: the boxes compared (in the GUIs' authoring
# units, stretched with the window; None: the whole window), the channel
# tolerance and the share of those pixels that may be off. The menus stand
# still; a match's screens have moving parts (the water, the clouds, the
# units, the clock), so there the HUD's plates are compared, with a looser
# tolerance.
STILL_LOOK = (None, 4, 0.002)
# The HUD's plates that stand still in a match: the order palette, the
# tactical aids' plate, the panel below it.
HUD_BOXES = ((616, 666, 1024, 768), (728, 0, 1024, 28), (825, 36, 1024, 124))
SHORT_LOOKS = {
    # The loading screen (the X screen: a key there would be a continue)
    # without its gauge, which the loading fills, and without the hint line
    # above it (frontend.zadiv's "Text", from y 630), which the screen picks
    # at random from the server's messages; its briefing turns its pages by
    # the clock, so only its first page (the first picture) is compared.
    "loading_screen": (((0, 0, 1024, 628),), 8, 0.01),
    "loading_done_screen": None,
    # The multiplayer menu opens the online login: its information list
    # (the service status, whose lookups end when they end) is left out.
    "multiplayer": (((0, 0, 1024, 124), (0, 220, 1024, 768), (0, 124, 310, 220), (990, 124, 1024, 220)), 4, 0.002),
    # The match's screens step with the match (the clouds, the water, the
    # clock): within 24 of each channel.
    "match_start|side_choice|team_chosen|role_chosen|strategic_map|starting_drop_zone_choice"
    "|starting_drop_zone_set": (None, 24, 0.02),
    # Where units move or the grass sways in the wind: the HUD's plates
    # alone (the palette holds the selection's icons).
    "box_selection|order_to_.*|group_recalled|palette_move_mode|minimap_click":
        (HUD_BOXES, 24, 0.03),
    # The main menu after the match: its golden is the first main menu's;
    # a button under the pointer may be lit.
    "main_menu_again": (None, 4, 0.01),
}
# The right click's target: after ORDER_STEPS game steps more than the
# order step's own wait each ordered unit stands ORDER_GAIN metres or more
# nearer the ground point under the click (a vehicle turns first: half a
# second more was too little for the jeep); a move target in the event
# stream lies within ORDER_REACH of it.
ORDER_STEPS = 3 * STEP_RATE
ORDER_GAIN = 2.0
ORDER_REACH = 40.0
# The events that give a unit's move target: (unit, x, z).
MOVE_TARGET = re.compile(r"\] DivizizarLongMove\((\d+), ([-\d.e]+), ([-\d.e]+)\)")


def short_combo_line(combo, index, line=lan.combo_line):
    """The bots' count: one bot (the first line) where the step picks two."""
    return line(combo, 0 if combo == lan.PVSB_NUMBER_COMBO else index)


def short_failed(what):
    SHORT_FAILURES.append(what)
    print("  FAILED: " + what)


def short_step(function):
    """A step whose failure fails the short form."""
    def played(s):
        try:
            return function(s)
        except Exception as error:
            short_failed("%s: %s" % (function.__name__, error))
            raise
    played.__name__ = function.__name__
    return played


def recorded_click_at(s, pixel, button=1, frames=True, click=Session.click_at):
    """The session's click, the ground point under a right click in the
    match kept first (the client script's MouseToWorld)."""
    if button == 3 and frames:
        s.pointer.move(*pixel)
        s.frames(2)
        clicks = s.__dict__.setdefault("right_clicks", [])
        clicks.append((pixel, reinforcements.ground_under_pointer(s), len(s.events())))
    return click(s, pixel, button, frames)


def checked_order(s):
    """The right click's order (step 6), then the commands the match took:
    on the server (its script's unit table) each unit of the selection, and
    no other own unit, goes towards the ground under the click, so the
    moved units' squads are the selection's; a move target the event
    stream names for an own unit lies near that ground."""
    table = s.units()
    selection = [u for u in s.selection if u in table]
    saw = order_to_point(s)
    clicks = s.__dict__.get("right_clicks", [])
    if not clicks:
        raise RuntimeError("the order step made no right click")
    _, ground, lines = clicks[-1]
    if ground is None:
        raise RuntimeError("no ground under the right click")
    s.steps(ORDER_STEPS)
    moved = s.units()
    own = [u for u in own_units(s) if u in table and u in moved]

    def distance(row):
        return math.hypot(row[3] - ground[0], row[5] - ground[1])
    closer = sorted(u for u in own if distance(table[u]) - distance(moved[u]) > ORDER_GAIN)
    problems = []
    if closer != sorted(selection):
        problems.append("the units that went towards the click %s, the selection %s" % (closer, sorted(selection)))
    squads = sorted({table[u][2] for u in selection})
    moved_squads = sorted({table[u][2] for u in closer})
    if moved_squads != squads:
        problems.append("the squads that went %s, the selection's %s" % (moved_squads, squads))
    targets = [(float(m.group(2)), float(m.group(3))) for m in map(MOVE_TARGET.search, s.events()[lines:]) if m]
    far = [tuple(round(v) for v in p) for p in targets if math.hypot(p[0] - ground[0], p[1] - ground[1]) > ORDER_REACH]
    if far:
        problems.append("move targets in the event stream farther than %.0f m from the click's ground %s: %s"
                        % (ORDER_REACH, ground, far))
    if problems:
        raise RuntimeError("the order's commands are not the X input's: " + "; ".join(problems))
    return "%s; the commands: the units %s (squads %s) went towards the click's ground %s; %d move targets in " \
        "the event stream" % (saw, closer, moved_squads, tuple(round(v, 1) for v in ground), len(targets))


@short_step
def exit_program(s):
    """The main menu's Exit and the question's No: the program runs on;
    Exit again and Yes: it ends with status 0 (an address-checked build's
    leak check reports at that exit, and fails the status)."""
    from check_window import EXIT_BUTTON, NO_BUTTON
    s.click_at(gui(EXIT_BUTTON, True), 1, False)
    s.settle_frames(2, False)
    s.click_at(gui(NO_BUTTON, True), 1, False)
    s.settle_frames(2, False)
    if not s.alive():
        raise RuntimeError("the program ended after Exit and No (status %s)" % s.process.returncode)
    s.click_at(gui(EXIT_BUTTON, True), 1, False)
    s.settle_frames(2, False)
    # The Yes ends the program: no frame follows it.
    s.pointer.move(*gui(YES_BUTTON, True))
    s.settle_frames(1, False)
    for down in (True, False):
        s.pointer.button(1, down)
    # The leak check's report at the exit of an address-checked build takes its time.
    status = s.wait(lambda: None if s.alive() else [s.process.returncode], 300.0, "Exit and Yes did not end the program")
    if status != [0]:
        raise RuntimeError("the program ended with status %s%s" % (status[0], sanitizer_report(s)))
    return "Exit and No: the program ran on; Exit and Yes: it ended with status 0"


def short_shot(s, name, shot=Session.shot):
    """The session's shot with one picture a screen: the program's own
    capture alone, kept as a quickly written PNG (the X screen's copy only
    where the capture did not come)."""
    from PIL import Image
    try:
        path = s.capture()
    except RuntimeError as error:
        print("  (no capture: %s)" % error)
        return shot(s, name)
    s.number += 1
    base = os.path.join(s.out, "%02d_%s" % (s.number, name))
    with Image.open(path) as picture:
        picture.convert("RGB").save(base + ".png", compress_level=1)
    os.remove(path)
    s.written.append(base + ".png")
    print("  shots: " + os.path.basename(base + ".png"))
    return base + ".png"


def gauge_row(row):
    """The loading gauge's drawn width in window pixels on a row read
    across its background (two pixels beyond it on each side), None while
    the row shows no gauge: the screen beyond both ends alike, the
    background's ends dark and unlike it."""
    if len(row) < 8:
        return None

    def alike(a, b, within):
        return max(abs(x - y) for x, y in zip(a, b)) <= within
    outside, ends = (row[0], row[-1]), (row[3], row[-4])
    if not alike(*outside, 8) or any(alike(end, out, 20) or max(end) >= 90 for end, out in zip(ends, outside)):
        return None
    left = gui(lan.GAUGE_BG[:2], True)[0]
    first = int(round(gui(lan.GAUGE_FULL[:2], True)[0] - int(left) + 2))
    inside = row[first:first + int(lan.GAUGE_FULL[2] * SCALE)]
    bright = [i for i, pixel in enumerate(inside) if min(pixel) > 90]
    return bright[-1] + 1 if bright else 0


def short_loading(s):
    """The loading step (3) with what a LAN server's start shows: while the
    match loads, the gauge (its row read back from the X server, no key
    sent: a key is a continue once loaded) shows three or more rising
    widths; the screen has the harbor's briefing, whose first page is the
    golden picture's, and its music starts while the match loads; loaded,
    the screen waits for the continue click, which starts the match."""
    left, top = gui(lan.GAUGE_BG[:2], True)
    width = lan.GAUGE_BG[2] * SCALE
    y = int(round(gui((0, lan.GAUGE_FULL[1] + lan.GAUGE_FULL[3] / 2.0), True)[1]))
    reader = lan.ScreenRow(s.display)
    widths, shown, pictured, briefed = [], False, False, None
    end = time.monotonic() + START_LIMIT
    try:
        while time.monotonic() < end and s.alive():
            log = s.log()
            loaded = "--- Finished loading ---" in log
            if briefed is None and ("Starting loading briefing" in log or loaded):
                briefed = time.monotonic()
            if briefed is not None and not pictured and time.monotonic() >= briefed + BRIEFING_PAGE_SETTLED:
                # The briefing's first page, as loading() takes it.
                s.number += 1
                s.written.append(lan.screen_picture(s.display, s.out, "%02d_loading_screen" % s.number))
                print("  shots: " + os.path.basename(s.written[-1]))
                pictured = True
            drawn = gauge_row(reader.read(int(left) - 2, y, int(width) + 4)) if "lobby started game" in log else None
            if drawn is not None:
                shown = True
                if not widths or drawn != widths[-1]:
                    widths.append(drawn)
            elif shown and loaded and pictured:
                break
            time.sleep(0.005)
    finally:
        reader.close()
    log = s.log()
    if "--- Finished loading ---" not in log:
        raise RuntimeError("the match did not load (waited %.0f s)" % START_LIMIT)
    rising = [w for w in widths if w > 0]
    print("  the gauge's widths while loading: %s" % widths)
    problems = []
    if len(rising) < 3 or rising != sorted(rising):
        problems.append("the gauge showed %r while loading, not three or more rising widths" % widths)
    if "Starting loading briefing" not in log or "DESIGNTEAM: No multiplayer loading screen briefing" in log:
        problems.append("the loading screen did not get the harbor's briefing")
    if "Starting track 'sounds\\match\\music_calm.wav'" not in log[:log.find("--- Finished loading ---")]:
        problems.append("the briefing's loading music did not start while the match loaded")
    if "The minimap shows" in log:
        problems.append("the match started without the continue click")
    # The click comes whatever the loading showed: the later steps play on.
    s.click_at(widget_centre(lan.LOADING_OK, centred=True), 1, False)
    s.wait(lambda: s.frame() > 0, START_LIMIT, "the continue click did not start the match")
    if problems:
        raise RuntimeError("; ".join(problems))
    return "loaded, the gauge rising through %d widths, the briefing and its music; the continue click started " \
        "the match" % len(rising)


def hosted_match(s):
    """What the log holds of the hosted match, once the session is over:
    the harbor, hosted, with the set-up's one bot, whose slot alone had a
    team before the local player chose one; no in-game menu missed a
    widget. A list of problems."""
    log = s.log()
    problems = []
    bots = re.findall(r"created ai player from file (\S+) on slot (\d+)", log)
    if len(bots) != 1:
        problems.append("the match has %d bots, not the set-up's one" % len(bots))
    chosen = log.find("Side choice sent")
    records = sorted(set(re.findall(r"Player (\d+) joined team \d+", log[:chosen if chosen >= 0 else len(log)])))
    if records != sorted(slot for _, slot in bots):
        problems.append("the player records with a team before the side choice are %r, not the bots' slots" % records)
    if "loading mission info 'maps/harbor/harbor.ice'" not in log:
        problems.append("the match is not the harbor")
    if "lobby started game" not in log:
        problems.append("the match is not a hosted one")
    if "Failed to find widget" in log:
        problems.append("a GUI misses a widget: %s" % re.findall(r"Failed to find widget[^\n]*", log)[:3])
    return problems


def sanitizer_report(s):
    """The start of an address or leak check's report in the program's
    output ("" without one)."""
    output = Session.read(s.output_path)
    found = re.search(r"ERROR: (LeakSanitizer|AddressSanitizer)|runtime error:", output)
    return "; " + output[found.start():][:4000] if found else ""


# The options' frame limit (myMaxFPS: 1 is 15 frames a second, 2 is 20, 3
# is 30): the short form's program draws no more frames than its waits
# count, where the menus would draw as many as llvmpipe can.
SHORT_FRAME_LIMIT = 2


def restarted(s, display, start=Session.start):
    """The session's start, the options' frame limit set first; a program
    that ended before it (the options' restart) must have ended with
    status 0."""
    options = os.path.join(s.scratch.user_folder(), "Game Options - Divizizar.txt")
    with open(options, "rb") as stream:
        text = stream.read()
    if b"myMaxFPS" not in text:
        with open(options, "ab") as stream:
            stream.write(b"myMaxFPS %d\r\n" % SHORT_FRAME_LIMIT)
    if s.process is not None and s.process.poll() is not None and s.process.returncode != 0:
        short_failed("the program ended with status %s before its restart%s" % (s.process.returncode,
                                                                               sanitizer_report(s)))
    return start(s, display)


def reduced(picture):
    return picture.reduce(GOLDEN_REDUCE) if GOLDEN_REDUCE > 1 else picture


def look_of(name):
    for pattern, look in SHORT_LOOKS.items():
        if re.fullmatch(pattern, name):
            return look
    return STILL_LOOK


def compare_look(picture, golden, look):
    """None when picture matches golden (both reduced) in the look's boxes,
    else what differs."""
    import numpy
    if picture.size != golden.size:
        return "size %r, golden %r" % (picture.size, golden.size)
    boxes, tolerance, share = look
    got = numpy.asarray(picture, dtype=numpy.int16)
    expected = numpy.asarray(golden, dtype=numpy.int16)
    off = numpy.any(numpy.abs(got - expected) > tolerance, axis=2)
    if boxes is None:
        counted, total = int(off.sum()), off.size
    else:
        counted, total = 0, 0
        w, h = picture.size
        for x0, y0, x1, y1 in boxes:
            area = off[int(y0 * h / VIRTUAL[1]):int(y1 * h / VIRTUAL[1]), int(x0 * w / VIRTUAL[0]):int(x1 * w / VIRTUAL[0])]
            counted, total = counted + int(area.sum()), total + area.size
    return None if counted <= share * total else "%d of %d pixels off (at most %.1f %%)" % (counted, total, share * 100)


def check_goldens(out, record):
    """Each screen's capture in out (NN_name.png, the X screen's copies
    left out) against GOLDEN_FOLDER/name.png."""
    from PIL import Image
    os.makedirs(GOLDEN_FOLDER, exist_ok=True)
    # The X screen's copy of a capture is left out; the loading screen has
    # the X screen's alone.
    names = sorted(n for n in os.listdir(out) if re.match(r"\d\d_.*\.png$", n)
                   and not (n.endswith("_screen.png") and os.path.exists(os.path.join(out, n[:-len("_screen.png")] + ".png"))))
    seen = set()
    for file_name in names:
        name = file_name[3:-4]
        if name in seen:
            continue
        seen.add(name)
        with Image.open(os.path.join(out, file_name)) as image:
            picture = reduced(image.convert("RGB"))
        golden_path = os.path.join(GOLDEN_FOLDER, name + ".png")
        if record and look_of(name) is not None:
            picture.save(golden_path)
            print("  recorded " + golden_path)
            continue
        if look_of(name) is None:
            print("  the screen %s is not compared" % name)
            continue
        if not os.path.exists(golden_path):
            short_failed("no golden picture %s for %s" % (golden_path, file_name))
            continue
        with Image.open(golden_path) as image:
            problem = compare_look(picture, image.convert("RGB"), look_of(name))
        if problem:
            short_failed("the screen %s against its golden picture: %s (the picture: %s)"
                         % (name, problem, os.path.join(out, file_name)))
        else:
            print("  the screen %s matches its golden picture" % name)
    return seen


def short_session(args):
    """The short form: the steps of SHORT_STEPS with their checks, the
    program's exit last, then the screens against their goldens."""
    lan.combo_line = short_combo_line
    Session.click_at = recorded_click_at
    Session.start = restarted
    Session.shot = short_shot
    chosen = []
    replaced = {order_to_point: checked_order, loading: short_loading}
    for number, (title, function) in enumerate(STEPS, 1):
        if number in SHORT_STEPS:
            chosen.append((title, short_step(replaced.get(function, function))))
    chosen.append(("the main menu's Exit asked and No, then Exit and Yes end the program", exit_program))
    STEPS[:] = chosen
    session = run(args)
    for problem in hosted_match(session):
        short_failed(problem)
    print("== the screens against their golden pictures (%s)" % GOLDEN_FOLDER)
    check_goldens(args.out, args.record)
    print("== the short session: %s" % ("; ".join(SHORT_FAILURES) if SHORT_FAILURES else "every step done, every "
                                         "screen as its golden picture"))
    import resource
    used = [resource.getrusage(who) for who in (resource.RUSAGE_SELF, resource.RUSAGE_CHILDREN)]
    print("== CPU time: %.0f s (the driver %.0f s, the program and the X server %.0f s)" % (
        sum(u.ru_utime + u.ru_stime for u in used), used[0].ru_utime + used[0].ru_stime,
        used[1].ru_utime + used[1].ru_stime))
    return 1 if SHORT_FAILURES else 0

# The front-end tour's keys and widgets (data/gui/frontend.zadiv): the main
# menu's Credits, the credits' Back, the multiplayer menu's Multiplayer (back
# to the main menu), the browser's list with its title bar, its player name
# field and Connect to Address, the address dialog's field and Cancel, the
# bots screens' mode box and OK.
KEY_BACKSPACE, KEY_DELETE, KEY_HOME, KEY_LEFT, KEY_RIGHT, KEY_END = 0xFF08, 0xFFFF, 0xFF50, 0xFF51, 0xFF53, 0xFF57
KEY_SHIFT_L = 0xFFE1
MAIN_CREDITS = (412, 464, 200, 40)
CREDITS_BACK = (864, 700, 140, 36)
MULTIPLAYER_BACK = (24, 178, 180, 40)
BROWSER_GAMES = (300, 76, 700, 300)
BROWSER_TITLE_HEIGHT = 24
BROWSER_PLAYER_NAME = (470, 610, 300, 26)
BROWSER_PLAYER_LABEL = (300, 612, 160, 24)
CONNECT_TITLE = (330, 252, 360, 28)
BROWSER_CONNECT_TO_IP = (300, 700, 220, 40)
CONNECT_IP_INPUT = (460, 290, 230, 26)
CONNECT_CANCEL = (524, 440, 160, 40)
GRAPHICS_BRIGHTNESS = (520, 316, 240, 22)
GRAPHICS_REVERT = (310, 610, 170, 30)
# The advanced graphics page's Vertical sync box (its last line), in window
# pixels: the page's lines are laid out by the page itself.
ADVANCED_VSYNC = (692, 526)
AUDIO_EFFECTS = (520, 116, 240, 22)
AUDIO_MUSIC = (520, 150, 240, 22)
GAME_TOOLTIPS = (310, 150, 22, 22)
GAME_UNIT_SCALE = (520, 422, 240, 22)
CONTROLS_KEYS = (490, 108, 170, 30)
CONTROLS_MOUSE = (310, 108, 170, 30)
CONTROLS_CAMERA_SPEED = (520, 222, 240, 22)
ADVANCED_BOTS_MODE = 3
ADVANCED_DIFFICULTY_TEAM1 = (130, 244, 170, 26)
ADVANCED_INFANTRY_TEAM1 = (130, 290, 86, 36)
ADVANCED_BOT1_TEAM1 = (130, 346, 86, 50)
ADVANCED_ARMOR_TEAM2 = (704, 290, 86, 36)
ADVANCED_OK = (412, 590, 200, 36)


def tour_part(s, saw, name, function):
    """One part of the tour: what it saw, or that it was not done."""
    try:
        saw.append("%s: %s" % (name, function(s)))
    except Exception as error:  # pylint: disable=broad-except
        saw.append("NOT DONE %s: %s" % (name, error))
        s.shot("tour_%s_not_done" % name.replace(" ", "_"))
        if not s.alive():
            raise


def tour_drag(s, widget, start, end):
    """The pointer pressed at the share start of a widget's width and let go
    at end (a slider's knob moved as a hand moves it)."""
    p = s.pointer
    p.move(*widget_centre(widget, start))
    s.settle_frames(2, False)
    p.button(1, True)
    s.settle_frames(1, False)
    for step_number in range(1, 5):
        p.move(*widget_centre(widget, start + (end - start) * step_number / 4))
        s.settle_frames(1, False)
    p.button(1, False)
    s.settle_frames(2, False)


def tour_type(s, text):
    for letter in text:
        s.pointer.key(ord(letter))


def tour_edit(s, field, text, away):
    """A click into an edit field, text typed, the cursor moved over part of
    it (Home, Right, Shift+End), Delete, Backspace and End; then a click on
    the label away, which leaves the field. While the field has the keys no
    capture is asked for (its key would be typed)."""
    s.pointer.move(*widget_centre(field, 0.9))
    time.sleep(0.3)
    s.pointer.button(1, True)
    time.sleep(0.1)
    s.pointer.button(1, False)
    time.sleep(0.3)
    for _ in range(24):
        s.pointer.key(KEY_BACKSPACE)
    tour_type(s, text)
    time.sleep(0.5)
    s.pointer.key(KEY_HOME)
    s.pointer.key(KEY_RIGHT)
    s.pointer.key(KEY_RIGHT)
    s.pointer.key(KEY_SHIFT_L, True)
    s.pointer.key(KEY_END)
    s.pointer.key(KEY_SHIFT_L, False)
    s.pointer.key(KEY_LEFT)
    s.pointer.key(KEY_DELETE)
    s.pointer.key(KEY_BACKSPACE)
    s.pointer.key(KEY_END)
    s.pointer.key(KEY_BACKSPACE)
    time.sleep(0.5)
    s.click_at(widget_centre(away), 1, False)


def tour_options(s):
    from check_window import OPTIONS_MENU_AUDIO, OPTIONS_MENU_BACK, OPTIONS_MENU_CONTROLS, OPTIONS_MENU_GAME, \
        OPTIONS_MENU_GRAPHICS, OPTIONS_MENU_MOD, GRAPHICS_ADVANCED, GRAPHICS_BASIC, NO_BUTTON, options_value
    options_file = os.path.join(s.scratch.user_folder(), "Game Options - Divizizar.txt")
    open_options(s, OPTIONS_MENU_GRAPHICS, "tour_graphics_basic")
    tour_drag(s, GRAPHICS_BRIGHTNESS, 0.5, 0.7)
    s.shot("tour_brightness_moved")
    s.click_at(widget_centre(box(GRAPHICS_ADVANCED)), 1, False)
    s.settle_frames(3, False)
    s.shot("tour_graphics_advanced")
    # Vertical sync ticked; Revert asks whether to discard the page's
    # changes: No keeps them, and the box is ticked off again by hand.
    s.click_at(ADVANCED_VSYNC, 1, False)
    s.click_at(widget_centre(GRAPHICS_REVERT), 1, False)
    s.settle_frames(3, False)
    s.shot("tour_revert_question")
    s.click_at(gui(NO_BUTTON, True), 1, False)
    s.settle_frames(2, False)
    s.shot("tour_revert_answered_no")
    s.click_at(ADVANCED_VSYNC, 1, False)
    # Every line of the page changed and applied, set back, applied; ends
    # on the audio page.
    graphics = tour_advanced_graphics(s)
    volume = options_value(options_file, "mySoundEffectsVolume")
    audio_before = tour_options_file(s)
    # The knobs stand at their middle: dragged from there.
    tour_drag(s, AUDIO_EFFECTS, 0.5, 0.25)
    tour_drag(s, AUDIO_MUSIC, 0.5, 0.75)
    tour_audio_controls(s)
    s.shot("tour_audio_sliders")
    s.click_at(gui(OPTIONS_MENU_CONTROLS, True), 1, False)
    s.settle_frames(3, False)
    audio_after = tour_options_file(s)
    audio_moved = [key for key in AUDIO_KEYS if audio_after.get(key) != audio_before.get(key)]
    tour_drag(s, CONTROLS_CAMERA_SPEED, 0.5, 0.8)
    s.click_at(widget_centre(CONTROLS_KEYS), 1, False)
    s.settle_frames(3, False)
    s.shot("tour_controls_keys")
    keys = tour_controls_keys(s)
    s.click_at(widget_centre(CONTROLS_MOUSE), 1, False)
    s.settle_frames(2, False)
    s.click_at(gui(OPTIONS_MENU_GAME, True), 1, False)
    s.settle_frames(3, False)
    s.click_at(widget_centre(GAME_TOOLTIPS), 1, False)
    tour_drag(s, GAME_UNIT_SCALE, 0.5, 0.3)
    s.shot("tour_game_page")
    tour_defaults(s, GAME_DEFAULTS, "game")
    # The mods page: its list (no mod installed) and Set mod with nothing
    # chosen, which does nothing.
    tour_click(s, gui(OPTIONS_MENU_MOD, True))
    s.shot("tour_mods")
    tour_click(s, widget_centre(MODS_SET))
    s.click_at(gui(OPTIONS_MENU_AUDIO, True), 1, False)
    s.settle_frames(3, False)
    tour_defaults(s, OPTIONS_DEFAULTS, "audio")
    s.click_at(gui(OPTIONS_MENU_BACK, True), 1, False)
    s.settle_frames(3, False)
    s.shot("tour_options_left")
    audio_defaults = tour_options_file(s)
    audio_reset = [key for key in AUDIO_KEYS if audio_defaults.get(key) != audio_after.get(key)]
    if len(audio_moved) < len(AUDIO_KEYS):
        raise RuntimeError("%s; audio: %d of %d values read back changed (unchanged: %s)" % (
            graphics, len(audio_moved), len(AUDIO_KEYS), [k for k in AUDIO_KEYS if k not in audio_moved]))
    return "the graphics pages (basic: brightness moved; advanced: Vertical sync ticked, Revert's question " \
        "answered No, ticked off again; %s), audio (effects volume %s -> %s; every control changed: %d of %d " \
        "values read back changed; Defaults answered Yes: %d set back), controls (camera speed, the keys page: " \
        "%s), " \
        "game (tooltips, unit scale, Defaults answered Yes), mods (the list, Set mod with none chosen); back at the " \
        "main menu" % (
            graphics, volume, audio_after.get("mySoundEffectsVolume"), len(audio_moved), len(AUDIO_KEYS),
            len(audio_reset), keys)


def tour_credits(s):
    menu_click(s, MAIN_CREDITS, None, True)
    time.sleep(1.0)
    s.settle_frames(3, False)
    first = s.shot("tour_credits")
    time.sleep(1.5)
    s.settle_frames(2, False)
    rolled = tour_picture_change(first, s.shot("tour_credits_rolled"))
    menu_click(s, CREDITS_BACK, "tour_credits_back", True)
    if rolled < 0.001:
        raise RuntimeError("the credits' text stood still for 1.5 s (%.4f of the picture changed)" % rolled)
    return "the credits shown and rolling (%.1f %% of the picture changed in 1.5 s), Back to the main menu" % (
        100 * rolled)


def tour_browser(s):
    menu_click(s, lan.MAIN_MULTIPLAYER, None, True)
    menu_click(s, lan.MENU_LOCAL_NETWORK, "tour_server_browser", True)
    # The title bar over the list's columns: Server 34 %, Map 22 % (a click
    # sorts, a second the other way), Players.
    x, y, w, _ = BROWSER_GAMES
    for share in (0.45, 0.45, 0.66):
        s.click_at(gui((x + w * share, y - BROWSER_TITLE_HEIGHT / 2)), 1, False)
    s.pointer.move(*widget_centre(BROWSER_GAMES))
    for wheel in (5, 5, 4):
        s.pointer.button(wheel, True)
        s.pointer.button(wheel, False)
        s.settle_frames(1, False)
    s.click_at(widget_centre(BROWSER_GAMES, 0.5, 0.2), 1, False)
    s.shot("tour_browser_sorted")
    wireless = tour_wireless(s)
    tour_edit(s, BROWSER_PLAYER_NAME, "harbor player", BROWSER_PLAYER_LABEL)
    s.shot("tour_player_name_edited")
    menu_click(s, BROWSER_CONNECT_TO_IP, "tour_connect_to_address")
    tour_edit(s, CONNECT_IP_INPUT, "127.0.0.1", CONNECT_TITLE)
    s.shot("tour_address_typed")
    menu_click(s, CONNECT_CANCEL)
    # Local network again: the list asked anew.
    menu_click(s, lan.MENU_LOCAL_NETWORK, "tour_browser_refreshed", True)
    connect = tour_connect(s)
    return "the LAN list (sorted by Map twice and by Players, scrolled), %s, the player name and the address " \
        "edited (typed, the cursor moved, Delete, Backspace), Connect to Address cancelled, the list shown " \
        "again; %s" % (wireless, connect)


def tour_advanced_bots(s):
    menu_click(s, lan.BROWSER_CREATE_SERVER, None)
    menu_click(s, lan.SETTINGS_ADD_BOTS, None)
    # The even and the players-against-bots modes on the way (their
    # screens share the mode box's place).
    for mode, name in ((1, "tour_bots_even"), (2, "tour_bots_players_against_bots")):
        menu_click(s, lan.BOTS_MODE_COMBO)
        menu_click(s, lan.combo_line(lan.BOTS_MODE_COMBO, mode), name)
    menu_click(s, lan.BOTS_MODE_COMBO)
    menu_click(s, lan.combo_line(lan.BOTS_MODE_COMBO, ADVANCED_BOTS_MODE), "tour_advanced_bots")
    menu_click(s, ADVANCED_DIFFICULTY_TEAM1)
    menu_click(s, lan.combo_line(ADVANCED_DIFFICULTY_TEAM1, 1))
    for button in (ADVANCED_INFANTRY_TEAM1, ADVANCED_BOT1_TEAM1, ADVANCED_ARMOR_TEAM2):
        menu_click(s, button)
    s.shot("tour_advanced_bots_set")
    menu_click(s, ADVANCED_OK, "tour_advanced_bots_ok")
    settings = tour_server_settings(s)
    menu_click(s, MULTIPLAYER_BACK, "tour_main_menu", True)
    return "the bots screens: Even, Players against bots, Advanced: team 1's difficulty chosen, Infantry and its " \
        "Bot 1 pressed (the bot leaves " \
        "team 1's slots), team 2's Armor, OK; %s" % settings


def tour_question(s):
    from check_window import EXIT_BUTTON, NO_BUTTON
    s.click_at(gui(EXIT_BUTTON, True), 1, False)
    s.settle_frames(3, False)
    s.shot("tour_exit_question")
    s.click_at(gui(NO_BUTTON, True), 1, False)
    s.settle_frames(3, False)
    s.shot("tour_question_no")
    if not s.alive():
        raise RuntimeError("No ended the program")
    return "Exit asked its question, No kept the program at the main menu"


# The tour's hand on the screens' controls: the advanced graphics page's
# rows (data/gui/frontend.zadiv "OptionsGraphicsAdvanced": a list of 26
# high rows from 161, its combo boxes and check boxes at fixed places, its
# scroll bar at the right of the list 488 wide), the audio page's other controls, the server
# settings' lists, combo boxes and check boxes.
KEY_TAB, KEY_UP, KEY_DOWN, KEY_PAGE_UP, KEY_PAGE_DOWN = 0xFF09, 0xFF52, 0xFF54, 0xFF55, 0xFF56
WHEEL_UP, WHEEL_DOWN = 4, 5
ADVANCED_ROW_TOP, ADVANCED_ROW_HEIGHT, ADVANCED_ROWS_SHOWN = 161, 26, 16
ADVANCED_COMBO_X, ADVANCED_CHECK_X, ADVANCED_BAR_X, ADVANCED_LIST_REST_X = 757, 692, 988, 925
GRAPHICS_APPLY_ADVANCED = (670, 610, 170, 30)
GRAPHICS_DEFAULTS = (490, 442, 170, 30)
ACCEPT_CANCEL = (570, 400, 150, 30)
# The rows (their order on the page) and their options' keys: a combo box's
# entries are the key's values in turn; a check box's key is a flag.
ADVANCED_COMBOS = (
    ("myUsePixelShaderVersion", ("0", "1")), ("myRefreshRate", ("60", "72", "75", "85", "120")),
    ("myPhysicsDetail", ("0", "1", "2")), ("myTextureQuality", ("0", "1", "2")),
    ("myTerrainTextureQuality", ("0", "1", "2")), ("myUITextureQuality", ("0", "1")),
    ("myWaterQuality", ("0", "1")), ("myShadowQuality", ("0", "1")),
    ("myObjectLODLevelDistance", ("0", "1", "2", "3", "4")), ("myObjectLODLevelMeshLOD", ("0", "1")),
    ("myUnitTracksLength", ("0", "1", "2", "3", "4")), ("myWaterReflectionSize", ("256", "512", "768", "1024")),
    ("myFSAA", ("0", "2", "4", "9", "17")), ("myAnisotropicFiltering", ("0", "2", "4", "16")),
    ("myMaxFPS", ("0", "1", "2", "3")))
ADVANCED_CHECKS = (
    "myVSyncFlag", "myUseHighestLod", "myDisplayWindowsMesh", "myDisplayDetailMesh", "myWreckFxFlag",
    "myUnitTracksFlag", "myDecalsFlag", "myAutopropsFlag", "myGrassFlag", "myHighQualityTerrainFlag",
    "myCratersFlag", "myWaterReflectClouds", "myWaterReflectUnits", "myWaterReflectProps", "myWaterReflectEffects",
    "myWaterTrailsFlag", "myRoadsFlag", "myCloudsFlag", "myZFeatherFlag", "myPostFXFlag",
    "myPostFXSoftShadowsFlag", "myPostFXBloomFlag", "myPostFXHeatHazeFlag", "mySpeedTreeShadowsFlag",
    "mySpeedtreeHQShadersFlag", "myTransparencyAAFlag", "myParticlePhysicsFlag", "myCloudShadowsFlag",
    "myQuadCoreLineOfSight", "myExplosionDebris", "myHighResVideoRecording")
ADVANCED_KEYS = [key for key, _ in ADVANCED_COMBOS] + list(ADVANCED_CHECKS)
# The pass that changes every control: each combo box's new entry (the
# shaders' last, which greys the post effects' lines out).
ADVANCED_CHANGED = {1: 1, 2: 2, 3: 1, 4: 1, 5: 1, 6: 0, 7: 0, 8: 4, 9: 0, 10: 4, 11: 2, 12: 0, 13: 2, 14: 3}
# The rows whose labels wrap to a second line ("EXPLOSION DEBRIS ON MANY
# CORES", "HIGH RESOLUTION VIDEO RECORDING").
ADVANCED_WRAPPED = {ADVANCED_KEYS.index("myExplosionDebris"): 2, ADVANCED_KEYS.index("myHighResVideoRecording"): 2}
# The lines the low shaders grey out and clear.
ADVANCED_SHADER_LINES = ("myCratersFlag", "myZFeatherFlag", "myPostFXFlag", "myPostFXSoftShadowsFlag",
                         "myPostFXBloomFlag", "myPostFXHeatHazeFlag", "myTransparencyAAFlag")
# A line a check box's row depends on comes first.
ADVANCED_FIRST = {"on": ("myHighQualityTerrainFlag", "myPostFXFlag"),
                  "off": ("myCratersFlag", "myPostFXSoftShadowsFlag", "myPostFXBloomFlag", "myPostFXHeatHazeFlag")}


def tour_slow_click(s, pixel, button=1):
    """A click with no capture about it (a field or a button that takes the
    next key would take the screenshot key)."""
    s.pointer.move(*pixel)
    time.sleep(0.2)
    s.pointer.button(button, True)
    time.sleep(0.1)
    s.pointer.button(button, False)


def tour_frame(s):
    """One frame drawn (the program's capture, which is not kept: the
    pictures the tour keeps are its shots)."""
    os.remove(s.capture())


def tour_click(s, pixel, button=1):
    """A click as a hand gives it, a frame (a capture) after the move, the
    press and the release each."""
    p = s.pointer
    p.move(*pixel)
    tour_frame(s)
    p.button(button, True)
    tour_frame(s)
    p.button(button, False)
    tour_frame(s)


def tour_double_click(s, pixel):
    """Two clicks in quick succession (within the lists' 0.3 s)."""
    p = s.pointer
    p.move(*pixel)
    tour_frame(s)
    for _ in range(2):
        p.button(1, True)
        time.sleep(0.03)
        p.button(1, False)
        time.sleep(0.03)
    tour_frame(s)


def tour_wheel(s, pixel, notches):
    """The wheel turned over a point: notches down (negative: up)."""
    s.pointer.move(*pixel)
    tour_frame(s)
    for _ in range(abs(notches)):
        button = WHEEL_DOWN if notches > 0 else WHEEL_UP
        s.pointer.button(button, True)
        s.pointer.button(button, False)
        tour_frame(s)


def tour_hand_drag(s, start, end, steps=5):
    """The left button pressed at start, moved to end and let go."""
    p = s.pointer
    p.move(*start)
    tour_frame(s)
    p.button(1, True)
    tour_frame(s)
    for n in range(1, steps + 1):
        p.move(start[0] + (end[0] - start[0]) * n / steps, start[1] + (end[1] - start[1]) * n / steps)
        tour_frame(s)
    p.button(1, False)
    tour_frame(s)


def tour_options_file(s):
    from check_window import options_value
    path = os.path.join(s.scratch.user_folder(), "Game Options - Divizizar.txt")
    return {key: options_value(path, key) for key in ADVANCED_KEYS + AUDIO_KEYS + ["myWidth", "myHeight"]}


def tour_saved_options(s):
    """The options file as the program writes it: the audio page and the
    game page shown in turn (leaving the audio page writes it)."""
    from check_window import OPTIONS_MENU_AUDIO, OPTIONS_MENU_GAME
    tour_click(s, gui(OPTIONS_MENU_AUDIO, True))
    tour_click(s, gui(OPTIONS_MENU_GAME, True))
    tour_frame(s)
    return tour_options_file(s)


def advanced_row_y(position):
    """The window row of the advanced page's line at position (0: the top
    line shown)."""
    return (ADVANCED_ROW_TOP + ADVANCED_ROW_HEIGHT * position + 11) * SCALE


def advanced_choose(s, position, entry, count):
    """A row's combo box opened and one of its entries chosen: its list
    shows four lines; the fifth is reached by the wheel."""
    tour_click(s, (ADVANCED_COMBO_X, advanced_row_y(position)))
    top = ADVANCED_ROW_TOP + ADVANCED_ROW_HEIGHT * position + 22 + 4
    line = lambda n: (ADVANCED_COMBO_X, (top + ADVANCED_ROW_HEIGHT * n + 13) * SCALE)  # noqa: E731
    if count > 4:
        tour_wheel(s, line(1), -2)
    if entry > 3:
        tour_wheel(s, line(1), entry - 3)
    tour_click(s, line(min(entry, 3)))


def advanced_check_rows(s, shown, wanted, first_row):
    """The check boxes of the rows in shown (row index: position) clicked
    where the page's state (wanted: key -> whether to click) asks, the
    lines others depend on in the order the page lets them change."""
    order = sorted(shown, key=lambda row: (0 if ADVANCED_KEYS[row] in wanted["first"] else 1, row))
    clicked = []
    for row in order:
        key = ADVANCED_KEYS[row]
        if wanted["click"].get(key):
            tour_click(s, (ADVANCED_CHECK_X, advanced_row_y(shown[row])))
            clicked.append(key)
    return clicked


def advanced_pass(s, name, combos, click, first):
    """One look over the whole advanced page: the combo boxes set to combos
    (row -> entry; the shaders' row last when it greys lines out, first
    when it lights them), the top lines' check box, the wheel down to the
    middle lines, the scroll bar's track and the wheel to the last, their
    check boxes, the knob dragged back to the top; Apply. The number of
    controls changed."""
    wanted = {"click": click, "first": first}
    shaders = combos.get(0)
    if shaders == 1:
        advanced_choose(s, 0, 1, 2)
    for row in range(1, len(ADVANCED_COMBOS)):
        if row in combos:
            advanced_choose(s, row, combos[row], len(ADVANCED_COMBOS[row][1]))
    rows = len(ADVANCED_KEYS)
    changed = len(combos) + len(advanced_check_rows(s, {15: 15}, wanted, 15))
    s.shot("tour_advanced_%s_top" % name)
    rest = (ADVANCED_LIST_REST_X, advanced_row_y(8))
    tour_wheel(s, rest, ADVANCED_ROWS_SHOWN)
    changed += len(advanced_check_rows(s, {row: row - 16 for row in range(16, 32)}, wanted, 16))
    s.shot("tour_advanced_%s_middle" % name)
    # The track below the knob pages down; the wheel goes on to the end.
    tour_click(s, (ADVANCED_BAR_X, advanced_row_y(15)))
    tour_wheel(s, rest, 4)
    lines = [ADVANCED_WRAPPED.get(row, 1) for row in range(rows)]
    bottom = sum(lines) - ADVANCED_ROWS_SHOWN
    last = {row: sum(lines[:row]) - bottom for row in range(32, rows)}
    changed += len(advanced_check_rows(s, last, wanted, 32))
    s.shot("tour_advanced_%s_bottom" % name)
    tour_hand_drag(s, (ADVANCED_BAR_X, advanced_row_y(13)), (ADVANCED_BAR_X, advanced_row_y(-3)))
    if shaders == 0:
        advanced_choose(s, 0, 0, 2)
    s.shot("tour_advanced_%s_back_at_top" % name)
    tour_click(s, widget_centre(GRAPHICS_APPLY_ADVANCED))
    s.settle_frames(3, False)
    s.shot("tour_advanced_%s_applied" % name)
    return changed


def advanced_entries(values):
    """Each combo row's entry for the options' values (None: not found)."""
    entries = {}
    for row, (key, choices) in enumerate(ADVANCED_COMBOS):
        value = values.get(key)
        if key == "myFSAA" and value is not None:
            value = {"1": "0", "3": "2", "8": "4"}.get(value, value)
        entries[row] = choices.index(value) if value in choices else None
    return entries


def tour_advanced_graphics(s):
    """Every control of the advanced graphics page changed and applied (the
    confirmation's OK keeps it), read back from the options file once the
    graphics pages are left; then every one set back by hand as it was
    (the shadows complex, the soft shadows on) and applied again, OK; the
    Revert question answered Yes; the basic page's Defaults asked, Yes,
    and the confirmation cancelled (the settings come back)."""
    from check_window import OPTIONS_MENU_AUDIO, OPTIONS_MENU_GRAPHICS, GRAPHICS_ADVANCED, GRAPHICS_BASIC, YES_BUTTON
    before = tour_saved_options(s)
    tour_click(s, gui(OPTIONS_MENU_GRAPHICS, True))
    tour_click(s, widget_centre(box(GRAPHICS_ADVANCED)))
    start = advanced_entries(before)
    combos = {row: entry for row, entry in ADVANCED_CHANGED.items() if start.get(row) != entry}
    combos[0] = 0
    click = {key: True for key in ADVANCED_CHECKS}
    changed = advanced_pass(s, "changed", combos, click, ADVANCED_FIRST["off"])
    tour_click(s, widget_centre(ACCEPT_OK))
    s.settle_frames(2, False)
    after = tour_saved_options(s)
    moved = [key for key in ADVANCED_KEYS if after.get(key) != before.get(key)]
    # Back by hand: the shaders first (the lines they grey out light up), the
    # lines others depend on before them.
    tour_click(s, gui(OPTIONS_MENU_GRAPHICS, True))
    tour_click(s, widget_centre(box(GRAPHICS_ADVANCED)))
    now = advanced_entries(after)
    combos = {row: entry for row, entry in start.items() if entry is not None and now.get(row) != entry}
    click = {key: after.get(key) != before.get(key) for key in ADVANCED_CHECKS}
    restored = advanced_pass(s, "restored", combos, click, ADVANCED_FIRST["on"])
    tour_click(s, widget_centre(ACCEPT_OK))
    s.settle_frames(2, False)
    tour_click(s, widget_centre(GRAPHICS_REVERT))
    s.shot("tour_advanced_revert_question")
    tour_click(s, gui(YES_BUTTON, True))
    s.settle_frames(2, False)
    s.shot("tour_advanced_reverted")
    # The basic page's Defaults: the question, Yes, the confirmation
    # cancelled by Escape (its window may stand at the defaults' size).
    tour_click(s, widget_centre(box(GRAPHICS_BASIC)))
    tour_click(s, widget_centre(GRAPHICS_DEFAULTS))
    s.shot("tour_defaults_question")
    tour_click(s, gui(YES_BUTTON, True))
    s.settle_frames(3, False)
    s.shot("tour_defaults_applied")
    s.pointer.key(KEY_ESCAPE)
    s.settle_frames(5, False)
    s.shot("tour_defaults_cancelled")
    final = tour_saved_options(s)
    tour_click(s, gui(OPTIONS_MENU_AUDIO, True))
    back = [key for key in ADVANCED_KEYS if final.get(key) != before.get(key)]
    # A line the low shaders clear that was off stays off.
    kept = [key for key in ADVANCED_SHADER_LINES if before.get(key) == "0"]
    if set(ADVANCED_KEYS) - set(moved) != set(kept) or back or \
            final.get("myShadowQuality") != "1" or final.get("myPostFXSoftShadowsFlag") != "1":
        raise RuntimeError("advanced graphics: %d controls changed, %d of %d values read back changed (unchanged: %s); "
                           "%d set back, still changed: %s; shadows %s, soft shadows %s" % (
                               changed, len(moved), len(ADVANCED_KEYS), [k for k in ADVANCED_KEYS if k not in moved],
                               restored, back, final.get("myShadowQuality"), final.get("myPostFXSoftShadowsFlag")))
    return ("advanced graphics: %d controls changed (every line; the shaders Low last, which clears %s), Applied, "
            "OK: %d of %d values read back changed (e.g. shadows %s -> %s, soft shadows %s -> %s); %d set back by hand, "
            "Applied, OK: every value as before (shadows %s, soft shadows %s, post effects %s, %s x %s); Revert "
            "answered Yes; Defaults answered Yes and the confirmation cancelled: kept" % (
                changed, ", ".join(kept) or "nothing more", len(moved), len(ADVANCED_KEYS), before.get("myShadowQuality"),
                after.get("myShadowQuality"), before.get("myPostFXSoftShadowsFlag"),
                after.get("myPostFXSoftShadowsFlag"), restored, final.get("myShadowQuality"),
                final.get("myPostFXSoftShadowsFlag"), final.get("myPostFXFlag"), final.get("myWidth"),
                final.get("myHeight")))


# The audio page (data/gui/frontend.zadiv "OptionsAudio"): its sliders
# below the two the tour drags, the subtitles' combo box, the check boxes,
# the microphone test and Defaults; the options' keys it writes.
AUDIO_KEYS = ["mySoundEffectsVolume", "myMusicVolume", "myVoiceVolume", "myMovieVolume", "myVoipInVolume",
              "myVoipOutVolume", "myVoipThreshold", "myShowCutsceneSubtitles", "myAutoActivateVoipFlag",
              "myMuteVOIPFlag", "myHighlightOnVOIPFlag"]
# Each slider below the first two: its place and the clicks on its arrows
# (negative: the decreasing one).
AUDIO_STEPS = (((520, 184, 240, 22), -2), ((520, 218, 240, 22), 2), ((520, 252, 240, 22), -3),
               ((520, 286, 240, 22), -2), ((520, 320, 240, 22), 3))
AUDIO_SUBTITLES = (520, 354, 220, 26)
AUDIO_CHECKS = ((310, 392, 22, 22), (310, 424, 22, 22), (310, 456, 22, 22))
AUDIO_TEST = (310, 488, 170, 30)
OPTIONS_DEFAULTS = (310, 532, 170, 30)
GAME_DEFAULTS = (310, 504, 170, 30)
MODS_SET = (310, 510, 170, 30)


def tour_audio_controls(s):
    """Every other control of the audio page: the sliders' arrows, the
    subtitles chosen, the three boxes ticked, the microphone test started
    and stopped."""
    for slider, clicks in AUDIO_STEPS:
        for _ in range(abs(clicks)):
            tour_click(s, widget_centre(slider, 0.03 if clicks < 0 else 0.97))
    tour_click(s, widget_centre(AUDIO_SUBTITLES))
    s.shot("tour_audio_subtitles_open")
    tour_click(s, widget_centre(lan.combo_line(AUDIO_SUBTITLES, 1)))
    for check in AUDIO_CHECKS:
        tour_click(s, widget_centre(check))
    tour_click(s, widget_centre(AUDIO_TEST))
    s.shot("tour_audio_test")
    tour_click(s, widget_centre(AUDIO_TEST))


def tour_defaults(s, button, name):
    """A page's Defaults: the question, Yes."""
    from check_window import YES_BUTTON
    tour_click(s, widget_centre(button))
    s.shot("tour_%s_defaults_question" % name)
    tour_click(s, gui(YES_BUTTON, True))
    s.settle_frames(2, False)
    s.shot("tour_%s_defaults" % name)


# The server settings (data/gui/frontend.zadiv
# "New_VornholdServersCreate_ServerSettings"): the name field, the combo
# boxes, the check boxes, the two map lists and their buttons.
SETTINGS_NAME = (470, 74, 300, 26)
SETTINGS_NAME_LABEL = (300, 76, 160, 24)
SETTINGS_MAX_PLAYERS = (470, 138, 120, 26)
SETTINGS_ROUND_TIME = (470, 170, 160, 26)
SETTINGS_AUTO_EVEN = (470, 202, 120, 26)
SETTINGS_FPM = (620, 140, 22, 22)
SETTINGS_RANDOM = (800, 140, 22, 22)
SETTINGS_AVAILABLE = (300, 266, 260, 200)
SETTINGS_SELECTED = (700, 266, 260, 200)
SETTINGS_ADD, SETTINGS_REMOVE = (580, 270, 100, 30), (580, 306, 100, 30)
SETTINGS_UP, SETTINGS_DOWN, SETTINGS_CLEAR = (580, 342, 100, 30), (580, 378, 100, 30), (580, 414, 100, 30)
BROWSER_WIRELESS = (720, 20, 200, 36)


def list_row(widget, index):
    """Row index of a text list (26 high, from 4 below its top)."""
    x, y, w, _ = widget
    return (x, y + 4 + lan.LINE_HEIGHT * index, w, lan.LINE_HEIGHT)


def tour_server_settings(s):
    """The server settings as a person tries them before creating: the
    combo boxes opened and chosen (the round time's by the wheel too), the
    FPM and random maps boxes ticked and ticked off, the map lists' rows
    clicked and double-clicked (added to the rotation, moved, removed,
    cleared), Tab through the fields into the lists and their keys, the
    name field edited and its menu opened by the right button."""
    tour_click(s, widget_centre(SETTINGS_MAX_PLAYERS))
    tour_click(s, widget_centre(lan.combo_line(SETTINGS_MAX_PLAYERS, 2)))
    tour_click(s, widget_centre(SETTINGS_ROUND_TIME))
    tour_wheel(s, widget_centre(lan.combo_line(SETTINGS_ROUND_TIME, 1)), 1)
    s.shot("tour_settings_round_time_open")
    tour_click(s, widget_centre(lan.combo_line(SETTINGS_ROUND_TIME, 1)))
    tour_click(s, widget_centre(SETTINGS_AUTO_EVEN))
    tour_click(s, widget_centre(lan.combo_line(SETTINGS_AUTO_EVEN, 1)))
    for check in (SETTINGS_FPM, SETTINGS_RANDOM, SETTINGS_RANDOM, SETTINGS_FPM):
        tour_click(s, widget_centre(check))
    tour_click(s, widget_centre(list_row(SETTINGS_AVAILABLE, 1)))
    tour_double_click(s, widget_centre(list_row(SETTINGS_AVAILABLE, 0)))
    tour_click(s, widget_centre(list_row(SETTINGS_AVAILABLE, 1)))
    tour_click(s, widget_centre(SETTINGS_ADD))
    s.shot("tour_settings_maps_added")
    tour_click(s, widget_centre(list_row(SETTINGS_SELECTED, 1)))
    tour_click(s, widget_centre(SETTINGS_UP))
    tour_click(s, widget_centre(SETTINGS_DOWN))
    tour_wheel(s, widget_centre(SETTINGS_SELECTED), 2)
    tour_double_click(s, widget_centre(list_row(SETTINGS_SELECTED, 0)))
    s.shot("tour_settings_map_removed")
    tour_click(s, widget_centre(list_row(SETTINGS_SELECTED, 0)))
    tour_click(s, widget_centre(SETTINGS_REMOVE))
    tour_click(s, widget_centre(SETTINGS_ADD))
    tour_click(s, widget_centre(SETTINGS_CLEAR))
    # Tab from the name field: the password, then the map lists, walked
    # by their keys.
    tour_edit(s, SETTINGS_NAME, "harbor evening", SETTINGS_NAME_LABEL)
    tour_slow_click(s, widget_centre(SETTINGS_NAME, 0.5), 3)
    time.sleep(0.5)
    s.shot("tour_settings_name_menu")
    s.pointer.key(KEY_ESCAPE)
    time.sleep(0.3)
    tour_slow_click(s, widget_centre(SETTINGS_NAME, 0.9))
    time.sleep(0.3)
    for key in (KEY_TAB, KEY_TAB, KEY_DOWN, KEY_UP, KEY_PAGE_DOWN, KEY_PAGE_UP, KEY_TAB):
        s.pointer.key(key)
        time.sleep(0.15)
    s.shot("tour_settings_keys")
    tour_click(s, widget_centre(SETTINGS_NAME_LABEL))
    return "the server settings: maximum players, round time (by the wheel) and auto even chosen, FPM mode and " \
        "random maps ticked and ticked off, the available maps' rows clicked and double-clicked (Harbor Watch " \
        "added), Add, the rotation's rows moved Up and Down, scrolled, double-clicked (removed), Remove, Clear, the " \
        "name edited and its menu opened by the right button, Tab into the lists and their keys"


def tour_wireless(s):
    """The browser's Wireless button: hidden (no ad-hoc wireless service
    on this platform), a click at its place leaves the browser as it was."""
    before = s.shot("tour_browser_before_wireless")
    menu_click(s, BROWSER_WIRELESS)
    s.pointer.move(*REST)
    s.settle_frames(2, False)
    changed = tour_picture_change(before, s.shot("tour_wireless_hidden"))
    if changed > 0.01:
        raise RuntimeError("a click at the hidden Wireless button's place changed %.1f %% of the browser" % (
            100 * changed))
    return "the Wireless button hidden (no ad-hoc service here): a click at its place leaves the browser as it was"



# The keys page's rows (as the advanced graphics page's) and the question
# a binding already taken asks ("OptionsControlsPopup").
KEYS_BUTTON_X, KEYS_GROUP_1_ROW, KEY_G = 775, 11, 0x67
POPUP_NO = (522, 444, 120, 30)


def tour_controls_keys(s):
    """The keys page as a person looks through it: Select unit group 1's
    button and the key G, which Next formation has (a digit alone starts a
    key pair and is not taken): the question, No (nothing changes); the
    list turned down by the wheel and its knob dragged back up."""
    path = os.path.join(s.scratch.user_folder(), BINDINGS)

    def bindings():
        if not os.path.exists(path):
            return None
        with open(path, "rb") as stream:
            return stream.read()
    before = bindings()
    # The button waits for the next key: no capture (the screenshot key)
    # between its click and the G.
    tour_slow_click(s, (KEYS_BUTTON_X, advanced_row_y(KEYS_GROUP_1_ROW)))
    time.sleep(2.0)
    s.pointer.key(KEY_G, True)
    time.sleep(0.3)
    s.pointer.key(KEY_G, False)
    time.sleep(1.0)
    # The X screen only: were the binder still waiting, it would take the
    # screenshot key.
    tour_screen_shot(s, "tour_keys_question")
    tour_click(s, widget_centre(POPUP_NO))
    s.shot("tour_keys_answered_no")
    rest = (ADVANCED_LIST_REST_X, advanced_row_y(8))
    tour_wheel(s, rest, 12)
    s.shot("tour_keys_scrolled")
    tour_hand_drag(s, (ADVANCED_BAR_X, advanced_row_y(12)), (ADVANCED_BAR_X, advanced_row_y(-3)))
    s.shot("tour_keys_back_at_top")
    # The mouse page: leaving the keys page writes the bindings.
    tour_click(s, widget_centre(CONTROLS_MOUSE))
    after = bindings()
    if before is not None and after != before:
        raise RuntimeError("the keys page's No changed the bindings file")
    return "Select unit group 1 given the key G of Next formation: the question, No, the bindings file %s; " \
        "scrolled by " \
        "the wheel, the knob dragged back" % ("as before" if before is not None else "written (%d bytes)" % len(
            after or b""))


def tour_screen_shot(s, name):
    """The X root window alone, kept as PNG (no key pressed)."""
    s.number += 1
    path = os.path.join(s.out, "%02d_%s_screen.png" % (s.number, name))
    subprocess.run(["import", "-display", s.display, "-window", "root", path], timeout=60, check=False)
    s.written.append(path)
    print("  shots: " + os.path.basename(path))


CONNECT_CONNECT = (340, 440, 160, 40)
ERROR_OK = (432, 420, 160, 40)


def tour_connect(s):
    """Connect to Address with the address of this machine, where no game
    is hosted: the join fails and the error dialog says so; its OK leaves
    it at the main menu, and the multiplayer menu's Local network shows the
    browser again."""
    from tvn_process import debug_log
    menu_click(s, BROWSER_CONNECT_TO_IP, None)
    tour_edit(s, CONNECT_IP_INPUT, "127.0.0.1", CONNECT_TITLE)
    tour_slow_click(s, widget_centre(CONNECT_IP_INPUT, 0.9))
    time.sleep(0.3)
    s.pointer.key(KEY_END)
    for key in (KEY_BACKSPACE,) * 12:
        s.pointer.key(key)
    tour_type(s, "127.0.0.1")
    time.sleep(0.3)
    tour_click(s, widget_centre(CONNECT_TITLE))
    s.shot("tour_connect_address")
    tour_click(s, widget_centre(CONNECT_CONNECT))
    # The join's failure comes back within a few frames (nothing listens).
    end = time.monotonic() + 20.0
    while time.monotonic() < end and "myFailedToConnectToServer" not in debug_log(s.scratch):
        tour_frame(s)
    s.settle_frames(3, False)
    s.shot("tour_connect_failed")
    failed = "myFailedToConnectToServer" in debug_log(s.scratch)
    tour_click(s, gui(ERROR_OK, True))
    s.settle_frames(2, False)
    s.shot("tour_connect_error_ok")
    menu_click(s, lan.MAIN_MULTIPLAYER, None, True)
    menu_click(s, lan.MENU_LOCAL_NETWORK, None, True)
    if not failed:
        raise RuntimeError("Connect to 127.0.0.1 gave no failure within 20 s")
    return "Connect to 127.0.0.1 (nothing hosted): the join failed, its error dialog shown, OK, back to the browser"


def tour_picture_change(first, second):
    """The share of pixels that differ between two pictures."""
    from PIL import Image, ImageChops
    with Image.open(first) as a, Image.open(second) as b:
        if a.size != b.size:
            return 1.0
        difference = ImageChops.difference(a.convert("L"), b.convert("L")).point(lambda v: 255 if v > 16 else 0)
        return sum(difference.histogram()[255:]) / float(a.size[0] * a.size[1])

# The main menu's Single player (the content gives it disabled: it opens
# nothing); the browser's information tabs and its two join buttons
# ("myButton_Join" joins, "JoinGameButton" only follows the selection), the
# join password screen ("MP_Password": no button of its own but Join;
# Escape with no field focused closes it), the server creation's Join
# Server (data/gui/frontend.zadiv).
MAIN_SINGLE_PLAYER = (412, 240, 200, 40)
BROWSER_INFO_TAB, BROWSER_PLAYERS_TAB = (520, 392, 120, 30), (650, 392, 120, 30)
BROWSER_JOIN, BROWSER_JOIN_GAME = (800, 700, 190, 40), (600, 700, 190, 40)
PASSWORD_LABEL, PASSWORD_JOIN = (330, 316, 364, 24), (432, 400, 160, 40)
CREATE_JOIN_SERVER = (300, 20, 200, 36)
TOUR_HOST_PASSWORD = "harbor"


def tour_single_player(s):
    """Single player, which the content leaves disabled: the main menu
    stays as it was."""
    before = s.shot("tour_main_menu_before_single_player")
    menu_click(s, MAIN_SINGLE_PLAYER, None, True)
    changed = tour_picture_change(before, s.shot("tour_single_player_pressed"))
    if changed > 0.01:
        raise RuntimeError("the disabled Single player button changed %.1f %% of the main menu" % (100 * changed))
    return "the Single player button is disabled (the content offers no campaign): pressed, the main menu stays " \
        "(%.2f %% of the picture changed)" % (100 * changed)


def tour_start_host(s):
    """A second program hosting the harbor headless with a password (the
    lock on the game's port is the session's), announcing itself to this
    machine's browser port; its data a fresh set of links (the session's
    holds its probes). (process, scratch)."""
    from tvn_process import make_data
    data = os.path.dirname(os.path.realpath(os.path.join(s.folder, "maps")))
    root = os.path.join(s.scratch.root, "tour_host")
    shutil.rmtree(root, ignore_errors=True)
    os.makedirs(root)
    folder = make_data(data, os.path.join(root, "data"))
    return lan_join.start_host(s.program, folder, os.path.join(root, "scratch"), 47999,
                               os.path.join(root, "host.txt"), TOUR_HOST_PASSWORD)


def tour_password_host(s, host):
    """The browser with a game listed: its row chosen (the information
    shown), the Players and Info tabs, Join Game (which only follows the
    selection), Join: the password asked, typed, Escape keeps the browser;
    a double click on the row asks again, a wrong password is refused by
    the host and its error's OK leaves the main menu as it was; Create
    Server and the creation's Join Server list the host again."""
    process, host_scratch = host
    lan_join.wait_for_host_match(process, host_scratch)
    s.pointer.move(*REST)
    s.settle_frames(2, False)
    before = s.shot("tour_main_menu_before_host")
    menu_click(s, lan.MAIN_MULTIPLAYER, None, True)
    menu_click(s, lan.MENU_LOCAL_NETWORK, None, True)
    listed = "Received info about a game ('%s'" % lan_join.HOST_NAME
    s.wait(lambda: listed in s.log(), 30.0, "the password host was not listed")
    s.settle_frames(2, False)
    tour_click(s, widget_centre(lan_join.GAMES_ROW_0))
    s.shot("tour_host_chosen")
    tour_click(s, widget_centre(BROWSER_PLAYERS_TAB))
    s.shot("tour_host_players")
    tour_click(s, widget_centre(BROWSER_INFO_TAB))
    tour_click(s, widget_centre(BROWSER_JOIN_GAME))
    mark = len(s.log())
    # The password screen gives its field the keys: no capture (the
    # screenshot key) until a click elsewhere has taken them away.
    tour_password_typed(s, lambda: tour_slow_click(s, widget_centre(BROWSER_JOIN)), "tour_password_asked")
    if "EVENT_SET_PLAY_STATE" in s.log()[mark:]:
        raise RuntimeError("Join joined the password host without its password")
    s.pointer.key(KEY_ESCAPE)
    s.settle_frames(2, False)
    s.shot("tour_password_escaped")

    def double_click():
        s.pointer.move(*widget_centre(lan_join.GAMES_ROW_0))
        tour_frame(s)
        for _ in range(2):
            s.pointer.button(1, True)
            time.sleep(0.03)
            s.pointer.button(1, False)
            time.sleep(0.03)
    tour_password_typed(s, double_click, "tour_password_asked_again")
    tour_click(s, widget_centre(PASSWORD_JOIN, centred=True))
    s.wait(lambda: "CONN_DENIED_WRONG_PASSWORD" in s.log()[mark:], 60.0, "the wrong password was not refused")
    s.settle_frames(5, False)
    s.shot("tour_password_refused")
    worded = "myErrors.myWrongPassword" in s.log()[mark:]
    tour_click(s, gui(ERROR_OK, True))
    s.pointer.move(*REST)
    s.settle_frames(3, False)
    changed = tour_picture_change(before, s.shot("tour_password_error_ok"))
    # The server creation's Join Server: the browser again, the host listed.
    menu_click(s, lan.MAIN_MULTIPLAYER, None, True)
    menu_click(s, lan.MENU_LOCAL_NETWORK, None, True)
    menu_click(s, lan.BROWSER_CREATE_SERVER, "tour_host_create_server")
    mark = len(s.log())
    menu_click(s, CREATE_JOIN_SERVER, None)
    s.wait(lambda: listed in s.log()[mark:], 30.0, "the creation's Join Server did not list the host again")
    s.settle_frames(2, False)
    s.shot("tour_create_join_server")
    menu_click(s, MULTIPLAYER_BACK, "tour_host_main_menu", True)
    if not worded or changed > 0.002:
        raise RuntimeError("the wrong password's error %s; after its OK %.2f %% of the main menu differs" % (
            "named myErrors.myWrongPassword" if worded else "did not name myErrors.myWrongPassword", 100 * changed))
    return "the password host listed, its row chosen (information, the Players and Info tabs), Join Game (it " \
        "follows the selection only), Join: the password asked, typed, Escape back to the list; the row " \
        "double-clicked, a wrong password Joined: refused by the host, its error OK, the main menu as before; " \
        "Create Server, the creation's Join Server (the host listed again), back to the main menu"


def tour_password_typed(s, ask, name):
    """The password screen asked for by ask(), seen on the X screen, a
    wrong password typed into its field (which has the keys however the
    screen was asked for), a click on its label."""
    ask()
    time.sleep(0.5)
    tour_screen_shot(s, name)
    tour_type(s, "nope")
    time.sleep(0.3)
    tour_slow_click(s, widget_centre(PASSWORD_LABEL, centred=True))
    time.sleep(0.3)
    s.shot(name + "_typed")


if __name__ == "__main__":
    sys.exit(main())
