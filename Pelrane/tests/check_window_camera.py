#!/usr/bin/env python3
"""The strategy camera of a harbor match in the program's window, driven
through the X server only (XTest under Xvfb): the program (not headless)
plays a custom match of the harbor (one bot a side, the local player
watching) at a fixed step, past the loading screen at once
("noclicktocontinue": its slides run on the real clock, which would end
them in the middle of a step), and the camera is moved

- by its keys: W (CONTROL_FORWARD of the demo's default bindings,
  data/ui/default_settings.zadiv) held for some frames;
- by the screen edge: the pointer on the window's left edge turns it;
- by a click on the minimap (bottom left, data/gui/ingameslim.zadiv), and
  by a second one whose press and release both come before the next frame:
  the cursor reads the press in one frame (the camera jumps) and the
  release in the next;
- by a short right click with mouse-look held (the middle button), its
  press and release again before one frame: the cursor reads the right
  button held in that frame and released in the next, and the camera flies
  to the point under the pointer.

Before and after each, the program's own lossless capture of its frame
(GRAB_SCREENSHOT, bound to PRTSCR: a BMP in the user's "Screenshots"
folder, kept as PNG) and the X root window (which shows the system
pointer) are written to the output folder. Every wait is for a frame: a
capture asked for with the screenshot key is the program's answer in its
next frame, so the test holds a key "for N frames" by asking for N
captures; nothing waits on the clock but the bound of each wait.

The camera moved when most of the world view differs between the frames
before and after, each taken with the view at rest: two frames in a row
that differ far less (the units move, the camera does not). After its
input ends the camera glides on by the real clock (its position and turn
follow their targets), and the match's first frames settle its start, so
a fixed count of frames after the input is not rest: under load, or after
a screen grab that held the program, it can catch the last of a glide.
Before and after each input the check therefore takes frames until two in
a row are at rest, at most SETTLE_LIMIT of them; a view that does not
come to rest fails. The minimap click also logs where it sent the camera,
inside the map.

usage: check_window_camera.py <tvn> <data folder> <scratch folder> [<output folder>]
Skipped (exit 0 with a note) without Xvfb or ImageMagick's import.
"""
import os
import re
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "launcher", "tests"))
from check_window import start_xvfb  # noqa: E402
from tvn_process import Scratch, capture_frame, make_data  # noqa: E402

SCREEN = (800, 600)
WIDTH, HEIGHT = 640, 480
# The window is centred on the screen.
LEFT, TOP = (SCREEN[0] - WIDTH) // 2, (SCREEN[1] - HEIGHT) // 2
# The minimap widget in the GUI's authoring units (1024 x 768).
MINIMAP = (4, 572, 192, 192)
# X keysyms.
KEY_W, KEY_PRINT, KEY_RETURN = 0x77, 0xFF61, 0xFF0D
# Frames a key or the edge is held, and the most frames the view is given
# to come to rest (a glide at 30 frames a second ends within about 40).
HOLD_FRAMES = 60
SETTLE_LIMIT = 150
# A frame waits for its capture at most this long (the bound of a wait).
FRAME_LIMIT = 30.0
# The share of the world view's pixels that must change when the camera
# moves, and the most that two frames in a row at rest may differ by.
MOVED_SHARE = 0.10
STILL_SHARE = 0.02


class Program:
    """The running program, its user folder and its captures."""

    def __init__(self, program, folder, scratch, display):
        self.scratch = scratch
        self.log_path = os.path.join(scratch.user_folder(), "Debug", "tvn_vm_debug.txt")
        self.shots = os.path.join(scratch.user_folder(), "Screenshots")
        self.display = display
        self.output_path = os.path.join(scratch.root, "output.txt")
        with open(self.output_path, "wb") as output:
            self.process = subprocess.Popen(
                [os.path.abspath(program), "-keepworkdir", "-debug", "-nointro", "-console", "-map", "harbor", "-bots", "1",
                 "-noclicktocontinue"],
                cwd=folder, env=scratch.env(display), stdout=output, stderr=subprocess.STDOUT)

    def log(self):
        if not os.path.exists(self.log_path):
            return ""
        with open(self.log_path, "rb") as log_file:
            return log_file.read().decode("latin-1")

    def wait_log(self, text, limit):
        """Waits until the log holds text (or the program ends)."""
        end = time.monotonic() + limit
        while time.monotonic() < end and self.process.poll() is None:
            if text in self.log():
                return True
            time.sleep(0.05)
        return text in self.log()

    def frame(self, pointer):
        """One frame: asks for a capture and waits for it (the folder's next
        file); its path. A capture that does not come ends the check."""
        return capture_frame(self.shots, lambda: pointer.key(KEY_PRINT), lambda: self.process.poll() is None,
                             FRAME_LIMIT)


