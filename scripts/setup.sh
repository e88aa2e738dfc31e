#!/usr/bin/env bash
# Installs what the kit needs to build and test on Debian 12, skipping what is already there.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libmikmod-dev liballegro4-dev libpng-dev libncurses-dev
  libgtest-dev libbenchmark-dev clang libclang-rt-14-dev
  zlib1g-dev xvfb xauth xdotool tmux lua5.4 console-setup-linux vim
  tecnoballz-data njam-data
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi
