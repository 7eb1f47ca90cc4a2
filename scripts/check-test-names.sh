#!/usr/bin/env bash
# Fails when a CTest name of the build carries a value dump (its bytes change from one build to the
# next, so ctest -R and --rerun-failed lose the test) or is too long to read in a listing.
# Usage: check-test-names.sh BUILD_DIR
set -uo pipefail
names=$(ctest --test-dir "$1" -N | sed -n -E 's/^ *Test +#[0-9]+: //p')
[ -n "$names" ] || { echo "no tests listed in $1" >&2; exit 1; }
status=0
bad=$(grep -E '#|GetParam|[0-9A-F]{2}-[0-9A-F]{2} ' <<<"$names")
[ -z "$bad" ] || { printf 'a value dump in the name:\n%s\n' "$bad"; status=1; }
long=$(awk 'length($0) > 120' <<<"$names")
[ -z "$long" ] || { printf 'longer than 120 characters:\n%s\n' "$long"; status=1; }
twice=$(sort <<<"$names" | uniq -d)
[ -z "$twice" ] || { printf 'the same name twice:\n%s\n' "$twice"; status=1; }
exit $status
