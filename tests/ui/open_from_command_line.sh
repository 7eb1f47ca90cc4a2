#!/usr/bin/env bash
# `velkor FILE.vkt` as the desktop starts it: the window opens the file (it heads the recent tasks
# in a scratch settings folder) and keeps its place when SIGTERM closes it.
# Usage: open_from_command_line.sh VELKOR
set -euo pipefail
velkor=$(realpath "${1:?usage: open_from_command_line.sh VELKOR}")
dir=$(mktemp -d)
trap 'kill "${pid:-}" 2>/dev/null || true; rm -rf "$dir"' EXIT
mkdir "$dir/my tasks"
task="$dir/my tasks/t 1.vkt"
printf 'Ad Kc **\r\n' >"$task"
conf=$dir/config/velkor/velkor.conf
(cd "$dir" && export XDG_CONFIG_HOME="$dir/config" QT_QPA_PLATFORM=offscreen &&
  exec "$velkor" --seed 1 "$task") &
pid=$!
for _ in $(seq 100); do
  [[ -f $conf ]] && grep -qF "recent=$task" "$conf" && break
  sleep 0.1
done
grep -qF "recent=$task" "$conf" || { echo "FAIL: the task file is not among the recent tasks"; cat "$conf" 2>/dev/null; exit 1; }
grep -qF "folder=$dir/my tasks" "$conf" || { echo "FAIL: the dialogs' folder is not the task's"; exit 1; }
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
unset pid
[[ $status -eq 0 ]] || { echo "FAIL: velkor ended with $status after SIGTERM"; exit 1; }
grep -q '^geometry=' "$conf" || { echo "FAIL: the window's place was not kept on closing"; exit 1; }
echo "ok: velkor FILE.vkt opened the file and kept its place"
