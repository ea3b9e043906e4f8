"""UI sprites in canvas pixels (canvas is 1080x1920)."""
from common import *

PURPLE = dict(base="#5a4a86", light="#8a7bb8", shade="#45386a", deep="#2f2650")
DARKRED = dict(base="#8e3a4e", light="#b86a7c", shade="#6e2a3c", deep="#4a1a28")
TAG = dict(base="#ffb347", light="#ffe0a8", shade="#e08a22", deep="#a85e10")


def chunky(cid, x, y, w, h, r, pal, lip=14, sw=7, hl=0.4, shade_at=0.62):
    """Rounded 3D button/plate: face + darker lip + one highlight + thick outline."""
    fh = h - lip
    defs = f'<clipPath id="{cid}"><rect x="{f(x)}" y="{f(y)}" width="{f(w)}" height="{f(fh)}" rx="{f(r)}"/></clipPath>'
    s = rrect(x, y, w, h, r, pal["deep"])
    s += rrect(x, y, w, fh, r, pal["base"])
    s += (f'<g clip-path="url(#{cid})">' + rrect(x - 2, y + fh * shade_at, w + 4, fh, 0, pal["shade"])
          + "</g>")
    s += rrect(x + r * 0.55, y + 9, w - r * 1.1, max(10, fh * 0.22), max(5, fh * 0.11), "#ffffff",
               extra=f' opacity="{hl}"')
    s += rrect(x, y, w, h, r, "none", sw)
    return defs, s


def button(pal, hl=0.4):
    d, s = chunky("bf", 6, 6, 408, 138, 48, pal, lip=16, hl=hl)
    return svg(420, 150, s, d)


def round_button(icon, pal=BLUE):
    s = circle(55, 59, 51, OUT) + circle(55, 53, 51, OUT)
    s += circle(55, 59, 45, pal["deep"]) + circle(55, 53, 45, pal["base"])
    s += ('<path d="M14,58 A41,41 0 0 0 96,58 A41,34 0 0 1 14,58 Z" fill="' + pal["shade"] + '"/>')
    s += '<ellipse cx="40" cy="26" rx="20" ry="9" transform="rotate(-25 40 26)" fill="#ffffff" opacity="0.5"/>'
    s += icon
    return svg(110, 110, s)


def pause_icon():
    return rrect(34, 30, 15, 44, 6, "#ffffff", 5) + rrect(61, 30, 15, 44, 6, "#ffffff", 5)


def home_icon():
    return (path("M55,24 L86,52 L77,52 L77,80 L33,80 L33,52 L24,52 Z", "#ffffff", 5)
            + rrect(48, 58, 14, 22, 4, BLUE["shade"], 4)
            + rrect(70, 28, 8, 14, 2, "#ffffff", 4))


def restart_icon():
    arc = "M76,54 A21,21 0 1 1 67,36"
    return (line_path(arc, OUT, 17) + line_path(arc, "#ffffff", 8)
            + path("M60,22 L80,32 L62,48 Z", "#ffffff", 5))


def coin():
    g = GOLD
    s = circle(48, 50, 42, g["deep"], 6)
    s += circle(48, 46, 42, g["base"], 6)
    s += circle(48, 46, 29, g["shade"], 4, g["deep"])
    s += star(48, 47, 19, dict(base=g["light"], light="#ffffff"), 4)
    s += ('<path d="M18,36 A32,32 0 0 1 40,14" fill="none" stroke="#ffffff" stroke-width="6" '
          'stroke-linecap="round" opacity="0.7"/>')
    return svg(96, 96, s)


