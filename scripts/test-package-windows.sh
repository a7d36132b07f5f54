#!/usr/bin/env bash
# Makes the Windows packages and tries them under Wine as a user would, each in a fresh Wine folder:
# the portable zip unpacked (the version, both windows on the real windows platform, a two-argument
# insertion byte for byte as the Linux build's), then the installer run silently (the installed
# program starts, the uninstaller removes every file the installer wrote, the settings file stays).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh unzip xvfb xauth x11-utils xdotool openbox imagemagick
scripts/package-windows.sh >/dev/null
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build-windows/CMakeCache.txt)
package=$PWD/build-windows/package
reference=$PWD/tests/data/reference

work=$(mktemp -d)
cleanup() {
  /usr/lib/wine/wineserver -k 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wine=/usr/lib/wine/wine64
fresh_wine_folder() {
  /usr/lib/wine/wineserver -k 2>/dev/null || true
  export WINEPREFIX=$work/$1
  mkdir -p "$WINEPREFIX"
  "$wine" wineboot </dev/null >/dev/null 2>&1
}
expect_version() {
  local shown
  shown=$("$wine" "$1" --version </dev/null 2>/dev/null | tr -d '\r')
  [ "$shown" = "Vantor-2000 $version" ] || { echo "$1 --version printed \"$shown\""; exit 1; }
}

echo "== portable zip: $(stat -c %s "$package/vantor2000-$version-win64.zip") bytes"
fresh_wine_folder portable
unzip -q "$package/vantor2000-$version-win64.zip" -d "$work/unpacked"
program=$work/unpacked/vantor2000-$version-win64/vantor2000.exe
expect_version "$program"
tests/windows/window_test.sh "$program" "$reference/magic.md2"
cp "$reference/track.dat" "$work/t.dat"
cp "$reference/magic.md2" "$work/m.md2"
(cd "$work" && VANTOR_MESSAGES_TO_STDERR=1 "$wine" "$program" t.dat m.md2 </dev/null)
cmp "$work/t.dat" "$reference/inserted.dat"
echo "two-argument insertion: identical to the Linux build's"

echo "== installer: $(stat -c %s "$package/vantor2000-$version-setup.exe") bytes"
fresh_wine_folder installed
"$wine" "$package/vantor2000-$version-setup.exe" /S </dev/null
/usr/lib/wine/wineserver -w
installed=$(find "$WINEPREFIX/drive_c" -name vantor2000.exe -path '*Vantor-2000*' | head -n 1)
[ -n "$installed" ] || { echo "the installer installed no vantor2000.exe"; exit 1; }
echo "installed into ${installed#"$WINEPREFIX"/}"
shortcut=$(find "$WINEPREFIX/drive_c" -name 'Vantor-2000.lnk' | head -n 1)
[ -n "$shortcut" ] || { echo "no Start menu entry"; exit 1; }
expect_version "$installed"
tests/windows/window_test.sh "$installed" "$reference/magic.md2"
settings=$(find "$WINEPREFIX/drive_c" -path '*vantor2000/vantor2000.ini' | head -n 1)
"$wine" "$(dirname "$installed")/uninstall.exe" /S </dev/null
/usr/lib/wine/wineserver -w
# Uninstallers hand over to a copy of themselves: wait for it, then look.
sleep 1
/usr/lib/wine/wineserver -w
[ ! -e "$(dirname "$installed")" ] || { echo "left behind:"; find "$(dirname "$installed")"; exit 1; }
[ ! -e "$shortcut" ] || { echo "the Start menu entry is left"; exit 1; }
if "$wine" reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Vantor-2000' >/dev/null 2>&1; then
  echo "the uninstall entry is left"
  exit 1
fi
if [ -n "$settings" ] && [ ! -f "$settings" ]; then
  echo "the uninstaller removed the settings file"
  exit 1
fi
echo "uninstalled: every installed file removed${settings:+, the settings file kept}"
