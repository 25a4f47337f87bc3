#!/usr/bin/env python3
"""The demo scene harness checked end to end.

Runs demoscene twice on the GL back end (headless) and once without a device,
then checks:
  - the two GL runs wrote the same bytes (frames, mix, sound starts, debris);
  - each frame matches its golden PNG (check_golden_images.py's tolerance:
    each channel within 2, at most 0.1 % of the pixels off);
  - the mix is the sum of the sound set's files from the frames the harness
    started them at, each at the back end's gain for a source at the centre
    (OpenAL Soft's default pan law, measured: 0.5957 on each side), within 3
    steps of 16 bits outside the first mixing chunk after each start (numpy);
  - every debris box rests on the harbor's ground as the height map read
    here says: on flat ground at its height plus half the box (plus a box
    for each box dropped at the same point before it), near its drop point,
    still;
  - the three demo models loaded with their bones and each queued its
    meshes in the view at the last step, and on the GL back end the scorch
    decal was cast onto the ground under the wreck, the lamp's flare was made
    and the wreck's smoke and fire emitted particles to the last step and the
    particle batcher drew them;
  - the run without a device wrote no picture, the same mix and debris, and
    the same models (it reads no surface of version 2, so it has no decal).

usage: check_demoscene.py [--record] <demoscene> <data folder> <work folder> <golden folder>
"""
import os
import shutil
import subprocess
import sys
import wave

import numpy
from PIL import Image

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "fixtures"))
import check_golden_images  # noqa: E402

STEPS = 240
FRAMES = (30, 90, 239)
SIZE = (256, 192)
SAMPLE_TOLERANCE = 3
RAMP_FRAMES = 2048  # OpenAL glides to a new source's gain over its first mixing chunk
# A mono source at the centre plays at this gain on each side of the stereo mix
# (OpenAL Soft's default pan law; measured, not fitted, so that a wrong volume
# anywhere on the way fails).
CENTRE_PAN_GAIN = 0.5957
HALF_BOX = 0.5
REST_TOLERANCE = 0.03
DRIFT_TOLERANCE = 0.5
STILL_SPEED = 0.05


def run(demoscene, data, out, device):
    shutil.rmtree(out, ignore_errors=True)
    command = [demoscene, "-device", device, "-width", str(SIZE[0]), "-height", str(SIZE[1]), "-steps", str(STEPS),
               "-frames", ",".join(str(f) for f in FRAMES), "-data", data, "-out", out]
    result = subprocess.run(command, capture_output=True, text=True, timeout=120)
    if result.returncode != 0:
        print(result.stdout, result.stderr)
        sys.exit("demoscene failed with %d: %s" % (result.returncode, " ".join(command)))
    return sorted(os.path.relpath(line, out) for line in result.stdout.split())


def read_mono(path):
    with wave.open(path, "rb") as file:
        assert file.getnchannels() == 1 and file.getsampwidth() == 2 and file.getframerate() == 44100, path
        return numpy.frombuffer(file.readframes(file.getnframes()), dtype="<i2").astype(numpy.float64)


def check_mix(data, out):
    with wave.open(os.path.join(out, "mix.wav"), "rb") as file:
        if (file.getnchannels(), file.getsampwidth(), file.getframerate()) != (2, 2, 44100):
            return ["the mix is not 44100 Hz 16-bit stereo"]
        mix = numpy.frombuffer(file.readframes(file.getnframes()), dtype="<i2").astype(numpy.float64).reshape(-1, 2)
    frames = mix.shape[0]
    expected = numpy.zeros(frames)
    compared = numpy.ones(frames, dtype=bool)
    starts = 0
    for line in open(os.path.join(out, "sounds.txt")):
        name, start = line.split()
        samples = read_mono(os.path.join(data, name))
        start = int(start)
        end = min(frames, start + len(samples))
        expected[start:end] += samples[:end - start]
        compared[start:start + RAMP_FRAMES] = False
        starts += 1
    if starts != 3:
        return ["%d sounds started, 3 expected" % starts]
    errors = []
    for channel, side in enumerate(("left", "right")):
        got = mix[compared, channel]
        reference = expected[compared]
        # The gain the mix shows, for the log; the check uses the known one.
        fitted = float(numpy.dot(got, reference) / numpy.dot(reference, reference))
        difference = numpy.abs(got - numpy.clip(numpy.round(reference * CENTRE_PAN_GAIN), -32768, 32767)).max()
        print("mix %s: gain %.4f (expected %.4f), largest difference %d over %d frames"
              % (side, fitted, CENTRE_PAN_GAIN, difference, int(compared.sum())))
        if difference > SAMPLE_TOLERANCE:
            errors.append("the %s channel differs from numpy's mix at gain %.4f by %d (the mix shows gain %.4f)"
                          % (side, CENTRE_PAN_GAIN, difference, fitted))
    return errors


