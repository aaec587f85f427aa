#!/usr/bin/env python3
"""Mutation run: each one-line fault of faults.toml alone in a clean copy of the
tree, the library rebuilt and the quick suite run. Reports each fault as killed,
survived, stale or build-failure, and the kill rate."""

import argparse
import dataclasses
import os
import queue
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import tomllib
from pathlib import Path

HERE = Path(__file__).resolve().parent
REQUIRED_FIELDS = ("id", "subsystem", "file", "find", "replace", "what")


@dataclasses.dataclass(frozen=True)
class Fault:
    id: str
    subsystem: str
    file: str
    find: str
    replace: str
    what: str
    survives: str = ""  # why the suite cannot or need not notice it


@dataclasses.dataclass
class Outcome:
    fault: Fault
    verdict: str  # killed, survived, stale, build-failure
    detail: str = ""
    seconds: float = 0.0


class Abort(Exception):
    """A step that every fault depends on failed: nothing can be judged."""


def load_faults(path):
    with open(path, "rb") as f:
        entries = tomllib.load(f).get("fault", [])
    faults, seen = [], set()
    for number, entry in enumerate(entries, 1):
        missing = [k for k in REQUIRED_FIELDS if k not in entry]
        unknown = set(entry) - set(REQUIRED_FIELDS) - {"survives"}
        if missing or unknown:
            raise Abort(f"{path}: fault {number} ({entry.get('id', '?')}): "
                        f"missing {missing or 'nothing'}, unknown {sorted(unknown) or 'nothing'}")
        if entry["id"] in seen:
            raise Abort(f"{path}: fault id {entry['id']} appears twice")
        if not entry["find"]:
            raise Abort(f"{path}: fault {entry['id']} has an empty find")
        seen.add(entry["id"])
        faults.append(Fault(**entry))
    return faults


def select(faults, only):
    if not only:
        return faults
    wanted = {w.strip() for w in only.split(",") if w.strip()}
    chosen = [f for f in faults if f.id in wanted or f.subsystem in wanted]
    unmatched = wanted - {f.id for f in chosen} - {f.subsystem for f in chosen}
    if unmatched:
        raise Abort(f"--only: no fault or subsystem named {', '.join(sorted(unmatched))}")
    return chosen


# The most output kept from one command: its first and its last part. A fault
# can make a test print without end (a failed check in a loop that no longer
# stops), and the verdict needs only the build's first error or ctest's summary.
KEPT_OUTPUT = 1 << 20


def run(cmd, cwd, env, timeout=None):
    """Runs cmd and returns (exit status, combined output); a timeout counts as failure."""
    with tempfile.TemporaryFile() as log:
        try:
            status = subprocess.run(cmd, cwd=cwd, env=env, stdout=log, stderr=subprocess.STDOUT,
                                    timeout=timeout).returncode
            note = ""
        except subprocess.TimeoutExpired:
            status, note = -1, f"timed out after {timeout} s\n"
        size = log.tell()
        log.seek(0)
        if size <= 2 * KEPT_OUTPUT:
            text = log.read()
        else:
            head = log.read(KEPT_OUTPUT)
            log.seek(size - KEPT_OUTPUT)
            text = head + b"\n[...]\n" + log.read()
    return status, note + text.decode(errors="replace")


