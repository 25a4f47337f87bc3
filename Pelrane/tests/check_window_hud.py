#!/usr/bin/env python3
"""The in-game HUD of a harbor match in the program's window, driven through
the X server only (XTest under Xvfb): the same match, probes and window as
check_window_orders.py (team 1 against one bot, 1024 x 768, a fixed step),
and

- once the local player's starting squads landed, a click on the unit
  bar's first icon selects exactly that icon's squad (the client script
  logs GetSelectedUnits);
- the palette's Stop button gives the stop answers ("UnitStopped") in the
  events for the selected units only;
- the palette's Move button presses itself (the palette shows the order
  mode so) and a right click on the palette's back plate cancels the mode:
  the button looks as before the click again;
- the camera over the squads
  and the pause key ("PAUSE") at a fixed second of the match clock: the
  program's capture of the paused frame matches its golden picture of the
  whole HUD (tests/data/window_hud_paused.png; TVN_RECORD_GOLDEN=1 records
  it); the pause key again resumes the match (its clock runs on);
- last (the points and the strike would change the paused picture), the
  player given tactical-aid points and the harbor barrage made ready by
  the server script: the combat screen's aid button opens the tactical-aid
  menu, a click on its first aid chooses it and a click on the ground
  places it: the game fires it ("SupportThingUsed") and its marker stands
  there (captures aids_menu.png and aid_marker.png, looked at);
- last of all, as it ends the match: the server script names the local
  team the mission's winner (MissionCompleted: the game mode's end that
  the console's "WinGame" gives too; the harbor script's OnGameWin ends the
  match): the splash "MissionEnd" shows its won headline in place of the
  HUD for five seconds of the game clock, then the objectives summary
  "MissionEnd_Objectives" takes over (captures mission_end_splash.png and
  mission_end_summary.png, looked at).

Every frame while paused, and each look at the palette, is a capture asked
for with the screenshot key and waited for as its file; the rest waits for
the client script's frames and the events, bounded, never on the clock.

Positions are the GUI's (data/gui/ingameslim.zadiv, authored at 1024 x 768,
the window's size): the unit bar's area, the palette's buttons.

usage: check_window_hud.py <tvn> <data folder> <scratch folder>
Skipped (exit 0 with a note) without Xvfb.
"""
import math
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from check_window_orders import (DROPS, DROP_REACH, FRAME_LIMIT, LEFT, LOCAL_TEAM, START_LIMIT,  # noqa: E402
                                 STEP_RATE, TOP, click, centre, stopped_units, window_main)
import check_window_orders  # noqa: E402
from tvn_process import match_golden  # noqa: E402

# The tactical-aid step's server side: once its file is there, the local
# player's tactical-aid points and the barrage added ready.
check_window_orders.SERVER_PROBE += '''

_check_aid = [False]
_check_plain_update = OnUpdate


def OnUpdate():
    _check_plain_update()
    if not _check_aid[0] and _check_os.path.exists(ENEMY_FILE + ".aid"):
        _check_aid[0] = True
        tvn.game.Players[1].MaxTA = 100.0
        tvn.game.Players[1].CurrentTA = 60.0
        tvn.game.AddSupportWeapon(1, "harborBarrage", 1)
    if _check_aid[0]:
        with open(ENEMY_FILE + ".ta.part", "w") as out:
            out.write("%.3f\\n" % tvn.game.Players[1].CurrentTA)
        _check_os.replace(ENEMY_FILE + ".ta.part", ENEMY_FILE + ".ta")
    if _check_os.path.exists(ENEMY_FILE + ".win"):
        # The mission's end step: the local team wins.
        _check_os.remove(ENEMY_FILE + ".win")
        tvn.game.MissionCompleted(1)
'''

