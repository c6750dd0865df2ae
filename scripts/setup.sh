#!/usr/bin/env bash
# Installs the Debian packages the build needs (only those missing), then configures and builds.
# usage: scripts/setup.sh [run|test|bench]
#   run   Release build of the editor and its plug-ins into build/
#   test  AddressSanitizer + UndefinedBehaviorSanitizer build of everything (tests, benchmarks) into build-asan/
#   bench Release build of the benchmarks into build-bench/
# TARVEN_JOBS sets the number of build jobs (default: all cores).
set -euo pipefail
mode=${1:-run}
top=$(cd "$(dirname "$0")/.." && pwd)

packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev libqt6opengl6-dev qt6-image-formats-plugins libgl-dev libxcb1-dev
  libstb-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth libgl1-mesa-dri libglx-mesa0 fonts-dejavu-core
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -q
  $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

jobs=${TARVEN_JOBS:-$(nproc)}
case "$mode" in
  run)
    cmake -S "$top" -B "$top/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARVEN_TESTS=OFF -DTARVEN_BENCH=OFF
    cmake --build "$top/build" -j "$jobs"
    ;;
  test)
    cmake -S "$top" -B "$top/build-asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTARVEN_SANITIZE=ON \
      -DTARVEN_WERROR="${CI:+ON}"
    cmake --build "$top/build-asan" -j "$jobs"
    ;;
  bench)
    cmake -S "$top" -B "$top/build-bench" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARVEN_TESTS=OFF -DTARVEN_BENCH=ON
    cmake --build "$top/build-bench" -j "$jobs"
    ;;
  *) echo "usage: $0 [run|test|bench]" >&2; exit 2 ;;
esac
