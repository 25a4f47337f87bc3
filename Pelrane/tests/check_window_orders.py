#!/usr/bin/env python3
"""Selection and orders of a harbor match in the program's window, driven
through the X server only (XTest under Xvfb): the program (not headless, its
window 1024 x 768) plays a custom match of the harbor on team 1 against one
bot at a fixed step, with its events written to a file ("-events"), and

- a left-button drag over the local player's starting squads selects
  exactly those squads' units (the client script logs GetSelectedUnits);
- a right click on open ground moves them: within 30 game seconds (the
  wait ends once they stand still) every squad stands at a slot of the
  group move, the slot the model of the slot assignment
  (tools/fixtures/formation_slots.py) gives it, and no other own unit
  moved;
- the stop key ("STOP_UNITS") gives the game's stop answers in the
  events for the selected units only; the attack key ("ATTACK") held with a
  left click on an enemy unit, and then a box drawn over another enemy
  squad alone, have the selected units, and only they, fire at those
  enemies and hit them (the game answers an attack order to the commanding
  player alone; the watcher's events show its shots and hits);
- a box over the squad dropped beside the harbor office selects it; with
  one of its men killed, "RESUPPLY_SQUAD" brings the squad a new man, and
  "ENTER_BUILDING" sends its men into the office (the game's answers in
  the events).

The enemies the attack checks ask for come in two pairs beside the
selection, for the first player of the other team, each in a sight circle
that every team sees; from then on every unit holds its fire, so that no
shot is fired but on the test's orders.

The test sees the match through two small scripts it puts in place of the
map's: the server script writes the units' positions every other step
(appended to the map's own server script), and the client script writes its
frame number and the selection every frame, answers the test's requests for
the screen positions of world points (World2Screen) and points the camera
where the test asks. Every screen position comes from those answers; every
wait is for a frame or an event line, bounded.

Keys are the demo's default bindings (data/ui/default_settings.zadiv).

usage: check_window_orders.py <tvn> <data folder> <scratch folder>
Skipped (exit 0 with a note) without Xvfb.
"""
import math
import os
import re
import shutil
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "launcher", "tests"))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools", "fixtures"))
from check_window import start_xvfb  # noqa: E402
from tvn_process import Scratch, capture_frame  # noqa: E402
import formation_slots  # noqa: E402

SCREEN = (1280, 1024)
WIDTH, HEIGHT = 1024, 768
# The window is centred on the screen.
LEFT, TOP = (SCREEN[0] - WIDTH) // 2, (SCREEN[1] - HEIGHT) // 2
# X keysyms: Return (the launcher's play), Y (STOP_UNITS, scan code 21),
# F (ATTACK, scan code 33), Print (GRAB_SCREENSHOT), E (ENTER_BUILDING,
# scan code 18) and I (RESUPPLY_SQUAD, scan code 23).
KEY_RETURN, KEY_STOP, KEY_ATTACK, KEY_PRINT = 0xFF0D, 0x79, 0x66, 0xFF61
KEY_ENTER_BUILDING, KEY_RESUPPLY = 0x65, 0x69
# Game steps a second (Time.FixedStep): a frame is a tenth of a second.
STEP_RATE = 10
# The longest one frame may take, and the longest the match may take to
# start, in seconds of real time.
FRAME_LIMIT = 60.0
START_LIMIT = 400.0
# A group move: the squads stand at their slots within this many game
# seconds, each unit within SLOT_REACH of its squad's slot; an own unit
# outside the selection moves no farther than STILL_REACH.
MOVE_SECONDS = 30
SLOT_REACH = 10.0
STILL_REACH = 1.0
# The move has ended once every moved unit stood still (within STILL_REACH)
# for this many game steps.
SETTLE_STEPS = 20
# The formation the group move lays its slots out in (the selection's
# default: the line).
FORMATION_LINE = 1
# How far ahead of the squads the move goes, and how far from the click its
# slots may lie.
MOVE_DISTANCE = 50.0
CLICK_REACH = 40.0
# An enemy this near the selected units is in their sight; the longest
# wait for one, in seconds of real time; where the probe drops one when none
# is near.
SIGHT = 80.0
ENEMY_LIMIT = 120.0
ENEMY_OFFSET = 45.0
# The second enemy squad stands this far north of the first.
ENEMY_SPACING = 20.0
# Game steps from the enemies' making until the local team sees them.
ENEMY_SEEN_STEPS = 20
# Pixels the selection box reaches past the units it is drawn around.
BOX_MARGIN = 24

# The local player (slot 0, the scripts' player 1) gets its team's starting
# units from the probe as the match starts: the two rifle squads dropped
# together, the boat apart from them, a squad of three 60 south of the
# harbor office (at 120, 700: within the quick enter's reach of 85); the
# drag is drawn around the first drop.
DROPS = [(["pierRifles", "pierRifles"], 100.0, 150.0), (["tideRunner"], 150.0, 120.0), (["pierSquad"], 120.0, 640.0)]
OFFICE = (120.0, 700.0)
DROP_STEP = 20
DROP_REACH = 25.0

