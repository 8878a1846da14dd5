# Sourced by the run and test scripts: a display, a Wine prefix made once per machine, a warm wineserver.
# Order matters: the display must exist before the first Wine process of the run.

export WINEDEBUG=-all
export WINEARCH=win64
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEPREFIX="${NORVANE_WINEPREFIX:-$HOME/.cache/norvane/wineprefix}"

nv_start_display() {
  # Start Xvfb on a free display and export DISPLAY. Xvfb picks the number itself (-displayfd), so runs
  # started side by side never share a display.
  local f
  f=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$f" >/dev/null 2>&1 &
  NV_XVFB_PID=$!
  local i
  for i in $(seq 1 100); do
    [ -s "$f" ] && break
    kill -0 "$NV_XVFB_PID" 2>/dev/null || break
    sleep 0.1
  done
  local n
  n=$(head -n 1 "$f" | tr -dc 0-9)
  rm -f "$f"
  if [ -z "$n" ]; then
    echo "winenv: the virtual display did not start" >&2
    return 1
  fi
  export DISPLAY=":$n"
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
  # Caption buttons draw their glyphs with Wine's symbol font (Marlett, from fonts-wine), which Wine
  # here does not find in its own data folder: without it in the prefix's font folder they show as
  # letters. Checked on every run, so that a prefix made before this step gets the font too.
  local fonts="$WINEPREFIX/drive_c/windows/Fonts"
  if [ ! -f "$fonts/marlett.ttf" ] && [ -f /usr/share/wine/fonts/marlett.ttf ]; then
    mkdir -p "$fonts"
    cp /usr/share/wine/fonts/marlett.ttf "$fonts/"
  fi
  if [ "${1:-}" = desktop ] && [ ! -f "$WINEPREFIX/.norvane-desktop" ]; then
    wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null 2>&1 </dev/null
    wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1280x1024 /f >/dev/null 2>&1 </dev/null
    wineserver -w
    touch "$WINEPREFIX/.norvane-desktop"
  fi
  # The tests' prefix: a program that crashes writes the crash and its backtrace to the output and
  # ends, instead of waiting on Wine's crash dialog, which nobody answers in a test run (the run would
  # stand still until ctest's timeout).
  if [ "${1:-}" = desktop ] && [ ! -f "$WINEPREFIX/.norvane-nocrashdialog" ]; then
    wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1 </dev/null
    wineserver -w
    touch "$WINEPREFIX/.norvane-nocrashdialog"
  fi
  # Keep the server and Wine's own services up for the whole run, started here with their output
  # going nowhere: started from inside a test they would inherit its output pipe and hold ctest waiting.
  wineserver -p 2>/dev/null || true
  wine cmd /c exit >/dev/null 2>&1 </dev/null || true
}

nv_stop_wine() {
  wineserver -k 2>/dev/null || true
}
