#!/usr/bin/python3
"""Writes the seeds of the online screens' fuzz targets: what the test
service hands the screens besides the master connection, honest and as its
hostile mode sends it (hostile.py): web pages and the status text from its
web host, the content terms, patch lists and download addresses of its
downloads, chat lines and room names of players, and radar blocks of fake
servers' extended ping answers.

Usage: make_screen_seeds.py OUT_DIR
    writes OUT_DIR/<target>/<seed>.bin for the targets named below
"""

import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

MARKUP = "<#F00>red</> <b>bold</b> <img=x.tga> \x07\x1b[2J"


def utf16(text, bom=True):
    return (b"\xff\xfe" if bom else b"") + text.encode("utf-16-le")


def radar(points, first, second, share=128, cut=False):
    block = struct.pack("<BB", share, len(points)) + b"".join(struct.pack("<BB", x, y) for x, y in points)
    if cut:
        return block
    block += struct.pack("<B", len(first)) + b"".join(struct.pack("<BB", x, y) for x, y in first)
    block += struct.pack("<B", len(second)) + b"".join(struct.pack("<BB", x, y) for x, y in second)
    return block


DIGEST = "0123456789ABCDEF" * 3

SEEDS = {
    # Web pages of the service: the news, the status, in 8-bit and UTF-16.
    "fuzz_web_text": {
        "news": b"Welcome to the front.\r\nServers are up.\r\n",
        "news_utf16": utf16("Nyheter: \u00e5\u00e4\u00f6\r\nRad tv\u00e5\r\n"),
        "markup": ("Hostile " + MARKUP + "\n").encode("latin-1"),
        "nul_inside": b"before\0after",
    },
    "fuzz_status_text": {
        "status": b"All services running.",
        "status_utf16": utf16("Maintenance at 12:00"),
        "markup": MARKUP.encode("latin-1"),
        "long": b"x" * 70000,
    },
    "fuzz_downloaded_text": {
        "terms": b"Terms of use\n\n1. Play fair.\n2. Be nice.\n",
        "terms_utf16": utf16("Villkor\n\n1. Spela r\u00e4tt.\n"),
        "markup": ("Terms " + MARKUP).encode("latin-1"),
    },
    # Chat lines, room names and group orders of players (UTF-16 units).
    "fuzz_chat_text": {
        "line": utf16("hello there", False),
        "markup": utf16(MARKUP, False),
        "group_order": utf16("_%GANG%_ JOINSERVER 5 6", False),
        "split_marker": utf16("_%GA_%GANG%_NG%_ LEAVESERVER 7", False),
        "group_room": utf16("_gangroom12_34", False),
        "clan_room": utf16("_clanchat_5", False),
        "cell": utf16("a\\b\\c", False),
    },
    # Patch lists: language, from, to, address, digest.
    "fuzz_patch_list": {
        "list": ("# patches\nEN 134 135 http://127.0.0.1:8080/patch_134_135.exe %s\n"
                 "DE 134 135 http://127.0.0.1:8080/patch_de.exe\n" % DIGEST).encode(),
        "no_digest": b"EN 134 137 http://127.0.0.1/p.exe\n",
        "hostile": ("EN 134 135 http://h/..\\..\\evil.exe %s\nEN 134 135 %s zz\n" % (DIGEST.lower(), "a" * 300)).encode(),
    },
    # Download addresses of offered maps and patches.
    "fuzz_download_name": {
        "map": b"http://127.0.0.1:8080/maps/harbor.sdf",
        "patch": b"http://127.0.0.1:8080/patch_134_135.exe",
        "backslashes": b"http://127.0.0.1:8080/..\\..\\x.sdf",
        "hidden": b"http://127.0.0.1:8080/.x.sdf",
        "short": b"http://h/a.sdf",
        "query": b"http://h/map.sdf?a=b/c",
        "long": b"http://h/" + b"m" * 240 + b".sdf",
    },
    # Radar blocks of extended ping answers.
    "fuzz_game_radar": {
        "three_points": radar([(0, 0), (129, 128), (255, 255)], [(10, 20), (30, 40)], [(200, 201)]),
        "no_units": radar([(64, 64), (192, 193)], [], [], cut=True),
        "counts_past_block": bytes([128, 200, 1, 2]),
        "empty": b"",
    },
}


def main():
    out = sys.argv[1]
    for target, seeds in SEEDS.items():
        folder = os.path.join(out, target)
        os.makedirs(folder, exist_ok=True)
        for name, data in seeds.items():
            with open(os.path.join(folder, name + ".bin"), "wb") as seed:
                seed.write(data)


if __name__ == "__main__":
    main()
