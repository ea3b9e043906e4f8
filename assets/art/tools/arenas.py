"""The six chapter arenas: a battle background (1080x1920) and the five wall pictures of each.

Every arena keeps the middle of the field calm and mid-toned, so units, shots and numbers read the same
everywhere; what changes is the ground, the edges of the field, the wall's stone and its banners.
The meadow is the original battle art.
"""
import random
from common import *
import backgrounds
import world

W, H = 1080, 1920

# stone (4 tones), its shade and light, the banner cloth
THEMES = {
    "meadow": dict(stone=world.STONE, shade=world.STONE_SHADE, light=world.STONE_LIGHT, banner=RED),
    "forest": dict(stone=["#9fae8f", "#94a384", "#aab99a", "#9aa98a"], shade="#6d7d5e", light="#ccd8bd",
                   banner=dict(base="#b0452f", light="#e39a7a", shade="#8a2f22", deep="#5a1a14")),
    "desert": dict(stone=["#e0b77a", "#d6ab6c", "#e8c48c", "#dbb172"], shade="#a87c45", light="#f6dfb4",
                   banner=dict(base="#e0572c", light="#ffb48a", shade="#b23c1c", deep="#7a2410")),
    "snow": dict(stone=["#c8d8e8", "#bccde0", "#d4e2ef", "#c2d3e4"], shade="#8aa2bd", light="#f4f9ff",
                 banner=dict(base="#c8324a", light="#f39aa8", shade="#9a2038", deep="#661226")),
    "night": dict(stone=["#6f6a94", "#66618a", "#7a75a0", "#6b668f"], shade="#48436a", light="#a8a3d0",
                  banner=dict(base="#9d2a62", light="#e17cab", shade="#761c48", deep="#4a0f2c")),
    "castle": dict(stone=["#7d7480", "#736a76", "#877e8a", "#786f7b"], shade="#514a56", light="#b1a8b4",
                   banner=dict(base="#d11f33", light="#ff8090", shade="#a01224", deep="#5e0814")),
}


def themed_wall(d, theme):
    saved = (world.STONE, world.STONE_SHADE, world.STONE_LIGHT, world.RED)
    world.STONE, world.STONE_SHADE, world.STONE_LIGHT, world.RED = (
        theme["stone"], theme["shade"], theme["light"], theme["banner"])
    try:
        return world.wall(d)
    finally:
        world.STONE, world.STONE_SHADE, world.STONE_LIGHT, world.RED = saved


def _frame(defs, base_grad, vig_col):
    defs += radial_soft("vig", vig_col, ((0, 0), (0.7, 0), (1, 0.32)), r="75%")
    defs += linear("topdark", [(0, "#0c0a16", 0.45), (1, "#0c0a16", 0)])
    return defs, rrect(0, 0, W, H, 0, base_grad)


def _close():
    return rrect(0, 0, W, 700, 0, "url(#topdark)") + rrect(0, 0, W, H, 0, "url(#vig)")


def _tree(x, y, r, pal, rnd):
    s = f'<ellipse cx="{f(x + r * 0.25)}" cy="{f(y + r * 0.35)}" rx="{f(r * 1.05)}" ry="{f(r * 0.8)}" fill="#000000" opacity="0.22"/>'
    for dx, dy, k in ((-0.45, 0.1, 0.62), (0.42, 0.05, 0.6), (0, -0.3, 0.7), (0, 0.25, 0.65)):
        s += circle(x + dx * r, y + dy * r, r * k, pal[0], 6)
    for dx, dy, k in ((-0.45, 0.1, 0.62), (0.42, 0.05, 0.6), (0, -0.3, 0.7), (0, 0.25, 0.65)):
        s += circle(x + dx * r, y + dy * r, r * k - 3, pal[0])
    s += circle(x - r * 0.25, y - r * 0.35, r * 0.32, pal[1], extra=' opacity="0.55"')
    s += circle(x + r * 0.3, y + r * 0.3, r * 0.35, pal[2], extra=' opacity="0.5"')
    return s


