#!/usr/bin/env python3
"""liblumcrc's tables: its CRC-32s and CRC-64s against ISA-L, zlib and
libdeflate at every length from 16 B to 64 MiB, and every catalogue model of
width 3 to 64 (CRC-82/DARC runs one bit at a time and is left out) at 4 KiB,
64 KiB and 1 MiB against the carry-less ceilings, written between their own
markers in bench/RESULTS.md.

    report_any_crc.py --bench build/bench/lum_bench --markdown bench/RESULTS.md
    report_any_crc.py --from-json DIR ...   # re-read the JSON of an earlier run

The first run is as the machine allows: the peers, the catalogue and every
ceiling this machine has, the widest of them the one the catalogue is held
against. One more run per narrower fold width (LUM_DISABLE_FEATURES=avx512,
=vpclmul) measures the catalogue and that width's own ceiling; a cap that
leaves the widest width (256 bits on a machine without AVX-512) is not run.
"""

import argparse
import json
import os
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import report  # noqa: E402  (the shared run, JSON and markdown helpers)

BEGIN, END = "<!-- lumcrc:begin -->", "<!-- lumcrc:end -->"
CATALOGUE = "lumcrc:"  # + the model's name, its slash written as a colon
PEERS_FILTER = (r"^(lumcrc_crc[0-9]+_[a-z0-9_]+|isal_crc(32_gzip_refl|32_iscsi|64_ecma_refl|64_ecma_norm)|"
                r"zlib_crc32|libdeflate_crc32|ceiling_[0-9]+bit)/|^" + CATALOGUE)
PEER_LENGTHS = [16, 40, 64, 256, 1056, 4096, 65536, 1 << 20, 64 << 20]
CEILING_LENGTHS = [4096, 65536, 1 << 20]
CEILING_BYTES = report.CEILING_BYTES
# (width in bits, LUM_DISABLE_FEATURES, the run's file), widest first.
WIDTHS = [(512, "", "widest.json"), (256, "avx512", "w256.json"), (128, "vpclmul", "w128.json")]


def ceiling(width):
    return f"ceiling_{width}bit"


def peer_checks():
    """The targets against the peers: (subject, against, lengths, at least)."""
    rows = []
    for subject, isal in [("lumcrc_crc32_iso_hdlc", "isal_crc32_gzip_refl"), ("lumcrc_crc32_iscsi", "isal_crc32_iscsi"),
                          ("lumcrc_crc64_xz", "isal_crc64_ecma_refl"), ("lumcrc_crc64_we", "isal_crc64_ecma_norm")]:
        rows.append((subject, isal, PEER_LENGTHS, 1.0))
        if "crc32" in subject:
            rows += [(subject, peer, PEER_LENGTHS, 1.0) for peer in ["zlib_crc32", "libdeflate_crc32"]]
    return rows


def least_against_ceiling(name):
    return 0.95 if name in ("CRC-32/ISO-HDLC", "CRC-32/ISCSI") else 0.9


def read_counters(path):
    """{catalogue model name: (width, refin, refout)} from a run's counters."""
    models = {}
    for b in json.loads(Path(path).read_text())["benchmarks"]:
        subject = b["run_name"].partition("/")[0]
        if subject.startswith(CATALOGUE) and b.get("run_type") != "aggregate":
            name = subject[len(CATALOGUE):].replace(":", "/")
            models[name] = (int(b["width"]), int(b["refin"]), int(b["refout"]))
    return models


def widest_measured(results):
    widths = [w for w, _, _ in WIDTHS if (ceiling(w), CEILING_BYTES) in results]
    return max(widths) if widths else None


def gbps(results, subject, n):
    found = results.get((subject, n))
    return found[0] / 1e9 if found and found[0] else None


def worst_ratio(results, subject, against, lengths, against_length=None):
    """The smallest throughput ratio over the lengths, and where; None if unmeasured."""
    found = []
    for n in lengths:
        a, b = gbps(results, subject, n), gbps(results, against, against_length or n)
        if a is not None and b is not None:
            found.append((a / b, n))
    return min(found) if found else None


