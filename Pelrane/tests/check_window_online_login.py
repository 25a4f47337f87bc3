#!/usr/bin/env python3
"""The online login in the program's window, driven through the X server only
(XTest under Xvfb), against the loopback test service (tools/onlinesvc, a
process of its own). "tvn -playonline -nointro" with the account host on
loopback ("vornholdhost", "vornholdport"): after the launcher's Start Game
the multiplayer menu shows the login screen ("New_TvN_Login_WIP") with the
first-run tutorial's question over it; No answers it. The e-mail address is
typed, Tab moves to the password input, the password is typed, Login is
pressed: the service holds its answer while the connecting screen shows
"myConnect.Connecting"; then it answers the login (103), the session sends
the online-ready message and the service's answer to it (notification 27)
makes the session show the online screens ("Showing vornhold GUI's"): the
online main menu's home page greets the service's profile and shows the
news its web host serves (the run's online texts point "newsDiaUrl" at
it). The service killed then: the session's error text
"myErrors.myKLXErrorOccured" over the login screen. The login, connecting,
home page and lost-connection frames against their golden pictures
(tests/data/online_*.png; TVN_RECORD_GOLDEN=1 records them). The password
is in no log, debug file or "Player Profile.txt"; the close request ends
the program with status 0.

Every wait is for a frame, a log line or the service's journal, bounded.

usage: check_window_online_login.py <tvn> <data folder> <scratch folder> [<output folder>]
Skipped (exit 0 with a note) without Xvfb.
"""
import json
import os
import socket
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "launcher", "tests"))
from check_window import leave_or_stop, start_xvfb  # noqa: E402
from check_window_lan import SCREEN, Program, at, close_and_check, keep, open_main_menu  # noqa: E402
from check_window_lan_join import stop, window_setup  # noqa: E402
from tvn_process import compare_pictures, match_golden  # noqa: E402

SERVICE = os.path.join(HERE, "..", "..", "tools", "onlinesvc", "onlinesvc.py")
EMAIL = "player@example.org"
PASSWORD = "hunter2secret"
# The login screen (data/gui/online.zadiv) and the question dialog's right
# button, No for the tutorial (data/gui/frontend.zadiv).
EMAIL_INPUT = (520, 240, 440, 36)
PASSWORD_INPUT = (520, 288, 440, 36)
LOGIN_BUTTON = (520, 384, 210, 40)
QUESTION_RIGHT = (602, 440, 140, 40)
# An empty place of the window for the pointer while a frame is kept.
RESTING_PLACE = (600, 680, 10, 10)
# The information list: the service status, whose lookups end at times of
# their own, is left out of the pictures compared.
INFORMATION_LIST = (310, 124, 680, 96)
GOLDEN_LOGIN = os.path.join(HERE, "data", "online_login.png")
GOLDEN_CONNECTING = os.path.join(HERE, "data", "online_connecting.png")
GOLDEN_LOST = os.path.join(HERE, "data", "online_connection_lost.png")
GOLDEN_MAIN_MENU = os.path.join(HERE, "data", "online_main_menu.png")
# The profile the login's answer gives and the news page on the service's
# web host: the home page's picture holds the greeting ("Welcome,
# __PROFILENAME__" of data/gui/online_menu.zadiv) and the news.
PROFILE = {"name": "Mara Quill", "id": 7001}
NEWS_PATH = "/news.txt"
NEWS = "Harbor tournament tonight"
# The frames the home page has to show the news in after the login.
NEWS_FRAMES = 600
# The home page's greeting and the news list's first line
# (data/gui/online_menu.zadiv), held to the golden picture on their own: a
# wrong name or news line is too few pixels for the whole frame's
# tolerance.
HOME_TEXTS = {"the greeting": (248, 152, 500, 28), "the news": (256, 208, 484, 32)}
# The error dialog's line for the lost service ("myErrors.myKLXErrorOccured"
# of data/launcher/vornholdtext.zadiv).
LOST_TEXT = "Error message 'The connection to the online service was lost.' shown"

KEY_SHIFT = 0xFFE1
KEY_TAB = 0xFF09
# Characters typed with the shift key on the server's keyboard map.
SHIFTED = {"@": ord("2"), "#": ord("3")}


