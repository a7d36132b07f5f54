#!/usr/bin/env bash
# Installs what the Windows cross-build needs, takes Qt for Windows from its cache (building it the
# first time, about an hour on 2 cores) and configures build-windows/. Prints Qt's folder.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh cmake ninja-build g++-mingw-w64-x86-64-posix wine64 googletest libcli11-dev >&2
qt=$(scripts/build-qt-windows.sh)

cmake -S . -B build-windows -G Ninja --no-warn-unused-cli -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
  -DVANTOR_WINDOWS_QT="$qt" -DCMAKE_PREFIX_PATH="$qt" -DQT_HOST_PATH=/usr \
  -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTOR_WERROR=ON -DVANTOR_BUILD_BENCH=OFF >/dev/null
echo "$qt"
