"""Enemy wall (gate) with damage stages, wall target, battle front bands and small fx."""
import random
from common import *

STONE = ["#b9aec8", "#aea2bf", "#c3bad1", "#b3a8c3"]
STONE_SHADE = "#8b7fa0"
STONE_LIGHT = "#ddd6e8"
HOLE = "#3b2f52"
HOLE_DEEP = "#261c38"
MORTAR = "#4a3d66"

WW, WH = 1080, 300
LEDGE_Y0, LEDGE_Y1 = 66, 94
ROW_H = 38
ROWS_Y0 = 94
GATE_CX, GATE_CY, GATE_RO, GATE_RI = 540, 206, 100, 80
BANNERS = (210, 870)
SLITS = (362, 718)

HOLES = [0, 3, 7, 13, 22]
CRACKS = [0, 3, 6, 10, 15]
RUBBLE = [0, 0, 4, 8, 15]


def _in_gate(x, y, w, h):
    return x + w > GATE_CX - GATE_RO - 4 and x < GATE_CX + GATE_RO + 4 and y + h > GATE_CY - GATE_RO


def _in_banner(x, w):
    return any(x + w > bx - 52 and x < bx + 52 for bx in BANNERS)


def _brick(x, y, w, h, tone):
    return (rrect(x, y, w, h, 6, tone)
            + rrect(x + 3, y + h - 9, w - 6, 6, 3, STONE_SHADE, extra=' opacity="0.6"')
            + rrect(x + 8, y + 5, w * 0.45, 4, 2, STONE_LIGHT, extra=' opacity="0.8"')
            + rrect(x, y, w, h, 6, "none", 3, MORTAR))


def _hole(x, y, w, h, rnd):
    jag = []
    n = 4
    for i in range(n):  # top edge
        jag.append((x + w * i / n + rnd.uniform(0, 6), y + rnd.uniform(0, 7)))
    for i in range(n):  # right
        jag.append((x + w - rnd.uniform(0, 7), y + h * i / n + rnd.uniform(0, 5)))
    for i in range(n):  # bottom
        jag.append((x + w - w * i / n - rnd.uniform(0, 6), y + h - rnd.uniform(0, 6)))
    for i in range(n):  # left
        jag.append((x + rnd.uniform(0, 7), y + h - h * i / n - rnd.uniform(0, 5)))
    p = pts(jag)
    inner = pts([(px * 0.7 + (x + w * 0.6) * 0.3, py * 0.7 + (y + h * 0.62) * 0.3) for px, py in jag])
    return (f'<polygon points="{p}" fill="{HOLE}" stroke="{OUT}" stroke-width="4" stroke-linejoin="round"/>'
            f'<polygon points="{inner}" fill="{HOLE_DEEP}"/>')


