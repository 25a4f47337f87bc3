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
  then the units' creation, and the local player's units land around it.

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
import math
import os
import re
import sys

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
MENU_BOX = (4, 76, 208, 386)
DEPLOY_BUTTON = (108 + 49, 340 + 9)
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
    return 8 + (slot % 5) * 40 + 19, 114 + (slot // 5) * 62 + 19


def widgets(match, names):
    """name -> (status, text) of the menu's widgets."""
    result = {}
    for line in match.ask(["widget %s %s" % (MENU, name) for name in names]):
        words = line.split(" ", 3)
        if words[0] == "widget":
            result[words[1]] = (words[2], words[3] if len(words) > 3 else "")
    return result


def run_checks(match, pointer, failures):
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
    return window_main(run_checks, "the reinforcements key closed and opened the menu, the click past the credits "
                       "bought nothing and the slot showed disabled, the deploy asked for the drop zone, a click "
                       "outside the zone sent nothing, and a click inside it dropped the units bought there")


if __name__ == "__main__":
    sys.exit(main())