def peer_tables(results, widest):
    lines = ["| GB/s | " + " | ".join(report.size_label(n) for n in PEER_LENGTHS) + " |",
             "|---|" + "---:|" * len(PEER_LENGTHS)]
    subjects = ["lumcrc_crc32_iso_hdlc", "isal_crc32_gzip_refl", "lumcrc_crc32_iscsi", "isal_crc32_iscsi",
                "zlib_crc32", "libdeflate_crc32", "lumcrc_crc64_xz", "isal_crc64_ecma_refl", "lumcrc_crc64_we",
                "isal_crc64_ecma_norm", "lumcrc_crc11_nr"]
    for s in subjects:
        cells = [gbps(results, s, n) for n in PEER_LENGTHS]
        lines.append(f"| `{s}` | " + " | ".join(f"{c:.2f}" if c is not None else "–" for c in cells) + " |")
    ceilings = [f"`{ceiling(w)}` {gbps(results, ceiling(w), CEILING_BYTES):.2f} GB/s" for w, _, _ in WIDTHS
                if gbps(results, ceiling(w), CEILING_BYTES)]
    lines += ["", "Ceilings (independent chains over 32 KiB in L1), same run: " + ", ".join(ceilings) + ".", ""]

    checks = [(s, a, lengths, least) for s, a, lengths, least in peer_checks()]
    if widest:
        for subject, name in [("lumcrc_crc32_iso_hdlc", "CRC-32/ISO-HDLC"), ("lumcrc_crc32_iscsi", "CRC-32/ISCSI"),
                              ("lumcrc_crc64_xz", "CRC-64/XZ"), ("lumcrc_crc64_we", "CRC-64/WE")]:
            checks.append((subject, ceiling(widest), CEILING_LENGTHS, least_against_ceiling(name)))
    lines += ["| subject | against | lengths | worst ratio (at) | at least | met |", "|---|---|---|---:|---:|---|"]
    met_all = True
    for subject, against, lengths, least in checks:
        at_ceiling = against.startswith("ceiling_")
        found = worst_ratio(results, subject, against, lengths, CEILING_BYTES if at_ceiling else None)
        span = f"{report.size_label(lengths[0])}–{report.size_label(lengths[-1])}"
        if found is None:
            met_all = False
            lines.append(f"| `{subject}` | `{against}` | {span} | not measured | {least:.2f} | – |")
            continue
        worst, at = found
        met = worst >= least
        met_all &= met
        lines.append(f"| `{subject}` | `{against}` | {span} | {worst:.2f} ({report.size_label(at)}) | {least:.2f} | "
                     f"{'yes' if met else '**no**'} |")
    return lines, met_all


def bit_order(refin, refout):
    if refin == refout:
        return "reflected" if refin else "MSB-first"
    return "in reflected, out MSB-first" if refin else "in MSB-first, out reflected"


def catalogue_table(results, models, widest, capped):
    """One row per model: its rates at the widest width, its worst ratio to
    that width's ceiling, and to its own ceiling at each capped width."""
    head = "| model | width | bit order | " + " | ".join(report.size_label(n) for n in CEILING_LENGTHS)
    head += f" | worst / `{ceiling(widest)}` | at least"
    for w in capped:
        head += f" | worst / `{ceiling(w)}`, capped at {w} bits"
    lines = [head + " | met |", "|---|---:|---|" + "---:|" * (len(CEILING_LENGTHS) + 2 + len(capped)) + "---|"]
    met_count = 0
    for name, (width, refin, refout) in sorted(models.items(), key=lambda m: (m[1][0], m[0])):
        subject = CATALOGUE + name.replace("/", ":")
        rates = [gbps(results, subject, n) for n in CEILING_LENGTHS]
        least = least_against_ceiling(name)
        ratios = [(worst_ratio(results, subject, ceiling(widest), CEILING_LENGTHS, CEILING_BYTES), least)]
        ratios += [(worst_ratio(results, subject + f" ({w}-bit)", ceiling(w) + f" ({w}-bit)", CEILING_LENGTHS,
                                CEILING_BYTES), 0.9) for w in capped]
        met = all(r is not None and r[0] >= at_least for r, at_least in ratios)
        met_count += met
        cells = [f"{r:.2f}" if r is not None else "–" for r in rates]
        shown = [f"{r[0]:.2f} ({report.size_label(r[1])})" if r else "not measured" for r, _ in ratios]
        row = [name, str(width), bit_order(refin, refout)] + cells + [shown[0], f"{least:.2f}"] + shown[1:]
        lines.append("| " + " | ".join(row + ["yes" if met else "**no**"]) + " |")
    return lines, met_count


