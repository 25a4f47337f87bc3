#!/usr/bin/env python3
"""The producer's recording decoded back and held against what was recorded.

The program hosts a harbor match of bots headless with the producer's switch
("producer") at 640 x 480 for a few seconds of the match. The user's console
file starts, in the same frame, three recordings of the same moments:

- the producer's recording ("Producer.ToggleRecording": "Videos/Video0001.avi",
  MPEG-4 under "XVID" at 320 x 240 and 15 frames a second, the final mix as
  44,100 Hz stereo PCM);
- the frame recorder's pictures ("VideoRecordToTGA", "VideoRecordingStart"):
  the renderer's capture of every frame, whole, as TGA;
- the sound recorder ("AudioRecordingStart"): the post-mix tap's samples as a
  WAV file.

The recording is decoded through the program's movie layer (tools/moviedump,
platform/video) and probed with ffprobe:

- the movie layer decodes as many frames as ffprobe counts; the picture lasts
  frames / 15 s (ffprobe's duration within a frame) and follows the sound
  clock: its frame count is the sound track's length in frames within one;
- chosen frames (every FRAME_STRIDE-th) each equal a capture of the frame
  recorder, reduced to 320 x 240 by averaging each 2 x 2 block as the recorder
  does, in order (the captures they equal never go back in time). The
  tolerance is MPEG-4's at the recorder's default quality: a PSNR of at least
  MIN_PSNR dB over the compared area and a mean difference per channel of at
  most MAX_MEAN_DIFFERENCE. The area is the world view between the camera
  array's top row and the button bar, left of the broadcast cell: the
  producer's screen draws its GUIs (the bar, the cells' labels, the
  recording's mark) after the recorder took its picture, and the capture
  holds them;
- the sound track equals the post-mix tap's samples sample for sample (PCM is
  lossless: no tolerance), from where the producer's tap began, over the
  whole track but the last frame's sound, and it is not silence.

usage: check_producer_recording_decode.py <tvn> <moviedump> <data folder> <scratch folder>
"""
import glob
import os
import subprocess
import sys
import wave

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_producer_recording import probe  # noqa: E402
from tvn_process import Run, Scratch, make_data  # noqa: E402

FRAMES = 75
RATE = 15
SAMPLE_RATE = 44100
WIDTH, HEIGHT = 320, 240
OPTIONS = b"myGraphicsCardId 0:65541\r\nmyWidth 640\r\nmyHeight 480\r\nmyFullscreenFlag 0\r\n"
FRAME_STRIDE = 2
MIN_PSNR = 30.0
MAX_MEAN_DIFFERENCE = 4.0
# The compared area of the 320 x 240 picture: rows and columns (end
# excluded).
AREA_ROWS = (64, 224)
AREA_COLUMNS = (0, 236)
# A sound track quieter than this peak counts as silence.
LEAST_PEAK = 64
FAILURES = []


def check(condition, what):
    if not condition:
        FAILURES.append(what)
    return condition


def console_file(out):
    return ("Producer.VideoWidth %d\nProducer.VideoHeight %d\nProducer.VideoFrameRate %d\n"
            "VideoRecordingFps %d\nVideoRecordToTGA 1\nVideoRecordingStart %s\nAudioRecordingStart %s\n"
            "Producer.ToggleRecording\n" % (WIDTH, HEIGHT, RATE, RATE, os.path.join(out, "capture"),
                                           os.path.join(out, "tap")))


def decode(moviedump, video, folder):
    """The movie layer's frames (n x 240 x 320 x 3) and sound (n x 2), and
    its printed figures."""
    import numpy
    os.makedirs(folder, exist_ok=True)
    result = subprocess.run([moviedump, video, folder], capture_output=True, text=True, timeout=120)
    if not check(result.returncode == 0, "moviedump failed: %s" % result.stderr):
        return None, None, {}
    figures = {line.split()[0]: line.split()[1:] for line in result.stdout.splitlines() if line.strip()}
    frames = numpy.fromfile(os.path.join(folder, "frames.rgb"), dtype=numpy.uint8).reshape(-1, HEIGHT, WIDTH, 3)
    sound_path = os.path.join(folder, "sound.s16")
    sound = numpy.fromfile(sound_path, dtype="<i2").reshape(-1, 2) if os.path.exists(sound_path) else None
    return frames, sound, figures


