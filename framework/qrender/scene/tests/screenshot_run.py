"""Runs one qrender test that writes screenshots, for the scripts that decode them.

run_screenshot_test(tests, folder, test) empties folder, runs the single
gtest test of the binary tests with TVN_SCREENSHOT_FOLDER naming folder, and
exits the script when the test does not pass.
"""
import os
import shutil
import subprocess
import sys


def run_screenshot_test(tests, folder, test):
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder, exist_ok=True)
    environment = dict(os.environ, TVN_SCREENSHOT_FOLDER=folder)
    run = subprocess.run(
        [tests, "--gtest_filter=" + test],
        env=environment, capture_output=True, text=True, timeout=120)
    if run.returncode != 0 or "[  PASSED  ] 1 test" not in run.stdout:
        print(run.stdout, run.stderr)
        sys.exit("the test that writes the screenshots failed")