def world_view(path):
    """The frame's pixels above the bottom bar and right of the minimap,
    below the top plates: the 3D view alone."""
    import numpy
    from PIL import Image
    with Image.open(path) as picture:
        pixels = numpy.asarray(picture.convert("RGB"), dtype=numpy.int16)
    return pixels[int(HEIGHT * 0.35):int(HEIGHT * 0.70), int(WIDTH * 0.25):]


def changed_share(first, second):
    import numpy
    a, b = world_view(first), world_view(second)
    return float((numpy.abs(a - b) > 4).any(axis=2).mean())


def settle(running, pointer):
    """Frames until two in a row differ on at most STILL_SHARE of the view,
    at most SETTLE_LIMIT of them: the last frame, the share between the
    last two, and the frames taken."""
    last = running.frame(pointer)
    share = 1.0
    for count in range(1, SETTLE_LIMIT + 1):
        frame = running.frame(pointer)
        share = changed_share(last, frame)
        last = frame
        if share <= STILL_SHARE:
            return last, share, count + 1
    return last, share, SETTLE_LIMIT + 1


def keep(path, out, name, display=None):
    """Keeps a capture (or the root window when display is given) as PNG."""
    from PIL import Image
    target = os.path.join(out, name + ".png")
    if display:
        subprocess.run(["import", "-display", display, "-window", "root", target], timeout=60, check=False)
    else:
        with Image.open(path) as picture:
            picture.convert("RGB").save(target)
    return target


