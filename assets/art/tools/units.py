"""Unit bubbles: body + kind icon + merge-level decorations."""
from common import *

SACK = dict(base="#e6b46c", light="#f8dca6", shade="#b98442", deep="#7d5424")
BURST = dict(base="#ffb42a", light="#ffe98a", shade="#e88418", deep="#a85a0c")
BOLT = dict(base="#fffbe8", light="#ffffff", shade="#ffe27a", deep="#d6a820")

SW = 5  # icon outline width (icon units, before placement scale)


# ------------------------------------------------------------------ icons
# Each icon is drawn around (0,0), roughly within +-62 units, upright.

def icon_money():
    s = SACK
    body = ("M-16,-26 C-42,-12 -56,14 -52,34 C-48,56 -24,62 0,62 "
            "C24,62 48,56 52,34 C56,14 42,-12 16,-26 Z")
    shade = ("M16,-26 C42,-12 56,14 52,34 C48,56 24,62 0,62 C22,56 38,40 36,20 "
             "C34,4 24,-12 10,-22 Z")
    ruffle = ("M-15,-26 C-26,-38 -30,-52 -20,-58 C-12,-52 -6,-58 0,-60 "
              "C6,-58 12,-52 20,-58 C30,-52 26,-38 15,-26 Z")
    dollar = "M13,2 C9,-6 -14,-7 -14,6 C-14,19 14,14 14,30 C14,44 -10,44 -16,34"
    return (path(body, s["base"], SW)
            + path(shade, s["shade"])
            + path(body, "none", SW)
            + path(ruffle, s["base"], SW)
            + path("M-10,-44 C-6,-40 6,-40 10,-44", "none", 3, s["shade"])
            + rrect(-21, -32, 42, 12, 6, LEATHER["base"], SW)
            + '<ellipse cx="-30" cy="8" rx="7" ry="12" fill="#ffffff" opacity="0.55"/>'
            + line_path(dollar, OUT, 8) + line_path("M0,-8 V50", OUT, 7)
            + circle(40, 48, 17, GOLD["base"], SW)
            + circle(40, 48, 9, GOLD["shade"]) + circle(36, 43, 4, GOLD["light"]))


def _blade_hilite(d):
    return line_path(d, "#ffffff", 4, ' opacity="0.85"')


def icon_dagger():
    st, g = STEEL, GOLD
    blade = "M0,-60 C14,-40 18,-18 15,4 L-15,4 C-18,-18 -14,-40 0,-60 Z"
    half = "M0,-60 C14,-40 18,-18 15,4 L0,4 Z"
    body = (path(blade, st["base"], SW) + path(half, st["shade"]) + path(blade, "none", SW)
            + _blade_hilite("M-6,-38 C-9,-26 -9,-12 -8,-4")
            + rrect(-9, 14, 18, 32, 5, LEATHER["base"], SW)
            + line_path("M-8,24 L8,20 M-8,34 L8,30", LEATHER["deep"], 3)
            + rrect(-34, 1, 68, 15, 7.5, g["base"], SW)
            + rrect(-26, 4, 20, 4, 2, g["light"])
            + circle(0, 53, 10, g["base"], SW) + circle(-3, 50, 3.5, g["light"]))
    return f'<g transform="rotate(40)">{body}</g>'


def icon_spear():
    st, w, g = STEEL, WOOD, GOLD
    head = "M0,-88 C20,-66 28,-44 0,-16 C-28,-44 -20,-66 0,-88 Z"
    half = "M0,-88 C20,-66 28,-44 0,-16 Z"
    body = (rrect(-8, -24, 16, 104, 8, w["base"], SW)
            + rrect(-3, -14, 5, 84, 2.5, w["light"], 0, extra=' opacity="0.8"')
            + rrect(-10, 70, 20, 14, 5, IRON["base"], SW)
            + path(head, st["base"], SW) + path(half, st["shade"]) + path(head, "none", SW)
            + line_path("M0,-74 V-28", st["deep"], 4)
            + _blade_hilite("M-9,-64 C-13,-54 -13,-44 -9,-36")
            + rrect(-13, -26, 26, 16, 6, g["base"], SW)
            + line_path("M-8,-18 H8", g["shade"], 3))
    return f'<g transform="rotate(-40)">{body}</g>'


def icon_sword():
    st, g = STEEL, GOLD
    blade = "M0,-70 L20,-50 L20,14 L-20,14 L-20,-50 Z"
    half = "M0,-70 L20,-50 L20,14 L0,14 Z"
    return (path(blade, st["base"], SW) + path(half, st["shade"]) + path(blade, "none", SW)
            + line_path("M0,-52 V6", st["deep"], 4)
            + _blade_hilite("M-11,-48 V4")
            + rrect(-9, 26, 18, 28, 5, LEATHER["base"], SW)
            + line_path("M-8,36 L8,32 M-8,46 L8,42", LEATHER["deep"], 3)
            + path("M-44,14 C-50,14 -54,18 -54,23 C-54,29 -50,32 -44,30 L44,30 "
                   "C50,32 54,29 54,23 C54,18 50,14 44,14 Z", g["base"], SW)
            + rrect(-40, 17, 36, 4, 2, g["light"])
            + circle(0, 22, 7, GEM["base"], 4)
            + circle(0, 62, 11, g["base"], SW) + circle(-3, 58, 4, g["light"]))


