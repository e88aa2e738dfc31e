#!/usr/bin/env bash
# Installs what the kit needs on Debian 12, skipping what is already there.
#   bash scripts/setup.sh        what building and playing need
#   bash scripts/setup.sh test   that, and what the tests and benchmarks need too
set -euo pipefail
play=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libmikmod-dev liballegro4-dev libpng-dev libncurses-dev zlib1g-dev
  console-setup-linux  # the sample game's fonts
)
tests=(
  libgtest-dev libbenchmark-dev clang libclang-rt-14-dev  # tests, benchmarks, fuzz targets
  lua5.4                                                  # the interpreter benchmark's peer
  xvfb xauth xdotool tmux                                 # window and terminal tests
  libx11-dev                                              # the data editor's window screenshots
  tecnoballz-data njam-data                               # music modules made elsewhere
  vim                                                     # the search benchmark's peer
  allegro4-doc                                            # PCX pictures made elsewhere
  imagemagick                                             # BMP and TGA conversions, read back
)
case "${1:-play}" in
  play) packages=("${play[@]}") ;;
  test) packages=("${play[@]}" "${tests[@]}") ;;
  *) echo "usage: bash scripts/setup.sh [play|test]" >&2; exit 2 ;;
esac
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing with apt-get: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
else
  # sudo drops the environment: the package tool's setting goes through env, so that no
  # question of a package's configuration stops the set-up.
  echo "(as root, through sudo)"
  sudo apt-get update -qq
  sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
fi