def captures(out):
    """The frame recorder's pictures in order, each reduced to 320 x 240 by
    the recorder's area average (each channel's 2 x 2 sum, rounded)."""
    import numpy
    from PIL import Image
    reduced = []
    for path in sorted(glob.glob(os.path.join(out, "capture_0001_*.tga"))):
        with Image.open(path) as picture:
            pixels = numpy.asarray(picture.convert("RGB"), dtype=numpy.int32)
        height, width = pixels.shape[:2]
        sy, sx = height // HEIGHT, width // WIDTH
        blocks = pixels[:HEIGHT * sy, :WIDTH * sx].reshape(HEIGHT, sy, WIDTH, sx, 3).sum(axis=(1, 3))
        reduced.append((blocks + sy * sx // 2) // (sy * sx))
    return numpy.array(reduced)


def check_frames(frames, reduced):
    import numpy
    if not check(len(reduced) > 0, "the frame recorder wrote no capture"):
        return
    rows, columns = slice(*AREA_ROWS), slice(*AREA_COLUMNS)
    shots = reduced[:, rows, columns].astype(numpy.float64)
    last = 0
    compared = 0
    shown = set()
    for index in range(0, len(frames), FRAME_STRIDE):
        frame = frames[index, rows, columns].astype(numpy.float64)
        errors = ((shots - frame[None]) ** 2).reshape(len(shots), -1).mean(axis=1)
        best = int(errors.argmin())
        psnr = 10.0 * numpy.log10(255.0 * 255.0 / max(errors[best], 1e-9))
        mean = numpy.abs(shots[best] - frame).mean(axis=(0, 1))
        compared += 1
        print("recorded frame %d: the capture %d, %.1f dB, mean difference per channel %s" % (
            index, best, psnr, " ".join("%.2f" % m for m in mean)))
        check(psnr >= MIN_PSNR, "the recorded frame %d is %.1f dB from its nearest capture (%d)" % (index, psnr, best))
        check(mean.max() <= MAX_MEAN_DIFFERENCE, "the recorded frame %d differs from the capture %d by %.2f on average"
              % (index, best, mean.max()))
        # Ties (a still picture) go to the earliest capture that is no
        # earlier than the last one.
        ties = [k for k in range(len(errors)) if errors[k] <= errors[best] + 1e-9 and k >= last]
        chosen = ties[0] if ties else best
        check(chosen >= last, "the recorded frame %d shows the capture %d, earlier than the last one's %d" % (
            index, best, last))
        last = max(last, chosen)
        shown.add(chosen)
    check(compared >= 5, "only %d frames compared" % compared)
    # The match's first frames change (the view settles): the frames
    # compared show several of them.
    check(len(shown) >= 3, "the frames compared show only the captures %s" % sorted(shown))


def check_sound(sound, tap_path):
    import numpy
    if not check(sound is not None and len(sound) > 0, "the movie layer decoded no sound track"):
        return
    with wave.open(tap_path) as tap_file:
        check(tap_file.getframerate() == SAMPLE_RATE and tap_file.getnchannels() == 2 and tap_file.getsampwidth() == 2,
              "the tap's file is not 44,100 Hz stereo 16-bit")
        tap = numpy.frombuffer(tap_file.readframes(tap_file.getnframes()), dtype="<i2").reshape(-1, 2)
    # The producer's tap went on the mix after the sound recorder's: its
    # track starts later in the tap's file. The last frame's sound is left
    # out (the recorders stop in turn at the exit).
    spare = SAMPLE_RATE // RATE
    length = len(sound) - spare
    if not check(length > SAMPLE_RATE, "the sound track is too short (%d frames)" % len(sound)):
        return
    # Both tracks start with the match's silence: they are lined up on the
    # first 0.1 s of sound.
    loud = numpy.nonzero(numpy.abs(sound[:length]).max(axis=1) >= LEAST_PEAK)[0]
    if not check(len(loud) > 0 and loud[0] + SAMPLE_RATE // 10 <= length, "the sound track is silence"):
        return
    first = int(loud[0])
    head = sound[first:first + SAMPLE_RATE // 10]
    candidates = numpy.nonzero((tap == head[0]).all(axis=1))[0]
    starts = [int(o) - first for o in candidates if o >= first and numpy.array_equal(tap[o:o + len(head)], head)]
    if not check(starts, "the sound track's first 0.1 s of sound are nowhere in the tap's file"):
        return
    start = starts[0]
    if not check(start + length <= len(tap), "the tap's file ends %d frames before the sound track" % (
            start + length - len(tap))):
        return
    equal = int((tap[start:start + length] == sound[:length]).all(axis=1).sum())
    print("the sound track: %d frames, the tap's file %d; equal to the tap from its frame %d over %d of %d frames; "
          "peak %d" % (len(sound), len(tap), start, equal, length, int(numpy.abs(sound).max())))
    check(equal == length, "the sound track differs from the tap's samples in %d of %d frames" % (length - equal, length))


def main():
    program, moviedump, data, root = sys.argv[1:5]
    os.makedirs(root, exist_ok=True)
    folder = make_data(data, os.path.join(root, "data"))
    scratch = Scratch(os.path.join(root, "host"))
    out = os.path.join(root, "recorded")
    os.makedirs(scratch.user_folder())
    os.makedirs(out, exist_ok=True)
    for old in glob.glob(os.path.join(out, "*")):
        os.remove(old)
    with open(os.path.join(scratch.user_folder(), "Game Options - Divizizar.txt"), "wb") as options:
        options.write(OPTIONS)
    with open(os.path.join(scratch.user_folder(), "tvnautoexec.txt"), "w") as console:
        console.write(console_file(out))
    run = Run(program, ["-keepworkdir", "-debug", "-headless", "-console", "-producer", "-mmap", "harbor", "-bots", "1",
                        "-noinitialdelay", "-frames", str(FRAMES)], folder, scratch.env(), timeout=300)
    video = os.path.join(scratch.user_folder(), "Videos", "Video0001.avi")
    tap = os.path.join(out, "tap_0001.wav")
    if not check(run.status == 0 and os.path.exists(video) and os.path.exists(tap),
                 "the run (status %s) wrote no recording or no tap file" % run.status):
        print(run.describe()[-6000:])
    else:
        values = probe(video)
        frames, sound, figures = decode(moviedump, video, os.path.join(root, "decoded"))
        if frames is not None:
            probed = int(values.get("streams.stream.0.nb_frames", "0"))
            duration = float(values.get("streams.stream.0.duration", "0") or 0)
            print("ffprobe: %d frames, %.3f s at %s; the sound track %s frames; the movie layer: %s" % (
                probed, duration, values.get("streams.stream.0.r_frame_rate"), values.get("streams.stream.1.nb_frames"),
                "; ".join("%s %s" % (k, " ".join(v)) for k, v in figures.items())))
            check(values.get("streams.stream.0.codec_tag_string") == "XVID", "the video track is not XVID")
            check(len(frames) == probed, "the movie layer decoded %d frames, ffprobe counts %d" % (len(frames), probed))
            check(abs(duration - len(frames) / RATE) <= 1.0 / RATE,
                  "ffprobe's duration %.3f s for %d frames at %d a second" % (duration, len(frames), RATE))
            if sound is not None:
                check(int(values.get("streams.stream.1.nb_frames", "0")) == len(sound),
                      "ffprobe counts %s sound frames, the movie layer decoded %d" % (
                          values.get("streams.stream.1.nb_frames"), len(sound)))
                due = len(sound) * RATE / SAMPLE_RATE
                check(abs(len(frames) - due) <= 1.0, "%d frames for %.2f frames' time of sound" % (len(frames), due))
            check_frames(frames, captures(out))
            check_sound(sound, tap)
        check("Audio capture buffer overflow" not in run.log, "the producer's sound buffer overflowed")
    for failure in FAILURES:
        print("FAILED: " + failure)
    return 1 if FAILURES else 0


if __name__ == "__main__":
    sys.exit(main())