def icon_ranger():
    w = WOOD
    limb = "M-56,20 C-52,-24 -26,-40 0,-40 C26,-40 52,-24 56,20"
    feather_l = "M-2,34 L-16,44 L-16,60 L-2,50 Z"
    feather_r = "M2,34 L16,44 L16,60 L2,50 Z"
    return (line_path("M-54,18 L0,46 L54,18", OUT, 7)
            + line_path("M-54,18 L0,46 L54,18", CREAM["base"], 3)
            + line_path(limb, OUT, 24) + line_path(limb, w["base"], 13)
            + line_path("M-44,-8 C-36,-26 -22,-33 -8,-35", w["light"], 4)
            + circle(-56, 20, 8, w["shade"], SW) + circle(56, 20, 8, w["shade"], SW)
            + line_path("M0,50 V-52", OUT, 11) + line_path("M0,50 V-52", w["light"], 5)
            + rrect(-11, -50, 22, 20, 6, LEATHER["base"], SW)
            + path("M0,-76 L14,-52 L-14,-52 Z", STEEL["base"], SW)
            + path("M0,-76 L14,-52 L0,-52 Z", STEEL["shade"])
            + path("M0,-76 L14,-52 L-14,-52 Z", "none", SW)
            + path(feather_l, CREAM["base"], 4) + path(feather_r, CREAM["shade"], 4))


def icon_shield():
    st, c, g = STEEL, CREAM, GOLD
    outer = "M-48,-54 H48 V-8 C48,30 24,54 0,66 C-24,54 -48,30 -48,-8 Z"
    inner = "M-36,-42 H36 V-8 C36,22 18,40 0,50 C-18,40 -36,22 -36,-8 Z"
    right = "M0,-42 H36 V-8 C36,22 18,40 0,50 Z"
    chevron = "M-36,12 L0,-18 L36,12 L36,32 L0,2 L-36,32 Z"
    return (path(outer, st["base"], SW)
            + path("M0,-54 H48 V-8 C48,30 24,54 0,66 Z", st["shade"])
            + path(outer, "none", SW)
            + path(inner, c["base"], 4) + path(right, c["shade"]) + path(inner, "none", 4)
            + '<clipPath id="shf"><path d="' + inner + '"/></clipPath>'
            + '<g clip-path="url(#shf)">' + path(chevron, g["base"], 4) + "</g>"
            + path(inner, "none", 4)
            + circle(0, -26, 8, GEM["base"], 4)
            + path("M-42,-48 H-8 L-42,-20 Z", "#ffffff", 0, extra=' opacity="0.55"'))


def icon_ultra():
    b = BURST
    burst = pts(star_points(0, 0, 64, 38, 8, -90))
    inner = pts(star_points(-3, -4, 40, 26, 8, -90))
    bolt = "M6,-58 L30,-58 L12,-14 L32,-14 L-16,60 L-4,8 L-26,8 Z"
    bolt_shade = "M30,-58 L12,-14 L32,-14 L-16,60 L-4,8 L6,8 L22,-22 L2,-22 Z"
    return (f'<polygon points="{burst}" fill="{b["base"]}" stroke="{OUT}" '
            f'stroke-width="{SW}" stroke-linejoin="round"/>'
            + f'<polygon points="{inner}" fill="{b["light"]}"/>'
            + path(bolt, BOLT["base"], SW) + path(bolt_shade, BOLT["shade"])
            + path(bolt, "none", SW))


ICONS = {
    "money": (icon_money, 0.95, 0),
    "dagger": (icon_dagger, 1.15, 2),
    "spear": (icon_spear, 0.98, 6),
    "sword": (icon_sword, 0.92, 0),
    "ranger": (icon_ranger, 0.95, 6),
    "shield": (icon_shield, 0.95, 0),
    "ultra": (icon_ultra, 0.95, 0),
}
KINDS = list(ICONS)

# ------------------------------------------------------------------- body

R = 92  # body radius (outline centred on it -> ~190 px outer diameter)


def horns(pal):
    out = ""
    for sgn in (-1, 1):
        # devil-horn nubs sitting in the gaps of the hex grid (about 32 deg above horizontal)
        bx1, by1 = 100 + sgn * 66, 40
        bx2, by2 = 100 + sgn * 86, 66
        tx, ty = 100 + sgn * 100, 26
        d = (f"M{f(bx1)},{f(by1)} C{f(100 + sgn * 82)},{f(30)} {f(100 + sgn * 94)},{f(26)} "
             f"{f(tx)},{f(ty)} C{f(100 + sgn * 100)},{f(42)} {f(100 + sgn * 96)},{f(56)} "
             f"{f(bx2)},{f(by2)} Z")
        out += path(d, pal["base"], 6) + path(
            f"M{f(100 + sgn * 92)},{f(34)} C{f(100 + sgn * 94)},{f(42)} {f(100 + sgn * 92)},{f(50)} "
            f"{f(100 + sgn * 88)},{f(56)}", "none", 4, pal["shade"])
    return out


