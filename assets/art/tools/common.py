"""Shared helpers and palette for the Bubble Siege art generator.

Every sprite is plain SVG 1.1 text written by the functions in this folder.
Run `python3 assets/art/tools/make_art.py` from the repo root to rewrite all SVGs.
"""
import math
import re
from pathlib import Path

ART = Path(__file__).resolve().parent.parent

# ---------------------------------------------------------------- palette
OUT = "#2b2140"          # outline ink used everywhere
INK_SOFT = "#4a3d66"     # thinner inner detail lines

SIDES = {
    "player": dict(base="#3fa7ff", light="#a6dcff", shade="#2a7fd6", deep="#1c4f94"),
    "enemy": dict(base="#ff4d5e", light="#ffb0b8", shade="#d6304a", deep="#8e1a33"),
}

GOLD = dict(base="#ffc93c", light="#fff0a0", shade="#e0952a", deep="#a8621a")
STEEL = dict(base="#e9eef5", light="#ffffff", shade="#aab6c8", deep="#6f7c92")
IRON = dict(base="#c3cad6", light="#e6eaf0", shade="#8c97aa", deep="#5d667a")
WOOD = dict(base="#c27c3e", light="#e3a76a", shade="#8f5426", deep="#5e3515")
LEATHER = dict(base="#8a5634", light="#b07a52", shade="#633a20", deep="#3f2413")
CREAM = dict(base="#fff4dc", light="#ffffff", shade="#f0d9a8", deep="#c9a86c")
GREEN = dict(base="#5ccf5a", light="#b4f0a0", shade="#37a03c", deep="#1f6b2a")
BLUE = SIDES["player"]
RED = SIDES["enemy"]
GREYP = dict(base="#a4a4ae", light="#d6d6dc", shade="#767680", deep="#50505a")
GEM = dict(base="#c56bff", light="#f0c8ff", shade="#8d3fd6", deep="#5a2296")
BONE = dict(base="#fff1d8", light="#ffffff", shade="#e3c9a0", deep="#b09060")


def svg(w, h, body, defs=""):
    d = f"<defs>{defs}</defs>" if defs else ""
    return (f'<svg xmlns="http://www.w3.org/2000/svg" version="1.1" '
            f'width="{w}" height="{h}" viewBox="0 0 {w} {h}">{d}{body}</svg>\n')


def write(rel, text):
    p = ART / rel
    p.parent.mkdir(parents=True, exist_ok=True)
    p.write_text(text)
    return p


def f(v):
    """Compact number formatting."""
    s = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if s == "-0" else s


def pts(points):
    return " ".join(f"{f(x)},{f(y)}" for x, y in points)


def star_points(cx, cy, R, r, n=5, rot=-90.0):
    out = []
    for i in range(2 * n):
        a = math.radians(rot + i * 180.0 / n)
        rr = R if i % 2 == 0 else r
        out.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return out


def star(cx, cy, R, pal=GOLD, sw=5, inner=0.48, n=5, rot=-90.0):
    """A chunky cartoon star with one highlight facet."""
    p = pts(star_points(cx, cy, R, R * inner, n, rot))
    hp = pts(star_points(cx - R * 0.08, cy - R * 0.1, R * 0.55, R * 0.26, n, rot))
    return (f'<polygon points="{p}" fill="{pal["base"]}" stroke="{OUT}" stroke-width="{f(sw)}" '
            f'stroke-linejoin="round"/>'
            f'<polygon points="{hp}" fill="{pal["light"]}" opacity="0.7"/>')


def hex2rgb(h):
    h = h.lstrip("#")
    if len(h) == 3:
        h = "".join(c * 2 for c in h)
    return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4))


def rgb2hex(r, g, b):
    return "#%02x%02x%02x" % tuple(max(0, min(255, int(round(c)))) for c in (r, g, b))


def mix(a, b, t):
    ra, rb = hex2rgb(a), hex2rgb(b)
    return rgb2hex(*[x + (y - x) * t for x, y in zip(ra, rb)])


def to_grey(h, lift=0.0):
    r, g, b = hex2rgb(h)
    y = 0.299 * r + 0.587 * g + 0.114 * b
    y = y + (255 - y) * lift
    return rgb2hex(y, y, y * 1.02 + 2)


def desaturate(text, lift=0.0):
    """Replace every #rrggbb colour in an SVG string with its grey value."""
    return re.sub(r"#[0-9a-fA-F]{6}\b", lambda m: to_grey(m.group(0), lift), text)


def circle(cx, cy, r, fill, sw=0, stroke=OUT, extra=""):
    s = f' stroke="{stroke}" stroke-width="{f(sw)}"' if sw else ""
    return f'<circle cx="{f(cx)}" cy="{f(cy)}" r="{f(r)}" fill="{fill}"{s}{extra}/>'


def rrect(x, y, w, h, rx, fill, sw=0, stroke=OUT, extra=""):
    s = f' stroke="{stroke}" stroke-width="{f(sw)}"' if sw else ""
    return (f'<rect x="{f(x)}" y="{f(y)}" width="{f(w)}" height="{f(h)}" rx="{f(rx)}" '
            f'fill="{fill}"{s}{extra}/>')


def path(d, fill, sw=0, stroke=OUT, extra=""):
    s = (f' stroke="{stroke}" stroke-width="{f(sw)}" stroke-linejoin="round" '
         f'stroke-linecap="round"') if sw else ""
    return f'<path d="{d}" fill="{fill}"{s}{extra}/>'


def line_path(d, stroke, sw, extra=""):
    return (f'<path d="{d}" fill="none" stroke="{stroke}" stroke-width="{f(sw)}" '
            f'stroke-linecap="round" stroke-linejoin="round"{extra}/>')


def radial_soft(id_, colour, stops=((0, 1), (1, 0)), cx="50%", cy="50%", r="50%"):
    s = "".join(f'<stop offset="{o}" stop-color="{colour}" stop-opacity="{a}"/>' for o, a in stops)
    return f'<radialGradient id="{id_}" cx="{cx}" cy="{cy}" r="{r}">{s}</radialGradient>'


def linear(id_, stops, x1=0, y1=0, x2=0, y2=1):
    s = "".join(
        f'<stop offset="{o}" stop-color="{c}" stop-opacity="{a}"/>' for o, c, a in stops)
    return (f'<linearGradient id="{id_}" x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}">{s}'
            f'</linearGradient>')