def check_debris(data, out):
    with Image.open(os.path.join(data, "maps", "harbor", "height.tga")) as image:
        grey = numpy.asarray(image.convert("L"), dtype=numpy.float64)
    # Sample (x, z) is pixel row z, column x; heights are grey * 256 / 512.
    heights = grey / 2.0
    errors = []
    drops = []
    boxes = 0
    for line in open(os.path.join(out, "debris.txt")):
        words = line.split()
        if words[0] != "debris":
            continue
        boxes += 1
        drop = (float(words[3]), float(words[5]))
        rest = [float(v) for v in words[7:10]]
        speed = float(words[11])
        below = drops.count(drop)
        drops.append(drop)
        # The samples under the box's footprint (and the drift allowed).
        x0 = int((rest[0] - 1.0) // 3)
        z0 = int((rest[2] - 1.0) // 3)
        patch = heights[z0:z0 + 3, x0:x0 + 3]
        if patch.min() != patch.max():
            errors.append("debris %s rests on uneven ground" % words[1])
            continue
        ground = float(patch[0, 0])
        expected = ground + HALF_BOX + 2 * HALF_BOX * below
        print("debris %s: rests at %.4f, expected %.4f (ground %.2f, %d below)" % (words[1], rest[1], expected, ground, below))
        if abs(rest[1] - expected) > REST_TOLERANCE:
            errors.append("debris %s rests at %.4f, not %.4f" % (words[1], rest[1], expected))
        if abs(rest[0] - drop[0]) > DRIFT_TOLERANCE or abs(rest[2] - drop[1]) > DRIFT_TOLERANCE:
            errors.append("debris %s drifted from (%.2f, %.2f) to (%.2f, %.2f)" % (words[1], drop[0], drop[1], rest[0], rest[2]))
        if speed > STILL_SPEED:
            errors.append("debris %s still moves at %.3f" % (words[1], speed))
    if boxes != 6:
        errors.append("%d debris boxes, 6 expected" % boxes)
    return errors


# model file -> its bones (tools/make_demo_models.py)
MODELS = {"models/crate.qrb": 1, "models/infantry.qrb": 31, "models/wreck.qrb": 2}


def check_models(out, device):
    errors = []
    seen = {}
    decals = []
    lamps = []
    effects = []
    drawn = []
    for line in open(os.path.join(out, "scene.txt")):
        words = line.split()
        if words[0] == "model":
            seen[words[1]] = (int(words[3]), int(words[5]))
        elif words[0] == "decal":
            decals.append(" ".join(words[1:]))
        elif words[:2] == ["lamp", "flare"]:
            lamps.append(" ".join(words[2:]))
        elif words[0] == "effect":
            effects.append(words[2:])
        elif words[:2] == ["particles", "drawn"]:
            drawn.append(int(words[2]))
    if device and decals != ["on the ground"]:
        errors.append("the decal: %s" % decals)
    if device and lamps != ["made"]:
        errors.append("the lamp's flare: %s" % lamps)
    # The wreck burns the whole run: particles at the last step too.
    if device and not (len(effects) == 1 and effects[0][:2] == ["emitters", "2"] and int(effects[0][3]) > 0
                       and int(effects[0][6]) > 0):
        errors.append("the effect: %s" % effects)
    # The view's item drawer handed the particle batches to the batcher.
    if device and not (len(drawn) == 1 and drawn[0] > 0):
        errors.append("particles drawn through the batcher: %s" % drawn)
    for name, bones in MODELS.items():
        if name not in seen:
            errors.append("the model %s is missing" % name)
        elif seen[name][0] != bones or seen[name][1] < 1:
            errors.append("the model %s has %d bones and queued %d items" % (name, seen[name][0], seen[name][1]))
    return errors


def same_bytes(first, second, names):
    errors = []
    for name in names:
        with open(os.path.join(first, name), "rb") as a, open(os.path.join(second, name), "rb") as b:
            if a.read() != b.read():
                errors.append("%s differs between two runs" % name)
    return errors


def main():
    arguments = sys.argv[1:]
    record = arguments[:1] == ["--record"]
    if record:
        arguments = arguments[1:]
    demoscene, data, work, goldens = arguments
    first = run(demoscene, data, os.path.join(work, "first"), "gl")
    frames = ["frame_%04d.png" % f for f in FRAMES]
    others = ["mix.wav", "sounds.txt", "debris.txt", "scene.txt"]
    if first != sorted(frames + others):
        sys.exit("the GL run wrote %s" % first)
    errors = []
    for name in frames:
        with Image.open(os.path.join(work, "first", name)) as image:
            frame = image.convert("RGB")
        golden_path = os.path.join(goldens, "demoscene_" + name)
        if record:
            frame.save(golden_path)
            print(name, "recorded as", golden_path)
            continue
        with Image.open(golden_path) as image:
            golden = image.convert("RGB")
        result = check_golden_images.compare(frame, golden)
        if isinstance(result, str):
            errors.append("%s: %s" % (name, result))
        elif result > check_golden_images.PIXEL_FRACTION * frame.size[0] * frame.size[1]:
            errors.append("%s: %d pixels off" % (name, result))
        else:
            print("%s: %d pixels off" % (name, result))

    second = run(demoscene, data, os.path.join(work, "second"), "gl")
    if second != first:
        errors.append("the second run wrote %s" % second)
    else:
        errors += same_bytes(os.path.join(work, "first"), os.path.join(work, "second"), first)
    errors += check_mix(data, os.path.join(work, "first"))
    errors += check_debris(data, os.path.join(work, "first"))
    errors += check_models(os.path.join(work, "first"), True)

    headless = run(demoscene, data, os.path.join(work, "none"), "none")
    if headless != sorted(others):
        errors.append("the run without a device wrote %s" % headless)
    else:
        errors += same_bytes(os.path.join(work, "first"), os.path.join(work, "none"), ["mix.wav", "sounds.txt", "debris.txt"])
        errors += check_models(os.path.join(work, "none"), False)

    for error in errors:
        print("FAILED:", error)
    sys.exit(1 if errors else 0)


if __name__ == "__main__":
    main()
