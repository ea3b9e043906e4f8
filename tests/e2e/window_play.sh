#!/usr/bin/env bash
# The real game in a real X window (a private Xvfb display), played with real mouse events from
# xdotool: a tap on the dagger's purchase slot, then a press on the launcher, a drag and a release.
# It goes on buying and shooting until the battle ends, and checks the log (purchase, shot), the
# analytics file (battle started and ended), the save file (gems saved) and an F12 screenshot.
# The battle is "Level 2": a fresh player's kinds (the dagger), and no tutorial panels in the way
# (the tutorial battle is played by tutorial_win.sh).
set -euo pipefail
game=$(realpath "${1:-build/debug/bubble-siege}")
work=$(mktemp -d)
xvfb_pid=""
game_pid=""

cleanup() {
  if [ -n "$game_pid" ] && kill -0 "$game_pid" 2>/dev/null; then kill "$game_pid" 2>/dev/null || true; fi
  if [ -n "$xvfb_pid" ] && kill -0 "$xvfb_pid" 2>/dev/null; then kill "$xvfb_pid" 2>/dev/null || true; fi
  wait 2>/dev/null || true
  # WINDOW_PLAY_KEEP=DIR keeps the log, the data folder and the screenshot for a look afterwards.
  if [ -n "${WINDOW_PLAY_KEEP:-}" ]; then mkdir -p "$WINDOW_PLAY_KEEP" && cp -r "$work"/. "$WINDOW_PLAY_KEEP"; fi
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "window_play: $*"
  echo "--- last lines of the game's log"
  grep -v '^[0-9.]*$' "$work/game.log" 2>/dev/null | tail -30 || true
  exit 1
}

# Polls a condition (a command) every 0.1 s for at most $1 seconds.
wait_for() {
  local seconds=$1; shift
  local tries=$((seconds * 10))
  for _ in $(seq "$tries"); do
    if "$@"; then return 0; fi
    sleep 0.1
  done
  "$@"
}
in_log() { grep -qF -- "$1" "$work/game.log"; }
log_count() { grep -cF -- "$1" "$work/game.log" || true; }
more_than() { [ "$(log_count "$1")" -gt "$2" ]; }  # more lines with $1 than $2, counted anew each try
battle_over() { grep -qE '"event":"level_(completed|failed)"' "$work/data/analytics.jsonl" 2>/dev/null; }
# Running and not yet a zombie (an exited child answers kill -0 until it is waited for).
game_alive() {
  local state
  state=$(awk '{ print $3 }' "/proc/$game_pid/stat" 2>/dev/null || true)
  [ -n "$state" ] && [ "$state" != Z ]
}

# --- a display of our own: Xvfb chooses a free number and writes it to descriptor 3
Xvfb -displayfd 3 -screen 0 1080x1920x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
wait_for 10 test -s "$work/display" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(head -1 "$work/display")"
export SDL_AUDIODRIVER=dummy

"$game" --data-dir "$work/data" --scene "Level 2" --seed 1 >"$work/game.log" 2>&1 &
game_pid=$!

window=""
find_window() { window=$(xdotool search --name '^Bubble Siege$' 2>/dev/null | head -1 || true); [ -n "$window" ]; }
wait_for 20 find_window || fail "no game window appeared"
wait_for 20 in_log 'Loaded scene "Level 2"' || fail "the battle did not load"
sleep 0.5  # its first frames: the slots and the launcher start

# --- canvas pixels (1080 x 1920, y up) to window pixels, through the letterbox
eval "$(xdotool getwindowgeometry --shell "$window")"
read -r scale left top < <(awk -v w="$WIDTH" -v h="$HEIGHT" 'BEGIN {
  s = w / 1080; if (h / 1920 < s) s = h / 1920
  printf "%f %f %f\n", s, (w - 1080 * s) / 2, (h - 1920 * s) / 2 }')
to_window() { awk -v x="$1" -v y="$2" -v s="$scale" -v l="$left" -v t="$top" \
  'BEGIN { printf "%d %d\n", l + x * s + 0.5, t + (1920 - y) * s + 0.5 }'; }
pointer_to() { xdotool mousemove --window "$window" $(to_window "$1" "$2"); }

# The dagger is the only kind of a new player: its slot stands alone, centred, at canvas y 150.
tap_slot() {
  pointer_to 540 150; sleep 0.05
  xdotool mousedown 1; sleep 0.1; xdotool mouseup 1
}
# Press just above the launcher (launch point at canvas 540, 460), drag towards (x, y), let go.
drag_shot() {
  local x=$1 y=$2
  pointer_to 540 560; sleep 0.05
  xdotool mousedown 1
  for i in 1 2 3 4 5 6 7 8; do
    pointer_to $((540 + (x - 540) * i / 8)) $((560 + (y - 560) * i / 8)); sleep 0.03
  done
  sleep 0.15  # the aim follows the pointer at physics steps
  xdotool mouseup 1
}

