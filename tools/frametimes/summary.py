#!/usr/bin/env python3
"""Summarises the frame times a `kelvane --timings FILE` run wrote.

    tools/frametimes/summary.py [--cpu] FILE [FILE...]

With several files (repeated runs of the same presentation) each frame's
time is the median of its runs, so a frame slowed by other work on the
machine does not count as slow. Prints the longest loading frame, then the
mean, the 99th percentile and the worst frame of each scene (frames grouped
by the effects drawing them; the background, the panels and the switches
are left out of the name).
"""
import statistics
import sys

# --cpu: CPU time of all threads instead of wall time.
CPU = "--cpu" in sys.argv

AUXILIARY = {"CBackground", "CInfoText", "CRGBSplit", "CWireframe", "CLittleArrow", "CArrow"}


def read(path):
    rows = []
    with open(path) as f:
        next(f)
        for line in f:
            frame, phase, time, ms, cpu, effects = (line.rstrip("\n").split("\t") + [""])[:6]
            rows.append((int(frame), phase, float(time), float(cpu if CPU else ms), effects))
    return rows


def scene(phase, effects):
    if phase != "run":
        return phase
    names = [n for n in effects.split("+") if n]
    main = [n for n in names if n not in AUXILIARY]
    return "+".join(main) if main else "+".join(names) or "(nothing)"


def main(paths):
    runs = [read(p) for p in paths]
    frames = min(len(r) for r in runs)
    groups = {}
    order = []
    loading = []
    for i in range(frames):
        frame, phase, time, _, effects = runs[0][i]
        ms = statistics.median(r[i][3] for r in runs)
        name = scene(phase, effects)
        if name not in groups:
            groups[name] = []
            order.append(name)
        groups[name].append((ms, frame, time))
        if phase == "loading":
            loading.append((ms, frame))
    if loading:
        worst = max(loading)
        print(f"longest loading frame: {worst[0]:.1f} ms (frame {worst[1]}); "
              f"all {len(loading)} loading frames {sum(m for m, _ in loading):.0f} ms")
    total = sum(statistics.median(r[i][3] for r in runs) for i in range(frames))
    print(f"{frames} frames, {total / 1000:.1f} s in all ({len(runs)} run(s), medians per frame)")
    print(f"{'scene':44} {'frames':>6} {'mean':>7} {'p99':>7} {'worst':>7}  worst at")
    for name in order:
        values = groups[name]
        ms = sorted(v[0] for v in values)
        worst = max(values)
        p99 = ms[min(len(ms) - 1, int(len(ms) * 0.99))]
        print(f"{name[:44]:44} {len(ms):6d} {statistics.mean(ms):7.2f} {p99:7.2f} {worst[0]:7.2f}"
              f"  frame {worst[1]} (t {worst[2]:.2f})")


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    main([a for a in sys.argv[1:] if a != "--cpu"])
