#!/usr/bin/env bash
# The destination's index and checked copies of kestrova-sort, each against the floor of
# knowing a file's content: one read and SHA-256 of the same files by `openssl dgst
# -sha256`. Prints one ratio per case, the median of alternating pairs:
#   second import   a card imported again with --skip-duplicates and a warm index
#   first index     --skip-duplicates on a destination without an index yet
#   --verify        a copy with --verify against one without, with cold caches
#                   (needs root to drop the caches; skipped otherwise)
#
#   bench/index_bench.sh [PAIRS] [CARD_PHOTOS] [CARD_KB] [DEST_PHOTOS] [DEST_KB]
#                        (defaults: 5 pairs, 2000 x 3072 KB, 20000 x 50 KB)
#
# Builds the bench preset, or times the program named by KESTROVA_SORT.
set -euo pipefail
export LC_ALL=C
cd "$(dirname "$0")/.."
pairs=${1:-5}
card_photos=${2:-2000}
card_kb=${3:-3072}
dest_photos=${4:-20000}
dest_kb=${5:-50}

if [ -z "${KESTROVA_SORT:-}" ]; then
  cmake --preset bench >/dev/null
  cmake --build --preset bench --target kestrova-sort >/dev/null
  KESTROVA_SORT=build/bench/src/kestrova-sort
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_STATE_HOME=$work/state XDG_CACHE_HOME=$work/cache

# Photos of random bytes: a header that gives no date sends them to "Not Sorted", which
# costs the run nothing that matters here.
make_photos() {  # folder count kilobytes
  mkdir -p "$1"
  for ((i = 0; i < $2; i++)); do
    head -c "$(($3 * 1024))" /dev/urandom >"$1/IMG_$i.JPG"
  done
}

seconds() {  # command...
  local start end
  start=$(date +%s.%N)
  "$@" >/dev/null 2>&1 || true
  end=$(date +%s.%N)
  awk -v a="$start" -v b="$end" 'BEGIN { print b - a }'
}

digest_all() { find "$1" -type f -print0 | xargs -0 openssl dgst -sha256; }

drop_caches() { sync && echo 3 >/proc/sys/vm/drop_caches; }

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# Prints "name: ratio (program s, floor s)" from alternating pairs of the two commands.
pairs_of() {  # name program-function floor-function
  local ratios=() program floor
  for ((p = 0; p < pairs; p++)); do
    program=$(seconds "$2")
    floor=$(seconds "$3")
    ratios+=("$(awk -v a="$program" -v b="$floor" 'BEGIN { print a / b }')")
    echo "  pair $((p + 1)): $program s / $floor s" >&2
  done
  printf '%s: %.2fx the floor (median of %d pairs)\n' "$1" \
    "$(printf '%s\n' "${ratios[@]}" | median)" "$pairs"
}

echo "second import of $card_photos x $card_kb KB photos:" >&2
make_photos "$work/card" "$card_photos" "$card_kb"
"$KESTROVA_SORT" --quiet "$work/card" "$work/sorted" >/dev/null
"$KESTROVA_SORT" --quiet --skip-duplicates "$work/card" "$work/sorted" >/dev/null
second_import() { "$KESTROVA_SORT" --quiet --skip-duplicates "$work/card" "$work/sorted"; }
read_card() { digest_all "$work/card"; }
pairs_of "second import, warm index" second_import read_card

echo "first index of $dest_photos x $dest_kb KB photos:" >&2
make_photos "$work/destination" "$dest_photos" "$dest_kb"
make_photos "$work/one" 1 1
digest_all "$work/destination" >/dev/null
first_index() {
  rm -rf "$XDG_CACHE_HOME"
  "$KESTROVA_SORT" --quiet --dry-run --skip-duplicates "$work/one" "$work/destination"
}
read_destination() { digest_all "$work/destination"; }
pairs_of "first index" first_index read_destination

if (echo 1 >/proc/sys/vm/drop_caches) 2>/dev/null; then
  echo "--verify with cold caches, $card_photos x $card_kb KB photos:" >&2
  checked_copy() {
    rm -rf "$work/checked" && drop_caches
    "$KESTROVA_SORT" --quiet --verify "$work/card" "$work/checked"
  }
  plain_copy() {
    rm -rf "$work/plain" && drop_caches
    "$KESTROVA_SORT" --quiet "$work/card" "$work/plain"
  }
  pairs_of "--verify against an unchecked copy" checked_copy plain_copy
else
  echo "--verify: skipped, the caches cannot be dropped here" >&2
fi
