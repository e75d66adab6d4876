# Sourced by the scripts in this folder: each step prints one line, and its output
# goes to a log under build/logs, shown (its end) only when the step fails. Each
# step's wall and CPU time (user + sys, its child processes included) is added to
# build/logs/times.tsv.
log_dir=${GARAGE_LOG_DIR:-build/logs}
mkdir -p "$log_dir"
times_file="$log_dir/times.tsv"

# step NAME COMMAND...: runs the command with its output in $log_dir/NAME.log.
step() {
  local name=$1 log="$log_dir/$1.log" timing="$log_dir/$1.time"
  shift
  printf '%-26s' "$name"
  local TIMEFORMAT='%R %U %S'
  if { time "$@" >"$log" 2>&1; } 2>"$timing"; then
    local wall user sys
    read -r wall user sys <"$timing"
    rm -f "$timing"
    printf '%s\t%s\t%s\t%s\n' "$name" "$wall" "$user" "$sys" >>"$times_file"
    awk -v w="$wall" -v u="$user" -v s="$sys" 'BEGIN { printf "ok (%.0f s, CPU %.0f s)\n", w, u + s }'
  else
    local status=$?
    echo "FAILED (status $status); the end of $log:"
    tail -n 30 "$log" | cut -c1-400 | sed 's/^/    /'
    exit "$status"
  fi
}

# One line: the wall time since the script started, as measured (a run on fewer
# cores is measured on them: taskset -c 0,1 scripts/test.sh), and the steps' CPU time.
time_summary() {
  awk -F '\t' -v wall="$SECONDS" '{ cpu += $3 + $4 }
    END { printf "time: %.1f min wall, %.1f min CPU (user+sys) in the steps\n", wall / 60, cpu / 60 }' "$times_file"
}

# The number of tests a ctest log says it ran.
tests_in() { sed -n 's/.* tests passed, 0 tests failed out of \([0-9]*\).*/\1/p' "$log_dir/$1.log" | tail -n 1; }