SERVER_PROBE = '''

# --- The window check's probe: the units' positions every other step. ---
import os as _check_os
import tvn.common

_check_step = [0]
_check_enemy = [False]


def _check_hold_fire(aTeams):
    # Once the enemies are asked for no unit of the teams engages on its
    # own: the attacks are the test's orders.
    for unit_id in range(512):
        try:
            unit = tvn.game.Units[unit_id]
            if unit.Team in aTeams and not unit.HoldFire:
                unit.HoldFire = True
        except Exception:
            pass


def OnUpdate():
    _check_step[0] += 1
    if _check_step[0] == DROP_STEP:
        # The local player's starting squads (its team's starting units of
        # startingunits.zadiv), in two drops apart.
        for key, (types, x, z) in enumerate(DROPS):
            tvn.game.CreateUnitsWithSpawner([tvn.common.StringToInt(name) for name in types], Vector3(x, 0.0, z),
                                            1, 1, 40 + key)
    if _check_os.path.exists(KILL_FILE):
        # A unit the quick-order checks ask to lose.
        with open(KILL_FILE) as request:
            words = request.read().split()
        _check_os.remove(KILL_FILE)
        if words:
            tvn.game.Units[int(words[0])].Health = 0
    if not _check_enemy[0] and _check_os.path.exists(ENEMY_FILE):
        # The enemies the attack checks ask for: "team x z dz", two rifles
        # at (x, z) and two dz north of them, made in place (a spawner's
        # drop holds its units out of sight for a while) for the team's
        # first player, each pair in a sight circle of every team.
        with open(ENEMY_FILE) as request:
            fields = request.read().split()
        if len(fields) == 4:
            _check_enemy[0] = True
            team = int(fields[0])
            owner = None
            for slot in range(16):
                try:
                    player = tvn.game.Players[slot]
                    if owner is None and player.Team == team:
                        owner = player.Id
                except Exception:
                    pass
            for key in range(2):
                x, z = float(fields[1]), float(fields[2]) + key * float(fields[3])
                for side in (-3.0, 3.0):
                    tvn.game.CreateUnit(tvn.common.StringToInt("pierRifles"), Vector3(x + side, 40.0, z), 0.0,
                                        owner, team)
                tvn.game.AddLOSCircle(Vector3(x, 0.0, z), ENEMY_SIGHT)
    if _check_enemy[0]:
        _check_hold_fire((1, 2))
    if _check_step[0] % 2:
        return
    lines = ["step %d" % _check_step[0]]
    for unit_id in range(512):
        try:
            unit = tvn.game.Units[unit_id]
            position = unit.Position
            try:
                owner = unit.Owner.Id
            except Exception:
                owner = -1
            lines.append("unit %d %d %d %d %.3f %.3f %.3f" % (unit_id, owner, unit.Team, unit.SquadId,
                                                               position.X, position.Y, position.Z))
        except Exception:
            pass
    temporary = UNITS_FILE + ".part"
    with open(temporary, "w") as out:
        out.write("\\n".join(lines) + "\\n")
    _check_os.replace(temporary, UNITS_FILE)
'''.replace("DROPS", repr(DROPS)).replace("DROP_STEP", str(DROP_STEP)).replace(
    "ENEMY_SIGHT", "15.0")

CLIENT_PROBE = '''# The window check's client script: each frame it writes its frame number
# and the selection (GetSelectedUnits), answers the screen position requests
# (World2Screen) and a widget's status and text, and moves the camera where
# it is asked.
import os

import tvn.player as player
from tvn.common.math import Vector3

frame = 0
answered = -1
# The last answer, written with every frame until the next request: a frame
# of several game steps runs this script once a step, and an answer written
# by the first step alone would be overwritten before the check reads it.
last_answer = []


def OnInit():
    return None


def Coordinates(aPoint):
    return tuple(getattr(aPoint, name, None) if hasattr(aPoint, name) else getattr(aPoint, name.upper())
                 for name in ("x", "y", "z"))


def Answer():
    global answered, last_answer
    try:
        with open(REQUEST_FILE) as request:
            lines = request.read().splitlines()
    except OSError:
        return last_answer
    if not lines or not lines[-1] == "end":
        return last_answer
    number = int(lines[0].split()[1])
    if number == answered:
        return last_answer
    answered = number
    out = ["answer %d" % number]
    for line in lines[1:-1]:
        words = line.split()
        if words[0] == "point":
            point = Vector3(float(words[2]), float(words[3]), float(words[4]))
            screen = player.World2Screen(point)
            out.append("screen %s %s" % (words[1], "none" if screen is None else "%.5f %.5f" % (screen[0], screen[1])))
        elif words[0] == "mouse":
            point = player.MouseToWorld()
            out.append("world %s" % ("none" if point is None else "%.3f %.3f %.3f" % Coordinates(point)))
        elif words[0] == "widget":
            try:
                from tvn.player import gui as _gui
                widget = _gui.FindWidget(words[1], words[2])
                try:
                    text = _gui.FindTextLabel(words[1], words[2]).Text
                except Exception:
                    text = ""
                out.append("widget %s %d %s" % (words[2], widget.Status, text))
            except Exception as error:
                out.append("widget %s none %s" % (words[2], error))
        elif words[0] == "look":
            target = Vector3(float(words[1]), float(words[2]), float(words[3]))
            eye = Vector3(float(words[4]), float(words[5]), float(words[6]))
            player.SetCameraPosition(eye)
            player.SetCameraLookAt(target)
            out.append("looked")
    last_answer = out
    return out


def OnUpdate():
    global frame
    frame += 1
    lines = ["frame %d" % frame, "selected " + " ".join(str(unit) for unit in player.GetSelectedUnits())]
    lines += Answer()
    temporary = STATE_FILE + ".part"
    with open(temporary, "w") as out:
        out.write("\\n".join(lines) + "\\nend\\n")
    os.replace(temporary, STATE_FILE)
    return None


def OnStartCameraSweepScript(aStartFlag):
    return None
'''


