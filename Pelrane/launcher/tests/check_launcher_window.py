#!/usr/bin/env python3
"""The launcher program under Xvfb against a local HTTP server.

- headless ("-headless", or no display): no window, the log says so, the
  game starts (checked without Xvfb too);
- with the server up: the window shows the background, the news text and the
  logo once downloaded (compared with the golden "launcher_window.png"); a
  click on Support asks to open its address (a recording "xdg-open" first on
  PATH); a click on the close control ends the program quietly (status 0,
  no line, nothing on standard error);
- Enter starts the game (status 0, "Launcher: the game starts");
- with the server down and the host unknown: the news box keeps the offline
  text and the logo banner stays hidden (golden "launcher_offline.png").

Input is injected through the XTest extension, pictures read back with
ImageMagick's import. The window's checks are skipped (with a note) without
Xvfb or import.
With --record the window pictures are written as the new goldens.

usage: check_launcher_window.py [--record] <tvn_launcher> <fixtures> <source> <scratch> <golden folder>
"""
import ctypes
import ctypes.util
import io
import os
import shutil
import socket
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests"))
from check_window import start_xvfb  # noqa: E402

WIDTH, HEIGHT = 738, 544
SCREEN = (800, 600)
TOLERANCE = 2
PICTURES = ["background.tga", "big_normal.tga", "big_focused.tga", "small_normal.tga", "small_focused.tga",
            "small_disabled.tga", "close_normal.tga", "close_focused.tga"]


def free_port():
    probe = socket.socket()
    probe.bind(("127.0.0.1", 0))
    port = probe.getsockname()[1]
    probe.close()
    return port


def wait_for(condition, limit=30.0):
    end = time.monotonic() + limit
    while time.monotonic() < end:
        if condition():
            return True
        time.sleep(0.05)
    return False


def make_folder(root, name, source, fixtures, server, web_host):
    folder = os.path.join(root, name)
    os.makedirs(os.path.join(folder, "types"))
    for picture in PICTURES:
        shutil.copy(os.path.join(fixtures, picture), folder)
    # The launcher's types and the online texts' they include.
    for types in ("launcher.zadiv", "onlinetext.zadiv"):
        shutil.copy(os.path.join(source, "data", "types", types), os.path.join(folder, "types"))
    with open(os.path.join(folder, "types", "launchergame.zadiv"), "w") as out:
        out.write("INCLUDE types/launcher.zadiv\nCLASS LauncherGameData\n{\n"
                  "\tLauncherData myLauncherData\n\tVornholdInfo myVornholdInfo\n}\n")
    members = {
        "myBackground": "background.tga", "myButtonSmall_Normal": "small_normal.tga",
        "myButtonSmall_Focused": "small_focused.tga", "myButtonSmall_Disabled": "small_disabled.tga",
        "myButtonBig_Normal": "big_normal.tga", "myButtonBig_Focused": "big_focused.tga",
        "myCloseButton_Normal": "close_normal.tga", "myCloseButton_Focused": "close_focused.tga",
        "myNewsHeader": '"Vornhold News"', "myNewsOffline": '"The news could not be reached."',
        "myDownloadingNews": '"Downloading the news..."', "myStartGame": '"Start Game"',
        "mySupport": '"Support"', "myVisitForums": '"Visit Forums"',
        "myForumLink": '"https://forum.example.org/%s/?sa=%d"',
        "mySupportLink": '"http://support.example.org/help_%s.html"',
        "myBannerLink": '"https://www.example.org/banner/%s"',
    }
    with open(os.path.join(folder, "directory.zadiv"), "w") as out:
        out.write("INCLUDE types/launchergame.zadiv\nLauncherGameData TvnData\n{\n\tmyLauncherData\n\t{\n")
        out.write("".join("\t\t%s %s\n" % item for item in members.items()))
        out.write('\t}\n\tmyVornholdInfo\n\t{\n\t\tmyLanguageCode "en"\n'
                  "\t\tmyVornholdTextFile vornholdtext.ice\n\t}\n}\n")
    with open(os.path.join(folder, "vornholdtext.zadiv"), "w") as out:
        out.write('INCLUDE types/launcher.zadiv\nVornholdText myVornholdText\n{\n\tmyConnect\n\t{\n'
                  '\t\twebHost "%s"\n\t\tbuttonImageURL "%s/logo.tga"\n\t\tnewsDiaUrl "%s/news.txt"\n\t}\n}\n'
                  % (web_host, server, server))
    return folder


