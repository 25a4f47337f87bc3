#!/usr/bin/env python3
"""Runs the drawer test that writes the glyph atlas as a DXT3 DDS file with
its glyph table, decodes the DDS with Pillow and compares each glyph's
alpha with the coverage freetype-py renders for the same face and size
(within the 4-bit alpha step)."""
import os
import subprocess
import sys

import freetype
from PIL import Image


def main():
    binary, folder = sys.argv[1], sys.argv[2]
    os.makedirs(folder, exist_ok=True)
    env = dict(os.environ, QG_ATLAS_FOLDER=folder)
    subprocess.run([binary, "--gtest_filter=QG_DrawerTest.GlyphAtlasWritesItsDds"], check=True, env=env)
    image = Image.open(os.path.join(folder, "atlas.dds"))
    image.load()
    alpha = image.convert("RGBA").getchannel("A")
    with open(os.path.join(folder, "atlas.txt")) as table:
        face_file, pixels = table.readline().split()
        face = freetype.Face(face_file)
        face.set_pixel_sizes(0, int(pixels))
        failures = 0
        glyphs = 0
        for line in table:
            code, x, y, w, h = (int(v) for v in line.split())
            face.load_char(chr(code), freetype.FT_LOAD_RENDER | freetype.FT_LOAD_TARGET_LIGHT)
            bitmap = face.glyph.bitmap
            if (bitmap.width, bitmap.rows) != (w, h):
                print("glyph %d: size %dx%d, FreeType %dx%d" % (code, w, h, bitmap.width, bitmap.rows))
                failures += 1
                continue
            glyphs += 1
            for row in range(h):
                for column in range(w):
                    expected = bitmap.buffer[row * bitmap.pitch + column]
                    got = alpha.getpixel((x + column, y + row))
                    if abs(got - expected) > 17:
                        print("glyph %d at %d,%d: alpha %d, coverage %d" % (code, column, row, got, expected))
                        failures += 1
    if failures or glyphs == 0:
        print("%d mismatches, %d glyphs" % (failures, glyphs))
        return 1
    print("%d glyphs match" % glyphs)
    return 0


if __name__ == "__main__":
    sys.exit(main())
