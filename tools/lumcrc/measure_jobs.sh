#!/usr/bin/env bash
# The README's lumcrc figures: one 2 GiB file in the page cache, read by cat
# and by lumcrc with 1 and 4 jobs, MSB-first and reflected; the best of RUNS.
# Usage: tools/lumcrc/measure_jobs.sh [path/to/lumcrc] [scratch file]
set -euo pipefail
source "$(dirname "$0")/measure_common.sh"
lumcrc=${1:-build/tools/lumcrc/lumcrc}
file=${2:-/tmp/lumcrc-2GiB.bin}
runs=${RUNS:-7}
size=$((2 << 30))
cached_file

cpu_line
printf '| %-34s | %7s | %6s |\n' "command" "seconds" "GB/s"
printf '|%s|%s|%s|\n' "---" "---:" "---:"
row() {
  local label=$1
  shift
  local t
  t=$(best "$@")
  printf '| %-34s | %7.3f | %6.2f |\n' "$label" "$t" "$(echo "$size / $t / 1000000000" | bc -l)"
}
row '`cat file > /dev/null`' cat "$file"
row '`cksum file`' cksum "$file"
for crc in CRC-32/MPEG-2 CRC-32/ISO-HDLC; do
  for jobs in 1 4 8 15; do
    row "\`lumcrc -a $crc -j $jobs\`" "$lumcrc" -a "$crc" -j "$jobs" "$file"
  done
done
