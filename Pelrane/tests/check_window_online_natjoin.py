#!/usr/bin/env python3
"""Joining a host behind a router by its peer id through NAT negotiation,
programs in windows driven through their X servers only (XTest under Xvfb,
one X server each), against the loopback test service (tools/onlinesvc).

The host (Olef), "tvn -playonline -privateip 127.0.0.1" logged in through
its login screen, hosts the harbor from the online create page as in
check_window_online_host_join.py: the private address makes his profile id
the hosted game's peer id, which its startup variables and its full
information (the answer to a browser's extended ping) carry as the third
further server word. Each joiner, another program logged in as a profile
of its own, opens Servers, then Join, and double-clicks the host's row: the
join goes to that peer id through NAT negotiation instead of the address.
The service's negotiation is scripted per case (CASES):

- direct: the endpoints as the peers gave them; the private path connects;
- relayed: endpoints nobody listens on; both direct paths time out and the
  service relays;
- refused: endpoints nobody listens on and relaying refused; the join fails
  with the negotiation's log lines on both sides.

Where the join goes through, the host approves it and the match loads on
the joiner (check_window_online_join.joined_host). Both factories' state
changes ("Changed state: A -> B", the joiner's ACTIVE factory for the
host's id, the host's PASSIVE one for the joiner's) come in the order the
negotiation takes. Relayed, the service reads what each side sent through it
as a negotiated connection's messages: one hello each, every keep-alive
(261) answered by one 262 from the other side, no data block above 4000
bytes, and a send longer than that cut into 4000-byte blocks and the rest.

Every wait is for a frame, a log line or the service's journal, bounded.

usage: check_window_online_natjoin.py <tvn> <data folder> <scratch folder> [<output folder>]
Skipped (exit 0 with a note) without Xvfb.
"""
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from check_window_lan import at, keep  # noqa: E402
from check_window_lan_join import stop  # noqa: E402
from check_window_online_host_join import HOST_EMAIL, HOST_PLAYER, host_online, no_flag_filters  # noqa: E402
from check_window_online_join import JOIN_PAGE_BUTTON, SERVERS_BUTTON, double_click_joins, joined_host  # noqa: E402
from online_window import report_failures, run_online, start_second  # noqa: E402

# The state changes of a negotiation that found a direct path, as the
# factories go through them.
DIRECT_ACTIVE = ["IDLE -> ACTIVE_GET_ENDPOINTS",
                 "ACTIVE_GET_ENDPOINTS -> ACTIVE_SEND_REQUEST_TO_MEDIATING_SERVER",
                 "ACTIVE_SEND_REQUEST_TO_MEDIATING_SERVER -> ACTIVE_WAIT_FOR_MEDIATING_SERVER_RESPONSE",
                 "ACTIVE_WAIT_FOR_MEDIATING_SERVER_RESPONSE -> ACTIVE_TRY_PRIVATE_PUBLIC_ENDPOINTS",
                 "ACTIVE_TRY_PRIVATE_PUBLIC_ENDPOINTS -> CONNECTION_COMPLETED",
                 "CONNECTION_COMPLETED -> IDLE"]
DIRECT_PASSIVE = ["IDLE -> PASSIVE_GET_ENDPOINTS",
                  "PASSIVE_GET_ENDPOINTS -> PASSIVE_SEND_RESPONSE_TO_MEDIATING_SERVER",
                  "PASSIVE_SEND_RESPONSE_TO_MEDIATING_SERVER -> PASSIVE_TRY_PUBLIC_PRIVATE_ENDPOINTS",
                  "PASSIVE_TRY_PUBLIC_PRIVATE_ENDPOINTS -> CONNECTION_COMPLETED",
                  "CONNECTION_COMPLETED -> IDLE"]
# No direct path: the relaying server after the direct tries.
RELAYED_ACTIVE = DIRECT_ACTIVE[:4] + ["ACTIVE_TRY_PRIVATE_PUBLIC_ENDPOINTS -> ACTIVE_TRY_RELAYING_SERVER",
                                      "ACTIVE_TRY_RELAYING_SERVER -> CONNECTION_COMPLETED", DIRECT_ACTIVE[-1]]
RELAYED_PASSIVE = DIRECT_PASSIVE[:3] + ["PASSIVE_TRY_PUBLIC_PRIVATE_ENDPOINTS -> PASSIVE_TRY_RELAYING_SERVER",
                                        "PASSIVE_TRY_RELAYING_SERVER -> CONNECTION_COMPLETED", DIRECT_PASSIVE[-1]]
# Relaying refused as well: the relaying try fails the step, and the
# factory, cancelled, is back at IDLE (and failed).
REFUSED_ACTIVE = RELAYED_ACTIVE[:5] + ["ACTIVE_TRY_RELAYING_SERVER -> IDLE"]
REFUSED_PASSIVE = RELAYED_PASSIVE[:4] + ["PASSIVE_TRY_RELAYING_SERVER -> IDLE"]

