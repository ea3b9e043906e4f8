#!/usr/bin/env bash
# The offscreen screenshot of a headless run: a 1080x1920 PNG, and a clear failure for a bad path;
# the --frame-stats line.
set -euo pipefail
game=${1:-build/debug/bubble-siege}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
SDL_VIDEODRIVER=dummy "$game" --headless --data-dir "$out/data" --scene MainMenu --frames 30 --screenshot "$out/shot.png" 2>/dev/null
# PNG signature, then the IHDR width and height (big endian).
head -c 8 "$out/shot.png" | od -An -tx1 | tr -d ' \n' | grep -q '^89504e470d0a1a0a$'
size=$(od -An -tu1 -j16 -N8 "$out/shot.png" | tr -s ' ' | sed 's/^ //')
[ "$size" = "0 0 4 56 0 0 7 128" ] || { echo "unexpected size bytes: $size"; exit 1; }
if "$game" --headless --data-dir "$out/data" --scene MainMenu --frames 1 --screenshot "$out/missing/dir/shot.png" 2>"$out/err"; then
  echo "a screenshot into a missing folder should fail"; exit 1
fi
grep -q -- "--screenshot: cannot write" "$out/err"
# --frame-stats: one line at exit; a headless run draws nothing.
line=$(SDL_VIDEODRIVER=dummy "$game" --headless --data-dir "$out/data" --scene MainMenu --frames 5 --frame-stats 2>/dev/null | grep '^Frame stats:')
echo "$line" | grep -Eq '^Frame stats: 5 frames, p50 [0-9]+\.[0-9]{2} ms, p99 [0-9]+\.[0-9]{2} ms, max [0-9]+\.[0-9]{2} ms, draw calls 0 max, texture switches 0 max, work p99 [0-9]+\.[0-9]{2} ms$' ||
  { echo "unexpected frame stats line: $line"; exit 1; }
echo "screenshot ok"
