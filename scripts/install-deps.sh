#!/usr/bin/env bash
# Installs the Debian packages that the named jobs need; does nothing when all are there.
# Usage: scripts/install-deps.sh JOB...   (the jobs are the lists below; make picks them per target)
set -euo pipefail

# Compiler and build tools, the libraries of velkor-cli, the tests and the benchmarks.
build=(
  cmake g++ make
  libgtest-dev libgmock-dev libbenchmark-dev libcli11-dev nlohmann-json3-dev
)
# The window and its Qt Test programs (offscreen and xcb come with Qt's gui library).
# The tests measure text, so the font they measure with is named rather than left to chance.
# The window's own translations are made with Qt Linguist's lrelease.
window=(
  qt6-base-dev
  qt6-tools-dev qt6-l10n-tools
  fonts-dejavu-core
  qt6-translations-l10n
)
# The libFuzzer targets: clang with its sanitizer runtimes; velkor-cli is built there too, and
# the task-file reader with Qt Core.
fuzz=(
  cmake make libcli11-dev nlohmann-json3-dev qt6-base-dev
  clang libclang-rt-14-dev
)
# make package: CPack runs dpkg-shlibdeps and finds the programs with file.
package=(
  dpkg-dev file
)
# make install-check, on top of package; python3 reads the metainfo's values, shared-mime-info
# builds a scratch database from the task files' MIME type, zsh and fish load the completions
# that the package installs for them.
check=(
  lintian appstream desktop-file-utils python3 shared-mime-info zsh fish
)
# make format and make format-check.
format=(
  clang-format
)
# An X server without a screen, for xvfb-run.
xvfb=(
  xvfb xauth
)
# packaging/icons/render.sh: rsvg-convert.
icons=(
  librsvg2-bin
)
# make slurm-check: a private one-node Slurm cluster (controller, node daemon, client commands)
# and the munge daemon that signs its messages.
slurm=(
  slurm-wlm munge
)

(($#)) || { echo "usage: $0 build|window|fuzz|package|check|format|xvfb|icons|slurm..." >&2; exit 2; }
packages=()
for job in "$@"; do
  [[ $job =~ ^(build|window|fuzz|package|check|format|xvfb|icons|slurm)$ ]] || { echo "$0: no job '$job'" >&2; exit 2; }
  declare -n list=$job
  packages+=("${list[@]}")
  unset -n list
done

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0
mapfile -t missing < <(printf '%s\n' "${missing[@]}" | sort -u)

echo "Installing: ${missing[*]}"
sudo=()
if [[ $(id -u) -ne 0 ]]; then
  # A fresh Debian has no sudo: say what to do rather than fail on a missing command.
  command -v sudo >/dev/null || { echo "$0: installing needs root: run as root, or install sudo" >&2; exit 1; }
  sudo=(sudo)
fi
"${sudo[@]}" apt-get update
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
