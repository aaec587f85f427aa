#!/usr/bin/env python3
"""Runs the benchmark binary on both paths and turns the run into markdown
tables (throughput, and the ratios the library promises against its peers)
and a log-scale plot of throughput against message size.

    report.py --bench build/bench/lum_bench --markdown bench/RESULTS.md --plot docs/throughput.png
    report.py --from-json DIR ...   # re-read the JSON of an earlier run
    report.py --baseline DIR/liblumee9.baseline.so ...   # an earlier build beside this one
                                                         # (bench/build_baseline.sh makes it)

The first run is as the machine allows (the widest fold width); two more
cap the width at 256 and 128 bits (LUM_DISABLE_FEATURES=avx512, =vpclmul)
for the exports; the last, with LUM_DISABLE_FEATURES=clmul, covers the
portable path of the fixed CRCs.
"""

import argparse
import json
import os
import platform
import re
import subprocess
import sys
from pathlib import Path

FIXED = ["CRC16", "CRC24a", "CRC24b", "CRC24c"]
FIXED_POLY = {"CRC16": "0x11023", "CRC24a": "0x1864CFB", "CRC24b": "0x1800063", "CRC24c": "0x1B2B117"}
PORTABLE_FILTER = r"^(baseline:)?lumsCRC(16|24[abc])_[18]u(_bits)?/|^zlib_crc32/"
BASELINE = "baseline:"
PORTABLE = " (portable)"
# The runs at capped fold widths: (suffix, LUM_DISABLE_FEATURES, file, the
# ceiling of that width). Each run measures its own ceiling, so that its rows
# are held against one measured in the same run, as the host's speed drifts.
CAPPED = [(" (256-bit)", "avx512", "w256.json", "ceiling_256bit"),
          (" (128-bit)", "vpclmul", "w128.json", "ceiling_128bit")]
CAPPED_FILTER = r"^(baseline:)?lums"
EVERY_LENGTH = [8, 16, 40, 64, 256, 1056, 4096, 65536, 1 << 20, 64 << 20]
CEILING_BYTES = 32768
OWN_TABLES_ELSEWHERE = r"-^(lumcrc|isal_crc(32_gzip_refl|32_iscsi|64_ecma))"

SHORT = [8, 16, 40, 64]
MEDIUM_TO_1MIB = [256, 1056, 4096, 65536, 1 << 20]
LONG = [4096, 65536, 1 << 20, 64 << 20]


def checks():
    """The issue's ratios: (what, subject, peer, lengths, at least)."""
    rows = []
    for subject, peer in [("lumsCRC_8u_0x18BB7", "isal_crc16_t10dif"),
                          ("lumsCRC_8u_0x104C11DB7", "isal_crc32_ieee"),
                          ("lumsCRC_8u_0x1F4ACFB13_table", "isal_crc32_ieee")]:
        rows.append((subject, peer, SHORT, 1.0))
        rows.append((subject, peer, MEDIUM_TO_1MIB, 0.95))
    for crc in FIXED:
        for kind in ["8u", "1u"]:
            rows.append((f"lums{crc}_{kind}", f"lumsCRC_8u_{FIXED_POLY[crc]}", LONG, 0.9))
    for crc, loop in [("CRC16", "bit_loop_crc16"), ("CRC24a", "bit_loop_crc24a")]:
        rows.append((f"lums{crc}_8u", loop, [16], 3.0))
    return rows


def fold_checks():
    """The folding engine's targets: (subject, its length, held against, its
    length, at least), as throughput ratios of one run."""
    rows = []
    for subject, peer in [("lumsCRC_8u_0x18BB7", "isal_crc16_t10dif"), ("lumsCRC_8u_0x104C11DB7", "isal_crc32_ieee")]:
        rows += [(subject, n, peer, n, 1.0) for n in EVERY_LENGTH]
        rows.append((subject, 256, peer, 256, 1.1))
    exports = [f"lums{crc}_{kind}" for crc in FIXED for kind in ["8u", "1u"]]
    exports += ["lumsCRC_8u_0x18BB7", "lumsCRC_8u_0x104C11DB7", "lumsCRC_8u_0x1864CFB", "lumsCRC_8u_0x1F4ACFB13_table"]
    for e in exports:
        rows += [(e, n, "ceiling_512bit", CEILING_BYTES, 0.9) for n in [4096, 65536, 1 << 20]]
        rows.append((e, 64 << 20, "memory_read", 64 << 20, 0.75))
        capped, _, _, ceiling = CAPPED[0]
        rows += [(e + capped, n, ceiling + capped, CEILING_BYTES, 0.9) for n in [4096, 65536, 1 << 20]]
    return rows


