#!/usr/bin/env bash
# Installs what is missing, cross-builds the core, the command-line tool, the desktop program and
# their tests for 64-bit Windows into build-windows/ and runs the tests under Wine. Qt for Windows
# comes from scripts/build-qt-windows.sh: built once per machine (about an hour on 2 cores), then
# taken from its cache.
set -euo pipefail
cd "$(dirname "$0")/.."

# The real windows platform is tried under a virtual X server with a window manager.
scripts/install-deps.sh xvfb xauth x11-utils xdotool openbox
scripts/configure-windows.sh >/dev/null

# A Wine folder of its own, without the .NET and browser add-ons it would offer to download.
export WINEPREFIX="$PWD/build-windows/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# One server for the whole run, started before the build lists the tests: without it every test
# start pays for a new one.
wineserver=/usr/lib/wine/wineserver
mkdir -p "$WINEPREFIX"
# (It fails when one runs already for this folder, which serves as well.)
"$wineserver" -p </dev/null >/dev/null 2>&1 || true
trap '"$wineserver" -k' EXIT
# Wine's own services start with the first program and live as long as the server: started here,
# with their output going nowhere, they cannot hold on to the output of a test being listed.
/usr/lib/wine/wine64 wineboot </dev/null >/dev/null 2>&1

cmake --build build-windows
ctest --test-dir build-windows --output-on-failure -j2
