"""Held weapons (120x200, pointing up, pivot/handle at the bottom centre) and arrows."""
from common import *

W, H = 120, 200
CX = 60


def _metal(level):
    return IRON if level == 1 else STEEL


def _guard(level, y, half_w, h=16):
    """Cross-guard; gets gold and wings at higher levels."""
    if level == 1:
        return rrect(CX - half_w, y, 2 * half_w, h, h / 2, IRON["shade"], 5) + \
            rrect(CX - half_w + 6, y + 3, half_w, 4, 2, IRON["light"])
    g = GOLD
    if level == 2:
        return rrect(CX - half_w, y, 2 * half_w, h, h / 2, g["base"], 5) + \
            rrect(CX - half_w + 6, y + 3, half_w, 4, 2, g["light"])
    hw = half_w
    d = (f"M{CX - 14},{y} C{CX - hw * 0.6},{y - 2} {CX - hw},{y - 14} {CX - hw - 4},{y - 18} "
         f"C{CX - hw + 2},{y + 6} {CX - hw * 0.5},{y + h + 2} {CX - 12},{y + h} "
         f"L{CX + 12},{y + h} C{CX + hw * 0.5},{y + h + 2} {CX + hw - 2},{y + 6} {CX + hw + 4},{y - 18} "
         f"C{CX + hw},{y - 14} {CX + hw * 0.6},{y - 2} {CX + 14},{y} Z")
    return (path(d, g["base"], 5)
            + path(f"M{CX - hw + 4},{y - 8} C{CX - hw * 0.6},{y + 2} {CX - 20},{y + 4} {CX - 12},{y + 4}",
                   "none", 4, g["light"])
            + circle(CX, y + h / 2, 9, GEM["base"], 4) + circle(CX - 3, y + h / 2 - 3, 3, GEM["light"]))


def _grip(y0, y1, level):
    lt = LEATHER
    s = rrect(CX - 9, y0, 18, y1 - y0, 5, lt["base"], 5)
    for yy in range(int(y0) + 8, int(y1) - 2, 9):
        s += line_path(f"M{CX - 8},{yy + 3} L{CX + 8},{yy - 2}", lt["deep"], 3)
    return s


def _pommel(y, r, level):
    pal = IRON if level == 1 else GOLD
    s = circle(CX, y, r, pal["base"], 5) + circle(CX - 3, y - 3, r * 0.35, pal["light"])
    if level == 3:
        s += circle(CX, y, r * 0.4, GEM["base"], 3)
    return s


def _sparkle(x, y, r):
    p = pts(star_points(x, y, r, r * 0.28, 4, -90))
    return f'<polygon points="{p}" fill="#ffffff" stroke="{OUT}" stroke-width="3" stroke-linejoin="round"/>'


def dagger(level):
    m = _metal(level)
    blade = f"M60,50 C78,76 82,108 78,140 L42,140 C38,108 42,76 60,50 Z"
    half = f"M60,50 C78,76 82,108 78,140 L60,140 Z"
    s = path(blade, m["base"], 6) + path(half, m["shade"]) + path(blade, "none", 6)
    s += line_path("M50,82 C47,98 47,118 48,132", "#ffffff", 4, ' opacity="0.85"')
    if level >= 2:
        s += line_path("M60,70 V132", m["deep"], 3)
    if level == 3:
        s += line_path("M60,64 C70,80 73,104 72,134", GOLD["base"], 4)
        s += _sparkle(38, 62, 14)
    s += _grip(150, 178, level)
    s += _guard(level, 136, {1: 28, 2: 36, 3: 36}[level])
    s += _pommel(186, 10, level)
    return svg(W, H, s)


def sword(level):
    m = _metal(level)
    bw = {1: 19, 2: 21, 3: 23}[level]
    blade = f"M60,6 L{60 + bw},30 L{60 + bw},136 L{60 - bw},136 L{60 - bw},30 Z"
    half = f"M60,6 L{60 + bw},30 L{60 + bw},136 L60,136 Z"
    s = path(blade, m["base"], 6) + path(half, m["shade"]) + path(blade, "none", 6)
    fuller = GOLD["base"] if level == 3 else m["deep"]
    s += line_path("M60,34 V126", OUT, 9) + line_path("M60,34 V126", fuller, 4)
    s += line_path(f"M{60 - bw + 7},36 V128", "#ffffff", 4, ' opacity="0.85"')
    if level == 3:
        s += _sparkle(96, 30, 15)
    s += _grip(148, 176, level)
    s += _guard(level, 134, {1: 40, 2: 48, 3: 46}[level])
    s += _pommel(185, 11, level)
    return svg(W, H, s)


