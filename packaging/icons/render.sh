#!/usr/bin/env bash
# Renders the committed PNG icons from velkor.svg; run after editing the SVG. Installs its tool,
# rsvg-convert, first (the job "icons" of scripts/install-deps.sh).
set -euo pipefail
cd "$(dirname "$0")"
../../scripts/install-deps.sh icons
for size in 16 32 48 64 128 256; do
  rsvg-convert -w "$size" -h "$size" velkor.svg -o "velkor-$size.png"
done
