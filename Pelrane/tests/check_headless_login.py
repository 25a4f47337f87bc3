#!/usr/bin/env python3
"""The online login without a window: "tvn -headless -playonline" with the
account host on the loopback test service (tools/onlinesvc, a process of its
own, on a port the system chose), the account's e-mail address from
"-vornholdemail" and its password on the program's standard input. Nobody
types: the login screen logs in by itself, and the service's journal shows
the session's road in order: the connection (an account client), the login
query with the given address and no token, messaging's creation (39, 41, 138,
126), the contacts (26), the communication options (37), online (80) and the
online-ready message (106); the friend the contacts named is asked for (24)
and answered (25); the service's answer to the ready message (106,
notification 27) makes the session show the online screens ("Showing
vornhold GUI's"). The password is in no log and no file the program wrote.

The service records what it sent the program (--record): the stream the
master connection received is the fuzz target's seed
tools/onlinesvc/sessions/headless_login.txt (tools/onlinesvc/make_seeds.py),
one packet a line in hex. The check holds the packets' message numbers to
that kept recording, so that a change of the login's road is recorded again
(TVN_RECORD_SESSIONS=1 writes it).

Every wait is for a log line or the service's journal, bounded.

usage: check_headless_login.py <tvn> <data folder> <scratch folder>
"""
import os
import shutil
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ONLINESVC = os.path.join(HERE, "..", "..", "tools", "onlinesvc")
sys.path.insert(0, HERE)
sys.path.insert(0, ONLINESVC)
from check_window_online_login import Service, files_holding  # noqa: E402
from tvn_process import Scratch, make_data, read_log, stop_process  # noqa: E402
import wire  # noqa: E402

EMAIL = "headless@example.org"
PASSWORD = "quietHarbor42"
PROFILE = {"name": "Mara Quill", "id": 7001}
FRIEND = {"name": "Olef Brand", "id": 7002}
KEPT_SESSION = os.path.join(ONLINESVC, "sessions", "headless_login.txt")
# The road of the login in the service's journal, each after the one before
# (the journal's lines hold "client 1 sent <number> <fields>").
ROAD = [
    ("the connection", "client 1 connected"),
    ("an account client", "client 1 is account"),
    ("the login query", "client 1 sent 2 "),
    ("messaging's first message", "client 1 sent 39"),
    ("messaging's second message", "client 1 sent 41"),
    ("messaging's third message", "client 1 sent 138"),
    ("messaging's fourth message", "client 1 sent 126"),
    ("the contacts", "client 1 sent 26"),
    ("the communication options", "client 1 sent 37"),
    ("online", "client 1 sent 80 "),
    ("the online-ready message", "client 1 sent 106 "),
    ("the service's answer to it", "service sent client 1 106"),
]
# Beside the road: the friend of the contacts asked for and answered.
FRIEND_ASKED = "client 1 sent 24 count=1 ids=%d" % FRIEND["id"]
FRIEND_ANSWERED = "service sent profile %d 25" % PROFILE["id"]


def wait_journal(service, text, limit, alive):
    """Whether text comes in a line of the service's journal within limit
    seconds while alive()."""
    end = time.monotonic() + limit
    while time.monotonic() < end and alive():
        if text in service.journal():
            return True
        time.sleep(0.05)
    return text in service.journal()


def road_problems(journal):
    """What of ROAD is missing from the journal or out of its order."""
    problems = []
    at = -1
    for what, text in ROAD:
        found = next((i for i, line in enumerate(journal) if i > at and text in line), None)
        if found is None:
            earlier = any(text in line for line in journal)
            problems.append("%s (%r) %s" % (what, text, "came too early" if earlier else "is not in the journal"))
            continue
        at = found
    for text in (FRIEND_ASKED, FRIEND_ANSWERED):
        if not any(text in line for line in journal):
            problems.append("%r is not in the journal" % text)
    login = next((line for line in journal if "client 1 sent 2 " in line), "")
    if "email=" + EMAIL not in login or "has_token=0" not in login:
        problems.append("the login query is not the given account's without a token: %r" % login)
    return problems


def packets(stream):
    """The packets of a received stream, whole ones only, and what is left."""
    found = []
    while True:
        packet, stream = wire.split_packet(stream)
        if packet is None:
            return found, stream
        found.append(packet)


def first_numbers(packet_list):
    """Each packet's first message number."""
    numbers = []
    for packet in packet_list:
        payload = wire.packet_payload(packet)
        numbers.append(payload[0] | payload[1] << 8 if len(payload) >= 2 else None)
    return numbers


