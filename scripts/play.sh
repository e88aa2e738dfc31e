#!/usr/bin/env bash
# Builds everything and plays the sample game. Without a display it plays the game
# headless instead, for a scripted walk through the game that writes PNG screenshots.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
bash scripts/setup.sh
# The benchmarks are for the test command's machine; playing needs only the programs,
# built fully optimised.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DKOLMA_TESTS=OFF -DKOLMA_BENCH=OFF
cmake --build build -j "$(nproc)"

game=$root/build/game
if [ ! -f "$game/SETUP.CFG" ]; then
  echo "There is no sample game in build/game yet: playing a minimal game directory instead."
  game=$root/build/minimalgame
  build/fixtures/writeminimalgame "$game"
fi

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  # The engine ends with 255 every time; only its last words tell a window that could
  # not be opened from a game that was played and ended.
  log=$(mktemp)
  trap 'rm -f "$log"' EXIT
  set +e
  build/bin/kolma "$game" 2>&1 | tee "$log"
  status=${PIPESTATUS[0]}
  set -e
  if grep -q "^Cannot open a display" "$log"; then
    echo "The game could not open its window; with DISPLAY and WAYLAND_DISPLAY unset this"
    echo "command plays it headless instead."
    exit 1
  fi
  exit $(( status == 255 ? 0 : status ))
fi

shots=$root/build/screenshots
echo "No display (DISPLAY and WAYLAND_DISPLAY are empty): playing headless, a scripted walk."
mkdir -p "$shots"
rm -f "$shots"/*.png
# The walk (sample/walk.txt): the title menu's New Game, a step, the sign read in its text
# box, along the path, through the door into the town, Mira met and joining, across its
# square to the shop, a herb bought, the game saved in slot 0 and loaded again, and on
# into the cave and its fight. Its screenshots are written where it runs. It plays a
# copy of the game, so that its save does not take a slot of the player's.
walkgame=$root/build/walkgame
rm -rf "$walkgame"
cp -r "$game" "$walkgame"
status=0
(cd "$shots" && KOLMA_PLATFORM=headless KOLMA_INPUT="$root/sample/walk.txt" "$root/build/bin/kolma" "$walkgame") || status=$?
[ "$status" -eq 255 ] || exit "$status"
if compgen -G "$shots/*.png" > /dev/null; then
  echo "Screenshots of the walk are in $shots:"
  ls -1 "$shots"/*.png
else
  echo "The game ended before the walk's first screenshot; no screenshot was written to $shots."
fi
