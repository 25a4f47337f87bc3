#!/usr/bin/env python3
"""Runs a command while holding the machine-wide lock of the game's port
(/tmp/tvn_game_port.lock, the lock util-linux's `flock` takes for make's
GAME_PORT_LOCK and for a person's session): the game's LAN port is one per
machine, so a check that hosts or joins a match, or opens the program's
window, waits here while another program on the machine holds it.

A lock that an ancestor of this process already holds (a run started as
`flock /tmp/tvn_game_port.lock ctest ...`) is taken as held for the command:
waiting for it would wait for ever. The lock's file descriptor is not
handed to the command, so a process the command leaves behind does not keep
the lock.

usage: hold_game_port.py <command> [<argument> ...]
The exit status is the command's.
"""
import fcntl
import os
import signal
import subprocess
import sys
import time

LOCK_PATH = "/tmp/tvn_game_port.lock"


def ancestors():
    """The process ids from this process's parent up to the first one."""
    found = []
    pid = os.getppid()
    while pid > 1 and pid not in found:
        found.append(pid)
        try:
            with open("/proc/%d/stat" % pid) as stat:
                # The command's name is in parentheses and may hold spaces.
                pid = int(stat.read().rsplit(")", 1)[1].split()[1])
        except (OSError, ValueError, IndexError):
            break
    return found


def holders(path):
    """The process ids that hold a flock lock on path (/proc/locks)."""
    try:
        inode = os.stat(path).st_ino
        with open("/proc/locks") as locks:
            lines = locks.read().splitlines()
    except OSError:
        return []
    found = []
    for line in lines:
        words = line.split()
        # "1: FLOCK  ADVISORY  WRITE 1234 08:01:5678 0 EOF"; a waiting
        # lock's line has "->" after its number.
        if "->" in words or len(words) < 6 or words[1] != "FLOCK":
            continue
        try:
            if int(words[5].rsplit(":", 1)[1]) == inode:
                found.append(int(words[4]))
        except (ValueError, IndexError):
            continue
    return found


def main():
    command = sys.argv[1:]
    if not command:
        print(__doc__.split("\n")[-3])
        return 2
    # Read only (as flock opens it): the file may be another user's.
    lock = os.open(LOCK_PATH, os.O_RDONLY | os.O_CREAT, 0o666)
    try:
        mine = set(ancestors()) & set(holders(LOCK_PATH))
        if mine:
            print("the game's port lock is held by the process %d, an ancestor of this check" % min(mine))
        else:
            try:
                fcntl.flock(lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
            except BlockingIOError:
                print("waiting for the game's port lock %s (held by %s)" % (LOCK_PATH, holders(LOCK_PATH) or "?"))
                sys.stdout.flush()
                began = time.monotonic()
                fcntl.flock(lock, fcntl.LOCK_EX)
                print("the game's port lock came after %.1f s" % (time.monotonic() - began))
        sys.stdout.flush()
        child = subprocess.Popen(command)

        def passed_on(number, _frame):
            child.send_signal(number)
        for number in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
            signal.signal(number, passed_on)
        return child.wait()
    finally:
        os.close(lock)


if __name__ == "__main__":
    sys.exit(main())