def link_tree(source, target, replaced):
    """target as a folder of links to source's entries, but the relative
    paths in replaced (a dict path -> text) written out; the folders on the
    way to a replaced file are folders of links in turn."""
    os.makedirs(target, exist_ok=True)
    heads = {}
    for path, text in replaced.items():
        head, _, rest = path.partition("/")
        heads.setdefault(head, {})[rest] = text
    for name in os.listdir(source):
        if name.endswith(".ice") and source.endswith("data"):
            continue
        inner = heads.get(name)
        if inner is None:
            os.symlink(os.path.join(source, name), os.path.join(target, name))
        elif "" in inner:
            with open(os.path.join(target, name), "w") as out:
                out.write(inner[""])
        else:
            link_tree(os.path.join(source, name), os.path.join(target, name), inner)


class Match:
    """The running program, its files and its probes."""

    def __init__(self, program, data, scratch):
        self.scratch = scratch
        root = scratch.root
        self.units_path = os.path.join(root, "units.txt")
        self.enemy_path = os.path.join(root, "enemy.txt")
        self.kill_path = os.path.join(root, "kill.txt")
        self.state_path = os.path.join(root, "client.txt")
        self.request_path = os.path.join(root, "request.txt")
        self.events_path = os.path.join(root, "events.txt")
        self.log_path = os.path.join(scratch.user_folder(), "Debug", "tvn_vm_debug.txt")
        self.request_number = 0
        with open(os.path.join(data, "maps", "harbor", "harbor.py")) as server:
            server_script = server.read()
        folder = os.path.join(root, "data")
        link_tree(data, folder, {
            "maps/harbor/harbor.py": server_script + SERVER_PROBE.replace("UNITS_FILE", repr(self.units_path)).replace("ENEMY_FILE", repr(self.enemy_path))
                                                    .replace("KILL_FILE", repr(self.kill_path)),
            "maps/harbor/harbor_client.py": CLIENT_PROBE.replace("REQUEST_FILE", repr(self.request_path))
                                                        .replace("STATE_FILE", repr(self.state_path)),
        })
        self.output_path = os.path.join(root, "output.txt")
        self.display = None
        self.folder = folder
        self.program = program
        self.process = None

    def start(self, display):
        with open(self.output_path, "wb") as output:
            self.process = subprocess.Popen(
                [os.path.abspath(self.program), "-keepworkdir", "-debug", "-nointro", "-console", "-map", "harbor",
                 "-bots", "1", "-forceteam1", "-events", self.events_path],
                cwd=self.folder, env=self.scratch.env(display), stdout=output, stderr=subprocess.STDOUT)

    @staticmethod
    def read(path):
        try:
            with open(path, "rb") as stream:
                return stream.read().decode("latin-1")
        except OSError:
            return ""

    def log(self):
        return self.read(self.log_path)

    def events(self):
        return self.read(self.events_path).splitlines()

    def state(self):
        """The client script's last frame: its number, the selection, the
        answers (a list of lines)."""
        text = self.read(self.state_path)
        if not text.endswith("end\n"):
            return None
        lines = text.splitlines()[:-1]
        frame = int(lines[0].split()[1])
        selected = [int(word) for word in lines[1].split()[1:]]
        return frame, selected, lines[2:]

    def units(self):
        """The units' last written positions: id -> (owner, team, squad, x, y, z)."""
        table = {}
        for line in self.read(self.units_path).splitlines():
            words = line.split()
            if words and words[0] == "unit" and len(words) == 8:
                table[int(words[1])] = (int(words[2]), int(words[3]), int(words[4]),
                                        float(words[5]), float(words[6]), float(words[7]))
        return table

    def step(self):
        text = self.read(self.units_path)
        match = re.match(r"step (\d+)", text)
        return int(match.group(1)) if match else -1

    def alive(self):
        return self.process.poll() is None

    def wait(self, condition, limit, what):
        """Waits until condition() gives a true value (its value), the
        program ends or the limit passes (then RuntimeError(what))."""
        end = time.monotonic() + limit
        while time.monotonic() < end and self.alive():
            value = condition()
            if value:
                return value
            time.sleep(0.02)
        value = condition()
        if value:
            return value
        raise RuntimeError("%s (waited %.0f s%s)" % (what, limit, "" if self.alive() else "; the program ended"))

    def frame(self):
        state = self.state()
        return state[0] if state else -1

    def frames(self, count):
        """Waits for count more client frames."""
        target = self.frame() + count
        self.wait(lambda: self.frame() >= target, FRAME_LIMIT * count, "frame %d did not come" % target)

    def steps(self, count):
        """Waits for count more game steps."""
        target = self.step() + count
        self.wait(lambda: self.step() >= target, FRAME_LIMIT + count * 2.0, "game step %d did not come" % target)

    def settle(self, units, before, limit):
        """Waits, at most limit game steps, until each of units moved from
        its place in before (a units() table) and then stood still for
        SETTLE_STEPS game steps."""
        end = self.step() + limit
        samples = []

        def settled():
            table, step = self.units(), self.step()
            if any(u not in table for u in units):
                return None
            samples.append((step, table))
            if step >= end:
                return True
            if any(math.hypot(table[u][3] - before[u][3], table[u][5] - before[u][5]) <= STILL_REACH for u in units):
                return None
            old = [table_then for step_then, table_then in samples if step_then <= step - SETTLE_STEPS]
            return old and all(math.hypot(table[u][3] - old[-1][u][3], table[u][5] - old[-1][u][5]) <= STILL_REACH / 10.0
                               for u in units)
        self.wait(settled, FRAME_LIMIT + limit * 2.0, "game step %d did not come" % end)

    def capture(self, pointer):
        """One frame paced by the program's own capture (the screenshot key,
        GRAB_SCREENSHOT, and its file in the user's "Screenshots"): its
        path. Runs while the match is paused, when the client script is
        not called."""
        return capture_frame(os.path.join(self.scratch.user_folder(), "Screenshots"), lambda: pointer.key(KEY_PRINT),
                             self.alive, FRAME_LIMIT)

    def ask(self, lines):
        """Puts a request to the client script; its answer lines."""
        self.request_number += 1
        number = self.request_number
        temporary = self.request_path + ".part"
        with open(temporary, "w") as out:
            out.write("request %d\n%s\nend\n" % (number, "\n".join(lines)))
        os.replace(temporary, self.request_path)

        def answered():
            state = self.state()
            return state[2][1:] if state and state[2] and state[2][0] == "answer %d" % number else None
        return self.wait(answered, FRAME_LIMIT * 2, "request %d was not answered" % number) or []

    def screen(self, units):
        """The window pixel (x, y) of each unit id of units, None off the
        screen."""
        table = self.units()
        answer = self.ask(["point %d %.3f %.3f %.3f" % ((unit,) + table[unit][3:6]) for unit in units if unit in table])
        result = {}
        for line in answer:
            words = line.split()
            if words[0] == "screen":
                result[int(words[1])] = None if words[2] == "none" else (
                    LEFT + float(words[2]) * WIDTH, TOP + float(words[3]) * HEIGHT)
        return result


