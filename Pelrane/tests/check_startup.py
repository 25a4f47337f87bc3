#!/usr/bin/env python3
"""The program as a process, headless: every start-up failure that can be
brought about here ends with exit status 255, the text of its code from
"errors.ice" on standard error and the failure's line in the debug log; the
command-line file "tvncmdline.txt" is read without arguments, from the
working folder and then from the user folder; a headless run of a given
number of frames exits 0 after the shutdown's steps in order and leaves the
single-instance lock free; the program runs from a folder path far longer
than 260 characters; at the session's end (SIGHUP) the profile and its
options are saved and nothing else of the shutdown runs.

usage: check_startup.py <tvn> <data folder> <scratch folder>
"""
import fcntl
import os
import shutil
import signal
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tvn_process import Run, Scratch, make_data, options_of, read_log  # noqa: E402

FAILURES = []


def check(condition, what, run=None):
    if not condition:
        FAILURES.append(what + ("\n" + run.describe() if run else ""))


# Each case: its name, what to prepare, the arguments, the exit status, the
# text on standard error and the lines the log must hold.
def prepare_nothing(scratch, data):
    return None


def prepare_held_lock(scratch, data):
    # Another instance: the lock held by this process while tvn starts.
    lock = open(scratch.lock_path(), "w")
    fcntl.flock(lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
    return lock


def prepare_unreadable_cmdline(scratch, data):
    # The working folder's command-line file is a folder: it cannot be read.
    os.makedirs(os.path.join(data, "tvncmdline.txt"))
    os.makedirs(scratch.user_folder())
    with open(os.path.join(scratch.user_folder(), "tvncmdline.txt"), "w") as out:
        out.write("-keepworkdir\n-debug\n-headless\n-frames 1\n")
    return None


def prepare_unwritable_profile(scratch, data):
    # The documents folder's product folder is a file: no profile can be
    # written there, and the logs go to the settings folder.
    os.makedirs(scratch.documents)
    with open(scratch.user_folder(), "w") as out:
        out.write("not a folder\n")
    return None


BASE = ["-keepworkdir", "-debug", "-headless", "-frames", "2"]
CASES = [
    # name, leave out of data, prepare, arguments, status, error text, log lines
    ("second instance", (), prepare_held_lock, BASE, 255,
     "Torvane could not start: Torvane is already running.",
     ["Start-up failed with code 3: "]),
    ("second instance with multi", (), prepare_held_lock, BASE + ["-multi"], 0, None,
     ["First frame drawn"]),
    ("no directory.ice", ("directory",), prepare_nothing, BASE, 255,
     "Torvane could not start: The game data could not be loaded (directory.ice).",
     ["Failed to load directory file 'directory.ice'", "Start-up failed with code 8: "]),
    ("no errors.ice", ("errors",), prepare_nothing, BASE, 255,
     "Torvane - Pressvane: Error!: Could not locate game data!\r\nGame directory is ",
     ["Start-up failed with code 1: Torvane - Pressvane: Error!: Could not locate game data!"]),
    ("unreadable command-line file", (), prepare_unreadable_cmdline, [], 255,
     "Torvane could not start: Torvane could not be started.",
     ["Start-up failed with code 6: "]),
    # Without the online text file there is no online session.
    ("no online text file", ("launcher",), prepare_nothing, BASE, 255, None,
     ["PLVORN_Client::Init(): Failed to load VornholdText: launcher\\vornholdtext.ice",
      "Start-up failed with code 14: "]),
    ("profile cannot be written", (), prepare_unwritable_profile, BASE, 255,
     "Torvane could not start: The player profile could not be loaded.",
     ["Failed to load/init profiles", "Start-up failed with code 12: "]),
]


def check_failures(program, data, scratch_root):
    for index, (name, leave_out, prepare, args, status, text, log_lines) in enumerate(CASES):
        scratch = Scratch(os.path.join(scratch_root, "case%d" % index))
        folder = make_data(data, os.path.join(scratch.root, "data"), leave_out)
        held = prepare(scratch, folder)
        run = Run(program, args, folder, scratch.env())
        if held:
            held.close()
        check(run.status == status, "%s: exit status %s, expected %d" % (name, run.status, status), run)
        if text is not None:
            check(text in run.stderr, "%s: standard error lacks %r" % (name, text), run)
        for line in log_lines:
            check(line in run.log, "%s: the log lacks %r" % (name, line), run)
        check(scratch.lock_is_free() or held, "%s: the instance lock is still held" % name)


def check_command_line_file(program, data, scratch_root):
    scratch = Scratch(os.path.join(scratch_root, "cmdline"))
    folder = make_data(data, os.path.join(scratch.root, "data"))
    # LF-only lines, comments, blank and ';' lines, a quoted value, a comment
    # after a switch and in a value; then the user folder's CR LF file.
    with open(os.path.join(folder, "tvncmdline.txt"), "wb") as out:
        out.write(b"; the options of the test\n// a comment line\n\n  -keepworkdir  \n-debug // the log\n"
                  b"-headless\n-server \"Harbor Night\"\n-frames 1\n-news http://example.org/news\n")
    os.makedirs(scratch.user_folder())
    with open(os.path.join(scratch.user_folder(), "tvncmdline.txt"), "wb") as out:
        out.write(b"-multi\r\n;-nointro\r\n")
    run = Run(program, [], folder, scratch.env())
    check(run.status == 0, "command-line file: exit status %s" % run.status, run)
    # "//" starts a comment in the file, also inside a value.
    expected = ["-keepworkdir", "-debug", "-headless", '-server "Harbor Night"', '-frames "1"', '-news "http:"',
                "-multi"]
    options = options_of(run.stdout)
    check(options == expected, "command-line file: options %r, expected %r" % (options, expected), run)

    # Given arguments, neither file is read.
    run = Run(program, ["-keepworkdir", "-headless", "-frames", "1"], folder, scratch.env())
    options = options_of(run.stdout)
    check(run.status == 0 and options == ["-keepworkdir", "-headless", '-frames "1"'],
          "arguments given: options %r" % (options,), run)


def check_help(program, data, scratch_root):
    """"-help" and "--help" print the options and end at once with status 0:
    no launcher, no window, no data read (the program's own folder holds
    none), no single-instance lock taken."""
    for switch in ("-help", "--help"):
        scratch = Scratch(os.path.join(scratch_root, "help" + switch.replace("-", "_")))
        folder = make_data(data, os.path.join(scratch.root, "data"))
        run = Run(program, [switch], folder, scratch.env(), timeout=60)
        check(run.status == 0, "%s: exit status %s, expected 0" % (switch, run.status), run)
        check(options_of(run.stdout) == ["-help"] and "Usage: tvn" in run.stdout and "  -headless" in run.stdout,
              "%s: the options are not printed" % switch, run)
        check(not os.path.exists(scratch.lock_path()), "%s: the single-instance lock was taken" % switch, run)


def check_headless_frames(program, data, scratch_root):
    scratch = Scratch(os.path.join(scratch_root, "headless"))
    folder = make_data(data, os.path.join(scratch.root, "data"))
    run = Run(program, ["-keepworkdir", "-debug", "-headless", "-frames", "3"], folder, scratch.env())
    check(run.status == 0, "headless frames: exit status %s" % run.status, run)
    order = ["Renderer set up: ", "Entering the message loop", "First frame drawn", "Left the message loop (0)",
             "Shutdown: the application", "Shutdown: the renderer", "Shutdown: the sound", "Shutdown: the input devices",
             "Shutdown: the network", "Shutdown: the option list and the data directory",
             "Shutdown: the logs and the archives"]
    positions = [run.log.find(line) for line in order]
    check(all(p >= 0 for p in positions) and positions == sorted(positions),
          "headless frames: the log lines are missing or out of order: %r" % list(zip(order, positions)), run)
    check(scratch.lock_is_free(), "headless frames: the instance lock is still held")
    # The sound engine closes its audio device before the exit; one left
    # open fails OpenAL's clean-up at the exit.
    check("device not closed" not in run.stderr, "headless frames: an OpenAL device left open at the exit", run)
    hardware = os.path.join(scratch.user_folder(), "Hardware Test.dat")
    check(os.path.exists(hardware), "headless frames: no 'Hardware Test.dat'")
    # This machine passes the hardware tests: no error and no warning bits.
    if os.path.exists(hardware):
        with open(hardware, "rb") as f:
            bits = f.read()
        check(bits == bytes(8), "headless frames: 'Hardware Test.dat' holds %r, expected no bits" % bits)
    check("--------------------- Graphics Setup ----------------------" in run.log,
          "headless frames: no graphics set-up report", run)


def check_renderer_types(program, data, scratch_root):
    # Each renderer type starts from the options, logs its set-up and draws:
    # "dx9" (type 1), "3d_nodevice" (type 0, the renderer without a device).
    for switch, version in (("-dx9", "D3D version: 0900"), ("-3d_nodevice", "D3D version: 0000")):
        scratch = Scratch(os.path.join(scratch_root, "type" + switch))
        folder = make_data(data, os.path.join(scratch.root, "data"))
        run = Run(program, ["-keepworkdir", "-debug", "-headless", "-frames", "2", switch], folder, scratch.env())
        check(run.status == 0 and "Renderer Created - " + version in run.log
              and "--------------------- Graphics Setup ----------------------" in run.log
              and "First frame drawn" in run.stdout, "renderer type %s: not started or not drawn" % switch, run)


def check_session_end(program, data, scratch_root):
    # The session ends (SIGHUP) while the program runs: the loop ends, the
    # profile and its options are saved, and nothing else of the shutdown
    # runs; the exit status is 0.
    scratch = Scratch(os.path.join(scratch_root, "session"))
    folder = make_data(data, os.path.join(scratch.root, "data"))
    process = subprocess.Popen([program, "-keepworkdir", "-debug", "-headless", "-frames", "100000000"], cwd=folder,
                               env=scratch.env(), stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    stdout = b""
    for line in process.stdout:
        stdout += line
        if line.startswith(b"First frame drawn"):
            break
    options = os.path.join(scratch.user_folder(), "Game Options - Divizizar.txt")
    if os.path.exists(options):
        os.remove(options)
    process.send_signal(signal.SIGHUP)
    try:
        rest, errors = process.communicate(timeout=120)
    except subprocess.TimeoutExpired:
        process.kill()
        rest, errors = process.communicate()
    stdout += rest
    log = read_log(stdout.decode("utf-8", "replace"))
    check(process.returncode == 0, "session end: exit status %s\n%s" % (process.returncode, errors.decode()))
    check("End of session: profile saved yes" in log and "Shutdown: the application" not in log,
          "session end: the log does not show the profile saved without the shutdown\n" + log)
    check(os.path.exists(options), "session end: the options were not saved")


def parse_processors(text):
    """The processors of a /proc list such as "0-1,4"; None for none."""
    if text is None:
        return None
    processors = set()
    for part in text.split(","):
        first, _, last = part.partition("-")
        processors.update(range(int(first), int(last or first) + 1))
    return processors


def running_affinity(program, data, scratch_root, name, args):
    """Starts the program headless, and once it draws, reads the processors
    the process (its main thread) may run on; then ends it. The list as
    /proc gives it ("0-1", "1", ...)."""
    scratch = Scratch(os.path.join(scratch_root, name))
    folder = make_data(data, os.path.join(scratch.root, "data"))
    process = subprocess.Popen([program, "-keepworkdir", "-headless", "-frames", "100000000"] + args, cwd=folder,
                               env=scratch.env(), stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    allowed = None
    for line in process.stdout:
        if line.startswith(b"First frame drawn"):
            with open("/proc/%d/status" % process.pid) as status:
                for entry in status:
                    if entry.startswith("Cpus_allowed_list:"):
                        allowed = entry.split(":", 1)[1].strip()
            break
    process.send_signal(signal.SIGHUP)
    try:
        process.communicate(timeout=120)
    except subprocess.TimeoutExpired:
        process.kill()
        process.communicate()
    return allowed, process.returncode


def check_affinity(program, data, scratch_root):
    # "affinity" sets the process's processors; on a machine with more than
    # 7 processors the main thread keeps to processors 0 and 1 unless
    # "noaffinitymasking" is given.
    own = set(p for p in os.sched_getaffinity(0) if p < 31)
    many = (os.cpu_count() or 1) > 7
    cases = [
        ("affinity", ["-affinity", str(1 << max(own)), "-noaffinitymasking"], {max(own)}),
        ("nomasking", ["-noaffinitymasking"], own),
        ("masking", [], {0, 1} if many else own),
    ]
    for name, args, expected in cases:
        allowed, status = running_affinity(program, data, scratch_root, name, args)
        check(parse_processors(allowed) == expected and status == 0,
              "affinity %s: the main thread may run on %r (status %s), expected %r" % (args, allowed, status, expected))


def check_long_program_path(program, data, scratch_root):
    # The program in a folder whose path is far longer than 260 characters,
    # started from another folder without "keepworkdir": it moves to its own
    # folder, read whole, and finds the data there.
    scratch = Scratch(os.path.join(scratch_root, "longpath"))
    folder = scratch.root
    while len(folder) < 400:
        folder = os.path.join(folder, "a_rather_long_folder_name_of_the_installation")
    make_data(data, folder)
    copy = os.path.join(folder, "tvn")
    try:
        os.link(program, copy)
    except OSError:
        shutil.copy2(program, copy)
    run = Run(copy, ["-debug", "-headless", "-frames", "1"], scratch.home, scratch.env())
    check(run.status == 0, "long program path: exit status %s" % run.status, run)


def main():
    program, data, scratch_root = sys.argv[1:4]
    os.makedirs(scratch_root, exist_ok=True)
    check_failures(program, data, scratch_root)
    check_command_line_file(program, data, scratch_root)
    check_help(program, data, scratch_root)
    check_headless_frames(program, data, scratch_root)
    check_renderer_types(program, data, scratch_root)
    check_long_program_path(program, data, scratch_root)
    check_session_end(program, data, scratch_root)
    check_affinity(program, data, scratch_root)
    for failure in FAILURES:
        print("FAILED: " + failure + "\n")
    if FAILURES:
        return 1
    print("every start-up case behaved")
    return 0


if __name__ == "__main__":
    sys.exit(main())
