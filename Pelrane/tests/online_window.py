"""What the online window checks share: "tvn -playonline" under Xvfb against
the loopback test service (check_window_online_login.Service), the frame,
click and bounded-wait helpers over the X pointer, and the login through the
login screen up to the online screens.

run_online(body) reads the usual arguments (<tvn> <data folder> <scratch
folder> [<output folder>]), skips without Xvfb, starts the service and the
program at the multiplayer menu and calls body(session); what body returns is
the exit status. Everything started is stopped whatever happens.
session.restart() ends the program and starts it again on the same user
folder, up to the multiplayer menu, for a second login.
start_second(session, name) starts another program against the same
service, in an X server of its own (the two windows would lie on each
other in one), up to its multiplayer menu: a session of its own, stopped
with the first.
"""
import os
import re
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "launcher", "tests"))
from check_window import leave_or_stop, start_xvfb  # noqa: E402
from check_window_lan import SCREEN, Program, at, open_main_menu, prepare  # noqa: E402
from check_window_lan_join import stop, window_setup  # noqa: E402
from check_window_online_login import (EMAIL, EMAIL_INPUT, KEY_TAB, LOGIN_BUTTON, PASSWORD,  # noqa: E402
                                       QUESTION_RIGHT, RESTING_PLACE, Service, type_text)
import tvn_process  # noqa: E402
from tvn_process import Scratch  # noqa: E402

# The online checks run up to four programs for minutes: each keeps its
# last captures only.
tvn_process.KEPT_CAPTURES = 64


class OnlineSession:
    """The running program, its pointer and the service of one check; the
    failures found so far; a peer (anything with close()) is closed first."""

    def __init__(self, service, out):
        self.service = service
        self.out = out
        self.failures = []
        self.running = self.pointer = self.peer = self.display = None
        # The program's scratch folders (its user folder, its home).
        self.scratch = None
        # How the program is started: the executable, its data folder and
        # its arguments (run_online's).
        self.command = None
        # The service's number of the connection that logged in last.
        self.client = 0
        # Connections up to this number are another program's.
        self.floor = 0
        # Sessions started beside this one (start_second), and the X servers
        # they run in.
        self.others = []
        # run_online's data and scratch folders.
        self.data = self.root = None

    def frame(self):
        return self.running.frame(self.pointer)

    def click(self, point, button=1):
        self.pointer.move(int(round(point[0])), int(round(point[1])))
        self.frame()
        self.pointer.xt.XTestFakeButtonEvent(self.pointer.dpy, button, 1, 0)
        self.pointer.x.XSync(self.pointer.dpy, 0)
        self.frame()
        self.pointer.xt.XTestFakeButtonEvent(self.pointer.dpy, button, 0, 0)
        self.pointer.x.XSync(self.pointer.dpy, 0)
        self.frame()

    def double_click(self, point):
        """Two clicks a frame apart at point, as a double click's."""
        self.pointer.move(int(point[0]), int(point[1]))
        self.frame()
        for _ in range(2):
            self.pointer.xt.XTestFakeButtonEvent(self.pointer.dpy, 1, 1, 0)
            self.pointer.xt.XTestFakeButtonEvent(self.pointer.dpy, 1, 0, 0)
            self.pointer.x.XSync(self.pointer.dpy, 0)
            self.frame()

    def until(self, done, what, limit=30.0):
        """Frames until done() holds; otherwise what is a failure."""
        end = time.monotonic() + limit
        while time.monotonic() < end:
            if done():
                return True
            self.frame()
        self.failures.append(what)
        return False

    def rest(self):
        """The pointer to an empty place of the window, a few frames."""
        point = at(RESTING_PLACE)
        self.pointer.move(int(point[0]), int(point[1]))
        for _ in range(3):
            self.frame()

    def sent(self, number):
        """The connection of the service that sent message number after the
        last login's connection; 0 when none did yet."""
        for line in self.service.journal().split("\n"):
            found = re.match(r"client (\d+) sent %d( |$)" % number, line)
            if found and int(found.group(1)) > max(self.client, self.floor):
                return int(found.group(1))
        return 0

    def restart(self):
        """The program ended and started again on the same user folder up to
        the multiplayer menu; the log of the run before is kept beside the
        new one ("tvn_vm_debug.txt.before")."""
        self.pointer.close()
        self.pointer = None
        stop(self.running.process)
        os.replace(self.running.log_path, self.running.log_path + ".before")
        self.service.request(op="account_script", query=2, silent=1)
        program, folder, arguments = self.command
        self.running = Program(program, folder, self.scratch, self.display, arguments)
        self.pointer = open_main_menu(self.running, self.display)

    def log_in(self, player, known=(), email=EMAIL, password=PASSWORD, token=None):
        """The tutorial's question answered No (at the first login), the e-mail address and the
        password typed, Login pressed; the service then knows player (and
        whatever the known requests tell it) and answers the login and the
        online-ready message on the connection that asked, with token (the
        service's fields "words", "hash", "algorithm") as the session's
        token when given. A known request may be a function of the login's
        connection number that gives the request."""
        # The service answers this login only as told (another program's
        # login took the script before).
        self.service.request(op="account_script", query=2, silent=1)
        for _ in range(3):
            self.frame()
        # The question comes once for a user folder.
        if not self.client:
            self.click(at(QUESTION_RIGHT))
        self.click(at(EMAIL_INPUT))
        type_text(self.pointer, email, self.frame)
        self.pointer.key(KEY_TAB)
        self.frame()
        type_text(self.pointer, password, self.frame)
        self.click(at(LOGIN_BUTTON))
        if not self.until(lambda: self.sent(2), "the login query did not reach the service"):
            raise RuntimeError(self.failures[-1])
        client = self.sent(2)
        self.service.request(op="social_login", client=client, id=player["id"], name=player["name"])
        for request in known:
            self.service.request(**(request(client) if callable(request) else request))
        answer = dict(op="account_answer", client=client, type=3, status=103, profile=player)
        if token:
            answer["token"] = token
        self.service.request(**answer)
        if not self.until(lambda: self.sent(106) == client, "the session did not send the online-ready message"):
            raise RuntimeError(self.failures[-1])
        self.service.request(op="messaging_send", client=client, messages=[{"number": 106}])
        self.client = client
        if not self.running.wait_log("Showing vornhold GUI's", 30.0):
            self.failures.append("the session did not show the online screens")


