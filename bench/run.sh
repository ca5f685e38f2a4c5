#!/usr/bin/env bash
# Builds the benchmarks, then times whole sort runs against the floor of their disk work
# and prints one table of ratios (bench/run_bench.cpp says what each case is).
#
#   bench/run.sh [PHOTOS [KILOBYTES [PAIRS]]]   defaults: 20000 photos of 50 KB, 5 pairs
#
# The figures mean something only on a quiet machine.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset bench >/dev/null
cmake --build --preset bench --target run_bench kestrova-sort >/dev/null
exec build/bench/bench/run_bench "$@"
