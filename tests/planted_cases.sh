# The harness of the source checks' own tests (tests/check_layers_test.sh,
# tests/check_include_cycles_test.sh), sourced by them: a copy of the sources in a
# folder of its own, $tree, in which each case plants one line at the top of a file,
# runs the check and expects a refusal that names what it must, then puts the file
# back. The sourcing script copies what its check reads into $tree and defines
# check, which runs the check on $tree; it ends with `exit $failures`.
source_root=$(pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
tree=$work/tree
mkdir -p "$tree"
failures=0

# expect_pass WHAT: the check passes on the copy as it is.
expect_pass() {
  local out
  if ! out=$(check 2>&1); then
    echo "FAIL: the check refuses $1 as it is:"
    echo "$out"
    failures=1
  fi
}

# expect_refusal NAME NAMED: the check refuses the copy, and its output holds NAMED.
expect_refusal() {
  local out
  if out=$(check 2>&1); then
    echo "FAIL: $1 passes the check"
    failures=1
  elif ! grep -qF "$2" <<<"$out"; then
    echo "FAIL: $1: the refusal does not name $2:"
    echo "$out"
    failures=1
  else
    echo "ok: $1"
  fi
}

# plant_cases AFTER: for each line "name|file|line" of standard input, plants the line
# at the top of the file in the copy (a file of its own where the sources have none),
# expects a refusal naming the file followed by AFTER, and puts the file back.
plant_cases() {
  local after=$1 name file line
  while IFS='|' read -r name file line; do
    [ -z "$name" ] && continue
    mkdir -p "$(dirname "$tree/$file")"
    { echo "$line"; [ -f "$source_root/$file" ] && cat "$source_root/$file"; } >"$tree/$file"
    expect_refusal "$name ($file)" "$file$after"
    if [ -f "$source_root/$file" ]; then cp "$source_root/$file" "$tree/$file"; else rm "$tree/$file"; fi
  done
}
