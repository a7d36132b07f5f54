#!/usr/bin/env bash
# The Windows desktop program on the real windows platform, under Wine in a virtual X server with a
# window manager: started with a magic data file, it shows the main window and the editor of that
# file; started with a track and a file that is no magic data file, it tells so in the system's
# error box, ends with code 0 when the box is answered and leaves the track as it was. With a
# folder as third argument, both windows are also photographed into it.
# Usage: window_test.sh PROGRAM.exe MAGIC_FILE [SCREENSHOT_FOLDER]
set -euo pipefail
program=$1
magic=$2
screenshots=${3:-}

# Wine makes a folder's desktop with the first program it starts there: one started without a
# display, as the other tests are, leaves none for windows. These windows get a folder of their
# own, started afresh on this run's display.
export WINEPREFIX="${WINEPREFIX:-$HOME/.wine}-desktop"
wineserver=/usr/lib/wine/wineserver
"$wineserver" -k 2>/dev/null || true

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  "$wineserver" -k 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

number=90
while [ -e "/tmp/.X11-unix/X$number" ] || [ -e "/tmp/.X$number-lock" ]; do number=$((number + 1)); done
export DISPLAY=:$number
Xvfb "$DISPLAY" -screen 0 1280x900x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X$number" ] && break; sleep 0.1; done
openbox >/dev/null 2>&1 &
pids+=($!)
# The folder's desktop made on this display before the program comes.
/usr/lib/wine/wine64 wineboot </dev/null >/dev/null 2>&1

# The program runs from a folder of its own, beside a settings file that names an executable of
# the expected size, so that neither the location dialog nor a size warning comes first.
mkdir "$work/program"
from=$(dirname "$program")
cp "$program" "$from"/*.dll "$work/program/"
cp -r "$from/platforms" "$from/styles" "$work/program/"
program=$work/program/$(basename "$program")
truncate -s 9150464 "$work/KX7_2000.EXE"
exe="Z:${work//\//\\}\\KX7_2000.EXE"
printf '[config]\r\nkx72000exe=%s\r\n' "$exe" >"$work/program/vantor2000.ini"
cp "$magic" "$work/tune.md2"
(cd "$work" && exec /usr/lib/wine/wine64 "$program" tune.md2 >"$work/out" 2>&1) &
window_run=$!
pids+=($window_run)

# The window's title, within a minute: Wine's first window is slow to come. Asked again and again
# rather than waited for, since a window that goes while it is looked at ends the search.
find_window() {
  local deadline=$((SECONDS + 60)) id
  while [ "$SECONDS" -lt "$deadline" ]; do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.5
  done
  return 1
}
main=$(find_window "Vantor - 2000") || { echo "no window \"Vantor - 2000\""; cat "$work/out"; exit 1; }
editor=$(find_window "Magic data - tune.md2") || { echo "no window \"Magic data - tune.md2\""; exit 1; }
echo "main window $main and editor $editor shown"

if [ -n "$screenshots" ]; then
  # The editor stays above the main window it belongs to, as owned windows do on Windows: it is
  # taken first, then moved out of the way (a covered part would come out black).
  sleep 2
  import -window "$editor" "$screenshots/windows-magic-editor.png"
  xdotool windowmove --sync "$editor" 1280 0
  sleep 2
  import -window "$main" "$screenshots/windows-main-window.png"
fi

kill "$window_run"
wait "$window_run" 2>/dev/null || true

printf 'not a track\r\n' >"$work/t.dat"
cp "$work/t.dat" "$work/t.orig"
printf '[something else]\r\n' >"$work/m.md2"
(cd "$work" && exec /usr/lib/wine/wine64 "$program" t.dat m.md2 >"$work/out" 2>&1) &
insertion=$!
pids+=($insertion)
box=$(find_window "Error") || { echo "no box \"Error\" from the command-line insertion"; cat "$work/out"; exit 1; }
xdotool windowactivate --sync "$box" key Return
status=0
wait "$insertion" || status=$?
[ "$status" -eq 0 ] || { echo "the command-line insertion ended with $status"; exit 1; }
cmp -s "$work/t.dat" "$work/t.orig" || { echo "the track changed"; exit 1; }
echo "the command-line insertion told its refusal in the box \"Error\" and ended with 0"
