#!/bin/sh
# Formats each manual page given as man would; any warning of groff's fails.
status=0
for page; do
  out=$(LC_ALL=C.UTF-8 groff -man -t -ww -z "$page" 2>&1)
  if [ -n "$out" ]; then
    echo "$page: $out"
    status=1
  fi
done
exit $status