class Pointer:
    """The pointer and the keyboard through XTest."""

    def __init__(self, display):
        import check_launcher_window as launcher  # noqa: E402
        self.input = launcher.Input(display)
        self.x, self.xt, self.dpy = self.input.x, self.input.xt, self.input.dpy

    def move(self, x, y):
        self.input.move(int(round(x)), int(round(y)))

    def button(self, number, down):
        self.xt.XTestFakeButtonEvent(self.dpy, number, 1 if down else 0, 0)
        self.x.XSync(self.dpy, 0)

    def key(self, keysym, down=None):
        if down is None:
            self.input.key(keysym)
            return
        code = self.x.XKeysymToKeycode(self.dpy, keysym)
        self.xt.XTestFakeKeyEvent(self.dpy, code, 1 if down else 0, 0)
        self.x.XSync(self.dpy, 0)

    def close(self):
        self.input.close()


def box_of(points, margin):
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    return min(xs) - margin, min(ys) - margin, max(xs) + margin, max(ys) + margin


def inside(point, box):
    return point is not None and box[0] <= point[0] <= box[2] and box[1] <= point[1] <= box[3]


def drag(match, pointer, box, button=1):
    """A drag from the box's top left to its bottom right, a frame between
    each step so that the cursor reads the press, the moves and the
    release in turn."""
    pointer.move(box[0], box[1])
    match.frames(2)
    pointer.button(button, True)
    match.frames(2)
    for share in (0.25, 0.5, 0.75, 1.0):
        pointer.move(box[0] + (box[2] - box[0]) * share, box[1] + (box[3] - box[1]) * share)
        match.frames(1)
    match.frames(1)
    pointer.button(button, False)
    match.frames(3)


