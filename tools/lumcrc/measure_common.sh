# What the measure_*.sh scripts share: a file of a given size in the page
# cache, and the shortest wall time of $runs runs of a command.

# Makes $file $size random bytes long, unless it is already, and reads it into the page cache.
cached_file() {
  [ "$(stat -c %s "$file" 2>/dev/null || echo 0)" = "$size" ] || head -c "$size" /dev/urandom > "$file"
  cat "$file" > /dev/null
}

best() {  # the shortest wall time of $runs runs of the command, in seconds
  local shortest=
  for _ in $(seq "$runs"); do
    local start end
    start=$(date +%s.%N)
    "$@" > /dev/null
    end=$(date +%s.%N)
    shortest=$(echo "$end - $start" | bc -l | awk -v s="$shortest" '{ print (s == "" || $1 < s) ? $1 : s }')
  done
  echo "$shortest"
}

cpu_line() {
  echo "CPU: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')," \
       "family $(grep -m1 'cpu family' /proc/cpuinfo | cut -d: -f2 | tr -d ' ')" \
       "model $(grep -m1 '^model[[:space:]]' /proc/cpuinfo | cut -d: -f2 | tr -d ' '), $(nproc) CPUs of this process"
}
