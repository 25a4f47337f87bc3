#!/usr/bin/env python3
"""The reinforcements menu and a deployment in the program's window, driven
through the X server only (XTest under Xvfb): the harbor match of
check_window_orders.py (team 1 against one bot, 1024 x 768, a fixed step),
with its probes, but without the probe's starting drops, so that the local
player's spawner is free (the probe enables it: the player of this match
chose no role), and

- the reinforcements key ("REINFORCEMENTS") closes the menu shown at the
  start and opens it again (the menu's part of the program's captures);
- with the match's credits, clicks on the dearest buy slot buy units until
  its button shows disabled, and one more click buys nothing (the ordered
  slot's count stays);
- the menu's Deploy button asks for the drop zone: the local player's drop
  starts where its slot starts on its side (20, -60 on the harbor), outside
  its team's deployment zone, and the strategic map opens its
  drop-zone choice (no drop in the events);
- over a point outside the zone the pointer is "SetLZOOZ" (cursor 8) and a
  click there sends nothing (no drop in the events); a right click leaves
  the choice;
- Deploy again opens the choice; over a point inside the team's deployment
  zone (its window pixel from the strategic map's camera: World2Screen of
  the client script, which maps through the view's current camera, the
  overview's while the map is open) the pointer is "SetLZ" (cursor 7), and
  a click there drops: the events show the drop at the clicked ground point
  (MouseToWorld under the pointer) carrying as many units as were bought,
  then the units' creation, and the local player's units land around it;
- last, the game saved from the in-game menu (Escape, Save): a name typed
  into the save pop-up and Save write a save file; a second save under
  another name, then Save again under that name asks the overwrite question
  and Yes writes it again (the question lies over the save pop-up); the
  load pop-up (the menu's Load) opens with a save selected, and its Load
  loads the save last written through the program's load path (its log
  line names the file): the match starts again from the save, with the
  units (ids, owners, teams, squads) and their places of the moment it was
  saved, their icons in the unit bar, and the load pop-up names the
  harbor's mission (captures save_popup.png, overwrite_question.png,
  load_popup.png and loaded.png, looked at).

The pointer's kind is read from the X server: the image of the window's
pointer (XFixes) against the cursor pictures of data/gui/cursors.

The client script also answers "widget <gui> <name>": the widget's status
(0 enabled, 1 disabled, 2 hidden) and its text. Positions are the GUI's
(data/gui/ingameslim.zadiv, authored at 1024 x 768, the window's size).

usage: check_window_reinforcements.py <tvn> <data folder> <scratch folder>
Skipped (exit 0 with a note) without Xvfb.
"""
import ctypes
import ctypes.util
import glob
import math
import os
import re
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import check_window_orders as orders  # noqa: E402
from check_window_hud import at, changed, picture  # noqa: E402
from check_window_orders import FRAME_LIMIT, LOCAL_TEAM, START_LIMIT, click, window_main  # noqa: E402

# The probe enables the local player's drop.
orders.SERVER_PROBE = orders.SERVER_PROBE.replace(
    "if _check_step[0] == %d:" % orders.DROP_STEP,
    "if _check_step[0] == 10:\n        tvn.game.EnableDropzone(1)\n    if False:")

# X keysym of Q (REINFORCEMENTS of the demo's default bindings).
KEY_REINFORCEMENTS = 0x71
MENU = "Reinforcements_Menu"
# The menu's panel, its buy slots and the deploy button.
MENU_BOX = (4, 76, 230, 396)
DEPLOY_BUTTON = (118 + 54, 348 + 10)
REST = (900, 560)
# A look differs when this share of its pixels differs.
CHANGED_SHARE = 0.2
# The most units one slot can be bought.
MOST_CLICKS = 20
# World points (x, z) outside and inside the local team's deployment zone
# (tools/fixtures/make_zone_masks.py: x 0..239, z 0..299), and how near the
# drop's units must land to the drop zone (within three times this).
OUTSIDE_ZONE = (760.0, 760.0)
INSIDE_ZONE = (120.0, 140.0)
DROP_REACH = 6.0
# The pointer kinds outside and inside the zone in the drop-zone choice
# ("SetLZOOZ", cursor 8, and "SetLZ", cursor 7), by their pictures' names.
CURSOR_OUTSIDE = "setlzooz"
CURSOR_INSIDE = "setlz"


