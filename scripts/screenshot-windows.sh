#!/usr/bin/env bash
# Retakes docs/windows-main-window.png and docs/windows-magic-editor.png: the Windows build of the
# desktop program under Wine, in a virtual X server with a window manager, started with the
# reference magic data file.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh xvfb xauth x11-utils xdotool openbox imagemagick
scripts/configure-windows.sh >/dev/null
cmake --build build-windows --target vantor2000 vantor_windows_qt_runtime
export WINEPREFIX="$PWD/build-windows/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
tests/windows/window_test.sh "$PWD/build-windows/bin/vantor2000.exe" tests/data/reference/magic.md2 "$PWD/docs"
