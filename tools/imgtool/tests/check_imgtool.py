#!/usr/bin/python3
"""Runs imgtool over the image fixtures and reads what it wrote with Pillow.

    check_imgtool.py IMGTOOL FIXTURE_FOLDER OUTPUT_FOLDER

Every fixture marked "convert" in the manifest is converted to TGA, BMP and
DDS. Pillow must read each output as the
pixels the fixture holds (NAME.expect, in the engine's image order): the TGA
exactly at the image's depth, the BMP as the image converted to 24 bits,
upright. A DDS file must decode the same in Pillow and in the engine, and a
smooth picture must survive the block compression closely. Bad input and bad
usage must fail with exit status 1 and 2.
"""

import os
import struct
import subprocess
import sys

from PIL import Image


def run(tool, *arguments):
    return subprocess.run([tool, *map(str, arguments)], capture_output=True)


def to_rgb(expected, bits):
    """The engine's conversion of image-order pixels to R, G, B bytes."""
    out = bytearray()
    if bits == 8:
        for g in expected:
            out += bytes((g, g, g))
    elif bits == 16:
        for i in range(0, len(expected), 2):
            word = (expected[i] << 8) | expected[i + 1]
            out += bytes((((word >> 10) & 31) * 8, ((word >> 5) & 31) * 8, (word & 31) * 8))
    elif bits == 24:
        out += expected
    else:
        for i in range(0, len(expected), 4):
            out += expected[i + 1:i + 4]
    return bytes(out)


def same_pixels(got, want, bits, alpha_tolerance):
    """Equal bytes, except that a 32-bit pixel's alpha may differ by the
    tolerance (DXT5 rounding)."""
    if len(got) != len(want):
        return False
    for i, (g, w) in enumerate(zip(got, want)):
        allowed = alpha_tolerance if bits == 32 and i % 4 == 0 else 0
        if abs(g - w) > allowed:
            return False
    return True


def image_order(im):
    if im.mode in ("L", "RGB"):
        return im.tobytes()
    rgba = im.convert("RGBA").tobytes()
    out = bytearray(len(rgba))
    out[0::4] = rgba[3::4]
    out[1::4] = rgba[0::4]
    out[2::4] = rgba[1::4]
    out[3::4] = rgba[2::4]
    return bytes(out)


