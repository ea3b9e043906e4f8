"""Marks of the enemy behaviours (bomber, healer, armour) and the boss's pieces.

Each mark has its own silhouette, so a bomber, a healer and an armoured enemy are told apart
without hue: a round bomb with a fuse, a cross badge, a riveted plate over the lower half.
"""
import random
from common import *


def bomb():
    s = f'<ellipse cx="52" cy="88" rx="30" ry="7" fill="#000000" opacity="0.25"/>'
    s += circle(50, 58, 32, "#3a3450", 6)
    s += circle(40, 48, 10, "#8a84a8", extra=' opacity="0.7"')
    s += rrect(40, 18, 22, 14, 4, "#6f6a86", 5)
    s += line_path("M56,18 Q66,4 80,10", WOOD["light"], 5)
    return svg(100, 100, s)


def spark():
    return svg(40, 40, star(20, 20, 17, GOLD, 3, inner=0.4, n=6))


def heal_badge():
    s = circle(50, 50, 40, GREEN["base"], 6)
    s += circle(38, 36, 12, GREEN["light"], extra=' opacity="0.6"')
    s += path("M40,22 H60 V40 H78 V60 H60 V78 H40 V60 H22 V40 H40 Z", "#ffffff", 5)
    return svg(100, 100, s)


def heal_ring():
    s = circle(100, 100, 88, "none", 10, "#ffffff")
    s += circle(100, 100, 76, "none", 4, "#ffffff", extra=' opacity="0.5"')
    return svg(200, 200, s)


def plate(stage):
    shell = "M14,20 Q90,2 166,20 L160,62 Q90,100 20,62 Z"
    s = path(shell, IRON["base"], 6)
    s += path("M24,28 Q90,14 156,28 L154,40 Q90,26 26,40 Z", IRON["light"], extra=' opacity="0.7"')
    s += path("M30,58 Q90,88 150,58 L152,66 Q90,96 28,66 Z", IRON["shade"], extra=' opacity="0.8"')
    for x in (34, 70, 110, 146):
        s += circle(x, 44 if x in (70, 110) else 38, 6, IRON["deep"], 3)
    if stage >= 1:
        s += line_path("M96,16 L88,38 L100,52 L92,74", OUT, 5)
    if stage >= 2:
        s += line_path("M40,30 L58,48 L50,62 M140,26 L124,46 L132,64", OUT, 5)
        s += path("M92,74 L100,52 L112,60 L108,84 Z", "#3b2f52")
    s += path(shell, "none", 6)
    return svg(180, 100, s)


def plate_shard():
    return svg(60, 60, path("M8,14 L44,6 L54,30 L30,54 L10,40 Z", IRON["base"], 5)
               + path("M14,18 L40,12 L44,22 L18,28 Z", IRON["light"], extra=' opacity="0.7"'))


def boss_crest(stage):
    """The boss's face over the middle of its wall: a horned iron helm with burning eyes."""
    rnd = random.Random(7)
    s = ""
    # horns
    for side in (-1, 1):
        hx = 260 + side * 150
        s += path(f"M{260 + side * 95},120 C{hx + side * 40},90 {hx + side * 70},30 {hx + side * 40},-0 "
                  f"C{hx + side * 10},40 {260 + side * 120},60 {260 + side * 70},90 Z", BONE["base"], 7)
        s += path(f"M{hx + side * 40},0 C{hx + side * 30},30 {hx + side * 10},50 {260 + side * 110},70",
                  "none", 4, extra=' opacity="0.5"')
    helm = "M120,120 Q260,20 400,120 L380,250 Q260,300 140,250 Z"
    s += path(helm, "#5a5266", 8)
    s += path("M140,128 Q260,44 380,128 L376,150 Q260,80 144,150 Z", "#8a82a0", extra=' opacity="0.8"')
    # visor slit and eyes
    s += path("M160,160 Q260,140 360,160 L350,196 Q260,186 170,196 Z", "#1a1020", 6)
    glow = "#ff5a2a" if stage < 2 else "#a04a3a"
    for ex in (215, 305):
        s += f'<ellipse cx="{ex}" cy="176" rx="26" ry="11" fill="{glow}"/>'
        s += f'<ellipse cx="{ex - 6}" cy="173" rx="9" ry="4" fill="#ffe27a"/>'
    # nose guard and rivets
    s += path("M248,196 L272,196 L266,262 L254,262 Z", "#6d6578", 5)
    for x, y in ((150, 140), (370, 140), (160, 232), (360, 232)):
        s += circle(x, y, 8, GOLD["base"], 4)
    if stage >= 1:
        s += line_path("M190,100 L210,130 L196,150", OUT, 6)
    if stage >= 2:
        s += line_path("M330,96 L310,130 L330,150 M170,220 L200,240", OUT, 6)
        for _ in range(4):
            x, y = rnd.uniform(150, 370), rnd.uniform(110, 250)
            s += circle(x, y, rnd.uniform(6, 12), "#1a1020", extra=' opacity="0.6"')
    return svg(520, 300, s)


def stone():
    s = (f'<polygon points="{pts([(14, 40), (24, 14), (52, 8), (72, 26), (70, 56), (44, 72), (18, 62)])}" '
         f'fill="#8b7fa0" stroke="{OUT}" stroke-width="6" stroke-linejoin="round"/>')
    s += circle(36, 28, 9, "#ddd6e8", extra=' opacity="0.8"')
    return svg(80, 80, s)


def make_enemies():
    files = [write("enemies/bomb.svg", bomb()), write("enemies/spark.svg", spark()),
             write("enemies/heal_badge.svg", heal_badge()), write("enemies/heal_ring.svg", heal_ring()),
             write("enemies/plate_shard.svg", plate_shard()), write("enemies/stone.svg", stone())]
    files += [write(f"enemies/plate_{k}.svg", plate(k)) for k in range(3)]
    files += [write(f"enemies/boss_crest_{k}.svg", boss_crest(k)) for k in range(3)]
    return files
