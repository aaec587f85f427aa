#!/usr/bin/env python3
"""Runs one benchmark binary against several builds of the library in turn.

Each round runs the chosen rows once for every build, the builds' order
turning from round to round, so that a change of the machine's pace between
rounds falls on all of them alike. A row's figure per build is the fastest of
its rounds (interference only slows a run down); beside each ratio to the first
build is the spread of the per-round ratios, the noise the figure carries.

  bench/interleave.py --bench build/bench/lum_bench --filter 'CRC16_8u/(8|256)$' \\
      --rounds 7 kept=/tmp/v/ref/lib undone=/tmp/v/no-lto/lib

Each build is name=dir, dir holding liblumee9.so.1 and liblumcore.so.1
(bench/build_variant.sh). The binary finds them through LD_LIBRARY_PATH,
ahead of its own RUNPATH.
"""
import argparse
import json
import os
import subprocess
import sys
import tempfile


def run_once(binary, libdir, args):
    with tempfile.NamedTemporaryFile(suffix=".json") as out:
        env = dict(os.environ, LD_LIBRARY_PATH=libdir)
        cmd = [binary, f"--benchmark_filter={args.filter}", f"--benchmark_min_time={args.min_time}",
               f"--benchmark_out={out.name}", "--benchmark_out_format=json"]
        subprocess.run(cmd, env=env, check=True, stdout=subprocess.DEVNULL)
        rows = json.load(open(out.name))["benchmarks"]
    return {r["name"]: r["bytes_per_second"] / 1e9 for r in rows if "bytes_per_second" in r}


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--bench", required=True)
    parser.add_argument("--filter", required=True, help="the rows, a Google Benchmark filter")
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--min-time", default="0.2")
    parser.add_argument("builds", nargs="+", help="name=libdir; the first is the one the others are divided by")
    args = parser.parse_args()
    builds = [b.split("=", 1) for b in args.builds]
    figures = {name: [] for name, _ in builds}
    for r in range(args.rounds):
        order = builds[r % len(builds):] + builds[:r % len(builds)]
        for name, libdir in order:
            figures[name].append(run_once(args.bench, libdir, args))
        print(f"round {r + 1} of {args.rounds}", file=sys.stderr)
    first = builds[0][0]
    rows = list(figures[first][0])
    header = "| row | " + " | ".join(f"{n} GB/s" for n, _ in builds) + " | " + \
        " | ".join(f"{n} / {first} (spread)" for n, _ in builds[1:]) + " |"
    print(header)
    print("|---" * (1 + 2 * len(builds) - 1) + "|")
    for row in rows:
        best = {n: max(rnd[row] for rnd in figures[n]) for n, _ in builds}
        cells = [f"{best[n]:.2f}" for n, _ in builds]
        for n, _ in builds[1:]:
            per_round = sorted(v[row] / k[row] for v, k in zip(figures[n], figures[first]))
            cells.append(f"{best[n] / best[first]:.3f} ({per_round[0]:.3f}–{per_round[-1]:.3f})")
        print(f"| `{row}` | " + " | ".join(cells) + " |")


if __name__ == "__main__":
    main()
