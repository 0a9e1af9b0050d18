#!/usr/bin/env bash
# Starts the game in a real X window and clicks a point of it with xdotool, as a player's mouse
# would, until the game's own script has seen the reaction and ended. Run it under xvfb-run.
# Usage: click-in-window.sh X Y GAME [ARGS...]   (X, Y: window points). Exits with the game's
# status; 3 when no game window appeared.
set -u
x=$1
y=$2
shift 2
SDL_VIDEODRIVER=x11 "$@" &
game=$!
window=""
for _ in $(seq 1 200); do
  window=$(xdotool search --name '^Ramp Rush$' 2>/dev/null | head -n 1)
  [ -n "$window" ] && break
  kill -0 "$game" 2>/dev/null || break
  sleep 0.1
done
if [ -z "$window" ]; then
  echo "no game window appeared"
  kill "$game" 2>/dev/null
  wait "$game"
  exit 3
fi
# The first clicks may land before the script has brought up its scene: click on until the
# game ends by itself.
for _ in $(seq 1 240); do
  kill -0 "$game" 2>/dev/null || break
  xdotool mousemove --window "$window" "$x" "$y" click 1 2>/dev/null
  sleep 0.25
done
kill "$game" 2>/dev/null
wait "$game"
