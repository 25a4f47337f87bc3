#!/usr/bin/python3
"""Writes the seeds of the master connection's fuzz target: the byte streams
the test service sends in its sessions. The sessions it recorded
(onlinesvc.py --record) while the program logged in are kept in sessions/,
one packet a line in hex (Pelrane/tests/check_headless_login.py records them
again with TVN_RECORD_SESSIONS=1): each becomes the seed "session_<name>".
Beside them, account answers of every kind, as the service's own answer
builder makes them, crafted packets, and each case of the hostile mode
(hostile.py) after a login, followed by its canary: "hostile_<case>".

Usage: make_seeds.py OUT_DIR
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import account  # noqa: E402
import chat  # noqa: E402
import clans  # noqa: E402
import extras  # noqa: E402
import groups  # noqa: E402
import hosting  # noqa: E402
import hostile  # noqa: E402
import ladders  # noqa: E402
import messaging  # noqa: E402
import tournaments  # noqa: E402
import wire  # noqa: E402

for module in (chat, clans, groups, extras, tournaments, ladders):
    messaging.ENCODERS.update(module.ENCODERS)


class NoService:
    message_hooks = []
    handlers = {}


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    builder = account.Account(NoService(), account.DEFAULT_KEYS)
    key = 0x54564E31
    token = {"words": [1, 7001, 303, 404, 505], "hash": "ab" * 24, "algorithm": 1}
    login = builder.build_answer({"type": 3, "key_id": key, "token": token})
    seeds = {
        "login": login,
        "login_failed": builder.build_answer({"type": 3, "key_id": key, "status": 106, "success": 0}),
        "session": login + builder.build_answer({"type": 13, "key_id": key, "token": token, "interval": 60})
        + builder.build_answer({"type": 17, "key_id": key, "profiles": [{"name": "A", "id": 1}] * 6, "last_used": 1})
        + builder.build_answer({"type": 15, "key_id": key}),
        "prepare_create": builder.build_answer({"type": 7, "key_id": key, "country": "SE"})
        + builder.build_answer({"type": 5, "key_id": key}),
        "version": builder.build_answer({"type": 20, "key_id": key, "status": 101, "values": [1, 2],
                                         "texts": ["a", "b"]}),
        "maintenance": builder.build_answer({"type": 3, "key_id": key, "status": 135}),
        "compressed": builder.build_answer({"type": 3, "key_id": key, "token": token, "compress": True}),
        "fixed_key": builder.build_answer({"type": 3, "key_id": 0, "token": token}),
        "numbers": wire.make_packet(b"\x15\x00") + wire.make_packet(b"\x04\x01")
        + wire.make_packet(b"\xf0\x00\x01\x00\x00\x00\x17\x00\x05\x00\x00\x00"),
    }
    # What the service sends a hosted server's registration.
    seeds["hosting"] = b"".join(wire.packets_of([hosting.encode(m) for m in [
        {"number": 214, "challenge": 77}, {"number": 217, "server_id": 7001},
        {"number": 218, "hex": "01000000" * 4, "value": 1}, {"number": 163, "banned": ["abc", "xyz"]},
        {"number": 150, "profile": 42, "value": 41}, {"number": 155, "values": [1, 2, 3], "hex": "0102"},
        {"number": 158, "profile": 42}, {"number": 159, "queue": 5}, {"number": 161, "queue": 5},
        {"number": 164, "hashes": [7, 8]}, {"number": 225, "value": 9}, {"number": 227, "map": 7, "flag": True},
        {"number": 229, "values": [1, 2, 3, 4, 5, 6]}, {"number": 216, "reason": 3}, {"number": 149}]]))
    sessions = os.path.join(os.path.dirname(os.path.abspath(__file__)), "sessions")
    for name in sorted(os.listdir(sessions)) if os.path.isdir(sessions) else []:
        if name.endswith(".txt"):
            with open(os.path.join(sessions, name)) as kept:
                seeds["session_" + name[:-4]] = b"".join(bytes.fromhex(line.strip()) for line in kept if line.strip())
    canary = wire.make_packet(messaging.encode({"number": 25, "name": "Canary", "id": 5150, "status": 1}))
    for case, build in sorted(hostile.CASES.items()):
        built = build({"room": 100, "web": "http://127.0.0.1:1"})
        packet = built if isinstance(built, bytes) else wire.make_packet(b"".join(built))
        seeds["hostile_" + case] = login + packet + canary
    for name, data in seeds.items():
        with open(os.path.join(out, name + ".bin"), "wb") as seed:
            seed.write(data)


if __name__ == "__main__":
    main()