def forest():
    rnd = random.Random(21)
    defs = linear("floor", [(0, "#24402a", 1), (0.4, "#2f5634", 1), (1, "#3b6a3c", 1)])
    defs, s = _frame(defs, "url(#floor)", "#07140a")
    # a winding earth path up the middle
    s += path("M420,1920 C380,1500 640,1300 560,960 C500,700 620,500 560,0 L700,0 C760,500 640,700 700,960 "
              "C780,1300 520,1500 660,1920 Z", "#5a4a2e", extra=' opacity="0.35"')
    # moss and leaf litter
    for _ in range(60):
        x, y = rnd.uniform(0, W), rnd.uniform(100, H)
        c = rnd.choice(("#6b8f3e", "#a8652a", "#c98a32", "#4e7a36"))
        a = rnd.uniform(0, 180)
        s += (f'<ellipse cx="{f(x)}" cy="{f(y)}" rx="12" ry="6" fill="{c}" opacity="0.45" '
              f'transform="rotate({f(a)} {f(x)} {f(y)})"/>')
    # roots across the floor
    for _ in range(7):
        x, y = rnd.uniform(0, W), rnd.uniform(300, 1700)
        s += line_path(f"M{f(x)},{f(y)} q{f(rnd.uniform(-90, 90))},{f(rnd.uniform(-40, 40))} "
                       f"{f(rnd.uniform(-180, 180))},{f(rnd.uniform(-20, 60))}", "#3a2a18", 9, ' opacity="0.35"')
    # tall trees crowding both edges
    pal = ("#2e6b34", "#6fbf5c", "#1d4a24")
    for side in (0, 1):
        y = 120
        while y < H:
            x = (rnd.uniform(-30, 40) if side == 0 else rnd.uniform(W - 40, W + 30))
            r = rnd.uniform(95, 140)
            s += _tree(x, y, r, pal, rnd)
            y += rnd.uniform(170, 240)
    # mushrooms
    for _ in range(8):
        x, y = rnd.choice((rnd.uniform(130, 230), rnd.uniform(850, 950))), rnd.uniform(400, 1800)
        s += rrect(x - 6, y - 4, 12, 20, 5, "#f3e6c8", 4)
        s += path(f"M{f(x - 20)},{f(y)} Q{f(x)},{f(y - 30)} {f(x + 20)},{f(y)} Z", "#d6453a", 4)
        s += circle(x - 6, y - 9, 3.5, "#fff4dc")
    # light shafts
    for x in (300, 640, 820):
        s += path(f"M{x},0 L{x + 120},0 L{x - 60},1920 L{x - 200},1920 Z", "#f6f0b0", extra=' opacity="0.04"')
    s += _close()
    return svg(W, H, s, defs)


def desert():
    rnd = random.Random(33)
    defs = linear("sand", [(0, "#c99a5a", 1), (0.45, "#ddb371", 1), (1, "#ecc988", 1)])
    defs, s = _frame(defs, "url(#sand)", "#4a2a10")
    # wind ripples
    for i in range(46):
        y = 60 + i * 41 + rnd.uniform(-8, 8)
        d = f"M-20,{f(y)}"
        for x in range(0, W + 120, 120):
            d += f" q60,{f(rnd.uniform(-16, -8))} 120,0"
        s += line_path(d, "#b5854a", 4, ' opacity="0.28"')
        s += line_path(d.replace(f"M-20,{f(y)}", f"M-20,{f(y + 5)}"), "#f6dca4", 3, ' opacity="0.3"')
    # dunes on both sides
    for side in (0, 1):
        for k in range(5):
            cy = 240 + k * 380 + rnd.uniform(-40, 40)
            cx = -60 if side == 0 else W + 60
            s += (f'<ellipse cx="{f(cx)}" cy="{f(cy)}" rx="{f(rnd.uniform(190, 240))}" ry="{f(rnd.uniform(140, 180))}" '
                  f'fill="#e9c27e" stroke="{OUT}" stroke-width="6"/>')
            s += (f'<ellipse cx="{f(cx + (50 if side == 0 else -50))}" cy="{f(cy + 50)}" rx="120" ry="70" '
                  f'fill="#c08d4e" opacity="0.45"/>')
    # cacti
    for (x, y, k) in ((150, 620, 1.0), (935, 980, 0.9), (120, 1420, 0.85), (960, 1640, 1.0)):
        s += rrect(x - 18 * k, y - 90 * k, 36 * k, 110 * k, 18 * k, "#4f9a50", 6)
        s += path(f"M{f(x - 18 * k)},{f(y - 30 * k)} h-26 q-12,0 -12,-14 v-34 q0,-12 12,-12 q12,0 12,12 v20 h14",
                  "#4f9a50", 6)
        s += path(f"M{f(x + 18 * k)},{f(y - 50 * k)} h22 q12,0 12,-14 v-26 q0,-12 -12,-12 q-12,0 -12,12 v14 h-10",
                  "#4f9a50", 6)
        s += line_path(f"M{f(x - 4 * k)},{f(y - 80 * k)} V{f(y + 10 * k)}", "#8fd08a", 4, ' opacity="0.7"')
    # bleached stones
    for _ in range(16):
        x, y = rnd.uniform(40, W - 40), rnd.uniform(300, H - 80)
        r = rnd.uniform(8, 18)
        s += f'<ellipse cx="{f(x)}" cy="{f(y)}" rx="{f(r * 1.4)}" ry="{f(r)}" fill="#a98359" stroke="{OUT}" stroke-width="3" opacity="0.6"/>'
    s += '<ellipse cx="540" cy="1770" rx="320" ry="140" fill="#b07a40" opacity="0.25"/>'
    s += _close()
    return svg(W, H, s, defs)


