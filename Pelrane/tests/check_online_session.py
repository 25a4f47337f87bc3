#!/usr/bin/env python3
"""Two players of the online service at once, each its own "tvn -headless
-playonline" process, against one loopback test service (tools/onlinesvc,
a process of its own, its journal kept with --record): Mara logs in first
(client 1), Olef after her (client 2), each with the e-mail address of
"-vornholdemail" and the password on the program's standard input.

Once the online screens showed, each session asks the service for its
stored client metrics (89). The service answers Mara with a "#qvh_time" six
days old: her system report is not due, and only the crash report of her
previous run goes (90, context 5; the crash log "boom.txt" the check left in
her user folder is deleted, its user path not sent). Olef has no stored
metrics: his weekly system report goes (90: the time stamp in context 0,
the login's metrics in context 1, the fourteen system metrics in context 2),
and he has no crash to report. The journal holds each client's road in
order: the login query, the online-ready message, the metrics asked for,
then the reports.

Neither password nor the digest of the session token the service gave
either player is in any log or file the programs wrote (their secret store
is the desktop's secret service, no file), nor on their output.

Each program reports its start (2) and its login (4) to the service's
statistics host ("-statshost").

Every wait is for a log line or the service's journal, bounded.

usage: check_online_session.py <tvn> <data folder> <scratch folder>
"""
import os
import shutil
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from check_headless_login import printed_log, wait_journal  # noqa: E402
from check_window_online_login import Service  # noqa: E402
from tvn_process import Scratch, make_data, stop_process  # noqa: E402

WEEK = 604800
PLAYERS = [
    {"name": "Mara Quill", "id": 7001, "email": "mara@example.org", "password": "quietHarbor42",
     "stamp_age": 6 * 86400, "crash": True},
    {"name": "Olef Brand", "id": 7002, "email": "olef@example.org", "password": "lanternDune77",
     "stamp_age": None, "crash": False},
]
CRASH_LOG = ("Torvane build 34.01\n"
             "/home/mara/games/tvn crashed at 0x1f\n"
             "Minidump: crashdump.dmp\n"
             "Virtual mem: 100/200 MB, Physical mem: 300/400 MB\n")
# The session token each player is given: its digest is a secret as the
# password is (the words are the profile's numbers and not secret).
TOKENS = {7001: bytes(range(0x40, 0x58)), 7002: bytes(range(0x60, 0x78))}


def wait_log(path, text, limit, alive):
    end = time.monotonic() + limit
    while time.monotonic() < end and alive():
        if text in printed_log(path):
            return True
        time.sleep(0.05)
    return text in printed_log(path)


def in_order(journal, texts):
    """The first of texts missing from the journal after the one before."""
    at = -1
    for text in texts:
        found = next((i for i, line in enumerate(journal) if i > at and text in line), None)
        if found is None:
            return text
        at = found
    return None


class Player:
    def __init__(self, spec, client, scratch_root, data):
        self.spec = spec
        self.client = client
        self.scratch = Scratch(os.path.join(scratch_root, "player%d" % client))
        self.folder = make_data(data, os.path.join(scratch_root, "data%d" % client))
        self.output_path = os.path.join(scratch_root, "tvn_output%d.txt" % client)
        self.process = None
        self.crash_log = os.path.join(self.scratch.user_folder(), "Debug", "boom.txt")
        if spec["crash"]:
            os.makedirs(os.path.dirname(self.crash_log), exist_ok=True)
            with open(self.crash_log, "w") as crash:
                crash.write(CRASH_LOG)

    def start(self, program, service, stats_port):
        self.output = open(self.output_path, "wb")
        self.process = subprocess.Popen(
            [program, "-keepworkdir", "-debug", "-headless", "-nointro", "-frames", "100000000", "-playonline",
             "-vornholdhost", "127.0.0.1", "-vornholdport", str(service.port), "-vornholdemail",
             self.spec["email"], "-statshost", "127.0.0.1:%d" % stats_port],
            cwd=self.folder, env=self.scratch.env(), stdin=subprocess.PIPE, stdout=self.output,
            stderr=subprocess.STDOUT)
        self.process.stdin.write((self.spec["password"] + "\n").encode())
        self.process.stdin.close()

    def alive(self):
        return self.process is not None and self.process.poll() is None

    def sent(self, number):
        return "client %d sent %d " % (self.client, number)

    def log_in(self, service):
        if not wait_journal(service, self.sent(2), 120.0, self.alive):
            raise RuntimeError("%s's login query did not reach the service" % self.spec["name"])
        profile = {"name": self.spec["name"], "id": self.spec["id"]}
        service.request(op="social_login", client=self.client, **profile)
        token = {"words": [11, self.spec["id"], 303, 404, 505], "hash": TOKENS[self.spec["id"]].hex(), "algorithm": 1}
        service.request(op="account_answer", client=self.client, type=3, status=103, profile=profile, token=token)
        if not wait_journal(service, self.sent(106), 60.0, self.alive):
            raise RuntimeError("%s's session sent no online-ready message" % self.spec["name"])
        service.request(op="messaging_send", client=self.client, messages=[{"number": 106}])
        if not wait_log(self.output_path, "Showing vornhold GUI's", 60.0, self.alive):
            raise RuntimeError("%s's session did not show the online screens" % self.spec["name"])

    def answer_metrics(self, service, now):
        if not wait_journal(service, self.sent(89), 30.0, self.alive):
            raise RuntimeError("%s's session did not ask for its stored metrics" % self.spec["name"])
        metrics = []
        if self.spec["stamp_age"] is not None:
            metrics.append(["#qvh_time", str(now - self.spec["stamp_age"])])
        service.request(op="messaging_send", client=self.client,
                        messages=[{"number": 89, "context": 0, "metrics": metrics}])

    def stop(self):
        if self.process:
            stop_process(self.process)
        if getattr(self, "output", None):
            self.output.close()


