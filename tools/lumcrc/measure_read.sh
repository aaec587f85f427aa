#!/usr/bin/env bash
# lumcrc -j 1 against a plain C read loop over one 1 GiB file in the page
# cache (the target: at most 1.1 times the loop's time), and the same loop
# with lumcrc_update on each buffer, which reads and computes in turn; the
# best of RUNS.
# Usage: tools/lumcrc/measure_read.sh [build dir] [scratch file]
set -euo pipefail
here=$(dirname "$0")
source "$here/measure_common.sh"
build=${1:-build}
file=${2:-/tmp/lumcrc-1GiB.bin}
runs=${RUNS:-9}
size=${SIZE:-$((1 << 30))}
lumcrc=$build/tools/lumcrc/lumcrc
loop=$build/tools/lumcrc/lumcrc_read_loop
cached_file

cpu_line
printf '| %-40s | %7s | %6s | %9s |\n' "command" "seconds" "GB/s" "× the loop"
printf '|%s|%s|%s|%s|\n' "---" "---:" "---:" "---:"
print_row() {  # label, seconds
  printf '| %-40s | %7.3f | %6.2f | %9.2f |\n' "$1" "$2" "$(echo "$size / $2 / 1000000000" | bc -l)" \
    "$(echo "$2 / $plain" | bc -l)"
}
row() {
  local label=$1
  shift
  print_row "$label" "$(best "$@")"
}
plain=$(best "$loop" "$file")
print_row 'plain C read loop, 1 MiB reads' "$plain"
for crc in CRC-32/ISO-HDLC CRC-32/MPEG-2; do
  row "read loop + lumcrc_update, $crc" "$loop" "$file" "$crc"
  row "\`lumcrc -a $crc -j 1\`" "$lumcrc" -a "$crc" -j 1 "$file"
done
