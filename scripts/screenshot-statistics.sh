#!/usr/bin/env bash
# Takes docs/statistics.png: the window on "** " for a few seconds of Run mode with the statistics
# window open beside it, under Xvfb (xdotool and imagemagick; scripts/install-deps.sh xvfb).
# Usage: scripts/screenshot-statistics.sh [VELKOR [PNG]]
# The clicks are at the window's own coordinates at the scale Xvfb's default fonts give (812x500).
set -euo pipefail
bin=$(realpath "${1:-build/ui/velkor}")
out=$(realpath -m "${2:-docs/statistics.png}")
work=$(mktemp -d)
# A display of its own: Xvfb takes a free number and writes it to descriptor 3, so that no
# other program's X server is ever used.
Xvfb -displayfd 3 -screen 0 1400x760x24 3>"$work/display" >/dev/null 2>"$work/xvfb.log" &
xvfb=$!
trap 'kill "${velkor:-}" 2>/dev/null || true; kill "$xvfb" 2>/dev/null || true; rm -rf "$work"' EXIT
for _ in $(seq 100); do
  [[ -s $work/display ]] && break
  kill -0 "$xvfb" 2>/dev/null || break
  sleep 0.1
done
if [[ ! -s $work/display ]]; then
  echo "$0: Xvfb could not start a display of its own: $(cat "$work/xvfb.log")" >&2
  exit 1
fi
export DISPLAY=:$(head -n1 "$work/display")
# A settings folder of its own: a size kept from the user's runs would move the clicks.
(cd "$work" && export XDG_CONFIG_HOME="$work" && exec "$bin" --seed 2026) >/dev/null 2>&1 &
velkor=$!
main=$(xdotool search --sync --onlyvisible --name "^Velkor calculator" | head -1)
sleep 1
xdotool windowmove "$main" 0 0
sleep 0.5
xdotool mousemove --window "$main" 352 147 click 1   # "**"
sleep 0.5
xdotool mousemove --window "$main" 601 237 click 1   # Run
sleep 1
xdotool key --window "$main" F2
stats=$(xdotool search --sync --onlyvisible --name "^Statistics$" | head -1)
size() { xdotool getwindowgeometry "$1" | sed -n 's/.*Geometry: \([0-9]*\)x\([0-9]*\).*/\1 \2/p'; }
read -r mw mh < <(size "$main")
read -r sw sh < <(size "$stats")
xdotool windowmove "$stats" $((mw + 10)) 0
sleep 6
xdotool mousemove --window "$main" 601 237 click 1   # Stop
sleep 1.5
# Both windows side by side, the desktop around them grey rather than Xvfb's black.
w=$((mw + 10 + sw)) h=$((mh > sh ? mh : sh))
import -window root -crop "${w}x${h}+0+0" +repage png:- |
  convert - -fill "#c8c8c8" -draw "rectangle 0,$mh $((mw + 9)),$((h - 1))" \
    -draw "rectangle $mw,0 $((mw + 9)),$((h - 1))" -draw "rectangle $((mw + 10)),$sh $((w - 1)),$((h - 1))" "$out"
echo "$out"
