#!/usr/bin/env bash
# Installs the Debian packages the project needs (only those missing), then
# configures and builds into build/ (and build-asan/ when asked). Not root and
# without sudo, it names the missing packages and the command that installs
# them, and exits 1.
#   scripts/setup.sh            normal build
#   scripts/setup.sh --asan     also the AddressSanitizer/UBSan build
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libqt6test6
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  fonts-comic-neue fonts-dejavu-core fontconfig
  locales
  xvfb xauth
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
      {
        echo "setup.sh: these Debian packages are missing: ${missing[*]}"
        echo "setup.sh: it cannot install them (not root, and no sudo). As root, run:"
        echo "  apt-get update && apt-get install --no-install-recommends ${missing[*]}"
        echo "setup.sh: or, from an account that may use sudo:"
        echo "  sudo apt-get update && sudo apt-get install --no-install-recommends ${missing[*]}"
        echo "setup.sh: then run it again."
      } >&2
      exit 1
    fi
    sudo="sudo"
  fi
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi

jobs=$(nproc)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$jobs"
if [ "${1:-}" = "--asan" ]; then
  cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DBRIX_SANITIZE=ON
  cmake --build build-asan -j "$jobs"
fi
