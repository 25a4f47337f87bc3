#!/usr/bin/env python3
"""Joining a LAN game that has a password, in the program's window, driven
through the X server only (XTest under Xvfb). A second program hosts the
harbor headless with a password ("serverpassword") and announces it on
loopback to the browser's port ("lanannounce", "lanport"). In the window:
Multiplayer, Local network; a double click on the host's row asks for the
password ("MP_Password") instead of joining; a wrong password is refused by
the host ("CONN_DENIED_WRONG_PASSWORD", the error list's code 11) and the
error dialog shows "myErrors.myWrongPassword" over the main menu. Each
step's frame is the program's own capture, kept as PNG in the output
folder.

Every wait is for a frame or a log line, bounded.

usage: check_window_lan_password.py <tvn> <data folder> <scratch folder> [<output folder>]
Skipped (exit 0 with a note) without Xvfb.
"""
import os
import shutil
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "launcher", "tests"))
from check_window import start_xvfb  # noqa: E402
from check_window_lan import (MAIN_MULTIPLAYER, MENU_LOCAL_NETWORK, SCREEN, Program, at, close_and_check,  # noqa: E402
                              keep, open_main_menu, prepare)
from check_window_lan_join import GAMES_ROW_0, HOST_NAME, free_udp_port, start_host, stop, wait_for_host_match  # noqa: E402
from tvn_process import Scratch  # noqa: E402

PASSWORD = "secret"
# The join password screen (data/gui/frontend.zadiv).
PASSWORD_INPUT = (330, 350, 364, 32)
PASSWORD_JOIN = (432, 400, 160, 40)


def main():
    program, data, scratch_root = sys.argv[1:4]
    out = sys.argv[4] if len(sys.argv) > 4 else os.path.join(scratch_root, "pictures")
    if not shutil.which("Xvfb"):
        print("skipped: Xvfb is missing")
        return 0
    shutil.rmtree(scratch_root, ignore_errors=True)
    os.makedirs(scratch_root)
    scratch = Scratch(os.path.join(scratch_root, "browser"))
    folder = prepare(data, os.path.join(scratch_root, "data"), scratch, out)
    port = free_udp_port()

    failures = []
    server, display = start_xvfb("%dx%dx24" % SCREEN)
    running = host = None
    pointer = None
    try:
        host, host_scratch = start_host(program, folder, os.path.join(scratch_root, "host"), port,
                                        os.path.join(scratch_root, "host.txt"), PASSWORD)
        running = Program(program, folder, scratch, display, ["-lanport", str(port)])
        pointer = open_main_menu(running, display)
        wait_for_host_match(host, host_scratch)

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
        click(PASSWORD_INPUT)
        for key in b"nope":
            pointer.key(key)
        running.frame(pointer)
        keep(running.frame(pointer), out, "03_wrong_password")
        click(PASSWORD_JOIN)
        if not running.wait_log("CONN_DENIED_WRONG_PASSWORD", 60.0):
            raise RuntimeError("the wrong password was not refused")
        for _ in range(5):
            running.frame(pointer)
        keep(running.frame(pointer), out, "04_wrong_password_error")
        if "myErrors.myWrongPassword" not in running.log():
            failures.append("the refusal did not look up myErrors.myWrongPassword")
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