def fold_check_rows(results):
    lines = ["| subject | at | against | throughput ratio | at least | met |", "|---|---:|---|---:|---:|---|"]
    met_all = True
    for subject, n, peer, m, least in fold_checks():
        a, b = results.get((subject, n)), results.get((peer, m))
        if not a or not b or not a[0] or not b[0]:
            met_all = False
            lines.append(f"| `{subject}` | {size_label(n)} | `{peer}` | not measured | {least:.2f} | – |")
            continue
        r = a[0] / b[0]
        met = r >= least
        met_all &= met
        lines.append(f"| `{subject}` | {size_label(n)} | `{peer}` {size_label(m)} | {r:.2f} | {least:.2f} | "
                     f"{'yes' if met else '**no**'} |")
    return lines, met_all


def short_checks():
    """The short-call and portable targets, as time ratios of one run:
    (subject, its length, held against, its length, at most)."""
    rows = []
    for crc in FIXED:
        generic = f"lumsCRC_8u_{FIXED_POLY[crc]}"
        for n in [1, 3, 5, 8, 16]:
            rows.append((f"lums{crc}_8u", n, generic, n, 1.5))
        rows.append((f"lums{crc}_1u_bits", 40, generic, 5, 1.4))
        for kind in ["8u", "1u"]:
            for n in [256, 4096, 1 << 20]:
                rows.append((f"lums{crc}_{kind}{PORTABLE}", n, "zlib_crc32" + PORTABLE, n, 1 / 0.8))
    rows.append(("ownGetFeature", None, "stored_value_call", None, 1.25))
    return rows


def short_check_rows(results):
    lines = ["| subject | against | time ratio | at most | met |", "|---|---|---:|---:|---|"]
    met_all = True
    label = lambda s, n: f"`{s}`" + (f" at {size_label(n)}" + (" bits" if s.endswith("_bits") else " B")
                                      if n is not None else "")
    for subject, n, peer, m, most in short_checks():
        a, b = results.get((subject, n)), results.get((peer, m))
        if not a or not b:
            met_all = False
            lines.append(f"| {label(subject, n)} | {label(peer, m)} | not measured | {most:.2f} | – |")
            continue
        r = a[1] / b[1]
        met = r <= most
        met_all &= met
        lines.append(f"| {label(subject, n)} | {label(peer, m)} | {r:.2f} | {most:.2f} | "
                     f"{'yes' if met else '**no**'} |")
    return lines, met_all


def baseline_rows(results, slack=0.95):
    """Each export against the same export of the baseline build, in the same
    run: the baseline's time over the current one's, worst length first."""
    subjects = subject_order({s[len(BASELINE):] for (s, _) in results if s.startswith(BASELINE)})
    if not subjects:
        return [], True
    lines = [f"| export | worst: baseline time / current time (at) | best (at) | not slower (≥ {slack:.2f}) |",
             "|---|---:|---:|---|"]
    met_all = True
    for s in subjects:
        found = sorted((results[(BASELINE + s, n)][1] / results[(s, n)][1], n)
                       for (b, n) in results if b == BASELINE + s and (s, n) in results)
        if not found:
            continue
        (worst, at), (best, best_at) = found[0], found[-1]
        met = worst >= slack
        met_all &= met
        where = lambda n: size_label(n) if n is not None else "–"
        lines.append(f"| `{s}` | {worst:.2f} ({where(at)}) | {best:.2f} ({where(best_at)}) | "
                     f"{'yes' if met else '**no**'} |")
    return lines, met_all


