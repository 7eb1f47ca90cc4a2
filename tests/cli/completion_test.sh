#!/usr/bin/env bash
# The bash completion of velkor-cli, driven as bash drives it: COMP_WORDS and COMP_CWORD set, the
# function called, COMPREPLY read, with compgen doing the matching.
# Usage: completion_test.sh VELKOR_CLI BASH_COMPLETION_FILE
set -uo pipefail
cli=$1
# shellcheck source=/dev/null
source "$2" || { echo "FAIL: $2 does not load"; exit 1; }
failures=0
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch" && touch task.vkt tally.json && mkdir tasks

# The completions of the last word of the line, one a line, sorted.
completions() {
  COMP_WORDS=(velkor-cli "$@")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  _velkor_cli
  ((${#COMPREPLY[@]})) && printf '%s\n' "${COMPREPLY[@]}" | sort
}

check() {  # NAME EXPECTED WORD...: the completions separated by blanks (by line ends if any)
  local name=$1 expected=$2 got
  [[ $expected == *$'\n'* ]] || expected=$(tr ' ' '\n' <<<"$expected")
  expected=$(sed '/^$/d' <<<"$expected" | sort)
  shift 2
  got=$(completions "$@")
  if [[ $got == "$expected" ]]; then
    echo "ok: $name"
  else
    echo "FAIL: $name: velkor-cli $* gave [$(tr '\n' ' ' <<<"$got")], not [$(tr '\n' ' ' <<<"$expected")]"
    ((failures++))
  fi
}

check "a subcommand" "search" se
check "subcommands and options first" "fold variants count search merge --help --version --completion" ""
check "the shells" "bash zsh fish" --completion ""
check "an option of search" "--csi" search --cs
check "options after the task" "--seed --seconds" search "** " --se
check "a value with a blank, quoted for the shell" $'1Y\\ 2n\n' search --csi 1
check "values with blanks" $'a\\ card\nat\\ position' search --pt-kind a
check "the items of RV" "One Many" search --rv ""
check "a value after =, as bash splits it" "Many" search --rv = M
check "every value right after =" "One Many" search --rv =
check "items in their own case" "Full" search --gm F
check "the formats" "jsonl" search --format j
check "a number is not guessed" "" search --steps ""
check "count's options only" "--help --task-file --defs --json" count --
check "a task file" "task.vkt tally.json tasks" search --task-file t
check "a folder for the logs" "tasks" search --log-dir ta
check "nothing for the task itself" "" search ""

# Every option of every command's --help completes, and nothing else: the table is the parser's.
for cmd in fold variants count search merge; do
  wanted=$("$cli" "$cmd" --help | grep -o -- '--[a-z][a-z0-9-]*' | sort -u | tr '\n' ' ')
  check "$cmd: every option of its --help" "$wanted" "$cmd" --
done

((failures == 0)) || { echo "$failures check(s) failed"; exit 1; }
