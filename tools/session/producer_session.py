#!/usr/bin/env python3
"""The producer's session: a match's replay in the producer's control room,
in the program's window, driven through the X server only (XTest), as a
producer of a broadcast works.

tvn starts with the producer's switch on a replay ("-producer -replay"),
at 1280 x 720 in a window on an Xvfb server of two monitors (its own, or
--display): the program's window on the first, the broadcast picture's
window ("Torvane 2nd screen") moved beside it, as a person puts it on the
second monitor. Its user's console file sets the recordings' sizes and
starts the cinematic camera's frame recording ("VideoRecordingStart",
MPEG-4 with "VideoRecordChooseCompressor", 15 frames a second) of every
frame the program draws. Then, each step by the producer's buttons (the
33-button bar along the bottom) and the mouse:

1. the record button starts the producer's recording of the broadcast
   picture with its sound ("Videos/Video0001.avi" of the documents);
2. a command point's picture in the camera array (shown from the start)
   clicked moves the broadcast camera there;
3. the mirror view's button (the camera array hidden);
4. a unit followed: the replay played on (fast forward) until the world
   icons over the men show in the picture; a click on the icon of a man
   who walks picks his squad, and the button "Stick camera on selected
   unit" (lit while it follows) sticks the broadcast camera to him: two
   captures some frames apart, the button lit, show the ground sliding
   under him as the camera goes with him; the same button lets him go;
5. the camera array's button shows it again;
6. the statistics on the local screen and on the broadcast (their buttons),
   the domination bar and the miniature strategic map left on;
7. the statistics hidden, the drawing on the broadcast, the pencil, and a
   stroke drawn on the canvas;
8. the replay played on for some seconds, the second screen fed each frame;
9. the record button again ends the recording, and the window's close ends
   the program (which finishes the frame recording).

Every step writes the program's own capture of its frame (GRAB_SCREENSHOT)
and the X screen with both windows into the output folder, and names them.
Last, ffprobe prints the recordings' streams, frame counts and durations.
Frames are waited for by the program's captures; nothing waits on the clock
but the bound of each wait.

usage: producer_session.py <tvn> <data folder> <replay> <scratch folder> <output folder> [--display :N]
Skipped (exit 0 with a note) without Xvfb.
"""
import argparse
import ctypes
import ctypes.util
import os
import shutil
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
TESTS = os.path.join(HERE, "..", "..", "Pelrane", "tests")
sys.path.insert(0, TESTS)
from check_window import send_close_request, start_xvfb  # noqa: E402
from check_window_orders import Pointer  # noqa: E402
from tvn_process import Scratch, capture_frame, make_data, stop_process  # noqa: E402

WIDTH, HEIGHT = 1280, 720
KEY_PRINT, KEY_RETURN = 0xFF61, 0xFF0D
MAIN_TITLE, SECOND_TITLE = "Torvane - Pressvane", "Torvane 2nd screen"
# The producer's recording and the frame recording: their sizes and rates.
CONSOLE = ("Time.FixedStep 30\nProducer.VideoWidth 640\nProducer.VideoHeight 368\nProducer.VideoFrameRate 15\n"
           "VideoRecordingFps 15\nVideoRecordChooseCompressor 1\nVideoRecordingStart %s\n")