def run_bench(binary, out, extra, env=None):
    cmd = [binary, f"--benchmark_out={out}", "--benchmark_out_format=json"] + extra
    disabled = (env or {}).get("LUM_DISABLE_FEATURES")
    print("+", (f"LUM_DISABLE_FEATURES={disabled} " if disabled else "") + " ".join(cmd), file=sys.stderr)
    subprocess.run(cmd, check=True, env=env, stdout=subprocess.DEVNULL)


def read_run(path, suffix=""):
    """{(subject, length or None): (bytes per second or None, ns per call)}: the
    fastest of the repetitions. On a shared machine interference only ever slows
    a run down, so the fastest one is the closest to what the code costs."""
    data = json.loads(Path(path).read_text())
    results = {}
    for b in data["benchmarks"]:
        if b.get("run_type") == "aggregate":
            continue
        subject, _, length = b["run_name"].partition("/")
        key = (subject + suffix, int(length) if length else None)
        ns = b["real_time"] * {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}[b["time_unit"]]
        if key not in results or ns < results[key][1]:
            results[key] = (b.get("bytes_per_second"), ns)
    return data["context"], results


def size_label(n):
    for unit, scale in [("Mi", 1 << 20), ("Ki", 1 << 10)]:
        if n >= scale and n % scale == 0:
            return f"{n // scale} {unit}"
    return str(n)


def subject_order(subjects):
    def key(s):
        for rank, pattern in enumerate([r"^lumsCRC\d+[abc]?_8u$", r"^lumsCRC\d+[abc]?_1u$", r"^lumsCRC_8u",
                                        r"portable", r"^(isal|libdeflate|zlib)", r"."]):
            if re.search(pattern, s):
                return (rank, s)
    return sorted(subjects, key=key)


def throughput_table(results):
    lengths = sorted({n for (_, n) in results if n is not None})
    subjects = subject_order({s for (s, n) in results if n is not None and not s.startswith(BASELINE)})
    lines = ["| GB/s | " + " | ".join(size_label(n) for n in lengths) + " |",
             "|---|" + "---:|" * len(lengths)]
    for s in subjects:
        cells = []
        for n in lengths:
            bps = results.get((s, n), (None, None))[0]
            cells.append(f"{bps / 1e9:.2f}" if bps else "–")
        lines.append(f"| `{s}` | " + " | ".join(cells) + " |")
    return lines


def ratio(results, a, b, n):
    x, y = results.get((a, n), (None,))[0], results.get((b, n), (None,))[0]
    return x / y if x and y else None


def ratio_rows(results):
    lines = ["| subject | against | lengths | worst ratio (at) | target | met |", "|---|---|---|---:|---:|---|"]
    met_all = True
    for subject, peer, lengths, target in checks():
        found = [(ratio(results, subject, peer, n), n) for n in lengths]
        found = [(r, n) for r, n in found if r is not None]
        span = f"{size_label(lengths[0])}–{size_label(lengths[-1])}" if len(lengths) > 1 else size_label(lengths[0])
        if not found:
            met_all = False
            lines.append(f"| `{subject}` | `{peer}` | {span} | not measured | ≥ {target:.2f} | – |")
            continue
        worst, at = min(found)
        met = worst >= target
        met_all &= met
        lines.append(f"| `{subject}` | `{peer}` | {span} | {worst:.2f} ({size_label(at)}) | ≥ {target:.2f} | "
                     f"{'yes' if met else '**no**'} |")
    return lines, met_all


def query_lines(results):
    lines = []
    query = results.get(("ownGetFeature", None))
    if query:
        lines.append(f"- `ownGetFeature(lumFeatureClmul)`: {query[1]:.2f} ns per call.")
    fixed17, generic17 = results.get(("lumsCRC16_8u", 17)), results.get(("lumsCRC_8u_0x11023", 17))
    if fixed17 and generic17:
        lines.append(f"- 17 bytes, the first length that asks the query: `lumsCRC16_8u` {fixed17[1]:.2f} ns, "
                     f"`lumsCRC_8u` with 0x11023 (never asks) {generic17[1]:.2f} ns.")
    fixed16 = results.get(("lumsCRC16_8u", 16))
    if fixed16:
        lines.append(f"- 16 bytes, portable without asking: `lumsCRC16_8u` {fixed16[1]:.2f} ns.")
    return lines


