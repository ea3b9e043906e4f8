#!/usr/bin/env bash
# Outside input the game refuses with a clear message and exit code 2: a second instance on a data
# folder in use, and --input files that are no script (a device, a folder, a huge file, binary bytes).
set -euo pipefail
game=$(realpath "${1:-build/debug/bubble-siege}")
work=$(mktemp -d)
first_pid=""
cleanup() {
  if [ -n "$first_pid" ] && kill -0 "$first_pid" 2>/dev/null; then kill "$first_pid" 2>/dev/null || true; fi
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

# Runs the game with the given arguments; fails unless it exits 2 and stderr has the text.
expect_refusal() {
  local text=$1; shift
  local rc=0
  timeout 20 "$game" --headless --frames 1 "$@" >"$work/out" 2>"$work/err" || rc=$?
  [ "$rc" = 2 ] || { echo "bad_inputs: '$*' exited $rc, expected 2"; cat "$work/err"; exit 1; }
  grep -qF -- "$text" "$work/err" || { echo "bad_inputs: '$*' did not say '$text'"; cat "$work/err"; exit 1; }
  if LC_ALL=C grep -q '[^[:print:][:space:]]' "$work/err"; then
    echo "bad_inputs: '$*' wrote raw bytes into its message"; exit 1
  fi
}

# The data folder lock: a second instance is refused while the first runs, and welcome after it.
"$game" --headless --data-dir "$work/shared" --frames 100000000 >"$work/first.log" 2>&1 &
first_pid=$!
for _ in $(seq 100); do [ -e "$work/shared/.lock" ] && break; sleep 0.1; done
sleep 0.3
expect_refusal "is in use by another instance" --data-dir "$work/shared"
kill "$first_pid"; wait "$first_pid" 2>/dev/null || true
first_pid=""
timeout 20 "$game" --headless --frames 1 --data-dir "$work/shared" >/dev/null 2>&1 \
  || { echo "bad_inputs: the folder stayed locked after the first instance ended"; exit 1; }

# --input: only a regular file of at most 1 MiB; a bad line is quoted with its raw bytes escaped.
mkdir "$work/folder"
head -c 2000000 /dev/zero | tr '\0' '#' >"$work/huge.input"
printf '0 press \001\002\377 5\n' >"$work/binary.input"
expect_refusal "not a regular file" --data-dir "$work/d1" --input /dev/zero
expect_refusal "not a regular file" --data-dir "$work/d2" --input "$work/folder"
expect_refusal "larger than 1048576 bytes" --data-dir "$work/d3" --input "$work/huge.input"
expect_refusal 'binary.input:1: X and Y must be numbers, found '"'"'\x01\x02\xff 5'"'" --data-dir "$work/d4" --input "$work/binary.input"
echo "bad inputs ok"