def gem():
    c = GEM
    outer = [(28, 14), (68, 14), (90, 38), (48, 88), (6, 38)]
    s = f'<polygon points="{pts(outer)}" fill="{c["base"]}"/>'
    s += f'<polygon points="{pts([(6, 38), (90, 38), (48, 88)])}" fill="{c["shade"]}"/>'
    s += f'<polygon points="{pts([(30, 38), (66, 38), (48, 88)])}" fill="{c["base"]}"/>'
    s += f'<polygon points="{pts([(28, 14), (40, 38), (6, 38)])}" fill="{c["light"]}"/>'
    s += f'<polygon points="{pts([(48, 14), (30, 38), (66, 38)])}" fill="{c["light"]}" opacity="0.6"/>'
    s += f'<polygon points="{pts([(68, 14), (90, 38), (56, 38)])}" fill="{c["deep"]}" opacity="0.35"/>'
    s += line_path("M6,38 H90 M28,14 L40,38 L48,14 L56,38 L68,14 M40,38 L48,88 L56,38", OUT, 3.5)
    s += f'<polygon points="{pts(outer)}" fill="none" stroke="{OUT}" stroke-width="6" stroke-linejoin="round"/>'
    s += star(24, 28, 7, dict(base="#ffffff", light="#ffffff"), 0, inner=0.3, n=4)
    return svg(96, 96, s)


def lock(cx=48, cy=48, k=1.0, body=GOLD):
    """Padlock centred at (cx,cy), 96 px tall at k=1."""
    def T(x, y):
        return cx + (x - 48) * k, cy + (y - 48) * k
    x0, y0 = T(30, 46)
    sh = f"M{f(T(30, 0)[0])},{f(y0)} V{f(T(0, 32)[1])} A{f(18 * k)},{f(18 * k)} 0 0 1 {f(T(66, 0)[0])},{f(T(0, 32)[1])} V{f(y0)}"
    s = line_path(sh, OUT, 17 * k) + line_path(sh, STEEL["shade"], 8 * k)
    s += line_path(f"M{f(T(36, 0)[0])},{f(T(0, 40)[1])} V{f(T(0, 32)[1])}", "#ffffff", 3 * k, ' opacity="0.8"')
    bx, by = T(14, 42)
    s += rrect(bx, by, 68 * k, 48 * k, 12 * k, body["base"], 6 * k)
    s += rrect(bx + 4 * k, by + 30 * k, 60 * k, 12 * k, 6 * k, body["shade"])
    s += rrect(bx, by, 68 * k, 48 * k, 12 * k, "none", 6 * k)
    s += rrect(bx + 10 * k, by + 8 * k, 24 * k, 6 * k, 3 * k, body["light"])
    kx, ky = T(48, 62)
    s += circle(kx, ky, 7 * k, OUT) + rrect(kx - 3.5 * k, ky, 7 * k, 14 * k, 3 * k, OUT)
    return s


def slot_frame(locked):
    cr = CREAM if not locked else dict(base="#d8d2cc", light="#f0ece8", shade="#b3aba3", deep="#857c74")
    d, s = chunky("sf", 6, 6, 188, 228, 32, cr, lip=14, sw=6, hl=0.5)
    well = "#e9d3a4" if not locked else "#8a8296"
    s += circle(100, 94, 74, cr["shade"], 5)
    s += circle(100, 96, 66, well)
    s += ('<path d="M40,80 A62,62 0 0 1 160,80 A66,58 0 0 0 40,80 Z" fill="#000000" opacity="0.12"/>')
    s += rrect(24, 176, 152, 40, 20, PURPLE["deep"] if not locked else "#4a4452", 5)
    s += rrect(36, 181, 128, 8, 4, "#ffffff", extra=' opacity="0.18"')
    if locked:
        s += lock(100, 96, 0.95, dict(base="#c9c2d4", light="#f2eef8", shade="#9a92a8"))
    return svg(200, 240, s, d)


def panel(w, h):
    d, s = chunky("pn", 8, 8, w - 16, h - 16, 64, CREAM, lip=22, sw=8, hl=0.0, shade_at=1 - 40 / (h - 38))
    s += rrect(34, 34, w - 68, h - 90, 44, "none", 4, CREAM["deep"], ' opacity="0.55"')
    s += rrect(90, 18, w - 180, 10, 5, "#ffffff", extra=' opacity="0.8"')
    for (x, y) in ((40, 40), (w - 40, 40)):
        s += circle(x, y, 7, CREAM["deep"], 3)
    return svg(w, h, s, d)


def counter():
    s = rrect(6, 14, 288, 72, 36, PURPLE["deep"], 6, extra=' fill-opacity="0.85"')
    s += rrect(30, 22, 236, 10, 5, "#ffffff", extra=' opacity="0.16"')
    s += circle(50, 50, 30, "#000000", extra=' opacity="0.25"')
    s += rrect(6, 14, 288, 72, 36, "none", 6)
    return svg(300, 100, s)


def play_icon():
    return svg(96, 96, path("M30,16 L80,48 L30,80 Z", "#ffffff", 9)
               + path("M36,52 L70,48 L36,70 Z", "#e6eefb"))


def arrow_up():
    g = GREEN
    a = "M48,6 L88,48 L65,48 L65,88 L31,88 L31,48 L8,48 Z"
    s = path(a, g["base"], 6)
    s += path("M48,6 L88,48 L65,48 L65,88 L48,88 Z", g["shade"])
    s += path(a, "none", 6)
    s += line_path("M22,44 L46,18 M40,54 V80", "#ffffff", 5, ' opacity="0.7"')
    return svg(96, 96, s)


def merge_icon():
    s = ""
    for (x, y) in ((26, 66), (70, 66), (48, 30)):
        s += circle(x, y, 21, BLUE["base"], 5)
        s += circle(x - 7, y - 7, 6, "#ffffff", extra=' opacity="0.6"')
    s += circle(48, 54, 16, GOLD["base"], 5)
    s += star(48, 55, 10, dict(base="#ffffff", light="#ffffff"), 0, inner=0.4)
    return svg(96, 96, s)


def tag(rot, tx, ty):
    t = TAG
    d = "M-30,-20 L14,-20 L34,0 L14,20 L-30,20 Q-36,20 -36,14 L-36,-14 Q-36,-20 -30,-20 Z"
    return (f'<g transform="translate({tx} {ty}) rotate({rot})">'
            + path(d, t["base"], 6) + rrect(-30, 6, 44, 10, 4, t["shade"])
            + path(d, "none", 6) + circle(16, 0, 5, "#ffffff", 3.5)
            + rrect(-26, -14, 26, 6, 3, t["light"]) + "</g>")


def inflation_icon():
    s = tag(-35, 40, 50)
    a = "M72,40 L92,62 L80,62 L80,88 L64,88 L64,62 L52,62 Z"
    s += path(a, RED["base"], 5) + line_path("M60,60 L70,48", "#ffffff", 4, ' opacity="0.7"')
    return svg(96, 96, s)


def recovery_icon():
    s = tag(-35, 38, 44)
    s += circle(68, 66, 24, "#ffffff", 5)
    s += circle(68, 66, 17, "none", 3, BLUE["base"])
    s += line_path("M68,66 V54 M68,66 L77,71", OUT, 4.5)
    s += path("M12,66 L30,66 L30,78 L38,78 L21,94 L4,78 L12,78 Z", GREEN["base"], 4)
    return svg(96, 96, s)


def banner(band, tail, fold, stars):
    s = ""
    for sg in (-1, 1):
        def X(x):
            return 450 + sg * (x - 450)
        tp = [(X(20), 112), (X(200), 112), (X(200), 232), (X(20), 232), (X(72), 172)]
        s += f'<polygon points="{pts(tp)}" fill="{tail["base"]}" stroke="{OUT}" stroke-width="7" stroke-linejoin="round"/>'
        s += f'<polygon points="{pts([(X(30), 210), (X(200), 210), (X(200), 232), (X(20), 232)])}" fill="{tail["shade"]}"/>'
        s += f'<polygon points="{pts(tp)}" fill="none" stroke="{OUT}" stroke-width="7" stroke-linejoin="round"/>'
        fp = [(X(140), 200), (X(200), 232), (X(200), 196)]
        s += f'<polygon points="{pts(fp)}" fill="{fold}" stroke="{OUT}" stroke-width="6" stroke-linejoin="round"/>'
    bandp = "M140,64 Q450,14 760,64 L760,202 Q450,152 140,202 Z"
    s += path(bandp, band["base"], 0)
    s += path("M140,170 Q450,120 760,170 L760,202 Q450,152 140,202 Z", band["shade"])
    s += line_path("M164,80 Q450,34 736,80", band["light"], 8, ' opacity="0.9"')
    s += line_path("M152,184 Q450,134 748,184", band["deep"], 4, ' opacity="0.5"')
    s += path(bandp, "none", 8)
    if stars:
        s += star(196, 128, 30, GOLD, 6) + star(704, 128, 30, GOLD, 6)
    return svg(900, 260, s)