FOLD_FEATURES = ["pclmulqdq", "avx2", "vpclmulqdq", "avx512f", "avx512bw", "avx512vl", "gfni"]


def machine_line(context):
    fields, flags = {}, set()
    try:
        for line in Path("/proc/cpuinfo").read_text().splitlines():
            key, _, value = line.partition(":")
            fields.setdefault(key.strip(), value.strip())
        flags = set(fields.get("flags", "").split())
    except OSError:
        pass
    model = fields.get("model name") or platform.processor() or "unknown processor"
    if "cpu family" in fields:
        model += f" (family {fields['cpu family']}, model {fields.get('model', '?')})"
    model += "; features " + " ".join(f for f in FOLD_FEATURES if f in flags)
    caches = ", ".join(f"L{c['level']} {c['type'][0]} {c['size'] // 1024} KiB" for c in context.get("caches", []))
    return (f"{model}, {context.get('num_cpus')} CPUs at {context.get('mhz_per_cpu')} MHz nominal ({caches}); "
            f"run {context.get('date', '')[:10]}, load average {context.get('load_avg', [0])[0]:.2f}.")


def markdown(context, results):
    ratios, met_all = ratio_rows(results)
    out = [f"Machine: {machine_line(context)}", "",
           "Throughput (the fastest of the repetitions), one core, calls independent of each other:", ""]
    out += throughput_table(results)
    out += ["", "Ratios of one run (throughput of the subject over that of the one it is held against):", ""]
    out += ratios
    folding, fold_met = fold_check_rows(results)
    out += ["", "The folding engine at every width: the peers, the folding ceilings (independent chains over data "
            "in L1) and the memory-read ceiling, in the same run (the 256-bit rows, their ceiling included, from the "
            "run capped at 256 bits):",
            ""]
    out += folding
    met_all &= fold_met
    short, short_met = short_check_rows(results)
    out += ["", "Short calls, the feature query and the portable paths (time of the subject over that of the "
            "one it is held against, in the same run):", ""]
    out += short
    met_all &= short_met
    against_baseline, baseline_met = baseline_rows(results)
    if against_baseline:
        out += ["", "Against the baseline build (LUM_BENCH_BASELINE), every length of each export, both paths:", ""]
        out += against_baseline
        met_all &= baseline_met
    out += ["", f"Every ratio met: {'yes' if met_all else 'no'}.", ""]
    out += query_lines(results)
    return "\n".join(out) + "\n", met_all


BEGIN, END = "<!-- report:begin -->", "<!-- report:end -->"


def write_markdown(path, text, begin=BEGIN, end=END):
    """Replaces what lies between the markers, or appends them with the text."""
    path = Path(path)
    old = path.read_text() if path.exists() else ""
    if begin in old and end in old:
        head, rest = old.split(begin, 1)
        text = head + begin + "\n" + text + end + rest.split(end, 1)[1]
    else:
        text = old + ("\n" if old else "") + begin + "\n" + text + end + "\n"
    path.write_text(text)


PLOTTED = [  # subject, colour, style
    ("lumsCRC16_8u", "C0", "-"), ("lumsCRC24a_8u", "C0", "--"), ("lumsCRC16_1u", "C9", "-"),
    ("lumsCRC_8u_0x18BB7", "C3", "-"), ("lumsCRC_8u_0x104C11DB7", "C3", "--"),
    ("lumsCRC_8u_0x1F4ACFB13_table", "C3", ":"), ("lumsCRC16_8u" + PORTABLE, "C0", ":"),
    ("isal_crc16_t10dif", "C2", "-"), ("isal_crc32_ieee", "C2", "--"), ("libdeflate_crc32", "C1", "-"),
    ("zlib_crc32", "C4", "-"), ("byte_table_crc32", "C7", "-"), ("bit_loop_crc16", "C7", ":"),
]