# --- the first purchase and shot, each retried a few times in case an event came too early
bought=0
for _ in 1 2 3; do
  tap_slot
  if wait_for 3 in_log "Bought Dagger for"; then bought=1; break; fi
done
[ "$bought" = 1 ] || fail "tapping the dagger slot bought nothing"
shot=0
for _ in 1 2 3 4 5; do
  sleep 0.4  # the bought unit's icon flies to the launcher
  drag_shot 700 1100
  if wait_for 2 in_log "Shot Dagger"; then shot=1; break; fi
done
[ "$shot" = 1 ] || fail "dragging from the launcher shot nothing"

xdotool key --window "$window" F12
shot_file() { ls "$work/data"/screenshot-*.png >/dev/null 2>&1; }
wait_for 5 shot_file || fail "F12 wrote no screenshot"
png=$(ls "$work/data"/screenshot-*.png | head -1)
[ "$(head -c 8 "$png" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] || fail "the screenshot is not a PNG"

# --- play on, fanning the shots across the grid, until the battle ends
targets=(540:1300 300:1200 780:1200 150:1000 930:1000 420:1400 660:1400)
deadline=$((SECONDS + 240))
n=0
until battle_over; do
  [ "$SECONDS" -lt "$deadline" ] || fail "the battle did not end within 240 s"
  game_alive || fail "the game exited during the battle"
  bought_before=$(log_count "Bought Dagger for")
  tap_slot
  if wait_for 2 more_than "Bought Dagger for" "$bought_before"; then
    # A slow frame rate stretches the icon's flight: try the drag again until it shoots.
    shots_before=$(log_count "Shot Dagger")
    for _ in 1 2 3 4; do
      sleep 0.3
      target=${targets[$((n % ${#targets[@]}))]}
      drag_shot "${target%:*}" "${target#*:}"
      if wait_for 1 more_than "Shot Dagger" "$shots_before"; then break; fi
      battle_over && break
    done
    n=$((n + 1))
  fi
  sleep 0.3
done

# --- what the game recorded
grep -q '"event":"gameplay_started"' "$work/data/analytics.jsonl" || fail "no gameplay_started event"
grep -q '"event":"level_started","level":1' "$work/data/analytics.jsonl" || fail "no level_started event for the shown battle 1"
if grep -q '"event":"level_completed"' "$work/data/analytics.jsonl"; then outcome=won; else outcome=lost; fi
[ -s "$work/data/save.json" ] || fail "no save file"
gems=$(grep -o '"currentGems":[0-9]*' "$work/data/save.json" | cut -d: -f2)
[ "${gems:-0}" -gt 0 ] || fail "the gems of the battle were not saved"

# --- a clean exit on the window system's close request
kill -TERM "$game_pid"
wait_for 10 bash -c "! { state=\$(awk '{ print \$3 }' /proc/$game_pid/stat 2>/dev/null) && [ \"\$state\" != Z ]; }" ||
  fail "the game did not close within 10 s"
status=0
wait "$game_pid" || status=$?
game_pid=""
[ "$status" -eq 0 ] || fail "the game exited with status $status"
# --- --window opens the window at the size asked; --frame-stats adds the work p99. The window stays
# up for 600 frames (about 10 s) so that a loaded machine still sees it before it closes.
"$game" --data-dir "$work/data2" --scene MainMenu --window 300x400 --frames 600 --frame-stats >"$work/sized.log" 2>&1 &
game_pid=$!
wait_for 20 bash -c "xwininfo -root -tree | grep -q '\"Bubble Siege\".*300x400'" ||
  fail "no 300x400 window: $(xwininfo -root -tree | grep 'Bubble Siege')"
status=0
wait "$game_pid" || status=$?
game_pid=""
[ "$status" -eq 0 ] || fail "the sized window exited with status $status: $(tail -5 "$work/sized.log")"
grep -Eq '^Frame stats: 600 frames, .*, work p99 [0-9]+\.[0-9]{2} ms$' "$work/sized.log" ||
  fail "unexpected frame stats: $(grep 'Frame stats' "$work/sized.log")"

echo "window play ok: battle $outcome, $(log_count "Bought Dagger for") purchases, $(log_count "Shot Dagger") shots, $gems gems saved"