def report_problems(player, journal):
    problems = []
    mine = [line for line in journal if ("client %d " % player.client) in line]
    reports = [line for line in mine if player.sent(90) in line]
    contexts = [line.split("context=")[1].split()[0] for line in reports if "context=" in line]
    road = [player.sent(2), player.sent(106), player.sent(89)]
    missing = in_order(mine, road)
    if missing:
        problems.append("%s: %r is not in the journal in its place" % (player.spec["name"], missing))
    if player.spec["crash"]:
        if contexts.count("5") != 1:
            problems.append("%s: the crash report went %d times: %r" % (player.spec["name"], contexts.count("5"),
                                                                       reports))
        if "2" in contexts or "0" in contexts:
            problems.append("%s: a system report went though the last is six days old: %r"
                            % (player.spec["name"], contexts))
        crash = next((line for line in reports if "context=5" in line), "")
        if "/home/mara" in crash or "tvn crashed at 0x1f" not in crash:
            problems.append("%s: the crash report does not carry the cut line: %r" % (player.spec["name"], crash))
        if os.path.exists(player.crash_log):
            problems.append("%s: the crash log was not deleted after its report" % player.spec["name"])
    else:
        for context in ("0", "1", "2"):
            if context not in contexts:
                problems.append("%s: no system report in context %s: %r" % (player.spec["name"], context,
                                                                           contexts))
        system = next((line for line in reports if "context=2" in line), "")
        if "count=14" not in system:
            problems.append("%s: the system metrics are not fourteen: %r" % (player.spec["name"], system))
        if "5" in contexts:
            problems.append("%s: a crash report without a crash" % player.spec["name"])
    return problems


def forms(secret):
    """The ways a secret could be written: a text as UTF-8 and UTF-16, a
    digest raw and as hex text."""
    if isinstance(secret, bytes):
        return [secret, secret.hex().encode(), secret.hex().upper().encode()]
    return [secret.encode(), secret.encode("utf-16-le")]


def secrets_held(root, secrets):
    """(path, size of the secret) of every file below root (links left
    alone: they are the content's) that holds one of secrets in any form."""
    held = []
    for folder, _, files in os.walk(root):
        for name in files:
            path = os.path.join(folder, name)
            if os.path.islink(path):
                continue
            with open(path, "rb") as written:
                content = written.read()
            held += [(path, len(secret)) for secret in secrets if any(form in content for form in forms(secret))]
    return held


def secret_problems(players, secrets):
    problems = []
    for player in players:
        if not os.path.exists(player.output_path):
            continue
        with open(player.output_path, "rb") as printed:
            output = printed.read()
        for secret in secrets:
            if any(form in output for form in forms(secret)):
                problems.append("a secret is on %s's output" % player.spec["name"])
        # The secret store is the desktop's secret service: no file of the
        # user's folders may hold one.
        problems += ["a secret (%d bytes) is in %s" % (size, path)
                     for path, size in secrets_held(player.scratch.root, secrets)]
    return problems


def main():
    program, data, scratch_root = sys.argv[1:4]
    shutil.rmtree(scratch_root, ignore_errors=True)
    os.makedirs(scratch_root)
    record = os.path.join(scratch_root, "sessions")
    service = Service(record)
    players = [Player(spec, index + 1, scratch_root, data) for index, spec in enumerate(PLAYERS)]
    failures = []
    journal = []
    try:
        service.request(op="account_script", query=2, silent=1)
        stats_port = service.request(op="stats_start", host="127.0.0.1", answer=True)["port"]
        now = int(time.time())
        # One after the other, so that the service numbers them 1 and 2.
        for player in players:
            player.start(program, service, stats_port)
            player.log_in(service)
        for player in players:
            player.answer_metrics(service, now)
        for player in players:
            done = "context=5" if player.spec["crash"] else "context=2"
            if not wait_journal(service, player.sent(90) + done, 30.0, player.alive) and \
                    not any(player.sent(90) in line and done in line for line in service.journal().split("\n")):
                failures.append("%s's report (%s) did not come" % (player.spec["name"], done))
        journal = service.journal().split("\n")
        for player in players:
            failures += report_problems(player, journal)
        # Each program's statistics: its start and its login.
        types = service.request(op="stats_events", count=2 * len(players) + 2, timeout=10)["types"].split()
        for event, what in (("2", "start"), ("4", "login")):
            if types.count(event) != len(players):
                failures.append("the statistics host heard %d %s events, not one from each player: %r"
                                % (types.count(event), what, types))
    except RuntimeError as error:
        failures.append(str(error))
        journal = service.journal().split("\n")
    finally:
        for player in players:
            player.stop()
        service.close()
    secrets = [spec["password"] for spec in PLAYERS] + list(TOKENS.values())
    failures += secret_problems(players, secrets)
    for failure in failures:
        print("FAIL: " + failure)
    if failures:
        print("--- journal ---\n" + "\n".join(journal))
        for player in players:
            if os.path.exists(player.output_path):
                print("--- %s's log (end) ---\n%s" % (player.spec["name"], printed_log(player.output_path)[-4000:]))
        return 1
    print("two online sessions: %d journal lines, each client's road and reports in order" % len(journal))
    return 0


if __name__ == "__main__":
    sys.exit(main())