# name, the service's negotiation, the joiner, whether the join goes
# through, both factories' states, the lines each side logs.
CASES = [
    {"name": "direct", "mode": {"unreachable": False, "relay": True},
     "joiner": {"name": "Mara Quill", "id": 7001}, "email": "mara@example.org", "joins": True,
     "active": DIRECT_ACTIVE, "passive": DIRECT_PASSIVE, "relays": 0,
     "joiner_lines": ["NATDEBUG private path found", "ACTIVE  NATDEBUG CONNECTION COMPLETETED"],
     "host_lines": ["PASSIVE NATDEBUG CONNECTION COMPLETETED"]},
    {"name": "relayed", "mode": {"unreachable": True, "relay": True},
     "joiner": {"name": "Ines Varga", "id": 7003}, "email": "ines@example.org", "joins": True,
     "active": RELAYED_ACTIVE, "passive": RELAYED_PASSIVE, "relays": 1,
     "joiner_lines": ["NATDEBUG private Timeout", "ACTIVE  NATDEBUG CONNECTION COMPLETETED"],
     "host_lines": ["PASSIVE NATDEBUG CONNECTION COMPLETETED"]},
    {"name": "refused", "mode": {"unreachable": True, "relay": False},
     "joiner": {"name": "Tomas Reed", "id": 7004}, "email": "tomas@example.org", "joins": False,
     "active": REFUSED_ACTIVE, "passive": REFUSED_PASSIVE, "relays": 0,
     "joiner_lines": ["Connection request failed", "NATDEBUG relaying Timeout", "opsi daisy",
                      "Processing failed at top level", "ACTIVE  NATDEBUG CONNECTION FAILED", "Failed to connect"],
     "host_lines": ["PASSIVE NATDEBUG CONNECTION FAILED"]},
]
# A negotiation tries each direct path for about 6 s, then relaying as long.
NEGOTIATION_LIMIT = 60.0
STATE = re.compile(r" mp +(\d+) pp +(\d+) (ACTIVE |PASSIVE) Changed state: (\S+ -> \S+)")


def states(log, role, peer):
    """The state changes of role's factories for peer, in order."""
    return [found.group(4) for found in STATE.finditer(log)
            if found.group(3).strip() == role and int(found.group(2)) == peer]


def lines_with(log, text, peer=None):
    """The log's lines holding text (and, with peer, naming it as "pp")."""
    return [line for line in log.split("\n")
            if text in line and (peer is None or re.search(r" pp +%d " % peer, line))]


def relayed_problems(service, case):
    """What the service carried between the two sides of the relayed join,
    against what a negotiated connection sends."""
    relayed = service.request(op="natneg_relayed")["relayed"]
    if len(relayed) != 1:
        return ["%d relayed connections, not 1: %r" % (len(relayed), relayed)]
    sides = relayed[0]
    print("relayed: %r" % sides)
    joiner, host = str(case["joiner"]["id"]), str(HOST_PLAYER["id"])
    if set(sides) != {joiner, host}:
        return ["the relayed connection joined %r, not %s and %s" % (sorted(sides), joiner, host)]
    problems = []
    for sender, receiver in ((joiner, host), (host, joiner)):
        sent, answered = sides[sender], sides[receiver]
        if sent["bad"]:
            problems.append("%s sent what is no negotiated connection's message: %r" % (sender, sent["bad"]))
        if sent["hellos"] != 1:
            problems.append("%s sent %d hellos, not 1" % (sender, sent["hellos"]))
        if answered["answers"] != sent["keepalives"]:
            problems.append("%s's %d keep-alives got %d answers" % (sender, sent["keepalives"], answered["answers"]))
        if sent["blocks"] == 0 or sent["largest"] > 4000:
            problems.append("%s sent %d data blocks, the largest %d bytes" % (sender, sent["blocks"], sent["largest"]))
        for split in sent["splits"]:
            blocks = [int(b) for b in split.split("+")]
            if any(b != 4000 for b in blocks[:-1]) or not 0 < blocks[-1] <= 4000:
                problems.append("%s's long send went as %s" % (sender, split))
    return problems