GOLDEN = os.path.join(HERE, "data", "window_hud_paused.png")
# X keysym of Pause (PAUSE of the demo's default bindings).
KEY_PAUSE = 0xFF13
# The splash's game seconds before the objectives summary takes over, and
# the headline it shows for a won mission (data/player texts).
SPLASH_SECONDS = 5
WON_HEADLINE = "Mission accomplished"
# The unit bar's first icon: the bar's area starts at x 210 and its lower
# row ends at y 764; an icon is 40 x 32.
FIRST_ICON = (210 + 20, 764 - 16)
# The palette's Stop and Move buttons (58 x 30 at 620 / 800, 670), and a
# point on its back plate away from every button.
STOP_BUTTON = (620 + 29, 670 + 15)
MOVE_BUTTON = (800 + 29, 670 + 15)
MOVE_BOX = (800, 670, 858, 700)
PALETTE_PLATE = (1014, 760)
# The combat screen's aid button (100 x 30 at 730, 5), the tactical-aid
# menu's first aid (120 x 26 at 616, 90) and the ground the aid is placed
# on, left of the menu.
AIDS_BUTTON = (730 + 50, 5 + 15)
FIRST_AID = (616 + 60, 90 + 13)
AIM = (300, 380)
# Where the pointer rests while the HUD is captured: over the world, away
# from the units and the HUD.
REST = (900, 300)
# Game steps the squads are given after they came, to land and stand.
LAND_STEPS = 60
# The match clock's second (seconds left) the match is paused in: well
# after the other checks are done.
PAUSE_CLOCK = 870
# The most frames the paused picture may take to settle (its fades run on
# the real clock, a second each).
SETTLE_FRAMES = 200
# The paused frame has settled when this many captures in a row are the
# same as the one before.
STILL_FRAMES = 10
# A button looks changed when this share of its pixels differs.
CHANGED_SHARE = 0.05


def at(point):
    return LEFT + point[0], TOP + point[1]


def picture(path):
    from PIL import Image
    with Image.open(path) as image:
        return image.convert("RGB")


def changed(first, second, box):
    """The share of box's pixels that differ between two captures."""
    a, b = first.crop(box), second.crop(box)
    pixels = list(zip(a.getdata(), b.getdata()))
    return sum(1 for p, q in pixels if any(abs(x - y) > 8 for x, y in zip(p, q))) / float(len(pixels))


def run_checks(match, pointer, failures, out):
    # The local player's squads of the check's drops (the mission's
    # starting units stand elsewhere).
    def own_units():
        table = match.units()
        own = sorted(u for u, row in table.items() if row[1] == LOCAL_TEAM and any(
            math.hypot(row[3] - drop[1], row[5] - drop[2]) < DROP_REACH for drop in DROPS))
        return own if len(own) >= 3 else None
    own = match.wait(own_units, START_LIMIT, "the local player's starting units did not come")
    match.steps(LAND_STEPS)
    table = match.units()
    first = [u for u in own if math.hypot(table[u][3] - DROPS[0][1], table[u][5] - DROPS[0][2]) < DROP_REACH]
    look = centre(table, first)
    height = sum(table[u][4] for u in first) / len(first)
    match.ask(["look %.3f %.3f %.3f %.3f %.3f %.3f" % (look[0], height, look[1], look[0], height + 70.0, look[1] - 50.0)])
    pointer.move(*at(REST))
    match.frames(3)

    # The unit bar's first icon: its icons go by unit type (the rifles'
    # type comes before the boat's), then by unit id: the rifle squad of
    # the lowest unit id (the mission's starting rifles, made first).
    table = match.units()
    mine = sorted(u for u, row in table.items() if row[1] == LOCAL_TEAM)
    squad = table[min(mine)][2]
    expected = sorted(u for u in mine if table[u][2] == squad)
    picture(match.capture(pointer)).save(os.path.join(out, "unit_bar.png"))
    click(match, pointer, at(FIRST_ICON), 1)
    match.frames(2)
    _, selected, _ = match.state()
    print("the unit bar's first icon: selected %s, its squad %d holds %s" % (sorted(selected), squad, expected))
    if sorted(selected) != expected:
        failures.append("a click on the unit bar's first icon selected %s, expected squad %d: %s"
                        % (sorted(selected), squad, expected))
        return

    # The palette's Stop button.
    lines = len(match.events())
    click(match, pointer, at(STOP_BUTTON), 1)

    def stopped():
        found = stopped_units(match.events()[lines:])
        return found if set(expected) <= found else None
    try:
        match.wait(stopped, FRAME_LIMIT * 4, "no stop answer for every selected unit")
    except RuntimeError as error:
        failures.append("the palette's Stop: %s; the events after the click: %s" % (error, match.events()[lines:][:40]))
    match.frames(4)
    found = stopped_units(match.events()[lines:])
    print("the palette's Stop: units stopped %s" % sorted(found))
    if found - set(expected):
        failures.append("the palette's Stop stopped units outside the selection: %s" % sorted(found - set(expected)))

    # The Move button sets the move mode, a right click on the palette
    # cancels it; the pointer rests away from the button for each look.
    pointer.move(*at(REST))
    match.frames(2)
    before = picture(match.capture(pointer))
    click(match, pointer, at(MOVE_BUTTON), 1)
    pointer.move(*at(REST))
    match.capture(pointer)
    in_mode = picture(match.capture(pointer))
    click(match, pointer, at(PALETTE_PLATE), 3)
    pointer.move(*at(REST))
    match.capture(pointer)
    after = picture(match.capture(pointer))
    for name, image in (("palette_before", before), ("palette_move_mode", in_mode), ("palette_cancelled", after)):
        image.save(os.path.join(out, name + ".png"))
    # The captures are the window's own pixels: the GUI's positions.
    set_share, cancelled_share = changed(before, in_mode, MOVE_BOX), changed(before, after, MOVE_BOX)
    print("the Move button: %.0f %% of it changed in the mode, %.0f %% after the right click"
          % (set_share * 100, cancelled_share * 100))
    if set_share < CHANGED_SHARE:
        failures.append("the palette's Move button did not show the move mode (%.0f %% of it changed)" % (set_share * 100))
    if cancelled_share >= CHANGED_SHARE:
        failures.append("a right click on the palette did not cancel the move mode (%.0f %% of the button still "
                        "differs)" % (cancelled_share * 100))


    # Last, as the pause keeps the GUIs blocked: the paused frame.
    match.ask(["look %.3f %.3f %.3f %.3f %.3f %.3f" % (look[0], height, look[1], look[0], height + 70.0, look[1] - 50.0)])
    pointer.move(*at(REST))
    match.frames(3)
    paused_frame(match, pointer, failures, out)
    tactical_aid(match, pointer, failures, out, look, height)
    mission_end(match, pointer, failures, out)


