#!/usr/bin/env bash
# --contact-sheet: one PNG, five thumbnails (270 x 480, name band 56, gaps 16) a row; bad uses are refused.
set -euo pipefail
game=${1:-build/debug/bubble-siege}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
SDL_VIDEODRIVER=dummy "$game" --data-dir "$out/data" --contact-sheet "$out/sheet.png" >/dev/null 2>"$out/log"
head -c 8 "$out/sheet.png" | od -An -tx1 | tr -d ' \n' | grep -q '^89504e470d0a1a0a$'
read -r width height < <(od -An -tu4 --endian=big -j16 -N8 "$out/sheet.png")
[ "$width" = 1446 ] || { echo "sheet width $width, expected five columns (1446)"; exit 1; }
(( height > 16 && (height - 16) % 552 == 0 )) || { echo "sheet height $height is not whole rows"; exit 1; }
battles=$(grep -c '^Loaded scene "Level ' "$out/log")
(( (battles + 4) / 5 == (height - 16) / 552 )) || { echo "$battles battles on $(( (height - 16) / 552 )) rows"; exit 1; }
if "$game" --contact-sheet "$out/x.png" --scene "Level 2" 2>"$out/err"; then echo "--contact-sheet with --scene should fail"; exit 1; fi
grep -q -- "--contact-sheet goes alone" "$out/err"
if SDL_VIDEODRIVER=dummy "$game" --data-dir "$out/data" --contact-sheet "$out/missing/dir/x.png" >/dev/null 2>"$out/err"; then
  echo "a sheet into a missing folder should fail"; exit 1
fi
grep -q -- "--contact-sheet: cannot write" "$out/err"
echo "contact sheet ok"
