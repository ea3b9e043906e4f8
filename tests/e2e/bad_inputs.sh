#!/usr/bin/env bash
# Outside input the game refuses with a clear message and exit code 2: a second instance on a data
# folder in use or one it cannot lock, --input files that are no script (a device, a folder, a huge
# file, binary bytes), output options naming the game's own files, data folders it must not use.
# And links in the data folder are never written through; an empty HOME is treated as unset.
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
# A folder named .lock cannot hold the lock: the folder is refused, not shared unlocked.
mkdir -p "$work/locked/.lock"
expect_refusal "cannot lock the data folder" --data-dir "$work/locked"

# Output options never name a file the game keeps, in any spelling or through a link.
data="$work/progress"
mkdir -p "$data/replays"
printf '{"playerData":{"levelSaveData":{"levelIndex":3},"playerCurrencySaveData":{"currentGems":440}}}' >"$data/save.json"
cp "$data/save.json" "$work/save.copy"
ln -s "$data/save.json" "$work/save.link"
expect_refusal 'is the game'"'"'s own "save.json"' --data-dir "$data" --record "$data/save.json"
expect_refusal 'is the game'"'"'s own "save.json"' --data-dir "$data" --screenshot "$data/replays/../save.json"
expect_refusal 'is the game'"'"'s own "save.json"' --data-dir "$data" --screenshot "$work/save.link"
expect_refusal 'is the game'"'"'s own "settings.json"' --data-dir "$data" --record "$data//settings.json"
expect_refusal 'is the game'"'"'s own "last.replay"' --data-dir "$data" --record "$data/replays/last.replay"
expect_refusal 'is the game'"'"'s own "analytics.jsonl"' --data-dir "$data" --contact-sheet "$data/./analytics.jsonl"
cmp -s "$data/save.json" "$work/save.copy" || { echo "bad_inputs: a refused output option changed the save"; exit 1; }

# Data folders the game must not use.
expect_refusal "pseudo-filesystem" --data-dir /proc/bubble-siege
content=$(sed -n 's/^data=//p' "$(dirname "$game")/bubble-siege.assets" 2>/dev/null || true)
if [ -n "$content" ]; then
  expect_refusal "inside the game's content folder" --data-dir "$content/scenes/../data"
  [ ! -e "$content/data" ] || { echo "bad_inputs: a data folder was made inside the content folder"; exit 1; }
fi
expect_refusal "is a folder, not a replay file" --replay /etc

# Links in the data folder are set aside, never written through: the files they point at stay as
# they were and nothing is made where the dangling ones point.
links="$work/links"
mkdir -p "$links" "$work/elsewhere"
printf 'precious\n' >"$work/victim"
ln -s "$work/victim" "$links/analytics.jsonl"
ln -s "$work/elsewhere/made-by-lock" "$links/.lock"
ln -s "$work/elsewhere" "$links/replays"
timeout 60 "$game" --headless --data-dir "$links" --autoplay --scene "Level 1" --frames 3000 >"$work/links.log" 2>&1 \
  || { echo "bad_inputs: the run with links in its data folder failed"; cat "$work/links.log"; exit 1; }
[ "$(cat "$work/victim")" = precious ] || { echo "bad_inputs: a link's target was written"; exit 1; }
[ -z "$(ls -A "$work/elsewhere")" ] || { echo "bad_inputs: something was made through a link:"; ls -A "$work/elsewhere"; exit 1; }
[ -L "$links/analytics.jsonl.link-1" ] && [ -L "$links/.lock.link-1" ] && [ -L "$links/replays.link-1" ] \
  || { echo "bad_inputs: the links were not set aside"; ls -la "$links"; exit 1; }
[ -f "$links/replays/last.replay" ] && [ ! -L "$links/replays/last.replay" ] \
  || { echo "bad_inputs: no replay of its own in the data folder"; exit 1; }
# A dangling last.replay link: set aside, its target never made.
rm "$links/replays/last.replay"
ln -s "$work/elsewhere/made-by-replay" "$links/replays/last.replay"
timeout 20 "$game" --headless --data-dir "$links" --frames 1 >"$work/links2.log" 2>&1 \
  || { echo "bad_inputs: the run with a dangling replay link failed"; cat "$work/links2.log"; exit 1; }
[ ! -e "$work/elsewhere/made-by-replay" ] || { echo "bad_inputs: the replay was written through a link"; exit 1; }
[ -L "$links/replays/last.replay.link-1" ] || { echo "bad_inputs: the replay link was not set aside"; exit 1; }

# An empty HOME is treated as unset (no data folder under /.local), with a warning.
mkdir -p "$work/cwd"
(cd "$work/cwd" && env -u XDG_DATA_HOME HOME= timeout 20 "$game" --headless --frames 1) >"$work/home.log" 2>&1 \
  || { echo "bad_inputs: the run with an empty HOME failed"; cat "$work/home.log"; exit 1; }
grep -qF "HOME is empty; ignoring it" "$work/home.log" || { echo "bad_inputs: no warning about the empty HOME"; cat "$work/home.log"; exit 1; }
[ -d "$work/cwd/BubbleSiegeData" ] || { echo "bad_inputs: the empty HOME was not treated as unset"; cat "$work/home.log"; exit 1; }
echo "bad inputs ok"