def launcher(body=BLUE, trim=GOLD, barrel=IRON):
    """The launcher; the campaign's skins pass their own colours."""
    s = ""
    # wheels
    for x in (50, 210):
        s += circle(x, 150, 42, WOOD["base"], 6)
        for a in range(0, 180, 45):
            r = math.radians(a)
            s += line_path(f"M{f(x + 34 * math.cos(r))},{f(150 + 34 * math.sin(r))} "
                           f"L{f(x - 34 * math.cos(r))},{f(150 - 34 * math.sin(r))}", WOOD["deep"], 5)
        s += circle(x, 150, 42, "none", 9, WOOD["shade"])
        s += circle(x, 150, 46, "none", 6) + circle(x, 150, 37, "none", 4)
        s += circle(x, 150, 11, barrel["base"], 5)
    # base
    base = "M62,196 L82,104 Q86,92 100,92 L160,92 Q174,92 178,104 L198,196 Z"
    s += path(base, body["base"], 0)
    s += path("M130,92 L160,92 Q174,92 178,104 L198,196 L130,196 Z", body["shade"])
    s += path(base, "none", 6)
    s += rrect(72, 150, 116, 16, 8, trim["base"], 5)
    for x in (92, 130, 168):
        s += circle(x, 158, 3.5, trim["deep"])
    # barrel, seen from the front pointing up
    s += rrect(84, 44, 92, 74, 20, barrel["base"], 6)
    s += rrect(132, 48, 40, 66, 16, barrel["shade"])
    s += rrect(84, 44, 92, 74, 20, "none", 6)
    s += rrect(80, 84, 100, 16, 8, trim["base"], 5)
    s += line_path("M98,62 V104", "#ffffff", 5, ' opacity="0.6"')
    s += '<ellipse cx="130" cy="42" rx="56" ry="22" fill="' + barrel["light"] + f'" stroke="{OUT}" stroke-width="6"/>'
    s += '<ellipse cx="130" cy="44" rx="38" ry="13" fill="' + OUT + '"/>'
    s += '<ellipse cx="130" cy="47" rx="30" ry="8" fill="#1a1428"/>'
    return svg(260, 200, s)


def tab(pal, icon):
    t = "M6,112 L6,42 Q6,8 40,8 L220,8 Q254,8 254,42 L254,112 Z"
    s = path(t, pal["base"])
    s += rrect(6, 84, 248, 28, 0, pal["shade"])
    s += rrect(34, 16, 192, 12, 6, "#ffffff", extra=' opacity="0.4"')
    s += path(t, "none", 7)
    s += icon
    return svg(260, 120, s)


def store_icon(cx=64, cy=60):
    """A little market stall: striped awning over a counter."""
    s = rrect(cx - 30, cy - 8, 60, 42, 6, CREAM["base"], 6)
    s += rrect(cx - 18, cy + 6, 36, 28, 4, WOOD["base"], 5)
    s += rrect(cx - 30, cy + 26, 60, 8, 3, CREAM["shade"])
    s += rrect(cx - 30, cy - 8, 60, 42, 6, "none", 6)
    top, bot = cy - 36, cy - 12
    stripes = ""
    for i in range(4):
        x0 = cx - 38 + i * 19
        col = RED["base"] if i % 2 == 0 else "#ffffff"
        stripes += (f'<path d="M{x0},{top} H{x0 + 19} V{bot} A9.5,9.5 0 0 1 {x0},{bot} Z" fill="{col}"/>')
    outline = f"M{cx - 38},{top} H{cx + 38} V{bot}"
    for i in range(4):
        x0 = cx + 38 - i * 19
        outline += f" A9.5,9.5 0 0 1 {x0 - 19},{bot}"
    outline += " Z"
    s += stripes + path(outline, "none", 6)
    s += rrect(cx - 42, top - 8, 84, 12, 6, RED["shade"], 5)
    return s