def click(match, pointer, point, button):
    pointer.move(point[0], point[1])
    match.frames(2)
    pointer.button(button, True)
    match.frames(1)
    pointer.button(button, False)
    match.frames(2)


def squads_of(table, units):
    squads = {}
    for unit in units:
        squads.setdefault(table[unit][2], []).append(unit)
    return squads


def stopped_units(lines):
    """The units the game's stop answers of these event lines name."""
    return {int(m) for line in lines for m in re.findall(r"\] UnitStopped\((\d+)", line)}


def centre(table, units):
    return (sum(table[u][3] for u in units) / len(units), sum(table[u][5] for u in units) / len(units))


def run_checks(match, pointer, failures):
    # The local player's squads of the check's drops, deployed and standing
    # (the mission's starting units stand elsewhere).
    def own_units():
        table = match.units()
        own = sorted(u for u, row in table.items() if row[1] == LOCAL_TEAM and any(
            math.hypot(row[3] - drop[1], row[5] - drop[2]) < DROP_REACH for drop in DROPS))
        return own if len(own) >= 3 else None
    own = match.wait(own_units, START_LIMIT, "the local player's starting units did not come")
    match.steps(60)
    table = match.units()
    print("own units: %s" % ", ".join("%d (squad %d at %.1f, %.1f)" % (u, table[u][2], table[u][3], table[u][5])
                                       for u in own))

    # The camera over the first drop, then the drag over the own squads.
    first = [u for u in own if math.hypot(table[u][3] - DROPS[0][1], table[u][5] - DROPS[0][2]) < DROP_REACH]
    look = centre(table, first)
    height = sum(table[u][4] for u in first) / len(first)
    match.ask(["look %.3f %.3f %.3f %.3f %.3f %.3f" % (look[0], height, look[1], look[0], height + 70.0, look[1] - 50.0)])
    match.frames(3)
    screen = match.screen(own)
    print("own units on the screen: %s" % {u: (None if p is None else (round(p[0]), round(p[1])))
                                            for u, p in screen.items()})
    shown = [screen[u] for u in first if screen.get(u) is not None]
    if not shown:
        raise RuntimeError("no own unit is on the screen: %s" % screen)
    box = box_of(shown, BOX_MARGIN)
    everyone = match.screen(sorted(table))
    expected_squads = {table[u][2] for u in own if inside(screen.get(u), box)}
    expected = sorted(u for u in own if table[u][2] in expected_squads)
    drag(match, pointer, box)
    _, selected, _ = match.state()
    inside_others = sorted(u for u, p in everyone.items() if inside(p, box) and u not in own)
    print("drag over %s: selected %s, the own squads inside %s (other units inside: %s)"
          % (tuple(round(v) for v in box), sorted(selected), expected, inside_others))
    if sorted(selected) != expected:
        failures.append("the drag over the own squads selected %s, expected %s" % (sorted(selected), expected))
        return
    selection = sorted(selected)
    others = [u for u in own if u not in selection]

    # The right click on open ground: a point ahead of the squads, away
    # from every unit, put on the screen by the camera.
    squads = squads_of(table, selection)
    centres = [centre(table, squads[s]) for s in sorted(squads)]
    middle = (sum(c[0] for c in centres) / len(centres), sum(c[1] for c in centres) / len(centres))
    enemies = [u for u, row in table.items() if row[1] != LOCAL_TEAM and row[1] > 0]
    if enemies:
        towards = centre(table, enemies)
    else:
        towards = (middle[0] + 1.0, middle[1] + 1.0)
    dx, dz = towards[0] - middle[0], towards[1] - middle[1]
    length = math.hypot(dx, dz) or 1.0
    target = (middle[0] + dx / length * MOVE_DISTANCE, middle[1] + dz / length * MOVE_DISTANCE)
    ground_y = sum(table[u][4] for u in selection) / len(selection)
    match.ask(["look %.3f %.3f %.3f %.3f %.3f %.3f" % (target[0], ground_y, target[1],
                                                      target[0] - dx / length * 60.0, ground_y + 80.0,
                                                      target[1] - dz / length * 60.0)])
    match.frames(3)
    answer = match.ask(["point 0 %.3f %.3f %.3f" % (target[0], ground_y, target[1])])
    spot = answer[0].split() if answer else []
    if len(spot) < 4 or spot[2] == "none":
        raise RuntimeError("the move target (%.1f, %.1f) is not on the screen after the camera moved: %s"
                           % (target[0], target[1], answer))
    pixel = (LEFT + float(spot[2]) * WIDTH, TOP + float(spot[3]) * HEIGHT)
    pointer.move(pixel[0], pixel[1])
    match.frames(2)
    world = match.ask(["mouse"])
    words = world[0].split() if world else []
    if len(words) < 4 or words[1] == "none":
        raise RuntimeError("MouseToWorld gave no ground under the pointer at %s over (%.1f, %.1f): %s"
                           % (pixel, target[0], target[1], world))
    click_point = (float(words[1]), float(words[3]))
    if math.hypot(click_point[0] - target[0], click_point[1] - target[1]) > 2.0:
        failures.append("MouseToWorld gave (%.1f, %.1f) under the pointer, the pixel of (%.1f, %.1f)"
                        % (click_point[0], click_point[1], target[0], target[1]))
    before = match.units()
    start_centres = [centre(before, squads[s]) for s in sorted(squads)]
    first_step = match.step()
    click(match, pointer, pixel, 3)
    match.settle(selection, before, MOVE_SECONDS * STEP_RATE)
    after = match.units()
    moved = {u: math.hypot(after[u][3] - before[u][3], after[u][5] - before[u][5]) for u in own if u in after}
    end_centres = [centre(after, squads[s]) for s in sorted(squads)]
    print("right click at %s over (%.1f, %.1f), steps %d to %d: squads %s from %s to %s" % (
        tuple(round(v) for v in pixel), click_point[0], click_point[1], first_step, match.step(), sorted(squads),
        [(round(c[0], 1), round(c[1], 1)) for c in start_centres], [(round(c[0], 1), round(c[1], 1)) for c in end_centres]))
    # The slots are where the squads came to stand: the model of the
    # assignment must give each squad the slot it took, every unit stands
    # within reach of its squad's slot, and the slots lie around the click.
    slots = end_centres
    assigned = formation_slots.assign(FORMATION_LINE, click_point, start_centres, slots)
    print("the model's slots for the squads: %s" % assigned)
    if assigned != list(range(len(slots))):
        failures.append("the squads %s took the slots %s, the model gives them %s (slots %s)" % (
            sorted(squads), list(range(len(slots))), assigned, [(round(c[0], 1), round(c[1], 1)) for c in slots]))
    for index, squad in enumerate(sorted(squads)):
        slot = slots[assigned[index]] if 0 <= assigned[index] < len(slots) else slots[index]
        for unit in squads[squad]:
            distance = math.hypot(after[unit][3] - slot[0], after[unit][5] - slot[1])
            if distance > SLOT_REACH:
                failures.append("unit %d of squad %d stands %.1f from its slot (%.1f, %.1f) at (%.1f, %.1f)" % (
                    unit, squad, distance, slot[0], slot[1], after[unit][3], after[unit][5]))
        if math.hypot(slot[0] - click_point[0], slot[1] - click_point[1]) > CLICK_REACH:
            failures.append("squad %d's slot (%.1f, %.1f) is %.1f from the click (%.1f, %.1f)" % (
                squad, slot[0], slot[1], math.hypot(slot[0] - click_point[0], slot[1] - click_point[1]),
                click_point[0], click_point[1]))
    for unit in others:
        if moved.get(unit, 0.0) > STILL_REACH:
            failures.append("own unit %d outside the selection moved %.1f" % (unit, moved[unit]))

    # The stop key: every selected unit, and only they, is stopped.
    lines = len(match.events())
    pointer.key(KEY_STOP)
    def stopped():
        found = stopped_units(match.events()[lines:])
        return found if set(selection) <= found else None
    try:
        match.wait(stopped, FRAME_LIMIT * 4, "no stop answer for every selected unit")
    except RuntimeError as error:
        failures.append("%s: the events after the key: %s" % (error, match.events()[lines:][:40]))
    match.frames(4)
    found = stopped_units(match.events()[lines:])
    print("the stop key: units stopped %s" % sorted(found))
    if found - set(selection):
        failures.append("the stop key stopped units outside the selection: %s" % sorted(found - set(selection)))
    if failures:
        return
    attack_checks(match, pointer, failures, selection, own)
    if failures:
        return
    quick_order_checks(match, pointer, failures)


