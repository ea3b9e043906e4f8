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
echo "replay ok: $(cat rec.out), $(wc -l <rec.shots) shots replayed"
