# shellcheck shell=bash
# Sourced by the CI scripts that install lumee9: build the consumers in
# tests/consumer against it, run them, and check which kind of library each
# one took (a static consumer must not load lumee9 at run time).

# expect_linkage <program> shared|static
expect_linkage() {
  if readelf -d "$1" | grep -q 'liblumee9\.so\.1'; then linkage=shared; else linkage=static; fi
  if [ "$linkage" != "$2" ]; then
    echo "$1 is linked to the $linkage library, not the $2 one" >&2
    return 1
  fi
}

# cmake_consumer <build dir> shared|static <cmake arguments...>
cmake_consumer() {
  local dir=$1 kind=$2
  shift 2
  cmake -S tests/consumer -B "$dir" -G Ninja -DCMAKE_COMPILE_WARNING_AS_ERROR=ON "$@"
  cmake --build "$dir"
  "$dir/lum_consumer"
  "$dir/lum_core_consumer"
  "$dir/lum_anycrc_consumer"
  expect_linkage "$dir/lum_consumer" "$kind"
}

# pkg_config_consumers <scratch dir>: the C consumer through pkg-config,
# shared, and static (pkg-config --static adds the core library).
pkg_config_consumers() {
  local libdir
  libdir=$(pkg-config --variable=libdir lumee9)
  # shellcheck disable=SC2046  # the flags are words
  cc -std=c99 -Wall -Wextra -Werror tests/consumer/consumer.c $(pkg-config --cflags --libs lumee9) \
    -Wl,-rpath,"$libdir" -o "$1/pc_shared"
  "$1/pc_shared"
  expect_linkage "$1/pc_shared" shared
  # shellcheck disable=SC2046
  cc -std=c99 -Wall -Wextra -Werror -static tests/consumer/consumer.c $(pkg-config --static --cflags --libs lumee9) \
    -o "$1/pc_static"
  "$1/pc_static"
  expect_linkage "$1/pc_static" static
  # shellcheck disable=SC2046
  cc -std=c99 -Wall -Wextra -Werror tests/consumer/lumcrc_consumer.c $(pkg-config --cflags --libs lumcrc) \
    -Wl,-rpath,"$libdir" -o "$1/pc_lumcrc"
  "$1/pc_lumcrc"
  # shellcheck disable=SC2046
  cc -std=c99 -Wall -Wextra -Werror -static tests/consumer/lumcrc_consumer.c $(pkg-config --static --cflags --libs lumcrc) \
    -o "$1/pc_lumcrc_static"
  "$1/pc_lumcrc_static"
}
