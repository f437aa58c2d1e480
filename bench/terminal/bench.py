#!/usr/bin/env python3
"""Terminal host figures: bytes written for one changed cell and for a whole screen, in the
DOS colours and the terminal's own, the bytes of one blink, and the CPU used while a program
waits frame after frame with nothing changing.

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


def blink_bytes(demo, colours):
    """Bytes of each show and hide of the demo's one blinking word (five cells)."""
    with Terminal([demo, "--bench", "--blink"], env={"TVK_COLORS": colours}) as t:
        t.quiet(0.1, limit=0.5)
        sizes = []
        end = time.monotonic() + 1.5
        while time.monotonic() < end:
            n = t.pump(0.02)
            if n:
                sizes.append(n)
        t.send("q")
        t.finish()
        return sorted(set(sizes))


def measure(demo, sync, colours, idle_seconds):
    with Terminal([demo, "--bench"], sync=sync, env={"TVK_COLORS": colours}) as t:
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
    for colours in ("dos", "terminal"):
        for sync in (True, False):
            print(f"TVK_COLORS={colours}, terminal {'with' if sync else 'without'} synchronized output:")
            for name, value in measure(demo, sync, colours, args.idle).items():
                print(f"  {name:40} {value}")
        print(f"TVK_COLORS={colours}: bytes of one blink (show or hide 5 cells): {blink_bytes(demo, colours)}")


if __name__ == "__main__":
    main()
