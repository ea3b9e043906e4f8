#!/usr/bin/env bash
# The game's sound through SDL's disk audio driver, in a real window on a private Xvfb display: the
# built-in player plays "Level 2" and the audio written must be clearly audible; the same run with
# sound and music switched off in settings.json must write silence. The two runs go side by side, each
# on a display of its own: a second window on the same display would take the focus, and a battle
# whose window loses the focus pauses with its sound.
set -euo pipefail
game=$(realpath "${1:-build/debug/bubble-siege}")
frames=${AUDIO_FRAMES:-300}
work=$(mktemp -d)
xvfb_pids=()
cleanup() {
  for pid in "${xvfb_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  if [ -n "${AUDIO_KEEP:-}" ]; then mkdir -p "$AUDIO_KEEP" && cp -r "$work"/. "$AUDIO_KEEP"; fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "audio: $*"; tail -20 "$work"/*.log 2>/dev/null || true; exit 1; }

mkdir -p "$work/on" "$work/off"
echo '{"sound": false, "music": false}' >"$work/off/settings.json"
game_pids=()
for run in on off; do
  Xvfb -displayfd 3 -screen 0 1080x1920x24 -nolisten tcp 3>"$work/$run.display" 2>"$work/$run.xvfb" &
  xvfb_pids+=($!)
  for _ in $(seq 100); do [ -s "$work/$run.display" ] && break; sleep 0.1; done
  [ -s "$work/$run.display" ] || fail "Xvfb did not start"
  DISPLAY=":$(head -1 "$work/$run.display")" SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/$run.raw" \
    "$game" --data-dir "$work/$run" --scene "Level 2" --autoplay --seed 1 --frames "$frames" >"$work/$run.log" 2>&1 &
  game_pids+=($!)
done
for pid in "${game_pids[@]}"; do wait "$pid" || fail "a run of the game failed"; done
grep -q 'on the "disk" audio driver' "$work/on.log" || fail "the disk audio driver was not used"

# RMS and peak of signed 16-bit samples, as fractions of full scale.
measure() {
  python3 - "$1" <<'PY'
import array, sys
a = array.array("h")
a.frombytes(open(sys.argv[1], "rb").read())
n = max(1, len(a))
print("%.4f %.4f %d" % ((sum(v * v for v in a) / n) ** 0.5 / 32768, max((abs(v) for v in a), default=0) / 32768, len(a) // 2))
PY
}
read -r rms_on peak_on n_on < <(measure "$work/on.raw")
read -r rms_off peak_off n_off < <(measure "$work/off.raw")
[ "$n_on" -gt 44100 ] || fail "less than a second of audio was written ($n_on frames)"
[ "$n_off" -gt 44100 ] || fail "less than a second of audio was written with the sound off ($n_off frames)"
awk -v r="$rms_on" 'BEGIN { exit !(r > 0.02) }' || fail "the sound is not audible: RMS $rms_on"
awk -v p="$peak_off" 'BEGIN { exit !(p == 0) }' || fail "switched off, the sound is not silent: peak $peak_off"
[ -f "$work/off/settings.json" ] && [ ! -e "$work/off/settings.json.corrupt-1" ] || fail "settings.json was set aside"
echo "audio ok: sound on RMS $rms_on peak $peak_on over $n_on frames; sound off peak $peak_off over $n_off frames"
