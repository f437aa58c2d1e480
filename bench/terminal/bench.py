#!/usr/bin/env python3
"""Terminal host figures: bytes written for one changed cell and for a whole screen, and the
CPU used while a program waits frame after frame with nothing changing.

Usage: bench/terminal/bench.py [BUILD-DIR] [--idle SECONDS]
Runs BUILD-DIR/tvk_term_demo (default build/) in a pseudo-terminal under pyte; needs a
python3 that can import pyte (Debian's /usr/bin/python3 with python3-pyte).
"""

import argparse
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "e2e"))
from harness import Terminal  # noqa: E402


def cpu_seconds(pid):
    with open(f"/proc/{pid}/schedstat") as f:
        return int(f.read().split()[0]) / 1e9


def bytes_for(t, key):
    before = len(t.raw)
    t.send(key)
    t.quiet(0.3)
    return len(t.raw) - before


def measure(demo, sync, idle_seconds):
    with Terminal([demo, "--bench"], sync=sync) as t:
        t.quiet(0.5)
        figures = {}
        bytes_for(t, "b")
        figures["one changed cell"] = bytes_for(t, "c")
        bytes_for(t, "b")
        figures["whole screen, ASCII (from blank)"] = bytes_for(t, "a")
        bytes_for(t, "b")
        figures["whole screen, kanji (from blank)"] = bytes_for(t, "j")
        figures["ASCII screen replacing kanji"] = bytes_for(t, "a")
        t.quiet(0.5)
        written = len(t.raw)
        cpu0, wall0 = cpu_seconds(t.pid), time.monotonic()
        while time.monotonic() - wall0 < idle_seconds:
            t.pump(0.1)
        cpu1, wall1 = cpu_seconds(t.pid), time.monotonic()
        figures[f"idle {idle_seconds:g} s: bytes written"] = len(t.raw) - written
        figures[f"idle {idle_seconds:g} s: CPU, % of one core"] = round(100 * (cpu1 - cpu0) / (wall1 - wall0), 3)
        t.send("q")
        t.finish()
        return figures


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("build", nargs="?", default="build")
    ap.add_argument("--idle", type=float, default=10.0)
    args = ap.parse_args()
    demo = os.path.abspath(os.path.join(args.build, "tvk_term_demo"))
    for sync in (True, False):
        print(f"terminal {'with' if sync else 'without'} synchronized output:")
        for name, value in measure(demo, sync, args.idle).items():
            print(f"  {name:40} {value}")


if __name__ == "__main__":
    main()