class Service:
    """The test service on loopback and its control connection; with record,
    what it sends each connection is written there (onlinesvc's --record)."""

    def __init__(self, record=None):
        self.process = subprocess.Popen(["/usr/bin/python3", SERVICE, "--listen", "127.0.0.1:0", "--lifetime", "600"]
                                        + (["--record", record] if record else []),
                                        stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        start = json.loads(self.process.stdout.readline())
        self.port = start["listen"][0][1]
        self.control = socket.create_connection(("127.0.0.1", start["control"]), timeout=30)
        self.replies = self.control.makefile("r")

    def request(self, **fields):
        self.control.sendall((json.dumps(fields) + "\n").encode())
        reply = json.loads(self.replies.readline())
        if not reply.get("ok"):
            raise RuntimeError("the service refused %r: %r" % (fields, reply))
        return reply

    def journal(self):
        return "\n".join(self.request(op="journal")["lines"])

    def close(self):
        try:
            self.control.close()
        finally:
            stop(self.process)


def type_text(pointer, text, frame):
    """Types text a key at a time, a frame after each (a key pressed right
    after a burst of them may go unseen); capitals with the shift key."""
    for character in text:
        if character in SHIFTED or "A" <= character <= "Z":
            code = pointer.x.XKeysymToKeycode(pointer.dpy, SHIFTED.get(character, ord(character.lower())))
            shift = pointer.x.XKeysymToKeycode(pointer.dpy, KEY_SHIFT)
            for key, down in ((shift, 1), (code, 1), (code, 0), (shift, 0)):
                pointer.xt.XTestFakeKeyEvent(pointer.dpy, key, down, 0)
            pointer.x.XSync(pointer.dpy, 0)
        else:
            pointer.key(ord(character))
        frame()


def files_holding(root, secret):
    """The files below root that hold secret, as UTF-8 or UTF-16 text."""
    held = []
    for folder, _, files in os.walk(root):
        for name in files:
            path = os.path.join(folder, name)
            with open(path, "rb") as written:
                content = written.read()
            if secret.encode() in content or secret.encode("utf-16-le") in content:
                held.append(path)
    return held


def point_texts_at(folder, data, web_port, addresses=None):
    """The run's online texts (launcher/vornholdtext.zadiv of the data
    folder, a folder of its own with links to the rest) with the news address
    on the service's web host, and each further text of addresses (its name:
    a path) too; the program compiles them at start-up."""
    launcher = os.path.join(folder, "launcher")
    source = os.path.join(data, "launcher")
    os.remove(launcher)
    os.makedirs(launcher)
    for name in os.listdir(source):
        if not name.startswith("vornholdtext."):
            os.symlink(os.path.join(source, name), os.path.join(launcher, name))
    with open(os.path.join(source, "vornholdtext.zadiv"), encoding="utf-8") as original:
        lines = original.read().split("\n")
    news = [i for i, line in enumerate(lines) if line.strip().startswith("newsDiaUrl ")]
    if len(news) != 1:
        raise RuntimeError("the online texts have no single news address")
    lines[news[0]] = '\t\tnewsDiaUrl "http://127.0.0.1:%d%s"' % (web_port, NEWS_PATH)
    for name, path in (addresses or {}).items():
        found = [i for i, line in enumerate(lines) if line.strip().startswith(name + " ")]
        if len(found) != 1:
            raise RuntimeError("the online texts have no single %s" % name)
        lines[found[0]] = '\t\t%s "http://127.0.0.1:%d%s"' % (name, web_port, path)
    with open(os.path.join(launcher, "vornholdtext.zadiv"), "w", encoding="utf-8") as texts:
        texts.write("\n".join(lines))


def texts_problems(frame, golden):
    """What of HOME_TEXTS in frame differs from the golden picture."""
    from PIL import Image
    if os.environ.get("TVN_RECORD_GOLDEN") or not os.path.exists(golden):
        return []
    problems = []
    with Image.open(golden) as expected:
        expected = expected.convert("RGB")
        for what, (x, y, w, h) in HOME_TEXTS.items():
            box = (x, y, x + w, y + h)
            problem = compare_pictures(frame.crop(box), expected.crop(box))
            if problem:
                problems.append("%s on the home page against its golden picture: %s" % (what, problem))
    return problems


def window_frame(path, blank=True):
    """The kept frame, with the information list blanked when blank (the
    home page in its place has nothing that varies)."""
    from PIL import Image, ImageDraw
    with Image.open(path) as picture:
        frame = picture.convert("RGB")
    if blank:
        x, y, w, h = INFORMATION_LIST
        ImageDraw.Draw(frame).rectangle((x, y, x + w - 1, y + h - 1), fill=(0, 0, 0))
    return frame


def main():
    setup = window_setup(sys.argv, "player")
    if setup is None:
        return 0
    program, _, out, scratch, folder = setup
    data = sys.argv[2]

    failures = []
    service = Service()
    point_texts_at(folder, data, service.request(op="web_start")["port"])
    service.request(op="web_page", path=NEWS_PATH, text=NEWS)
    server, display = start_xvfb("%dx%dx24" % SCREEN)
    running = pointer = None
    try:
        # The login is answered once the connecting screen was seen.
        service.request(op="account_script", query=2, silent=1)
        running = Program(program, folder, scratch, display,
                          ["-playonline", "-vornholdhost", "127.0.0.1", "-vornholdport", str(service.port)])
        pointer = open_main_menu(running, display)

        def frame():
            return running.frame(pointer)

        def click(widget):
            x, y = at(widget)
            pointer.click(int(round(x)), int(round(y)))
            frame()

        for _ in range(3):
            frame()
        keep(frame(), out, "00_tutorial_question")
        if "TVNVORN_TvNLoginScreenHandler.cpp" not in running.log():
            failures.append("the login screen was not activated")
        click(QUESTION_RIGHT)
        click(EMAIL_INPUT)
        type_text(pointer, EMAIL, frame)
        # Tab takes the focus from the e-mail input to the password input.
        pointer.key(KEY_TAB)
        frame()
        type_text(pointer, PASSWORD, frame)
        rest = at(RESTING_PLACE)
        pointer.move(int(rest[0]), int(rest[1]))
        for _ in range(2):
            frame()
        login = keep(frame(), out, "01_login")
        problem = match_golden(window_frame(login), GOLDEN_LOGIN, "the login screen", login)
        if problem:
            failures.append(problem)

        click(LOGIN_BUTTON)
        end = time.monotonic() + 30.0
        while time.monotonic() < end and "sent 2" not in service.journal():
            frame()
        if "sent 2" not in service.journal():
            raise RuntimeError("the login query did not reach the service")
        pointer.move(int(rest[0]), int(rest[1]))
        frame()
        connecting = keep(frame(), out, "02_connecting")
        problem = match_golden(window_frame(connecting), GOLDEN_CONNECTING, "the connecting screen", connecting)
        if problem:
            failures.append(problem)

        # The launcher asked for the news before; the home page asks again.
        asked = service.journal().count("web request " + NEWS_PATH)
        service.request(op="account_answer", client=1, type=3, status=103, profile=PROFILE)
        end = time.monotonic() + 30.0
        while time.monotonic() < end and "sent 106" not in service.journal():
            frame()
        if "sent 106" not in service.journal():
            raise RuntimeError("the session did not send the online-ready message")
        service.request(op="messaging_send", client=1, messages=[{"number": 106}])
        if not running.wait_log("Showing vornhold GUI's", 30.0):
            failures.append("the session did not show the online screens")
        # The home page asks for the news when it opens; the answer is drawn
        # a frame or two later.
        for _ in range(NEWS_FRAMES):
            if service.journal().count("web request " + NEWS_PATH) > asked:
                break
            frame()
        else:
            failures.append("the home page did not ask the web host for the news")
        for _ in range(3):
            frame()
        home = keep(frame(), out, "03_logged_in")
        log = running.log()
        if "Failed to get news." in log:
            failures.append("the home page could not read the news")
        # The greeting and the news are in the picture.
        home_frame = window_frame(home, blank=False)
        problem = match_golden(home_frame, GOLDEN_MAIN_MENU, "the online main menu", home)
        if problem:
            failures.append(problem)
        failures += texts_problems(home_frame, GOLDEN_MAIN_MENU)
        for line in ("PLVORN_Client::OnLoginResponse: Login OK.", "QVH_ServerToClientStatusMessages::LOGIN_OK"):
            if line not in log:
                failures.append("the log lacks " + repr(line))

        # A killed service ends the session: its error text over the login
        # screen again.
        logins = log.count("TVNVORN_TvNLoginScreenHandler.cpp")
        service.close()
        if not running.wait_log("Masterconnection failed.", 30.0):
            failures.append("the session did not see the service go")
        end = time.monotonic() + 30.0
        while time.monotonic() < end and LOST_TEXT not in running.log():
            frame()
        for _ in range(3):
            frame()
        lost = keep(frame(), out, "04_connection_lost")
        log = running.log()
        if LOST_TEXT not in log:
            failures.append("the lost connection's text was not shown")
        if log.count("TVNVORN_TvNLoginScreenHandler.cpp") <= logins:
            failures.append("the login screen did not come back")
        problem = match_golden(window_frame(lost), GOLDEN_LOST, "the lost connection", lost)
        if problem:
            failures.append(problem)

        status = close_and_check(running, display, failures, out)
        # Nothing the program wrote holds the password.
        for path in files_holding(scratch.root, PASSWORD):
            print("FAIL: the password is in " + path)
            status = 1
        profile = os.path.join(scratch.user_folder(), "Player Profile.txt")
        if not os.path.exists(profile):
            print("FAIL: no Player Profile.txt was written")
            status = 1
        return status
    finally:
        if pointer:
            pointer.close()
        if running:
            leave_or_stop(running, display)
        service.close()
        server.terminate()
        server.wait()


if __name__ == "__main__":
    sys.exit(main())
