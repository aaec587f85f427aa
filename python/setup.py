"""The wheel's compiled part: CMake builds the extensions and the libraries from
the source tree around this folder, and they go into the package beside its
Python files. The version is the version record's, from the build settings."""

import os
import re
import shutil
import subprocess
import sys
from pathlib import Path

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

ROOT = Path(__file__).resolve().parent.parent


def record_version() -> str:
    settings = (ROOT / "cmake" / "LumVersion.cmake").read_text()
    numbers = [re.search(rf"set\(LUM_VERSION_{part} (\d+)", settings) for part in ("MAJOR", "MINOR", "PATCH")]
    if not all(numbers):
        sys.exit("cmake/LumVersion.cmake: no LUM_VERSION_MAJOR, _MINOR and _PATCH")
    return ".".join(number.group(1) for number in numbers if number)


class CMakeBuild(build_ext):
    """Builds lumee9._ext with the project's CMake build instead of setuptools' compiler."""

    def build_extension(self, ext: Extension) -> None:
        build = Path(self.build_temp).resolve() / "cmake"
        # Install run paths from the start: $ORIGIN, where the wheel puts the libraries beside the extension.
        subprocess.run(["cmake", "-S", str(ROOT), "-B", str(build), "-DCMAKE_BUILD_TYPE=Release",
                        "-DBUILD_SHARED_LIBS=ON", "-DLUM_BUILD_PYTHON=ON", "-DLUM_BUILD_TESTS=OFF",
                        "-DLUM_BUILD_BENCHMARKS=OFF", "-DLUM_BUILD_EXAMPLES=OFF", "-DCMAKE_BUILD_WITH_INSTALL_RPATH=ON",
                        f"-DPython3_EXECUTABLE={sys.executable}"], check=True)
        jobs = os.environ.get("CMAKE_BUILD_PARALLEL_LEVEL") or str(os.cpu_count() or 1)
        subprocess.run(["cmake", "--build", str(build), "--target", "lumee9_python", "--parallel", jobs], check=True)
        target = Path(self.get_ext_fullpath(ext.name)).parent
        target.mkdir(parents=True, exist_ok=True)
        # The extension and the libraries under their SONAMEs; the links are followed.
        for built in sorted((build / "python" / "lumee9").glob("*.so*")):
            shutil.copyfile(built, target / built.name)


setup(version=record_version(), ext_modules=[Extension("lumee9._ext", sources=[])], cmdclass={"build_ext": CMakeBuild})
