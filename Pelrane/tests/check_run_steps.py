#!/usr/bin/env python3
"""make run's steps on short runs, and not one error line in their logs
(tools/check_run_logs.py says what an error line is): the program's first
start (a few frames), the hosted harbor match of bots to its end recording
its replay, that replay in the benchmark mode along a short camera path at
a fixed step, a bot match of matchsim and a short demo scene. They run on a
copy of the demo data compiled once (as the build leaves data/ for make
run), each tvn run with a user folder of its own.

usage: check_run_steps.py <tvn> <matchsim> <demoscene> <datatool> <data folder> <scratch folder>
"""
import os
import re
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..", "..")
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(ROOT, "tools"))
from tvn_process import Run, Scratch  # noqa: E402
from check_benchmark_replay import CAMPATH  # noqa: E402
import check_run_logs  # noqa: E402

BENCH_OPTIONS = b"myGraphicsCardId 0:65541\r\nmyWidth 320\r\nmyHeight 240\r\nmyFullscreenFlag 0\r\n"

FAILURES = []


def scratch_of(root, name, console=None):
    scratch = Scratch(os.path.join(root, name))
    os.makedirs(scratch.user_folder())
    if console:
        with open(os.path.join(scratch.user_folder(), "tvnautoexec.txt"), "w") as out:
            out.write(console)
    return scratch


def check_run(name, run, ok=True):
    """The run's status and the error lines of its output and debug log."""
    if run.status != 0 or not ok:
        FAILURES.append("%s: status %s\n%s" % (name, run.status, run.describe()))
    lines = check_run_logs.error_lines(run.stdout + "\n" + run.stderr) + check_run_logs.error_lines(run.log)
    if lines:
        FAILURES.append("%s: error lines\n  %s" % (name, "\n  ".join(lines)))


def check_tool(name, command, cwd, log_path, env=None):
    """A tool's run whose engine log goes to log_path (its standard error)."""
    with open(log_path, "wb") as log:
        process = subprocess.run(command, cwd=cwd, env=env, stdout=subprocess.DEVNULL, stderr=log, timeout=300)
    with open(log_path, "rb") as log:
        text = log.read().decode("latin-1")
    if process.returncode != 0:
        FAILURES.append("%s: status %d\n%s" % (name, process.returncode, text[-4000:]))
    lines = check_run_logs.error_lines(text)
    if lines:
        FAILURES.append("%s: error lines\n  %s" % (name, "\n  ".join(lines)))


def main():
    program, matchsim, demoscene, datatool, data, root = sys.argv[1:7]
    shutil.rmtree(root, ignore_errors=True)
    os.makedirs(root)
    folder = os.path.join(root, "data")
    subprocess.run([sys.executable, os.path.join(ROOT, "tools", "fixtures", "copy_data_sources.py"), data, folder, datatool],
                   check=True)

    start = scratch_of(root, "start")
    check_run("the first start", Run(program, ["-keepworkdir", "-debug", "-headless", "-frames", "10"], folder,
                                     start.env(), timeout=120))

    host = scratch_of(root, "host", "Time.FixedStep 4\nTime.Scale 1000\n")
    run = Run(program, ["-keepworkdir", "-debug", "-headless", "-console", "-mmap", "harbor", "-bots", "2",
                        "-noinitialdelay", "-quickreplay", "-exitaftermatch"], folder, host.env(), timeout=300)
    replay = os.path.join(host.user_folder(), "Replay", "demo01.tvndemo")
    check_run("the hosted match", run, os.path.exists(replay))

    if os.path.exists(replay):
        os.makedirs(os.path.join(folder, "benchmark"), exist_ok=True)
        shutil.copy(replay, os.path.join(folder, "benchmark", "short.tvndemo"))
        with open(os.path.join(folder, "benchmark", "short.campath"), "w") as out:
            out.write(CAMPATH)
        bench = scratch_of(root, "bench", "Time.FixedStep 4\nTime.Scale 1\n")
        with open(os.path.join(bench.user_folder(), "Game Options - Divizizar.txt"), "wb") as out:
            out.write(BENCH_OPTIONS)
        run = Run(program, ["-keepworkdir", "-debug", "-headless", "-console", "-noshowfps", "-benchmark", "short",
                            "-benchmarkautoexit", "-benchmarkshots", "1"], folder, bench.env(), timeout=300)
        check_run("the benchmark", run, re.search(r"^Benchmark log: ", run.stdout, re.M) is not None)

    check_tool("the bot match", [matchsim, "--bots", "auto", "2", "--server-script", "--no-initial-delay", "--seed", "1",
                                 "--seconds", "120", ".", "maps/harbor/harbor.ice",
                                 os.path.join(ROOT, "tools", "matchsim", "scripts", "harbor_bot_match.txt")],
               folder, os.path.join(root, "matchsim_log.txt"),
               dict(os.environ, XDG_CACHE_HOME=os.path.join(root, "matchsim-cache")))

    check_tool("the demo scene", [demoscene, "-width", "320", "-height", "240", "-steps", "30", "-frames", "29",
                                  "-data", folder, "-out", os.path.join(root, "demoscene")],
               root, os.path.join(root, "demoscene_log.txt"))

    for failure in FAILURES:
        print("FAILED: " + failure + "\n")
    if FAILURES:
        return 1
    print("make run's steps on short runs: no error line in their logs")
    return 0


if __name__ == "__main__":
    sys.exit(main())
