#!/usr/bin/env python3
"""Joining a LAN game that has a password, in the program's window, driven
through the X server only (XTest under Xvfb). A second program hosts the
harbor headless with a password ("serverpassword") and announces it on
loopback to the browser's port ("lanannounce", "lanport"). In the window:
Multiplayer, Local network; a double click on the host's row asks for the
password ("MP_Password") instead of joining; a wrong password is refused by
the host ("CONN_DENIED_WRONG_PASSWORD", the error list's code 11) and the
error dialog shows "myErrors.myWrongPassword" over the main menu, with the
loading screen of the join gone. A click on the dialog's OK closes it: the
main menu reads back as it was before the join (no dialog, no loading
screen), and it takes clicks again: Multiplayer, Local network lists the
host once more. Each step's frame is the program's own capture, kept as PNG
in the output folder.

Every wait is for a frame or a log line, bounded.

usage: check_window_lan_password.py <tvn> <data folder> <scratch folder> [<output folder>]
Skipped (exit 0 with a note) without Xvfb.
"""
import os
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "launcher", "tests"))
from check_window import start_xvfb  # noqa: E402
from check_window_lan import (MAIN_MULTIPLAYER, MENU_LOCAL_NETWORK, SCREEN, Program, at, close_and_check,  # noqa: E402
                              keep, open_main_menu)
from check_window_lan_join import GAMES_ROW_0, HOST_NAME, browser_setup, start_host, stop, wait_for_host_match  # noqa: E402

PASSWORD = "secret"
# The join password screen (data/gui/frontend.zadiv).
PASSWORD_JOIN = (432, 400, 160, 40)
# The error dialog (data/gui/frontend.zadiv): its plate and its OK button.
ERROR_PLATE = (312, 280, 400, 200)
ERROR_OK = (432, 420, 160, 40)
# The share of a region's pixels that may differ from the main menu's own
# frame before the join (the loading screen's message and gauge, its banner
# plate, differ by more).
MAX_CHANGED_SHARE = 0.002
# The main menu above and below the error dialog.
BESIDE_DIALOG = ((0, 0, 1024, 280), (0, 480, 1024, 288))


def changed_share(first, second, box):
    """The share of the pixels of box (window pixels of a 1024 x 768
    frame) that differ between the frames at the paths first and second."""
    from PIL import Image, ImageChops
    x, y, w, h = box
    with Image.open(first) as one, Image.open(second) as other:
        area = (x, y, x + w, y + h)
        difference = ImageChops.difference(one.convert("RGB").crop(area), other.convert("RGB").crop(area))
    changed = sum(1 for pixel in difference.getdata() if max(pixel) > 24)
    return changed / float(w * h)


def main():
    setup = browser_setup(sys.argv)
    if setup is None:
        return 0
    program, scratch_root, out, scratch, folder, port = setup

    failures = []
    server, display = start_xvfb("%dx%dx24" % SCREEN)
    running = host = None
    pointer = None
    try:
        host, host_scratch = start_host(program, folder, os.path.join(scratch_root, "host"), port,
                                        os.path.join(scratch_root, "host.txt"), PASSWORD)
        running = Program(program, folder, scratch, display, ["-lanport", str(port), "-noclicktocontinue"])
        pointer = open_main_menu(running, display)
        wait_for_host_match(host, host_scratch)
        for _ in range(3):
            running.frame(pointer)
        main_menu = keep(running.frame(pointer), out, "00_main_menu")

        def click(widget):
            x, y = at(widget)
            pointer.click(int(round(x)), int(round(y)))
            running.frame(pointer)

        click(MAIN_MULTIPLAYER)
        click(MENU_LOCAL_NETWORK)
        if not running.wait_log("Received info about a game ('%s'" % HOST_NAME, 30.0):
            raise RuntimeError("the host was not listed")
        keep(running.frame(pointer), out, "01_listed")
        for _ in range(2):
            click(GAMES_ROW_0)
        keep(running.frame(pointer), out, "02_password_asked")
        if "set to EVENT_SET_PLAY_STATE" in running.log():
            failures.append("the password host was joined without its password")
        # The password screen gives its field the keys: no click into it.
        for key in b"nope":
            pointer.key(key)
        running.frame(pointer)
        keep(running.frame(pointer), out, "03_wrong_password")
        click(PASSWORD_JOIN)
        if not running.wait_log("CONN_DENIED_WRONG_PASSWORD", 60.0):
            raise RuntimeError("the wrong password was not refused")
        for _ in range(5):
            running.frame(pointer)
        error = keep(running.frame(pointer), out, "04_wrong_password_error")
        if "myErrors.myWrongPassword" not in running.log():
            failures.append("the refusal did not look up myErrors.myWrongPassword")
        if changed_share(main_menu, error, ERROR_PLATE) < 0.2:
            failures.append("the error dialog was not shown over the main menu")
        # Outside the dialog the main menu shows, not the join's loading screen.
        if any(changed_share(main_menu, error, box) > MAX_CHANGED_SHARE for box in BESIDE_DIALOG):
            failures.append("the main menu is covered beside the error dialog (the loading screen stayed)")

        click(ERROR_OK)
        pointer.move(SCREEN[0] // 2, SCREEN[1] // 2)
        for _ in range(3):
            running.frame(pointer)
        closed = keep(running.frame(pointer), out, "05_error_closed")
        share = changed_share(main_menu, closed, (0, 0, 1024, 768))
        if share > MAX_CHANGED_SHARE:
            failures.append("OK did not bring the main menu back as it was (%.1f%% of it differs)" % (100.0 * share))
        listed = running.log().count("Received info about a game ('%s'" % HOST_NAME)
        click(MAIN_MULTIPLAYER)
        click(MENU_LOCAL_NETWORK)
        end = time.monotonic() + 30.0
        while time.monotonic() < end and running.log().count("Received info about a game ('%s'" % HOST_NAME) <= listed:
            running.frame(pointer)
        keep(running.frame(pointer), out, "06_listed_again")
        if running.log().count("Received info about a game ('%s'" % HOST_NAME) <= listed:
            failures.append("after OK the menus did not take clicks (the host was not listed again)")
        return close_and_check(running, display, failures, out)
    finally:
        if pointer:
            pointer.close()
        if running:
            stop(running.process)
        stop(host)
        server.terminate()
        server.wait()


if __name__ == "__main__":
    sys.exit(main())
