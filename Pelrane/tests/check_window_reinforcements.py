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
- the menu's Deploy button sends the order: the drop in the events carries
  as many units as were bought, and the local player's units land.

The match uses no deployment zones and the local drop zone is set at the
start, so the deploy goes straight to the spawner; the strategic map's
drop-zone choice with its clicks inside and outside a zone is the headless
tests' (PLP_UIHandlerViewTest, PLP_TangibleDropZoneTest).

The client script also answers "widget <gui> <name>": the widget's status
(0 enabled, 1 disabled, 2 hidden) and its text. Positions are the GUI's
(data/gui/ingameslim.zadiv, authored at 1024 x 768, the window's size).

usage: check_window_reinforcements.py <tvn> <data folder> <scratch folder>
Skipped (exit 0 with a note) without Xvfb.
"""
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import check_window_orders as orders  # noqa: E402
from check_window_hud import at, changed, picture  # noqa: E402
from check_window_orders import FRAME_LIMIT, LOCAL_TEAM, START_LIMIT, click, window_main  # noqa: E402

WIDGET_ANSWER = '''        elif words[0] == "widget":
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
'''
orders.CLIENT_PROBE = orders.CLIENT_PROBE.replace('        elif words[0] == "look":', WIDGET_ANSWER + '        elif words[0] == "look":')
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

    # The deploy: a drop of the units bought, and they land.
    def deployable():
        return widgets(match, ["myButton_Deploy"])["myButton_Deploy"][0] == "0"
    match.wait(deployable, FRAME_LIMIT, "the deploy button did not become enabled")
    lines = len(match.events())
    before = set(match.units())
    click(match, pointer, at(DEPLOY_BUTTON), 1)

    def dropped():
        for line in match.events()[lines:]:
            found = re.search(r"\] SpawnerDeployed\(0, %d, .*, (\d+), <list>" % LOCAL_TEAM, line)
            if found:
                return int(found.group(1))
        return None
    try:
        count = match.wait(dropped, FRAME_LIMIT * 2, "no drop of the local player after the deploy")
    except RuntimeError as error:
        failures.append("%s; the events after the click: %s" % (error, match.events()[lines:][:40]))
        return
    print("the deploy: a drop of %d units" % count)
    if count != int(bought):
        failures.append("the drop carries %d units, %s were bought" % (count, bought))

    def landed():
        table = match.units()
        new = sorted(u for u in table if u not in before and table[u][1] == LOCAL_TEAM)
        return new if len(new) >= int(bought) else None
    try:
        new = match.wait(landed, FRAME_LIMIT * 2, "the units bought did not land")
        print("landed: units %s" % new)
    except RuntimeError as error:
        failures.append(str(error))


def main():
    return window_main(run_checks, "the reinforcements key closed and opened the menu, the click past the credits "
                       "bought nothing and the slot showed disabled, and the deploy dropped the units bought")


if __name__ == "__main__":
    sys.exit(main())