def _crack(rnd, x, y):
    d = f"M{f(x)},{f(y)}"
    pts_ = [(x, y)]
    ang = rnd.uniform(60, 120)
    for _ in range(rnd.randint(4, 6)):
        ang += rnd.uniform(-40, 40)
        ang = max(25, min(155, ang))
        L = rnd.uniform(14, 28)
        x += L * math.cos(math.radians(ang))
        y += L * math.sin(math.radians(ang))
        pts_.append((x, y))
        d += f" L{f(x)},{f(y)}"
    # a small side branch
    bx, by = pts_[len(pts_) // 2]
    a2 = rnd.choice((-1, 1)) * rnd.uniform(30, 70)
    d2 = f"M{f(bx)},{f(by)} l{f(18 * math.cos(math.radians(a2)))},{f(18 * math.sin(math.radians(a2)) + 8)}"
    light = "".join(f" L{f(px + 2)},{f(py + 2)}" for px, py in pts_)
    return (line_path("M" + light[2:], STONE_LIGHT, 3, ' opacity="0.9"')
            + line_path(d, OUT, 4) + line_path(d2, OUT, 3))


def _merlon(x, y0, y1, state, rnd):
    w = 100
    if state == 0:
        poly = [(x, y1), (x, y0), (x + w, y0), (x + w, y1)]
    elif state == 1:
        c = rnd.choice((0, 1))
        if c == 0:
            poly = [(x, y1), (x, y0 + 22), (x + 14, y0 + 12), (x + 26, y0), (x + w, y0), (x + w, y1)]
        else:
            poly = [(x, y1), (x, y0), (x + 70, y0), (x + 80, y0 + 14), (x + w, y0 + 24), (x + w, y1)]
    elif state == 2:
        top = [(x + w * i / 5, y0 + rnd.uniform(22, 38)) for i in range(6)]
        poly = [(x, y1)] + top + [(x + w, y1)]
    else:
        top = [(x + w * i / 4, y1 - rnd.uniform(4, 12)) for i in range(5)]
        poly = [(x, y1)] + top + [(x + w, y1)]
    p = pts(poly)
    ymin = min(py for _, py in poly)
    s = f'<polygon points="{p}" fill="{STONE[1]}"/>'
    s += rrect(x + w - 20, ymin + 4, 14, y1 - ymin - 4, 4, STONE_SHADE, extra=' opacity="0.5"')
    if ymin < 36:
        s += line_path(f"M{x + 3},39 H{x + w - 3}", MORTAR, 3)
        s += line_path(f"M{x + 50},39 V{y1}", MORTAR, 3)
        s += rrect(x + 8, max(ymin, y0) + 6, 36, 4, 2, STONE_LIGHT, extra=' opacity="0.8"')
    s += f'<polygon points="{p}" fill="none" stroke="{OUT}" stroke-width="6" stroke-linejoin="round"/>'
    return s


def _gate(d, rnd):
    cx, cy, ro, ri = GATE_CX, GATE_CY, GATE_RO, GATE_RI
    bottom = 284
    outer = f"M{cx - ro},{bottom} V{cy} A{ro},{ro} 0 0 1 {cx + ro},{cy} V{bottom} Z"
    opening = f"M{cx - ri},{bottom} V{cy} A{ri},{ri} 0 0 1 {cx + ri},{cy} V{bottom} Z"
    s = path(outer, STONE[2], 6)
    for k in range(9):  # voussoir joints
        a = math.radians(180 + k * 180 / 8)
        s += line_path(f"M{f(cx + ri * math.cos(a))},{f(cy + ri * math.sin(a))} "
                       f"L{f(cx + ro * math.cos(a))},{f(cy + ro * math.sin(a))}", MORTAR, 3)
    s += line_path(f"M{cx - ro + 8},{cy} A{ro - 8},{ro - 8} 0 0 1 {cx - 10},{cy - ro + 8}",
                   STONE_LIGHT, 4, ' opacity="0.8"')
    for yy in (236, 262):
        s += line_path(f"M{cx - ro + 3},{yy} H{cx - ri - 3} M{cx + ri + 3},{yy} H{cx + ro - 3}", MORTAR, 3)
    # door
    s += '<clipPath id="door"><path d="' + opening + '"/></clipPath><g clip-path="url(#door)">'
    s += rrect(cx - ri, cy - ri, 2 * ri, bottom - cy + ri, 0, WOOD["base"])
    for i in range(1, 6):
        x = cx - ri + i * 2 * ri / 6
        s += line_path(f"M{f(x)},{cy - ri} V{bottom}", WOOD["deep"], 4)
    s += rrect(cx + 30, cy - ri, 50, bottom - cy + ri, 0, WOOD["shade"], extra=' opacity="0.45"')
    for yy in (170, 244):
        s += rrect(cx - ri, yy, 2 * ri, 14, 0, IRON["shade"], 4)
        for k in range(5):
            s += circle(cx - ri + 20 + k * 30, yy + 7, 3.5, IRON["light"])
    s += circle(cx + 40, 214, 9, "none", 5, IRON["deep"])
    if d >= 2:
        s += _crack(random.Random(31), cx - 30, 130) + _crack(random.Random(32), cx + 20, 200)
    if d >= 4:
        s += (f'<polygon points="{pts([(cx - 40, 284), (cx - 52, 240), (cx - 30, 214), (cx - 8, 228), (cx + 14, 196), (cx + 30, 236), (cx + 46, 250), (cx + 38, 284)])}" '
              f'fill="{HOLE_DEEP}" stroke="{OUT}" stroke-width="5" stroke-linejoin="round"/>')
    s += "</g>" + path(opening, "none", 6) + path(outer, "none", 6)
    return s


def _banner(bx, tear, rnd):
    if tear >= 3:
        return (rrect(bx - 60, LEDGE_Y0 + 8, 120, 14, 7, WOOD["base"], 5)
                + path(f"M{bx - 44},{LEDGE_Y0 + 18} L{bx - 40},{LEDGE_Y0 + 50} L{bx - 30},{LEDGE_Y0 + 38} "
                       f"L{bx - 22},{LEDGE_Y0 + 58} L{bx - 14},{LEDGE_Y0 + 20} Z", RED["base"], 5))
    top = LEDGE_Y0 + 14
    if tear == 0:
        bottom = [(bx + 48, 232), (bx, 204), (bx - 48, 232)]
    elif tear == 1:
        bottom = [(bx + 48, 232), (bx + 20, 214), (bx + 8, 226), (bx, 204), (bx - 48, 232)]
    else:
        bottom = [(bx + 48, 176), (bx + 30, 196), (bx + 16, 170), (bx - 2, 200), (bx - 20, 184),
                  (bx - 34, 210), (bx - 48, 190)]
    poly = [(bx - 48, top), (bx + 48, top)] + bottom
    p = pts(poly)
    rp = pts([(bx, top), (bx + 48, top)] + [q for q in bottom if q[0] >= bx] + [(bx, 204 if tear < 2 else 200)])
    s = f'<polygon points="{p}" fill="{RED["base"]}"/>'
    s += f'<polygon points="{rp}" fill="{RED["shade"]}" opacity="0.6"/>'
    s += f'<polygon points="{p}" fill="none" stroke="{OUT}" stroke-width="6" stroke-linejoin="round"/>'
    # horned emblem (same nubs as enemy bubbles)
    ey = 138
    s += path(f"M{bx - 18},{ey - 12} C{bx - 24},{ey - 26} {bx - 30},{ey - 32} {bx - 34},{ey - 34} "
              f"C{bx - 34},{ey - 22} {bx - 30},{ey - 12} {bx - 24},{ey - 4} Z", BONE["base"], 4)
    s += path(f"M{bx + 18},{ey - 12} C{bx + 24},{ey - 26} {bx + 30},{ey - 32} {bx + 34},{ey - 34} "
              f"C{bx + 34},{ey - 22} {bx + 30},{ey - 12} {bx + 24},{ey - 4} Z", BONE["base"], 4)
    s += circle(bx, ey, 24, RED["deep"], 5) + circle(bx, ey, 11, BONE["base"], 4)
    s += line_path(f"M{bx - 40},{top + 8} V{190 if tear < 2 else 168}", RED["light"], 4, ' opacity="0.7"')
    s += rrect(bx - 60, LEDGE_Y0 + 8, 120, 14, 7, WOOD["base"], 5)
    s += circle(bx - 60, LEDGE_Y0 + 15, 7, GOLD["base"], 4) + circle(bx + 60, LEDGE_Y0 + 15, 7, GOLD["base"], 4)
    return s


def _rubble(rnd, n):
    s = ""
    for _ in range(n):
        x = rnd.uniform(30, 1050)
        y = rnd.uniform(278, 290)
        r = rnd.uniform(9, 17)
        poly = [(x + r * math.cos(a) * rnd.uniform(0.75, 1.1), y + r * 0.7 * math.sin(a) * rnd.uniform(0.75, 1.1))
                for a in [i * math.pi / 3 + rnd.uniform(-0.2, 0.2) for i in range(6)]]
        s += (f'<polygon points="{pts(poly)}" fill="{rnd.choice(STONE)}" stroke="{OUT}" stroke-width="4" '
              f'stroke-linejoin="round"/>')
        s += circle(x - r * 0.3, y - r * 0.25, r * 0.22, STONE_LIGHT)
    return s


def _profile(d, rnd):
    """Top silhouette of the ruined wall; None when the top is intact."""
    if d < 3:
        return None
    if d == 3:
        return [(0, 0), (676, 0), (684, 58), (706, 84), (732, 76), (756, 112), (790, 98), (818, 122),
                (842, 90), (866, 72), (874, 0), (1080, 0)]
    prof = [(0, 0), (0, 118)]
    x = 0
    while x < 1080:
        x = min(1080, x + rnd.uniform(34, 64))
        y = rnd.uniform(96, 150)
        if 330 < x < 420 or 960 < x < 1020:
            y = rnd.uniform(160, 186)
        if GATE_CX - 50 < x < GATE_CX + 50:
            y = rnd.uniform(130, 150)
        prof.append((x, y))
    prof += [(1080, 0)]
    return prof


def wall(d):
    rnd = random.Random(1234)
    defs = linear("shadow", [(0, "#000000", 0.35), (1, "#000000", 0)])
    prof = _profile(d, random.Random(77))
    if prof:
        clip = pts(prof + [(1080, 300), (0, 300)])
        defs += f'<clipPath id="ruin"><polygon points="{clip}"/></clipPath>'
    s = rrect(0, 286, 1080, 14, 0, "url(#shadow)")
    g = ""
    # merlons
    order = list(range(8))
    random.Random(5).shuffle(order)
    states = [0] * 8
    plan = {0: [], 1: [1], 2: [1, 1, 2], 3: [1, 1, 2, 2, 2, 3], 4: [2, 2, 3, 3, 3, 3, 3, 3]}[d]
    for i, st in enumerate(plan):
        states[order[i]] = st
    mrnd = random.Random(9)
    for i in range(8):
        g += _merlon(17.5 + i * 135, 8, LEDGE_Y0 + 4, states[i], mrnd)
    # bricks
    bricks = []
    for r in range(5):
        y0 = ROWS_Y0 + r * ROW_H
        off = 0 if r % 2 == 0 else -45
        x = off
        while x < 1080:
            bricks.append((x, y0, 90, ROW_H))
            x += 90
    body = rrect(-10, ROWS_Y0, 1100, 5 * ROW_H, 0, STONE[0])
    for (x, y, w, h) in bricks:
        body += _brick(x, y, w, h, rnd.choice(STONE))
    cands = [b for b in bricks if not _in_gate(*b) and not _in_banner(b[0], b[2])
             and 0 < b[0] < 1000 and not any(abs(b[0] + 45 - sx) < 50 and b[1] < 200 for sx in SLITS)]
    random.Random(11).shuffle(cands)
    hrnd = random.Random(12)
    for (x, y, w, h) in cands[:HOLES[d]]:
        body += _hole(x + 2, y + 2, w - 4, h - 4, hrnd)
    for sx in SLITS:
        body += rrect(sx - 10, 128, 20, 58, 10, HOLE_DEEP, 5)
    crnd = random.Random(21)
    starts = [(crnd.uniform(40, 1040), crnd.uniform(96, 200)) for _ in range(15)]
    for i in range(CRACKS[d]):
        body += _crack(random.Random(100 + i), *starts[i])
    if d >= 2:
        srnd = random.Random(41)
        for _ in range(d):
            body += (f'<ellipse cx="{f(srnd.uniform(80, 1000))}" cy="{f(srnd.uniform(130, 250))}" '
                     f'rx="{f(srnd.uniform(40, 70))}" ry="{f(srnd.uniform(22, 34))}" fill="{HOLE_DEEP}" opacity="0.22"/>')
    g += body
    # base course
    g += rrect(-10, ROWS_Y0 + 5 * ROW_H - 2, 1100, 16, 0, STONE_SHADE, 5)
    # ledge
    g += rrect(-10, LEDGE_Y0, 1100, LEDGE_Y1 - LEDGE_Y0, 8, STONE[2], 6)
    g += rrect(-4, LEDGE_Y1 - 10, 1088, 6, 3, STONE_SHADE, extra=' opacity="0.7"')
    g += rrect(0, LEDGE_Y0 + 6, 1080, 4, 2, STONE_LIGHT, extra=' opacity="0.8"')
    g += _gate(d, rnd)
    tears = {0: (0, 0), 1: (0, 1), 2: (1, 2), 3: (2, 3), 4: (3, 3)}[d]
    for bx, t in zip(BANNERS, tears):
        g += _banner(bx, t, rnd)
    if prof:
        s += f'<g clip-path="url(#ruin)">{g}</g>'
        edge = [p for p in prof]
        segs = ""
        for (x1, y1), (x2, y2) in zip(edge, edge[1:]):
            if (y1 == 0 and y2 == 0) or (x1 == x2 and x1 in (0, 1080)):
                continue
            segs += f"M{f(x1)},{f(max(y1, 6))} L{f(x2)},{f(max(y2, 6))} "
        s += line_path(segs, OUT, 6)
    else:
        s += g
    s += _rubble(random.Random(55), RUBBLE[d])
    return svg(WW, WH, s, defs)


def wall_target():
    s = ""
    for a in range(0, 360, 90):
        r = math.radians(a)
        x1, y1 = 60 + 44 * math.cos(r), 60 + 44 * math.sin(r)
        x2, y2 = 60 + 58 * math.cos(r), 60 + 58 * math.sin(r)
        s += line_path(f"M{f(x1)},{f(y1)} L{f(x2)},{f(y2)}", OUT, 12) + \
            line_path(f"M{f(x1)},{f(y1)} L{f(x2)},{f(y2)}", "#ffffff", 5)
    s += circle(60, 60, 46, RED["base"], 6)
    s += circle(60, 60, 33, "#ffffff", 5)
    s += circle(60, 60, 20, RED["base"], 5)
    s += circle(60, 60, 9, GOLD["base"], 4)
    s += ('<path d="M26,44 A38,38 0 0 1 52,20" fill="none" stroke="#ffffff" stroke-width="5" '
          'stroke-linecap="round" opacity="0.6"/>')
    return svg(120, 120, s)


def danger_zone():
    defs = linear("dz", [(0, RED["base"], 0.42), (1, RED["base"], 0.24)])
    s = rrect(0, 0, 1080, 200, 0, "url(#dz)")
    s += rrect(0, 0, 1080, 34, 0, OUT, extra=' opacity="0.7"')
    x = -40
    while x < 1120:
        s += f'<polygon points="{pts([(x, 34), (x + 34, 0), (x + 68, 0), (x + 34, 34)])}" fill="{RED["base"]}" opacity="0.95"/>'
        x += 68
    s += rrect(0, 34, 1080, 5, 0, OUT, extra=' opacity="0.55"')
    s += rrect(0, 39, 1080, 10, 0, RED["base"], extra=' opacity="0.3"')
    return svg(1080, 200, s, defs)


def danger_gradient():
    defs = linear("dg", [(0, RED["base"], 0), (0.6, RED["base"], 0.22), (1, RED["shade"], 0.6)])
    return svg(1080, 400, rrect(0, 0, 1080, 400, 0, "url(#dg)"), defs)


def speed_zone():
    s = rrect(0, 0, 1080, 60, 0, "#ffffff", extra=' opacity="0.06"')
    for i in range(12):
        x = 45 + i * 90
        s += line_path(f"M{x - 22},16 L{x},38 L{x + 22},16", "#ffffff", 9, ' opacity="0.3"')
    s += rrect(0, 0, 1080, 3, 0, "#ffffff", extra=' opacity="0.2"')
    s += rrect(0, 57, 1080, 3, 0, "#ffffff", extra=' opacity="0.2"')
    return svg(1080, 60, s)


def fx():
    files = []
    defs = radial_soft("g", "#ffffff", ((0, 0.8), (0.4, 0.35), (1, 0)))
    sp = pts(star_points(24, 24, 21, 5, 4, -90))
    files.append(write("fx/pop_particle.svg", svg(48, 48,
        '<circle cx="24" cy="24" r="24" fill="url(#g)"/>'
        f'<polygon points="{sp}" fill="#ffffff" opacity="0.95"/>' + circle(24, 24, 6, "#ffffff"), defs)))
    files.append(write("fx/trail.svg", svg(32, 32, '<circle cx="16" cy="16" r="16" fill="url(#t)"/>',
        radial_soft("t", "#ffffff", ((0, 0.9), (0.35, 0.6), (1, 0))))))
    files.append(write("fx/dot.svg", svg(32, 32, '<circle cx="16" cy="16" r="15" fill="url(#d)"/>',
        radial_soft("d", "#ffffff", ((0, 1), (0.72, 1), (1, 0))))))
    burst = pts(star_points(32, 32, 31, 10, 8, -90))
    inner = pts(star_points(32, 32, 20, 7, 8, -67.5))
    files.append(write("fx/hit_spark.svg", svg(64, 64,
        '<circle cx="32" cy="32" r="30" fill="url(#h)"/>'
        f'<polygon points="{burst}" fill="#ffd23f" stroke="#ff9a1f" stroke-width="2" stroke-linejoin="round"/>'
        f'<polygon points="{inner}" fill="#fff6c2"/>' + circle(32, 32, 7, "#ffffff"),
        radial_soft("h", "#fff3a0", ((0, 0.9), (0.5, 0.4), (1, 0))))))
    return files


def make_world():
    files = [write(f"wall/wall_{d}.svg", wall(d)) for d in range(5)]
    files.append(write("wall/wall_target.svg", wall_target()))
    files.append(write("front/danger_zone.svg", danger_zone()))
    files.append(write("front/danger_gradient.svg", danger_gradient()))
    files.append(write("front/speed_zone.svg", speed_zone()))
    files += fx()
    return files
