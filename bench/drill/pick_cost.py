#!/usr/bin/env python3
"""What one pick costs tvk itself, from the read that brings the key to the write of the frame
that answers it: instructions under callgrind (pick_window.c preloaded turns collection on and
off at those two calls) and the system calls of the same stretch under strace, with those of
the wake-up before it. Picks wrong and right as bench.py does, keys only.

Usage: bench/drill/pick_cost.py TVK --window pick_window.so [--picks N] [--out DIR]
Needs valgrind and strace (bench/drill/pick_cost.sh sees to them).
"""

import argparse
import collections
import os
import random
import re
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import bench  # noqa: E402


def pick_keys(p, layout, picks, slow):
    """Wrong, then right, for each blank; Enter between questions (not a pick)."""
    n = 0
    for blanks in layout:
        for i, (row, col, answer) in enumerate(blanks):
            wrong = "5" if answer != "5" else "4"
            for key, face in ((wrong, bench.WRONG), (answer, bench.RIGHT)):
                ends = key == answer and i == len(blanks) - 1

                def shown(face=face, key=key, ends=ends):
                    if p.text(bench.FACE_ROW, bench.FACE_COL, 5) != face:
                        return False
                    if ends:
                        return p.text(bench.PROMPT_ROW, bench.PROMPT_COL, 1) == "ﾘ"
                    return p.text(bench.PROMPT_ROW, bench.ECHO_COL, 1) == key
                p.send(key.encode())
                p.wait(shown, 10 * slow, f"the pick {key}")
                n += 1
                if key == wrong:
                    p.wait(lambda: p.text(row, col, 4) == "____", 10 * slow, "the blank again")
                p.quiet(0.05 * slow)
                if n >= picks:
                    return n
        p.send(b"\r")
        p.wait(lambda: bench.at_question(p), 10 * slow, "the next question")
        p.quiet(0.1 * slow)
    return n


def run(argv, env, drill, layout, picks, slow):
    work = bench.Workdir(drill)
    p = bench.Pty(argv, work.path, env)
    try:
        p.wait(lambda: bench.at_question(p), 30 * slow, "the first question")
        p.quiet(0.3 * slow)
        n = pick_keys(p, layout, picks, slow)
        p.send(b"\x1b")  # ESC quits at a blank
        p.finish(30 * slow)
        return n
    finally:
        p.close()
        work.remove()


def instructions(tvk, window, drill, layout, picks, out):
    path = os.path.join(out, "callgrind.out")
    env = bench.tvk_env("off")
    env["LD_PRELOAD"] = window
    argv = ["/usr/bin/valgrind", "--tool=callgrind", "--collect-atstart=no", f"--callgrind-out-file={path}",
            tvk, "BENCH", "-B0"]
    n = run(argv, env, drill, layout, picks, slow=4)
    with open(path) as f:
        total = int(re.search(r"^totals: (\d+)", f.read(), re.M).group(1))
    return n, total, path


def system_calls(tvk, drill, layout, picks, out):
    """Per pick: the calls from the key's read to the frame's write, and the wait it woke from."""
    path = os.path.join(out, "strace.out")
    n = run(["/usr/bin/strace", "-f", "-o", path, tvk, "BENCH", "-B0"], bench.tvk_env("off"), drill, layout, picks, 2)
    calls = [re.sub(r"^\d+\s+", "", line) for line in open(path)]
    names = [re.match(r"(\w+)\(", c).group(1) if re.match(r"\w+\(", c) else "" for c in calls]
    shapes = collections.Counter()
    for i, c in enumerate(calls):
        if not re.match(r'read\(0, "[1-9]", \d+\)\s+= 1', c):
            continue
        j = i
        while j < len(calls) and not calls[j].startswith("write(1,"):
            j += 1
        woke = names[i - 1] if i > 0 else ""
        shapes[" ".join([woke] + names[i:j + 1])] += 1
    return n, shapes


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("tvk")
    ap.add_argument("--window", required=True, help="the built bench/drill/pick_window.c")
    ap.add_argument("--picks", type=int, default=24)
    ap.add_argument("--out", help="where callgrind's and strace's files stay (a scratch folder by default)")
    args = ap.parse_args()
    tvk = os.path.abspath(args.tvk)
    rng = random.Random(7)
    drill, layout = bench.make_drill(max(-(-args.picks // 12), 2), rng)
    out = args.out or tempfile.mkdtemp(prefix="tvk-pick-cost-")
    os.makedirs(out, exist_ok=True)
    n, total, path = instructions(tvk, os.path.abspath(args.window), drill, layout, args.picks, out)
    print(f"instructions from a key's read to its frame's write: {total / n:.0f} a pick ({n} picks, {path})")
    n, shapes = system_calls(tvk, drill, layout, args.picks, out)
    for shape, count in shapes.most_common():
        print(f"system calls, the wake-up, then the key's read to the frame's write: {shape} ({count} of {n} picks)")
    if not args.out:
        print(f"(files in {out})")


if __name__ == "__main__":
    main()
