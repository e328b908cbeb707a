#!/usr/bin/env bash
# Installs the Debian packages the project needs, when any is missing. Sourced by ./run and ./test.
set -euo pipefail

# What the build and the tests use: compilers and build tools, the test and benchmark libraries,
# the libraries CMake requires, the font, and the virtual X server the window tests run under.
TS_PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev
  libepoxy-dev
  libspdlog-dev libfmt-dev nlohmann-json3-dev libcli11-dev
  libpng-dev zlib1g-dev libcairo2-dev libsndfile1-dev libgmp-dev
  fonts-dejavu-core xvfb xauth
)

ts_missing_packages() {
  local missing=()
  for p in "${TS_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  echo "${missing[@]:-}"
}

ts_setup() {
  local missing
  missing=$(ts_missing_packages)
  if [ -z "$missing" ]; then
    echo "==> All required Debian packages are installed."
    return 0
  fi
  echo "==> Installing missing Debian packages: $missing"
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1; then sudo="sudo"; else
      echo "!! Not root and no sudo. Run as root:"
      echo "   apt-get update && apt-get install -y $missing"
      return 1
    fi
  fi
  export DEBIAN_FRONTEND=noninteractive
  if ! { $sudo apt-get update -qq && $sudo apt-get install -y -qq --no-install-recommends $missing; }; then
    echo "!! Could not install the packages. Run this and try again:"
    echo "   ${sudo:+sudo }apt-get update && ${sudo:+sudo }apt-get install -y $missing"
    return 1
  fi
}

ts_jobs() {
  nproc 2>/dev/null || echo 2
}

# ts_build <build dir> <cmake args...>
ts_build() {
  local dir=$1; shift
  echo "==> Configuring $dir"
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
  echo "==> Building $dir with $(ts_jobs) jobs"
  cmake --build "$dir" -j "$(ts_jobs)"
}