def mission_end(match, pointer, failures, out):
    """The mission script ends the mission won; the end layout shows the
    splash, and five game seconds later the objectives summary."""
    lines = len(match.events())
    with open(match.enemy_path + ".win", "w") as request:
        request.write("win\n")

    def won():
        return any(re.search(r"\] TeamWins\(%d, " % LOCAL_TEAM, line) for line in match.events()[lines:])
    try:
        match.wait(won, FRAME_LIMIT * 4, "the mission script's win did not end the match won by team %d" % LOCAL_TEAM)
    except RuntimeError as error:
        failures.append(str(error))
        return

    def headline():
        for line in match.ask(["widget MissionEnd myText_Congratulation"]):
            words = line.split(" ", 3)
            if words[0] == "widget":
                return words[3] if len(words) > 3 else ""
        return None
    pointer.move(*at(REST))
    match.frames(3)
    splash = picture(match.capture(pointer))
    splash.save(os.path.join(out, "mission_end_splash.png"))
    shown = headline()
    print("the mission's end: the splash shows \"%s\"" % shown)
    if shown != WON_HEADLINE:
        failures.append("the splash did not show the won headline after the win (its headline: %r)" % shown)
    # Most of the splash's time later it still stands; past it the summary.
    match.frames(SPLASH_SECONDS * STEP_RATE - 15)
    still = picture(match.capture(pointer))
    match.frames(20)
    summary = picture(match.capture(pointer))
    summary.save(os.path.join(out, "mission_end_summary.png"))
    whole = (0, 0, splash.width, splash.height)
    kept, handed = changed(splash, still, whole), changed(splash, summary, whole)
    print("the mission's end: %.0f %% of the window changed within the splash's time, %.0f %% after it"
          % (kept * 100, handed * 100))
    if kept >= CHANGED_SHARE:
        failures.append("the splash did not stand its %d seconds (%.0f %% of the window changed)" % (SPLASH_SECONDS, kept * 100))
    if handed < CHANGED_SHARE:
        failures.append("the objectives summary did not take over from the splash (%.0f %% of the window changed)"
                        % (handed * 100))


def tactical_aid(match, pointer, failures, out, look, height):
    """A person buys the barrage through the menu and places it on the
    ground away from the squads; the game fires it and its marker shows."""
    with open(match.enemy_path + ".aid", "w") as request:
        request.write("aid\n")

    def points():
        try:
            with open(match.enemy_path + ".ta") as answer:
                return float(answer.read())
        except (OSError, ValueError):
            return None
    try:
        match.wait(lambda: points() == 60.0, FRAME_LIMIT * 4, "the tactical-aid points were not given")
    except RuntimeError as error:
        failures.append(str(error))
        return
    # The barrage's ready answer comes with the next steps.
    match.steps(4)
    spot = (look[0] + 200.0, look[1] + 200.0)
    match.ask(["look %.3f %.3f %.3f %.3f %.3f %.3f" % (spot[0], height, spot[1], spot[0], height + 70.0, spot[1] - 50.0)])
    click(match, pointer, at(AIDS_BUTTON), 1)
    pointer.move(*at(REST))
    picture(match.capture(pointer)).save(os.path.join(out, "aids_menu.png"))
    click(match, pointer, at(FIRST_AID), 1)
    click(match, pointer, at(AIM), 1)
    # The host took the barrage's price (14) from the points.
    try:
        match.wait(lambda: (points() or 60.0) < 60.0, FRAME_LIMIT * 4, "the placed barrage was not paid on the host")
    except RuntimeError as error:
        failures.append(str(error))
    match.frames(2)
    picture(match.capture(pointer)).save(os.path.join(out, "aid_marker.png"))
    print("the tactical-aid menu: the barrage bought and placed, %.0f points left" % (points() or 0.0))


def paused_frame(match, pointer, failures, out):
    """The pause key in the middle of one second of the match clock,
    PAUSE_CLOCK (the pause lands on the step the key reaches, a frame or two
    later, and every such step shows the same clock and credits), then
    captures until STILL_FRAMES in a row are the same (the pause picture's
    fades are done): that frame against the golden picture."""
    def clock():
        for line in reversed(match.events()):
            found = re.search(r"\] SetGameModeData_Float\(1, ([0-9.]+)\)", line)
            if found:
                return float(found.group(1))
        return None

    def at_pause_clock():
        value = clock()
        if value is not None and value < PAUSE_CLOCK + 0.2:
            raise RuntimeError("the match clock passed %.1f before the pause (at %.1f)" % (PAUSE_CLOCK + 0.2, value))
        return value is not None and value <= PAUSE_CLOCK + 0.8
    match.wait(at_pause_clock, FRAME_LIMIT * 4, "the match clock did not come to %d" % PAUSE_CLOCK)
    pointer.key(KEY_PAUSE)
    previous, paused, still = None, None, 0
    for _ in range(SETTLE_FRAMES):
        paused = picture(match.capture(pointer))
        still = still + 1 if previous is not None and paused.tobytes() == previous.tobytes() else 0
        if still == STILL_FRAMES:
            break
        previous = paused
    else:
        failures.append("the paused frame did not settle within %d frames" % SETTLE_FRAMES)
    kept = os.path.join(out, "hud_paused.png")
    paused.save(kept)
    problem = match_golden(paused, GOLDEN, "the paused frame", kept)
    if problem:
        failures.append(problem)
    # The key again resumes the match: its clock runs on.
    stopped = clock()
    pointer.key(KEY_PAUSE)

    def running():
        value = clock()
        return value is not None and stopped is not None and value < stopped - 0.2
    try:
        match.wait(running, FRAME_LIMIT * 4, "the pause key did not resume the match")
    except RuntimeError as error:
        failures.append(str(error))

def main():
    out = os.path.join(sys.argv[3], "pictures")
    return window_main(lambda match, pointer, failures: run_checks(match, pointer, failures, out),
                       "the unit bar's icon selected its squad, the palette's Stop stopped it, its Move button set the "
                       "move mode and a right click on the palette cancelled it; the paused HUD matched its golden "
                       "picture and the pause key resumed the match; a barrage bought in the tactical-aid menu was "
                       "placed and fired; the mission's win showed its end splash and then its objectives summary", lambda: os.makedirs(out))

if __name__ == "__main__":
    sys.exit(main())