def key_answers(match, pointer, keysym, pattern, wanted, what, failures):
    """Presses the key and waits for the event lines after it that match
    pattern (its group the unit or squad) to name every one of wanted."""
    lines = len(match.events())
    pointer.key(keysym)

    def answered():
        found = {int(m) for line in match.events()[lines:] for m in re.findall(pattern, line)}
        return found if set(wanted) <= found else None
    try:
        found = match.wait(answered, FRAME_LIMIT, "no answer for %s" % sorted(wanted))
        print("%s: answers for %s" % (what, sorted(found)))
    except RuntimeError as error:
        failures.append("%s: %s: the events after the key: %s" % (what, error, match.events()[lines:][:40]))


def quick_order_checks(match, pointer, failures):
    """The quick orders on the squad beside the office, selected with a
    box: "RESUPPLY_SQUAD" once it lost a man, then "ENTER_BUILDING"."""
    table = match.units()
    near = sorted(u for u, row in table.items() if row[1] == LOCAL_TEAM and
                  math.hypot(row[3] - OFFICE[0], row[5] - OFFICE[1]) < 85.0)
    if len(near) < 2:
        failures.append("no squad of the local player's stands beside the office: %s" % table)
        return
    look = centre(table, near)
    height = table[near[0]][4]
    match.ask(["look %.3f %.3f %.3f %.3f %.3f %.3f" % (look[0], height, look[1], look[0], height + 70.0, look[1] - 50.0)])
    match.frames(3)
    screen = match.screen(near)
    shown = [p for p in screen.values() if p is not None]
    if not shown:
        failures.append("the squad beside the office is not on the screen: %s" % screen)
        return
    drag(match, pointer, box_of(shown, BOX_MARGIN))
    _, picked, _ = match.state()
    if sorted(picked) != near:
        failures.append("the box beside the office selected %s, expected %s" % (sorted(picked), near))
        return
    squad = table[near[0]][2]
    killed = near[1]
    with open(match.kill_path + ".part", "w") as out:
        out.write("%d\n" % killed)
    os.replace(match.kill_path + ".part", match.kill_path)
    match.wait(lambda: killed not in match.units(), FRAME_LIMIT, "unit %d asked to die lives" % killed)
    match.frames(3)
    # The game's answer: the squad stops and a new man of the squad comes
    # (the squad id is UnitCreate's 14th value).
    key_answers(match, pointer, KEY_RESUPPLY, r"\] UnitCreate\((?:[^,]*, ){13}(\d+), .*, true, \d+\)$", [squad],
                "RESUPPLY_SQUAD", failures)
    table = match.units()
    inside = sorted(u for u, row in table.items() if row[2] == squad and row[1] == LOCAL_TEAM and
                    math.hypot(row[3] - OFFICE[0], row[5] - OFFICE[1]) < 85.0)
    key_answers(match, pointer, KEY_ENTER_BUILDING,
                r"\] (?:ResidentWillEnterBuilding\(|CreateBuildingRelation\(\d+, )(\d+)", inside, "ENTER_BUILDING", failures)


