#!/usr/bin/env bash
# A first run, played by scripted taps: the tutorial battle "Level 1" is won, its next button leads to
# "MainMenu", and the save records the next battle and the victory's gems (at least the first-win 100).
set -euo pipefail
game=${1:-build/debug/bubble-siege}
here=$(cd "$(dirname "$0")" && pwd)
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
SDL_VIDEODRIVER=dummy "$game" --headless --data-dir "$data" --seed 1 --input "$here/tutorial_win.input" \
  --frames 2600 >"$data/log" 2>&1 || { cat "$data/log"; echo "the run failed"; exit 1; }
grep -q 'Loaded scene "Level 1"' "$data/log" || { echo "a first run did not start in Level 1"; exit 1; }
grep -q 'Loaded scene "MainMenu"' "$data/log" || { echo "the won battle did not lead to MainMenu"; exit 1; }
grep -q '"event":"level_completed"' "$data/analytics.jsonl" || { echo "no level_completed event"; exit 1; }
python3 - "$data/save.json" <<'PY'
import json, sys
save = json.load(open(sys.argv[1]))
level = save["playerData"]["levelSaveData"]
gems = save["playerData"]["playerCurrencySaveData"]["currentGems"]
assert level["fakeLevel"] == 2, f"fakeLevel {level['fakeLevel']}, expected 2"
assert level["levelIndex"] == 2, f"levelIndex {level['levelIndex']}, expected 2"
assert gems >= 100, f"{gems} gems, expected the first win's 100 at least"
print(f"tutorial win ok: fakeLevel 2, {gems} gems")
PY
