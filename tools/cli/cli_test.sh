#!/usr/bin/env bash
# The command line of one headless tool of build/bin (argument: its path):
#   --help and -h   usage on standard output, exit 0, nothing on standard
#                   error, no file written in the working directory
#   wrong arguments exit 2, usage on standard error, no file written
#   a missing input exit 1, one line "NAME: PATH: REASON"
# The table below holds each tool's wrong arguments and failing run.
set -u
tool=$1
name=$(basename "$tool")
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
missing=$root/missing
touch "$root/file"

# bad: wrong arguments besides an unknown option (which every tool gets);
# fail: arguments naming a missing input, env: its environment, out: where
# its standard output goes, path: what its message names.
env=()
out=/dev/null
path=$missing
case $name in
  loggen)        bad=(1k);     fail=(1k 1); out=/dev/full; path='standard output' ;;
  stats_driver)  bad=(a b c);  fail=("$missing") ;;
  stats_window)  bad=(a b c);  fail=("$missing") ;;
  scan_driver)   bad=();       fail=("$missing.pk3"); path=$missing.pk3 ;;
  stats_bench)   bad=(extra);  fail=(--benchmark_filter=BM_ParseLogFile); env=(TMPDIR="$missing") ;;
  artgen)        bad=(a b);    fail=("$missing/art.cpp"); path=$missing/art.cpp ;;
  screenshot)    bad=();       fail=("$root/file/shots"); path=$root/file/shots ;;
  fuzz_replay_*) bad=();       fail=("$missing") ;;
  *) echo "FAIL: $0 has no cases for $name"; exit 1 ;;
esac

failures=0
check() {  # what, then a command that must succeed
  local what=$1
  shift
  if ! "$@"; then
    echo "FAIL: $name $what; its standard error:"
    sed 's/^/  | /' "$root/err"
    failures=$((failures + 1))
  fi
}
empty_dir() { [ -z "$(ls -A "$1")" ]; }
names_path() {
  local line
  while IFS= read -r line; do [[ $line == "$name: $path: "?* ]] && return 0; done <"$root/err"
  return 1
}

# run DIR OUT ARGS...: the tool in DIR (made empty) with run_env added to
# its environment, standard output to OUT, standard error to $root/err;
# sets rc.
run_env=()
run() {
  local dir=$1 to=$2
  shift 2
  mkdir "$dir"
  (cd "$dir" && env ${run_env[@]+"${run_env[@]}"} "$tool" "$@" >"$to" 2>"$root/err")
  rc=$?
}

for flag in --help -h; do
  run "$root/help$flag" "$root/out" "$flag"
  check "$flag: exit $rc" [ "$rc" -eq 0 ]
  check "$flag: no usage on standard output" grep -q "^usage: $name " "$root/out"
  check "$flag: standard error not empty" [ ! -s "$root/err" ]
  check "$flag: wrote a file" empty_dir "$root/help$flag"
done

i=0
for args in "--no-such-option" "${bad[*]-}"; do
  read -ra words <<<"$args"
  i=$((i + 1))
  run "$root/bad$i" "$root/out" ${words[@]+"${words[@]}"}
  check "'$args': exit $rc" [ "$rc" -eq 2 ]
  check "'$args': no usage on standard error" grep -q "^usage: $name " "$root/err"
  check "'$args': standard output not empty" [ ! -s "$root/out" ]
  check "'$args': wrote a file" empty_dir "$root/bad$i"
done

run_env=(${env[@]+"${env[@]}"})
run "$root/fail" "$out" "${fail[@]}"
check "${fail[*]}: exit $rc" [ "$rc" -eq 1 ]
check "${fail[*]}: no line '$name: $path: REASON'" names_path

[ "$failures" -eq 0 ] || exit 1
echo "$name: --help, wrong arguments and a missing input as expected"
