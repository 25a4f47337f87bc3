#!/usr/bin/env python3
"""The developer's runs of make coverage: tvn started in a window as a
developer starts it, with the command-line switches of the developer's
tools, and driven through the X server only (XTest, the session driver's
helpers of tools/session/play_session.py), on the harbor's single-player
match ("tvn -map harbor -bots 1 -forceteam1", the launcher's Start Game,
the loading screen's continue click) or at the front end's main menu:

  dev       "-dev" and "-camposdebuginfo": the console opened by its
            key (the grave: its small view, then its half view with the
            input line) and the lines of developer_commands.txt's part
            "run dev" typed into it, each with Return; the developer's
            keys (the debug menu shown by Left Shift + Backspace, lines of
            the menu clicked, its presets Left Shift + F4 to F9, the
            player overlays' latch Right Shift + Right Control), the
            shadows' statistics and debug views, the cinematic camera's
            editor keys, the camera position screen's
            keys and buttons; left by the in-game menu's Exit to Windows;
  dx9       "-dx9": the renderer of type 1; the part "run dx9" typed, a
            capture of the match, left the same way;
  nodevice  "-3d_nodevice": the renderer without a device (nothing is
            drawn, the window stays black) at the front end's main menu
            (it reads only surface files of the first version, and the
            demo content's are of the second, so the harbor's match does
            not load on it); the part "run nodevice" typed blind, left by
            the window's close (the window manager's close request), as a
            person closes a window;
  player    "-console": a person's keys and clicks in the harbor's match
            beyond those of make run's session: squads bought and
            box-dragged, then
            the order keys (attack, move, follow, stack, repair, enter,
            board, unload, stop, resupply, the fire behaviour, the
            formations) and the palette's buttons, the held modes with a
            click, the riflemen into the harbor's office and fish market
            and out again, the tank bought and its attack on the ground,
            the
            unit categories, the previous selection, the abilities' keys,
            clicks, double clicks and modifier clicks on own and enemy
            units, the camera's keys (tapped and held), wheel, the
            window's edges and stored positions, the
            health markers, the GUI's drawing key, the request and the
            objectives screens, the window switched to the full screen and
            back, the match played on to its end; left by the window's
            close;
  abilities "-console" on the harbor's second team ("-forceteam2"): a
            squad bought and box-dragged, the palette's next unit type
            (the scout car) and its special ability, the decoy, set off by
            its key and aimed by a click on the ground; left by the
            in-game menu's Exit to Windows;
  producer  "-producer": the producer's control room over the harbor's
            match (the camera array, the button bar, the canvas and the
            statistics table in place of the HUD): the part "run producer"
            typed (the "Producer." commands and settings, a few frames of
            the broadcast's video recorded), the bar's
            buttons clicked, pen strokes dragged ("!drag"), the array's
            cells clicked; left by the in-game menu's Exit to Windows;
  hosted    "-console" on the harbor hosted ("-mmap harbor", a LAN match on
            the machine with the host on the first team): the multiplayer
            match's own screens: the admin's votes typed into the console,
            the host's role chosen (the reinforcements menu's Role button),
            the in-game chat (Return, a line to all, the panel opened
            again over its history, its chat commands: the
            help, a team line, a whisper to nobody), the team request menu
            (its key, the slash, held over a click on its Sorry, then on its
            Advance here, placed by a click on the ground); left by the
            in-game menu's Exit to Windows;
  launcher  "-console": the launcher's window only: the pointer over its
            Start Game button (the button lit), then the window's close
            (the window manager's close request): the program ends
            without starting the game (with status 255, its status for a
            start the launcher ended).

Before its Start Game each run's pointer rests on that button, as a
person's does before the click or the Return.

Every program ends by itself, so that it writes its coverage counts. A run
whose program ends early (a crash) or does not end with status 0 fails.
Each run writes X screen pictures of what it typed into the output folder.

The command file: "run <name>" opens a run's part; a line is typed as it
stands; a line starting with "!" is an action: "!type <text>" (typed, no
Return), "!key <key> ..." (keys pressed: the letters and digits, f1 to
f12, tab, return, escape, backspace, delete, space, up, down, left, right,
home, end, pageup, pagedown, grave, dot, comma, slash, backslash,
semicolon, equal, minus, bracketleft, bracketright, scrolllock, kp0 to kp9,
kpminus, kpplus; a key may carry modifiers held while it is pressed:
"ctrl+kp1", "shift+", "rshift+", "alt+"; a modifier alone is a key too),
"!frames N", "!click X Y" (a left click at the window's pixel),
"!rightclick X Y", "!doubleclick X Y",
"!hold <key> X Y [right]" (the key held down over a click, left or right),
"!holdkey <key> N" (the key held down for N frames, as the camera's keys
are held), "!edge left|right|top|bottom N" (the pointer at that edge of
the window for N frames, then back in the middle),
"!drag X1 Y1 X2 Y2" (the left button held from one pixel to the other),
"!middrag X1 Y1 X2 Y2" (the middle button's), "!wheel up|down N" (the
wheel turned at the pointer), "!buy N [dearest]" (N units of the cheapest
kind, or of the dearest, bought from the reinforcements menu and dropped,
the drop zone placed first), "!select" (the own squads box-dragged, as
the session's step does), "!camera X Z [Y]" (the camera over the ground
point (X, Z) at the height Y, 0 when not given, by a minimap click and
tilted until the point shows, as the session driver's orders do),
"!groundclick X Z [Y] [left|right|double [<key>]]" (a click, left when
not given, on the window's pixel of that ground point, a key held over
it: the ground before a building; not shown: nothing), "!minimise" (the
window minimised and restored as a window manager
does it: the focus on it, the window unmapped for a second, mapped
again and given the focus back), "!step <name>" (a step of the session driver:
team_and_role, drag_select, order_to_point, group_keys, minimap,
strategic_map), "!endgame" (the match played on to its end at speed; the
run then leaves by the window's close), "!unit own|enemy left|right|double [<key>]" (a
click on the pixel of the first own or enemy unit on the screen, a key
held over it; none shown: nothing), "!ground own|enemy DX DZ left|right|double [<key>]" (a click
on the ground DX, DZ from the first own or enemy unit on the screen, at
its height), "!console <line>" (the console opened, the line typed and
run, the console hidden again, as the session driver types its lines: a
typed "Time.Scale" makes the frame counts count game steps of the new
speed), "!shot <name>", "!debugmenu" (the developer's keys above),
"!wait <text>" (waits for the text in the program's log) and "!event
<text>" (waits, as long as a match's round may take, for an event of
the match's stream, after the action, that holds the text: the squads
halted where they were sent; one that does not come is said so and the
run goes on); keys meant for the match are pressed with the console
hidden ("!key grave" hides it, "!key grave grave" shows its input line
again). Blank lines and "#" lines are left out.

usage: developer_runs.py <tvn> <data folder> <scratch folder> <output folder> [--display :N] [--runs dev,dx9,nodevice,player,abilities,producer,hosted,launcher]
       developer_runs.py --check [<command file>]
"""
import argparse
import os
import shutil
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
COMMANDS = os.path.join(HERE, "developer_commands.txt")
# Each run's switches, and whether it plays the harbor's match (the
# renderer without a device reads only surface files of the first version,
# and the demo content's are of the second: its run stays at the main menu;
# None: the run ends at the launcher).
RUNS = {"dev": (["-dev", "-camposdebuginfo"], True), "dx9": (["-console", "-dx9"], True), "nodevice": (["-console", "-3d_nodevice"], False),
        "player": (["-console"], True), "abilities": (["-console"], True), "producer": (["-console", "-producer"], True),
        "hosted": (["-console"], True), "launcher": (["-console"], None)}
# The runs that play the harbor's second team (its armour's scout car has
# a special ability), the others the first.
SECOND_TEAM_RUNS = ("abilities",)
# The runs that host their match ("mmap" in place of "map").
HOSTED_RUNS = ("hosted",)
# The centre of the launcher's Start Game button in its window (which the
# session driver's LAUNCHER_SIZE gives, centred on the screen).
LAUNCHER_START = (640, 491)
# The program's status when its launcher's window is closed.
LAUNCHER_CLOSED_STATUS = 255
# The title of the program's windows (the launcher's and the game's).
WINDOW_TITLE = "Torvane - Pressvane"
# The tries at placing the drop zone before the first purchase, and the
# reinforcements menu's Drop zone button at 1280 x 720.
BUY_ATTEMPTS = 3
MENU_DROP_ZONE = (77, 335)
# The session driver's steps a run may take ("!step <name>"), each a
# function of play_session.py on the run's program.
SESSION_STEPS = ("team_and_role", "drag_select", "order_to_point", "group_keys", "minimap", "strategic_map")
# Outside a match no frame can be waited for where nothing is drawn: the
# blind run waits this long for each frame it would wait for.
BLIND_FRAME_SECONDS = 0.2
ACTIONS = ("type", "key", "frames", "click", "rightclick", "doubleclick", "hold", "holdkey", "edge", "drag",
           "middrag", "wheel", "select", "unit", "ground", "camera", "groundclick", "buy", "step", "endgame", "shot",
           "debugmenu", "wait", "event", "console", "minimise")
# The window's edges of "!edge", as pixels of the 1280 x 720 window.
EDGES = {"left": (0, 360), "right": (1279, 360), "top": (640, 0), "bottom": (640, 719)}
# The X keysyms of the keys the actions name.
KEYS = {"tab": 0xFF09, "return": 0xFF0D, "escape": 0xFF1B, "backspace": 0xFF08, "up": 0xFF52, "down": 0xFF54,
        "left": 0xFF51, "right": 0xFF53, "home": 0xFF50, "end": 0xFF57, "pageup": 0xFF55, "pagedown": 0xFF56,
        "grave": 0x60, "kpminus": 0xFFAD, "kpplus": 0xFFAB, "kp0": 0xFFB0, "dot": 0x2E}
KEYS.update({letter: ord(letter) for letter in "abcdefghijklmnopqrstuvwxyz"})
KEYS.update({"f%d" % number: 0xFFBE + number - 1 for number in range(1, 13)})
KEYS.update({str(digit): ord(str(digit)) for digit in range(10)})
KEYS.update({"kp%d" % digit: 0xFFB0 + digit for digit in range(10)})
KEYS.update({"space": 0x20, "comma": 0x2C, "slash": 0x2F, "backslash": 0x5C, "semicolon": 0x3B, "equal": 0x3D,
             "minus": 0x2D, "bracketleft": 0x5B, "bracketright": 0x5D, "delete": 0xFFFF, "scrolllock": 0xFF14})
# The modifiers a key may carry ("ctrl+kp1"), held while it is pressed.
MODIFIERS = {"ctrl": 0xFFE3, "shift": 0xFFE1, "rshift": 0xFFE2, "alt": 0xFFE9}