class XFixesCursorImage(ctypes.Structure):
    _fields_ = [("x", ctypes.c_short), ("y", ctypes.c_short), ("width", ctypes.c_ushort),
                ("height", ctypes.c_ushort), ("xhot", ctypes.c_ushort), ("yhot", ctypes.c_ushort),
                ("cursor_serial", ctypes.c_ulong), ("pixels", ctypes.POINTER(ctypes.c_ulong)),
                ("atom", ctypes.c_ulong), ("name", ctypes.c_char_p)]


def cursor_pictures(data):
    """name -> the premultiplied (a, r, g, b) pixels of each picture of
    data/gui/cursors (32-bit uncompressed TGA), in both row orders."""
    folder = os.path.join(data, "gui", "cursors")
    pictures = {}
    for name in sorted(os.listdir(folder)):
        with open(os.path.join(folder, name), "rb") as stream:
            raw = stream.read()
        if not name.endswith(".tga") or len(raw) < 18 or raw[2] != 2 or raw[16] != 32:
            continue
        width, height = raw[12] | raw[13] << 8, raw[14] | raw[15] << 8
        start = 18 + raw[0]
        rows = []
        for row in range(height):
            line = []
            for column in range(width):
                b, g, r, a = raw[start + (row * width + column) * 4:start + (row * width + column) * 4 + 4]
                line.append((a, r * a // 255, g * a // 255, b * a // 255))
            rows.append(line)
        pictures[name[:-4]] = (width, height, rows, rows[::-1])
    return pictures


def pointer_kinds(pointer, pictures):
    """The names of the cursor pictures nearest to the X pointer's image
    (several kinds share a picture)."""
    fixes = ctypes.cdll.LoadLibrary(ctypes.util.find_library("Xfixes") or "libXfixes.so.3")
    fixes.XFixesGetCursorImage.argtypes = [ctypes.c_void_p]
    fixes.XFixesGetCursorImage.restype = ctypes.POINTER(XFixesCursorImage)
    pointer.x.XFree.argtypes = [ctypes.c_void_p]
    image = fixes.XFixesGetCursorImage(pointer.dpy)
    if not image:
        return []
    width, height = image.contents.width, image.contents.height
    pixels = [image.contents.pixels[i] & 0xFFFFFFFF for i in range(width * height)]
    pointer.x.XFree(image)
    distances = {}
    for name, (w, h, down, up) in pictures.items():
        if (w, h) != (width, height):
            continue
        for rows in (down, up):
            distance = 0
            for i, value in enumerate(pixels):
                a, r, g, b = rows[i // w][i % w]
                distance += (abs((value >> 24) - a) + abs((value >> 16 & 255) - r) + abs((value >> 8 & 255) - g)
                             + abs((value & 255) - b))
            distances[name] = min(distance, distances.get(name, distance))
    if not distances:
        return []
    nearest = min(distances.values())
    return sorted(name for name, distance in distances.items() if distance == nearest)


def buy_button(slot):
    return 8 + (slot % 5) * 45 + 19, 122 + (slot // 5) * 62 + 19


def widgets(match, names):
    """name -> (status, text) of the menu's widgets."""
    return widgets_of(match, MENU, names)


def run_checks(match, pointer, failures, out):
    match.wait(lambda: match.step() >= 20 and match.frame() > 0, START_LIMIT, "the match did not start")
    pointer.move(*at(REST))
    match.frames(2)

    # The key closes the menu shown at the start and opens it again.
    shown = picture(match.capture(pointer))
    pointer.key(KEY_REINFORCEMENTS)
    match.frames(3)
    closed = picture(match.capture(pointer))
    pointer.key(KEY_REINFORCEMENTS)
    match.frames(3)
    opened = picture(match.capture(pointer))
    closing, reopening = changed(shown, closed, MENU_BOX), changed(shown, opened, MENU_BOX)
    print("the reinforcements key: %.0f %% of the menu changed closing, %.0f %% differs opened again"
          % (closing * 100, reopening * 100))
    if closing < CHANGED_SHARE or reopening >= CHANGED_SHARE:
        failures.append("the reinforcements key did not close and open the menu (%.0f %%, %.0f %%)"
                        % (closing * 100, reopening * 100))
        return

    # The dearest offered unit, bought until its slot shows disabled.
    texts = widgets(match, ["myText_AllUnitsPrices%d" % i for i in range(10)])
    prices = {i: int(texts["myText_AllUnitsPrices%d" % i][1]) for i in range(10)
              if texts.get("myText_AllUnitsPrices%d" % i, ("", ""))[1].strip().isdigit()}
    if not prices:
        failures.append("the menu offers no unit: %s" % texts)
        return
    slot = max(prices, key=lambda i: prices[i])
    button = "myButton_Buy%d" % slot
    clicks = 0
    while clicks < MOST_CLICKS and widgets(match, [button])[button][0] == "0":
        click(match, pointer, at(buy_button(slot)), 1)
        clicks += 1
    bought = widgets(match, ["myTextLabel_OrderedUnitCount0"])["myTextLabel_OrderedUnitCount0"][1]
    click(match, pointer, at(buy_button(slot)), 1)
    after = widgets(match, ["myTextLabel_OrderedUnitCount0", button])
    print("slot %d at %d: %d clicks bought %s; one more click: count %s, the button's status %s"
          % (slot, prices[slot], clicks, bought, after["myTextLabel_OrderedUnitCount0"][1], after[button][0]))
    if not bought.isdigit() or int(bought) != clicks or clicks == MOST_CLICKS:
        failures.append("%d clicks on slot %d bought %r" % (clicks, slot, bought))
        return
    if after["myTextLabel_OrderedUnitCount0"][1] != bought or after[button][0] != "1":
        failures.append("the click past the credits changed the order (%s) or enabled the button (%s)"
                        % (after["myTextLabel_OrderedUnitCount0"][1], after[button][0]))

    # The deploy asks for the drop zone first: nothing drops, the strategic
    # map opens its choice (over half a second).
    def deployable():
        return widgets(match, ["myButton_Deploy"])["myButton_Deploy"][0] == "0"
    match.wait(deployable, FRAME_LIMIT, "the deploy button did not become enabled")
    lines = len(match.events())
    before = set(match.units())
    click(match, pointer, at(DEPLOY_BUTTON), 1)
    match.frames(8)
    if drops(match, lines):
        failures.append("the deploy dropped without a drop zone in the deployment zone: %s" % drops(match, lines))
        return
    pictures = cursor_pictures(match.folder)

    # A click outside the zone: the pointer says so and nothing is sent.
    outside = screen_point(match, OUTSIDE_ZONE)
    if not outside:
        failures.append("the point %s outside the zone is off the screen" % (OUTSIDE_ZONE,))
        return
    kinds = hover(match, pointer, outside, pictures)
    lines = len(match.events())
    click(match, pointer, outside, 1)
    match.frames(5)
    print("outside the zone at %s: the pointer %s, %d drops after the click"
          % (OUTSIDE_ZONE, "/".join(kinds), len(drops(match, lines))))
    if CURSOR_OUTSIDE not in kinds:
        failures.append("the pointer outside the zone was %s, not %s" % (kinds, CURSOR_OUTSIDE))
    if drops(match, lines):
        failures.append("the click outside the zone dropped: %s" % drops(match, lines))
        return

    # A right click leaves the choice; Deploy opens it again (no drop zone
    # was set), and a click inside the zone places the drop zone and drops.
    click(match, pointer, outside, 3)
    match.frames(8)
    match.wait(deployable, FRAME_LIMIT, "the deploy button did not come back after the choice was left")
    lines = len(match.events())
    click(match, pointer, at(DEPLOY_BUTTON), 1)
    match.frames(8)
    if drops(match, lines):
        failures.append("the second deploy dropped without a drop zone: %s" % drops(match, lines))
        return
    # The point's pixel on the ground: first at height 0, then at the
    # height of the ground found under that pixel (the overview looks down
    # at a slant: the harbor's ground near the point lies about 15 up).
    inside = screen_point(match, INSIDE_ZONE)
    if inside:
        pointer.move(*inside)
        match.frames(3)
        ground = ground_under_pointer(match, True)
        inside = screen_point(match, INSIDE_ZONE, ground[2] if ground else 0.0)
    if not inside:
        failures.append("the point %s inside the zone is off the strategic map's screen" % (INSIDE_ZONE,))
        return
    kinds = hover(match, pointer, inside, pictures)
    point = ground_under_pointer(match)
    print("inside the zone at %s: the pixel %.0f, %.0f, the pointer %s, the ground under it %s"
          % (INSIDE_ZONE, inside[0], inside[1], "/".join(kinds), point))
    if CURSOR_INSIDE not in kinds:
        failures.append("the pointer inside the zone was %s, not %s" % (kinds, CURSOR_INSIDE))
    if point is None or math.hypot(point[0] - INSIDE_ZONE[0], point[1] - INSIDE_ZONE[1]) > DROP_REACH:
        failures.append("the ground under the pointer %s is not near %s" % (point, INSIDE_ZONE))
        return
    lines = len(match.events())
    click(match, pointer, inside, 1)
    try:
        drop = match.wait(lambda: drops(match, lines), FRAME_LIMIT * 2, "no drop of the local player after the click")[0]
    except RuntimeError as error:
        failures.append("%s; the events after the click: %s" % (error, match.events()[lines:][:40]))
        return
    print("the click inside at %.1f, %.1f: the drop at %.1f, %.1f with %d units"
          % (point[0], point[1], drop[0], drop[1], drop[2]))
    if abs(drop[0] - point[0]) > 1.0 or abs(drop[1] - point[1]) > 1.0:
        failures.append("the drop at %.1f, %.1f is not at the clicked point (%.1f, %.1f)" % (drop[0], drop[1], point[0], point[1]))
    if drop[2] != int(bought):
        failures.append("the drop carries %d units, %s were bought" % (drop[2], bought))

    def landed():
        table = match.units()
        new = sorted(u for u in table if u not in before and table[u][1] == LOCAL_TEAM
                     and math.hypot(table[u][3] - point[0], table[u][5] - point[1]) < DROP_REACH * 3)
        return new if len(new) >= int(bought) else None
    try:
        new = match.wait(landed, FRAME_LIMIT * 2, "the units bought did not land at the clicked point")
        print("landed: units %s" % new)
    except RuntimeError as error:
        failures.append(str(error))
        return
    order = drop_order(match, lines)
    print("the events after the click: %s" % " -> ".join(order))
    if order[:2] != ["SpawnerDeployed", "UnitCreate"] or order.count("SpawnerDeployed") != 1:
        failures.append("the events after the click were %s, not the drop then its units" % order)
        return
    save_and_load(match, pointer, failures, out)


# X keysyms: Escape (the in-game menu) and BackSpace.
KEY_ESCAPE, KEY_BACKSPACE = 0xFF1B, 0xFF08
# The in-game menu's Save and Load (200 x 36 at 24, 280 / 326) and a strip
# of its dark back plate left of its buttons; the save pop-up's name input (508 x 32 at 476, 516) and its
# Save and Cancel (200 x 40 at 276 / 784, 600); the load pop-up's Load (the
# same place as the save pop-up's Save); the question's left button, Yes
# (140 x 40 at 282, 440).
MENU_SAVE = (24 + 100, 280 + 18)
MENU_LOAD = (24 + 100, 326 + 18)
MENU_STRIP = (16, 400, 21, 550)
NAME_INPUT = (476 + 254, 516 + 16)
POPUP_SAVE = (276 + 100, 600 + 20)
POPUP_CANCEL = (784 + 100, 600 + 20)
POPUP_LOAD = POPUP_SAVE
QUESTION_YES = (282 + 70, 440 + 20)
QUESTION_BOX = (262, 260, 762, 500)
# The two saves' names: the first older, the second saved twice.
OLDER_SAVE = "harbor older"
SAVE_NAME = "harbor check"
# The longest the load may take to bring the match back, in seconds.
LOAD_LIMIT = 120.0
# A unit of the save stands this near its saved place once loaded (a unit
# may walk on a little after the load).
LOADED_REACH = 3.0


# The harbor's mission as the demo's campaign names it.
MISSION_NAME = "Harbor Watch"
# The inside of the unit bar's plate, and the share of its pixels that its
# icons make light (an empty bar has none; four icons about 0.05).
UNIT_BAR = (204, 713, 612, 763)
UNIT_BAR_ICONS = 0.01


def bright_share(image, box):
    pixels = list(image.crop(box).getdata())
    return sum(1 for r, g, b in pixels if r + g + b > 300) / float(len(pixels))


def save_folder(match):
    return os.path.join(match.scratch.user_folder(), "Savegames")


def save_files(match):
    """path -> the file's change time of each save file."""
    return {path: os.stat(path).st_mtime_ns for path in glob.glob(os.path.join(save_folder(match), "*.TvNSaveGame"))}


def saved_name(path):
    """The save name of a save file (its header's UTF-16 save name, after
    the magic, version, size, offset, size, game id and game name)."""
    with open(path, "rb") as stream:
        header = stream.read(8232)
    raw = header[40 + 2048:40 + 4096]
    return raw.decode("utf-16-le", "replace").split("\0")[0]


def type_name(match, pointer, name):
    """Clears the focused name input and types name."""
    for _ in range(4):
        for _ in range(10):
            pointer.key(KEY_BACKSPACE)
        match.frames(1)
    for letter in name:
        pointer.key(0x20 if letter == " " else ord(letter))
    match.frames(2)


def menu_shown(image):
    """Whether the in-game menu's back plate is in the capture: its strip
    left of the buttons dark throughout."""
    strip = image.crop(MENU_STRIP)
    return all(max(pixel) < 80 for pixel in strip.getdata())


def save_under(match, pointer, name):
    """Types name and presses the pop-up's Save; the save file written (the
    new or changed file's path)."""
    before = save_files(match)
    type_name(match, pointer, name)
    click(match, pointer, at(POPUP_SAVE), 1)

    def written():
        now = save_files(match)
        changed_files = [path for path, stamp in now.items() if before.get(path) != stamp]
        return changed_files[0] if changed_files else None
    return match.wait(written, FRAME_LIMIT, "Save under %r wrote no save file" % name)


def save_and_load(match, pointer, failures, out):
    """The in-game menu's save and load, through the pointer and keys only."""
    pointer.move(*at(REST))
    match.frames(2)
    # Escape closes what is open over the match first (the reinforcements
    # menu), then opens the in-game menu.
    for _ in range(3):
        pointer.key(KEY_ESCAPE)
        match.frames(3)
        menu = picture(match.capture(pointer))
        if menu_shown(menu):
            break
    else:
        menu.save(os.path.join(out, "ingame_menu.png"))
        failures.append("Escape did not open the in-game menu (ingame_menu.png)")
        return
    menu.save(os.path.join(out, "ingame_menu.png"))
    click(match, pointer, at(MENU_SAVE), 1)
    older = save_under(match, pointer, OLDER_SAVE)
    # The saves' dates are in seconds, and saves of one second keep the
    # order they were made in: the second save comes in a later second, so
    # that the list's newest-first order shows.
    match.wait(lambda: int(time.time()) > os.stat(older).st_mtime_ns // 1000000000, FRAME_LIMIT,
               "the second after the first save did not come")
    first = save_under(match, pointer, SAVE_NAME)
    names = {saved_name(path): path for path in save_files(match)}
    print("saved: %s" % {name: os.path.basename(path) for name, path in names.items()})
    if names.get(OLDER_SAVE) != older or names.get(SAVE_NAME) != first:
        failures.append("the saves' files hold the names %s, not %r and %r" % (sorted(names), OLDER_SAVE, SAVE_NAME))
        return
    pointer.move(*at(REST))
    picture(match.capture(pointer)).save(os.path.join(out, "save_popup.png"))

    # The same name again: the overwrite question, then Yes saves again.
    saved_units = match.units()
    before = save_files(match)
    click(match, pointer, at(POPUP_SAVE), 1)
    pointer.move(*at(REST))
    asked = picture(match.capture(pointer))
    asked.save(os.path.join(out, "overwrite_question.png"))
    if save_files(match) != before:
        failures.append("Save under an existing name wrote before its question was answered")
        return
    click(match, pointer, at(QUESTION_YES), 1)

    def rewritten():
        # The new file is written first, then the old one of the name goes.
        now = save_files(match)
        return [path for path, stamp in now.items() if before.get(path) != stamp] if len(now) == 2 else None
    try:
        again = match.wait(rewritten, FRAME_LIMIT, "Yes to the overwrite question wrote no save")
    except RuntimeError as error:
        failures.append(str(error))
        return
    now = save_files(match)
    print("overwritten: %s; the save files %s" % ([os.path.basename(p) for p in again],
                                                 sorted(os.path.basename(p) for p in now)))
    if len(now) != 2 or [saved_name(p) for p in again] != [SAVE_NAME]:
        failures.append("the overwrite left %s, rewrote %s" % (sorted(now), again))
        return
    saved_path = again[0]

    # Cancel closes the pop-up; the menu's Load opens the load pop-up with
    # the last save selected: its Load loads it.
    click(match, pointer, at(POPUP_CANCEL), 1)
    click(match, pointer, at(MENU_LOAD), 1)
    pointer.move(*at(REST))
    match.frames(2)
    picture(match.capture(pointer)).save(os.path.join(out, "load_popup.png"))
    status = widgets_of(match, "Ingame_LoadPopup", ["myButton_Load", "myText_MissionInfo"])
    print("the load pop-up: Load %s, the mission %r" % (status.get("myButton_Load", ("?",))[0],
                                                        status.get("myText_MissionInfo", ("", ""))[1]))
    if status.get("myButton_Load", ("",))[0] != "0":
        failures.append("the load pop-up opened with no save selected (Load %s)" % (status.get("myButton_Load"),))
        return
    # A match started from its map is saved with the profile's current
    # campaign entry, which names the harbor's mission.
    if status.get("myText_MissionInfo", ("", ""))[1] != MISSION_NAME:
        failures.append("the load pop-up names the mission %r, not %r" % (status.get("myText_MissionInfo"), MISSION_NAME))
    log_start = len(match.log())
    frame_before, step_before = match.frame(), match.step()
    # The click's release ends the match: no frame is waited for after it.
    pointer.move(*at(POPUP_LOAD))
    match.frames(2)
    pointer.button(1, True)
    match.frames(1)
    pointer.button(1, False)
    # The log names the file with the program's backslashes.
    line = "STARTING LOAD OF INGAME SAVE DATA FOR SAVE GAME '%s'" % saved_path.replace("/", "\\")
    try:
        match.wait(lambda: line in match.log()[log_start:], LOAD_LIMIT, "no in-game load of %s" % saved_path)
    except RuntimeError as error:
        failures.append("%s; the log after the click: %s" % (error, match.log()[log_start:][-3000:]))
        return
    # The match again: the client script counts its frames from 1, the
    # server script its steps.
    match.wait(lambda: 0 < match.frame() < frame_before and 0 < match.step() < step_before, LOAD_LIMIT,
               "the loaded match did not start")
    loaded = match.units()
    pointer.move(*at(REST))
    loaded_picture = picture(match.capture(pointer))
    loaded_picture.save(os.path.join(out, "loaded.png"))
    # The unit bar shows the loaded units' icons (light on its dark plate).
    icons = bright_share(loaded_picture, UNIT_BAR)
    print("the unit bar after the load: %.3f of its pixels light" % icons)
    if icons < UNIT_BAR_ICONS:
        failures.append("the unit bar shows no icons after the load (loaded.png: %.3f of its pixels light)" % icons)
    missing = sorted(set(saved_units) - set(loaded))
    moved = sorted(u for u in saved_units if u in loaded and (
        saved_units[u][:3] != loaded[u][:3]
        or math.hypot(saved_units[u][3] - loaded[u][3], saved_units[u][5] - loaded[u][5]) > LOADED_REACH))
    print("loaded %s: %d units saved, %d after the load, %d missing, %d moved or changed"
          % (os.path.basename(saved_path), len(saved_units), len(loaded), len(missing), len(moved)))
    if missing or moved or set(loaded) - set(saved_units):
        failures.append("the loaded match differs from the save: missing %s, changed %s, new %s"
                        % (missing, [(u, saved_units[u], loaded[u]) for u in moved[:5]],
                           sorted(set(loaded) - set(saved_units))))


def widgets_of(match, gui, names):
    """name -> (status, text) of a GUI's widgets."""
    result = {}
    for line in match.ask(["widget %s %s" % (gui, name) for name in names]):
        words = line.split(" ", 3)
        if words[0] == "widget":
            result[words[1]] = (words[2], words[3] if len(words) > 3 else "")
    return result


def hover(match, pointer, pixel, pictures):
    """The pointer's kinds (pointer_kinds) once it rests over pixel."""
    pointer.move(*pixel)
    match.frames(3)
    return pointer_kinds(pointer, pictures)


def ground_under_pointer(match, height_flag=False):
    """The ground point (x, z) under the pointer (the client script's
    MouseToWorld), (x, z, height) with height_flag, None over nothing."""
    for line in match.ask(["mouse"]):
        words = line.split()
        if words[0] == "world" and words[1] != "none":
            x, y, z = float(words[1]), float(words[2]), float(words[3])
            return (x, z, y) if height_flag else (x, z)
    return None


def drop_order(match, start):
    """The kinds of the local team's drop and unit creation events from
    line start on, in their order."""
    order = []
    for line in match.events()[start:]:
        drop = re.search(r"\] SpawnerDeployed\(\d+, (-?\d+),", line)
        unit = re.search(r"\] UnitCreate\(\d+, -?\d+, (-?\d+),", line)
        if drop and int(drop.group(1)) == LOCAL_TEAM:
            order.append("SpawnerDeployed")
        elif unit and int(unit.group(1)) == LOCAL_TEAM:
            order.append("UnitCreate")
    return order


def drops(match, start):
    """The local player's drops in the events from line start on: (x, z,
    units) each."""
    found = []
    for line in match.events()[start:]:
        drop = re.search(r"\] SpawnerDeployed\(0, %d, ([-\d.e]+), [-\d.e]+, ([-\d.e]+), [^,]+, [^,]+, [^,]+, (\d+), <list>"
                         % LOCAL_TEAM, line)
        if drop:
            found.append((float(drop.group(1)), float(drop.group(2)), int(drop.group(3))))
    return found


def screen_point(match, point, height=0.0):
    """The window pixel of the point (x, z) at height, through the view's
    current camera, None off the screen."""
    for line in match.ask(["point 0 %.3f %.3f %.3f" % (point[0], height, point[1])]):
        words = line.split()
        if words[0] == "screen" and words[2] != "none":
            return orders.LEFT + float(words[2]) * orders.WIDTH, orders.TOP + float(words[3]) * orders.HEIGHT
    return None


def main():
    out = os.path.join(sys.argv[3], "pictures")
    return window_main(lambda match, pointer, failures: run_checks(match, pointer, failures, out),
                       "the reinforcements key closed and opened the menu, the click past the credits "
                       "bought nothing and the slot showed disabled, the deploy asked for the drop zone, a click "
                       "outside the zone sent nothing, and a click inside it dropped the units bought there; the "
                       "game saved from the in-game menu, saved again over its name after the question, and "
                       "the load pop-up's Load brought the match back from that save with its units in place", lambda: os.makedirs(out))


if __name__ == "__main__":
    sys.exit(main())
