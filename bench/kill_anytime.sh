#!/usr/bin/env bash
# kestrova-sort --move across file systems, killed with SIGKILL at a random moment, then
# run again. After each kill every photo must exist whole at its source or its target;
# after the second run every photo must be at a target exactly once and none at the
# source. Photos are told apart by their bytes (SHA-256), so no path is assumed.
# It first times a plain copy of the set against `cp -r` and prints the ratio.
#
#   bench/kill_anytime.sh [ROUNDS] [PHOTOS]      (defaults: 20 rounds, 2000 photos)
#
# Builds the bench preset. Needs /dev/shm on another file system than the temporary
# folder, as on most Linux systems.
set -euo pipefail
export LC_ALL=C
cd "$(dirname "$0")/.."
rounds=${1:-20}
count=${2:-2000}

cmake --preset bench >/dev/null
cmake --build --preset bench --target kestrova-sort photo_set_bench >/dev/null
sort_program=build/bench/src/kestrova-sort
photo_set=build/bench/bench/photo_set_bench

work=$(mktemp -d)
shm=$(mktemp -d /dev/shm/kestrova-kill-XXXXXX)
trap 'rm -rf "$work" "$shm"' EXIT
if [ "$(stat -c %d "$work")" = "$(stat -c %d "$shm")" ]; then
  echo "skipped: $work and /dev/shm are on the same file system" >&2
  exit 0
fi

"$photo_set" "$work/pristine" "$count" >/dev/null
(cd "$work/pristine" && find . -type f -print0 | xargs -0 sha256sum | cut -c1-64 | sort) \
  >"$work/manifest"

# The hashes of the photo files below the given folders; hidden temporary copies left by
# a killed run are not photos.
hashes_below() {
  find "$@" -type f ! -name '.kestrova-*' -print0 | xargs -0 -r sha256sum | cut -c1-64 | sort
}

seconds() { date +%s.%N; }
calc() { awk "BEGIN { print $1 }"; }

start=$(seconds)
cp -r "$work/pristine" "$shm/baseline"
cp_time=$(calc "$(seconds) - $start")
rm -rf "$shm/baseline"
start=$(seconds)
"$sort_program" --quiet "$work/pristine" "$shm/copy" >/dev/null
sort_time=$(calc "$(seconds) - $start")
rm -rf "$shm/copy"
printf 'copy of %d photos: cp -r %.3f s, kestrova-sort %.3f s, ratio %.2f\n' \
  "$count" "$cp_time" "$sort_time" "$(calc "$sort_time / $cp_time")"

# A move takes about as long as the copy; kill somewhere within it.
window_ms=$(calc "int($sort_time * 1000)")
failures=0
for round in $(seq 1 "$rounds"); do
  rm -rf "$work/card" "$shm/sorted"
  cp -a "$work/pristine" "$work/card"
  delay_ms=$((RANDOM % (window_ms + 1)))
  "$sort_program" --move --quiet "$work/card" "$shm/sorted" >/dev/null &
  pid=$!
  sleep "$(calc "$delay_ms / 1000")"
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true

  # Every photo at least once, wherever it is.
  placed=$(hashes_below "$shm/sorted" 2>/dev/null | wc -l || true)
  missing=$(comm -23 "$work/manifest" <(hashes_below "$work/card" "$shm/sorted" | uniq) | wc -l)
  "$sort_program" --move --quiet "$work/card" "$shm/sorted" >/dev/null
  left=$(find "$work/card" -type f | wc -l)
  twice_or_lost=$(diff <(hashes_below "$shm/sorted") "$work/manifest" | grep -c '^[<>]' || true)
  temps=$(find "$shm/sorted" -name '.kestrova-*' | wc -l)
  status=ok
  if [ "$missing" -ne 0 ] || [ "$left" -ne 0 ] || [ "$twice_or_lost" -ne 0 ]; then
    status=FAILED
    failures=$((failures + 1))
  fi
  printf 'round %2d: killed after %4d ms, %4d photos placed: %s (lost %d, left at source %d, not once at target %d, temporary files %d)\n' \
    "$round" "$delay_ms" "$placed" "$status" "$missing" "$left" "$twice_or_lost" "$temps"
done
echo "$((rounds - failures)) passed, $failures failed"
[ "$failures" -eq 0 ]
