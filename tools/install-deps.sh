#!/usr/bin/env bash
# Installs the Debian 12 packages that Meshling builds, runs and tests with.
# Usage: tools/install-deps.sh [--test]
set -euo pipefail

packages=(
  build-essential cmake pkg-config git
  libfreeimage-dev libjpeg-dev libglfw3-dev libglew-dev libgl1-mesa-dev libglu1-mesa-dev
  libpoco-dev libexpat1-dev libglm-dev libgtk-3-dev
  libfreetype-dev libfontconfig-dev fonts-dejavu-core
)
test_packages=(
  libgtest-dev googletest libbenchmark-dev
  xvfb xauth xdotool x11-utils libx11-dev libgl1-mesa-dri mesa-utils
  clang libclang-rt-14-dev
  python3-open3d
)

want=("${packages[@]}")
if [[ "${1:-}" == "--test" ]]; then want+=("${test_packages[@]}"); fi

missing=()
for p in "${want[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]} == 0)); then exit 0; fi

echo "Installing: ${missing[*]}"
SUDO=""
if [[ $(id -u) -ne 0 ]]; then
  if command -v sudo >/dev/null; then SUDO=sudo; else
    echo "These Debian packages are missing and this user can't install them: ${missing[*]}" >&2
    echo "Install them as root (apt-get install ${missing[*]}) and run this again." >&2
    exit 1
  fi
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
