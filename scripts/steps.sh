# Sourced by the scripts in this folder: each step prints one line, and its output
# goes to a log under build/logs, shown (its end) only when the step fails.
log_dir=${GARAGE_LOG_DIR:-build/logs}
mkdir -p "$log_dir"

# step NAME COMMAND...: runs the command with its output in $log_dir/NAME.log.
step() {
  local name=$1 log="$log_dir/$1.log" started=$SECONDS
  shift
  printf '%-26s' "$name"
  if "$@" >"$log" 2>&1; then
    echo "ok ($((SECONDS - started)) s)"
  else
    local status=$?
    echo "FAILED (status $status); the end of $log:"
    tail -n 30 "$log" | cut -c1-400 | sed 's/^/    /'
    exit "$status"
  fi
}

# The number of tests a ctest log says it ran.
tests_in() { sed -n 's/.* tests passed, 0 tests failed out of \([0-9]*\).*/\1/p' "$log_dir/$1.log" | tail -n 1; }