def recording_problems(path):
    """The recorded stream against the kept recording (or kept, with
    TVN_RECORD_SESSIONS set)."""
    if not os.path.exists(path):
        return ["the service recorded no session at " + path]
    with open(path, "rb") as recorded:
        live, rest = packets(recorded.read())
    if rest:
        return ["the recorded session ends inside a packet (%d bytes left)" % len(rest)]
    if not live or first_numbers(live)[0] != 3:
        return ["the recorded session does not begin with the login's answer: %r" % first_numbers(live)]
    if os.environ.get("TVN_RECORD_SESSIONS"):
        os.makedirs(os.path.dirname(KEPT_SESSION), exist_ok=True)
        with open(KEPT_SESSION, "w") as kept:
            kept.write("".join(packet.hex() + "\n" for packet in live))
        print("recorded " + KEPT_SESSION)
        return []
    if not os.path.exists(KEPT_SESSION):
        return ["no kept recording " + KEPT_SESSION + " (TVN_RECORD_SESSIONS=1 writes it)"]
    with open(KEPT_SESSION) as kept:
        expected = [bytes.fromhex(line.strip()) for line in kept if line.strip()]
    if first_numbers(live) != first_numbers(expected):
        return ["the login's packets (first message numbers %r) differ from the kept recording's %r: record it "
                "again with TVN_RECORD_SESSIONS=1" % (first_numbers(live), first_numbers(expected))]
    return []


def printed_log(output_path):
    """The run's debug log as far as it is written."""
    with open(output_path, "rb") as printed:
        return read_log(printed.read().decode("utf-8", "replace"))


def main():
    program, data, scratch_root = sys.argv[1:4]
    shutil.rmtree(scratch_root, ignore_errors=True)
    os.makedirs(scratch_root)
    scratch = Scratch(os.path.join(scratch_root, "player"))
    folder = make_data(data, os.path.join(scratch_root, "data"))
    record = os.path.join(scratch_root, "sessions")
    failures = []
    journal = []
    service = Service(record)
    running = None
    output_path = os.path.join(scratch_root, "tvn_output.txt")
    output_file = open(output_path, "wb")
    try:
        # The login is answered by the check once the query came, with the
        # profile known to the service's contacts.
        service.request(op="account_script", query=2, silent=1)
        service.request(op="social_profile", **FRIEND)
        service.request(op="social_lists", id=PROFILE["id"], friends=[FRIEND["id"]],
                        acquaintances=[[FRIEND["id"], 3]])
        running = subprocess.Popen(
            [program, "-keepworkdir", "-debug", "-headless", "-nointro", "-frames", "100000000", "-playonline",
             "-vornholdhost", "127.0.0.1", "-vornholdport", str(service.port), "-vornholdemail", EMAIL],
            cwd=folder, env=scratch.env(), stdin=subprocess.PIPE, stdout=output_file, stderr=subprocess.STDOUT)
        running.stdin.write((PASSWORD + "\n").encode())
        running.stdin.close()

        def alive():
            return running.poll() is None

        if not wait_journal(service, "client 1 sent 2 ", 120.0, alive):
            raise RuntimeError("the login query did not reach the service; the journal:\n" + service.journal())
        service.request(op="social_login", client=1, **PROFILE)
        service.request(op="account_answer", client=1, type=3, status=103, profile=PROFILE)
        # The ready message is answered once the friend's record went out, so
        # that the recording's packets come in one order.
        for text in ("client 1 sent 106 ", FRIEND_ANSWERED):
            if not wait_journal(service, text, 60.0, alive):
                raise RuntimeError("%r did not come in the service's journal" % text)
        service.request(op="messaging_send", client=1, messages=[{"number": 106}])
        end = time.monotonic() + 60.0
        while time.monotonic() < end and alive() and "Showing vornhold GUI's" not in printed_log(output_path):
            time.sleep(0.05)
        journal = service.journal().split("\n")
        failures += road_problems(journal)
    finally:
        if running:
            stop_process(running)
        service.close()
        output_file.close()
    with open(output_path, "rb") as printed:
        output = printed.read().decode("utf-8", "replace")
    log = read_log(output)
    for line in ("PLVORN_Client::OnLoginResponse: Login OK.", "Showing vornhold GUI's"):
        if line not in log:
            failures.append("the log lacks " + repr(line))
    failures += recording_problems(os.path.join(record, "session-1.bin"))
    # Nothing the program wrote or printed holds the password.
    if PASSWORD in output:
        failures.append("the password is on the program's output")
    failures += ["the password is in " + path for path in files_holding(scratch.root, PASSWORD)]
    for failure in failures:
        print("FAIL: " + failure)
    if failures:
        print("--- journal ---\n" + "\n".join(journal))
        print("--- log (end) ---\n" + log[-6000:])
        return 1
    print("the headless login: %d journal lines in order" % len(journal))
    return 0


if __name__ == "__main__":
    sys.exit(main())