def snow():
    rnd = random.Random(44)
    defs = linear("snow", [(0, "#a9bdd3", 1), (0.4, "#c9d8e8", 1), (1, "#e2ecf6", 1)])
    defs, s = _frame(defs, "url(#snow)", "#1c3050")
    # drifts: soft bands of blue shadow
    for i in range(12):
        y = 120 + i * 150 + rnd.uniform(-30, 30)
        s += path(f"M-20,{f(y)} C300,{f(y - 60)} 700,{f(y + 50)} 1100,{f(y - 20)} L1100,{f(y + 40)} "
                  f"C700,{f(y + 100)} 300,{f(y)} -20,{f(y + 50)} Z", "#8ea7c4", extra=' opacity="0.22"')
    # a frozen pond
    s += f'<ellipse cx="560" cy="1180" rx="260" ry="110" fill="#9fd0ea" stroke="{OUT}" stroke-width="6" opacity="0.55"/>'
    s += line_path("M420,1150 l60,20 l40,-30 M640,1200 l50,-26", "#ffffff", 4, ' opacity="0.8"')
    # pines with snow caps on the edges
    for side in (0, 1):
        y = 140
        while y < H:
            x = rnd.uniform(10, 80) if side == 0 else rnd.uniform(W - 80, W - 10)
            k = rnd.uniform(0.8, 1.15)
            s += f'<ellipse cx="{f(x + 20)}" cy="{f(y + 90 * k)}" rx="{f(70 * k)}" ry="{f(22 * k)}" fill="#52688a" opacity="0.3"/>'
            for j, (w, hh) in enumerate(((90, 80), (72, 70), (52, 60))):
                yy = y + 60 * k - j * 48 * k
                tri = f"M{f(x - w * k)},{f(yy)} L{f(x)},{f(yy - hh * k)} L{f(x + w * k)},{f(yy)} Z"
                s += path(tri, "#2f6b58", 6)
                s += path(f"M{f(x - w * 0.45 * k)},{f(yy - hh * 0.5 * k)} L{f(x)},{f(yy - hh * k)} "
                          f"L{f(x + w * 0.45 * k)},{f(yy - hh * 0.5 * k)} Q{f(x)},{f(yy - hh * 0.35 * k)} "
                          f"{f(x - w * 0.45 * k)},{f(yy - hh * 0.5 * k)} Z", "#f4f9ff", 4)
            y += rnd.uniform(180, 250)
    # footprints and flakes
    for i in range(14):
        x, y = 300 + i * 9 + rnd.uniform(-6, 6), 1900 - i * 60
        s += f'<ellipse cx="{f(x + (12 if i % 2 else -12))}" cy="{f(y)}" rx="8" ry="13" fill="#7f98b8" opacity="0.35"/>'
    for _ in range(70):
        x, y, r = rnd.uniform(0, W), rnd.uniform(0, H), rnd.uniform(3, 7)
        s += circle(x, y, r, "#ffffff", extra=' opacity="0.6"')
    s += _close()
    return svg(W, H, s, defs)