class Input:
    """The pointer and the keyboard through XTest."""

    def __init__(self, display):
        self.x = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11") or "libX11.so.6")
        self.xt = ctypes.cdll.LoadLibrary(ctypes.util.find_library("Xtst") or "libXtst.so.6")
        self.x.XOpenDisplay.restype = ctypes.c_void_p
        self.x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x.XFlush.argtypes = [ctypes.c_void_p]
        self.x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.x.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.x.XKeysymToKeycode.restype = ctypes.c_ubyte
        self.x.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.xt.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int,
                                                 ctypes.c_ulong]
        self.xt.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.xt.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.dpy = self.x.XOpenDisplay(display.encode())

    def move(self, x, y):
        self.xt.XTestFakeMotionEvent(self.dpy, -1, x, y, 0)
        self.x.XSync(self.dpy, 0)

    def click(self, x, y):
        self.move(x, y)
        time.sleep(0.1)
        self.xt.XTestFakeButtonEvent(self.dpy, 1, 1, 0)
        self.x.XSync(self.dpy, 0)
        time.sleep(0.05)
        self.xt.XTestFakeButtonEvent(self.dpy, 1, 0, 0)
        self.x.XSync(self.dpy, 0)

    def key(self, keysym):
        code = self.x.XKeysymToKeycode(self.dpy, keysym)
        self.xt.XTestFakeKeyEvent(self.dpy, code, 1, 0)
        self.xt.XTestFakeKeyEvent(self.dpy, code, 0, 0)
        self.x.XSync(self.dpy, 0)

    def close(self):
        self.x.XCloseDisplay(self.dpy)


def window_picture(display):
    """The window's rectangle of the screen (the window is centred)."""
    from PIL import Image
    png = subprocess.run(["import", "-display", display, "-window", "root", "png:-"], stdout=subprocess.PIPE,
                         timeout=60).stdout
    screen = Image.open(io.BytesIO(png)).convert("RGB")
    left, top = (SCREEN[0] - WIDTH) // 2, (SCREEN[1] - HEIGHT) // 2
    return screen.crop((left, top, left + WIDTH, top + HEIGHT))


def pixels_off(picture, golden):
    import numpy
    a = numpy.asarray(picture, dtype=numpy.int16)
    b = numpy.asarray(golden.convert("RGB"), dtype=numpy.int16)
    if a.shape != b.shape:
        return a.size
    return int((numpy.abs(a - b) > TOLERANCE).any(axis=2).sum())


def matches_golden(display, golden_path, record):
    """Waits until the window shows the golden picture (the downloads take
    their time); with record, writes the picture a few seconds on."""
    from PIL import Image
    if record:
        time.sleep(3)
        window_picture(display).save(golden_path)
        return True
    golden = Image.open(golden_path)
    limit = WIDTH * HEIGHT // 1000
    last = [None]

    def check():
        last[0] = pixels_off(window_picture(display), golden)
        return last[0] <= limit
    if wait_for(check, 30.0):
        return True
    print("%s: %s pixels off" % (os.path.basename(golden_path), last[0]))
    return False


class Launcher:
    def __init__(self, program, folder, env, arguments=()):
        self.process = subprocess.Popen([program] + list(arguments), cwd=folder, env=env, stdout=subprocess.PIPE,
                                        stderr=subprocess.PIPE)
        self.stdout = b""

    def wait_line(self, text, limit=30.0):
        end = time.monotonic() + limit
        while time.monotonic() < end:
            line = self.process.stdout.readline()
            if not line:
                return False
            self.stdout += line
            if text.encode() in line:
                return True
        return False

    def finish(self, limit=30.0):
        rest, errors = self.process.communicate(timeout=limit)
        self.stdout += rest
        return self.process.returncode, self.stdout.decode(), errors.decode()