def match_options(ps, name):
    """The harbor's single-player match of the session driver, on the
    second team for a run of SECOND_TEAM_RUNS, hosted for a run of
    HOSTED_RUNS."""
    options = list(ps.SINGLE_PLAYER_OPTIONS)
    if name in HOSTED_RUNS:
        options[options.index("-map")] = "-mmap"
    if name not in SECOND_TEAM_RUNS:
        return options
    return ["-forceteam2" if option == "-forceteam1" else option for option in options]


def key_known(name):
    """Whether name is a key of KEYS or a modifier, with known modifiers
    before it."""
    *modifiers, key = name.split("+")
    return (key in KEYS or key in MODIFIERS) and all(m in MODIFIERS for m in modifiers)


def number_known(word):
    """Whether word is a decimal number ("-12.5")."""
    try:
        float(word)
    except ValueError:
        return False
    return True


def ground_point_known(action, words):
    """Whether words are a ground point X Z with an optional height Y (and,
    for a click, optionally its kind and a held key)."""
    numbers, how, key = ground_point_words(words)
    if action == "camera" and (how or key):
        return False
    return (len(numbers) in (2, 3) and all(number_known(w) for w in numbers)
            and (key is None or key_known(key)))


def ground_point_words(words):
    """The number words of a ground point, the click's kind (None when not
    given) and its held key (None)."""
    for index, word in enumerate(words):
        if word in ("left", "right", "double"):
            return words[:index], word, (words[index + 1] if len(words) > index + 1 else None)
    return words, None, None


def ground_point(words):
    """((X, Z), Y) of a ground point's words, the height 0 when not given,
    the click's kind (left when not given) and its held key."""
    numbers, how, key = ground_point_words(words)
    numbers = [float(w) for w in numbers]
    return (numbers[0], numbers[1]), numbers[2] if len(numbers) > 2 else 0.0, how or "left", key


def keysyms_of(name):
    """The keysyms of a key and its modifiers, the modifiers first."""
    *modifiers, key = name.split("+")
    return [MODIFIERS[m] for m in modifiers] + [KEYS.get(key, MODIFIERS.get(key))]
KEY_SHIFT_L, KEY_SHIFT_R, KEY_CONTROL_R, KEY_BACKSPACE, KEY_F4 = 0xFFE1, 0xFFE2, 0xFFE4, 0xFF08, 0xFFC1
# Characters typed with Shift on the X server's US keyboard: the keysym of
# each is the character's own.
SHIFTED = set('~!@#$%^&*()_+{}|:"<>?')
# A picture of the console after every this many typed lines.
SHOT_EVERY = 8


def read_commands(path=COMMANDS):
    """{run: [line, ...]} and the list of errors (file:line: text)."""
    parts, errors, current = {}, [], None
    with open(path, encoding="utf-8") as stream:
        for number, raw in enumerate(stream, 1):
            line = raw.rstrip("\n").strip()
            if not line or line.startswith("#"):
                continue
            where = "%s:%d" % (os.path.basename(path), number)
            if line.startswith("run "):
                current = line[4:].strip()
                if current not in RUNS:
                    errors.append("%s: no such run %r (runs: %s)" % (where, current, ", ".join(RUNS)))
                elif current in parts:
                    errors.append("%s: the run %r opened twice" % (where, current))
                parts.setdefault(current, [])
                continue
            if current is None:
                errors.append("%s: a line before the first run" % where)
                continue
            if line.startswith("!"):
                action, _, rest = line[1:].partition(" ")
                if action not in ACTIONS:
                    errors.append("%s: no such action %r" % (where, action))
                elif action == "key" and (not rest or not all(key_known(k) for k in rest.split())):
                    errors.append("%s: keys not among %s: %r" % (where, ", ".join(sorted(KEYS)), rest))
                elif action == "frames" and not rest.strip().isdigit():
                    errors.append("%s: %s without a count" % (where, action))
                elif action == "buy" and not (rest.split()[:1] and rest.split()[0].isdigit()
                                              and rest.split()[1:] in ([], ["dearest"])):
                    errors.append("%s: %s without a count" % (where, action))
                elif action in ("click", "rightclick", "doubleclick") and (
                        len(rest.split()) != 2 or not all(w.isdigit() for w in rest.split())):
                    errors.append("%s: %s without its pixel" % (where, action))
                elif action == "hold" and not (len(rest.split()) in (3, 4) and key_known(rest.split()[0])
                                               and all(w.isdigit() for w in rest.split()[1:3])
                                               and rest.split()[3:] in ([], ["right"])):
                    errors.append("%s: hold without its key and pixel" % where)
                elif action == "holdkey" and not (len(rest.split()) == 2 and key_known(rest.split()[0])
                                                  and rest.split()[1].isdigit()):
                    errors.append("%s: holdkey without its key and a count" % where)
                elif action == "edge" and not (len(rest.split()) == 2 and rest.split()[0] in EDGES
                                               and rest.split()[1].isdigit()):
                    errors.append("%s: edge without left, right, top or bottom and a count" % where)
                elif action in ("drag", "middrag") and (len(rest.split()) != 4 or not all(w.isdigit() for w in rest.split())):
                    errors.append("%s: %s without its two pixels" % (where, action))
                elif action == "wheel" and not (len(rest.split()) == 2 and rest.split()[0] in ("up", "down")
                                                and rest.split()[1].isdigit()):
                    errors.append("%s: wheel without up or down and a count" % where)
                elif action == "unit" and not (len(rest.split()) in (2, 3) and rest.split()[0] in ("own", "enemy")
                                               and rest.split()[1] in ("left", "right", "double")
                                               and all(key_known(k) for k in rest.split()[2:])):
                    errors.append("%s: unit without own or enemy and left, right or double" % where)
                elif action == "ground" and not (len(rest.split()) in (4, 5) and rest.split()[0] in ("own", "enemy")
                                                 and all(number_known(w) for w in rest.split()[1:3])
                                                 and rest.split()[3] in ("left", "right", "double")
                                                 and all(key_known(k) for k in rest.split()[4:])):
                    errors.append("%s: ground without own or enemy, DX, DZ and left, right or double" % where)
                elif action in ("camera", "groundclick") and not ground_point_known(action, rest.split()):
                    errors.append("%s: %s without its ground point X Z [Y]%s" % (
                        where, action, " [left|right|double [<key>]]" if action == "groundclick" else ""))
                elif action == "step" and rest.strip() not in SESSION_STEPS:
                    errors.append("%s: no such step of the session driver %r (steps: %s)" % (
                        where, rest.strip(), ", ".join(SESSION_STEPS)))
                elif action in ("type", "shot", "wait", "event", "console") and not rest.strip():
                    errors.append("%s: %s without its text" % (where, action))
            if any(ord(c) < 0x20 or ord(c) > 0x7E for c in line):
                errors.append("%s: a character the keyboard does not type: %r" % (where, line))
            parts[current].append(line)
    return parts, errors