class Checker:
    def __init__(self, tool, fixtures, output):
        self.tool = tool
        self.fixtures = fixtures
        self.output = output
        self.failures = []
        self.checked = 0

    def fail(self, message):
        self.failures.append(message)

    def convert(self, name, target, args, folder=None):
        result = run(self.tool, "convert", os.path.join(folder or self.fixtures, name), target, *args)
        if result.returncode != 0:
            self.fail("%s -> %s: exit %d: %s" % (name, target, result.returncode, result.stderr.decode()))
            return False
        return True

    def check(self, record):
        name, arg_bits, arg_width, arg_height = record[1], *map(int, record[2:5])
        bits, width, height, tolerance = map(int, record[5:9])
        args = []
        for option, value in (("--bits", arg_bits), ("--width", arg_width), ("--height", arg_height)):
            if value >= 0:
                args += [option, value]
        with open(os.path.join(self.fixtures, name + ".expect"), "rb") as f:
            expected = f.read()
        base = os.path.join(self.output, os.path.splitext(name)[0])

        info = run(self.tool, "info", os.path.join(self.fixtures, name), *args)
        if info.stdout.decode().split() != [str(bits), str(width), str(height)]:
            self.fail("%s: info printed %r" % (name, info.stdout))

        if self.convert(name, base + ".tga", args):
            with Image.open(base + ".tga") as im:
                im.load()
                if im.size != (width, height):
                    self.fail("%s: TGA of size %s" % (name, im.size))
                elif bits == 16:
                    got = im.convert("RGB").tobytes()
                    want = to_rgb(expected, 16)
                    if any((g >> 3) != (w >> 3) for g, w in zip(got, want)):
                        self.fail("%s: the 16-bit TGA reads other colours" % name)
                elif not same_pixels(image_order(im), expected, bits, tolerance):
                    self.fail("%s: the TGA reads other pixels" % name)

        if self.convert(name, base + ".bmp", args):
            with Image.open(base + ".bmp") as im:
                im.load()
                if im.mode != "RGB" or im.size != (width, height):
                    self.fail("%s: BMP of mode %s, size %s" % (name, im.mode, im.size))
                elif im.tobytes() != to_rgb(expected, bits):
                    self.fail("%s: the BMP reads other pixels" % name)
        if self.convert(name, base + ".dds", args):
            self.check_dds(name, base, expected, bits, width, height)
        self.checked += 1

    def check_dds(self, name, base, expected, bits, width, height):
        with open(base + ".dds", "rb") as f:
            data = f.read()
        pixel_flags, fourcc = struct.unpack_from("<I4s", data, 80)
        if bits == 8:
            # Uncompressed 8-bit alpha holding the grey values.
            if pixel_flags != 0x2 or data[128:] != expected:
                self.fail("%s: the 8-bit DDS holds other values" % name)
            return
        if bits == 16:
            # Uncompressed X1R5G5B5, little-endian words.
            words = bytearray(expected)
            words[0::2], words[1::2] = expected[1::2], expected[0::2]
            if pixel_flags != 0x40 or data[128:] != bytes(words):
                self.fail("%s: the 16-bit DDS holds other values" % name)
            return
        want_fourcc = b"DXT1" if bits == 24 else b"DXT5"
        if fourcc != want_fourcc:
            self.fail("%s: DDS of type %r" % (name, fourcc))
            return
        # Pillow and the engine must decode the blocks alike (only whole
        # blocks: the engine leaves partial ones zero).
        with Image.open(base + ".dds") as im:
            im.load()
            pillow = image_order(im.convert("RGBA"))
        if not self.convert(os.path.basename(base) + ".dds", base + "_dds.tga", [], self.output):
            return
        with Image.open(base + "_dds.tga") as im:
            im.load()
            engine = image_order(im.convert("RGBA"))
        whole_width, whole_height = width // 4 * 4, height // 4 * 4
        for y in range(whole_height):
            row = slice(y * width * 4, (y * width + whole_width) * 4)
            if not same_pixels(engine[row], pillow[row], 32, 1):
                self.fail("%s: Pillow and the engine decode the DDS differently in row %d" % (name, y))
                break
        # The compression keeps the picture: a small mean error on the
        # colours (the fixtures are half noise, which DXT cannot keep).
        source = to_rgb(expected, bits)
        decoded = to_rgb(pillow, 32)
        error = sum(abs(a - b) for a, b in zip(source, decoded)) / max(1, len(source))
        if error > 40:
            self.fail("%s: the DDS colours are off by %.1f on average" % (name, error))

    def check_errors(self):
        missing = os.path.join(self.output, "missing.tga")
        result = run(self.tool, "convert", missing, os.path.join(self.output, "never.tga"))
        if result.returncode != 1 or b"missing.tga" not in result.stderr:
            self.fail("a missing input gave exit %d: %r" % (result.returncode, result.stderr))
        result = run(self.tool, "convert", os.path.join(self.fixtures, "tga_grey.tga"),
                     os.path.join(self.output, "x.png"))
        if result.returncode != 1:
            self.fail("an unknown output format gave exit %d" % result.returncode)
        for arguments in ((), ("convert", "a.tga"), ("info", "a.tga", "--bits"), ("info", "a.tga", "--width", "x")):
            result = run(self.tool, *arguments)
            if result.returncode != 2:
                self.fail("usage %r gave exit %d" % (arguments, result.returncode))


def main(tool, fixtures, output):
    os.makedirs(output, exist_ok=True)
    checker = Checker(tool, fixtures, output)
    records = []
    with open(os.path.join(fixtures, "manifest.txt")) as manifest:
        records = [line.rstrip("\n").split("\t") for line in manifest]
    converted = {r[1] for r in records if r[0] == "convert"}
    for record in records:
        if record[0] == "load" and record[1] in converted:
            checker.check(record)
    checker.check_errors()
    for failure in checker.failures:
        print("FAILED:", failure)
    print("%d fixtures converted, %d failures" % (checker.checked, len(checker.failures)))
    return 1 if checker.failures or checker.checked == 0 else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:4]))
