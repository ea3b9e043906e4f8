"""The campaign's sprites: empty stars, the map, chests, the store badge, launcher skins and banners."""
from common import *
from ui import launcher, round_button, PURPLE

NIGHT = dict(base="#5a4a86", light="#8a7bb8", shade="#45386a", deep="#2f2650")
EMBER = dict(base="#ff7a3c", light="#ffc49a", shade="#d8541e", deep="#8e3210")
FOREST = dict(base="#4caf50", light="#a8e6a0", shade="#2e7d32", deep="#1b4d1e")
ROYAL = dict(base="#8d3fd6", light="#d6a8ff", shade="#6a2aa8", deep="#44186e")
FROST = dict(base="#bfe9ff", light="#ffffff", shade="#7cc4ea", deep="#3f7fa8")


def star_empty():
    dim = dict(base="#6b5f8a", light="#8f84ad")
    p = pts(star_points(48, 51, 44, 44 * 0.48))
    return svg(96, 96, f'<polygon points="{p}" fill="{dim["base"]}" stroke="{OUT}" stroke-width="6" '
                       f'stroke-linejoin="round" opacity="0.85"/>'
               + f'<polygon points="{pts(star_points(48, 54, 24, 11.5))}" fill="#000000" opacity="0.18"/>')


def chest(open_):
    s = ""
    if open_:
        s += circle(100, 70, 62, "#fff0a0", extra=' opacity="0.55"')
        for i in range(8):
            a = math.radians(-90 + (i - 3.5) * 22)
            s += line_path(f"M{f(100 + 40 * math.cos(a))},{f(78 + 40 * math.sin(a))} "
                           f"L{f(100 + 72 * math.cos(a))},{f(78 + 72 * math.sin(a))}", "#fff0a0", 7, ' opacity="0.9"')
        # the lid thrown back
        s += rrect(36, 28, 128, 40, 16, WOOD["shade"], 6)
        s += rrect(36, 40, 128, 12, 6, GOLD["base"], 4)
        # gems heaped in the box
        s += circle(78, 96, 18, GEM["base"], 5) + circle(116, 92, 20, GEM["base"], 5) + circle(98, 86, 16, GEM["light"], 5)
        s += star(134, 84, 14, GOLD, 4)
    else:
        lid = "M30,98 L30,74 Q30,42 100,42 Q170,42 170,74 L170,98 Z"
        s += path(lid, WOOD["base"], 0)
        s += path("M30,86 L170,86 L170,98 L30,98 Z", WOOD["shade"])
        s += path(lid, "none", 6)
        s += line_path("M48,60 Q100,48 152,60", WOOD["light"], 6, ' opacity="0.7"')
        for x in (58, 142):
            s += rrect(x - 9, 44, 18, 56, 6, GOLD["base"], 5)
    box = "M26,96 L174,96 L168,176 Q168,184 160,184 L40,184 Q32,184 32,176 Z"
    s += path(box, WOOD["base"], 0)
    s += path("M100,96 L174,96 L168,176 Q168,184 160,184 L100,184 Z", WOOD["shade"])
    s += path(box, "none", 6)
    for x in (58, 142):
        s += rrect(x - 9, 96, 18, 88, 6, GOLD["base"], 5)
    s += rrect(84, 100, 32, 36, 8, GOLD["base"], 5) + circle(100, 116, 5, OUT)
    return svg(200, 200, s)


def map_icon():
    # a folded map with a dotted path and a flag
    s = path("M24,34 L44,26 L64,34 L86,26 L86,78 L64,86 L44,78 L24,86 Z", CREAM["base"], 5)
    s += path("M44,26 L44,78 L64,86 L64,34 Z", CREAM["shade"])
    s += path("M24,34 L44,26 L64,34 L86,26 L86,78 L64,86 L44,78 L24,86 Z", "none", 5)
    for x, y in ((32, 70), (40, 62), (50, 58), (58, 50)):
        s += circle(x, y, 3, RED["deep"])
    s += line_path("M66,52 V30", OUT, 4) + path("M66,30 L80,35 L66,41 Z", RED["base"], 3)
    return round_button(s, GREEN)


def map_node():
    s = circle(60, 64, 52, OUT) + circle(60, 58, 52, OUT)
    s += circle(60, 64, 46, "#c8c8d0") + circle(60, 58, 46, "#ffffff")
    s += '<ellipse cx="44" cy="36" rx="18" ry="8" transform="rotate(-25 44 36)" fill="#ffffff" opacity="0.6"/>'
    return svg(120, 120, s)


