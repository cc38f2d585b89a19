#!/usr/bin/env bash
# The command line of one headless tool of build/bin (argument: its path):
#   --help and -h   usage on standard output, exit 0, nothing on standard
#                   error, no file written in the working directory
#   wrong arguments exit 2, usage on standard error, no file written
#   a missing input exit 1, one line "NAME: PATH: REASON"
#   (the statistics drivers) one such line for each unreadable log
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

# The statistics drivers print one line for each log the pass could not
# read, also past the 20 that its closing box names and then counts: 25
# logs it cannot read (another user's links as root, logs without read
# permission otherwise) beside one it can.
case $name in
  stats_driver | stats_window)
    logs=$root/logs
    mkdir "$logs"
    printf '0:00 InitGame: \\a\n0:01 ClientUserinfoChanged: 1 n\\Bob\\t\\0\n0:10 ClientBegin: 1\n5:10 Exit: x\n' \
      >"$logs/a.log"
    reason='Permission denied'
    [ "$(id -u)" -eq 0 ] && reason='Link of another user'
    for i in $(seq -w 1 25); do
      if [ "$(id -u)" -eq 0 ]; then
        ln -s "$logs/a.log" "$logs/u$i.log" && chown -h 65534:65534 "$logs/u$i.log"
      else
        cp "$logs/a.log" "$logs/u$i.log" && chmod 000 "$logs/u$i.log"
      fi
    done
    run_env=()
    run "$root/many" /dev/null "$logs"
    check "25 unreadable logs: exit $rc" [ "$rc" -eq 1 ]
    unnamed=0
    for i in $(seq -w 1 25); do
      grep -qxF "$name: $logs/u$i.log: $reason" "$root/err" || unnamed=$((unnamed + 1))
    done
    check "25 unreadable logs: $unnamed without a line '$name: PATH: $reason'" [ "$unnamed" -eq 0 ]
    check "25 unreadable logs: the box does not end its 20 names with 'and 5 more'" grep -qx 'and 5 more' "$root/err"
    ;;
esac

[ "$failures" -eq 0 ] || exit 1
echo "$name: --help, wrong arguments and a missing input as expected"
