#!/usr/bin/env bash
# Makes the Windows packages from a Windows build: a portable zip and an installer, both in
# build-windows/package/. Installs what is missing and builds what is not built.
#   vantor2000-VERSION-win64.zip        a folder to unpack anywhere; its empty settings file keeps
#                                       the settings beside the program
#   vantor2000-VERSION-setup.exe        per user or for all users, with an uninstaller
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh nsis zip
qt=$(scripts/configure-windows.sh)
cmake --build build-windows --target vantor2000 vantor2000-cli vantor_windows_qt_runtime

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build-windows/CMakeCache.txt)
package=build-windows/package
name=vantor2000-$version-win64
stage=$package/$name
rm -rf "$package"
mkdir -p "$stage/platforms" "$stage/styles"

bin=build-windows/bin
cp "$bin/vantor2000.exe" "$bin/vantor2000-cli.exe" "$stage/"
for library in Qt6Core Qt6Gui Qt6Widgets libstdc++-6 libgcc_s_seh-1 libwinpthread-1; do
  cp "$bin/$library.dll" "$stage/"
done
cp "$bin/platforms/qwindows.dll" "$stage/platforms/"
cp "$bin/styles/qwindowsvistastyle.dll" "$stage/styles/"
x86_64-w64-mingw32-strip --strip-unneeded "$stage"/*.exe

# Windows' own line ends for the texts a user opens with a double click.
unix2crlf() { sed 's/$/\r/' "$1" >"$2"; }
unix2crlf LICENSE "$stage/LICENSE.txt"
qt_licences=$(find "$(dirname "$qt")/source" -maxdepth 2 -name LICENSES -type d | head -n 1)
unix2crlf "$qt_licences/LGPL-3.0-only.txt" "$stage/Qt-LGPL-3.0.txt"
unix2crlf "$qt_licences/GPL-3.0-only.txt" "$stage/Qt-GPL-3.0.txt"
{
  cat "$qt/SOURCE.txt"
  echo
  echo "Qt's libraries are used under the GNU LGPL version 3 (Qt-LGPL-3.0.txt, which builds on"
  echo "Qt-GPL-3.0.txt). The source package named above is Debian's; MinGW-w64's runtime libraries"
  echo "(libstdc++, libgcc, winpthreads) come from Debian's MinGW-w64 packages."
} | sed 's/$/\r/' >"$stage/QT-SOURCE.txt"

# The installer gets every file but the empty settings file, which makes the zip portable.
installer=$package/installer
mkdir -p "$installer"
: >"$installer/install.nsh"
: >"$installer/remove.nsh"
(cd "$stage" && find . -type f ! -name vantor2000.ini | sed 's|^\./||' | sort) | while read -r file; do
  folder=$(dirname "$file")
  windows_file=${file//\//\\}
  if [ "$folder" = . ]; then
    echo "SetOutPath \"\$INSTDIR\"" >>"$installer/install.nsh"
  else
    echo "SetOutPath \"\$INSTDIR\\${folder//\//\\}\"" >>"$installer/install.nsh"
  fi
  echo "File \"$PWD/$stage/$file\"" >>"$installer/install.nsh"
  echo "Delete \"\$INSTDIR\\$windows_file\"" >>"$installer/remove.nsh"
done
(cd "$stage" && find . -mindepth 1 -type d | sed 's|^\./||' | sort -r) | while read -r folder; do
  echo "RMDir \"\$INSTDIR\\${folder//\//\\}\"" >>"$installer/remove.nsh"
done
makensis -V2 -DVERSION="$version" -DSTAGE="$PWD/$stage" -DOUTFILE="$PWD/$package/vantor2000-$version-setup.exe" \
  -DINSTALL_FILES="$PWD/$installer/install.nsh" -DREMOVE_FILES="$PWD/$installer/remove.nsh" \
  data/windows/vantor2000.nsi

: >"$stage/vantor2000.ini"
rm -f "$package/$name.zip"
(cd "$package" && zip -qr -X "$name.zip" "$name")
ls -l "$package/$name.zip" "$package/vantor2000-$version-setup.exe"