def body(pal, level, icon_svg_fn, kind, horned):
    ic_fn, ic_scale, ic_dy = ICONS[kind]
    defs = f'<clipPath id="bc"><circle cx="100" cy="100" r="{R - 2}"/></clipPath>'
    s = ""
    if horned:
        s += horns(BONE)
    s += circle(100, 100, R, pal["base"])
    s += ('<g clip-path="url(#bc)">'
          + circle(100, 100, R, pal["shade"])
          + circle(90, 88, R - 6, pal["base"])
          + "</g>")
    s += circle(100, 104, 66, pal["deep"], extra=' opacity="0.22"')
    s += ('<ellipse cx="64" cy="50" rx="30" ry="15" transform="rotate(-35 64 50)" '
          'fill="#ffffff" opacity="0.55"/>')
    s += circle(38, 84, 6, "#ffffff", extra=' opacity="0.45"')
    if level == 2:
        s += circle(100, 100, 80, "none", 13)
        s += circle(100, 100, 80, "none", 6, STEEL["base"])
        s += ('<path d="M34,62 A80,80 0 0 1 100,20" fill="none" stroke="#ffffff" '
              'stroke-width="3" stroke-linecap="round"/>')
    if level == 3:
        s += circle(100, 100, 85, "none", 15, GOLD["base"])
        s += circle(100, 100, 77.5, "none", 4)
        s += ('<path d="M30,64 A84,84 0 0 1 96,16" fill="none" stroke="' + GOLD["light"]
              + '" stroke-width="5" stroke-linecap="round"/>')
        s += ('<path d="M168,140 A84,84 0 0 1 120,182" fill="none" stroke="' + GOLD["shade"]
              + '" stroke-width="5" stroke-linecap="round"/>')
    s += circle(100, 100, R, "none", 6)
    # icon
    scale = ic_scale * (1.12 if level == 3 else 1.0)
    cy = 102 + ic_dy + (12 if level == 3 else 0)
    s += f'<g transform="translate(100 {f(cy)}) scale({f(scale)})">{ic_fn()}</g>'
    if level == 2:
        s += star(100, 174, 21, GOLD, 5)
    if level == 3:
        s += crown()
        s += star(40, 166, 20, GOLD, 5, rot=-100)
        s += star(160, 166, 20, GOLD, 5, rot=-80)
    return svg(200, 200, s, defs)


def crown():
    g = GOLD
    d = "M70,36 L64,8 L83,20 L100,1 L117,20 L136,8 L130,36 Z"
    return (path(d, g["base"], 5)
            + path("M100,1 L117,20 L136,8 L130,36 L100,36 Z", g["shade"], 0, extra=' opacity="0.55"')
            + path(d, "none", 5)
            + rrect(67, 30, 66, 12, 5, g["shade"], 5)
            + circle(64, 8, 5, GEM["base"], 3.5) + circle(136, 8, 5, GEM["base"], 3.5)
            + circle(100, 4, 5.5, GEM["base"], 3.5) + circle(100, 36, 4, GEM["light"], 3))


def make_units():
    files = []
    for kind in KINDS:
        for side, pal in SIDES.items():
            for lvl in (1, 2, 3):
                files.append(write(f"units/{kind}_{side}_{lvl}.svg",
                                   body(pal, lvl, None, kind, side == "enemy")))
        grey = body(GREYP, 1, None, kind, False)
        files.append(write(f"units/{kind}_grey.svg", desaturate(grey, 0.05)))

    files.append(write("units/flash.svg", svg(200, 200,
        '<circle cx="100" cy="100" r="98" fill="url(#fl)"/>',
        radial_soft("fl", "#ffffff", ((0, 1), (0.62, 0.95), (1, 0))))))
    ring_defs = radial_soft("rg", "#fff3a0", ((0, 0), (0.7, 0), (0.86, 0.9), (0.93, 0.95), (1, 0)))
    files.append(write("units/highlight_ring.svg", svg(200, 200,
        '<circle cx="100" cy="100" r="100" fill="url(#rg)"/>'
        + circle(100, 100, 90, "none", 11, "#ffffff", ' opacity="0.95"')
        + circle(100, 100, 90, "none", 5, "#ffe96a"), ring_defs)))
    files.append(write("units/shadow.svg", svg(200, 120,
        '<ellipse cx="100" cy="60" rx="98" ry="58" fill="url(#sh)"/>',
        radial_soft("sh", "#000000", ((0, 0.5), (0.55, 0.35), (1, 0))))))
    return files