# The button bar: 33 buttons of 24 pixels from x 244 along the bottom at
# 1280 x 720 (tvn/pl_player/producer/TVNP_ProducerButtonBar.cpp).
BAR_LEFT, BAR_BUTTON, BAR_Y = 244, 24, 708
CAMERA_ARRAY, MIRROR_VIEW, FOLLOW_UNIT = 0, 1, 4
BROADCAST_DRAWING, PENCIL_RED, LOCAL_STATS, BROADCAST_STATS = 8, 10, 16, 17
NORMAL_SPEED, FAST_FORWARD, RECORD = 24, 25, 32
# The camera array's first row: 4 x 4 cells over the screen; the second
# cell shows the first command point.
COMMAND_POINT_CELL = (WIDTH * 3 // 8, HEIGHT // 8)
# The world icons over the men in the mirror view: the blue of their
# squares, the cells their pixels are gathered in, the least pixels an icon
# has, and the most icons tried; the part of the picture they are looked for
# in (below the domination bar, above the bar and the replay's controls).
ICON_COLOUR = (47, 75, 140)
ICON_CELL = 40
ICON_PIXELS = 12
MAX_CLICKS = 6
WORLD_TOP, WORLD_BOTTOM = 40, 590
# How long the replay is played on (fast forward) at most for men to show,
# in rounds of frames; the frames between the two pictures that tell the
# men who walk; the frames the camera is given to reach a followed man, and
# between the two captures that show it going with him (at fast forward),
# at most FOLLOW_TRIES times; the least the ground must slide (pixels) under
# the followed man while the follow button stays lit (a camera that
# follows no one stands still over the replay).
SEARCH_ROUNDS, SEARCH_FRAMES = 10, 30
WALK_FRAMES = 6
FOLLOW_FRAMES = 20
FOLLOW_GAP = 24
FOLLOW_TRIES = 3
GROUND_SHIFT = 4
# The picture's part the slide is measured in (rows, columns): the ground
# along the bottom of the world view.
GROUND_BAND = (slice(450, 590), slice(220, WIDTH))
# The follow button's on look: orange (red well above blue) over its cell.
FOLLOW_LIT_PIXELS = 100
# A frame waits for its capture at most this long; the replay's loading.
FRAME_LIMIT = 60.0
LOAD_LIMIT = 300.0
PLAY_FRAMES = 90


def button(index):
    return (BAR_LEFT + BAR_BUTTON * index + BAR_BUTTON // 2, BAR_Y)


def start_screens():
    """An Xvfb server of two screens, each a monitor to SDL (its
    displays); the first twice as wide, so that the broadcast's window can
    stand beside the program's. The server and its display."""
    return start_xvfb("%dx%dx24" % (2 * WIDTH, HEIGHT), "%dx%dx24" % (WIDTH, HEIGHT))


class X:
    """The few libX11 calls the session makes as a window manager would:
    a top-level window found by its title, moved, and given the focus."""

    def __init__(self, display):
        x = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11") or "libX11.so.6")
        x.XOpenDisplay.restype = ctypes.c_void_p
        x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x.XDefaultRootWindow.restype = ctypes.c_ulong
        x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                                 ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                                 ctypes.POINTER(ctypes.c_uint)]
        x.XFetchName.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_char_p)]
        x.XMoveWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int]
        x.XSetInputFocus.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_ulong]
        x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        x.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.x = x
        self.dpy = x.XOpenDisplay(display.encode())

    def window(self, title):
        x = self.x
        root, parent = ctypes.c_ulong(), ctypes.c_ulong()
        children, count = ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
        x.XQueryTree(self.dpy, x.XDefaultRootWindow(self.dpy), ctypes.byref(root), ctypes.byref(parent),
                     ctypes.byref(children), ctypes.byref(count))
        for i in range(count.value):
            name = ctypes.c_char_p()
            if x.XFetchName(self.dpy, children[i], ctypes.byref(name)) and name.value == title.encode():
                return children[i]
        return 0

    def move(self, window, left, top):
        self.x.XMoveWindow(self.dpy, window, left, top)
        self.x.XSync(self.dpy, 0)

    def focus(self, window):
        # RevertToPointerRoot (1), CurrentTime (0).
        self.x.XSetInputFocus(self.dpy, window, 1, 0)
        self.x.XSync(self.dpy, 0)

    def close(self):
        self.x.XCloseDisplay(self.dpy)