def map_ring():
    s = circle(80, 80, 70, "none", 12, "#ffffff") + circle(80, 80, 70, "none", 4, OUT)
    s += circle(80, 80, 58, "none", 4, OUT)
    return svg(160, 160, s)


def map_dot():
    return svg(32, 32, circle(16, 16, 11, "#ffffff", 4))


def badge():
    s = circle(32, 34, 26, OUT) + circle(32, 31, 24, RED["base"], 5)
    s += '<ellipse cx="24" cy="20" rx="9" ry="5" transform="rotate(-25 24 20)" fill="#ffffff" opacity="0.55"/>'
    return svg(64, 64, s)


def pennant(cloth, trim, emblem):
    """A banner hanging from a pole, 160 x 300: the arena flies it beside the launcher."""
    s = rrect(12, 10, 136, 16, 8, WOOD["base"], 5)
    s += circle(12, 18, 10, GOLD["base"], 4) + circle(148, 18, 10, GOLD["base"], 4)
    cl = "M24,26 L136,26 L136,262 L80,226 L24,262 Z"
    s += path(cl, cloth["base"], 0)
    s += path("M84,26 L136,26 L136,262 L84,229 Z", cloth["shade"])
    s += path("M24,40 L136,40 L136,52 L24,52 Z", trim["base"])
    s += path("M24,196 L136,196 L136,206 L24,206 Z", trim["base"])
    s += path(cl, "none", 6)
    s += emblem
    return svg(160, 280, s)


def emblems():
    crown = path("M50,150 L50,104 L66,124 L80,96 L94,124 L110,104 L110,150 Z", GOLD["base"], 5)
    crown += rrect(48, 146, 64, 14, 5, GOLD["shade"], 4)
    sun = circle(80, 124, 22, GOLD["base"], 5)
    for i in range(8):
        a = math.radians(i * 45)
        sun += line_path(f"M{f(80 + 30 * math.cos(a))},{f(124 + 30 * math.sin(a))} "
                         f"L{f(80 + 42 * math.cos(a))},{f(124 + 42 * math.sin(a))}", GOLD["base"], 7)
    gem = path("M56,112 L70,96 L90,96 L104,112 L80,150 Z", GEM["base"], 5)
    gem += path("M56,112 L104,112 L80,150 Z", GEM["shade"]) + path("M56,112 L70,96 L90,96 L104,112 L80,150 Z", "none", 5)
    leaf = path("M80,88 Q118,116 80,160 Q42,116 80,88 Z", FOREST["light"], 5) + line_path("M80,96 V152", FOREST["deep"], 4)
    snow = ""
    for i in range(3):
        a = math.radians(i * 60)
        snow += line_path(f"M{f(80 + 34 * math.cos(a))},{f(124 + 34 * math.sin(a))} "
                          f"L{f(80 - 34 * math.cos(a))},{f(124 - 34 * math.sin(a))}", "#ffffff", 8)
    snow += circle(80, 124, 8, FROST["light"], 4)
    return dict(crown=crown, sun=sun, gem=gem, leaf=leaf, snow=snow, star=star(80, 124, 34, GOLD, 5))


def make_campaign():
    e = emblems()
    return [
        write("ui/star_empty.svg", star_empty()),
        write("ui/chest_closed.svg", chest(False)),
        write("ui/chest_open.svg", chest(True)),
        write("ui/map.svg", map_icon()),
        write("ui/map_node.svg", map_node()),
        write("ui/map_ring.svg", map_ring()),
        write("ui/map_dot.svg", map_dot()),
        write("ui/badge.svg", badge()),
        write("cosmetics/launcher_ember.svg", launcher(EMBER, GOLD)),
        write("cosmetics/launcher_forest.svg", launcher(FOREST, GOLD, WOOD)),
        write("cosmetics/launcher_royal.svg", launcher(ROYAL, GOLD, STEEL)),
        write("cosmetics/launcher_gold.svg", launcher(GOLD, RED, GOLD)),
        write("cosmetics/launcher_frost.svg", launcher(FROST, STEEL, STEEL)),
        write("cosmetics/banner_star.svg", pennant(BLUE, GOLD, e["star"])),
        write("cosmetics/banner_leaf.svg", pennant(FOREST, GOLD, e["leaf"])),
        write("cosmetics/banner_sun.svg", pennant(EMBER, GOLD, e["sun"])),
        write("cosmetics/banner_snow.svg", pennant(FROST, STEEL, e["snow"])),
        write("cosmetics/banner_crown.svg", pennant(ROYAL, GOLD, e["crown"])),
        write("cosmetics/banner_gem.svg", pennant(NIGHT, GEM, e["gem"])),
    ]