def upgrade_tab_icon(cx=64, cy=60):
    a = (f"M{cx},{cy - 36} L{cx + 34},{cy} L{cx + 15},{cy} L{cx + 15},{cy + 34} "
         f"L{cx - 15},{cy + 34} L{cx - 15},{cy} L{cx - 34},{cy} Z")
    return path(a, GREEN["base"], 6) + line_path(f"M{cx - 20},{cy - 4} L{cx},{cy - 24}", "#ffffff", 5, ' opacity="0.7"')


def finger():
    w = dict(base="#ffffff", shade="#d9def0", deep="#aab2cc")
    # hand drawn pointing straight up with the fingertip at (0,0), then tilted to the upper left
    hand = ""
    hand += path("M-8,112 C-40,98 -68,108 -64,130 C-60,150 -34,160 -8,162 Z", w["base"], 6)  # thumb
    hand += line_path("M-44,118 C-52,122 -54,132 -50,140", w["deep"], 4)
    palm = "M-26,86 C-34,104 -34,150 -20,180 L60,180 C76,150 78,116 66,92 Z"
    hand += path(palm, w["base"], 6)
    for (x, y) in ((48, 96), (54, 124), (50, 152)):
        hand += f'<ellipse cx="{x}" cy="{y}" rx="26" ry="16" fill="{w["base"]}" stroke="{OUT}" stroke-width="6"/>'
    finger_d = "M-22,100 L-22,20 C-22,-6 22,-6 22,20 L22,100 Z"
    hand += path(finger_d, w["base"], 6)
    hand += path("M8,24 C8,10 16,6 22,20 L22,100 L8,100 Z", w["shade"])
    hand += path(finger_d, "none", 6)
    hand += line_path("M-12,60 H8 M-12,80 H6", w["deep"], 4)
    hand += '<ellipse cx="-8" cy="16" rx="6" ry="10" fill="#ffffff" opacity="0.9"/>'
    hand += rrect(-34, 176, 108, 36, 14, BLUE["base"], 6)
    hand += rrect(-28, 182, 96, 8, 4, BLUE["light"], extra=' opacity="0.8"')
    g = f'<g transform="translate(44 18) rotate(-24)">{hand}</g>'
    return svg(200, 260, g)


def gear_icon():
    """A cog: eight teeth round a ring with a hole."""
    import math
    pts_ = []
    for i in range(16):
        a0 = math.radians(i * 22.5 - 90)
        r = 33 if i % 2 == 0 else 25
        for da in (-7.5, 7.5):
            a = a0 + math.radians(da)
            pts_.append((55 + r * math.cos(a), 54 + r * math.sin(a)))
    d = "M" + " L".join(f"{f(x)},{f(y)}" for x, y in pts_) + " Z"
    return path(d, "#ffffff", 5) + circle(55, 54, 10, BLUE["base"], 5)


def speaker_icon():
    """A loudspeaker with two sound waves (the Sound row of the settings panel)."""
    s = path("M14,40 L30,40 L50,22 L50,86 L30,68 L14,68 Z", "#ffffff", 5)
    s += line_path("M62,40 A16,16 0 0 1 62,68", OUT, 13) + line_path("M62,40 A16,16 0 0 1 62,68", "#ffffff", 6)
    s += line_path("M72,28 A30,30 0 0 1 72,80", OUT, 13) + line_path("M72,28 A30,30 0 0 1 72,80", "#ffffff", 6)
    return svg(100, 108, s)


