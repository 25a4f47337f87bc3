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
import shutil
import subprocess
import sys

from PIL import Image

SIZE = 16
# Top left red, top right green, bottom left blue, bottom right white.
QUADRANTS = [[(255, 0, 0), (0, 255, 0)], [(0, 0, 255), (255, 255, 255)]]


def main():
    tests, folder = sys.argv[1], sys.argv[2]
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder, exist_ok=True)
    environment = dict(os.environ, TVN_SCREENSHOT_FOLDER=folder)
    run = subprocess.run(
        [tests, "--gtest_filter=QR_RenderD3D10ScreenTest.ScreenshotsAreWrittenInTheirFormats"],
        env=environment, capture_output=True, text=True, timeout=120)
    if run.returncode != 0 or "[  PASSED  ] 1 test" not in run.stdout:
        print(run.stdout, run.stderr)
        sys.exit("the test that writes the screenshots failed")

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
