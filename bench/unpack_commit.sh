# Sourced by bench/build_baseline.sh and bench/build_variant.sh: the tree of
# a commit unpacked into <out-dir>/src, fresh, for a build of its own.
#
#   unpack_commit <commit> <out-dir>   sets $out to <out-dir>'s absolute path
#                                      and $repo to this tree's top folder
unpack_commit() {
  local commit=$1
  repo=$(git -C "$(dirname "${BASH_SOURCE[0]}")" rev-parse --show-toplevel)
  git -C "$repo" rev-parse --verify --quiet "$commit^{commit}" >/dev/null || {
    echo "$0: no such commit: $commit" >&2
    exit 2
  }
  mkdir -p "$2"
  out=$(cd "$2" && pwd)
  rm -rf "$out/src"
  mkdir -p "$out/src"
  git -C "$repo" archive "$commit" | tar -x -C "$out/src"
}
