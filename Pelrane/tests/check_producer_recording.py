#!/usr/bin/env python3
"""The program hosts a harbor match of bots headless, and the user's console
file starts the producer's video recording ("Producer.ToggleRecording"); the
run ends after its frames, which finishes the recording. ffprobe reads the
file: "Videos/Video0001.avi" of the user's documents, MPEG-4 part 2 under the
handler "XVID" at the producer's 320 x 240 and 15 frames a second, and a
44,100 Hz stereo 16-bit PCM track; the picture and the sound end within a
frame of each other.

usage: check_producer_recording.py <tvn> <data folder> <scratch folder>
"""
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tvn_process import Run, Scratch, make_data  # noqa: E402

FRAMES = 200


def probe(path):
    out = subprocess.run(["ffprobe", "-v", "error", "-show_streams", "-of", "flat", path],
                         capture_output=True, text=True, timeout=60).stdout
    values = {}
    for line in out.splitlines():
        key, _, value = line.partition("=")
        values[key] = value.strip('"')
    return values


def main():
    program, data, scratch_root = sys.argv[1:4]
    os.makedirs(scratch_root, exist_ok=True)
    folder = make_data(data, os.path.join(scratch_root, "data"))
    scratch = Scratch(os.path.join(scratch_root, "host"))
    os.makedirs(scratch.user_folder())
    with open(os.path.join(scratch.user_folder(), "tvnautoexec.txt"), "w") as out:
        out.write("Producer.ToggleRecording\n")
    run = Run(program, ["-keepworkdir", "-debug", "-headless", "-console", "-mmap", "harbor", "-bots", "1",
                        "-noinitialdelay", "-frames", str(FRAMES)], folder, scratch.env(), timeout=300)
    failures = []
    video = os.path.join(scratch.user_folder(), "Videos", "Video0001.avi")
    if run.status != 0:
        failures.append("exit status %s" % run.status)
    if not os.path.exists(video):
        failures.append("no recording %s" % video)
    else:
        values = probe(video)
        expected = {"streams.stream.0.codec_name": "mpeg4", "streams.stream.0.codec_tag_string": "XVID",
                    "streams.stream.0.width": "320", "streams.stream.0.height": "240",
                    "streams.stream.0.r_frame_rate": "15/1", "streams.stream.1.codec_name": "pcm_s16le",
                    "streams.stream.1.sample_rate": "44100", "streams.stream.1.channels": "2"}
        for key, value in expected.items():
            if values.get(key) != value:
                failures.append("%s is %r, not %r" % (key, values.get(key), value))
        frames = int(values.get("streams.stream.0.nb_frames", "0"))
        sound = int(values.get("streams.stream.1.nb_frames", "0")) / 44100.0
        picture = frames / 15.0
        if frames < 15:
            failures.append("only %d frames recorded" % frames)
        if abs(picture - sound) >= 1.0 / 15.0:
            failures.append("the picture lasts %.3f s, the sound %.3f s" % (picture, sound))
        print("recorded %d frames (%.2f s) and %.2f s of sound" % (frames, picture, sound))
    for line in ("Video recorder: Recording video", "Video recorder: Finished recording video"):
        if line not in run.log:
            failures.append("no log line %r" % line)
    for failure in failures:
        print("FAILED: " + failure)
    if failures:
        print(run.describe())
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