class Producer:
    """The running program, its user folder, its captures and the pictures
    the session keeps."""

    def __init__(self, args):
        self.args = args
        self.scratch = Scratch(args.scratch)
        self.folder = make_data(os.path.abspath(args.data), os.path.join(args.scratch, "data"))
        self.user = self.scratch.user_folder()
        self.frames_base = os.path.join(args.scratch, "frames", "producer_session")
        self.log_path = os.path.join(self.user, "Debug", "tvn_vm_debug.txt")
        self.shots = os.path.join(self.user, "Screenshots")
        self.number = 0
        self.process = None
        self.pointer = None
        self.display = None
        os.makedirs(os.path.join(self.user, "Replay"))
        os.makedirs(os.path.dirname(self.frames_base))
        shutil.copy(args.replay, os.path.join(self.user, "Replay", "match.tvndemo"))
        with open(os.path.join(self.user, "Game Options - Divizizar.txt"), "wb") as options:
            options.write(b"myGraphicsCardId 0:65541\r\nmyWidth %d\r\nmyHeight %d\r\nmyFullscreenFlag 0\r\n" % (WIDTH, HEIGHT))
        with open(os.path.join(self.user, "tvnautoexec.txt"), "w") as console:
            console.write(CONSOLE % self.frames_base)

    def start(self, display):
        self.display = display
        with open(os.path.join(self.args.scratch, "output.txt"), "wb") as output:
            self.process = subprocess.Popen(
                [os.path.abspath(self.args.tvn), "-keepworkdir", "-debug", "-nointro", "-console", "-producer",
                 "-replay", "match.tvndemo"], cwd=self.folder, env=self.scratch.env(display), stdout=output,
                stderr=subprocess.STDOUT)

    def alive(self):
        return self.process is not None and self.process.poll() is None

    def log(self):
        try:
            with open(self.log_path, "rb") as log:
                return log.read().decode("latin-1")
        except OSError:
            return ""

    def wait_log(self, text, limit, what, since=0):
        end = time.monotonic() + limit
        while time.monotonic() < end and self.alive():
            if text in self.log()[since:]:
                return
            time.sleep(0.1)
        if text not in self.log()[since:]:
            raise RuntimeError(what)

    def frame(self):
        return capture_frame(self.shots, lambda: self.pointer.key(KEY_PRINT), self.alive, FRAME_LIMIT)

    def frames(self, count):
        for _ in range(count):
            self.frame()

    def click(self, pixel, frames=4):
        self.pointer.move(*pixel)
        self.frames(2)
        self.pointer.button(1, True)
        self.frames(1)
        self.pointer.button(1, False)
        self.frames(frames)

    def drag(self, start, end, steps=8):
        self.pointer.move(*start)
        self.frames(2)
        self.pointer.button(1, True)
        self.frames(1)
        for step in range(1, steps + 1):
            self.pointer.move(start[0] + (end[0] - start[0]) * step // steps,
                              start[1] + (end[1] - start[1]) * step // steps)
            self.frames(1)
        self.pointer.button(1, False)
        self.frames(4)

    def keep(self, capture, name):
        """A capture of the program kept as PNG; its name printed."""
        from PIL import Image
        self.number += 1
        path = os.path.join(self.args.out, "%02d_%s.png" % (self.number, name))
        with Image.open(capture) as picture:
            picture.convert("RGB").save(path)
        print("  shot: %s" % os.path.basename(path))

    def shot(self, name):
        """The program's capture and the X screen (both windows) as PNG;
        their names printed."""
        from PIL import Image
        self.number += 1
        base = os.path.join(self.args.out, "%02d_%s" % (self.number, name))
        with Image.open(self.frame()) as picture:
            picture.convert("RGB").save(base + ".png")
        subprocess.run(["import", "-display", self.display, "-window", "root", base + "_screen.png"], timeout=60,
                       check=False)
        print("  shots: %s, %s" % (os.path.basename(base + ".png"), os.path.basename(base + "_screen.png")))


def since(s):
    return len(s.log())


def load(s, x):
    """The launcher's Start Game, the replay loaded, the broadcast's window
    moved beside the program's and the focus on the program's window."""
    s.wait_log("Launcher shown", 60.0, "the launcher was not shown")
    s.pointer.move(WIDTH // 2, HEIGHT // 2)
    s.pointer.key(KEY_RETURN)
    s.wait_log("--- Finished loading ---", LOAD_LIMIT, "the replay did not load")
    s.wait_log("CreateExtraScreen", LOAD_LIMIT, "the broadcast's second screen did not open")
    second = 0
    end = time.monotonic() + 30.0
    while not second and time.monotonic() < end:
        second = x.window(SECOND_TITLE)
        time.sleep(0.1)
    if not second:
        raise RuntimeError("no window %r" % SECOND_TITLE)
    # SDL centres the program's window on the wide first monitor: it goes
    # to the left edge, the broadcast's beside it.
    main = x.window(MAIN_TITLE)
    x.move(main, 0, 0)
    x.move(second, WIDTH, 0)
    x.focus(main)
    s.pointer.move(WIDTH // 2, HEIGHT // 3)
    s.frames(10)
    s.shot("replay_in_the_control_room")
    return "the replay loaded under the producer's screen; the broadcast's window moved to the second monitor"


def record(s, x):
    mark = since(s)
    s.click(button(RECORD))
    s.wait_log("Video recorder: Recording video", 30.0, "the record button started no recording", mark)
    s.shot("recording_started")
    return "the record button started the producer's recording"


def mirror(s, x):
    s.click(button(MIRROR_VIEW), 6)
    s.shot("mirror_view")
    return "the mirror view by its button: the broadcast picture on the producer's screen, the camera array hidden"


def camera_array(s, x):
    s.click(button(CAMERA_ARRAY), 6)
    s.shot("camera_array")
    return "the camera array by its button"


def point_camera(s, x):
    s.click(COMMAND_POINT_CELL, 10)
    s.shot("command_point_camera")
    return "the first command point's picture in the camera array clicked: the broadcast camera moved there"


def picture(path, mode="RGB"):
    import numpy
    from PIL import Image
    with Image.open(path) as image:
        return numpy.asarray(image.convert(mode), dtype=numpy.int32)


def unit_icons(path):
    """The world icons over the men in a capture: the middles of the blue
    squares' clusters (ICON_COLOUR), the largest first."""
    import numpy
    found = (numpy.abs(picture(path)[WORLD_TOP:WORLD_BOTTOM] - numpy.array(ICON_COLOUR)) <= 10).all(axis=2)
    # Not the miniature strategic map in the lower left corner.
    found[HEIGHT * 7 // 10 - WORLD_TOP:, :WIDTH // 6] = False
    rows, columns = numpy.nonzero(found)
    icons = {}
    for row, column in zip(rows, columns):
        icons.setdefault((row // ICON_CELL, column // ICON_CELL), []).append((row, column))
    ranked = sorted((icon for icon in icons.values() if len(icon) >= ICON_PIXELS), key=len, reverse=True)
    return [(int(numpy.mean([c for _, c in icon])), int(numpy.mean([r for r, _ in icon])) + WORLD_TOP) for icon in ranked]


def walkers(before, after):
    """The icons of the later capture, those that moved most since the
    earlier one first (each matched with the nearest earlier icon)."""
    earlier = unit_icons(before)

    def moved(icon):
        return min((abs(icon[0] - e[0]) + abs(icon[1] - e[1]) for e in earlier), default=0)
    return sorted(unit_icons(after), key=moved, reverse=True)


def slide(first, second, part):
    """How far (pixels, x and y) a part of the picture moved between two
    captures: the peak of the phase correlation of its grey pictures."""
    import numpy
    views = [picture(path, "L")[part].astype(numpy.float64) for path in (first, second)]
    views = [view - view.mean() for view in views]
    product = numpy.fft.fft2(views[0]) * numpy.conj(numpy.fft.fft2(views[1]))
    correlation = numpy.abs(numpy.fft.ifft2(product / (numpy.abs(product) + 1e-9)))
    row, column = numpy.unravel_index(int(numpy.argmax(correlation)), correlation.shape)
    height, width = correlation.shape
    return (int(column - width if column > width // 2 else column), int(row - height if row > height // 2 else row))


def follow_lit(path):
    """The follow button shows its on look: the camera follows a unit."""
    left = BAR_LEFT + BAR_BUTTON * FOLLOW_UNIT
    cell = picture(path)[BAR_Y - 10:BAR_Y + 10, left:left + BAR_BUTTON]
    return int(((cell[:, :, 0] - cell[:, :, 2]) > 80).sum()) >= FOLLOW_LIT_PIXELS


def follow(s, x):
    """A click on a man's world icon picks his squad (a box takes only the
    local player's own units, and a replay's producer owns none); the follow
    button then sticks the broadcast camera to the squad's first man. The
    replay plays on until men show; the icons that move (men walking) are
    tried first. The camera goes with its man when, between two captures
    some frames apart, both with the follow button lit, the ground slides
    under him."""
    icons = []
    for _ in range(SEARCH_ROUNDS):
        before = s.frame()
        s.frames(WALK_FRAMES)
        icons = walkers(before, s.frame())
        if icons:
            break
        s.click(button(FAST_FORWARD), SEARCH_FRAMES)
        s.click(button(NORMAL_SPEED), 2)
    if not icons:
        s.shot("no_unit_shown")
        return "not done: no man showed in the picture in %d rounds of %d frames" % (SEARCH_ROUNDS, SEARCH_FRAMES)
    tried = []
    for pixel in icons[:MAX_CLICKS]:
        tried.append(pixel)
        s.click(pixel, 2)
        s.click(button(FOLLOW_UNIT), FOLLOW_FRAMES)
        if not follow_lit(s.frame()):
            continue
        for _ in range(FOLLOW_TRIES):
            first = s.frame()
            s.click(button(FAST_FORWARD), FOLLOW_GAP)
            s.click(button(NORMAL_SPEED), 2)
            second = s.frame()
            if not (follow_lit(first) and follow_lit(second)):
                break
            ground = slide(first, second, GROUND_BAND)
            if max(map(abs, ground)) >= GROUND_SHIFT:
                s.keep(first, "unit_followed")
                s.keep(second, "unit_followed_later")
                s.click(button(FOLLOW_UNIT), 4)
                return "the man at %d, %d clicked and the follow button: the camera went with him (between two " \
                    "captures %d frames apart, the follow button lit, the ground slid %d, %d pixels under him); " \
                    "the button let him go again" % (pixel[0], pixel[1], FOLLOW_GAP + 8, ground[0], ground[1])
        # A man who stands still: the button lets him go before the next
        # one is clicked.
        if follow_lit(s.frame()):
            s.click(button(FOLLOW_UNIT), 4)
    s.shot("no_unit_followed")
    return "not done: no click of %s (on the men's icons) gave a camera that went with its man" % (tried,)


def statistics(s, x):
    s.click(button(LOCAL_STATS), 8)
    s.shot("local_statistics")
    s.click(button(BROADCAST_STATS), 8)
    s.shot("broadcast_statistics")
    return "the statistics on the local screen and on the broadcast by their buttons"


def drawing(s, x):
    # The statistics off again (their button clears both), the drawing on
    # the broadcast, the red pencil.
    s.click(button(LOCAL_STATS), 4)
    s.click(button(BROADCAST_DRAWING), 4)
    s.click(button(PENCIL_RED), 4)
    s.drag((WIDTH // 3, HEIGHT // 2), (WIDTH * 2 // 3, HEIGHT * 2 // 3), 12)
    s.shot("stroke_drawn")
    return "the statistics hidden, the drawing on the broadcast, the red pencil and a stroke over the picture"


def play_on(s, x):
    s.click(button(FAST_FORWARD), 2)
    s.frames(PLAY_FRAMES)
    s.click(button(NORMAL_SPEED), 4)
    s.shot("played_on")
    return "the replay fast forwarded for %d frames and back to its normal speed" % PLAY_FRAMES


def finish(s, x):
    mark = since(s)
    s.click(button(RECORD))
    s.wait_log("Video recorder: Finished recording video", 60.0, "the record button did not end the recording", mark)
    s.shot("recording_finished")
    if not send_close_request(s.display, MAIN_TITLE):
        raise RuntimeError("no window to close")
    end = time.monotonic() + 120.0
    while s.alive() and time.monotonic() < end:
        time.sleep(0.2)
    if s.alive():
        raise RuntimeError("the window's close did not end the program")
    return "the record button ended the recording; the window's close ended the program (status %s)" % (
        s.process.returncode)


STEPS = [("the replay in the producer's control room", load), ("the producer's recording started", record),
         ("a broadcast camera of the camera array", point_camera), ("the mirror view", mirror),
         ("a unit followed", follow), ("the camera array", camera_array),
         ("the statistics lines and overlay", statistics), ("a stroke on the canvas", drawing),
         ("the replay played on, the second screen fed", play_on), ("the recordings finished", finish)]


def probe(path):
    """ffprobe's streams of a recording: one line each."""
    out = subprocess.run(["ffprobe", "-v", "error", "-count_frames", "-show_entries",
                          "stream=index,codec_type,codec_name,codec_tag_string,width,height,r_frame_rate,sample_rate,"
                          "channels,nb_frames,nb_read_frames,duration", "-of", "compact=p=0", path],
                         capture_output=True, text=True, timeout=300)
    lines = [line for line in out.stdout.splitlines() if line.strip()]
    # PCM in an AVI has no duration of its own: its sample frames give it.
    for line in list(lines):
        fields = dict(field.split("=", 1) for field in line.split("|") if "=" in field)
        if fields.get("codec_type") == "audio" and fields.get("nb_frames", "N/A").isdigit() \
                and fields.get("sample_rate", "").isdigit():
            lines.append("the sound track: %s sample frames, %.3f s" % (
                fields["nb_frames"], int(fields["nb_frames"]) / int(fields["sample_rate"])))
    return lines or [out.stderr.strip()]


def recordings(s):
    found = sorted(os.path.join(s.user, "Videos", n) for n in os.listdir(os.path.join(s.user, "Videos"))) \
        if os.path.isdir(os.path.join(s.user, "Videos")) else []
    found += sorted(os.path.join(os.path.dirname(s.frames_base), n) for n in os.listdir(os.path.dirname(s.frames_base)))
    for path in found:
        print("the recording %s (%d bytes):" % (path, os.path.getsize(path)))
        for line in probe(path):
            print("  " + line)
    return found


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    for name in ("tvn", "data", "replay", "scratch", "out"):
        parser.add_argument(name)
    parser.add_argument("--display", help="the X display (default: an Xvfb server of two monitors)")
    args = parser.parse_args()
    if not args.display and not shutil.which("Xvfb"):
        print("skipped: no display given and Xvfb is missing")
        return 0
    if not os.path.exists(args.replay):
        print("no replay %s" % args.replay)
        return 1
    shutil.rmtree(args.out, ignore_errors=True)
    os.makedirs(args.out)
    s = Producer(args)
    server, display = (None, args.display) if args.display else start_screens()
    failed = []
    not_done = []
    x = None
    try:
        s.pointer = Pointer(display)
        x = X(display)
        s.start(display)
        for number, (title, function) in enumerate(STEPS, 1):
            print("%d. %s" % (number, title))
            sys.stdout.flush()
            try:
                saw = function(s, x)
                print("  %s" % saw)
                if "not done" in saw:
                    not_done.append(title)
            except RuntimeError as error:
                failed.append(title)
                print("  FAILED: %s" % error)
                if not s.alive():
                    print("  the program ended (status %s; its log %s)" % (s.process.returncode, s.log_path))
                    break
        found = recordings(s)
        if len(found) < 2:
            failed.append("the recordings (found %d)" % len(found))
    finally:
        stop_process(s.process)
        if s.pointer:
            s.pointer.close()
        if x:
            x.close()
        if server:
            server.terminate()
            server.wait(timeout=30)
    print("the producer's session: %d of %d steps done%s; pictures in %s; the program's log %s" % (
        len(STEPS) - len(failed) - len(not_done), len(STEPS),
        "; not done yet (the program cannot): " + ", ".join(not_done) if not_done else "", args.out, s.log_path))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
