#!/usr/bin/env python3
"""The GL back end's screenshots decoded by Pillow.

Runs the qrender test that draws four coloured quadrants on a 16 x 16 screen
and saves them as BMP, JPEG and DDS files
(QR_RenderD3D10ScreenTest.ScreenshotsAreWrittenInTheirFormats), with
TVN_SCREENSHOT_FOLDER naming where the files go, then decodes each file with
Pillow and compares every pixel with the drawn quadrants, each channel
within 2.

Usage: check_screenshots.py <qrender_tests> <folder to write>
"""
import os
import sys

from PIL import Image

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scene", "tests"))
from screenshot_run import run_screenshot_test  # noqa: E402

SIZE = 16
# Top left red, top right green, bottom left blue, bottom right white.
QUADRANTS = [[(255, 0, 0), (0, 255, 0)], [(0, 0, 255), (255, 255, 255)]]


def main():
    tests, folder = sys.argv[1], sys.argv[2]
    run_screenshot_test(tests, folder, "QR_RenderD3D10ScreenTest.ScreenshotsAreWrittenInTheirFormats")

    for name, kind in (("screen.bmp", "BMP"), ("screen.jpg", "JPEG"), ("screen.dds", "DDS")):
        with Image.open(os.path.join(folder, "shots", name)) as image:
            if image.format != kind or image.size != (SIZE, SIZE):
                sys.exit("%s: %s %r, expected %s %r" % (name, image.format, image.size, kind, (SIZE, SIZE)))
            pixels = image.convert("RGB").load()
        for y in range(SIZE):
            for x in range(SIZE):
                expected = QUADRANTS[y // (SIZE // 2)][x // (SIZE // 2)]
                got = pixels[x, y]
                if any(abs(a - b) > 2 for a, b in zip(got, expected)):
                    sys.exit("%s: pixel (%d, %d) is %r, expected %r" % (name, x, y, got, expected))
        print(name, "decodes to the drawn quadrants")


if __name__ == "__main__":
    main()