def session_module():
    """The session driver (tools/session/play_session.py), whose helpers
    the runs use: its match with the orders check's probes, its pointer,
    its console key, its captures and its ways out of a match."""
    sys.path.insert(0, os.path.join(HERE, "..", "session"))
    import play_session
    return play_session


def developer_run_class(ps):
    class DeveloperRun(ps.Session):
        """tvn on the harbor's single-player match with a run's switches,
        in a user's folders of its own."""

        switches = []
        match_flag = True

        def start(self, display):
            with open(self.output_path, "ab") as output:
                self.process = ps.subprocess.Popen(
                    [os.path.abspath(self.program), "-keepworkdir", "-debug", "-nointro"] + self.switches
                    + (match_options(ps, self.run_name) if self.match_flag else []) + ["-events", self.events_path],
                    cwd=self.folder, env=self.scratch.env(display), stdout=output, stderr=ps.subprocess.STDOUT)
            self.display = display
    return DeveloperRun


def frames(s, ps, count):
    """Waits for count frames of the match (its client script's), or, in
    the run that draws nothing, for count blind frames' time."""
    if s.match_flag:
        ps.drawn_frames(s, count)
    else:
        time.sleep(BLIND_FRAME_SECONDS * count)


def type_text(s, text):
    """Typed through the X server as a person types it (Shift held for
    capitals and the shifted signs)."""
    for letter in text:
        keysym = ord(letter.lower()) if letter.isalpha() else ord(letter)
        shifted = letter.isupper() or letter in SHIFTED
        if shifted:
            s.pointer.key(KEY_SHIFT_L, True)
        s.pointer.key(keysym)
        if shifted:
            s.pointer.key(KEY_SHIFT_L, False)


def held_key(s, ps, modifier, key):
    """key pressed while modifier is held, a few frames each way."""
    s.pointer.key(modifier, True)
    frames(s, ps, 2)
    s.pointer.key(key, True)
    frames(s, ps, 2)
    s.pointer.key(key, False)
    s.pointer.key(modifier, False)
    frames(s, ps, 2)


# The debug menu's lines at 1280 x 720: each column's lines from the top
# left (5 % of the window in), one line height apart (the menu's font), a
# column a quarter of the window wide (a column takes lines until one starts
# below three quarters of the window's height), a line indented by 3 % of
# the window's width for each parent above it that is no group; a line takes
# a click only on its text. The lines the run clicks, as (column, line,
# depth) where they stand when they are clicked: "=Map View=" (its "Toggle
# Mode" counter shows under it and is clicked through its nine map drawer
# modes and back to the first), "=Toggle all in Player=" (every player entry
# on, the props' names among them), "=Art Team=", its "Pathfinding" and its
# five pathfinding maps (one choice of them: the infantry's, the vehicles',
# the amphibians', the forest and none), the art team's "Units" (at the
# second column's top) and its "Physical Rep" and "Visual Rep" (which switch
# on the player's unit entries), then "=Effects=" and "=Toggle Los Cheat="
# (twice), and "=Game=" with its "Game stuff".
DEBUG_MENU_LEFT, DEBUG_MENU_TOP, DEBUG_MENU_LINE = 64, 52, 34.3
DEBUG_MENU_COLUMN, DEBUG_MENU_INDENT, DEBUG_MENU_INTO_TEXT = 320, 38.4, 12
DEBUG_MENU_CLICKS = ([(0, 4, 0)] + [(0, 5, 1)] * 10 + [(0, 7, 0), (0, 8, 0), (0, 9, 1), (0, 11, 2), (0, 12, 2), (0, 13, 2),
                                                       (0, 14, 2), (0, 10, 2), (1, 0, 1), (1, 1, 2), (1, 2, 2), (0, 0, 0),
                                                       (0, 2, 0), (0, 2, 0), (0, 1, 0), (0, 2, 1)])


def debug_menu_pixel(column, line, depth):
    """The window pixel a click on a line of the debug menu lands on: a
    little into its text."""
    return (int(DEBUG_MENU_LEFT + DEBUG_MENU_COLUMN * column + DEBUG_MENU_INDENT * depth + DEBUG_MENU_INTO_TEXT),
            int(DEBUG_MENU_TOP + DEBUG_MENU_LINE * line))


# The HUD's Reinforce button, which hides (or shows) the reinforcements
# panel over the menu's first lines (data/gui/ingameslim.zadiv).
REINFORCE_BUTTON = (308, 20)