def night():
    rnd = random.Random(55)
    defs = linear("dusk", [(0, "#1b2140", 1), (0.45, "#25305a", 1), (1, "#2f3f6a", 1)])
    defs += radial_soft("moon", "#cfe0ff", ((0, 0.35), (1, 0)))
    defs += radial_soft("lamp", "#ffcf6a", ((0, 0.55), (1, 0)))
    defs, s = _frame(defs, "url(#dusk)", "#05060f")
    s += '<circle cx="540" cy="1100" r="620" fill="url(#moon)"/>'
    # dark grass tufts
    for _ in range(120):
        x, y = rnd.uniform(10, W - 10), rnd.uniform(60, H - 10)
        k = rnd.uniform(0.8, 1.3)
        s += line_path(f"M{f(x - 7 * k)},{f(y - 12 * k)} L{f(x)},{f(y)} L{f(x + 7 * k)},{f(y - 12 * k)}",
                       rnd.choice(("#141a33", "#4a5a8c")), 3.5, ' opacity="0.45"')
    # standing stones at the edges
    for (x, y) in ((70, 520), (1010, 760), (60, 1240), (1020, 1560)):
        s += path(f"M{x - 40},{y + 70} L{x - 30},{y - 70} Q{x},{y - 100} {x + 30},{y - 70} L{x + 40},{y + 70} Z",
                  "#4a4e72", 6)
        s += line_path(f"M{x - 14},{y - 50} V{y + 50}", "#7d83b0", 4, ' opacity="0.7"')
    # lanterns on posts with warm glows
    for (x, y) in ((170, 900), (910, 1240), (190, 1700), (890, 430)):
        s += f'<circle cx="{x}" cy="{y}" r="150" fill="url(#lamp)"/>'
        s += line_path(f"M{x},{y + 10} V{y + 120}", "#3a2a1a", 8)
        s += rrect(x - 18, y - 26, 36, 40, 8, "#ffd37a", 5)
        s += path(f"M{x - 22},{y - 26} L{x},{y - 46} L{x + 22},{y - 26} Z", "#3a2a1a", 5)
    # fireflies
    for _ in range(40):
        x, y = rnd.uniform(30, W - 30), rnd.uniform(200, H - 100)
        s += circle(x, y, 7, "#f6ff9a", extra=' opacity="0.18"') + circle(x, y, 2.6, "#fbffd0", extra=' opacity="0.8"')
    s += _close()
    return svg(W, H, s, defs)


def castle():
    rnd = random.Random(66)
    defs = linear("court", [(0, "#3c3542", 1), (0.45, "#4a4250", 1), (1, "#575060", 1)])
    defs, s = _frame(defs, "url(#court)", "#0a0508")
    # flagstones
    y, row = 0, 0
    while y < H:
        h = rnd.uniform(90, 120)
        x = -rnd.uniform(0, 80)
        while x < W:
            w = rnd.uniform(110, 170)
            tone = rnd.choice(("#5a5262", "#524a5a", "#60586a", "#4e4656"))
            s += (f'<rect x="{f(x + 5)}" y="{f(y + 5)}" width="{f(w - 10)}" height="{f(h - 10)}" rx="10" '
                  f'fill="{tone}" stroke="#2e2834" stroke-width="4"/>')
            x += w
        y += h
        row += 1
    # a long carpet up the middle, towards the keep
    s += rrect(400, 0, 280, H, 0, "#7a1422", 6)
    s += rrect(420, 0, 240, H, 0, "#9a1c2c")
    for yy in range(40, H, 160):
        s += path(f"M540,{yy} L570,{yy + 40} L540,{yy + 80} L510,{yy + 40} Z", "#d9a441", 4, extra=' opacity="0.8"')
    s += line_path("M432,0 V1920 M648,0 V1920", "#d9a441", 5, ' opacity="0.8"')
    # pillars and braziers along the edges
    for side in (0, 1):
        x = 70 if side == 0 else W - 70
        for yy in range(260, H, 420):
            s += f'<ellipse cx="{x + 16}" cy="{yy + 70}" rx="74" ry="28" fill="#000000" opacity="0.3"/>'
            s += circle(x, yy, 62, "#6d6676", 6) + circle(x, yy, 40, "#7f7888", 5)
            s += circle(x - 14, yy - 14, 12, "#b1a8b4", extra=' opacity="0.6"')
        for yy in (470, 1310):
            s += circle(x, yy, 34, "#2b2130", 6)
            s += path(f"M{x - 20},{yy} Q{x - 10},{yy - 50} {x},{yy - 60} Q{x + 12},{yy - 40} {x + 20},{yy} Z", "#ff9a2e", 4)
            s += path(f"M{x - 8},{yy - 4} Q{x},{yy - 34} {x + 8},{yy - 4} Z", "#ffe27a")
    # scattered chains and bones
    for _ in range(10):
        x, y = rnd.uniform(150, 380), rnd.uniform(300, 1800)
        if rnd.random() < 0.5:
            x += 550
        s += rrect(x - 18, y - 4, 36, 8, 4, BONE["base"], 3, extra=' opacity="0.5"')
        s += circle(x - 18, y - 5, 5, BONE["base"], extra=' opacity="0.5"') + circle(x + 18, y + 5, 5, BONE["base"], extra=' opacity="0.5"')
    s += _close()
    return svg(W, H, s, defs)


BACKGROUNDS = {"meadow": backgrounds.battle, "forest": forest, "desert": desert, "snow": snow,
               "night": night, "castle": castle}


def make_arenas():
    files = []
    for name, draw in BACKGROUNDS.items():
        files.append(write(f"arenas/{name}/background.svg", draw()))
        for d in range(5):
            files.append(write(f"arenas/{name}/wall_{d}.svg", themed_wall(d, THEMES[name])))
    return files
