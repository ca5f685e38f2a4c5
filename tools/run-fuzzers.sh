#!/usr/bin/env bash
# Runs every libFuzzer target of a fuzz build for the given number of seconds, each on a
# copy of its seed corpus from fuzz/corpus/. Exits non-zero when any target finds a crash,
# a sanitizer report, a slow input or a leak; the input that did it is kept in
# BUILD_DIR/fuzz-findings/TARGET/ for a regression test.
#   tools/run-fuzzers.sh BUILD_DIR [SECONDS]      (e.g. tools/run-fuzzers.sh build/fuzz 60)
#
# Time limit per input: each target measures the CPU time of every input itself and
# aborts above 50 ms (KESTROVA_FUZZ_CPU_MS), because libFuzzer's -timeout counts only
# whole seconds (an input over the limit is measured twice more and judged by its fastest
# run, so a busy machine does not fail it); -timeout=1 still catches an input that hangs.
set -euo pipefail

build=${1:?usage: $0 BUILD_DIR [SECONDS]}
seconds=${2:-60}
source_dir=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
# Each target fuzzes in a process group of its own, which Ctrl-C does not reach: the
# targets still fuzzing when the step is interrupted are ended with it.
set -m
trap 'for job in $(jobs -p); do kill -- "-$job" 2>/dev/null || true; done; rm -rf "$work"' EXIT
trap 'exit 130' INT TERM

targets=()
for candidate in "$build"/fuzz/fuzz_*; do
  [ -f "$candidate" ] && [ -x "$candidate" ] && targets+=("$candidate")
done
if ((${#targets[@]} == 0)); then
  echo "No fuzz targets in $build/fuzz; build them first: cmake --preset fuzz && cmake --build --preset fuzz" >&2
  exit 1
fi

# A target fuzzes on one core: as many run at once as there are cores, each for the whole
# time, and their results are told in order once all are done.
at_once=$(nproc)
fuzz_one() {
  local target=$1 name=$2 corpus=$3 findings=$4
  if "$target" "$corpus" -max_total_time="$seconds" -timeout=1 -rss_limit_mb=2048 \
      -artifact_prefix="$findings/" -print_final_stats=1 >"$work/$name.log" 2>&1; then
    echo passed >"$work/$name.result"
  else
    echo failed >"$work/$name.result"
  fi
}

for target in "${targets[@]}"; do
  name=${target##*/fuzz_}
  corpus=$work/corpus-$name
  findings=$build/fuzz-findings/$name
  mkdir -p "$corpus" "$findings"
  if [ -d "$source_dir/fuzz/corpus/$name" ]; then
    cp -r "$source_dir/fuzz/corpus/$name/." "$corpus/"
  fi
  while (($(jobs -rp | wc -l) >= at_once)); do wait -n; done
  fuzz_one "$target" "$name" "$corpus" "$findings" &
done
wait

failed=0
for target in "${targets[@]}"; do
  name=${target##*/fuzz_}
  echo "== $name: ${seconds}s"
  if [ "$(cat "$work/$name.result" 2>/dev/null)" != passed ]; then
    failed=1
    tail -n 60 "$work/$name.log" >&2
    echo "== $name FAILED; input kept in $build/fuzz-findings/$name/" >&2
  else
    grep -E '^(stat::number_of_executed_units|stat::peak_rss_mb|#[0-9]+ +DONE)' "$work/$name.log" || true
  fi
done
exit "$failed"
