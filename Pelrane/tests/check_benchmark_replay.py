#!/usr/bin/env python3
"""The program as processes: it hosts a harbor match of bots headless (two a
side, the host watching) and records its replay; then, twice, it replays the
replay in the benchmark mode along a short camera path at 640 x 480 on the
headless GL device (llvmpipe, one thread), one fixed step a frame, writing
the first and the last sampled frame as PNG ("benchmarkshots").

The first run ends on its results screen with "benchmarkautoexit 3", the
second saves its results and exits ("benchmarksaveandexit").

The host's console file runs the producer's commands: the time scale's
replies (the host watches, so it may change it; "nan" is refused), the team
filter's kinds 3 and -1 that change nothing, the recording this build lacks,
and after the match only "Producer.TimeScale" left of them; the first
replay's sets the scale to 0 with -3 and back to 1.

Checked: a missing benchmark replay ends the program with status 1; the
benchmark log's layout (sample count, elapsed time, 16 bytes a
sample, read by tools/fixtures/replay_reader.py) and its sample count (the
path's seconds after the second of warm-up, one sample a frame), the first
run's exit 3 s of the game clock after its results, the second run's
"fpsdata.txt" line by line against the log's samples, that both runs draw
the same frames byte for byte, and the first frame against its golden
picture (tests/data/benchmark_first_frame.png; TVN_RECORD_GOLDEN=1 writes it
instead).

usage: check_benchmark_replay.py <tvn> <data folder> <scratch folder>
"""
import os
import re
import shutil
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "fixtures"))
from tvn_process import Run, Scratch, compare_pictures, make_data  # noqa: E402
import replay_reader  # noqa: E402

from PIL import Image  # noqa: E402

GOLDEN = os.path.join(os.path.dirname(os.path.abspath(__file__)), "data", "benchmark_first_frame.png")
# Frames a second of the benchmark's fixed step, and the path's length.
STEP_RATE = 10
PATH_SECONDS = 3.0
# The path starts a minute into the match, when both sides' first units are
# down: its warm-up second (the first frame at its end) held south-east of
# the fighting at the warehouse point, the western shore road's office and
# fish market and the warehouse beyond it; then closer in.
CAMPATH = """<?xml version="1.0"?>
<campath>
<splinetype value=0 />
<loopreplay value=0 />
<starttime time=0 />
<demooffset time=60 />
<campos x=420.0 y=75.0 z=110.0 />
<lookat x=240.0 y=0.0 z=560.0 />
<setfov fov=45.0 />
<upvector x=0.0 y=1.0 z=0.0 />
<wait time=1.0 />
<campos x=420.0 y=75.0 z=110.0 />
<lookat x=240.0 y=0.0 z=560.0 />
<setfov fov=45.0 />
<wait time=2.0 />
<campos x=400.0 y=65.0 z=150.0 />
<lookat x=230.0 y=5.0 z=570.0 />
<setfov fov=45.0 />
</campath>
"""
FAILURES = []
# The producer's commands in the host's console file (the host watches two
# bots a side: the time scale may change) and in the first replay's.
PRODUCER_HOST_CONSOLE = ("Producer.TimeScale\nProducer.SpectateTeam 3\nProducer.SpectateTeam -1\n"
                         "Producer.TimeScale 1000\nProducer.TimeScale nan\nProducer.ToggleRecording\n")
PRODUCER_REPLAY_CONSOLE = "Producer.TimeScale -3\nProducer.TimeScale 1\n"


def check(condition, what, run=None):
    if not condition:
        FAILURES.append(what + ("\n" + run.describe() if run else ""))
    return condition


def host_replay(program, data, root):
    """The hosted match's replay, or None."""
    scratch = Scratch(os.path.join(root, "host"))
    os.makedirs(scratch.user_folder())
    with open(os.path.join(scratch.user_folder(), "tvnautoexec.txt"), "w") as out:
        out.write("Time.FixedStep 4\nTime.Scale 1000\n" + PRODUCER_HOST_CONSOLE)
    run = Run(program, ["-keepworkdir", "-debug", "-headless", "-console", "-mmap", "harbor", "-bots", "2",
                        "-noinitialdelay", "-quickreplay", "-exitaftermatch"], data, scratch.env(), timeout=300)
    check_producer_host(run)
    replay = os.path.join(scratch.user_folder(), "Replay", "demo01.tvndemo")
    if not check(run.status == 0 and os.path.exists(replay), "the host wrote no replay", run):
        return None
    check("the match is over: the host leaves" in run.log, "the host did not leave at the match's end", run)
    return replay