def note_icon():
    """Two beamed eighth notes (the Music row)."""
    s = path("M36,24 L82,14 L82,30 L36,40 Z", OUT, 0)
    s += rrect(32, 24, 9, 56, 4, OUT) + rrect(78, 14, 9, 56, 4, OUT)
    s += '<ellipse cx="28" cy="80" rx="15" ry="11" transform="rotate(-20 28 80)" fill="#ffffff" stroke="#2b2140" stroke-width="5"/>'
    s += '<ellipse cx="74" cy="70" rx="15" ry="11" transform="rotate(-20 74 70)" fill="#ffffff" stroke="#2b2140" stroke-width="5"/>'
    s += path("M39,27 L80,18 L80,25 L39,34 Z", "#ffffff", 0)
    return svg(100, 100, s)


def slider_track(pal):
    """The groove of a volume slider; the same shape in the fill colour shows the value."""
    s = rrect(6, 10, 508, 40, 20, pal["deep"]) + rrect(6, 6, 508, 40, 20, pal["base"])
    s += rrect(24, 12, 472, 8, 4, "#ffffff", extra=' opacity="0.35"')
    s += rrect(6, 6, 508, 44, 20, "none", 6)
    return svg(520, 56, s)


def slider_knob():
    s = circle(40, 44, 32, OUT) + circle(40, 40, 32, GOLD["deep"]) + circle(40, 38, 27, GOLD["base"])
    s += '<ellipse cx="31" cy="27" rx="11" ry="6" transform="rotate(-25 31 27)" fill="#ffffff" opacity="0.55"/>'
    s += circle(40, 40, 32, "none", 6)
    return svg(80, 84, s)


def make_ui():
    files = [
        write("ui/coin.svg", coin()),
        write("ui/gem.svg", gem()),
        write("ui/finger.svg", finger()),
        write("ui/panel.svg", panel(900, 1100)),
        write("ui/panel_small.svg", panel(900, 500)),
        write("ui/button_green.svg", button(GREEN)),
        write("ui/button_blue.svg", button(BLUE)),
        write("ui/button_red.svg", button(RED)),
        write("ui/button_grey.svg", button(dict(base="#b4b2bc", light="#dcdae2", shade="#9a98a4", deep="#73707e"), 0.2)),
        write("ui/counter.svg", counter()),
        write("ui/slot_frame.svg", slot_frame(False)),
        write("ui/slot_frame_locked.svg", slot_frame(True)),
        write("ui/lock.svg", svg(96, 96, lock())),
        write("ui/star.svg", svg(96, 96, star(48, 51, 44, GOLD, 6))),
        write("ui/pause.svg", round_button(pause_icon())),
        write("ui/home.svg", round_button(home_icon())),
        write("ui/restart.svg", round_button(restart_icon())),
        write("ui/play_icon.svg", play_icon()),
        write("ui/arrow_up.svg", arrow_up()),
        write("ui/merge_icon.svg", merge_icon()),
        write("ui/inflation_icon.svg", inflation_icon()),
        write("ui/recovery_icon.svg", recovery_icon()),
        write("ui/victory_banner.svg", banner(GOLD, BLUE, BLUE["deep"], True)),
        write("ui/defeat_banner.svg", banner(PURPLE, DARKRED, DARKRED["deep"], False)),
        write("ui/launcher.svg", launcher()),
        write("ui/tab_store.svg", tab(BLUE, store_icon(64, 66))),
        write("ui/tab_upgrade.svg", tab(BLUE, upgrade_tab_icon())),
        write("ui/settings.svg", round_button(gear_icon())),
        write("ui/sound_icon.svg", speaker_icon()),
        write("ui/music_icon.svg", note_icon()),
        write("ui/slider_track.svg", slider_track(dict(base="#d8c9a8", deep="#a08a60"))),
        write("ui/slider_fill.svg", slider_track(GREEN)),
        write("ui/slider_knob.svg", slider_knob()),
    ]
    return files
