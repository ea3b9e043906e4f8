"""Full-screen backgrounds (1080x1920)."""
import random
from common import *

W, H = 1080, 1920


def battle():
    rnd = random.Random(3)
    defs = linear("grass", [(0, "#3a7444", 1), (0.35, "#4b9150", 1), (1, "#5fa957", 1)])
    defs += linear("topdark", [(0, "#10241a", 0.45), (1, "#10241a", 0)])
    defs += radial_soft("vig", "#0c2014", ((0, 0), (0.7, 0), (1, 0.28)), r="75%")
    defs += radial_soft("earth", "#8a6a3e", ((0, 0.4), (0.6, 0.25), (1, 0)))
    s = rrect(0, 0, W, H, 0, "url(#grass)")
    for i in range(0, 9, 2):  # mowing stripes
        s += rrect(i * 120, 0, 120, H, 0, "#ffffff", extra=' opacity="0.035"')
    # soft clover patches
    for _ in range(14):
        s += (f'<ellipse cx="{f(rnd.uniform(0, W))}" cy="{f(rnd.uniform(200, H))}" rx="{f(rnd.uniform(70, 150))}" '
              f'ry="{f(rnd.uniform(40, 80))}" fill="#7cc46a" opacity="0.07"/>')
    # grass tufts
    for _ in range(150):
        x, y = rnd.uniform(10, W - 10), rnd.uniform(40, H - 10)
        k = rnd.uniform(0.8, 1.3)
        col, op = (("#2f6a38", 0.35) if rnd.random() < 0.6 else ("#9ad985", 0.30))
        s += line_path(f"M{f(x - 7 * k)},{f(y - 12 * k)} L{f(x)},{f(y)} L{f(x)},{f(y - 16 * k)} "
                       f"M{f(x)},{f(y)} L{f(x + 7 * k)},{f(y - 12 * k)}", col, 3.5, f' opacity="{op}"')
    # a few tiny flowers
    for _ in range(22):
        x, y = rnd.uniform(20, W - 20), rnd.uniform(400, H - 300)
        c = rnd.choice(("#fff6d8", "#ffe27a"))
        for a in range(0, 360, 72):
            r = math.radians(a)
            s += circle(x + 5 * math.cos(r), y + 5 * math.sin(r), 3.6, c, extra=' opacity="0.55"')
        s += circle(x, y, 2.6, "#e89a2a", extra=' opacity="0.6"')
    # worn earth under the launcher
    s += '<ellipse cx="540" cy="1770" rx="320" ry="140" fill="url(#earth)"/>'
    s += rrect(0, 0, W, 700, 0, "url(#topdark)")
    s += rrect(0, 0, W, H, 0, "url(#vig)")
    return svg(W, H, s, defs)


SAND = ["#e8cfa4", "#e2c699", "#edd6ae"]


def _tower(x, w, top, roof_col):
    s = rrect(x, top, w, 1100 - top, 0, "#dcbf93", 6)
    for yy in range(top + 60, 1100, 56):
        s += line_path(f"M{x + 4},{yy} H{x + w - 4}", "#c2a277", 3)
    s += rrect(x + w * 0.42, top + 120, w * 0.16, 90, w * 0.08, "#5b4a6e", 5)
    s += rrect(x + w - 34, top + 6, 26, 1100 - top - 12, 0, "#c9aa7e", extra=' opacity="0.5"')
    roof = f"M{x - 24},{top + 6} L{x + w / 2},{top - 190} L{x + w + 24},{top + 6} Z"
    s += path(roof, roof_col["base"], 6)
    s += path(f"M{x + w / 2},{top - 190} L{x + w + 24},{top + 6} L{x + w / 2},{top + 6} Z", roof_col["shade"])
    s += path(roof, "none", 6)
    s += line_path(f"M{x + w / 2},{top - 190} V{top - 250}", OUT, 6)
    s += path(f"M{x + w / 2},{top - 250} L{x + w / 2 + 60},{top - 234} L{x + w / 2},{top - 214} Z", GOLD["base"], 5)
    return s


def _banner(cx, y0, y1, pal):
    b = f"M{cx - 70},{y0} H{cx + 70} V{y1} L{cx},{y1 - 50} L{cx - 70},{y1} Z"
    s = path(b, pal["base"])
    s += path(f"M{cx},{y0} H{cx + 70} V{y1} L{cx},{y1 - 50} Z", pal["shade"], extra=' opacity="0.6"')
    s += path(b, "none", 6)
    s += line_path(f"M{cx - 52},{y0 + 20} V{y1 - 40}", GOLD["base"], 5, ' opacity="0.9"')
    s += line_path(f"M{cx + 52},{y0 + 20} V{y1 - 40}", GOLD["base"], 5, ' opacity="0.9"')
    s += star(cx, y0 + 120, 38, GOLD, 6)
    s += rrect(cx - 86, y0 - 14, 172, 20, 10, WOOD["base"], 5)
    return s


