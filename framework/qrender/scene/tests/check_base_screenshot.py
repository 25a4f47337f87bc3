#!/usr/bin/env python3
"""The base renderer's screenshots decoded by Pillow.

Runs the qrender test that saves the buffer read of an 8 x 4 screen as a TGA
file (QR_RenderDebugTest.ScreenshotsAreSavedWithTheReadPixelsUnlessDirect),
with TVN_SCREENSHOT_FOLDER naming where the files go, then decodes each file
with Pillow and compares every pixel with the pattern the read wrote.

Usage: check_base_screenshot.py <qrender_tests> <folder to write>
"""
import os
import sys

from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from screenshot_run import run_screenshot_test  # noqa: E402

WIDTH, HEIGHT = 8, 4


def pattern(x, y):
    return ((x * 31 + 5) & 0xFF, (y * 60 + 10) & 0xFF, ((x + y) * 17 + 200) & 0xFF)


def main():
    tests, folder = sys.argv[1], sys.argv[2]
    run_screenshot_test(tests, folder, "QR_RenderDebugTest.ScreenshotsAreSavedWithTheReadPixelsUnlessDirect")
    for name, kind in (("base.tga", "TGA"),):
        with Image.open(os.path.join(folder, name)) as image:
            if image.format != kind or image.size != (WIDTH, HEIGHT) or image.mode != "RGB":
                sys.exit("%s: %s %s %r" % (name, image.format, image.mode, image.size))
            pixels = image.load()
            for y in range(HEIGHT):
                for x in range(WIDTH):
                    if pixels[x, y] != pattern(x, y):
                        sys.exit("%s: pixel (%d, %d) is %r, expected %r" % (name, x, y, pixels[x, y], pattern(x, y)))
        print(name, "decodes to the read pixels")


if __name__ == "__main__":
    main()
