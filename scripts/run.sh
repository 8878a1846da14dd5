#!/usr/bin/env bash
# Installs what the program needs, builds it and starts it under Wine.
# With no display it runs on a virtual one, saves a screenshot and says where.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
"$top/scripts/setup.sh"
"$top/scripts/build.sh"
. "$top/scripts/winenv.sh"
if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  nv_prepare_prefix
  exec wine "$top/build/bin/norvane.exe" "$@"
fi
nv_start_display
trap 'nv_stop_wine; nv_stop_display' EXIT
nv_prepare_prefix
wine explorer /desktop=main,1280x1024 "$top/build/bin/norvane.exe" "$@" &
sleep "${NORVANE_SHOT_DELAY:-8}"
shot="$top/build/norvane-screenshot.png"
import -window root "$shot"
echo "No display was given: the program ran on a virtual display. Screenshot: $shot"
