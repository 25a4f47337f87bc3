"""Shared helpers of the program's process tests: a scratch user folder, a
data folder of links to the demo data (some entries left out), and one run
of tvn with its exit status, output and debug log."""
import fcntl
import os
import re
import shutil
import subprocess

LOCK_NAME = "Torvane_Duplicate_App_Detection.lock"


class Scratch:
    """A fresh folder with a home, documents, settings and runtime folder."""

    def __init__(self, root):
        shutil.rmtree(root, ignore_errors=True)
        os.makedirs(root)
        self.root = root
        self.home = os.path.join(root, "home")
        self.documents = os.path.join(self.home, "Documents")
        self.config = os.path.join(self.home, "config")
        self.runtime = os.path.join(root, "run")
        for folder in (self.home, self.runtime):
            os.makedirs(folder)
        os.chmod(self.runtime, 0o700)

    def env(self, display=None):
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        env.update(HOME=self.home, XDG_DOCUMENTS_DIR=self.documents, XDG_CONFIG_HOME=self.config,
                   XDG_CACHE_HOME=os.path.join(self.home, "cache"), XDG_DATA_HOME=os.path.join(self.home, "share"),
                   XDG_RUNTIME_DIR=self.runtime)
        if display:
            env["DISPLAY"] = display
        return env

    def user_folder(self):
        return os.path.join(self.documents, "Torvane")

    def lock_path(self):
        return os.path.join(self.runtime, LOCK_NAME)

    def lock_is_free(self):
        """True when nobody holds the single-instance lock now."""
        if not os.path.exists(self.lock_path()):
            return True
        with open(self.lock_path(), "a") as lock:
            try:
                fcntl.flock(lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
            except BlockingIOError:
                return False
            fcntl.flock(lock, fcntl.LOCK_UN)
        return True


def debug_log(scratch):
    """The run's debug log ("" before it is written)."""
    path = os.path.join(scratch.user_folder(), "Debug", "tvn_vm_debug.txt")
    if not os.path.exists(path):
        return ""
    with open(path, errors="replace") as log:
        return log.read()


def make_data(data, folder, leave_out=()):
    """A data folder whose entries link to the demo data's, save leave_out.
    Compiled files land beside the linked sources, as they do in data/."""
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    for name in os.listdir(data):
        base = name.rsplit(".", 1)[0]
        if name in leave_out or base in leave_out or name.endswith(".ice"):
            continue
        os.symlink(os.path.join(data, name), os.path.join(folder, name))
    return folder


class Run:
    """One run; a run that outlives its timeout is killed and has status None."""

    def __init__(self, program, args, cwd, env, timeout=120):
        try:
            process = subprocess.run([program] + args, cwd=cwd, env=env, stdout=subprocess.PIPE,
                                     stderr=subprocess.PIPE, timeout=timeout)
            self.status = process.returncode
            stdout, stderr = process.stdout, process.stderr
        except subprocess.TimeoutExpired as expired:
            self.status = None
            stdout, stderr = expired.stdout or b"", expired.stderr or b""
        self.stdout = stdout.decode("utf-8", "replace")
        self.stderr = stderr.decode("utf-8", "replace")
        self.log = read_log(self.stdout)

    def describe(self):
        return "status %s\n--- stdout ---\n%s\n--- stderr ---\n%s\n--- log ---\n%s" % (
            self.status, self.stdout, self.stderr, self.log)


def read_log(stdout):
    """The debug log the run names on its output, lines ended with LF."""
    match = re.search(r"^Debug log: (.*)$", stdout, re.M)
    if not match or not os.path.exists(match.group(1)):
        return ""
    with open(match.group(1), "rb") as log_file:
        return log_file.read().decode("latin-1").replace("\r\n", "\n")


def options_of(stdout):
    """The switches the program printed: "-name" or "-name \"value\"" each."""
    lines = stdout.split("\n")
    for index, line in enumerate(lines):
        if line.startswith("Options ("):
            count = int(line[len("Options ("):line.index(")")])
            return [entry.strip() for entry in lines[index + 1:index + 1 + count]]
    return None


# As tools/fixtures/check_golden_images.py: each channel within 2, at most
# 0.1 % of the pixels off.
CHANNEL_TOLERANCE = 2
PIXEL_FRACTION = 0.001


def compare_pictures(frame, golden):
    """None when two RGB pictures match within the golden pictures'
    tolerance, else what differs."""
    import numpy
    if frame.size != golden.size:
        return "size %r, golden %r" % (frame.size, golden.size)
    got = numpy.asarray(frame.convert("RGB"), dtype=numpy.int16)
    expected = numpy.asarray(golden.convert("RGB"), dtype=numpy.int16)
    off = int(numpy.any(numpy.abs(got - expected) > CHANNEL_TOLERANCE, axis=2).sum())
    return None if off <= PIXEL_FRACTION * frame.size[0] * frame.size[1] else "%d pixels off" % off


# The captures a windowed run keeps in its screenshot folder, None: all.
# A check that takes thousands of frames (a capture is 2-3 MB) keeps the
# last ones it may still compare; the older ones go as new ones come.
KEPT_CAPTURES = None


def forget_old_captures(shots, newest):
    """Deletes the captures in shots but the KEPT_CAPTURES last written
    (newest, the one just taken, among them). Their names do not say which:
    a program started again numbers its captures from the first free number
    up."""
    paths = [os.path.join(shots, name) for name in os.listdir(shots)
             if name.startswith("screen") and name.endswith(".bmp")]

    def written(path):
        try:
            return os.stat(path).st_mtime_ns
        except OSError:
            return 0

    paths.sort(key=written)
    for path in paths[:-KEPT_CAPTURES]:
        if path != newest:
            try:
                os.remove(path)
            except OSError:
                pass


def capture_frame(shots, press_key, alive, limit):
    """One frame of a windowed run: press_key() asks for the program's own
    capture (the screenshot key), which it writes in its next frame into
    shots; the path of that new BMP once it is whole (the older captures but
    the last KEPT_CAPTURES deleted). A capture that does not come within limit seconds
    (or a program that ended) raises RuntimeError."""
    import time
    from PIL import Image
    before = set(os.listdir(shots)) if os.path.isdir(shots) else set()
    press_key()
    end = time.monotonic() + limit
    while time.monotonic() < end and alive():
        new = sorted(name for name in set(os.listdir(shots)) - before
                     if name.startswith("screen") and name.endswith(".bmp")) if os.path.isdir(shots) else []
        if new:
            path = os.path.join(shots, new[0])
            try:
                with Image.open(path) as picture:
                    picture.load()
                if KEPT_CAPTURES:
                    forget_old_captures(shots, path)
                return path
            except (OSError, SyntaxError):
                pass
        time.sleep(0.02)
    raise RuntimeError("no capture came within %d s of the screenshot key (GRAB_SCREENSHOT unbound, or the "
                       "program stopped drawing)" % limit)


def match_golden(picture, golden, what, kept):
    """picture (RGB, kept at the path kept) against the golden picture at
    golden: None when it matches, else the failure's text. With
    TVN_RECORD_GOLDEN set the picture is recorded as the golden one."""
    from PIL import Image
    if os.environ.get("TVN_RECORD_GOLDEN"):
        picture.save(golden)
        print("recorded " + golden)
        return None
    if not os.path.exists(golden):
        return "no golden picture " + golden
    with Image.open(golden) as expected:
        problem = compare_pictures(picture, expected.convert("RGB"))
    return None if problem is None else "%s against its golden picture: %s (the picture: %s)" % (what, problem, kept)


def stop_process(process, limit=60):
    """Ends a program started with subprocess.Popen: terminated, killed
    when it outlives limit seconds."""
    if process is None or process.poll() is not None:
        return
    process.terminate()
    try:
        process.wait(timeout=limit)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait(timeout=limit)
