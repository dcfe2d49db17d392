#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and `make run` need,
# and any named as arguments (make interop: rednotebook). Quiet when
# everything is there already.
set -euo pipefail
packages=(cmake g++ make pkg-config qt6-base-dev qt6-base-dev-tools libgl-dev
          libgtest-dev libgmock-dev libsodium-dev libbenchmark-dev wamerican fonts-liberation2
          clang-format xvfb xauth bc ccache lld poppler-utils
          openbox xdotool x11-utils imagemagick zsh python3 binutils "$@")
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
