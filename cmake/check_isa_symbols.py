#!/usr/bin/env python3
"""Fails when a function is defined in two objects of one target that were
compiled with different instruction-set flags (-m...).

An inline function that two such objects both emit becomes one shared symbol,
and the linker keeps one copy for every caller: the copy built for the wider
instruction set may then run on a processor without it. Reads the build's
compile_commands.json and each object's symbol table (nm).

    check_isa_symbols.py <build-dir> [--target lumee9]
"""
import argparse
import json
import os
import shlex
import subprocess
import sys
from collections import defaultdict

# Defined, externally visible code: global, weak and indirect function symbols.
# Shared data (one constant table) is the same bytes whichever copy is kept.
SHARED_CODE_TYPES = set("TWi")


def objects_by_flags(build_dir, target):
    with open(os.path.join(build_dir, "compile_commands.json"), encoding="utf-8") as f:
        commands = json.load(f)
    marker = os.sep + "CMakeFiles" + os.sep + target + ".dir" + os.sep
    objects = {}
    for entry in commands:
        args = entry["arguments"] if "arguments" in entry else shlex.split(entry["command"])
        if "-o" not in args:
            continue
        output = args[args.index("-o") + 1]
        path = os.path.normpath(os.path.join(entry["directory"], output))
        if marker not in path:
            continue
        flags = tuple(sorted({a for a in args if a.startswith("-m")}))
        objects[path] = flags
    return objects


def defined_code(path):
    out = subprocess.run(["nm", "--defined-only", path], check=True, capture_output=True, text=True).stdout
    symbols = set()
    for line in out.splitlines():
        fields = line.split()
        if len(fields) == 3 and fields[1] in SHARED_CODE_TYPES:
            symbols.add(fields[2])
    return symbols


def demangle(names):
    try:
        out = subprocess.run(["c++filt"], input="\n".join(names), check=True, capture_output=True, text=True).stdout
        return out.splitlines()
    except (OSError, subprocess.CalledProcessError):
        return list(names)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build_dir")
    parser.add_argument("--target", default="lumee9")
    args = parser.parse_args()

    objects = objects_by_flags(args.build_dir, args.target)
    if not objects:
        print(f"no objects of target {args.target} in {args.build_dir}/compile_commands.json", file=sys.stderr)
        return 2
    flag_sets = {flags for flags in objects.values()}
    if len(flag_sets) < 2:
        print(f"{len(objects)} objects, all with the same instruction-set flags: nothing to compare")
        return 0

    # symbol -> flag set -> objects that define it
    where = defaultdict(lambda: defaultdict(list))
    for path, flags in sorted(objects.items()):
        if not os.path.exists(path):
            print(f"missing object {path}: build the target first", file=sys.stderr)
            return 2
        for symbol in defined_code(path):
            where[symbol][flags].append(os.path.basename(path))

    shared = sorted(s for s, groups in where.items() if len(groups) > 1)
    for name, symbol in zip(demangle(shared), shared):
        print(f"shared between instruction sets: {name}")
        for flags, paths in sorted(where[symbol].items()):
            print(f"    {' '.join(flags) or '(no -m flags)'}: {', '.join(paths)}")
    print(f"{len(objects)} objects in {len(flag_sets)} instruction-set groups; "
          f"{len(shared)} functions defined under more than one")
    return 1 if shared else 0


if __name__ == "__main__":
    sys.exit(main())
