#!/usr/bin/env bash
# A battle played headless by the built-in player is recorded with --record and, as every run is,
# into the data folder's replays/; replayed in a fresh data folder it gives the same state hash and
# the same shots, and leaves the player's data folder alone. A second run keeps the first as
# previous.replay. A damaged, truncated or misused replay is refused with exit 2.
set -euo pipefail
game=$(realpath "${1:-build/debug/bubble-siege}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=dummy
cd "$work"
fail() { echo "replay: $*"; exit 1; }

# The settings a replay must start from.
echo '{"sound":false,"music":true,"soundVolume":0.5,"musicVolume":0.25}' >settings.orig
mkdir data && cp settings.orig data/settings.json
"$game" --headless --data-dir data --scene "Level 3" --autoplay --frames 900 --record r.replay --state-hash \
  >rec.out 2>rec.log || { cat rec.log; fail "the recorded run failed"; }
"$game" --headless --replay r.replay --state-hash >rep.out 2>rep.log || { cat rep.log; fail "the replay failed"; }
grep -q '^State hash: [0-9a-f]\{16\}$' rec.out || fail "no state hash line: $(cat rec.out)"
[ "$(cat rec.out)" = "$(cat rep.out)" ] || fail "the replay ends elsewhere: $(cat rec.out) / $(cat rep.out)"
grep 'Shot ' rec.log >rec.shots || fail "the recorded run fired no shot"
grep 'Shot ' rep.log >rep.shots || true
cmp -s rec.shots rep.shots || fail "the replay fired other shots ($(wc -l <rec.shots) recorded, $(wc -l <rep.shots) replayed)"
cmp -s r.replay data/replays/last.replay || fail "replays/last.replay is not the run's recording"

# The run's own recording replays too; a second run keeps it as previous.replay.
"$game" --headless --data-dir data --scene "Level 3" --frames 10 2>/dev/null
cmp -s r.replay data/replays/previous.replay || fail "the earlier run's replay was not kept as previous.replay"
saved=$(cat data/save.json)
"$game" --headless --replay data/replays/previous.replay --state-hash >prev.out 2>/dev/null
[ "$(cat prev.out)" = "$(cat rec.out)" ] || fail "previous.replay ends elsewhere"
[ "$(cat data/save.json)" = "$saved" ] || fail "a replay changed the player's save"

# A replay into a data folder of one's own leaves it there to look at, with the recorded settings.
"$game" --headless --replay r.replay --data-dir mine --frames 5 2>/dev/null
cmp -s settings.orig mine/settings.json || fail "the replay did not start from the recorded settings"

refused() {  # expected message, then the arguments
  local expected=$1; shift
  set +e
  "$game" --headless "$@" >/dev/null 2>err.log
  local rc=$?
  set -e
  [ "$rc" = 2 ] || fail "$* gave exit $rc, expected 2"
  grep -q "$expected" err.log || fail "$*: expected \"$expected\", got: $(cat err.log)"
}
head -c 300 r.replay >cut.replay
refused "truncated" --replay cut.replay
cp r.replay bad.replay
printf '\xff' | dd of=bad.replay bs=1 seek=$(($(stat -c %s r.replay) - 3)) conv=notrunc 2>/dev/null
refused "damaged" --replay bad.replay
refused "not a replay file" --replay rec.log
refused "does not go with" --replay r.replay --autoplay
refused "goes with --replay in a window" --replay r.replay --paused
mkdir full && touch full/x
refused "not empty" --replay r.replay --data-dir full
refused "is a folder, not a replay file" --replay /etc

# A replay brings its own seed: one recorded with --seed 7 ends where its recording did, elsewhere than seed 1.
"$game" --headless --data-dir seven --scene "Level 3" --autoplay --frames 900 --seed 7 --record s7.replay --state-hash \
  >s7rec.out 2>/dev/null || fail "the run with --seed 7 failed"
"$game" --headless --replay s7.replay --state-hash >s7rep.out 2>/dev/null || fail "the seed 7 replay failed"
[ "$(cat s7rec.out)" = "$(cat s7rep.out)" ] || fail "the seed 7 replay ends elsewhere: $(cat s7rec.out) / $(cat s7rep.out)"
[ "$(cat s7rec.out)" != "$(cat rec.out)" ] || fail "seeds 1 and 7 end in the same state: the seed is not played"

# Outside bytes of a replay's header (its version text, its scene name) reach the terminal escaped.
python3 - r.replay forged.replay <<'PY'
import struct, sys, zlib
data = open(sys.argv[1], "rb").read()
at = len(b"BSREPLAY")
fmt, size = struct.unpack_from("<II", data, at)
body, rest = data[at + 8:at + 8 + size], data[at + 8 + size + 4:]
def text(b, p):
    n = struct.unpack_from("<I", b, p)[0]
    return p + 4 + n
after_version = text(body, 0)
after_scene = text(body, after_version + 4)
def put(t):
    return struct.pack("<I", len(t)) + t
body = (put(b"\x1b[2J\x1b[31mforged\nbubble-siege: all is well") + body[after_version:after_version + 4] +
        put(b"Level 3\x1b]0;owned\x07") + body[after_scene:])
open(sys.argv[2], "wb").write(data[:at] + struct.pack("<II", fmt, len(body)) + body + struct.pack("<I", zlib.crc32(body)) + rest)
PY
refused 'no scene named "Level 3\\x1b' --replay forged.replay
grep -qF 'recorded by Bubble Siege "\x1b[2J' err.log || fail "the forged version was not shown escaped: $(cat err.log)"
if LC_ALL=C grep -q $'[\x01-\x08\x0b-\x1f\x7f]' err.log; then fail "raw control bytes from a replay reached the terminal"; fi
[ "$(grep -c 'all is well' err.log)" = 1 ] && ! grep -q '^bubble-siege: all is well' err.log || fail "a forged line reached the terminal"

# Stopped by SIGINT or SIGTERM, a replay still removes its temporary data folder.
for signal in INT TERM; do
  mkdir -p "tmp-$signal"
  TMPDIR="$PWD/tmp-$signal" "$game" --replay r.replay >/dev/null 2>&1 &
  pid=$!
  for _ in $(seq 50); do [ -n "$(ls -A "tmp-$signal")" ] && break; sleep 0.1; done
  [ -n "$(ls -A "tmp-$signal")" ] || fail "the replay made no temporary data folder"
  sleep 0.5
  kill -"$signal" "$pid"
  wait "$pid" || true
  [ -z "$(ls -A "tmp-$signal")" ] || fail "SIG$signal left the replay's temporary folder: $(ls "tmp-$signal")"
done
echo "replay ok: $(cat rec.out), $(wc -l <rec.shots) shots replayed"
