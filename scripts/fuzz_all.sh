#!/usr/bin/env bash
# The libFuzzer campaign: builds the clang libFuzzer tree (ASan + UBSan, as the README configures
# it) and runs every entry of tests/fuzz for a given time, a few at a time, with a 2 GB memory limit
# (resident size and any single allocation) and leak detection. Prints one line per entry: runs,
# executions a second, and clean or what was found (crash, leak, oom, timeout) with the input that
# shows it. New inputs go to a corpus of the campaign's own, never into tests/fuzz/seeds.
#
#   scripts/fuzz_all.sh [-t SECONDS] [-p PARALLEL] [-j BUILD_JOBS] [-b BUILD_DIR] [-s] [ENTRY...]
#     -t  seconds per entry (default 60)
#     -p  entries run at once (default 3)
#     -j  compile jobs for the build (default 3)
#     -b  the clang tree (default build-fuzz; configured as the README says when it is not there)
#     -s  smoke run: each entry once over its seeds only
#   ENTRY: entry names (gif, engine_movelist_english, ...); all when none are given.
# Each entry's log, corpus and findings are in BUILD_DIR/fuzz-campaign/<entry>/.
# Exit status: 0 when every entry ran clean, 1 when one found something, 2 on a usage or build error.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=60 parallel=3 jobs=3 tree=build-fuzz smoke=0
while getopts "t:p:j:b:s" opt; do
  case $opt in
    t) seconds=$OPTARG ;;
    p) parallel=$OPTARG ;;
    j) jobs=$OPTARG ;;
    b) tree=$OPTARG ;;
    s) smoke=1 ;;
    *) sed -n '8,17p' "$0" >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))

if [ ! -f "$tree/CMakeCache.txt" ]; then
  CC=clang CXX=clang++ cmake -S . -B "$tree" -G Ninja -DVQ_LIBFUZZER=ON -DVQ_SANITIZE=ON -DVQ_BENCH=OFF >/dev/null
fi
targets=(vq_libfuzzer)
if [ $# -gt 0 ]; then
  targets=()
  for e in "$@"; do targets+=("${e}_libfuzzer"); done
fi
if ! cmake --build "$tree" -j "$jobs" --target "${targets[@]}" >"$tree/fuzz-build.log" 2>&1; then
  tail -20 "$tree/fuzz-build.log" >&2
  echo "fuzz_all: the build failed (whole log: $tree/fuzz-build.log)" >&2
  exit 2
fi

tree=$(cd "$tree" && pwd)
list=$tree/tests/fuzz/libfuzzer_entries.txt
if [ ! -s "$list" ]; then
  echo "fuzz_all: $list is empty: is $tree a clang tree with -DVQ_LIBFUZZER=ON?" >&2
  exit 2
fi

# The tree's sanitizer runtime is a shared library that must come before libstdc++ (see the README).
runtime=$(clang++ -print-file-name=libclang_rt.asan-x86_64.so)
export ASAN_OPTIONS=detect_leaks=1
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export QT_QPA_PLATFORM=offscreen
export out=$tree/fuzz-campaign seconds smoke runtime tree

# run_entry PROGRAM SEED_FOLDERS: one entry, run in its own folder (the entries' scratch files land
# there); prints its line.
run_entry() {
  local program=$1 name=${1%_libfuzzer} seeds
  IFS=';' read -r -a seeds <<<"$2"
  local dir=$out/$name
  # A smoke run keeps its own log and findings: it does not wipe those of a campaign.
  local log=$dir/log found=$dir/findings
  if [ "$smoke" = 1 ]; then log=$dir/seeds-log found=$dir/seeds-findings; fi
  rm -rf "$found" "$log"
  mkdir -p "$dir/corpus" "$found"
  local options=(-rss_limit_mb=2048 -malloc_limit_mb=2048 -detect_leaks=1 -timeout=60 -print_final_stats=1
                 -artifact_prefix="$found/")
  # New inputs go to the first folder, the campaign's corpus; the seed folders are only read. A smoke
  # run reads the seeds alone, so that its time does not grow with the corpus.
  local inputs=("$dir/corpus" "${seeds[@]}")
  if [ "$smoke" = 1 ]; then
    options+=(-runs=0)
    inputs=("${seeds[@]}")
  else
    options+=(-max_total_time="$seconds")
  fi
  local status=0
  (cd "$dir" && LD_PRELOAD=$runtime "$tree/tests/fuzz/$program" "${options[@]}" "${inputs[@]}") \
      >"$log" 2>&1 || status=$?
  local executed rate finding result
  executed=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  finding=$(find "$found" -type f | head -1)
  if grep -q "ERROR: libFuzzer: out-of-memory" "$log"; then result=oom
  elif grep -q "ERROR: LeakSanitizer" "$log"; then result=leak
  elif grep -q "ERROR: libFuzzer: timeout" "$log"; then result=timeout
  elif [ "$status" -ne 0 ] || [ -n "$finding" ]; then result=crash
  else result=clean
  fi
  if [ "$result" != clean ]; then
    if [ -n "$finding" ]; then result="$result $finding"; else result="$result (see $log)"; fi
  fi
  printf '%-28s %10s runs %8s exec/s  %s\n' "$name" "${executed:-?}" "${rate:-?}" "$result"
}
export -f run_entry

selected=()
while IFS=$'\t' read -r program seeds; do
  if [ $# -gt 0 ]; then
    keep=0
    for e in "$@"; do
      if [ "$program" = "${e}_libfuzzer" ]; then keep=1; fi
    done
    [ "$keep" = 1 ] || continue
  fi
  selected+=("$program"$'\t'"$seeds")
done <"$list"
if [ ${#selected[@]} -eq 0 ]; then
  echo "fuzz_all: no such entry: $*" >&2
  exit 2
fi

report=$(printf '%s\n' "${selected[@]}" |
  xargs -d '\n' -P "$parallel" -I{} bash -c 'IFS=$'"'\t'"' read -r p s <<<"$1"; run_entry "$p" "$s"' _ {})
printf '%s\n' "$report" | sort
if grep -qv ' clean$' <<<"$report"; then exit 1; fi