def attack_answers(lines):
    """What the game tells of an attack in the watcher's stream: the shooter
    of every shot fired (-> the shots' count) and the units that lost
    health. (The game answers the order itself, ShooterIsAttacking_*, to
    the commanding player alone.)"""
    shooters = {}
    hit = set()
    for line in lines:
        shot = re.search(r"\] Projectile\w*Create\(.*, (\d+)\)$", line)
        if shot:
            shooters[int(shot.group(1))] = shooters.get(int(shot.group(1)), 0) + 1
        health = re.search(r"\] UnitHealth\((\d+), ", line)
        if health:
            hit.add(int(health.group(1)))
    return shooters, hit


def check_attack(match, failures, what, lines, selection, own, targets):
    """Waits until, after event line lines, every selected unit has fired
    and one of the targets was hit; no other own unit may fire (they hold
    their fire: the shots are the order's)."""
    def attacked():
        shooters, hit = attack_answers(match.events()[lines:])
        return set(selection) <= set(shooters) and hit & set(targets)
    try:
        match.wait(attacked, FRAME_LIMIT * 4, "not every selected unit fired at %s" % sorted(targets))
    except RuntimeError as error:
        failures.append("%s: %s; %s" % (what, error, attack_answers(match.events()[lines:])))
    shooters, hit = attack_answers(match.events()[lines:])
    print("%s: shots by %s, units hit %s" % (what, shooters, sorted(hit)))
    if (set(shooters) & set(own)) - set(selection):
        failures.append("%s: own units outside the selection fired: %s" % (what, sorted((set(shooters) & set(own)) - set(selection))))


