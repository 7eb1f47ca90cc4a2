#!/usr/bin/env bash
# Fails when a source file includes a header of a layer above its own, a layer without windows
# includes Qt, or a front end includes a part of a run, which only the search session holds.
# Layers from the bottom: engine < search < editing < ui, cli (ui and cli are apart).
# Usage: check-layers.sh [root]   (default: the repository);  check-layers.sh --self-test
set -uo pipefail

# The folders each layer may include from.
declare -A allowed=(
  [engine]="engine"
  [search]="engine search"
  [editing]="engine search editing"
  [ui]="engine search editing ui"
  [cli]="engine search editing cli"
)
layers="engine search editing ui cli"
windowless="engine search editing"
front_ends="ui cli"
# The engine's dealing, folding, layouts and enumeration, and the search's steps and runs: the
# front ends reach them through search/search_session.h.
run_parts="engine/chain.h engine/deal.h engine/engine.h engine/enumeration.h engine/fold_state.h
  engine/layout_line.h engine/layout_rank.h engine/layouts.h search/calculator.h
  search/deal_source.h search/full_run.h search/full_search.h search/full_trial.h
  search/search_step.h search/tally.h"

check() {
  local root=$1 status=0 layer file line header folder part
  for layer in $layers; do
    [ -d "$root/$layer" ] || continue
    while IFS= read -r file; do
      while IFS= read -r line; do
        header=${line#*:}
        # #include "folder/name.h": the folder is the layer of the header.
        if [[ $header =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([a-z_]+)/ ]]; then
          folder=${BASH_REMATCH[1]}
          if [[ " $layers " == *" $folder "* && " ${allowed[$layer]} " != *" $folder "* ]]; then
            echo "${file#"$root"/}:${line%%:*}: $layer includes $folder, a layer above it:$header"
            status=1
          fi
        fi
        if [[ " $front_ends " == *" $layer "* && $header =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([a-z_]+/[a-z_]+\.h)\" ]]; then
          for part in $run_parts; do
            if [ "${BASH_REMATCH[1]}" = "$part" ]; then
              echo "${file#"$root"/}:${line%%:*}: $layer includes $part, a part of a run:$header"
              status=1
            fi
          done
        fi
        if [[ " $windowless " == *" $layer "* && $header =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\<Q ]]; then
          echo "${file#"$root"/}:${line%%:*}: $layer knows no Qt:$header"
          status=1
        fi
      done < <(grep -n '^[[:space:]]*#[[:space:]]*include' "$file")
    done < <(find "$root/$layer" -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.h.in' \) | sort)
  done
  return $status
}

self_test() {
  local work status=0
  work=$(mktemp -d)
  trap 'rm -rf "$work"' RETURN
  mkdir -p "$work"/{engine,search,editing,ui,cli}
  printf '#include "engine/chain.h"\n#include <vector>\n' > "$work/engine/ok.cpp"
  printf '#include "engine/chain.h"\n#include "search/filters.h"\n' > "$work/editing/ok.cpp"
  printf '#include "editing/translate.h"\n#include <QString>\n' > "$work/ui/ok.cpp"
  printf '#include "search/search_session.h"\n#include "engine/notation.h"\n' > "$work/cli/ok.cpp"
  check "$work" >/dev/null || { echo "self-test: a clean tree was refused"; status=1; }
  local bad
  for bad in 'engine/a.cpp:#include "search/logs.h"' 'search/b.h:#include "editing/palette.h"' \
             'editing/c.cpp:  #  include "ui/codec.h"' 'cli/d.cpp:#include "ui/main_window.h"' \
             'ui/e.cpp:#include "cli/numbers.h"' 'search/f.cpp:#include <QString>' \
             'ui/g.cpp:#include "engine/engine.h"' 'cli/h.h:#include "search/search_step.h"' \
             'cli/i.cpp: # include "engine/enumeration.h"'; do
    printf '%s\n' "${bad#*:}" > "$work/${bad%%:*}"
    if check "$work" >/dev/null; then echo "self-test: not caught: $bad"; status=1; fi
    rm "$work/${bad%%:*}"
  done
  [ $status -eq 0 ] && echo "self-test: every upward include and every run part caught"
  return $status
}

if [ "${1:-}" = "--self-test" ]; then
  self_test
  exit
fi
root=$(realpath "${1:-$(dirname "$0")/..}")
if check "$root"; then
  echo "layers: no file includes a layer above its own, no front end a part of a run"
else
  exit 1
fi