def join_case(session, host, joiner, case, server):
    """The joiner's double click on the host's row under the case's
    negotiation; False (failures noted) when it went otherwise."""
    service, failures, name = session.service, session.failures, case["name"]
    peer, own = HOST_PLAYER["id"], case["joiner"]["id"]
    service.request(op="natneg_mode", **case["mode"])
    relays = int(service.request(op="natneg_state")["relays"])
    joiner.click(at(SERVERS_BUTTON))
    joiner.click(at(JOIN_PAGE_BUTTON))
    joiner.rest()
    responder = int(service.request(op="tracker_hosted", server=server)["comm_port"])
    ping = "Ping to 127.0.0.1:%d" % responder
    # The row's short answer, then the extended one that carries the
    # host's full information (and so its peer id) into the row.
    if not joiner.until(lambda: joiner.running.log().count(ping) >= 2,
                        "%s: the list did not ask the host's responder twice" % name, 60.0):
        return False
    for _ in range(20):
        joiner.frame()
    if not double_click_joins(joiner):
        return False
    negotiating = "connecting NAT Negotiated to peer id %d..." % peer
    if not joiner.until(lambda: negotiating in joiner.running.log(),
                        "%s: the join did not go to the host's peer id %d" % (name, peer)):
        return False
    ended = "NATDEBUG CONNECTION %s" % ("COMPLETETED" if case["joins"] else "FAILED")
    if not joiner.until(lambda: lines_with(joiner.running.log(), "ACTIVE  " + ended)
                        and lines_with(host.running.log(), "PASSIVE " + ended, own),
                        "%s: the negotiation did not end with %s on both sides" % (name, ended), NEGOTIATION_LIMIT):
        return False
    if case["joins"] and not joined_host(joiner, server, 90.0):
        return False
    # The match runs: the host's unit frames reach the joiner.
    if case["joins"] and not joiner.until(lambda: "StartUnitFrames()" in joiner.running.log(),
                                          "%s: no unit frames of the host's match came" % name, 60.0):
        return False
    if not case["joins"] and not joiner.until(lambda: "Failed to connect" in joiner.running.log(),
                                              "%s: the join did not fail" % name):
        return False
    joiner_log, host_log = joiner.running.log(), host.running.log()
    for role, log, other, wanted in (("ACTIVE", joiner_log, peer, case["active"]),
                                     ("PASSIVE", host_log, own, case["passive"])):
        got = states(log, role, other)
        if got != wanted:
            failures.append("%s: the %s factory went %r, not %r" % (name, role, got, wanted))
    for text in case["joiner_lines"]:
        if not lines_with(joiner_log, text):
            failures.append("%s: the joiner did not log %r" % (name, text))
    for text in case["host_lines"]:
        if not lines_with(host_log, text, own):
            failures.append("%s: the host did not log %r for %d" % (name, text, own))
    relayed = int(service.request(op="natneg_state")["relays"]) - relays
    if relayed != case["relays"]:
        failures.append("%s: the service relayed %d connections, not %d" % (name, relayed, case["relays"]))
    for _ in range(10):
        joiner.frame()
    if case["relays"]:
        # Some frames of the match over the relay, then what it carried.
        for _ in range(30):
            joiner.frame()
        failures.extend("%s: %s" % (name, problem) for problem in relayed_problems(service, case))
    joiner.kept.append(keep(joiner.frame(), session.out, "online_natjoin_" + name))
    return True


def natjoin(session):
    service, failures = session.service, session.failures
    session.kept = []
    host = start_second(session, "host", ["-noclicktocontinue", "-privateip", "127.0.0.1"])
    host.log_in(HOST_PLAYER, email=HOST_EMAIL)
    host.rest()
    session.floor = host.client
    entry = host_online(session, host)
    if not entry:
        return 1
    server = int(entry["server"])
    if int(entry.get("word3", 0)) != HOST_PLAYER["id"]:
        failures.append("the registry lists the host's peer id as %r, not %d" % (entry.get("word3"), HOST_PLAYER["id"]))
    joiner = session
    for case in CASES:
        if joiner is not session:
            joiner = start_second(session, case["name"], ["-noclicktocontinue"])
            # Whatever a joiner's waits find is the check's.
            joiner.failures = failures
        joiner.kept = session.kept
        # Every earlier login's connection is another program's.
        joiner.floor = max([session.client, session.floor] + [other.client for other, _ in session.others])
        no_flag_filters(joiner.scratch.user_folder())
        joiner.log_in(case["joiner"], email=case["email"])
        joiner.rest()
        if not join_case(session, host, joiner, case, server):
            return 1
        # The next case's joiner is a program of its own: this one leaves.
        if joiner is not session:
            stop(joiner.running.process)
        joiner = None
    if failures:
        return 1
    print("the host behind a router (server %d, peer id %d) joined %s" % (
        server, HOST_PLAYER["id"], ", ".join(case["name"] for case in CASES)))
    for picture in session.kept:
        print("picture: " + picture)
    return 0


def check(session):
    # The negotiation and tracker lines of the journal.
    return report_failures(session, natjoin(session), lambda journal: "\n".join(
        line for line in journal.split("\n")
        if "tracker" in line or " 11" in line or " 109" in line or " 25" in line)[-6000:],
        "first joiner", lambda other: os.path.basename(other.out))


if __name__ == "__main__":
    sys.exit(run_online(check))
