#!/usr/bin/env bash
# The whole test suite: installs what it needs, builds, and runs every test executable once under Wine
# on a virtual display of its own. Ends with ctest's summary line; fails when any test fails.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
"$top/scripts/setup.sh" --tests
"$top/scripts/build.sh" -DNORVANE_TESTS=ON
# The tests have a prefix of their own, with a Wine desktop (see winenv.sh). A Wine server left running
# in it would still draw on the display of the run that started it, so it is stopped first: one test
# run at a time per prefix (set NORVANE_WINEPREFIX to run another beside it).
export NORVANE_WINEPREFIX="${NORVANE_WINEPREFIX:-$HOME/.cache/norvane/wineprefix-tests}"
. "$top/scripts/winenv.sh"
. "$top/scripts/printer.sh"
nv_start_printer
nv_stop_wine
nv_start_display
trap 'nv_stop_wine; nv_stop_display' EXIT
nv_prepare_prefix desktop
cd "$top/build"
ctest --output-on-failure --timeout 600 "$@"
