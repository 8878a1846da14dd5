#!/usr/bin/env bash
# Builds the benchmarks (optimised, in build-bench/) and runs them under Wine on a virtual display of
# its own: the redraw benchmark on a drawing of its own, text, the file readers, the cut job through
# the output queue program, the estimate sheet, then the start-up of the program under a window
# manager. With a drawing file (the program's own, DXF or HPGL) it runs the redraw benchmark on that drawing alone; a file the
# program cannot read gives its message and a non-zero exit.
# Arguments starting with -D go to CMake.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
file=""
cmake_args=()
for a in "$@"; do
  case "$a" in
    -D*) cmake_args+=("$a") ;;
    *) file="$a" ;;
  esac
done
if [ -n "$file" ] && [ ! -f "$file" ]; then
  echo "bench: there is no file $file" >&2
  exit 2
fi
"$top/scripts/setup.sh"
cmake -S "$top" -B "$top/build-bench" -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-i686.cmake" \
      -DCMAKE_BUILD_TYPE=Release -DNORVANE_BENCH=ON ${cmake_args[@]+"${cmake_args[@]}"} >/dev/null
cmake --build "$top/build-bench" -j"$(nproc)" --target bench_redraw bench_text bench_template bench_readers bench_cut \
  bench_estimate bench_find bench_startup
. "$top/scripts/winenv.sh"
nv_start_display
wm=""
trap 'if [ -n "$wm" ]; then kill "$wm" 2>/dev/null || true; fi; nv_stop_wine; nv_stop_display' EXIT
nv_prepare_prefix
# Wine maps the Linux root to drive Z:.
winpath() { local p; p="$(readlink -f "$1")"; echo "Z:${p//\//\\}"; }
# On one processor the figures vary much less from run to run.
pin=()
if command -v taskset >/dev/null; then pin=(taskset -c "$(( $(nproc) - 1 ))"); fi
if [ -n "$file" ]; then
  "${pin[@]}" wine "$top/build-bench/bench/bench_redraw.exe" "$(winpath "$file")"
  exit 0
fi
"${pin[@]}" wine "$top/build-bench/bench/bench_redraw.exe"
echo
"${pin[@]}" wine "$top/build-bench/bench/bench_text.exe"
echo
"${pin[@]}" wine "$top/build-bench/bench/bench_template.exe"
echo
"${pin[@]}" wine "$top/build-bench/bench/bench_readers.exe"
echo
"${pin[@]}" wine "$top/build-bench/bench/bench_cut.exe"
echo
"${pin[@]}" wine "$top/build-bench/bench/bench_estimate.exe"
echo
"${pin[@]}" wine "$top/build-bench/bench/bench_find.exe"
echo
# The program as a user starts it: its own process and Wine's, on a display with a window manager.
openbox >/dev/null 2>&1 &
wm=$!
sleep 1
wine "$top/build-bench/bench/bench_startup.exe" "$(winpath "$top/build-bench/bin")"