def check_producer_host(run):
    """The producer's replies in the host's log, its team filter's refusals,
    its recording (started by the console file, finished with its screen)
    and the one command its screen leaves after the match."""
    for reply in ("time scale: 1000.00", "setting time scaler to 1000.00.", "time scale must be a finite number",
                  "Video recorder: Recording video", "Video recorder: Finished recording video"):
        check(reply in run.log, "the host's log lacks the producer's reply %r" % reply, run)
    check("Producer: spectating team" not in run.log, "Producer.SpectateTeam 3 or -1 changed the team", run)
    check("The producer screen is closed; its commands left: Producer.TimeScale\n" in run.log,
          "after the match the console keeps other producer commands than Producer.TimeScale", run)


def check_producer_replay(run):
    """In the replay -3 sets the scale to 0, and 1 sets it back."""
    check("setting time scaler to 0.00." in run.log and "setting time scaler to 1.00." in run.log,
          "first: the replay's producer time scale replies are missing", run)


def benchmark(program, data, root, name, last_shot):
    """One benchmark run: its run, its log's lines and its frames' bytes."""
    scratch = Scratch(os.path.join(root, name))
    os.makedirs(scratch.user_folder())
    with open(os.path.join(scratch.user_folder(), "Game Options - Divizizar.txt"), "wb") as out:
        out.write(b"myGraphicsCardId 0:65541\r\nmyWidth 640\r\nmyHeight 480\r\nmyFullscreenFlag 0\r\n")
    with open(os.path.join(scratch.user_folder(), "tvnautoexec.txt"), "w") as out:
        out.write("Time.FixedStep %d\nTime.Scale 1\n" % STEP_RATE + (PRODUCER_REPLAY_CONSOLE if name == "first" else ""))
    env = scratch.env()
    env["LP_NUM_THREADS"] = "1"
    ending = ["-benchmark", "short", "-benchmarkautoexit", "3"] if name == "first" else ["-benchmark", "short", "-benchmarksaveandexit"]
    run = Run(program, ["-keepworkdir", "-debug", "-headless", "-console", "-noshowfps"] + ending +
              ["-benchmarkshots", "1,%d" % last_shot], data, env, timeout=600)
    check(run.status == 0, "%s: exit status %s" % (name, run.status), run)
    logs = re.findall(r"^Benchmark log: (.*)$", run.stdout, re.M)
    frames = re.findall(r"^Benchmark frame: (.*)$", run.stdout, re.M)
    lines = []
    if check(len(logs) == 1 and os.path.exists(logs[0]), "%s: no benchmark log" % name, run):
        try:
            lines = replay_reader.benchmark_log(logs[0])
        except replay_reader.Broken as problem:
            check(False, "%s: the log: %s" % (name, problem))
    pictures = {}
    for frame in frames:
        if check(os.path.exists(frame), "%s: the frame %s was not written" % (name, frame), run):
            with open(frame, "rb") as picture:
                pictures[os.path.basename(frame)] = picture.read()
    return run, lines, pictures


def f32(value):
    return struct.unpack("<f", struct.pack("<f", value))[0]


def check_auto_exit(run):
    """The results screen ends the program 3 s of the game clock after it showed."""
    shown = re.search(r"the results are shown at ([0-9.]+) s; the program exits at ([0-9.]+) s", run.log)
    over = re.findall(r"the benchmark is over at ([0-9.]+) s", run.log)
    if check(shown is not None and len(over) == 1, "first: the results' automatic exit is not logged once", run):
        start, planned, end = float(shown.group(1)), float(shown.group(2)), float(over[0])
        check(abs(planned - start - 3.0) < 0.01, "first: the exit was planned %.2f s after the results" % (planned - start))
        # One fixed step a frame: the first frame past the planned time.
        check(planned < end <= planned + 1.0 / STEP_RATE + 0.01,
              "first: the program exited at %.2f s for a planned %.2f s" % (end, planned))
    check("PL_BenchmarkMode: benchmarkautoexit" not in run.log, "first: the play mode ended the program too", run)