def debug_menu(s, ps, shot):
    """The developer's keys: the debug menu shown (Left Shift +
    Backspace), its presets (Left Shift + F4 to F9), the player overlays'
    latch (Right Shift + Right Control), lines of the menu clicked, the
    menu hidden."""
    held_key(s, ps, KEY_SHIFT_L, KEY_BACKSPACE)
    frames(s, ps, 4)
    # Shown (the play layout opens it at the start), the reinforcements
    # panel is hidden; a click on the button while it is hidden would open
    # it over the menu.
    if ps.reinforcement_menu_open(s):
        s.click_at(REINFORCE_BUTTON, 1)
        frames(s, ps, 4)
    shot("debug_menu")
    for place in DEBUG_MENU_CLICKS:
        s.click_at(debug_menu_pixel(*place), 1)
        frames(s, ps, 4)
    shot("debug_menu_lines")
    for number in range(6):
        held_key(s, ps, KEY_SHIFT_L, KEY_F4 + number)
        frames(s, ps, 6)
        shot("debug_menu_preset_f%d" % (4 + number))
    held_key(s, ps, KEY_SHIFT_R, KEY_CONTROL_R)
    frames(s, ps, 4)
    held_key(s, ps, KEY_SHIFT_R, KEY_CONTROL_R)
    held_key(s, ps, KEY_SHIFT_L, KEY_BACKSPACE)
    frames(s, ps, 4)
    shot("debug_menu_hidden")


