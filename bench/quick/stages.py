#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Where a traced run of scripts/test --quick spent its time: from strace's record of every
execve and exit (strace -f -ttt -e trace=execve,exit_group), each step's span on the clock
(seconds from the start; steps that overlap ran side by side), how many processes it took and
their summed run time (process-seconds: on four cores at most four a second); then the
compiles by target and the slowest files of the compiler and of clang-tidy.

usage: stages.py TRACE [TITLE]"""

import collections
import re
import sys

LINE = re.compile(r"^(\d+) +(\d+\.\d+) (.*)$")
EXECVE = re.compile(r'^execve\("([^"]*)", \[(.*)\], .*\) = 0$')
ARG = re.compile(r'"((?:[^"\\]|\\.)*)"')
TARGET = re.compile(r"CMakeFiles/([^/]+)\.dir/")
# a file's path from the top of the tree
TREE = re.compile(r"^.*/(?=(src|tests|fuzz)/)")


class Process:
    def __init__(self, pid, start):
        self.pid = pid
        self.start = start
        self.end = None
        self.argv = []
        # the programs it went through on the way: nice, env, the interpreter of a script
        self.chain = []

    @property
    def seconds(self):
        return (self.end or self.start) - self.start

    @property
    def name(self):
        return self.argv[0].rsplit("/", 1)[-1] if self.argv else ""

    def has(self, *args):
        return all(a in self.argv for a in args)

    def ran(self, path):
        return any(argv[0].endswith(path) for argv in self.chain)


def read(path):
    """Every program run: a process from each execve to its next execve or its exit. A script
    started through its interpreter (env bash SCRIPT) stays one run."""
    runs, current, pending = [], {}, {}
    first = last = None
    with open(path, errors="replace") as trace:
        for line in trace:
            m = LINE.match(line)
            if not m:
                continue
            pid, when, call = int(m.group(1)), float(m.group(2)), m.group(3)
            first = when if first is None else first
            last = when
            # a call another process interrupted is printed in two halves
            if call.endswith(" <unfinished ...>"):
                pending[pid] = call[: -len(" <unfinished ...>")]
                continue
            if call.startswith("<... ") and " resumed>" in call:
                call = pending.pop(pid, "") + call.split(" resumed>", 1)[1]
            e = EXECVE.match(call)
            if e:
                argv = [a.encode().decode("unicode_escape", "replace") for a in ARG.findall(e.group(2))]
                p = current.get(pid)
                if p and len(argv) >= len(p.argv) - 1 and argv[len(argv) - len(p.argv) + 1:] == p.argv[1:]:
                    p.chain.append(argv)
                    continue
                if p:
                    p.end = when
                p = current[pid] = Process(pid, when)
                p.argv = argv
                p.chain = [argv]
                runs.append(p)
            elif call.startswith(("+++ exited", "+++ killed", "exit_group(")) and pid in current:
                current.pop(pid).end = when
    for p in current.values():  # still running when the trace stops
        p.end = last
    return runs, first, last


def span(procs):
    return min(p.start for p in procs), max(p.end or p.start for p in procs)


def steps(procs):
    """The rows of the main table: (label, processes), in the order they began."""
    def where(test):
        return [p for p in procs if test(p)]

    def script(name):
        return lambda p: p.ran("scripts/" + name)

    compiler = ("c++", "g++", "cc", "gcc", "clang++", "clang")
    compile_ = where(lambda p: p.name in compiler and "-c" in p.argv and "CMakeScratch" not in " ".join(p.argv)
                     and "CMakeFiles" in " ".join(p.argv))
    link = where(lambda p: (p.name in compiler and "-c" not in p.argv and "-o" in p.argv
                            and "CMakeScratch" not in " ".join(p.argv) and "CMakeFiles" in " ".join(p.argv))
                 or (p.name in ("ar", "ranlib") and len(p.argv) > 2 and p.argv[2].endswith(".a")))
    rows = [
        ("  installed-package check (dpkg-query)", where(lambda p: p.name == "dpkg-query")),
        ("  scripts/format --check", where(script("format"))),
        ("    clang-format", where(lambda p: p.name.startswith("clang-format"))),
        ("  scripts/lint", where(script("lint"))),
        ("    npm ci", where(lambda p: p.name == "npm" and p.has("ci"))),
        ("    eslint", where(lambda p: any(a.endswith("/eslint") for a in p.argv[:2]))),
        ("    flake8", where(lambda p: "flake8" in " ".join(p.argv[:2]))),
        ("    shellcheck", where(lambda p: p.name == "shellcheck")),
        ("  scripts/build", where(script("build"))),
        ("    cmake configure", where(lambda p: p.name == "cmake" and p.has("--preset") and not p.has("--build"))),
        ("    cmake --build", where(lambda p: p.name == "cmake" and p.has("--build"))),
        ("      compile", compile_),
        ("      link and archive", link),
        ("      test discovery", where(lambda p: p.has("--gtest_list_tests"))),
        ("  scripts/tidy", where(script("tidy"))),
        ("    clang-tidy", where(lambda p: p.name.startswith("clang-tidy"))),
        ("  ctest", where(lambda p: p.name == "ctest")),
        ("    unit test programs", where(lambda p: p.name.endswith("_tests") and not p.has("--gtest_list_tests"))),
    ]
    return [(label, ps) for label, ps in rows if ps], compile_, link


def target_of(p):
    """The target whose object or program the command writes."""
    written = [p.argv[i + 1] for i, a in enumerate(p.argv[:-1]) if a == "-o"]
    for a in written + p.argv:
        m = TARGET.search(a)
        if m:
            return m.group(1)
    return "?"


def source_of(p):
    return TREE.sub("", p.argv[-1])


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    procs, origin, last = read(sys.argv[1])
    if not procs:
        sys.exit("stages.py: no process in the trace")
    rows, compile_, link = steps(procs)
    whole = Process(0, origin)
    whole.end = last
    rows.insert(0, ("the whole run", [whole]))
    if len(sys.argv) > 2:
        print(f"## {sys.argv[2]}\n")
    print(f"| {'step':40} | from s | to s  | wall s | procs | proc-s |")
    print(f"|{'-' * 42}|-------:|------:|-------:|------:|-------:|")
    for label, ps in rows:
        begin, end = span(ps)
        total = sum(p.seconds for p in ps)
        label = label.replace(" ", "\u00a0", len(label) - len(label.lstrip()))
        print(f"| {label:40} | {begin - origin:6.1f} | {end - origin:5.1f} | {end - begin:6.1f} | {len(ps):5} "
              f"| {total:6.1f} |")

    if compile_:
        by_target = collections.defaultdict(lambda: [0, 0.0, 0.0])
        for p in compile_:
            t = by_target[target_of(p)]
            t[0] += 1
            t[1] += p.seconds
        for p in link:
            by_target[target_of(p) if p.name not in ("ar", "ranlib") else
                      p.argv[2].rsplit("/", 1)[-1][3:-2]][2] += p.seconds
        print(f"\n| {'target':32} | files | compile proc-s | link s |")
        print(f"|{'-' * 34}|------:|---------------:|-------:|")
        for name, (n, c, ln) in sorted(by_target.items(), key=lambda kv: -kv[1][1] - kv[1][2]):
            if name.startswith("cmTC_"):  # cmake's probes of the compiler
                continue
            print(f"| {name:32} | {n:5} | {c:14.1f} | {ln:6.1f} |")
        print("\nslowest compiles: " + ", ".join(f"{source_of(p)} {p.seconds:.1f} s"
                                                 for p in sorted(compile_, key=lambda p: -p.seconds)[:8]))
    tidy = [p for p in procs if p.name.startswith("clang-tidy")]
    if tidy:
        print("slowest clang-tidy: " + ", ".join(f"{source_of(p)} {p.seconds:.1f} s"
                                                 for p in sorted(tidy, key=lambda p: -p.seconds)[:8]))
    print()


if __name__ == "__main__":
    main()
