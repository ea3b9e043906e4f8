#!/usr/bin/env bash
# cmake --install into a scratch prefix, then the prefix moved elsewhere: the moved program, run from /,
# validates its content and renders a headless screenshot, finding everything relative to itself. It
# holds no path of the source or build tree and (under strace, when there) opens nothing in them; the
# save goes to the per-user folder, not into the prefix (and without one the game warns once and goes
# on); a missing data folder exits 2 naming where it
# looked, and --assets points elsewhere.
set -euo pipefail
game=$(realpath "${1:-build/debug/bubble-siege}")
build=$(dirname "$game")
src=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "install check: $*"; exit 1; }

cmake --install "$build" --prefix "$work/first" --strip >/dev/null
mv "$work/first" "$work/moved"
p=$work/moved
for f in bin/bubble-siege share/bubble-siege/scenes/build.json share/bubble-siege/_SaveSystem/SaveData.json \
         share/applications/org.bubblesiege.BubbleSiege.desktop share/metainfo/org.bubblesiege.BubbleSiege.metainfo.xml \
         share/icons/hicolor/256x256/apps/bubble-siege.png share/icons/hicolor/512x512/apps/bubble-siege.png \
         share/icons/hicolor/scalable/apps/bubble-siege.svg share/man/man6/bubble-siege.6.gz; do
  [ -f "$p/$f" ] || fail "$f not installed"
done
[ -n "$(find "$p/share/bubble-siege/art" -name '*.png' | head -1)" ] || fail "no PNG art installed"
[ -z "$(find "$p/share/bubble-siege" -name '*.svg' -o -name '*.py' -o -name '*.assets' | head -1)" ] ||
  fail "sources of the art installed"
[ ! -e "$p/bin/bubble-siege.assets" ] || fail "the build tree's pointer was installed"
for tree in "$src" "$build"; do
  if grep -aqF "$tree" "$p/bin/bubble-siege"; then fail "the program holds the path $tree"; fi
done

touch "$work/before-run"
cd /
export XDG_DATA_HOME=$work/home SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
"$p/bin/bubble-siege" --validate >/dev/null || fail "--validate of the moved prefix"
run=("$p/bin/bubble-siege" --headless --frames 120 --screenshot "$work/shot.png")
# strace may be present but not allowed to trace (some containers): then the run goes untraced.
if command -v strace >/dev/null && strace -qq -o /dev/null true 2>/dev/null; then
  strace -f -qq -s 4096 -e trace=openat -o "$work/trace" "${run[@]}" 2>"$work/log" || fail "headless run: $(cat "$work/log")"
  grep -q "\"$p/share/bubble-siege/scenes/build.json\"" "$work/trace" || fail "the moved data folder was not read"
  for tree in "$src" "$build"; do
    if grep -F "\"$tree/" "$work/trace"; then fail "opened a file of $tree"; fi
  done
else
  echo "(strace cannot run here: the openat check is skipped)"
  "${run[@]}" 2>"$work/log" || fail "headless run: $(cat "$work/log")"
fi
head -c 8 "$work/shot.png" | od -An -tx1 | tr -d ' \n' | grep -q '^89504e470d0a1a0a$' || fail "no PNG screenshot"
[ -f "$XDG_DATA_HOME/BubbleSiege/BubbleSiege/save.json" ] || fail "no save in the per-user folder"
[ -z "$(find "$p" -newer "$work/before-run" | head -1)" ] || fail "the game wrote into its prefix"

# No per-user folder and no fallback folder (the working folder /proc): one warning, and the game goes on.
touch "$work/not-a-folder"
(cd /proc && XDG_DATA_HOME=$work/not-a-folder "$p/bin/bubble-siege" --headless --frames 120 2>"$work/log") ||
  fail "the game stopped without a data folder: $(cat "$work/log")"
[ "$(grep -c '^warning' "$work/log")" -eq 1 ] || fail "not exactly one warning without a data folder: $(cat "$work/log")"
grep -q "progress is not saved" "$work/log" || fail "unclear warning: $(cat "$work/log")"

mv "$p/share/bubble-siege" "$p/share/elsewhere"
status=0
"$p/bin/bubble-siege" --validate 2>"$work/err" || status=$?
[ "$status" -eq 2 ] || fail "a missing data folder exits $status, not 2"
grep -qF "\"$p/share/bubble-siege\" (beside the executable)" "$work/err" || fail "unclear error: $(cat "$work/err")"
"$p/bin/bubble-siege" --assets "$p/share/elsewhere" --validate >/dev/null || fail "--assets"

if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$p/share/applications/org.bubblesiege.BubbleSiege.desktop"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$p/share/metainfo/org.bubblesiege.BubbleSiege.metainfo.xml" >/dev/null ||
    fail "metainfo does not validate"
fi
echo "install ok: moved prefix validates and renders from /"