def menu():
    rnd = random.Random(8)
    defs = linear("sky", [(0, "#ffb98a", 1), (0.5, "#ffd9a6", 1), (1, "#fff0d0", 1)])
    defs += linear("ground", [(0, "#d9b27e", 1), (1, "#c99c66", 1)])
    defs += radial_soft("vig", "#5a3020", ((0, 0), (0.65, 0), (1, 0.35)), r="72%")
    defs += radial_soft("glow", "#fff3c4", ((0, 0.9), (1, 0)))
    s = rrect(0, 0, W, 760, 0, "url(#sky)")
    s += '<circle cx="540" cy="360" r="300" fill="url(#glow)"/>'
    # clouds
    for (cx, cy, k) in ((230, 210, 1.0), (820, 150, 0.8), (700, 330, 0.6)):
        for dx, dy, r in ((-60, 10, 40), (-10, -14, 56), (50, 6, 44), (100, 16, 30)):
            s += circle(cx + dx * k, cy + dy * k, r * k, "#fff8ec", extra=' opacity="0.85"')
    # distant keep
    s += rrect(380, 280, 320, 520, 0, "#d8a9a6", extra=' opacity="0.55"')
    for i in range(6):
        s += rrect(380 + i * 56, 248, 36, 40, 0, "#d8a9a6", extra=' opacity="0.55"')
    s += path("M470,280 L540,140 L610,280 Z", "#c89496", extra=' opacity="0.6"')
    # courtyard back wall
    wy = 600
    s += rrect(-10, wy, W + 20, 1120 - wy, 0, SAND[0], 6)
    for r, yy in enumerate(range(wy + 40, 1110, 52)):
        off = 0 if r % 2 == 0 else 60
        s += line_path(f"M0,{yy} H{W}", "#cdb084", 3)
        for x in range(-off, W, 120):
            s += line_path(f"M{x},{yy} V{min(yy + 52, 1110)}", "#cdb084", 3)
    for i in range(10):
        s += rrect(-20 + i * 116, wy - 52, 76, 60, 6, SAND[1], 6)
    s += rrect(-10, wy - 4, W + 20, 24, 8, SAND[2], 6)
    # gate arch with warm light
    s += path("M420,1120 V900 A120,120 0 0 1 660,900 V1120 Z", "#e3c18c", 6)
    s += path("M444,1120 V904 A96,96 0 0 1 636,904 V1120 Z", "#ffe9b0", 5)
    s += path("M444,1120 V1040 Q540,1010 636,1040 V1120 Z", "#f2cf8e")
    # banners (player colours)
    s += _banner(250, 660, 980, BLUE) + _banner(830, 660, 980, BLUE)
    # towers
    s += _tower(-40, 220, 380, BLUE) + _tower(900, 220, 380, BLUE)
    # ground
    s += rrect(0, 1110, W, H - 1110, 0, "url(#ground)")
    s += rrect(0, 1110, W, 10, 0, "#000000", extra=' opacity="0.12"')
    y = 1140
    rh = 34
    row = 0
    while y < H:
        cw = 60 + (y - 1110) * 0.09
        off = (row % 2) * cw / 2
        x = -off
        while x < W:
            c = rnd.choice(SAND)
            s += (f'<rect x="{f(x + 4)}" y="{f(y + 3)}" width="{f(cw - 8)}" height="{f(rh - 6)}" rx="{f(rh * 0.4)}" '
                  f'fill="{c}" stroke="#b88f5c" stroke-width="3" opacity="0.75"/>')
            x += cw
        y += rh
        rh *= 1.06
        row += 1
    # planters at the foot of the wall
    for px in (150, 930):
        s += rrect(px - 70, 1060, 140, 70, 14, WOOD["base"], 6)
        for dx, dy, r in ((-40, -6, 34), (0, -22, 42), (40, -6, 34)):
            s += circle(px + dx, 1060 + dy, r, GREEN["base"], 6)
        s += circle(px - 12, 1030, 12, GREEN["light"], extra=' opacity="0.8"')
        s += rrect(px - 70, 1060, 140, 70, 14, "none", 6)
    s += rrect(0, 0, W, H, 0, "url(#vig)")
    return svg(W, H, s, defs)


def make_backgrounds():
    return [write("backgrounds/battle.svg", battle()), write("backgrounds/menu.svg", menu())]