def git(repo, *args):
    done = subprocess.run(["git", "-C", str(repo), *args], stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if done.returncode != 0:
        raise Abort(f"git {' '.join(args)}: {done.stderr.decode(errors='replace').strip()}")
    return done.stdout


def stale_reason(repo, rev, fault):
    """Why the fault no longer applies to rev, or "" when its snippet occurs exactly once."""
    try:
        text = git(repo, "show", f"{rev}:{fault.file}").decode()
    except Abort:
        return f"{fault.file} is not in {rev}"
    count = text.count(fault.find)
    first_line = fault.find.strip().splitlines()[0][:70]
    return "" if count == 1 else f"snippet found {count} times in {fault.file}, expected once: '{first_line}'"


def clean_env():
    env = dict(os.environ)
    # The suite sets LUM_DISABLE_FEATURES itself; CI would turn warnings into errors.
    for name in ("LUM_DISABLE_FEATURES", "CI", "CMAKE_BUILD_PARALLEL_LEVEL", "CTEST_PARALLEL_LEVEL"):
        env.pop(name, None)
    # A test stops at its first failed check: one is enough for the verdict, and
    # a fault that turns a check inside a loop into a flood of failures (a walk
    # reading on past its end under the software model) otherwise writes
    # gigabytes into ctest's log before the timeout.
    env["GTEST_BREAK_ON_FAILURE"] = "1"
    return env


def failed_tests(output):
    names = re.findall(r"^\s*\d+ - (\S+)", output.split("The following tests FAILED:")[-1], re.MULTILINE)
    if not names:
        return output.strip().splitlines()[-1] if output.strip() else "the suite failed"
    shown = ", ".join(names[:3])
    return f"{len(names)} failed: {shown}" + (", ..." if len(names) > 3 else "")


def first_error(output):
    for line in output.splitlines():
        if re.search(r"\berror\b|static assertion|CMake Error", line):
            return line.strip()[:200]
    return output.strip().splitlines()[-1][:200] if output.strip() else "build failed"


class Worker:
    """One scratch copy of the tree and its build tree, built once; faults are
    applied to it one at a time and reverted after each."""

    def __init__(self, index, args, repo):
        self.name = f"w{index}"
        self.tree = args.scratch / self.name
        self.args = args
        self.repo = repo
        self.env = clean_env()

    def build(self):
        return run(["cmake", "--build", "build", "-j", str(self.args.build_jobs)], self.tree, self.env)

    def suite(self):
        return run(["ctest", "--preset", "quick", "-j", str(self.args.test_jobs), "--timeout",
                    str(self.args.test_timeout)], self.tree, self.env)

    def prepare(self):
        shutil.rmtree(self.tree, ignore_errors=True)
        self.tree.mkdir(parents=True)
        archive = subprocess.Popen(["git", "-C", str(self.repo), "archive", self.args.rev], stdout=subprocess.PIPE)
        extracted = subprocess.run(["tar", "-x", "-C", str(self.tree)], stdin=archive.stdout)
        archive.stdout.close()
        if archive.wait() != 0 or extracted.returncode != 0:
            raise Abort(f"{self.name}: could not export {self.args.rev}")
        status, output = run(["cmake", "--preset", "default"], self.tree, self.env)
        if status != 0:
            raise Abort(f"{self.name}: configure failed: {first_error(output)}")
        status, output = self.build()
        if status != 0:
            raise Abort(f"{self.name}: the clean tree does not build: {first_error(output)}")
        status, output = self.suite()
        if status != 0:
            raise Abort(f"{self.name}: the clean tree fails its suite: {failed_tests(output)}")

    def judge(self, fault):
        start = time.monotonic()
        path = self.tree / fault.file
        original = path.read_bytes()
        if original.count(fault.find.encode()) != 1:
            return Outcome(fault, "stale", "snippet does not occur exactly once in the copy")
        # Written anew, not restored with its old time stamp: the revert must be newer
        # than the objects built from the fault, so that the next build redoes them.
        path.write_bytes(original.replace(fault.find.encode(), fault.replace.encode()))
        try:
            status, output = self.build()
            if status != 0:
                return Outcome(fault, "build-failure", first_error(output), time.monotonic() - start)
            status, output = self.suite()
            verdict = "killed" if status != 0 else "survived"
            detail = failed_tests(output) if status != 0 else ""
            return Outcome(fault, verdict, detail, time.monotonic() - start)
        finally:
            path.write_bytes(original)


def describe(outcome):
    f = outcome.fault
    line = f"{outcome.verdict.upper():13} {f.subsystem:13} {f.id}"
    if outcome.seconds:
        line += f"  ({outcome.seconds:.0f} s)"
    if outcome.verdict == "survived":
        line += f"\n{'':14}{f.what}" + (f"\n{'':14}expected: {f.survives}" if f.survives else "")
    elif outcome.detail:
        line += f"\n{'':14}{outcome.detail}"
    return line


def run_workers(args, repo, faults, announce):
    todo = queue.Queue()
    for fault in faults:
        todo.put(fault)
    outcomes, errors = [], []
    stop = threading.Event()

    def work(worker):
        try:
            worker.prepare()
            while not stop.is_set():
                try:
                    fault = todo.get_nowait()
                except queue.Empty:
                    return
                outcome = worker.judge(fault)
                outcomes.append(outcome)
                announce(outcome)
        except Abort as error:
            errors.append(str(error))
            stop.set()

    workers = [Worker(i, args, repo) for i in range(min(args.jobs, len(faults)))]
    threads = [threading.Thread(target=work, args=(w,), daemon=True) for w in workers]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    if errors:
        raise Abort("; ".join(errors))
    return outcomes


def summary(outcomes, seconds):
    by = {v: [o for o in outcomes if o.verdict == v] for v in ("killed", "survived", "stale", "build-failure")}
    judged = len(by["killed"]) + len(by["survived"])
    expected = [o for o in by["survived"] if o.fault.survives]
    lines = ["", f"{len(outcomes)} faults in {seconds / 60:.1f} min: {len(by['killed'])} killed, "
             f"{len(by['survived'])} survived ({len(expected)} of them expected), {len(by['stale'])} stale, "
             f"{len(by['build-failure'])} build failures"]
    if judged:
        rate = 100.0 * len(by["killed"]) / judged
        lines.append(f"kill rate: {len(by['killed'])} / {judged} = {rate:.1f} % "
                     "(killed / (killed + survived); stale and build failures not counted)")
        if expected:
            rest = judged - len(expected)
            lines.append(f"without the expected survivors: {len(by['killed'])} / {rest} = "
                         f"{100.0 * len(by['killed']) / rest:.1f} %")
    for verdict, title in (("survived", "Survivors"), ("stale", "Stale: refresh these entries of the fault list"),
                           ("build-failure", "Build failures")):
        if by[verdict]:
            lines += ["", f"{title}:"] + [describe(o) for o in sorted(by[verdict], key=lambda o: o.fault.id)]
    return "\n".join(lines), bool(by["stale"]) or len(expected) < len(by["survived"])


def parse_args(argv):
    p = argparse.ArgumentParser(description=__doc__)
    p.add_argument("-j", "--jobs", type=int, default=1, help="workers, each with its own copy and build tree")
    p.add_argument("--build-jobs", type=int, default=2, help="parallel compile jobs per worker (default 2)")
    p.add_argument("--test-jobs", type=int, default=2, help="ctest -j per worker (default 2)")
    p.add_argument("--test-timeout", type=int, default=120, help="seconds per test; a timeout kills the fault")
    p.add_argument("--faults", type=Path, default=HERE / "faults.toml", help="the fault list")
    p.add_argument("--only", default="", help="comma-separated fault ids or subsystems")
    p.add_argument("--rev", default="HEAD", help="the commit to copy (default HEAD; uncommitted edits are not used)")
    p.add_argument("--scratch", type=Path, help="where the copies go (default build-mutate/ in the tree)")
    p.add_argument("--keep", action="store_true", help="keep the scratch copies afterwards")
    p.add_argument("--check", action="store_true", help="only report which faults are stale; build nothing")
    p.add_argument("--list", action="store_true", help="list the faults and exit")
    args = p.parse_args(argv)
    if args.jobs < 1 or args.build_jobs < 1 or args.test_jobs < 1:
        p.error("-j, --build-jobs and --test-jobs must be at least 1")
    return args


def main(argv):
    args = parse_args(argv)
    try:
        repo = Path(git(HERE, "rev-parse", "--show-toplevel").decode().strip())
        args.scratch = (args.scratch or repo / "build-mutate").resolve()
        faults = select(load_faults(args.faults), args.only)
        if args.list:
            for f in faults:
                print(f"{f.subsystem:13} {f.id:40} {f.file}")
            return 0
        stale = {f.id: stale_reason(repo, args.rev, f) for f in faults}
        stale_outcomes = [Outcome(f, "stale", stale[f.id]) for f in faults if stale[f.id]]
        if args.check:
            for outcome in stale_outcomes:
                print(describe(outcome))
            print(f"{len(faults) - len(stale_outcomes)} of {len(faults)} faults apply to {args.rev}")
            return 1 if stale_outcomes else 0
        live = [f for f in faults if not stale[f.id]]
        print(f"{len(live)} faults on {args.rev} ({len(stale_outcomes)} stale); workers: {args.jobs}, in {args.scratch}",
              flush=True)
        lock = threading.Lock()

        def announce(outcome):
            with lock:
                print(describe(outcome), flush=True)

        start = time.monotonic()
        outcomes = stale_outcomes + (run_workers(args, repo, live, announce) if live else [])
        text, blind_spots = summary(outcomes, time.monotonic() - start)
        print(text)
        if not args.keep:
            shutil.rmtree(args.scratch, ignore_errors=True)
        return 1 if blind_spots else 0
    except Abort as error:
        print(f"mutate: {error}", file=sys.stderr)
        return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