def markdown(context, results, models, widest, capped):
    out = [f"Machine: {report.machine_line(context)}", "",
           "liblumcrc's CRC-32s and CRC-64s beside the peers that compute the same models, and 38.212's "
           "CRC-11/NR, which no peer has; one core, calls independent of each other (the fastest of the "
           "repetitions; ratios of throughput in one run):", ""]
    peers, peers_met = peer_tables(results, widest)
    out += peers
    if widest is None:
        out += ["", "No carry-less ceiling was measured: the catalogue has nothing to be held against.", ""]
        return "\n".join(out) + "\n", False
    caps = "" if not capped else (" Capped widths from runs with LUM_DISABLE_FEATURES, each against its own "
                                  "ceiling measured in the same run.")
    if widest < 512:
        caps += f" This machine folds at {widest} bits at most, so the 512-bit ceiling and cap are not measured."
    out += ["", f"Every catalogue model of width 3 to 64 (CRC-82/DARC, one bit at a time, aside): GB/s at the "
                f"widest fold width and the worst ratio to its ceiling from 4 KiB to 1 MiB.{caps}", ""]
    table, met_count = catalogue_table(results, models, widest, capped)
    out += table
    out += ["", f"Models meeting every ratio: {met_count} of {len(models)}; the peers' ratios met: "
                f"{'yes' if peers_met else 'no'}.", ""]
    return "\n".join(out) + "\n", peers_met and met_count == len(models)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--bench", default="build/bench/lum_bench", help="the benchmark binary")
    parser.add_argument("--from-json", metavar="DIR", help="read the JSON of an earlier run")
    parser.add_argument("--out-dir", default="build/bench-results-lumcrc", help="where the run's JSON goes")
    parser.add_argument("--min-time", default="0.03", help="seconds per benchmark and repetition")
    parser.add_argument("--repetitions", type=int, default=3, help="the fastest is kept: shared machines are noisy")
    parser.add_argument("--markdown", help="file to write the tables into (between the lumcrc markers)")
    parser.add_argument("--require-met", action="store_true", help="exit with 1 unless every ratio is met")
    args = parser.parse_args()

    source = Path(args.from_json or args.out_dir)
    extra = [f"--benchmark_min_time={args.min_time}", f"--benchmark_repetitions={args.repetitions}",
             "--benchmark_enable_random_interleaving=true"]
    if not args.from_json:
        source.mkdir(parents=True, exist_ok=True)
        for _, _, name in WIDTHS[1:]:
            (source / name).unlink(missing_ok=True)
        report.run_bench(args.bench, source / WIDTHS[0][2], extra + [f"--benchmark_filter={PEERS_FILTER}"])

    context, results = report.read_run(source / WIDTHS[0][2])
    models = read_counters(source / WIDTHS[0][2])
    widest = widest_measured(results)
    capped = []
    for width, disabled, name in WIDTHS[1:]:
        # A cap that leaves the widest width, or a width this machine lacks, is not run.
        if widest is None or width >= widest or (ceiling(width), CEILING_BYTES) not in results:
            continue
        if not args.from_json:
            env = dict(os.environ, LUM_DISABLE_FEATURES=disabled)
            report.run_bench(args.bench, source / name,
                             extra + [f"--benchmark_filter=^{CATALOGUE}|^{ceiling(width)}/"], env)
        if (source / name).exists():
            _, capped_results = report.read_run(source / name, f" ({width}-bit)")
            results.update(capped_results)
            capped.append(width)

    text, met_all = markdown(context, results, models, widest, capped)
    if args.markdown:
        report.write_markdown(args.markdown, text, BEGIN, END)
        print(f"wrote {args.markdown}", file=sys.stderr)
    else:
        sys.stdout.write(text)
    return 0 if met_all or not args.require_met else 1


if __name__ == "__main__":
    sys.exit(main())
