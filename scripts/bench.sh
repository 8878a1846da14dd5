#!/usr/bin/env bash
# Builds the benchmarks (optimised, in build-bench/) and runs the redraw, reader and estimate benchmarks under Wine on a
# virtual display of its own. Prints its figures; extra arguments go to CMake.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
"$top/scripts/setup.sh"
cmake -S "$top" -B "$top/build-bench" -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-i686.cmake" \
      -DCMAKE_BUILD_TYPE=Release -DNORVANE_BENCH=ON "$@" >/dev/null
cmake --build "$top/build-bench" -j"$(nproc)" --target bench_redraw bench_readers bench_estimate
. "$top/scripts/winenv.sh"
nv_start_display
trap 'nv_stop_display' EXIT
nv_prepare_prefix
# On one processor the figures vary much less from run to run.
pin=()
if command -v taskset >/dev/null; then pin=(taskset -c "$(( $(nproc) - 1 ))"); fi
"${pin[@]}" wine "$top/build-bench/bench/bench_redraw.exe"
echo
"${pin[@]}" wine "$top/build-bench/bench/bench_readers.exe"
echo
"${pin[@]}" wine "$top/build-bench/bench/bench_estimate.exe"
