"""Runs the code blocks of a Markdown document as a reader would, in order, in
one scratch folder, and fails on the first block that does not do what the
document says.

  ```c            a C program: built against the library and run; a ```text
                  block right after it is its standard output. With a name
                  (```c hello.c) it is only saved, for a later block to build;
                  without a main() (declarations) it is only compiled, after
                  lumee9.h
  ```console      "$ command" lines run by bash; the lines under one are all
                  its output ("..." stands for any lines), "(exit status N)"
                  its status when that is not 0
  ```sh           a shell script, run whole; it must succeed
  ```python       a Python script, run whole; it must succeed
  ```pycon        a Python session (">>> "), run by doctest; the sessions of a
                  document are one, as a reader goes on in one interpreter
  <!-- not run: why -->   on the line before a block: the block is left out,
                  and the document says why

The scratch folder holds `include`, `examples` and `build`, links to the
source tree's headers and examples and to the build tree, so that commands written for the top folder of the
tree run as written; the built lumcrc is on PATH, the built Python package on
PYTHONPATH, and HOME is the scratch folder.
"""

import argparse
import os
import re
import subprocess
import sys
import tempfile
from pathlib import Path

FENCE = re.compile(r"^```(\S*)[ \t]*(\S*)[ \t]*$")
NOT_RUN = re.compile(r"^<!-- not run: (.+?) -->$")
RUNNABLE = {"c", "console", "sh", "python", "pycon"}
TIMEOUT = 300


class BlockFailed(Exception):
    pass


def blocks(text):
    """(line number, language, name, body, reason not run or None) per fenced block."""
    lines = text.split("\n")
    found = []
    i = 0
    while i < len(lines):
        match = FENCE.match(lines[i])
        if not match or not match.group(1):
            i += 1
            continue
        start = i
        body = []
        i += 1
        while i < len(lines) and lines[i] != "```":
            body.append(lines[i])
            i += 1
        skip = NOT_RUN.match(lines[start - 1]) if start > 0 else None
        found.append((start + 1, match.group(1), match.group(2), "\n".join(body) + "\n",
                      skip.group(1) if skip else None))
        i += 1
    return found


def matches(expected, actual):
    """Line by line, trailing blanks ignored; a line "..." takes any lines."""
    expected = [line.rstrip() for line in expected]
    actual = [line.rstrip() for line in actual]

    def match_from(e, a):
        if e == len(expected):
            return a == len(actual)
        if expected[e] == "...":
            return any(match_from(e + 1, k) for k in range(a, len(actual) + 1))
        return a < len(actual) and expected[e] == actual[a] and match_from(e + 1, a + 1)

    return match_from(0, 0)


