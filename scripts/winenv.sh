# Sourced by the run and test scripts: a display, a Wine prefix made once per machine, a warm wineserver.
# Order matters: the display must exist before the first Wine process of the run.

export WINEDEBUG=-all
export WINEARCH=win64
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEPREFIX="${NORVANE_WINEPREFIX:-$HOME/.cache/norvane/wineprefix}"

nv_start_display() {
  # Start Xvfb on a free display number and export DISPLAY.
  local n
  for n in $(seq 90 140); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    NV_XVFB_PID=$!
    local i
    for i in $(seq 1 50); do
      [ -e "/tmp/.X11-unix/X$n" ] && break
      sleep 0.1
    done
    export DISPLAY=":$n"
    return 0
  done
  echo "winenv: no free display number" >&2
  return 1
}

nv_stop_display() {
  if [ -n "${NV_XVFB_PID:-}" ]; then kill "$NV_XVFB_PID" 2>/dev/null || true; fi
}

nv_prepare_prefix() {
  # A prefix made before wine32 was installed cannot run 32-bit programs: the marker records a good one.
  # With "desktop", every window of the prefix opens inside one Wine desktop window: top-level windows
  # then need no window manager, which without one costs Wine about two seconds per window shown.
  if [ ! -f "$WINEPREFIX/.norvane-ready" ]; then
    rm -rf "$WINEPREFIX"
    mkdir -p "$WINEPREFIX"
    echo "winenv: making the Wine prefix in $WINEPREFIX (once per machine)"
    wineboot -i >/dev/null 2>&1 || true
    wineserver -w
    touch "$WINEPREFIX/.norvane-ready"
  fi
  if [ "${1:-}" = desktop ] && [ ! -f "$WINEPREFIX/.norvane-desktop" ]; then
    wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null 2>&1 </dev/null
    wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1280x1024 /f >/dev/null 2>&1 </dev/null
    wineserver -w
    touch "$WINEPREFIX/.norvane-desktop"
  fi
  # Keep the server and Wine's own services up for the whole run, started here with their output
  # going nowhere: started from inside a test they would inherit its output pipe and hold ctest waiting.
  wineserver -p 2>/dev/null || true
  wine cmd /c exit >/dev/null 2>&1 </dev/null || true
}

nv_stop_wine() {
  wineserver -k 2>/dev/null || true
}