def start_second(session, name, arguments=(), before_start=None):
    """Another program at its multiplayer menu, logged in to nothing yet, as
    session's is at the start: its scratch and data folders under the check's
    own (name), its pictures in the first's picture folder's name.
    before_start(data folder, scratch), when given, runs before the program
    starts."""
    root = os.path.join(session.root, name)
    scratch = Scratch(os.path.join(root, "player"))
    folder = prepare(session.data, os.path.join(root, "data"), scratch, os.path.join(session.out, name))
    if before_start:
        before_start(folder, scratch)
    second = OnlineSession(session.service, os.path.join(session.out, name))
    second.scratch, second.data, second.root = scratch, session.data, root
    server, second.display = start_xvfb("%dx%dx24" % SCREEN)
    session.others.append((second, server))
    program = session.command[0]
    second.command = (program, folder, ["-multi", "-playonline", "-vornholdhost", "127.0.0.1", "-vornholdport",
                                        str(session.service.port)] + list(arguments))
    second.running = Program(program, folder, scratch, second.display, second.command[2])
    second.pointer = open_main_menu(second.running, second.display)
    return second


def report_failures(session, status, journal=None, who="player", name_of=lambda other: "host", tail=4000):
    """Prints each failure the session noted; when status is not 0, also
    journal(the service's journal) when given, the end of the session's log
    (who it is) and of every other program's (name_of it). status."""
    for failure in session.failures:
        print("FAIL: " + failure)
    if status:
        if journal:
            print("--- journal ---\n" + journal(session.service.journal()))
        print("--- %s's log (end) ---\n" % who + session.running.log()[-tail:])
        for other, _ in session.others:
            print("--- %s's log (end) ---\n" % name_of(other) + other.running.log()[-tail:])
    return status


def run_online(body, arguments=None):
    """arguments(service), when given: the program's further arguments, once
    the service runs."""
    setup = window_setup(sys.argv, "player")
    if setup is None:
        return 0
    program, scratch_root, out, scratch, folder = setup
    data = sys.argv[2]

    session = OnlineSession(Service(), out)
    session.scratch, session.data, session.root = scratch, data, scratch_root
    server, session.display = start_xvfb("%dx%dx24" % SCREEN)
    try:
        session.service.request(op="account_script", query=2, silent=1)
        session.command = (program, folder, ["-playonline", "-vornholdhost", "127.0.0.1", "-vornholdport",
                                             str(session.service.port)]
                           + (list(arguments(session.service)) if arguments else []))
        session.running = Program(program, folder, scratch, session.display, session.command[2])
        session.pointer = open_main_menu(session.running, session.display)
        return body(session)
    finally:
        for other, other_server in session.others:
            if other.pointer:
                other.pointer.close()
            if other.running:
                leave_or_stop(other.running, other.display)
            other_server.terminate()
            other_server.wait()
        if session.peer:
            session.peer.close()
        if session.pointer:
            session.pointer.close()
        if session.running:
            leave_or_stop(session.running, session.display)
        session.service.close()
        server.terminate()
        server.wait()