def attack_checks(match, pointer, failures, selection, own):
    """The attack key with a click on an enemy, then a box over enemies
    alone: the selected units' attack answers."""
    table = match.units()
    mine = [table[u] for u in selection if u in table]
    before = set(table)
    team = 3 - LOCAL_TEAM
    x = sum(m[3] for m in mine) / len(mine) + ENEMY_OFFSET
    z = sum(m[5] for m in mine) / len(mine)
    temporary = match.enemy_path + ".part"
    with open(temporary, "w") as out:
        out.write("%d %.3f %.3f %.3f\n" % (team, x, z, ENEMY_SPACING))
    os.replace(temporary, match.enemy_path)
    print("two enemy pairs asked for at (%.1f, %.1f) and %.0f north, team %d" % (x, z, ENEMY_SPACING, team))

    def dropped():
        rows = match.units()
        new = sorted(u for u in rows if u not in before and rows[u][1] == team)
        return new if len(new) >= 4 else None
    enemies = match.wait(dropped, ENEMY_LIMIT, "the enemies did not come")
    # The sight circles count from the team visibility's next update on.
    match.steps(ENEMY_SEEN_STEPS)
    table = match.units()
    by_north = sorted(enemies, key=lambda u: table[u][5])
    first_pair, second_pair = by_north[:2], by_north[2:4]
    enemy = first_pair[0]
    row = table[enemy]
    look = centre(table, enemies)
    match.ask(["look %.3f %.3f %.3f %.3f %.3f %.3f" % (look[0], row[4], look[1], look[0], row[4] + 90.0, look[1] - 60.0)])
    match.frames(3)
    screen = match.screen([enemy])
    if screen.get(enemy) is None:
        raise RuntimeError("the enemy unit %d is not on the screen after the camera moved" % enemy)

    # The attack key held, a left click on one enemy.
    lines = len(match.events())
    pointer.move(screen[enemy][0], screen[enemy][1])
    match.frames(2)
    pointer.key(KEY_ATTACK, True)
    match.frames(2)
    screen = match.screen([enemy])
    click(match, pointer, screen[enemy], 1)
    pointer.key(KEY_ATTACK, False)
    check_attack(match, failures, "the attack key and a click on enemy %d" % enemy, lines, selection, own, [enemy])

    # A box over the other enemy pair, no order key held.
    box_units = second_pair
    screen = match.screen(box_units)
    shown = {u: p for u, p in screen.items() if p is not None}
    if not shown:
        failures.append("no enemy of %s on the screen for the box" % second_pair)
        return
    box = box_of(list(shown.values()), BOX_MARGIN)
    everyone = match.screen(sorted(match.units()))
    inside_own = sorted(u for u, p in everyone.items() if inside(p, box) and u in own)
    if inside_own:
        failures.append("the box %s over the enemies holds own units %s" % (tuple(round(v) for v in box), inside_own))
        return
    lines = len(match.events())
    drag(match, pointer, box)
    check_attack(match, failures, "the box over enemies %s" % sorted(shown), lines, selection, own, box_units)
    _, selected, _ = match.state()
    if sorted(selected) != sorted(selection):
        failures.append("the box over enemies changed the selection to %s" % sorted(selected))


LOCAL_TEAM = 1


def run_match(match, checks, failures):
    """Writes the user folder's window options (WIDTH x HEIGHT, windowed)
    and the fixed step, starts the program on an Xvfb screen of SCREEN,
    plays the match from the launcher and runs checks(pointer) once the
    client script's first frame came; a RuntimeError on the way is a
    failure. The program and the X server are stopped at the end."""
    scratch = match.scratch
    os.makedirs(scratch.user_folder())
    with open(os.path.join(scratch.user_folder(), "Game Options - Divizizar.txt"), "wb") as options:
        options.write(b"myGraphicsCardId 0:65541\r\nmyWidth %d\r\nmyHeight %d\r\nmyFullscreenFlag 0\r\n" % (WIDTH, HEIGHT))
    with open(os.path.join(scratch.user_folder(), "tvnautoexec.txt"), "w") as console:
        console.write("Time.FixedStep %d\n" % STEP_RATE)
    server, display = start_xvfb("%dx%dx24" % SCREEN)
    pointer = None
    try:
        match.start(display)
        match.wait(lambda: "Launcher shown" in match.log(), 60.0, "the launcher was not shown")
        pointer = Pointer(display)
        pointer.move(LEFT + WIDTH // 2, TOP + HEIGHT // 2)
        pointer.key(KEY_RETURN)
        match.wait(lambda: match.frame() > 0, START_LIMIT, "the match did not start in the window")
        checks(pointer)
    except RuntimeError as error:
        failures.append(str(error))
    finally:
        if pointer:
            pointer.close()
        if match.process:
            match.process.terminate()
            try:
                match.process.wait(timeout=120)
            except subprocess.TimeoutExpired:
                match.process.kill()
                match.process.wait(timeout=60)
        server.terminate()
        server.wait(timeout=30)


def window_main(checks, success, prepare=None):
    """The main of a window check of this match: <tvn> <data folder>
    <scratch folder> from the command line, skipped without Xvfb;
    checks(match, pointer, failures) once the match runs (prepare() first,
    after the scratch folder is made). Prints the failures or success; the
    exit status."""
    program, data, scratch_root = sys.argv[1:4]
    if not shutil.which("Xvfb"):
        print("skipped: Xvfb is missing")
        return 0
    match = Match(program, data, Scratch(scratch_root))
    if prepare:
        prepare()
    failures = []
    run_match(match, lambda pointer: checks(match, pointer, failures), failures)
    for failure in failures:
        print("FAILED: " + failure)
    if failures:
        print("the log: %s\nthe events: %s" % (match.log_path, match.events_path))
        return 1
    print(success)
    return 0


def main():
    return window_main(run_checks, "the drag selected the own squads, the right click moved them to their slots, the "
                       "stop, resupply and enter-building keys, the attack key and the box over enemies gave the game's answers for the selected units")


if __name__ == "__main__":
    sys.exit(main())
