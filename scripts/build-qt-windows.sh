#!/usr/bin/env bash
# Builds Qt for 64-bit Windows from Debian's own qtbase source with Debian's MinGW-w64, once per
# machine, into a cache outside the clone, and prints the folder it is installed in. A build cut
# short resumes where it stopped on the next run. Only what the desktop program and its tests use
# is built: Core, Gui, Widgets and Test, the windows and offscreen platforms and the Windows styles,
# with the bundled zlib, PCRE2, HarfBuzz, libpng and FreeType.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh g++-mingw-w64-x86-64-posix dpkg-dev >&2

qt_version=$(dpkg-query -W -f='${Version}' qtbase6-dev-tools 2>/dev/null || dpkg-query -W -f='${Version}' qt6-base-dev)
qt_upstream=${qt_version%%+*}
options=(
  -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
  -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_printsupport=OFF
  -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF -DFEATURE_opengl=OFF -DINPUT_opengl=no
  -DFEATURE_vulkan=OFF -DFEATURE_direct2d=OFF -DFEATURE_tabletevent=OFF
  -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_harfbuzz=OFF
  -DFEATURE_system_png=OFF -DFEATURE_system_freetype=OFF -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF
)
compiler=$(x86_64-w64-mingw32-g++-posix -dumpfullversion)
key=$(printf '%s\n' "$qt_version" "$compiler" "${options[@]}" | sha256sum | cut -c1-12)
cache=${VANTOR_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/vantor2000}
work=$cache/qt-$qt_upstream-mingw64-$key
prefix=$work/install

if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi
mkdir -p "$work"

# The source, fetched through lists of this script's own so the machine's apt setup stays as it is.
source_dir=$(find "$work/source" -maxdepth 1 -mindepth 1 -type d -name 'qt6-base-*' 2>/dev/null | head -n 1 || true)
if [ -z "$source_dir" ] || [ ! -f "$work/source/.unpacked" ]; then
  rm -rf "$work/source" "$work/apt"
  mkdir -p "$work/source" "$work/apt/lists/partial" "$work/apt/cache/archives/partial" "$work/apt/parts"
  uri=$(sed -n 's/^URIs: *//p' /etc/apt/sources.list.d/debian.sources 2>/dev/null | head -n 1)
  echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] ${uri:-http://deb.debian.org/debian} bookworm main" \
    >"$work/apt/sources.list"
  apt_options=(-o Dir::Etc::sourcelist="$work/apt/sources.list" -o Dir::Etc::sourceparts="$work/apt/parts"
    -o Dir::State::Lists="$work/apt/lists" -o Dir::Cache="$work/apt/cache" -o APT::Sandbox::User=root)
  apt-get -qq "${apt_options[@]}" update >&2
  (cd "$work/source" && apt-get -qq "${apt_options[@]}" source "qt6-base=$qt_version" >&2)
  # Qt 6.4 builds its DirectWrite font database only beside Direct2D, which is left out; the
  # windows platform would ask for that database all the same, and takes the GDI one instead.
  sed -i 's/^#if QT_CONFIG(directwrite3)$/#if QT_CONFIG(directwrite3) \&\& QT_CONFIG(direct2d)/' \
    "$work"/source/qt6-base-*/src/plugins/platforms/windows/qwindowsintegration.cpp
  touch "$work/source/.unpacked"
  source_dir=$(find "$work/source" -maxdepth 1 -mindepth 1 -type d -name 'qt6-base-*' | head -n 1)
fi

if [ ! -f "$work/build/build.ninja" ]; then
  # A copy of the toolchain, so the build can resume from any clone.
  cp cmake/mingw-w64-x86_64.cmake "$work/toolchain.cmake"
  cmake -S "$source_dir" -B "$work/build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$work/toolchain.cmake" -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    "${options[@]}" >"$work/configure.log" 2>&1 || { tail -n 40 "$work/configure.log" >&2; exit 1; }
fi
nice -n 19 cmake --build "$work/build" >"$work/build.log" 2>&1 || { tail -n 40 "$work/build.log" >&2; exit 1; }
cmake --install "$work/build" >"$work/install.log" 2>&1
{
  echo "Qt $qt_upstream for 64-bit Windows, built from Debian's source package qt6-base $qt_version"
  echo "with MinGW-w64 GCC $compiler and these CMake options:"
  printf '  %s\n' "${options[@]}"
} >"$prefix/SOURCE.txt"
touch "$prefix/.complete"
echo "$prefix"