class Reader:
    def __init__(self, args, scratch):
        self.args = args
        self.scratch = scratch
        self.env = dict(os.environ)
        self.env["HOME"] = str(scratch)
        self.env["PATH"] = f"{args.build}/tools/lumcrc{os.pathsep}{self.env['PATH']}"
        self.env["PYTHONPATH"] = f"{args.build}/python"
        self.env["PYTHONDONTWRITEBYTECODE"] = "1"
        self.env.pop("LUM_DISABLE_FEATURES", None)
        (scratch / "include").symlink_to(Path(args.source) / "include")
        (scratch / "build").symlink_to(Path(args.build))
        (scratch / "examples").symlink_to(Path(args.source) / "examples")
        self.count = 0
        self.session = ""  # the document's Python session so far

    def run(self, command, **options):
        return subprocess.run(command, cwd=self.scratch, env=self.env, capture_output=True, text=True,
                              timeout=TIMEOUT, **options)

    def c_program(self, name, body, expected):
        self.count += 1
        source = self.scratch / (name or f"block{self.count}.c")
        source.write_text(body)
        if name:
            return  # saved for a later block
        program = self.scratch / f"block{self.count}"
        compiler = [self.args.cc, "-std=c99", "-Wall", "-Wextra", "-Werror", "-Iinclude"]
        if not re.search(r"\bmain\s*\(", body):
            build = self.run(compiler + ["-include", "lumee9.h", "-c", str(source), "-o", f"{program}.o"])
            if build.returncode:
                raise BlockFailed(f"does not compile:\n{build.stdout}{build.stderr}")
            return
        build = self.run(compiler + [str(source), "-Lbuild/lib", "-llumee9", "-llumcrc", f"-Wl,-rpath,{self.args.build}/lib",
                                     "-o", str(program)])
        if build.returncode:
            raise BlockFailed(f"does not build:\n{build.stdout}{build.stderr}")
        ran = self.run([str(program)])
        if ran.returncode:
            raise BlockFailed(f"exits with {ran.returncode}:\n{ran.stdout}{ran.stderr}")
        if expected is not None and not matches(expected.splitlines(), ran.stdout.splitlines()):
            raise BlockFailed(f"prints\n{ran.stdout}instead of\n{expected}")

    def console(self, body):
        commands = []  # [command, expected lines]
        for line in body.splitlines():
            if line.startswith("$ "):
                commands.append([line[2:], []])
            elif commands and commands[-1][0].endswith("\\") and not commands[-1][1]:
                commands[-1][0] += "\n" + line
            elif commands:
                commands[-1][1].append(line)
            else:
                raise BlockFailed(f"output before any command: {line}")
        # One shell for the block, as a reader types the commands in one
        # terminal: exports and cd carry on. Each command's output goes to
        # files of its own; a reader sees standard error too, and through
        # files it would come at any point, so it is taken after the output,
        # as a terminal shows a final message.
        script = []
        for number, (command, _) in enumerate(commands):
            out, err, status = (f"'{self.scratch}/.{kind}{number}'" for kind in ("out", "err", "status"))
            script.append(f"{{\n{command}\n}} > {out} 2> {err} < /dev/null; echo $? > {status}")
        ran = self.run(["bash", "-c", "\n".join(script)])
        for number, (command, expected) in enumerate(commands):
            status = 0
            if expected and re.fullmatch(r"\(exit status \d+\)", expected[-1]):
                status = int(expected.pop()[13:-1])
            try:
                shown = (self.scratch / f".out{number}").read_text() + (self.scratch / f".err{number}").read_text()
                actual = int((self.scratch / f".status{number}").read_text())
            except (OSError, ValueError):
                raise BlockFailed(f"$ {command}\ndid not run:\n{ran.stdout}{ran.stderr}")
            if actual != status:
                raise BlockFailed(f"$ {command}\nexits with {actual}, not {status}:\n{shown}")
            if not matches(expected, shown.splitlines()):
                raise BlockFailed(f"$ {command}\nprints\n{shown}instead of\n" + ("\n".join(expected) or "nothing"))

    def shell(self, body):
        ran = self.run(["bash", "-e", "-o", "pipefail", "-c", body])
        if ran.returncode:
            raise BlockFailed(f"exits with {ran.returncode}:\n{ran.stdout}{ran.stderr}")

    def python(self, body):
        ran = self.run([self.args.python, "-c", body])
        if ran.returncode:
            raise BlockFailed(f"exits with {ran.returncode}:\n{ran.stdout}{ran.stderr}")

    def pycon(self, body):
        runner = ("import doctest, sys\n"
                  "test = doctest.DocTestParser().get_doctest(sys.stdin.read(), {}, 'block', None, 0)\n"
                  "flags = doctest.ELLIPSIS | doctest.NORMALIZE_WHITESPACE\n"
                  "result = doctest.DocTestRunner(optionflags=flags).run(test)\n"
                  "sys.exit(1 if result.failed else 0)\n")
        # The earlier blocks run again before this one, in a fresh
        # interpreter: they passed, and give this block their names.
        ran = self.run([self.args.python, "-c", runner], input=self.session + body)
        if ran.returncode:
            raise BlockFailed(ran.stdout + ran.stderr)
        self.session += body


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--source", required=True)
    parser.add_argument("--build", required=True)
    parser.add_argument("--python", default=sys.executable)
    parser.add_argument("--cc", default="cc")
    parser.add_argument("document")
    args = parser.parse_args()
    document = Path(args.document)
    found = blocks(document.read_text())
    left_out = []
    with tempfile.TemporaryDirectory() as scratch:
        reader = Reader(args, Path(scratch))
        for index, (line, language, name, body, not_run) in enumerate(found):
            where = f"{document.name}:{line} ({language})"
            if not_run is not None:
                left_out.append(f"{where}: {not_run}")
                continue
            if language == "text":
                continue  # the output of the block before it, or an example of a file
            if language not in RUNNABLE:
                print(f"{where}: a {language} block that is not run needs <!-- not run: why -->")
                return 1
            try:
                if language == "c":
                    following = found[index + 1] if index + 1 < len(found) else None
                    expected = following[3] if following and following[1] == "text" else None
                    reader.c_program(name, body, expected)
                elif language == "console":
                    reader.console(body)
                elif language == "sh":
                    reader.shell(body)
                elif language == "python":
                    reader.python(body)
                else:
                    reader.pycon(body)
            except (BlockFailed, subprocess.TimeoutExpired) as failure:
                print(f"{where}: {failure}")
                return 1
            print(f"{where}: ran")
    for reason in left_out:
        print(f"{reason} (not run)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
