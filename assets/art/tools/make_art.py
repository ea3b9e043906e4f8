"""Regenerates every SVG under assets/art. Usage: python3 assets/art/tools/make_art.py"""
import sys

sys.dont_write_bytecode = True
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

import units  # noqa: E402

MODULES = [units]
for name in ("weapons", "world", "ui", "backgrounds", "arenas", "campaign", "enemies"):
    try:
        MODULES.append(__import__(name))
    except ModuleNotFoundError:
        pass

if __name__ == "__main__":
    n = 0
    for m in MODULES:
        for fn in [getattr(m, a) for a in dir(m) if a.startswith("make_")]:
            n += len(fn())
    print(f"wrote {n} files")