def check_fps_data(run, lines, scratch_root):
    """The second run's "fpsdata.txt", line by line, against its log."""
    path = os.path.join(scratch_root, "second", "home", "Documents", "Torvane", "fpsdata.txt")
    if not check(os.path.exists(path), "second: no fpsdata.txt", run):
        return
    with open(path, "rb") as source:
        text = source.read().decode("ascii")
    check(text.endswith("\r\n") and "\n" not in text.replace("\r\n", ""), "second: fpsdata.txt's lines do not end in CR LF")
    rows = text.split("\r\n")[:-1]
    # The log's floats are single precision.
    frame_times = [f32(float(line.split()[2])) for line in lines[1:]]
    elapsed = f32(float(lines[0].split()[2]))
    average = int(len(frame_times) / elapsed) if elapsed > 0 else 0
    forms = [r"Resolution: 640\*480", r"Detail Level: (Low|Medium|High|Very High)", r"Average fps: %d" % average,
             r"Min fps: %d" % (int(1.0 / max(frame_times)) if frame_times else 0),
             r"Max fps: %d" % (int(1.0 / min(frame_times)) if frame_times else 0), r"TotalFrames: %d" % len(frame_times),
             r"Fps array: \d+(, \d+)*", r"Frame times: " + ", ".join("%.3f" % t for t in frame_times)]
    check(len(rows) == len(forms), "second: fpsdata.txt has %d lines, not %d" % (len(rows), len(forms)))
    for number, (row, form) in enumerate(zip(rows, forms), 1):
        check(re.fullmatch(form, row) is not None, "second: fpsdata.txt line %d is %r, not %r" % (number, row, form))


def main():
    program, data, scratch_root = sys.argv[1:4]
    shutil.rmtree(scratch_root, ignore_errors=True)
    os.makedirs(scratch_root)
    folder = make_data(data, os.path.join(scratch_root, "data"), leave_out=("benchmark",))
    replay = host_replay(program, folder, scratch_root)
    if replay is None:
        for failure in FAILURES:
            print("FAILED: " + failure + "\n")
        return 1
    os.makedirs(os.path.join(folder, "benchmark"))
    shutil.copy(replay, os.path.join(folder, "benchmark", "short.tvndemo"))
    with open(os.path.join(folder, "benchmark", "short.campath"), "w") as out:
        out.write(CAMPATH)

    # A benchmark whose replay is missing ends the program with status 1
    # rather than leaving it in a menu.
    scratch = Scratch(os.path.join(scratch_root, "missing"))
    run = Run(program, ["-keepworkdir", "-debug", "-headless", "-benchmark", "nosuchreplay", "-benchmarkautoexit"],
              folder, scratch.env(), timeout=120)
    check(run.status == 1 and "the benchmark ended without its results" in run.log,
          "a missing benchmark replay: status %s" % run.status, run)

    # The results' diagram scales.
    shutil.copy(os.path.join(data, "benchmark", "benchmarkfiles.zadiv"), os.path.join(folder, "benchmark"))

    # The samples: one a frame from the second after the path's start to its end.
    expected = int(round((PATH_SECONDS - 1.0) * STEP_RATE))
    runs = [benchmark(program, folder, scratch_root, name, expected) for name in ("first", "second")]
    for (run, lines, pictures), name in zip(runs, ("first", "second")):
        if not lines:
            continue
        count = int(lines[0].split()[1])
        check(abs(count - expected) <= 1, "%s: %d samples, expected %d (+-1)" % (name, count, expected), run)
        check(len(lines) == 1 + count, "%s: the log holds %d samples for a count of %d" % (name, len(lines) - 1, count))
        check(float(lines[0].split()[2]) > 0.0, "%s: no elapsed time in the log" % name)
        if name == "first":
            check_auto_exit(run)
            check_producer_replay(run)
        else:
            check_fps_data(run, lines, scratch_root)
        check(sorted(pictures) == ["short-0001.png", "short-%04d.png" % expected],
              "%s: the frames written: %s" % (name, sorted(pictures)), run)
    first, second = runs[0][2], runs[1][2]
    for picture in sorted(first):
        check(first[picture] == second.get(picture), "%s differs between the two runs" % picture)

    if "short-0001.png" in first:
        frame = Image.open(os.path.join(scratch_root, "first", "home", "Documents", "Torvane", "Benchmark Log",
                                        "short-0001.png")).convert("RGB")
        if os.environ.get("TVN_RECORD_GOLDEN"):
            frame.save(GOLDEN)
            print("recorded " + GOLDEN)
        elif check(os.path.exists(GOLDEN), "no golden picture " + GOLDEN):
            problem = compare_pictures(frame, Image.open(GOLDEN).convert("RGB"))
            check(problem is None, "the first frame against its golden picture: %s" % problem)

    for failure in FAILURES:
        print("FAILED: " + failure + "\n")
    if FAILURES:
        return 1
    print("two benchmark runs of the hosted match's replay: %d samples each, the same frames" % expected)
    return 0


if __name__ == "__main__":
    sys.exit(main())