def spear(level):
    m = _metal(level)
    w = WOOD
    s = rrect(53, 62, 14, 136, 7, w["base"], 5)
    s += rrect(57, 74, 4, 116, 2, w["light"], 0, ' opacity="0.8"')
    s += line_path("M54,168 L66,162 M54,178 L66,172", w["deep"], 3)
    head = "M60,4 C80,28 88,52 60,74 C32,52 40,28 60,4 Z"
    half = "M60,4 C80,28 88,52 60,74 Z"
    if level == 3:
        wings = ("M46,62 C34,62 24,56 18,46 C28,48 38,50 50,54 Z "
                 "M74,62 C86,62 96,56 102,46 C92,48 82,50 70,54 Z")
        s += path(wings, GOLD["base"], 5)
    s += path(head, m["base"], 6) + path(half, m["shade"]) + path(head, "none", 6)
    s += line_path("M60,18 V62", m["deep"], 4)
    s += line_path("M49,26 C45,36 45,46 49,54", "#ffffff", 4, ' opacity="0.85"')
    if level == 3:
        s += line_path("M60,14 C72,30 76,46 62,64", GOLD["base"], 3)
        s += _sparkle(28, 20, 14)
    collar = IRON if level == 1 else GOLD
    if level >= 2:
        s += path("M55,80 C46,92 44,108 40,122 L50,118 C52,104 56,92 60,84 Z", CREAM["base"], 4)
        s += path("M65,80 C74,92 76,106 80,120 L70,117 C68,104 64,92 60,84 Z", CREAM["shade"], 4)
    s += rrect(49, 64, 22, 18, 6, collar["base"], 5)
    s += line_path("M53,73 H67", collar["shade"], 3)
    if level == 3:
        s += circle(60, 73, 5, GEM["base"], 3)
    return svg(W, H, s)


def bow(level):
    w = WOOD
    limb = "M12,126 C12,82 34,58 60,58 C86,58 108,82 108,126"
    if level >= 2:
        limb = "M16,130 C6,116 10,80 34,64 C44,58 52,58 60,58 C68,58 76,58 86,64 C110,80 114,116 104,130"
    s = line_path("M14,126 L60,186 L106,126", OUT, 7)
    s += line_path("M14,126 L60,186 L106,126", CREAM["base"], 3)
    s += line_path(limb, OUT, 24) + line_path(limb, w["base"], 13)
    s += line_path("M22,98 C28,80 40,68 52,64", w["light"], 4)
    trim = GOLD if level == 3 else (STEEL if level == 2 else w)
    for x, y in ((14, 126), (106, 126)) if level == 1 else ((16, 130), (104, 130)):
        s += circle(x, y, 9, trim["shade"] if level == 1 else trim["base"], 5)
    if level == 3:
        s += line_path("M20,112 C18,92 28,74 42,66 M100,112 C102,92 92,74 78,66", GOLD["base"], 4)
    # arrow
    s += line_path("M60,190 V34", OUT, 11) + line_path("M60,190 V34", w["light"], 5)
    s += path("M60,6 L74,36 L46,36 Z", STEEL["base"], 5)
    s += path("M60,6 L74,36 L60,36 Z", STEEL["shade"])
    s += path("M60,6 L74,36 L46,36 Z", "none", 5)
    s += path("M57,160 L44,172 L44,192 L57,182 Z", CREAM["base"], 4)
    s += path("M63,160 L76,172 L76,192 L63,182 Z", CREAM["shade"], 4)
    s += rrect(48, 48, 24, 22, 7, LEATHER["base"], 5)
    if level == 3:
        s += circle(60, 59, 5, GEM["base"], 3)
        s += _sparkle(100, 40, 14)
    return svg(W, H, s)


def arrow(side):
    pal = SIDES[side]
    s = line_path("M20,130 V28", OUT, 11) + line_path("M20,130 V28", WOOD["light"], 5)
    s += path("M20,4 L33,32 L7,32 Z", STEEL["base"], 5)
    s += path("M20,4 L33,32 L20,32 Z", STEEL["shade"]) + path("M20,4 L33,32 L7,32 Z", "none", 5)
    s += path("M17,100 L5,112 L5,134 L17,124 Z", pal["base"], 4)
    s += path("M23,100 L35,112 L35,134 L23,124 Z", pal["shade"], 4)
    s += rrect(15, 126, 10, 10, 3, WOOD["shade"], 4)
    return svg(40, 140, s)


def make_weapons():
    files = []
    for lvl in (1, 2, 3):
        files.append(write(f"weapons/dagger_{lvl}.svg", dagger(lvl)))
        files.append(write(f"weapons/spear_{lvl}.svg", spear(lvl)))
        files.append(write(f"weapons/sword_{lvl}.svg", sword(lvl)))
        files.append(write(f"weapons/bow_{lvl}.svg", bow(lvl)))
    for side in SIDES:
        files.append(write(f"weapons/arrow_{side}.svg", arrow(side)))
    return files