def drag(s, ps, x0, y0, x1, y1, steps=8, button=1):
    """A button (the left one) held from one window pixel to another, the
    pointer moved in steps a frame apart, as a person drags a pen's
    stroke."""
    s.pointer.move(x0, y0)
    frames(s, ps, 2)
    s.pointer.button(button, True)
    frames(s, ps, 1)
    for step in range(1, steps + 1):
        s.pointer.move(x0 + (x1 - x0) * step // steps, y0 + (y1 - y0) * step // steps)
        frames(s, ps, 1)
    s.pointer.button(button, False)
    frames(s, ps, 2)


class held:
    """A key (with its modifiers, "ctrl+kp1") held down while the block
    runs, a frame before and after."""

    def __init__(self, s, ps, name):
        self.s, self.ps = s, ps
        self.keysyms = keysyms_of(name)

    def __enter__(self):
        for keysym in self.keysyms:
            self.s.pointer.key(keysym, True)
            frames(self.s, self.ps, 1)

    def __exit__(self, *_):
        for keysym in reversed(self.keysyms):
            self.s.pointer.key(keysym, False)
        frames(self.s, self.ps, 1)


def press_key(s, name):
    """A key pressed and released, its modifiers held around it."""
    *modifiers, key = keysyms_of(name)
    for keysym in modifiers:
        s.pointer.key(keysym, True)
    s.pointer.key(key)
    for keysym in reversed(modifiers):
        s.pointer.key(keysym, False)


def double_click(s, ps, pixel):
    """Two left clicks at a pixel within a double click's time."""
    s.pointer.move(*pixel)
    frames(s, ps, 2)
    for _ in range(2):
        s.pointer.button(1, True)
        s.pointer.button(1, False)
        time.sleep(0.05)
    frames(s, ps, 3)


def drop_zone_button_enabled(s):
    """Whether the reinforcements menu's Drop zone button is enabled (the
    widget's state 0; 1 is disabled, 2 hidden)."""
    state = s.widget("Reinforcements_Menu", "myButton_SetDropzone")
    return state is not None and state[0] == "0"


def buy(s, ps, name, count, dearest_flag=False):
    """count units of the cheapest kind (of the dearest, the drop zone
    placed already) bought from the reinforcements menu and dropped, the
    match under way; the drop zone placed first
    (its key, O, opens the choice only while the menu is closed: the play
    layout may bring the menu back by itself, and then its button opens
    it). What was bought."""
    # A person places the drop zone once the menu's Drop zone button is
    # enabled (the match has started the player's spawner), the match's
    # clock running.
    s.wait(lambda: drop_zone_button_enabled(s) and ps.time_left(s), ps.START_LIMIT,
           "the reinforcements menu's Drop zone button stayed disabled")
    bought = []
    for attempt in range(BUY_ATTEMPTS):
        if ps.drop_zone_set(s):
            break
        frames(s, ps, 30 + 300 * attempt)
        key = ps.KEY_O
        try:
            if ps.reinforcement_menu_open(s):
                # With the menu open its Drop zone button opens the choice
                # (the key does not): clicked, and the key left out.
                s.click_at(MENU_DROP_ZONE, 1)
                ps.KEY_O = MODIFIERS["shift"]
            ps.choose_drop_zone(s, "%s_first_%d" % (name, attempt))
            ps.KEY_O = key
            bought.append(ps.buy_and_drop(s, "%s_first" % name))
            count -= 1
        except RuntimeError as error:
            ps.KEY_O = key
            print("  the drop zone's choice, attempt %d: %s" % (attempt + 1, error))
            if attempt + 1 == BUY_ATTEMPTS:
                raise
    if count > 0:
        bought.append(ps.buy_force(s, count, max if dearest_flag else min))
    return "; ".join(bought)


def end_game(s, ps):
    """The match played on to its end at the session's speed ("Time.Scale"
    typed into the console), as the session's step plays the hosted one,
    the end's screens shown at the normal speed; what it saw."""
    ps.console(s, "Time.Scale %g" % ps.FAST_SCALE)
    # The instrumented program draws few frames a second, and the match at
    # speed may need more than one round's wait to run out its clock: the
    # wait goes on while the clock runs, and fails once it stands still.
    left = ps.clock_reading(s)
    while True:
        try:
            team = ps.wait_in_round(s, lambda: ps.winner(s), "the match found no winner")
            break
        except RuntimeError:
            now = ps.clock_reading(s) if s.alive() else None
            team = ps.winner(s)
            if team is not None:
                break
            if now is None or left is None or now >= left:
                raise
            print("  the clock ran from %d to %d s left in a round's wait: the match plays on" % (left, now))
            left = now
    ps.console(s, "Time.Scale 1")
    frames(s, ps, 20)
    ps.screen_shot(s, "%s_match_end" % s.run_name)
    return "the winner: team %d (the local team %d)" % (team, ps.local_team(s))


def pixel_click(s, ps, pixel, how, key=None):
    """A click (left, right or double) at a window pixel, a key held over
    it."""
    pixel = (int(pixel[0]), int(pixel[1]))
    if how == "double":
        action = lambda: double_click(s, ps, pixel)  # noqa: E731
    else:
        action = lambda: s.click_at(pixel, 1 if how == "left" else 3)  # noqa: E731
    if key:
        with held(s, ps, key):
            action()
    else:
        action()
    frames(s, ps, 2)


def shown_units(s, ps, side):
    """The own or enemy units shown in the window's open middle, as (unit,
    pixel) by unit id, the units' table, and what the match showed when
    none is there (None when some are)."""
    team = ps.local_team(s)
    table = s.units()
    units = sorted(u for u, row in table.items() if (row[1] == team) == (side == "own"))
    if not units:
        # Nothing to ask the match about (a request without a line is one
        # its probe cannot answer).
        return [], table, "no %s unit in the match" % side
    shown = [(u, p) for u, p in s.screen(units).items()
             if p is not None and 60 < p[0] < ps.WIDTH - 60 and 80 < p[1] < ps.HEIGHT * 0.75]
    return shown, table, None if shown else "no %s unit on the screen" % side


def ground_click(s, ps, side, dx, dz, how, key=None):
    """A click on the ground beside the first own or enemy unit shown in
    the window's open middle (DX, DZ from it, at its height); what it
    clicked."""
    shown, table, missing = shown_units(s, ps, side)
    if missing:
        return missing + " to click beside"
    unit = shown[0][0]
    x, y, z = table[unit][3:6]
    pixel = s.screen_of((x + float(dx), z + float(dz)), y)
    if pixel is None:
        return "the ground beside the %s unit %d is off the window" % (side, unit)
    pixel_click(s, ps, pixel, how, key)
    return "%s click on the ground %s, %s from the %s unit %d at %d, %d" % (how, dx, dz, side, unit, pixel[0], pixel[1])


def wait_event(s, ps, text):
    """Waits for an event of the match's stream, after the ones there now,
    that holds text; what came."""
    before = len(s.events())

    def came():
        return next((line for line in s.events()[before:] if text in line), None)
    return "the event came: %s" % ps.wait_in_round(s, came, "no event with %r came" % text).strip()


def unit_click(s, ps, side, how, key=None):
    """A click (left, right or double) on the pixel of the first own or
    enemy unit shown in the window's open middle, a key held over it;
    what it clicked."""
    shown, _, missing = shown_units(s, ps, side)
    if missing:
        return missing + " to click"
    unit, pixel = shown[0]
    pixel_click(s, ps, pixel, how, key)
    return "%s click on the %s unit %d at %d, %d%s" % (how, side, unit, pixel[0], pixel[1],
                                                      " with %s held" % key if key else "")


def play_lines(s, ps, name, lines):
    """The run's lines in the console: opened to its input line at the
    start (the grave twice), each line typed and run; the console hidden
    at the end (the grave once more). Returns the count of typed lines."""
    s.number = getattr(s, "number", 0)

    def shot(what):
        ps.screen_shot(s, "%s_%s" % (name, what))

    def console_key():
        s.pointer.key(KEYS["grave"])
        frames(s, ps, 2)

    console_key()
    console_key()
    typed = 0
    for index, line in enumerate(lines):
        if not s.alive():
            raise RuntimeError("the program ended after %r (status %s)" % (lines[index - 1], s.process.returncode))
        if line.startswith("!"):
            action, _, rest = line[1:].partition(" ")
            rest = rest.strip()
            if action == "type":
                type_text(s, rest)
                frames(s, ps, 1)
            elif action == "key":
                for key in rest.split():
                    press_key(s, key)
                    frames(s, ps, 1)
            elif action == "frames":
                frames(s, ps, int(rest))
            elif action in ("click", "rightclick"):
                s.click_at(tuple(int(w) for w in rest.split()), 1 if action == "click" else 3)
                frames(s, ps, 2)
            elif action == "doubleclick":
                double_click(s, ps, tuple(int(w) for w in rest.split()))
            elif action == "hold":
                words = rest.split()
                with held(s, ps, words[0]):
                    s.click_at((int(words[1]), int(words[2])), 3 if words[3:] == ["right"] else 1)
                frames(s, ps, 2)
            elif action == "holdkey":
                key, count = rest.split()
                with held(s, ps, key):
                    frames(s, ps, int(count))
            elif action == "edge":
                side, count = rest.split()
                s.pointer.move(*EDGES[side])
                frames(s, ps, int(count))
                s.pointer.move(640, 360)
                frames(s, ps, 2)
            elif action == "drag":
                drag(s, ps, *(int(w) for w in rest.split()))
            elif action == "middrag":
                drag(s, ps, *(int(w) for w in rest.split()), button=2)
            elif action == "wheel":
                direction, count = rest.split()
                for _ in range(int(count)):
                    s.pointer.button(4 if direction == "up" else 5, True)
                    s.pointer.button(4 if direction == "up" else 5, False)
                    frames(s, ps, 1)
            elif action in ("buy", "select", "step", "endgame", "event"):
                # A match's step that does not come off is said so and the
                # run goes on: its program still leaves by itself and writes
                # its counts.
                try:
                    if action == "buy":
                        print("  bought: %s" % buy(s, ps, name, int(rest.split()[0]), rest.split()[1:] == ["dearest"]))
                    elif action == "select":
                        print("  selected: %s" % ps.drag_select(s))
                    elif action == "step":
                        print("  %s: %s" % (rest, getattr(ps, rest)(s)))
                    elif action == "event":
                        print("  %s" % wait_event(s, ps, rest))
                    else:
                        print("  %s" % end_game(s, ps))
                except RuntimeError as error:
                    if not s.alive():
                        raise
                    print("  not done (%s): %s" % (line, error))
            elif action == "unit":
                print("  %s" % unit_click(s, ps, *rest.split()))
            elif action == "ground":
                print("  %s" % ground_click(s, ps, *rest.split()))
            elif action == "console":
                ps.console(s, rest)
            elif action == "shot":
                shot(rest)
            elif action == "camera":
                point, height, _, _ = ground_point(rest.split())
                pixel = ps.camera_to(s, point, height)
                print("  the camera over %.0f, %.0f: %s" % (point[0], point[1], "at the pixel %.0f, %.0f" % pixel
                                                           if pixel else "the point not shown"))
            elif action == "groundclick":
                point, height, how, key = ground_point(rest.split())
                pixel = s.screen_of(point, height)
                if pixel:
                    pixel_click(s, ps, pixel, how, key)
                print("  a %s click on the ground at %.0f, %.0f%s: %s" % (
                    how, point[0], point[1], " with %s held" % key if key else "",
                    "the pixel %.0f, %.0f" % pixel if pixel else "not shown, no click"))
            elif action == "minimise":
                print("  %s" % minimise(s, ps))
            elif action == "wait":
                s.wait(lambda: rest in s.log(), 60.0, "%r did not come in the log" % rest)
            elif action == "debugmenu":
                console_key()
                debug_menu(s, ps, shot)
                console_key()
                console_key()
            continue
        type_text(s, line)
        s.pointer.key(KEYS["return"])
        frames(s, ps, 2)
        typed += 1
        print("  typed: %s" % line)
        # The console's output of the last lines, kept as a picture.
        if typed % SHOT_EVERY == 0:
            shot("console_%03d" % typed)
        sys.stdout.flush()
    frames(s, ps, 2)
    shot("console_end")
    console_key()
    return typed


def launcher_hover(s, ps):
    """The launcher shown, the pointer resting on its Start Game button
    (which lights), then in the window's middle."""
    s.wait(lambda: "Launcher shown" in s.log(), 60.0, "the launcher was not shown")
    left, top = (ps.WIDTH - ps.LAUNCHER_SIZE[0]) // 2, (ps.HEIGHT - ps.LAUNCHER_SIZE[1]) // 2
    s.pointer.move(left + LAUNCHER_START[0], top + LAUNCHER_START[1])
    # The launcher polls its window by its own timer: the move is seen
    # within a few of its ticks.
    time.sleep(0.5)
    s.pointer.move(ps.WIDTH // 2, ps.HEIGHT // 2)


def minimise(s, ps):
    """The program's window minimised and restored as a window manager does
    it (Xvfb runs none): the focus given to it, the window unmapped (the
    focus leaves it), a second later mapped again and the focus given
    back; what was done."""
    import ctypes
    from producer_session import X
    x = X(s.display)
    try:
        window = x.window(WINDOW_TITLE)
        if not window:
            return "no window to minimise"
        for call in (x.x.XUnmapWindow, x.x.XMapWindow):
            call.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        x.focus(window)
        frames(s, ps, 4)
        x.x.XUnmapWindow(x.dpy, window)
        x.x.XSync(x.dpy, 0)
        # Minimised: the program draws nothing that a frame count could
        # wait for.
        time.sleep(1.0)
        x.x.XMapWindow(x.dpy, window)
        x.x.XSync(x.dpy, 0)
        time.sleep(0.2)
        x.focus(window)
        frames(s, ps, 4)
        return "the window minimised and restored"
    finally:
        x.close()


def start_match(s, ps):
    """The launcher's Start Game, the loading screen's continue click, the
    match's first frames."""
    launcher_hover(s, ps)
    s.pointer.key(ps.KEY_RETURN)
    s.wait(lambda: "--- Finished loading ---" in s.log() or REFUSED in s.log(), ps.START_LIMIT,
           "the match did not load")
    if REFUSED in s.log():
        raise RuntimeError("the match was refused: %s" % "; ".join(
            line.split("): ", 1)[-1] for line in s.log().splitlines() if ": Error " in line)[-3:])
    time.sleep(1.0)
    s.click_at(ps.widget_centre(ps.lan.LOADING_OK, centred=True), 1, False)
    s.wait(lambda: s.frame() > 0, ps.START_LIMIT, "the continue click did not start the match")
    s.frames(10)


# The log's line of a match the play mode could not start.
REFUSED = "failed to create player"


def start_menu(s, ps):
    """The launcher's Start Game and the front end's main menu."""
    launcher_hover(s, ps)
    s.pointer.key(ps.KEY_RETURN)
    s.wait(lambda: "First frame drawn" in s.log(), 120.0, "the main menu was not shown")
    frames(s, ps, 10)


def close_window(s, ps):
    """The window's close, as a person clicks the close box (the window
    manager's close request): the program ends."""
    from check_window import send_close_request
    if not send_close_request(s.display, WINDOW_TITLE):
        raise RuntimeError("no window to close")
    s.wait(lambda: not s.alive(), 120.0, "the window's close did not end the program")
    return s.process.wait()


def one_run(ps, run_class, args, name, lines, display, pointer):
    scratch = ps.Scratch(os.path.join(args.scratch, name))
    s = run_class(args.tvn, os.path.abspath(args.data), scratch, args.out)
    s.run_name = name
    s.switches, s.match_flag = RUNS[name]
    os.makedirs(scratch.user_folder())
    with open(os.path.join(scratch.user_folder(), "Game Options - Divizizar.txt"), "wb") as options:
        options.write(b"myGraphicsCardId 0:65541\r\nmyWidth %d\r\nmyHeight %d\r\nmyFullscreenFlag 0\r\n"
                      % (ps.WIDTH, ps.HEIGHT))
    with open(os.path.join(scratch.user_folder(), "tvnautoexec.txt"), "w") as console:
        console.write("Time.FixedStep %d\n" % ps.STEP_RATE)
    # A console script of the user's own for "Exec".
    with open(os.path.join(s.folder, "developer_exec.txt"), "w") as script:
        script.write("Echo the developer's script ran\nUptime\n")
    s.pointer = pointer
    s.number = 0
    s.ended_flag = any(line.strip() == "!endgame" for line in lines)
    began = time.monotonic()
    try:
        s.start(display)
        if s.match_flag is None:
            # The launcher's run: its button lit, its window closed. A start
            # the launcher ended leaves quietly with status 255 (as
            # Pelrane/tests/check_window.py's launcher check expects).
            launcher_hover(s, ps)
            status = close_window(s, ps)
            if status != LAUNCHER_CLOSED_STATUS:
                raise RuntimeError("the program ended with status %s after the launcher's close, not %d"
                                   % (status, LAUNCHER_CLOSED_STATUS))
            return "the launcher closed; the program left with status %d (%.0f s)" % (
                status, time.monotonic() - began)
        if s.match_flag:
            start_match(s, ps)
            s.shot("%s_match" % name)
        else:
            start_menu(s, ps)
        typed = play_lines(s, ps, name, lines)
        if not s.alive():
            raise RuntimeError("the program ended (status %s)" % s.process.returncode)
        if s.match_flag and not s.ended_flag:
            status = ps.leave_program(s)
        else:
            # A menu run, or a match played to its end (no in-game menu
            # over the end's screens): the window's close.
            status = close_window(s, ps)
        if status != 0:
            raise RuntimeError("the program ended with status %s" % status)
        return "%d lines typed; the program left with status 0 (%.0f s)" % (typed, time.monotonic() - began)
    finally:
        ps.stop_process(s.process)


def run_all(args, parts):
    ps = session_module()
    run_class = developer_run_class(ps)
    shutil.rmtree(args.out, ignore_errors=True)
    os.makedirs(args.out)
    server, display = None, args.display
    if not display:
        server, display = ps.start_xvfb("%dx%dx24" % (ps.WIDTH, ps.HEIGHT))
    ps.orders.LEFT, ps.orders.TOP, ps.orders.WIDTH, ps.orders.HEIGHT = 0, 0, ps.WIDTH, ps.HEIGHT
    pointer = ps.orders.Pointer(display)
    results = []
    try:
        for name in [n.strip() for n in args.runs.split(",") if n.strip()]:
            switches, match_flag = RUNS[name]
            print("== the developer's run %s: tvn %s" % (name, " ".join(
                switches + (match_options(ps, name) if match_flag else []))))
            sys.stdout.flush()
            try:
                results.append((name, True, one_run(ps, run_class, args, name, parts.get(name, []), display,
                                                    pointer)))
            except Exception as error:  # pylint: disable=broad-except
                results.append((name, False, str(error)))
            print("  %s: %s" % ("done" if results[-1][1] else "FAILED", results[-1][2]))
    finally:
        pointer.close()
        if server:
            server.terminate()
            server.wait(timeout=30)
    print("== the developer's runs: %d of %d done; pictures in %s" % (
        sum(1 for r in results if r[1]), len(results), args.out))
    for name, done, saw in results:
        print("  %s %s: %s" % (name, "done" if done else "FAILED", saw))
    return 0 if all(r[1] for r in results) else 1


def main():
    if len(sys.argv) >= 2 and sys.argv[1] == "--check":
        parts, errors = read_commands(sys.argv[2] if len(sys.argv) > 2 else COMMANDS)
        for error in errors:
            print(error)
        print("%s: %s" % ("FAILED" if errors else "ok", ", ".join(
            "%s %d lines" % (name, len(lines)) for name, lines in parts.items())))
        return 1 if errors else 0
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    for name in ("tvn", "data", "scratch", "out"):
        parser.add_argument(name)
    parser.add_argument("--display", help="the X display (default: an Xvfb server of the session's size)")
    parser.add_argument("--runs", default=",".join(RUNS), help="the runs to make (default: all)")
    args = parser.parse_args()
    parts, errors = read_commands()
    if errors:
        print("\n".join(errors))
        return 2
    if not args.display and not shutil.which("Xvfb"):
        print("skipped: no display given and Xvfb is missing")
        return 0
    return run_all(args, parts)


if __name__ == "__main__":
    sys.exit(main())