def main():
    program, data, scratch_root = sys.argv[1:4]
    out = sys.argv[4] if len(sys.argv) > 4 else os.path.join(scratch_root, "pictures")
    if not shutil.which("Xvfb") or not shutil.which("import"):
        print("skipped: Xvfb or ImageMagick's import is missing")
        return 0
    import check_launcher_window as launcher  # noqa: E402
    scratch = Scratch(scratch_root)
    folder = make_data(data, os.path.join(scratch.root, "data"))
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(out)
    os.makedirs(scratch.user_folder())
    with open(os.path.join(scratch.user_folder(), "Game Options - Divizizar.txt"), "wb") as options:
        options.write(b"myGraphicsCardId 0:65541\r\nmyWidth %d\r\nmyHeight %d\r\nmyFullscreenFlag 0\r\n" % (WIDTH, HEIGHT))
    with open(os.path.join(scratch.user_folder(), "tvnautoexec.txt"), "w") as console:
        console.write("Time.FixedStep 30\n")

    failures = []
    written = []
    server, display = start_xvfb()
    running = None
    try:
        running = Program(program, folder, scratch, display)
        if not running.wait_log("Launcher shown", 60.0):
            raise RuntimeError("the launcher was not shown")
        pointer = launcher.Input(display)
        pointer.move(LEFT + WIDTH // 2, TOP + HEIGHT // 2)
        pointer.key(KEY_RETURN)
        if not running.wait_log("The minimap shows", 300.0):
            raise RuntimeError("the match did not start in the window")

        def step(name, hold, release):
            """Lets the view come to rest and captures it, holds the input
            for HOLD_FRAMES frames, releases it and lets the view come to
            rest again; the share of the view that changed between the two
            rests."""
            before, resting, waited = settle(running, pointer)
            if resting > STILL_SHARE:
                failures.append("%s: the view did not come to rest before the input: after %d frames two in a row "
                                "still differ on %.0f %% of it" % (name, waited, resting * 100))
            written.append(keep(before, out, name + "_before"))
            written.append(keep(None, out, name + "_before_screen", display))
            hold()
            for _ in range(HOLD_FRAMES):
                running.frame(pointer)
            written.append(keep(None, out, name + "_during_screen", display))
            release()
            after, stopped, glided = settle(running, pointer)
            written.append(keep(after, out, name + "_after"))
            written.append(keep(None, out, name + "_after_screen", display))
            moved = changed_share(before, after)
            print("%s: %.0f %% of the view changed (at rest %.0f %% between two frames after %d frames before, "
                  "%.0f %% after %d frames after)" % (name, moved * 100, resting * 100, waited, stopped * 100, glided))
            if stopped > STILL_SHARE:
                failures.append("%s: the view did not come to rest after the input: after %d frames two in a row "
                                "still differ on %.0f %% of it" % (name, glided, stopped * 100))
            if moved < MOVED_SHARE:
                failures.append("%s: the camera did not move (%.0f %% of the view changed)" % (name, moved * 100))

        code = pointer.x.XKeysymToKeycode(pointer.dpy, KEY_W)

        def press_w():
            pointer.xt.XTestFakeKeyEvent(pointer.dpy, code, 1, 0)
            pointer.x.XSync(pointer.dpy, 0)

        def release_w():
            pointer.xt.XTestFakeKeyEvent(pointer.dpy, code, 0, 0)
            pointer.x.XSync(pointer.dpy, 0)
        step("keys", press_w, release_w)

        step("edge", lambda: pointer.move(LEFT, TOP + HEIGHT // 2),
             lambda: pointer.move(LEFT + WIDTH // 2, TOP + HEIGHT // 2))

        # A click on the minimap's upper right quarter.
        x = LEFT + int((MINIMAP[0] + MINIMAP[2] * 0.8) / 1024.0 * WIDTH)
        y = TOP + int((MINIMAP[1] + MINIMAP[3] * 0.2) / 768.0 * HEIGHT)

        def click():
            pointer.move(x, y)
            running.frame(pointer)
            pointer.xt.XTestFakeButtonEvent(pointer.dpy, 1, 1, 0)
            pointer.x.XSync(pointer.dpy, 0)
            running.frame(pointer)
            pointer.xt.XTestFakeButtonEvent(pointer.dpy, 1, 0, 0)
            pointer.x.XSync(pointer.dpy, 0)
        step("minimap", click, lambda: pointer.move(LEFT + WIDTH // 2, TOP + HEIGHT // 2))
        moves = re.findall(r"The minimap moved the camera to \(([-0-9.]+), ([-0-9.]+)\)", running.log())
        if len(moves) != 1:
            failures.append("the minimap click moved the camera %d times, expected once" % len(moves))

        # A click on the minimap's lower left quarter whose press and release
        # both reach the program before its next frame.
        x_second = LEFT + int((MINIMAP[0] + MINIMAP[2] * 0.2) / 1024.0 * WIDTH)
        y_second = TOP + int((MINIMAP[1] + MINIMAP[3] * 0.8) / 768.0 * HEIGHT)

        def click_in_one_frame(button, x_at, y_at):
            pointer.move(x_at, y_at)
            running.frame(pointer)
            pointer.xt.XTestFakeButtonEvent(pointer.dpy, button, 1, 0)
            pointer.xt.XTestFakeButtonEvent(pointer.dpy, button, 0, 0)
            pointer.x.XSync(pointer.dpy, 0)
        step("minimap_one_frame", lambda: click_in_one_frame(1, x_second, y_second),
             lambda: pointer.move(LEFT + WIDTH // 2, TOP + HEIGHT // 2))
        moves = re.findall(r"The minimap moved the camera to \(([-0-9.]+), ([-0-9.]+)\)", running.log())
        if len(moves) != 2:
            failures.append("the minimap click within one frame moved the camera %d times in all, expected twice"
                            % len(moves))

        # Mouse-look (the middle button held), then a right click within one
        # frame over the view's right part: held in one frame, released in
        # the next, a short click: the camera flies to the point.
        def right_click_with_mouse_look():
            pointer.move(LEFT + int(WIDTH * 0.85), TOP + int(HEIGHT * 0.45))
            running.frame(pointer)
            pointer.xt.XTestFakeButtonEvent(pointer.dpy, 2, 1, 0)
            pointer.x.XSync(pointer.dpy, 0)
            running.frame(pointer)
            running.frame(pointer)
            pointer.xt.XTestFakeButtonEvent(pointer.dpy, 3, 1, 0)
            pointer.xt.XTestFakeButtonEvent(pointer.dpy, 3, 0, 0)
            pointer.x.XSync(pointer.dpy, 0)

        def release_mouse_look():
            pointer.xt.XTestFakeButtonEvent(pointer.dpy, 2, 0, 0)
            pointer.x.XSync(pointer.dpy, 0)
            pointer.move(LEFT + WIDTH // 2, TOP + HEIGHT // 2)
        step("right_click_one_frame", right_click_with_mouse_look, release_mouse_look)
        pointer.close()
    except RuntimeError as error:
        failures.append(str(error))
    finally:
        if running:
            running.process.terminate()
            try:
                running.process.wait(timeout=120)
            except subprocess.TimeoutExpired:
                running.process.kill()
                running.process.wait(timeout=60)
        server.terminate()
        server.wait(timeout=30)
    log = running.log() if running else ""
    if "Missing default key mapping" in log:
        failures.append("the log names an action without a default binding")
    for path in written:
        print("wrote " + path)
    for failure in failures:
        print("FAILED: " + failure)
    if failures:
        print("the log: " + (running.log_path if running else "none"))
        return 1
    print("the camera moved by its key, by the screen edge, by minimap clicks and by a short right click with "
          "mouse-look, the last two pressed and released within one frame")
    return 0


if __name__ == "__main__":
    sys.exit(main())
