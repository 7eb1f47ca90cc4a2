#!/usr/bin/env bash
# Runs the job-array example of velkor-cli(1) on a one-node Slurm cluster of its own: its own munge
# key, ports, state and spool folders under one temporary folder, every daemon stopped and the
# folder removed on any exit. The parts, merged, must give the chains, results and passed results
# of one whole run and the same result lines; a part cancelled while it runs must be refused by
# merge, and once run again leave the merge and its logs as they were.
# Usage: slurm-check.sh [BUILD_DIR]   (velkor-cli is taken from BUILD_DIR/cli; default build)
set -euo pipefail

src=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-build}" && pwd)
manual=$src/packaging/velkor-cli.1.in
[[ -x $build/cli/velkor-cli ]] || { echo "slurm-check: $build/cli/velkor-cli is not built" >&2; exit 2; }
for tool in munged slurmctld slurmd sbatch squeue scancel scontrol sinfo; do
  command -v "$tool" >/dev/null ||
    { echo "slurm-check: no $tool; scripts/install-deps.sh slurm installs it" >&2; exit 2; }
done

tmp=$(mktemp -d "${TMPDIR:-/tmp}/velkor-slurm.XXXXXX")
daemons=()
jobs_submitted=()
steps_of_this_cluster() {
  local p
  [[ -n ${SLURM_CONF:-} ]] || return 0
  for p in /proc/[0-9]*; do
    [[ $(cat "$p/comm" 2>/dev/null) == slurmstepd ]] &&
      tr '\0' '\n' 2>/dev/null <"$p/environ" | grep -qxF "SLURM_CONF=$SLURM_CONF" &&
      echo "${p#/proc/}"
  done
  return 0
}
cleanup() {
  local status=$?
  trap - EXIT INT TERM HUP
  # The jobs first, so that no job step outlives the node daemon that started it.
  if ((${#jobs_submitted[@]})) && [[ -n ${SLURM_CONF:-} ]]; then
    scancel "${jobs_submitted[@]}" 2>/dev/null || true
    for _ in $(seq 50); do
      [[ -z $(squeue -h -j "$(IFS=,; echo "${jobs_submitted[*]}")" 2>/dev/null) ]] && break
      sleep 0.2
    done
  fi
  # A job step's daemon keeps its socket in the spool folder until it has cleaned up.
  for _ in $(seq 100); do
    compgen -G "$tmp/spool/velkor_*" >/dev/null || break
    sleep 0.1
  done
  local pid
  for pid in "${daemons[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${daemons[@]}"; do wait "$pid" 2>/dev/null || true; done
  # And the step daemons of this cluster's jobs (known by its configuration in their
  # environment), which end on their own once their job is cleaned up.
  local left
  for _ in $(seq 100); do
    left=$(steps_of_this_cluster)
    [[ -z $left ]] && break
    sleep 0.1
  done
  [[ -n $left ]] && kill $left 2>/dev/null
  if ((status != 0)); then
    for log in "$tmp"/*.out "$tmp"/munge/munged.log; do
      [[ -s $log ]] && { echo "== $log (end)"; tail -n 15 "$log"; }
    done
  fi
  rm -rf "$tmp"
  exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

fail() { echo "slurm-check: FAIL: $*" >&2; exit 1; }
say() { echo "slurm-check: $*"; }

# A TCP port on which nothing listens.
free_port() {
  local port
  while :; do
    port=$((20000 + RANDOM % 40000))
    [[ $port == "${1:-}" ]] && continue
    (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null || { echo "$port"; return; }
  done
}

# Waits up to $2 seconds for the command $1 to succeed.
wait_for() {
  local what=$1 seconds=$2 k
  for ((k = 0; k < seconds * 10; ++k)); do
    eval "$what" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  return 1
}

# The block of the manual that follows the comment line naming it, as a shell reads it.
example() {
  awk -v mark=".\\\\\" $1" 'index($0, mark) == 1 { on = 1; next }
    on && /^\.EX/ { block = 1; next } block && /^\.EE/ { exit } block { print }' "$manual" |
    sed -e 's/\\-/-/g' -e 's/\\e/\\/g' -e "s/\\\\(aq/'/g" -e 's/\\(dq/"/g'
}

# The munge daemon, with a key of its own.
mkdir -m 700 "$tmp/munge" "$tmp/state" "$tmp/spool" "$tmp/work"
head -c 1024 /dev/urandom >"$tmp/munge/munge.key"
chmod 400 "$tmp/munge/munge.key"
socket=$tmp/munge/munge.socket
munged --foreground --force --key-file="$tmp/munge/munge.key" --socket="$socket" \
  --pid-file="$tmp/munge/munged.pid" --log-file="$tmp/munge/munged.log" \
  --seed-file="$tmp/munge/munged.seed" >"$tmp/munged.out" 2>&1 &
daemons+=($!)
wait_for "[[ -S '$socket' ]]" 20 || fail "munged did not start"

ctld_port=$(free_port)
node_port=$(free_port "$ctld_port")
host=$(hostname -s)
cpus=$(nproc)
user=$(id -un)
export SLURM_CONF=$tmp/slurm.conf
cat >"$SLURM_CONF" <<EOF
ClusterName=velkorcheck
SlurmctldHost=$host(127.0.0.1)
SlurmctldPort=$ctld_port
SlurmdPort=$node_port
SlurmUser=$user
SlurmdUser=$user
AuthType=auth/munge
AuthInfo=socket=$socket
CredType=cred/munge
StateSaveLocation=$tmp/state
SlurmdSpoolDir=$tmp/spool
SlurmctldPidFile=$tmp/slurmctld.pid
SlurmdPidFile=$tmp/slurmd.pid
SlurmctldLogFile=$tmp/slurmctld.log
SlurmdLogFile=$tmp/slurmd.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/affinity
SelectType=select/cons_tres
SelectTypeParameters=CR_CPU
ReturnToService=2
MpiDefault=none
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
JobCompType=jobcomp/none
MinJobAge=3600
KillWait=5
NodeName=velkor NodeHostname=$host NodeAddr=127.0.0.1 CPUs=$cpus State=UNKNOWN
PartitionName=check Nodes=velkor Default=YES MaxTime=INFINITE State=UP
EOF
slurmctld -D -c -f "$SLURM_CONF" >"$tmp/slurmctld.out" 2>&1 &
daemons+=($!)
slurmd -D -N velkor -f "$SLURM_CONF" >"$tmp/slurmd.out" 2>&1 &
daemons+=($!)
wait_for "sinfo -h -o %T | grep -qx idle" 60 || fail "the node did not come up: $(sinfo 2>&1)"
say "a cluster of one node with $cpus processors (ports $ctld_port, $node_port) under $tmp"

cd "$tmp/work"
export PATH=$build/cli:$PATH
example "slurm-check submits this script" >parts.sh
example "slurm-check runs this command" >merge.sh
grep -q '^#SBATCH --array=' parts.sh || fail "no job-array script in the manual"
[[ -s merge.sh ]] || fail "no merge command in the manual"

# Submits parts.sh with the options given and waits for the job to end; prints its id.
run_job() {
  local id
  id=$(sbatch --parsable "$@" parts.sh) || fail "sbatch $*"
  jobs_submitted+=("$id")
  wait_for "[[ -z \$(squeue -h -j $id) ]]" 600 || fail "job $id did not end"
  echo "$id"
}
# The states of the tasks of a job: one line per task.
states() { scontrol -o show job "$1" | grep -o 'JobState=[A-Z_]*' | sort | uniq -c | tr -s ' '; }
# «chains D of N, results R, passed P» from a summary.
counts() { grep -o 'chains [0-9]* of [0-9]*, results [0-9]*, passed [0-9]*' "$@"; }
# The result lines without their numbers, in one order.
bare_lines() { cat "$@" | sed 's/^[0-9]*\. //' | LC_ALL=C sort; }

start=$(date +%s%N)
job=$(run_job)
array_seconds=$(awk -v ns=$(($(date +%s%N) - start)) 'BEGIN { printf "%.1f", ns / 1e9 }')
parts=$(grep -o '^N=[0-9]*' parts.sh | cut -d= -f2)
[[ $(states "$job") == " $parts JobState=COMPLETED" ]] || fail "the array's tasks: $(states "$job")"
sh merge.sh >merged || fail "merge: $(cat merged)"
say "$parts parts in $array_seconds s: $(cat merged)"
say "part times: $(for f in part*/stats.json; do grep -o '"seconds": [0-9.]*' "$f" |
  cut -d' ' -f2; done | sort -g | awk '{ t[NR] = $1 } END { printf "%.2f s to %.2f s", t[1], t[NR] }')"

# The same search whole, outside the cluster: the script with one part.
mkdir whole && sed 's/^N=[0-9]*$/N=1/' parts.sh >whole/whole.sh
(cd whole && SLURM_ARRAY_TASK_ID=1 sh whole.sh) || fail "the whole run: $(cat whole/part1/summary)"
whole_counts=$(counts whole/part1/summary)
[[ $(counts merged) == "$whole_counts" ]] ||
  fail "merged \"$(counts merged)\", whole \"$whole_counts\""
[[ $(bare_lines part*/vkrs_f.log | md5sum) == $(bare_lines whole/part1/vkrs_f.log | md5sum) ]] ||
  fail "the parts' logs do not hold the whole run's lines"
say "the whole run: $whole_counts, the same result lines"

# Part 3 cancelled while it runs (on one processor, so that it runs long enough), then again.
lines=$(wc -l <part3/vkrs_f.log)
cancelled=
for try in 1 2 3; do
  id=$(sbatch --parsable --array=3 --cpus-per-task=1 parts.sh) || fail "sbatch --array=3"
  jobs_submitted+=("$id")
  # The script's redirection empties the summary as the part starts; it is written at its end.
  wait_for "[[ ! -s part3/summary ]]" 60 || fail "part 3 did not start"
  sleep 0.2
  scancel "$id"
  wait_for "[[ -z \$(squeue -h -j $id) ]]" 60 || fail "job $id did not end"
  if grep -q '"complete": false' part3/stats.json 2>/dev/null; then
    cancelled=$id
    break
  fi
  say "try $try: part 3 ended before its cancel came"
done
[[ -n $cancelled ]] || fail "part 3 could not be cancelled while it ran"
[[ $(states "$cancelled") == " 1 JobState=CANCELLED" ]] || fail "cancelled part 3: $(states "$cancelled")"
if sh merge.sh >refused 2>&1; then fail "merge took a cancelled part: $(cat refused)"; fi
grep -q 'part3/stats.json" is unfinished' refused || fail "merge: $(cat refused)"
say "part 3 cancelled after $(wc -l <part3/vkrs_f.log) of its $lines passed results; merge: $(cat refused)"
again=$(run_job --array=3)
[[ $(states "$again") == " 1 JobState=COMPLETED" ]] || fail "part 3 again: $(states "$again")"
sh merge.sh >merged-again || fail "merge after part 3 again: $(cat merged-again)"
[[ $(counts merged-again) == "$whole_counts" ]] || fail "merged again \"$(counts merged-again)\""
[[ $(wc -l <part3/vkrs_f.log) == "$lines" ]] || fail "part 3's log holds $(wc -l <part3/vkrs_f.log) lines, not $lines"
say "part 3 run again: $(cat merged-again)"
say "passed"
