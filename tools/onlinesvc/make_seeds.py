#!/usr/bin/python3
"""Writes the seeds of the master connection's fuzz target: the byte streams
the test service sends in its sessions (account answers of every kind, as
its own answer builder makes them, and crafted packets).

Usage: make_seeds.py OUT_DIR
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import account  # noqa: E402
import wire  # noqa: E402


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
    for name, data in seeds.items():
        with open(os.path.join(out, name + ".bin"), "wb") as seed:
            seed.write(data)


if __name__ == "__main__":
    main()