def main():
    arguments = sys.argv[1:]
    record = arguments[:1] == ["--record"]
    if record:
        arguments = arguments[1:]
    program, fixtures, source, scratch, goldens = arguments
    shutil.rmtree(scratch, ignore_errors=True)
    os.makedirs(scratch)
    failures = []
    base_env = dict(os.environ, HOME=os.path.join(scratch, "home"))
    base_env.pop("WAYLAND_DISPLAY", None)

    # Headless: "-headless", or no display at all.
    headless = make_folder(scratch, "headless", source, fixtures, "http://127.0.0.1:1", "")
    no_display = dict(base_env)
    no_display.pop("DISPLAY", None)
    for arguments, env in ((["-headless"], dict(base_env, DISPLAY=":1")), ([], no_display)):
        status, out, errors = Launcher(program, headless, env, arguments).finish()
        if status != 0 or "Launcher skipped: no display" not in out or "Launcher: the game starts" not in out:
            failures.append("headless %r: status %d\n%s%s" % (arguments, status, out, errors))
    if not shutil.which("Xvfb") or not shutil.which("import"):
        print("the window skipped: Xvfb or ImageMagick's import is missing")
        for failure in failures:
            print("FAILED: " + failure)
        return 1 if failures else 0

    port = free_port()
    web = subprocess.Popen([sys.executable, "-m", "http.server", str(port), "--bind", "127.0.0.1", "--directory",
                            os.path.join(fixtures, "www")], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    server = "http://127.0.0.1:%d" % port
    closed = "http://127.0.0.1:%d" % free_port()
    bin_folder = os.path.join(scratch, "bin")
    os.makedirs(bin_folder)
    opened = os.path.join(scratch, "opened.txt")
    with open(os.path.join(bin_folder, "xdg-open"), "w") as out:
        out.write("#!/bin/sh\nprintf '%%s\\n' \"$*\" >> '%s'\n" % opened)
    os.chmod(os.path.join(bin_folder, "xdg-open"), 0o755)
    home = os.path.join(scratch, "home")
    env = dict(os.environ, HOME=home, XDG_DOCUMENTS_DIR=os.path.join(home, "Documents"),
               XDG_CONFIG_HOME=os.path.join(home, ".config"), PATH=bin_folder + os.pathsep + os.environ["PATH"])
    env.pop("WAYLAND_DISPLAY", None)
    up = make_folder(scratch, "up", source, fixtures, server, "127.0.0.1")
    down = make_folder(scratch, "down", source, fixtures, closed, "")
    xvfb, display = start_xvfb()
    try:
        def serving():
            try:
                socket.create_connection(("127.0.0.1", port)).close()
                return True
            except OSError:
                return False
        if not wait_for(serving):
            failures.append("the local HTTP server did not start")

        window_env = dict(env, DISPLAY=display)
        left, top = (SCREEN[0] - WIDTH) // 2, (SCREEN[1] - HEIGHT) // 2
        launcher = Launcher(program, up, window_env)
        if not launcher.wait_line("Launcher shown"):
            failures.append("the window was not shown: " + launcher.stdout.decode())
        elif not matches_golden(display, os.path.join(goldens, "launcher_window.png"), record):
            failures.append("the window does not show its golden picture")
        pointer = Input(display)
        # Support (371,88 / 113x21 dialog units) and the close control
        # (470,8 / 13x13), at their centres in pixels.
        pointer.click(left + (371 + 56) * 3 // 2, top + (88 + 10) * 13 // 8)
        if not wait_for(lambda: os.path.exists(opened), 10.0):
            failures.append("Support opened nothing")
        elif open(opened).read() != "http://support.example.org/help_en.html\n":
            failures.append("Support opened %r" % open(opened).read())
        pointer.click(left + (470 + 6) * 3 // 2, top + (8 + 6) * 13 // 8)
        status, out, errors = launcher.finish()
        if status != 0 or "the game starts" in out or errors:
            failures.append("the close control: status %d\n%s%s" % (status, out, errors))

        launcher = Launcher(program, up, window_env)
        if launcher.wait_line("Launcher shown"):
            pointer.move(left + 200, top + 200)
            pointer.key(0xFF0D)  # Return
        status, out, errors = launcher.finish()
        if status != 0 or "Launcher: the game starts" not in out:
            failures.append("Enter: status %d\n%s%s" % (status, out, errors))

        launcher = Launcher(program, down, window_env)
        if not launcher.wait_line("Launcher shown"):
            failures.append("the window was not shown with the server down")
        elif not matches_golden(display, os.path.join(goldens, "launcher_offline.png"), record):
            failures.append("with the server down the window does not show its golden picture")
        pointer.click(left + (470 + 6) * 3 // 2, top + (8 + 6) * 13 // 8)
        status, out, errors = launcher.finish()
        if status != 0:
            failures.append("server down, close control: status %d\n%s%s" % (status, out, errors))
        pointer.close()
    finally:
        xvfb.terminate()
        xvfb.wait()
        web.terminate()
        web.wait()
    for failure in failures:
        print("FAILED: " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
