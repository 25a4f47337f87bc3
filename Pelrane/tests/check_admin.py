#!/usr/bin/env python3
"""The administrator's console commands end to end: tvn hosts the harbor
headless with the server administrator's password in its environment, and
two tvn processes join it over loopback, each following an orders file
("joinorders") whose "console" lines run through the program's console.

The first client ("player") is no administrator: the host refuses the
administrator-only votes it asks for, and its wrong password logs it in as
nothing. The second ("admin") logs in with the right password; the host
reports it as administrator and its console then holds the administrator's
commands. It runs each of them in turn: the host ends each as a passed vote
of the command's type (and executes it), a team number out of range prints
the usage and sends nothing, and the kick removes the first client from the
match.

usage: check_admin.py <tvn> <data folder> <scratch folder>
"""
import os
import re
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_join import HOST_CONSOLE, debug_log, read_lines, start, stop  # noqa: E402
from tvn_process import Scratch  # noqa: E402

PASSWORD = "harb0rmaster"
WAIT_SECONDS = 240

# The administrator's commands in the order the admin client runs them, each
# with its argument and the vote type the host must end as passed. The match
# mode goes last: setting it ends the running match.
COMMANDS = [
    ("AdminDisallowSpec", "", 0),
    ("AdminAllowSpec", "", 1),
    ("AdminDisallowFreeSpec", "", 2),
    ("AdminAllowFreeSpec", "", 3),
    ("AdminDisallowTeamSpec", "2", 4),
    ("AdminAllowTeamSpec", "2", 5),
    ("AdminPauseGame", "", 11),
    ("AdminResumeGame", "", 12),
    ("AdminKickBanPlayer", None, 10),
    # After the kick: a player whose team join reaches the host while the
    # teams are locked is refused and removed from the match, and the
    # player may still be joining while the commands before the kick run.
    ("AdminLockTeams", "", 8),
    ("AdminUnlockTeams", "", 9),
    ("AdminSetMatchMode", "", 6),
    ("AdminExitMatchMode", "", 7),
]

# The server's game-over vote and the end of an aborted vote.
SERVER_VOTES = (19, 20)

FAILURES = []


def check(condition, what):
    if not condition:
        FAILURES.append(what)
    return condition


def wait_for(condition, seconds, processes):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        value = condition()
        if value:
            return value
        if any(process.poll() is not None for process in processes):
            return condition()
        time.sleep(0.25)
    return condition()


def vote_ends(lines, slot):
    """(type, second value, result) of every VoteEnded the host sent a slot."""
    ends = []
    for line in lines:
        fields = line.split(" ")
        if len(fields) >= 8 and fields[0] == slot and fields[2] == "VoteEnded":
            ends.append((int(fields[3]), int(fields[5]), fields[-1]))
    return ends