def plot(results, path):
    try:
        import matplotlib
        matplotlib.use("Agg")
        import matplotlib.pyplot as plt
    except ImportError:
        print("matplotlib is not installed: no plot", file=sys.stderr)
        return
    fig, ax = plt.subplots(figsize=(9, 5.5))
    for subject, colour, style in PLOTTED:
        points = sorted((n, v[0]) for (s, n), v in results.items() if s == subject and n and v[0])
        if points:
            ax.plot([n for n, _ in points], [b / 1e9 for _, b in points], style, color=colour, marker=".",
                    label=subject)
    ax.set_xscale("log", base=2)
    ax.set_yscale("log")
    ax.set_xlabel("message size (bytes)")
    ax.set_ylabel("throughput (GB/s)")
    ax.set_title("lumee9 and peers, one core")
    ax.grid(True, which="both", alpha=0.3)
    ax.legend(fontsize=7, loc="lower right", ncol=2)
    fig.tight_layout()
    Path(path).parent.mkdir(parents=True, exist_ok=True)
    fig.savefig(path, dpi=110)
    print(f"wrote {path}", file=sys.stderr)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--bench", default="build/bench/lum_bench", help="the benchmark binary")
    parser.add_argument("--from-json", metavar="DIR", help="read clmul.json and portable.json of an earlier run")
    parser.add_argument("--out-dir", default="build/bench-results", help="where the run's JSON goes")
    parser.add_argument("--min-time", default="0.05", help="seconds per benchmark and repetition")
    parser.add_argument("--repetitions", type=int, default=9, help="the fastest is kept: shared machines are noisy")
    parser.add_argument("--filter", default="", help="only the benchmarks matching this regex")
    parser.add_argument("--markdown", help="file to write the tables into (between the report markers)")
    parser.add_argument("--plot", help="PNG file for the plot")
    parser.add_argument("--baseline", metavar="LIB", help="an earlier build of the library to run beside this one")
    parser.add_argument("--require-met", action="store_true", help="exit with 1 unless every ratio is met")
    args = parser.parse_args()

    if args.baseline:
        os.environ["LUM_BENCH_BASELINE"] = str(Path(args.baseline).resolve())
    source = Path(args.from_json or args.out_dir)
    if not args.from_json:
        source.mkdir(parents=True, exist_ok=True)
        extra = [f"--benchmark_min_time={args.min_time}", f"--benchmark_repetitions={args.repetitions}",
                 "--benchmark_enable_random_interleaving=true"]
        # liblumcrc and the peers that only it is held against have tables of their own (report_any_crc.py).
        extra.append(f"--benchmark_filter={args.filter or OWN_TABLES_ELSEWHERE}")
        run_bench(args.bench, source / "clmul.json", extra)
        for _, disabled, name, ceiling in CAPPED:
            capped = [e for e in extra if not e.startswith("--benchmark_filter")]
            capped.append(f"--benchmark_filter={args.filter or CAPPED_FILTER + '|^' + ceiling + '/'}")
            run_bench(args.bench, source / name, capped, dict(os.environ, LUM_DISABLE_FEATURES=disabled))
        portable = [e for e in extra if not e.startswith("--benchmark_filter")]
        portable.append(f"--benchmark_filter={args.filter or PORTABLE_FILTER}")
        env = dict(os.environ, LUM_DISABLE_FEATURES="clmul")
        run_bench(args.bench, source / "portable.json", portable, env)

    context, results = read_run(source / "clmul.json")
    for suffix, _, name, ceiling in CAPPED:
        if (source / name).exists():
            _, capped_results = read_run(source / name, suffix)
            results.update({k: v for k, v in capped_results.items()
                            if k[0].startswith(("lums", BASELINE + "lums", ceiling))})
    _, portable_results = read_run(source / "portable.json", PORTABLE)
    results.update({k: v for k, v in portable_results.items()
                    if k[0].startswith(("lums", BASELINE + "lums", "zlib_crc32"))})

    text, met_all = markdown(context, results)
    if args.markdown:
        write_markdown(args.markdown, text)
        print(f"wrote {args.markdown}", file=sys.stderr)
    else:
        sys.stdout.write(text)
    if args.plot:
        plot(results, args.plot)
    return 0 if met_all or not args.require_met else 1


if __name__ == "__main__":
    sys.exit(main())