def main():
    program, data, scratch_root = sys.argv[1:4]
    os.makedirs(scratch_root, exist_ok=True)
    host_scratch = Scratch(os.path.join(scratch_root, "host"))
    os.makedirs(host_scratch.user_folder())
    with open(os.path.join(host_scratch.user_folder(), "tvnautoexec.txt"), "w") as out:
        out.write(HOST_CONSOLE)
    host_messages = os.path.join(scratch_root, "host_messages.txt")
    host_env = dict(host_scratch.env(), TVN_ADMIN_PASSWORD=PASSWORD)
    outputs = []

    def output(name):
        stream = open(os.path.join(scratch_root, name + "_output.txt"), "w")
        outputs.append(stream)
        return stream

    class Env:
        """The host's scratch with the password in its environment."""

        def env(self):
            return host_env

    host = start(program, data, Env(), ["-mmap", "harbor", "-messagelog", host_messages, "-frames", "100000000"], output("host"))
    processes = [host]
    scratches = [host_scratch]
    try:
        port = wait_for(lambda: (re.search(r"enabled reliable listening on port (\d+)", debug_log(host_scratch)) or [None, None])[1],
                        60, processes)
        if not check(port, "the host does not listen"):
            return
        check("the server administrator's password is set" in debug_log(host_scratch), "the host did not take the password")

        def join(name, orders):
            scratch = Scratch(os.path.join(scratch_root, name))
            scratches.append(scratch)
            orders_file = os.path.join(scratch_root, name + "_orders.txt")
            with open(orders_file, "w") as out:
                out.write("".join(line + "\n" for line in orders))
            messages = os.path.join(scratch_root, name + "_messages.txt")
            process = start(program, data, scratch, [
                "-frames", "100000000", "-join", "127.0.0.1:" + port, "-joinname", name,
                "-messagelog", os.path.relpath(messages, data), "-joinorders", os.path.relpath(orders_file, data)], output(name))
            processes.append(process)
            slot = wait_for(lambda: (re.search(r"received client id (\d+)", debug_log(scratch)) or [None, None])[1], 90, processes)
            return scratch, orders_file, slot

        # The administrator logs in and runs the commands up to the kick;
        # the rest follow once it knows of the player it kicks.
        orders = ["team 1", "console Admin " + PASSWORD, "wait admin", "console AdminAllowTeamSpec 3"]
        kick = [command for command, argument, _ in COMMANDS].index("AdminKickBanPlayer")
        for command, argument, _ in COMMANDS[:kick]:
            orders += ["console %s %s" % (command, argument), "wait vote"]
        admin_scratch, admin_orders, admin = join("admin", orders + ["wait orders"])
        if not check(admin is not None, "the admin was not approved"):
            return

        # The player asks for administrator-only votes (a pause, a kick of
        # the administrator) as a client without the console's checks
        # would, then tries a wrong password and a command its console does
        # not hold.
        player_scratch, _, player = join("player", [
            "team 2", "payload duneRifles", "vote 11 0 0", "vote 10 %s 0 out" % admin, "console Admin not-the-password",
            "wait notadmin", "console AdminPauseGame"])
        if not check(player is not None, "the player was not approved"):
            return
        refusals = wait_for(lambda: all(
            "Non-admin %s inited admin-only 'vote' type %d" % (player, vote) in debug_log(host_scratch) for vote in (11, 10))
            and "player %s is not server admin" % player in debug_log(host_scratch), 90, processes)
        check(refusals, "the host did not refuse the player's administrator-only votes and password")
        known = wait_for(lambda: "%s 158 PlayerSetsReady %s" % (admin, player) in read_lines(host_messages), 90, processes)
        if not check(known, "the admin never heard of the player"):
            return
        # The file is replaced whole (written beside it, then renamed), so
        # that the client never reads half of the new orders.
        with open(admin_orders) as current:
            text = current.read()
        for command, argument, _ in COMMANDS[kick:]:
            if argument is None:
                argument = "%d 0 bye" % (int(player) + 1)
            text += "console %s %s\nwait vote\n" % (command, argument)
        with open(admin_orders + ".new", "w") as out:
            out.write(text)
        os.replace(admin_orders + ".new", admin_orders)
        def ended():
            return [end for end in vote_ends(read_lines(host_messages), admin) if end[0] not in SERVER_VOTES]
        done = wait_for(lambda: len(ended()) >= len(COMMANDS), WAIT_SECONDS, [host])
        check(done, "the host ended %d of the admin's %d votes" % (len(ended()), len(COMMANDS)))
    finally:
        for process in processes:
            stop(process)
        for stream in outputs:
            stream.close()
    if FAILURES:
        return

    host_log = debug_log(host_scratch)
    sent = read_lines(host_messages)
    check(all(PASSWORD not in debug_log(scratch) for scratch in scratches), "a log shows the password")
    check("player %s is server admin" % admin in host_log, "the host did not log the admin in")
    check("%s 227 SetServerAdmin %s 1" % (admin, admin) in sent, "the host did not tell the admin it is administrator")
    # The player's refusals: no vote of its started, no administrator flag.
    check(not any(line.split(" ")[:4] == [slot, "159", "MakeVote", player] for slot in (admin, player) for line in sent),
          "the host started a vote the player asked for")
    check("%s 227 SetServerAdmin %s 1" % (player, player) not in sent, "the player became administrator with a wrong password")

    # Each command ended as a passed vote of its type, in order; the team
    # number 3 sent none.
    # (The match's end, which the match mode brings, starts and aborts votes
    # of the server's own.)
    ends = [end for end in vote_ends(sent, admin) if end[0] not in SERVER_VOTES]
    check([vote for vote, _, _ in ends] == [vote for _, _, vote in COMMANDS],
          "the admin's votes ended as types %s, not %s" % ([vote for vote, _, _ in ends], [vote for _, _, vote in COMMANDS]))
    check(all(result == "1" for _, _, result in ends), "an administrator's vote did not pass: %s" % ends)
    # The kick reached the player: its system message, and it left the
    # match.
    check('%s 169 PlayerShowSystemMessage 23 0 1 "bye"' % player in sent, "the host did not tell the player it was kicked")
    check("RemovePlayer(): called with reason 'bye'" in host_log and "removed player %s" % player in host_log,
          "the host did not remove the player for the kick's reason")
    for command, _, vote in COMMANDS:
        print("%s: vote type %d passed on the host" % (command, vote))


if __name__ == "__main__":
    main()
    for failure in FAILURES:
        print("FAILED: " + failure)
    sys.exit(1 if FAILURES else 0)
